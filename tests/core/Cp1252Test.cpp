// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Cp1252.h"

#include <gtest/gtest.h>

using namespace zettlon;

TEST(Cp1252, EveryByteRoundTripsThroughUnicode)
{
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        const char32_t ch = Cp1252ToChar(byte);
        ASSERT_EQ(CharToCp1252(ch), byte) << "byte " << b;
        const std::string one(1, static_cast<char>(byte));
        const std::u16string utf16 = Cp1252ToUtf16(one);
        ASSERT_EQ(utf16, std::u16string(1, static_cast<char16_t>(ch))) << "byte " << b;
        std::u32string lost;
        EXPECT_EQ(Utf16ToCp1252(utf16, &lost), one) << "byte " << b;
        EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(one), &lost), one) << "byte " << b;
        EXPECT_TRUE(lost.empty());
    }
}

TEST(Cp1252, KnownCharacters)
{
    struct Case {
        unsigned char byte;
        char32_t ch;
    };
    const Case cases[] = {
        {0x00, 0x0000}, {0x41, U'A'},    {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081},
        {0x84, 0x201E}, {0x8A, 0x0160},  {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090},
        {0x93, 0x201C}, {0x96, 0x2013},  {0x9D, 0x009D}, {0x9F, 0x0178}, {0xA0, 0x00A0},
        {0xC4, U'\u00C4'}, {0xD6, U'\u00D6'}, {0xDC, U'\u00DC'}, {0xDF, U'\u00DF'},
        {0xE4, U'\u00E4'}, {0xF6, U'\u00F6'}, {0xFC, U'\u00FC'}, {0xFF, 0x00FF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cp1252ToChar(c.byte), c.ch) << int(c.byte);
    EXPECT_EQ(Cp1252ToUtf8("W\xFCnsche"), "W\u00FCnsche");
    EXPECT_EQ(Utf8ToCp1252("Gr\u00F6\u00DFe \u20AC"), "Gr\xF6\xDF" "e \x80");
}

TEST(Cp1252, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    // U+0080 and U+009E are C1 controls whose bytes hold other characters.
    const char32_t outside[] = {0x0080, 0x009E, 0x0100, 0x0141, 0x2028, 0x8ABF, 0xFFFD, 0x1F600};
    for (char32_t ch : outside)
        EXPECT_FALSE(CharToCp1252(ch).has_value()) << std::hex << unsigned(ch);

    std::u32string lost;
    EXPECT_EQ(Utf8ToCp1252("\u0141\u00F3d\u017A", &lost), "?\xF3" "d?");
    EXPECT_EQ(lost, U"\u0141\u017A");

    // A pair of surrogates is one character and gives one "?"; a lone one too.
    lost.clear();
    const std::u16string text = {u'a', 0xD83D, 0xDE00, u'b', 0xDC00, u'c', 0xD800};
    EXPECT_EQ(Utf16ToCp1252(text, &lost), "a?b?c?");
    EXPECT_EQ(lost, (std::u32string{0x1F600, 0xDC00, 0xD800}));

    // Malformed UTF-8 is never taken for a character.
    EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");
    EXPECT_EQ(Utf8ToCp1252("\xC0\xAF!"), "?" "?!");
    EXPECT_EQ(Utf8ToCp1252("\xED\xA0\x80"), "???");
}
