// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Unit3.h"

#include "Keyboard.h"
#include "Screen.h"
#include "Surveys.h"
#include "Unit1.h"

using namespace zettlon;
using namespace zettlon::ui;

TFrame3::TFrame3(QWidget* parent) : QFrame(parent)
{
    setupUi(this);
    PrepareScreen(this);
    NameQuestionFields(this, YesNoSlotCount);
    NextFieldOnReturn(QuestionFields(this, YesNoSlotCount), Button1);
    OnClick(Button1, this, [this] { Button1Click(); });
    OnClick(Button2, this, [this] { Button2Click(); });
}

// "weiter": entry j of the question list is the text of field Edit<j>.
void TFrame3::Button1Click()
{
    ApplyFreeYesNoQuestions(Form1->Sheet, QuestionList<YesNoSlotCount>(this));
    Form1->ShowSheet();
    Form1->ShowScreen(wsStorage);
}

void TFrame3::Button2Click()
{
    Form1->ShowScreen(wsTextQuestions);
}

void TFrame3::ClearQuestions()
{
    ClearQuestionFields(this);
}
