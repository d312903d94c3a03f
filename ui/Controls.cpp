// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Controls.h"

#include "Fonts.h"

#include <QLabel>

namespace zettlon::ui {

void SetLabelText(QLabel* label, const QString& text)
{
    if (label->text() == text && label->width() > 0)
        return;
    label->setText(text);
    // A plain one-line text: its own width, without the label's general layout.
    FitLabelToText(label);
}

} // namespace zettlon::ui
