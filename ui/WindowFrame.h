// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The frame the window system puts around a top-level window, learnt before
// the window is first shown, one implementation per system
// (WindowFrameX11.cpp, WindowFrameWin32.cpp).

#include <QMargins>

#include <cstdint>
#include <optional>

class QWidget;

namespace zettlon::ui {

// Asks, for a top-level window not yet shown, which frame the window system
// will give it; the window's native window is made for that, hidden. Asked
// early, the answer comes while the program goes on building the window.
class TFrameRequest {
public:
    explicit TFrameRequest(QWidget& window);

    // The widths of the frame, in the window's own pixels, waited for where
    // they have not come yet. Nothing where the system does not say
    // beforehand: no window manager, one that does not answer, or a platform
    // that does not tell.
    std::optional<QMargins> Answer() const;

private:
    QWidget& FWindow;
    // X11: the window's property that the window manager answers in; none
    // where nothing was asked.
    std::uint32_t FAnswerProperty = 0;
};

} // namespace zettlon::ui
