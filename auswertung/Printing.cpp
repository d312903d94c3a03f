// SPDX-FileCopyrightText: 2027 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Printing.h"

#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>

// Runs the print dialog for an A4 printer, then hands a chosen PDF's path to SavePdf or lets Paint
// draw the pages, never both. C linkage keeps the exported name as kPrintFunction spells it.
extern "C" Q_DECL_EXPORT void ZettlonAuswertungPrint(const zettlon::auswertung::TPrintJob& job)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(job.Document);
    QPrintDialog dialog(&printer, job.Parent);
    if (job.RunModal(dialog) != QDialog::Accepted)
        return;
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        job.SavePdf(printer.outputFileName());
        return;
    }
    job.Paint(printer);
}
