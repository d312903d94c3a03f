// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The keyboard road through the window: Return presses what a person means
// by it, and a group of choices is one stop of the Tab key.

#include <QList>

class QAbstractButton;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace zettlon::ui {

// Return or Enter on any push button under root presses it.
void PressButtonsOnReturn(QWidget* root);

// Return or Enter anywhere in a screen presses its forward button.
void ForwardOnReturn(QWidget* screen, QAbstractButton* forward);

// Return or Enter in one of the fields moves on to the next one; from the
// last one to the forward button.
void NextFieldOnReturn(const QList<QLineEdit*>& fields, QAbstractButton* forward);

// The Tab key stops once in a group of choices: on its selected one, or on the
// first while none is selected; the arrow keys move between them. With
// reachable false none of them takes the focus.
void KeepOneTabStop(const QList<QRadioButton*>& choices, bool reachable = true);

// The first control of a screen that takes input from the keyboard.
QWidget* FirstInput(QWidget* screen);

} // namespace zettlon::ui
