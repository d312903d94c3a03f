// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The info screen before the student survey.

#include "Wizard.h"

#include <QFrame>

#include <memory>

class QAbstractButton;

namespace Ui {
class TFrame8;
}

class TFrame8 : public QFrame {
    Q_OBJECT

public:
    // Made in window, the wizard it belongs to.
    explicit TFrame8(QWidget* window);
    ~TFrame8() override;

    // "weiter", which the main window binds (Frame81Button1Click).
    QAbstractButton* Button1() const;

    void Button1Click();
    void Button2Click();

private:
    TWizard& FWizard;
    std::unique_ptr<Ui::TFrame8> FUi;
};
