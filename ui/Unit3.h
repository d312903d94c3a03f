// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The yes/no question screen: the free survey's questions answered with yes or no.

#include "ui_Unit3.h"

#include <QFrame>

class TFrame3 : public QFrame, public Ui::TFrame3 {
    Q_OBJECT

public:
    explicit TFrame3(QWidget* parent = nullptr);

    void Button1Click();
    void Button2Click();
    void ClearQuestions();
};
