// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The frame the window system puts around a top-level window, learnt before
// the window is first shown, one implementation per system
// (WindowFrameX11.cpp, WindowFrameWin32.cpp).

#include <QMargins>

#include <optional>

class QWidget;

namespace zettlon::ui {

// The widths of the frame that window will get, in the window's own pixels,
// asked for before it is shown (its native window is made for that, hidden).
// Nothing where the system does not say beforehand: no window manager, one
// that does not answer, or a platform that does not tell.
std::optional<QMargins> FrameBeforeShow(QWidget& window);

} // namespace zettlon::ui
