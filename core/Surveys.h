// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Setting up the entry sheet for a survey: a free survey from the questions the
// user typed, or one of the two built-in surveys of the Zolt school, whose
// captions are fixed keys that the later evaluation of the files relies on.

#include "EntrySheet.h"

#include <array>
#include <string>

namespace zettlon {

using TTextQuestionList = std::array<std::string, TextSlotCount>;
using TYesNoQuestionList = std::array<std::string, YesNoSlotCount>;

// Defines slot i from entry i for every entry that is not empty.
void ApplyFreeTextQuestions(TEntrySheet& sheet, const TTextQuestionList& questions);
void ApplyFreeYesNoQuestions(TEntrySheet& sheet, const TYesNoQuestionList& questions);

void ApplyTeacherSurvey(TEntrySheet& sheet);
void ApplyStudentSurvey(TEntrySheet& sheet);

} // namespace zettlon
