// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The save dialog of the storage screen: the file filter and extension of
// the records, the path chosen last offered again, and nothing of it left
// behind: not on screen once it closes, not on the disk once the program ends.

#include <QString>

class QFileDialog;
class QWidget;

namespace zettlon::ui {

QFileDialog* MakeSaveDialog(QWidget* parent);

// Runs the dialog modally, offering the folder and name of last when it is
// not empty. Returns the chosen full path, or an empty text when cancelled.
// When it returns, the dialog's window and its completion list are gone and
// the parent window is the active one.
QString RunSaveDialog(QFileDialog* dialog, const QString& last);

// At program start: Qt's file dialog keeps its state between runs (its
// folder, history and view) in the user's settings; the program keeps
// nothing between runs.
void KeepDialogStateToTheRun();

// After the dialog is destroyed, which is when Qt writes its state.
void ForgetDialogState();

} // namespace zettlon::ui
