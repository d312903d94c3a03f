// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The storage screen: a new series or the continuation of one.

#include "Wizard.h"

#include <QFrame>

#include <memory>

namespace Ui {
class TFrame5;
}

class TFrame5 : public QFrame {
    Q_OBJECT

public:
    // Made in window, the wizard it belongs to.
    explicit TFrame5(QWidget* window);
    ~TFrame5() override;

    void Button1Click();
    void Button2Click();
    void Button3Click();

private:
    TWizard& FWizard;
    std::unique_ptr<Ui::TFrame5> FUi;
};
