// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Unit7.h"

#include "Controls.h"
#include "Keyboard.h"
#include "Screen.h"
#include "ui_Unit7.h"

using namespace zettlon;
using namespace zettlon::ui;

TFrame7::TFrame7(QWidget* window) : QFrame(window), FWizard(WizardOf(window)), FUi(std::make_unique<Ui::TFrame7>())
{
    FUi->setupUi(this);
    PrepareScreen(this);
    ForwardOnReturn(this, FUi->Button1);
    OnClick(FUi->Button1, this, [this] { Button1Click(); });
    OnClick(FUi->Button2, this, [this] { Button2Click(); });
}

TFrame7::~TFrame7() = default;

void TFrame7::Button1Click()
{
    FWizard.DefineTeacherSurvey();
    FWizard.ShowScreen(wsStorage);
}

void TFrame7::Button2Click()
{
    FWizard.ShowScreen(wsWelcome);
}
