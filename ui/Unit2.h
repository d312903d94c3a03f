// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The text question screen: the free survey's questions answered with a text.

#include "Surveys.h"
#include "Wizard.h"

#include <QFrame>

#include <memory>

class QAbstractButton;

namespace Ui {
class TFrame2;
}

class TFrame2 : public QFrame {
    Q_OBJECT

public:
    // Made in window, the wizard it belongs to.
    explicit TFrame2(QWidget* window);
    ~TFrame2() override;

    // Entry i is the text of the question field numbered i ("Frage i:").
    zettlon::TTextQuestionList QuestionList() const;
    void ClearQuestions();
    // "weiter", which the main window binds (Frame21Button1Click).
    QAbstractButton* Button1() const;

    void Button1Click();
    void Button2Click();

private:
    TWizard& FWizard;
    std::unique_ptr<Ui::TFrame2> FUi;
};
