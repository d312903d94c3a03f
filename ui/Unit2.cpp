// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Unit2.h"

#include "Keyboard.h"
#include "Screen.h"
#include "Surveys.h"
#include "Unit1.h"

using namespace zettlon;
using namespace zettlon::ui;

TFrame2::TFrame2(QWidget* parent) : QFrame(parent)
{
    setupUi(this);
    PrepareScreen(this);
    NameQuestionFields(this, TextSlotCount);
    NextFieldOnReturn(QuestionFields(this, TextSlotCount), Button1);
    // "weiter" is bound by the main window (Frame21Button1Click).
    OnClick(Button2, this, [this] { Button2Click(); });
}

// "weiter": entry i of the question list is the text of field Edit<i>.
void TFrame2::Button1Click()
{
    ApplyFreeTextQuestions(Form1->Sheet, QuestionList<TextSlotCount>(this));
    Form1->ShowSheet();
    Form1->ShowScreen(wsYesNoQuestions);
}

void TFrame2::Button2Click()
{
    Form1->ShowScreen(wsWelcome);
}

void TFrame2::ClearQuestions()
{
    ClearQuestionFields(this);
}
