// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The system's own file dialog on Windows, called directly: under Qt's
// modality a Linux desktop running the program under wine gives the focus
// back to the main window while Qt still blocks it, and the keys typed after
// the dialog are lost.

#include <QString>
#include <QStringList>

class QWidget;

namespace zettlon::auswertung {

// Whether the file dialogs are the system's (Windows' own platform).
bool UsesSystemFileDialog();

// Runs the system's open or save dialog over owner, in folder, with Qt's
// filter texts ("CSV mit Komma (*.csv)"). Returns the chosen file, with the
// filter chosen in chosenFilter, or an empty text when cancelled; the owner's
// window is active again when it returns.
QString RunSystemFileDialog(QWidget* owner, bool save, const QString& title, const QString& folder,
                            const QStringList& filters, QString* chosenFilter);

} // namespace zettlon::auswertung
