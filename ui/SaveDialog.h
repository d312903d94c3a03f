// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The save dialog of the storage screen: the file filter and extension of
// the records, the path chosen last offered again, and nothing of it left
// behind: not on screen once it closes, not on the disk once the program ends.

#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

namespace zettlon::ui {

QFileDialog* MakeSaveDialog(QWidget* parent);

// Runs the dialog modally, offering the folder and name of last when it is
// not empty. Returns the chosen full path, or an empty text when cancelled.
// When it returns, the dialog's window and its completion list are gone and
// the parent window is the active one. confirmed runs once a name is
// confirmed, before the dialog's window closes.
QString RunSaveDialog(QFileDialog* dialog, const QString& last, const std::function<void()>& confirmed = {});

// On Windows the system's own dialog, called directly: under Qt's modality
// the window manager of a Linux desktop running the program under wine would
// give the focus back to the main window while Qt still blocks it, and keys
// typed after the dialog would be lost.
bool UsesSystemSaveDialog();
QString RunSystemSaveDialog(QWidget* owner, const QString& last);

// At program start: Qt's file dialog keeps its state between runs (its
// folder, history and view) in the user's settings; the program keeps
// nothing between runs.
void KeepDialogStateToTheRun();

} // namespace zettlon::ui
