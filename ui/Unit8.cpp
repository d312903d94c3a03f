// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Unit8.h"

#include "Controls.h"
#include "Keyboard.h"
#include "Screen.h"
#include "ui_Unit8.h"

using namespace zettlon;
using namespace zettlon::ui;

TFrame8::TFrame8(QWidget* window) : QFrame(window), FWizard(WizardOf(window)), FUi(std::make_unique<Ui::TFrame8>())
{
    FUi->setupUi(this);
    PrepareScreen(this);
    ForwardOnReturn(this, FUi->Button1);
    // "weiter" is bound by the main window (Frame81Button1Click).
    OnClick(FUi->Button2, this, [this] { Button2Click(); });
}

TFrame8::~TFrame8() = default;

QAbstractButton* TFrame8::Button1() const
{
    // The button stays owned by this frame: callers may connect to it but must not delete it.
    return FUi->Button1;
}

void TFrame8::Button1Click()
{
    FWizard.DefineStudentSurvey();
    FWizard.ShowScreen(wsStorage);
}

void TFrame8::Button2Click()
{
    FWizard.ShowScreen(wsWelcome);
}
