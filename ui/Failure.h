// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The application's central failure handler. Every click handler runs inside
// Guard: whatever it throws ends that handler there and is shown to the user;
// nothing is carried into Qt's event loop.

#include <QString>

#include <utility>

class QWidget;

namespace zettlon::ui {

// The message as the user reads it: a full stop is added when the last
// character's code is above that of the full stop.
QString WithFullStop(const QString& message);

// A modal box captioned "Zettlon", with a stop icon and OK.
void ShowFailure(const QString& message);

// The message of the exception being handled.
QString CurrentFailureMessage();

template <typename F>
void Guard(F&& handler) noexcept
{
    try {
        std::forward<F>(handler)();
    } catch (...) {
        ShowFailure(CurrentFailureMessage());
    }
}

} // namespace zettlon::ui
