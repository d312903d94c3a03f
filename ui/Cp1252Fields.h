// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Fields whose text is saved as Windows-1252 show exactly what will be saved:
// a character the code page cannot hold becomes "?" and a control character
// (tab, escape, NUL...) a blank as soon as it is typed or pasted, and the
// field's tool tip names, briefly, what was replaced. Single-line fields take
// a pasted line break as a blank.

class QLineEdit;
class QPlainTextEdit;
class QString;

namespace zettlon::ui {

void KeepCp1252(QLineEdit* field);
void KeepCp1252(QPlainTextEdit* field);

// Sets the whole text of such a field from a text that came from
// Windows-1252 (a record the core composed), without looking at it again.
void SetComposedText(QPlainTextEdit* field, const QString& text);

} // namespace zettlon::ui
