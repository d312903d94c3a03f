// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Unit6.h"

#include "Controls.h"
#include "Keyboard.h"
#include "Modal.h"
#include "Screen.h"
#include "Text.h"
#include "ui_Unit6.h"

#include <QMessageBox>

using namespace zettlon;
using namespace zettlon::ui;

TFrame6::TFrame6(QWidget* window) : QFrame(window), FWizard(WizardOf(window)), FUi(std::make_unique<Ui::TFrame6>())
{
    FUi->setupUi(this);
    PrepareScreen(this);
    ForwardOnReturn(this, FUi->Button1);
    OnClick(FUi->Button1, this, [this] { Button1Click(); });
    OnClick(FUi->Button2, this, [this] { Button2Click(); });
}

TFrame6::~TFrame6() = default;

void TFrame6::ClearIndex()
{
    FUi->Edit1->clear();
}

// "Fertig stellen": the number follows the highest index typed. After either
// box the keyboard is back in the index field, however the button was pressed.
void TFrame6::Button1Click()
{
    if (FUi->Edit1->text().isEmpty()) {
        // Centred on the screen, as the system's error dialog is.
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Fehler"),
                        QStringLiteral("Bitte erst einen Index eingeben"), QMessageBox::Ok);
        box.setWindowModality(Qt::ApplicationModal);
        RunModal(box);
        FUi->Edit1->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        FWizard.SetHighestIndex(ToCp1252(FUi->Edit1->text()));
    } catch (...) {
        ShowFailure(CurrentFailureMessage());
        FUi->Edit1->setFocus(Qt::OtherFocusReason);
        return;
    }
    FWizard.ShowScreen(wsNone);
}

void TFrame6::Button2Click()
{
    FWizard.ShowScreen(wsStorage);
}
