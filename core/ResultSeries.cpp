// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ResultSeries.h"

#include "Cp1252.h"
#include "ZettlonError.h"

#include <charconv>

namespace zettlon {

namespace {

// One more within 32 bits: 2147483647 + 1 is -2147483648.
std::int32_t Successor(std::int32_t n)
{
    // The sum is formed unsigned because signed overflow is undefined in C++, while unsigned
    // arithmetic wraps.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(n) + 1u);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Start of the character before position end of a native path string:
// UTF-8 on POSIX systems, UTF-16 on Windows.
[[maybe_unused]] size_t PreviousCharStart(const std::string& s, size_t end)
{
    // Needs end > 0, or the subtraction wraps. A UTF-8 character has at most three continuation
    // bytes (10xxxxxx), hence the bound of three steps: with end just after C3 A4, pos goes from
    // A4 back to C3.
    size_t pos = end - 1;
    for (int k = 0; k < 3 && pos > 0 && (static_cast<unsigned char>(s[pos]) & 0xC0) == 0x80; ++k)
        --pos;
    return pos;
}

#ifdef _WIN32
size_t PreviousCharStart(const std::wstring& s, size_t end)
{
    static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide strings are UTF-16");
    return CharStartBefore(std::u16string_view(reinterpret_cast<const char16_t*>(s.data()), s.size()), end);
}
#endif

} // namespace

std::string DecimalForm(std::int32_t n)
{
    // The longest value, -2147483648, takes 11 characters. to_chars writes no terminating zero, so
    // the string's end comes from result.ptr.
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
    return std::string(buffer, result.ptr);
}

// Reads leading blanks, one optional sign, then hex digits after $, x or 0x, or else decimal
// digits. The whole rest must be digits: an empty number, a trailing blank or a value out of range
// gives nullopt.
std::optional<std::int32_t> ParseIndex(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    std::uint32_t magnitude = 0;
    const auto rest = text.substr(i);
    if (!rest.empty() &&
        (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X' || rest.starts_with("0x") || rest.starts_with("0X"))) {
        i += rest[0] == '0' ? 2 : 1;
        if (i == text.size())
            return std::nullopt;
        // Leading zeros do not count, so $0000000001 is 1, while a ninth significant digit would
        // shift bits out of the 32.
        int significant = 0;
        for (; i < text.size(); ++i) {
            const int d = HexDigit(text[i]);
            if (d < 0)
                return std::nullopt;
            if (magnitude != 0 || d != 0)
                ++significant;
            if (significant > 8)
                return std::nullopt;
            magnitude = (magnitude << 4) | static_cast<std::uint32_t>(d);
        }
        // The 32 bits are read as two's complement, and "-" negates within them.
        return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
    }
    if (i == text.size())
        return std::nullopt;
    // The negative range reaches one further, so that -2147483648 can be read.
    const std::uint32_t limit = negative ? 2147483648u : 2147483647u;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        const auto d = static_cast<std::uint32_t>(c - '0');
        // Tested before multiplying, so magnitude never passes the limit. At 214748364 with the
        // positive limit, a 7 is still taken (2147483640 / 10 = 214748364), but an 8 is refused
        // (2147483639 / 10 = 214748363).
        if (magnitude > (limit - d) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + d;
    }
    return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
}

std::string TResultSeries::PromptFor(std::int32_t n)
{
    return "Geben Sie bitte die Ergebnisse des " + DecimalForm(n) + ". Fragebogens ein:";
}

void TResultSeries::SetNumber(std::int32_t n)
{
    FNumber = n;
    FPrompt = PromptFor(n);
}

// Everything before the last dot becomes the base path: run.txt gives run, and the first record
// goes to run1.txt.
void TResultSeries::StartNewSeries(const std::filesystem::path& fileName)
{
    BasePathFromFileName(fileName, 0);
    SetNumber(1);
}

// Also drops the character before the dot, so run7.txt gives run. Number and prompt stay as they
// were until SetHighestIndex sets them.
void TResultSeries::ContinueSeries(const std::filesystem::path& fileName)
{
    BasePathFromFileName(fileName, 1);
}

void TResultSeries::SetHighestIndex(std::string_view indexText)
{
    // Parsed before anything is set, so a refused text leaves number and prompt unchanged. An
    // index of 7 makes 8 the next questionnaire.
    const auto index = ParseIndex(indexText);
    if (!index)
        throw EZettlonError("'" + Cp1252ToUtf8(indexText) + "' ist kein g\u00FCltiger Integerwert");
    SetNumber(Successor(*index));
}

void TResultSeries::AdvanceToNextQuestionnaire(TEntrySheet& sheet)
{
    sheet.ClearAnswers();
    SetNumber(Successor(FNumber));
}

std::filesystem::path TResultSeries::RecordFilePath() const
{
    auto name = FBasePath.native();
    const auto digits = DecimalForm(FNumber) + ".txt";
    name.append(digits.begin(), digits.end());
    return std::filesystem::path(std::move(name));
}

void TResultSeries::ResetSeries()
{
    // FNumber keeps its value; StartNewSeries or SetHighestIndex sets it anew.
    FBasePath.clear();
    FPrompt = NoPrompt;
}

void TResultSeries::BasePathFromFileName(const std::filesystem::path& fileName, int countToDrop)
{
    const auto& name = fileName.native();
    const auto dot = name.rfind('.');
    // A name without a dot leaves the earlier base path in place.
    if (dot == name.npos)
        return;
    size_t end = dot;
    for (int k = 0; k < countToDrop && end > 0; ++k)
        end = PreviousCharStart(name, end);
    if (end == 0)
        return;
    FBasePath = std::filesystem::path(name.substr(0, end));
}

} // namespace zettlon
