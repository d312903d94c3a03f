// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The storage screen: a new series or the continuation of one.

#include "ui_Unit5.h"

#include <QFrame>

class TFrame5 : public QFrame, public Ui::TFrame5 {
    Q_OBJECT

public:
    explicit TFrame5(QWidget* parent = nullptr);

    void Button1Click();
    void Button2Click();
    void Button3Click();
};
