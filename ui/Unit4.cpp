// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Unit4.h"

#include "Screen.h"
#include "Unit1.h"

using namespace zettlon::ui;

TFrame4::TFrame4(QWidget* parent) : QFrame(parent)
{
    setupUi(this);
    PrepareScreen(this);
    OnClick(Button1, this, [this] { Button1Click(); });
}

void TFrame4::Button1Click()
{
    Form1->ShowSurveyScreen(wsTextQuestions);
}
