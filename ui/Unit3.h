// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The yes/no question screen: the free survey's questions answered with yes or no.

#include "Surveys.h"
#include "Wizard.h"

#include <QFrame>

#include <memory>

namespace Ui {
class TFrame3;
}

class TFrame3 : public QFrame {
    Q_OBJECT

public:
    // Made in window, the wizard it belongs to.
    explicit TFrame3(QWidget* window);
    ~TFrame3() override;

    // Entry j is the text of the question field numbered j ("Frage j:").
    zettlon::TYesNoQuestionList QuestionList() const;
    void ClearQuestions();

    void Button1Click();
    void Button2Click();

private:
    TWizard& FWizard;
    std::unique_ptr<Ui::TFrame3> FUi;
};
