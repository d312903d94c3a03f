// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The text question screen: the free survey's questions answered with a text.

#include "ui_Unit2.h"

#include <QFrame>

class TFrame2 : public QFrame, public Ui::TFrame2 {
    Q_OBJECT

public:
    explicit TFrame2(QWidget* parent = nullptr);

    void Button1Click();
    void Button2Click();
    void ClearQuestions();
};
