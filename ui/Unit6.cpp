// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Unit6.h"

#include "Keyboard.h"
#include "Screen.h"
#include "Text.h"
#include "Unit1.h"

#include <QMessageBox>

using namespace zettlon::ui;

TFrame6::TFrame6(QWidget* parent) : QFrame(parent)
{
    setupUi(this);
    PrepareScreen(this);
    ForwardOnReturn(this, Button1);
    OnClick(Button1, this, [this] { Button1Click(); });
    OnClick(Button2, this, [this] { Button2Click(); });
}

// "Fertig stellen": the number follows the highest index typed.
void TFrame6::Button1Click()
{
    if (Edit1->text().isEmpty()) {
        // Centred on the screen, as the system's error dialog is.
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Fehler"),
                        QStringLiteral("Bitte erst einen Index eingeben"), QMessageBox::Ok);
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
        return;
    }
    Form1->Series.SetHighestIndex(ToCp1252(Edit1->text()));
    Form1->ShowSeries();
    Form1->ShowScreen(wsNone);
}

void TFrame6::Button2Click()
{
    Form1->ShowScreen(wsStorage);
}
