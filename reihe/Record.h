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

} // namespace zettlon::tabelle
