// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Unit4.h"

#include "Keyboard.h"
#include "Screen.h"
#include "Unit1.h"

using namespace zettlon::ui;

TFrame4::TFrame4(QWidget* parent) : QFrame(parent)
{
    setupUi(this);
    PrepareScreen(this);
    OnClick(Button1, this, [this] { Button1Click(); });
    // The choice of survey is one stop of the Tab key; Return goes on.
    const QList<QRadioButton*> choices = {RadioButton1, RadioButton2, RadioButton3};
    KeepOneTabStop(choices);
    for (QRadioButton* choice : choices)
        connect(choice, &QRadioButton::toggled, this, [choices] { KeepOneTabStop(choices); });
    ForwardOnReturn(this, Button1);
}

void TFrame4::Button1Click()
{
    Form1->ShowSurveyScreen(wsTextQuestions);
}
