// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The info screen before the teacher survey.

#include "Wizard.h"

#include <QFrame>

#include <memory>

namespace Ui {
class TFrame7;
}

class TFrame7 : public QFrame {
    Q_OBJECT

public:
    // Made in window, the wizard it belongs to.
    explicit TFrame7(QWidget* window);
    ~TFrame7() override;

    void Button1Click();
    void Button2Click();

private:
    TWizard& FWizard;
    std::unique_ptr<Ui::TFrame7> FUi;
};
