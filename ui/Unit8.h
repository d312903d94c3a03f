// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The info screen before the student survey.

#include "ui_Unit8.h"

#include <QFrame>

class TFrame8 : public QFrame, public Ui::TFrame8 {
    Q_OBJECT

public:
    explicit TFrame8(QWidget* parent = nullptr);

    void Button1Click();
    void Button2Click();
};
