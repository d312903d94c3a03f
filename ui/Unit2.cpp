// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Unit2.h"

#include "Controls.h"
#include "Keyboard.h"
#include "Screen.h"
#include "ui_Unit2.h"

using namespace zettlon;
using namespace zettlon::ui;

TFrame2::TFrame2(QWidget* window) : QFrame(window), FWizard(WizardOf(window)), FUi(std::make_unique<Ui::TFrame2>())
{
    FUi->setupUi(this);
    PrepareScreen(this);
    NameQuestionFields(this, TextSlotCount);
    NextFieldOnReturn(QuestionFields(this, TextSlotCount), FUi->Button1);
    // "weiter" is bound by the main window (Frame21Button1Click).
    OnClick(FUi->Button2, this, [this] { Button2Click(); });
}

TFrame2::~TFrame2() = default;

TTextQuestionList TFrame2::QuestionList() const
{
    // Qualified because inside the class the plain name finds this method, which hides the
    // template.
    return zettlon::ui::QuestionList<TextSlotCount>(this);
}

void TFrame2::ClearQuestions()
{
    ClearQuestionFields(this);
}

QAbstractButton* TFrame2::Button1() const
{
    return FUi->Button1;
}

// "weiter": the questions as typed, field by field.
void TFrame2::Button1Click()
{
    FWizard.DefineFreeTextQuestions(QuestionList());
    FWizard.ShowScreen(wsYesNoQuestions);
}

void TFrame2::Button2Click()
{
    FWizard.ShowScreen(wsWelcome);
}
