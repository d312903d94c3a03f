// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ScreenFit.h"

#include "Design.h"

#include <QScreen>
#include <QtGui/private/qhighdpiscaling_p.h>

#include <algorithm>
#include <cmath>

namespace zettlon::ui {

namespace {

// The largest scale at which a window of length (its frame included) fits an
// area from start to end: standing at offset, or at the area's start where
// offset lies before it, and moved by up to shift by the window manager for
// the frame it puts around it; and at which controls of length controls and
// such a frame fit the area at all.
qreal Fits(int start, int end, int offset, int length, int controls, qreal frame, qreal shift)
{
    return std::min(
        {(end - shift) / (offset + length), (end - start - shift) / length, (end - start - frame) / controls});
}

} // namespace

qreal FittingScale(const QRect& available, qreal systemScale)
{
    if (systemScale <= 1)
        return systemScale;
    // The room a frame takes at the design's size, at the system's scale; a
    // window manager that places the window's inside where the window was to
    // stand moves it by the frame's left side and its title bar.
    const QSizeF frame = QSizeF(kWindowOuterSize - kControlsExtent) * systemScale;
    const qreal fits =
        std::min(Fits(available.left(), available.left() + available.width(), kWindowPosition.x(),
                      kWindowOuterSize.width(), kControlsExtent.width(), frame.width(), frame.width() / 2),
                 Fits(available.top(), available.top() + available.height(), kWindowPosition.y(),
                      kWindowOuterSize.height(), kControlsExtent.height(), frame.height(), frame.height()));
    // In whole percent, below what fits.
    return std::clamp(std::floor(fits * 100 + 1e-9) / 100, qreal(1), systemScale);
}

void FitScaleToScreen(QScreen* screen)
{
    if (!screen)
        return;
    const qreal system = screen->devicePixelRatio();
    const QRect logical = screen->availableGeometry().translated(-screen->geometry().topLeft());
    const QRect available((QPointF(logical.topLeft()) * system).toPoint(), (QSizeF(logical.size()) * system).toSize());
    const qreal scale = FittingScale(available, system);
    if (qFuzzyCompare(scale, system))
        return;
    // The screen's own factor, which the environment's QT_SCALE_FACTOR
    // multiplies: the screen drawn at the fitting scale.
    const qreal environment =
        qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0;
    const qreal factor = scale / (environment > 0 ? environment : 1.0);
    // A factor of 1 alone is not taken as set: Qt would go on using the
    // system's. Set once to another first, it is.
    if (qFuzzyCompare(factor, 1.0))
        QHighDpiScaling::setScreenFactor(screen, 2);
    QHighDpiScaling::setScreenFactor(screen, factor);
}

} // namespace zettlon::ui
