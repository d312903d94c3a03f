// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The index entry screen: the highest index of a continued series.

#include "Wizard.h"

#include <QFrame>

#include <memory>

namespace Ui {
class TFrame6;
}

class TFrame6 : public QFrame {
    Q_OBJECT

public:
    // Made in window, the wizard it belongs to.
    explicit TFrame6(QWidget* window);
    ~TFrame6() override;

    void ClearIndex();

    void Button1Click();
    void Button2Click();

private:
    TWizard& FWizard;
    std::unique_ptr<Ui::TFrame6> FUi;
};
