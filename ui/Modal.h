// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Every modal dialog of the program runs through here: the save dialog, the
// failure box and the index screen's error dialog. A test answers them as a
// person does, once each is up, without looking for them.

#include <functional>

class QDialog;

namespace zettlon::ui {

// Runs the dialog modally; its result.
int RunModal(QDialog& dialog);

// For tests: called with each dialog once its modal loop runs; an empty
// function ends that.
using TModalAnswer = std::function<void(QDialog&)>;
void AnswerModals(TModalAnswer answer);

} // namespace zettlon::ui
