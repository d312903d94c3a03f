// SPDX-FileCopyrightText: 2027 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Printing, in a module of its own on Linux: the program loads it, and Qt's
// printing library with it, when the user first prints, not at every start.

#include <QString>

#include <functional>

class QDialog;
class QPagedPaintDevice;
class QWidget;

namespace zettlon::auswertung {

// What printing needs of the window.
struct TPrintJob {
    QWidget* Parent = nullptr;
    // The document's name, as the print queue shows it.
    QString Document;
    // Runs the print dialog as the window runs its dialogs.
    std::function<int(QDialog&)> RunModal;
    // A PDF chosen in the print dialog, written as every file of the window is.
    std::function<void(const QString&)> SavePdf;
    // The summaries painted on the printer's pages.
    std::function<void(QPagedPaintDevice&)> Paint;
};

// The module's one function, under kPrintFunction: the print dialog on A4,
// then the pages printed or the PDF chosen written.
using TPrint = void (*)(const TPrintJob&);
inline constexpr char kPrintFunction[] = "ZettlonAuswertungPrint";

} // namespace zettlon::auswertung
