// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Unit3.h"

#include "Controls.h"
#include "Keyboard.h"
#include "Screen.h"
#include "ui_Unit3.h"

using namespace zettlon;
using namespace zettlon::ui;

TFrame3::TFrame3(QWidget* window) : QFrame(window), FWizard(WizardOf(window)), FUi(std::make_unique<Ui::TFrame3>())
{
    FUi->setupUi(this);
    PrepareScreen(this);
    NameQuestionFields(this, YesNoSlotCount);
    NextFieldOnReturn(QuestionFields(this, YesNoSlotCount), FUi->Button1);
    OnClick(FUi->Button1, this, [this] { Button1Click(); });
    OnClick(FUi->Button2, this, [this] { Button2Click(); });
}

// Defined here, where ui_Unit3.h makes the type complete: the unique_ptr cannot delete a merely
// declared Ui::TFrame3.
TFrame3::~TFrame3() = default;

TYesNoQuestionList TFrame3::QuestionList() const
{
    return zettlon::ui::QuestionList<YesNoSlotCount>(this);
}

void TFrame3::ClearQuestions()
{
    ClearQuestionFields(this);
}

// "weiter": the questions as typed, field by field.
void TFrame3::Button1Click()
{
    FWizard.DefineFreeYesNoQuestions(QuestionList());
    FWizard.ShowScreen(wsStorage);
}

void TFrame3::Button2Click()
{
    FWizard.ShowScreen(wsTextQuestions);
}
