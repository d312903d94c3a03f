// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Screen.h"

#include "Cp1252Fields.h"
#include "Text.h"

#include <QFrame>
#include <QLabel>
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

void NameQuestionFields(QFrame* screen, int count)
{
    for (int i = 1; i <= count; ++i)
        screen->findChild<QLabel*>(QStringLiteral("Label%1").arg(i))
            ->setBuddy(screen->findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(i)));
}

QList<QLineEdit*> QuestionFields(QFrame* screen, int count)
{
    QList<QLineEdit*> fields;
    for (int i = 1; i <= count; ++i)
        fields << screen->findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(i));
    return fields;
}

std::string QuestionText(const QFrame* screen, int i)
{
    return ToCp1252(screen->findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(i))->text());
}

void ClearQuestionFields(QFrame* screen)
{
    for (QLineEdit* field : screen->findChildren<QLineEdit*>())
        field->clear();
}

} // namespace zettlon::ui
