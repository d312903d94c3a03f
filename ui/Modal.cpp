// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Modal.h"

#include "Fonts.h"

#include <QDialog>
#include <QPointer>

namespace zettlon::ui {

namespace {

TModalAnswer& Answer()
{
    static TModalAnswer answer;
    return answer;
}

} // namespace

int RunModal(QDialog& dialog)
{
    GiveSansFaceWhereMissing(&dialog);
    if (const TModalAnswer answer = Answer()) {
        // Queued: it runs in the dialog's own loop, the dialog shown.
        QPointer<QDialog> running = &dialog;
        QMetaObject::invokeMethod(
            &dialog,
            [running, answer] {
                if (running)
                    answer(*running);
            },
            Qt::QueuedConnection);
    }
    return dialog.exec();
}

void AnswerModals(TModalAnswer answer)
{
    Answer() = std::move(answer);
}

} // namespace zettlon::ui
