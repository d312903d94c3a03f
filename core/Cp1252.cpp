// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Cp1252.h"

#include <array>

namespace zettlon {

namespace {

// Bytes 80 to 9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Writes c in one to four bytes: the high bits of the first byte tell the length, and each later
// byte carries six bits of the value. U+20AC becomes E2 82 AC. Surrogates are not checked for; the
// values passed in come from Cp1252ToChar, which yields none.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Shared by both conversions into the code page, so that they treat a missing character alike.
// lost receives the character itself, not the "?", and may be null.
void AppendCp1252(std::string& out, char32_t c, std::u32string* lost)
{
    if (auto b = CharToCp1252(c)) {
        out += static_cast<char>(*b);
    } else {
        out += '?';
        if (lost)
            *lost += c;
    }
}

} // namespace

char32_t Cp1252ToChar(unsigned char byte)
{
    // The range check keeps the index within the 32 entries. Byte 80 gives U+20AC from the table,
    // while E9 is returned as it is.
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80];
    return byte;
}

std::optional<unsigned char> CharToCp1252(char32_t ch)
{
    // 80 to 9F is left to the search below, because those bytes mostly stand for other characters.
    // U+0081 is found at index 1 and gives 81 back, but U+0080 is in no entry and gives nullopt.
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return static_cast<unsigned char>(ch);
    for (unsigned i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == ch)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

std::u16string Cp1252ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (char c : text)
        out += static_cast<char16_t>(Cp1252ToChar(static_cast<unsigned char>(c)));
    return out;
}

std::string Cp1252ToUtf8(std::string_view text)
{
    std::string out;
    // A first guess, not a limit: one byte can grow to three.
    out.reserve(text.size() + text.size() / 4);
    for (char c : text)
        AppendUtf8(out, Cp1252ToChar(static_cast<unsigned char>(c)));
    return out;
}

namespace {

bool IsHighSurrogate(char16_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}

bool IsLowSurrogate(char16_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

} // namespace

TCodePoint CodePointAt(std::u16string_view text, std::size_t i)
{
    const char16_t u = text[i];
    // The size is checked before the next unit is read. Each half of a pair carries ten bits: D83D
    // DE00 gives 10000 + (3D << 10) + 200 = 1F600, in hex.
    if (IsHighSurrogate(u) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
        return {0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00), 2};
    return {u, 1};
}

// Steps back one unit, and a second one only if the first landed on the low half of a full pair.
// With a pair at units 3 and 4, end 5 gives 3. end must be at least 1, or the subtraction wraps
// round.
std::size_t CharStartBefore(std::u16string_view text, std::size_t end)
{
    std::size_t pos = end - 1;
    if (pos > 0 && IsLowSurrogate(text[pos]) && IsHighSurrogate(text[pos - 1]))
        --pos;
    return pos;
}

std::string Utf16ToCp1252(std::u16string_view text, std::u32string* lost)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const TCodePoint c = CodePointAt(text, i);
        AppendCp1252(out, c.Value, lost);
        // Moving by Units makes a pair outside the code page one "?" rather than two.
        i += c.Units;
    }
    return out;
}

namespace {

// The character of the UTF-8 sequence at position i and its length in bytes;
// a length of 0 where no character starts there (a stray continuation byte,
// an overlong form, a surrogate, a value past U+10FFFF, a cut sequence).
struct TUtf8Char {
    char32_t Value;
    std::size_t Bytes;
};

TUtf8Char Utf8CharAt(std::string_view text, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    // -1 marks bytes that cannot come first: 80 to BF are continuation bytes, C0 and C1 could only
    // begin overlong forms, and F5 upwards would pass U+10FFFF.
    const int extra = lead < 0x80 ? 0 : lead < 0xC2 ? -1 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : lead < 0xF5 ? 3 : -1;
    // i + extra is the index of the last byte needed, so a sequence cut off by the end of the text
    // is refused before the loop reads past it.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size())
        return {0, 0};
    char32_t c = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
    for (int k = 1; k <= extra; ++k) {
        const auto cont = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        if ((cont & 0xC0) != 0x80)
            return {0, 0};
        c = (c << 6) | (cont & 0x3F);
    }
    // Two-byte forms need no overlong check, as C2 is the lowest lead accepted. E0 80 80 passes
    // the loop with the value 0 and is refused here.
    if ((extra == 2 && c < 0x800) || (extra == 3 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c <= 0xDFFF))
        return {0, 0};
    return {c, static_cast<std::size_t>(extra) + 1};
}

} // namespace

std::string Utf8ToCp1252(std::string_view text, std::u32string* lost)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const TUtf8Char c = Utf8CharAt(text, i);
        if (c.Bytes == 0) {
            out += '?';
            if (lost)
                *lost += U'\uFFFD';
            ++i;
            continue;
        }
        AppendCp1252(out, c.Value, lost);
        i += c.Bytes;
    }
    return out;
}

std::string ValidUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const TUtf8Char c = Utf8CharAt(text, i);
        if (c.Bytes == 0) {
            out += "\uFFFD";
            ++i;
            continue;
        }
        // The source bytes can be copied as they are, since Utf8CharAt accepts only well-formed
        // sequences.
        out.append(text, i, c.Bytes);
        i += c.Bytes;
    }
    return out;
}

} // namespace zettlon
