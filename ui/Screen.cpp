#include "Screen.h"

#include "Cp1252Fields.h"

#include <QFrame>
#include <QLineEdit>

namespace zettlon::ui {

void PrepareScreen(QFrame* screen)
{
    QPalette palette = screen->palette();
    palette.setColor(QPalette::Window, QColor(160, 160, 164)); // clMedGray
    screen->setPalette(palette);
    screen->setAutoFillBackground(true);
    for (QLineEdit* field : screen->findChildren<QLineEdit*>())
        KeepCp1252(field);
}

} // namespace zettlon::ui
