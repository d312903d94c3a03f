// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Unit4.h"

#include "Controls.h"
#include "Keyboard.h"
#include "Screen.h"
#include "ui_Unit4.h"

#include <QRadioButton>

using namespace zettlon;
using namespace zettlon::ui;

TFrame4::TFrame4(QWidget* window) : QFrame(window), FWizard(WizardOf(window)), FUi(std::make_unique<Ui::TFrame4>())
{
    FUi->setupUi(this);
    PrepareScreen(this);
    OnClick(FUi->Button1, this, [this] { Button1Click(); });
    // The choice of survey is one stop of the Tab key; Return goes on.
    const QList<QRadioButton*> choices = {FUi->RadioButton1, FUi->RadioButton2, FUi->RadioButton3};
    KeepOneTabStop(choices);
    for (QRadioButton* choice : choices)
        connect(choice, &QRadioButton::toggled, this, [choices] { KeepOneTabStop(choices); });
    ForwardOnReturn(this, FUi->Button1);
}

TFrame4::~TFrame4() = default;

TSurveyKind TFrame4::SurveyKind() const
{
    if (FUi->RadioButton2->isChecked())
        return skTeacher;
    if (FUi->RadioButton3->isChecked())
        return skStudent;
    // Also the answer when no button is checked, so the result is a valid kind in every state.
    return skFree;
}

void TFrame4::Button1Click()
{
    FWizard.ShowSurveyScreen(wsTextQuestions);
}
