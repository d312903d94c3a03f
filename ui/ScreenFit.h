// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The window always fits its screen. Its controls stand at fixed positions,
// so where the system's scale would make it larger than the screen's free
// area, the whole window is drawn at the largest scale that fits, never
// smaller than the design itself.

#include <QRect>
#include <QtGlobal>

class QScreen;

namespace zettlon::ui {

// The scale the window is drawn at on a screen: at most the system's, and
// the largest at which the window, at its designed position and outer size
// with room for a frame of the system's scale, lies in the available area
// (device pixels, from the screen's top left corner), in whole percent;
// never below 1, and the system's own where that is below 1.
qreal FittingScale(const QRect& available, qreal systemScale);

// Draws the screen the window starts on at the fitting scale, before the
// window is made. The faces follow that scale as they follow any other.
void FitScaleToScreen(QScreen* screen);

} // namespace zettlon::ui
