// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The questions of the current survey and the answers of the questionnaire
// being typed: 25 text slots and 15 yes/no slots, numbered from 1. Captions and
// answers are Windows-1252 text, stored unchanged.

#include <array>
#include <string>

namespace zettlon {

enum TYesNoAnswer { yaNone, yaYes, yaNo };

struct TTextQuestionSlot {
    std::string Caption;
    bool Shown = false;
    std::string Answer;
};

struct TYesNoQuestionSlot {
    std::string Caption;
    bool Shown = false;
    TYesNoAnswer Answer = yaNone;
};

class TEntrySheet {
public:
    static constexpr int TextSlotCount = 25;
    static constexpr int YesNoSlotCount = 15;

    // Slot numbers run from 1 to TextSlotCount or YesNoSlotCount.
    const TTextQuestionSlot& TextSlot(int i) const { return FText.at(i - 1); }
    const TYesNoQuestionSlot& YesNoSlot(int j) const { return FYesNo.at(j - 1); }

    void DefineTextQuestion(int i, const std::string& caption);
    void DefineYesNoQuestion(int j, const std::string& caption);
    void SetTextAnswer(int i, const std::string& text);
    void SetYesNoAnswer(int j, TYesNoAnswer answer);
    void ClearAnswers();
    void ResetSheet();

private:
    std::array<TTextQuestionSlot, TextSlotCount> FText;
    std::array<TYesNoQuestionSlot, YesNoSlotCount> FYesNo;
};

inline constexpr int TextSlotCount = TEntrySheet::TextSlotCount;
inline constexpr int YesNoSlotCount = TEntrySheet::YesNoSlotCount;

} // namespace zettlon
