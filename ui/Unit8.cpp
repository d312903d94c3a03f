// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Unit8.h"

#include "Keyboard.h"
#include "Screen.h"
#include "Surveys.h"
#include "Unit1.h"

using namespace zettlon;
using namespace zettlon::ui;

TFrame8::TFrame8(QWidget* parent) : QFrame(parent)
{
    setupUi(this);
    PrepareScreen(this);
    ForwardOnReturn(this, Button1);
    // "weiter" is bound by the main window (Frame81Button1Click).
    OnClick(Button2, this, [this] { Button2Click(); });
}

void TFrame8::Button1Click()
{
    ApplyStudentSurvey(Form1->Sheet);
    Form1->ShowSheet();
    Form1->ShowScreen(wsStorage);
}

void TFrame8::Button2Click()
{
    Form1->ShowScreen(wsWelcome);
}
