// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Reading one record file's text back: the frame lines, one "question =
// answer" line per answer, an empty line and the last line.

#include <string>
#include <string_view>
#include <vector>

namespace zettlon::tabelle {

// One answer line split at its first " = "; both views point into the text.
struct TAnswerLine {
    std::string_view Question;
    std::string_view Answer;
};

// Why a text is not a record: the line (counted from 1) and what is wrong
// there, a German sentence part in UTF-8.
struct TRecordFault {
    int Line = 0;
    std::string What;
};

// Splits a record text (Windows-1252 bytes) into its answer lines, in the
// order of the file. Lines may end with CR LF or LF alone, and the last line
// may lack its line end, as after editing in the preview. Returns false and
// fills fault when the text does not have the form of a record: a frame line
// missing or wrong, a line without " = ", the same question twice.
bool ParseRecord(std::string_view text, std::vector<TAnswerLine>& answers, TRecordFault& fault);

// The same for a record text already in UTF-8, without the check for a
// question met twice: answers holds the answer lines up to the first fault,
// and fault, when there is one, names it. Whoever calls this checks for
// repeated questions in answers; a repeated question comes before the fault
// found here, which always lies after every line in answers.
bool SplitRecordUtf8(std::string_view utf8, std::vector<TAnswerLine>& answers, TRecordFault& fault);

// The fault of a question met a second time in line, first in line first.
TRecordFault RepeatedQuestion(std::string_view utf8Question, int line, int first);

// The text with every control character made visible, so that a terminal or
// a window shows it as it is and two different texts never look alike: the
// characters 0 to 31 and 127 as their control pictures (U+2400 to U+241F,
// U+2421: a tab as "␉", a carriage return as "␍"), the control characters 128
// to 159 as U+FFFD. UTF-8 in and out; nothing else changes.
std::string VisibleText(std::string_view utf8);

// Whether VisibleText would change the text.
bool HasControls(std::string_view utf8);

} // namespace zettlon::tabelle
