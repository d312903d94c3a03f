// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The welcome screen with the choice of survey.

#include "Wizard.h"

#include <QFrame>

#include <memory>

namespace Ui {
class TFrame4;
}

class TFrame4 : public QFrame {
    Q_OBJECT

public:
    // Made in window, the wizard it belongs to.
    explicit TFrame4(QWidget* window);
    ~TFrame4() override;

    TSurveyKind SurveyKind() const;

    void Button1Click();

private:
    TWizard& FWizard;
    std::unique_ptr<Ui::TFrame4> FUi;
};
