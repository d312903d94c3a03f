// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The welcome screen with the choice of survey.

#include "ui_Unit4.h"

#include <QFrame>

class TFrame4 : public QFrame, public Ui::TFrame4 {
    Q_OBJECT

public:
    explicit TFrame4(QWidget* parent = nullptr);

    void Button1Click();
};
