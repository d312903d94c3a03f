// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "EntrySheet.h"

namespace zettlon {

// Sets the caption and shows the slot but leaves its answer alone. A number out of range makes
// at() throw std::out_of_range; 0 does too, since -1 turns into a huge index.
void TEntrySheet::DefineTextQuestion(int i, const std::string& caption)
{
    auto& slot = FText.at(i - 1);
    slot.Caption = caption;
    slot.Shown = true;
}

void TEntrySheet::DefineYesNoQuestion(int j, const std::string& caption)
{
    auto& slot = FYesNo.at(j - 1);
    slot.Caption = caption;
    slot.Shown = true;
}

// Stored whether or not the slot is shown.
void TEntrySheet::SetTextAnswer(int i, const std::string& text)
{
    FText.at(i - 1).Answer = text;
}

void TEntrySheet::SetYesNoAnswer(int j, TYesNoAnswer answer)
{
    FYesNo.at(j - 1).Answer = answer;
}

void TEntrySheet::ClearAnswers()
{
    for (auto& slot : FText)
        slot.Answer.clear();
    for (auto& slot : FYesNo)
        slot.Answer = yaNone;
}

// Captions stay in the hidden slots until a Define call replaces them, so Shown, not an empty
// caption, tells whether a slot is in use.
void TEntrySheet::ResetSheet()
{
    ClearAnswers();
    for (auto& slot : FText)
        slot.Shown = false;
    for (auto& slot : FYesNo)
        slot.Shown = false;
}

} // namespace zettlon
