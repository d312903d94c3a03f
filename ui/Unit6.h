// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The index entry screen: the highest index of a continued series.

#include "ui_Unit6.h"

#include <QFrame>

class TFrame6 : public QFrame, public Ui::TFrame6 {
    Q_OBJECT

public:
    explicit TFrame6(QWidget* parent = nullptr);

    void Button1Click();
    void Button2Click();
};
