// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Where the records of a survey go: a base path followed by the questionnaire
// number and ".txt", and the status prompt naming the questionnaire being typed.

#include "EntrySheet.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zettlon {

// Decimal form of a number: "-" before a negative number, no leading zeros.
std::string DecimalForm(std::int32_t n);

// The integer conversion of an index text: leading blanks, one sign, then a
// decimal numeral in the signed 32-bit range or a hexadecimal one after "$",
// "x", "X", "0x" or "0X" (32 bits, two's complement). Empty on any other text.
std::optional<std::int32_t> ParseIndex(std::string_view text);

class TResultSeries {
public:
    static constexpr std::string_view NoPrompt = "- - -";

    // Paths are the system's own (UTF-8 on Linux, UTF-16 on Windows).
    const std::filesystem::path& BasePath() const { return FBasePath; }
    std::int32_t Number() const { return FNumber; }
    // Windows-1252, like all texts of the window.
    const std::string& Prompt() const { return FPrompt; }

    void StartNewSeries(const std::filesystem::path& fileName);
    void ContinueSeries(const std::filesystem::path& fileName);
    // Index text in Windows-1252; throws EZettlonError, changing nothing, when
    // it is not a whole number.
    void SetHighestIndex(std::string_view indexText);
    void AdvanceToNextQuestionnaire(TEntrySheet& sheet);
    std::filesystem::path RecordFilePath() const;
    void ResetSeries();

    // Sets the base path to the file name less its last "." and what follows,
    // and less countToDrop characters in front of that "."; leaves it as it
    // was when nothing would be left or the name has no ".".
    void BasePathFromFileName(const std::filesystem::path& fileName, int countToDrop);

    static std::string PromptFor(std::int32_t n);

private:
    void SetNumber(std::int32_t n);

    std::filesystem::path FBasePath;
    std::int32_t FNumber = 1;
    std::string FPrompt{NoPrompt};
};

} // namespace zettlon
