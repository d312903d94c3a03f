// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Windows-1252 is the program's text form: captions, answers and record text
// are 8-bit strings of this code page. These conversions sit at the edge
// between that form and Unicode (the window toolkit, messages). They never
// fail: a character the code page cannot hold becomes "?".

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zettlon {

// The Unicode character of one Windows-1252 byte. The five bytes the code page
// leaves undefined (81, 8D, 8F, 90, 9D) map to the control characters of the
// same value.
char32_t Cp1252ToChar(unsigned char byte);

// The Windows-1252 byte of a Unicode character, if the code page has one.
std::optional<unsigned char> CharToCp1252(char32_t ch);

// UTF-16, as Windows' wide strings and Qt's strings hold it: the character
// at position i and how many units it takes. A surrogate pair is one
// character; a surrogate without its other half stands for itself.
struct TCodePoint {
    char32_t Value;
    std::size_t Units;
};
TCodePoint CodePointAt(std::u16string_view text, std::size_t i);

// Where the character that ends just before position end starts.
std::size_t CharStartBefore(std::u16string_view text, std::size_t end);

std::u16string Cp1252ToUtf16(std::string_view text);
std::string Cp1252ToUtf8(std::string_view text);

// Every character the code page cannot hold, an unpaired surrogate included,
// becomes one "?"; if lost is given, those characters are appended to it.
std::string Utf16ToCp1252(std::u16string_view text, std::u32string* lost = nullptr);
std::string Utf8ToCp1252(std::string_view text, std::u32string* lost = nullptr);

// Bytes that should be UTF-8 but need not be (a file name on Linux), made
// fit for a message: every byte that starts no character becomes U+FFFD.
std::string ValidUtf8(std::string_view text);

} // namespace zettlon
