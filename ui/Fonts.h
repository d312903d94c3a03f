// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

namespace zettlon::ui {

// Makes the window's design faces available: the "MS Sans Serif" clone where
// the system has none, and a face with the metrics of "Arial".
void LoadDesignFaces();

// Gives every widget under root that has a font of its own the face and pixel
// size of its design ("pixelSize" property), explicitly, so that neither a
// missing face nor a desktop theme changes it.
void ApplyDesignFonts(QWidget* root);

} // namespace zettlon::ui
