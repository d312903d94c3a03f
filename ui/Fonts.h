// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace zettlon::ui {

// Makes the window's design faces available where the system lacks them: the
// "MS Sans Serif" clone, and an outline face of its measures.
void LoadDesignFaces();

// Makes the faces of a font file available, whatever letters its path holds;
// their font id, or -1 when the file cannot be read or holds no face.
int LoadFace(const QString& file);

// Gives root and every widget under it that has a font of its own the face
// and pixel size of its design ("pixelSize" property), explicitly, so that
// neither a missing face nor a desktop theme changes it; widgets under root
// that did this for themselves (the screens of a window) are left to it. The bitmap "MS Sans Serif"
// serves only where it is drawn 1:1; on a scaled screen an outline face of
// its measures stands in, and when the window moves to a screen of another
// scale the faces follow, the labels fitted anew to their texts.
void ApplyDesignFonts(QWidget* root);

// Whether a device pixel ratio draws one design pixel as one screen pixel.
bool DrawnOneToOne(qreal devicePixelRatio);

// The face that stands for a design font at a device pixel ratio.
QString DesignFace(const QString& family, int pixelSize, bool bold, qreal devicePixelRatio);

// A dialog's texts in the design's sans face where the system lacks the face
// it names for them.
void GiveSansFaceWhereMissing(QWidget* dialog);

// Makes a one-line label as wide as its text.
void FitLabelToText(QLabel* label);

} // namespace zettlon::ui
