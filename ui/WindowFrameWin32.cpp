// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The frame on Windows: the system's frame metrics for the window's styles
// and its screen's DPI (AdjustWindowRectExForDpi), which Qt's platform reads
// for the native window as it makes it; nothing to wait for.

#include "WindowFrame.h"

#include <QWidget>
#include <QWindow>

namespace zettlon::ui {

TFrameRequest::TFrameRequest(QWidget& window) : FWindow(window)
{
    FWindow.winId();
}

std::optional<QMargins> TFrameRequest::Answer() const
{
    const QWindow* native = FWindow.windowHandle();
    if (!native || native->frameMargins().isNull())
        return std::nullopt;
    return native->frameMargins();
}

} // namespace zettlon::ui
