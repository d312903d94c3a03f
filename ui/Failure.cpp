// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Failure.h"

#include "Modal.h"
#include "ZettlonError.h"

#include <QApplication>
#include <QMessageBox>

#include <new>

namespace zettlon::ui {

QString WithFullStop(const QString& message)
{
    // The last character is compared with 46: a letter or digit lies above it and gets the stop,
    // "!" (33) and ")" (41) do not; an empty message stays empty.
    if (!message.isEmpty() && message.back().unicode() > '.')
        return message + QLatin1Char('.');
    return message;
}

void ShowFailure(const QString& message)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Zettlon"), WithFullStop(message), QMessageBox::Ok,
                    QApplication::activeWindow());
    RunModal(box);
}

// Call it only while an exception is being handled, as Guard does: the bare throw raises that one
// again to sort it by type, and without one it ends the program.
QString CurrentFailureMessage()
{
    try {
        throw;
    } catch (const EZettlonError& e) {
        return QString::fromUtf8(e.what());
    } catch (const std::bad_alloc&) {
        // Stands before std::exception, its base, which would otherwise catch it first.
        return QStringLiteral("Zu wenig Arbeitsspeicher");
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unbekannter Fehler");
    }
}

} // namespace zettlon::ui
