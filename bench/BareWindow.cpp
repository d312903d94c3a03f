// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The limit beside the program's start: a bare Qt program that shows what the
// main window's first frame shows, and does nothing else. Its controls come
// from the same designer files (the screens are plain frames that only set up
// their controls), so that it has the same controls in the same visible and
// hidden state: the welcome screen shown, every entry row, box and other
// screen hidden. It sets what that frame needs to look the same: the design's
// faces and sizes, the grey of the welcome screen, the widths of the labels
// that are shown and the focus on the survey choice.

#include "Fonts.h"
#include "ui_Unit1.h"

#include <QApplication>
#include <QLabel>
#include <QStyleFactory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    zettlon::ui::LoadDesignFaces();
    QWidget window;
    Ui::TForm1 form;
    form.setupUi(&window);
    zettlon::ui::ApplyDesignFonts(&window);
    QPalette grey = form.Frame41->palette();
    grey.setColor(QPalette::Window, QColor(160, 160, 164));
    form.Frame41->setPalette(grey);
    form.Frame41->setAutoFillBackground(true);
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->isVisibleTo(&window))
            label->resize(label->sizeHint().width(), label->height());
    form.Frame41->RadioButton1->setFocus();
    window.move(11, 23);
    window.show();
    return app.exec();
}
