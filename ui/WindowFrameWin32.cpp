// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The frame on Windows: the system's frame metrics for the window's styles
// and its screen's DPI (AdjustWindowRectExForDpi), which Qt's platform reads
// as it makes the native window, before the window is shown.

#include "WindowFrame.h"

#include <QWidget>
#include <QWindow>

namespace zettlon::ui {

std::optional<QMargins> FrameBeforeShow(QWidget& window)
{
    window.winId();
    const QWindow* native = window.windowHandle();
    if (!native)
        return std::nullopt;
    const QMargins frame = native->frameMargins();
    if (frame.isNull())
        return std::nullopt;
    return frame;
}

} // namespace zettlon::ui
