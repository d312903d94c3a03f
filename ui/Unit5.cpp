// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Unit5.h"

#include "Screen.h"
#include "Unit1.h"

using namespace zettlon::ui;

TFrame5::TFrame5(QWidget* parent) : QFrame(parent)
{
    setupUi(this);
    PrepareScreen(this);
    OnClick(Button1, this, [this] { Button1Click(); });
    OnClick(Button2, this, [this] { Button2Click(); });
    OnClick(Button3, this, [this] { Button3Click(); });
}

// "Dateinamen festlegen": a new series from the chosen name.
void TFrame5::Button1Click()
{
    const auto chosen = Form1->RunSaveDialog();
    if (!chosen)
        return;
    Form1->Series.StartNewSeries(*chosen);
    Form1->ShowSeries();
    Form1->ShowScreen(wsNone);
    Form1->MakeCreateAndAutomaticAvailable();
}

// "Eingabe fortsetzen": the series of the chosen record file goes on.
void TFrame5::Button2Click()
{
    const auto chosen = Form1->RunSaveDialog();
    if (!chosen)
        return;
    Form1->Series.ContinueSeries(*chosen);
    Form1->ShowSeries();
    Form1->ShowScreen(wsIndexEntry);
    Form1->MakeCreateAndAutomaticAvailable();
}

// "zurück": to the screen from which the chosen survey came here.
void TFrame5::Button3Click()
{
    Form1->ShowSurveyScreen(wsYesNoQuestions);
}
