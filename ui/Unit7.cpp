// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Unit7.h"

#include "Keyboard.h"
#include "Screen.h"
#include "Surveys.h"
#include "Unit1.h"

using namespace zettlon;
using namespace zettlon::ui;

TFrame7::TFrame7(QWidget* parent) : QFrame(parent)
{
    setupUi(this);
    PrepareScreen(this);
    ForwardOnReturn(this, Button1);
    OnClick(Button1, this, [this] { Button1Click(); });
    OnClick(Button2, this, [this] { Button2Click(); });
}

void TFrame7::Button1Click()
{
    ApplyTeacherSurvey(Form1->Sheet);
    Form1->ShowSheet();
    Form1->ShowScreen(wsStorage);
}

void TFrame7::Button2Click()
{
    Form1->ShowScreen(wsWelcome);
}
