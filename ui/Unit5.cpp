// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Unit5.h"

#include "Controls.h"
#include "Screen.h"
#include "ui_Unit5.h"

using namespace zettlon;
using namespace zettlon::ui;

TFrame5::TFrame5(QWidget* window) : QFrame(window), FWizard(WizardOf(window)), FUi(std::make_unique<Ui::TFrame5>())
{
    FUi->setupUi(this);
    PrepareScreen(this);
    OnClick(FUi->Button1, this, [this] { Button1Click(); });
    OnClick(FUi->Button2, this, [this] { Button2Click(); });
    OnClick(FUi->Button3, this, [this] { Button3Click(); });
}

TFrame5::~TFrame5() = default;

// "Dateinamen festlegen": a new series from the chosen name.
void TFrame5::Button1Click()
{
    if (FWizard.ChooseNewSeries())
        FWizard.ShowScreen(wsNone);
}

// "Eingabe fortsetzen": the series of the chosen record file goes on.
void TFrame5::Button2Click()
{
    if (FWizard.ChooseContinuedSeries())
        FWizard.ShowScreen(wsIndexEntry);
}

// "zurück": to the screen from which the chosen survey came here.
void TFrame5::Button3Click()
{
    FWizard.ShowSurveyScreen(wsYesNoQuestions);
}
