// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The info screen before the teacher survey.

#include "ui_Unit7.h"

#include <QFrame>

class TFrame7 : public QFrame, public Ui::TFrame7 {
    Q_OBJECT

public:
    explicit TFrame7(QWidget* parent = nullptr);

    void Button1Click();
    void Button2Click();
};
