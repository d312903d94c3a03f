// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Cp1252.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

using namespace zettlon;

namespace {

// Windows-1252 byte by byte, written out apart from the program's own table:
// 00 to 7F as ASCII, A0 to FF as Latin-1, and 80 to 9F as the code page
// defines them, with the five bytes it leaves undefined (81, 8D, 8F, 90, 9D)
// standing for the control characters of the same value.
constexpr char32_t kCodePage[256] = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007, // 00
    0x0008, 0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x000E, 0x000F, // 08
    0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017, // 10
    0x0018, 0x0019, 0x001A, 0x001B, 0x001C, 0x001D, 0x001E, 0x001F, // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, // 38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, // 48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F, // 58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F, // 68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x007F, // 78
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, // B8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, // C0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, // C8
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, // D0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF, // D8
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, // E0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, // E8
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7, // F0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF, // F8
};

// Builds the expected UTF-8 by hand, so that the comparison does not lean on the converters being
// tested. It knows forms of one to three bytes only, which is enough because the highest character
// in kCodePage is U+2122; an argument above U+FFFF would need a fourth byte.
std::string Utf8Of(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00FC, for instance, gives 0xC0 | 3 = C3 and then 0x80 | 0x3C = BC.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // U+20AC gives E2 from its top four bits, 82 from the middle six and AC from the low six.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

} // namespace

TEST(Cp1252, EveryByteAndEveryCharacterAsTheTableHasThem)
{
    // The inverse of kCodePage, filled from the table and not from CharToCp1252, so the sweep over
    // Unicode has an independent answer to compare with.
    std::map<char32_t, unsigned char> byteOf;
    std::string all;
    std::u16string utf16;
    std::string utf8;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        EXPECT_EQ(Cp1252ToChar(byte), kCodePage[b]) << "byte " << std::hex << b;
        EXPECT_EQ(CharToCp1252(kCodePage[b]), std::optional<unsigned char>(byte)) << "byte " << std::hex << b;
        byteOf[kCodePage[b]] = byte;
        // Byte 00 goes in like the others: the strings carry their length, so an embedded zero
        // does not cut them short.
        all += static_cast<char>(byte);
        utf16 += static_cast<char16_t>(kCodePage[b]);
        utf8 += Utf8Of(kCodePage[b]);
    }
    // A repeated character would overwrite the byte stored before it and leave the map short. The
    // sweep below would then expect the wrong byte, so the test stops here.
    ASSERT_EQ(byteOf.size(), 256u) << "the table gives every byte its own character";

    // The other way, every character of Unicode: those of the table give
    // their byte, no other one has a byte.
    int wrong = 0;
    // The range takes in the surrogates D800 to DFFF as well, which must have no byte either.
    for (char32_t ch = 0; ch <= 0x10FFFF; ++ch) {
        const auto it = byteOf.find(ch);
        // -1 stands for "no byte"; it lies outside 0 to 255, so U+0000 with its byte 00 stays
        // distinct from a character that has none.
        const int expected = it == byteOf.end() ? -1 : it->second;
        const auto got = CharToCp1252(ch);
        // The count goes up only on a mismatch, and only the first ten are reported one by one, so
        // a broken table does not flood the log. The check after the loop gives the total.
        if ((got ? int(*got) : -1) != expected && ++wrong <= 10)
            ADD_FAILURE() << "U+" << std::hex << unsigned(ch) << " gives " << (got ? int(*got) : -1) << ", not "
                          << expected;
    }
    EXPECT_EQ(wrong, 0);

    // The text conversions follow the same table, both ways.
    EXPECT_EQ(Cp1252ToUtf16(all), utf16);
    EXPECT_EQ(Cp1252ToUtf8(all), utf8);
    std::u32string lost;
    EXPECT_EQ(Utf16ToCp1252(utf16, &lost), all);
    EXPECT_EQ(Utf8ToCp1252(utf8, &lost), all);
    EXPECT_TRUE(lost.empty());
}

// Needs no table: it only asks that the two directions undo each other, one byte at a time. A
// swapped pair of characters that both directions share would pass here and is caught by the table
// test above.
TEST(Cp1252, EveryByteRoundTripsThroughUnicode)
{
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        const char32_t ch = Cp1252ToChar(byte);
        // An empty optional equals no byte, so a missing mapping fails here too.
        ASSERT_EQ(CharToCp1252(ch), byte) << "byte " << b;
        // Built by count, since a C string holding byte 00 would come out empty.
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
        {0x00, 0x0000},    {0x41, U'A'},      {0x7F, 0x007F},    {0x80, 0x20AC},    {0x81, 0x0081},
        {0x84, 0x201E},    {0x8A, 0x0160},    {0x8D, 0x008D},    {0x8F, 0x008F},    {0x90, 0x0090},
        {0x93, 0x201C},    {0x96, 0x2013},    {0x9D, 0x009D},    {0x9F, 0x0178},    {0xA0, 0x00A0},
        {0xC4, U'\u00C4'}, {0xD6, U'\u00D6'}, {0xDC, U'\u00DC'}, {0xDF, U'\u00DF'}, {0xE4, U'\u00E4'},
        {0xF6, U'\u00F6'}, {0xFC, U'\u00FC'}, {0xFF, 0x00FF},
    };
    // The int cast makes a failure print the byte as a number, not as a raw character.
    for (const auto& c : cases)
        EXPECT_EQ(Cp1252ToChar(c.byte), c.ch) << int(c.byte);
    EXPECT_EQ(Cp1252ToUtf8("W\xFCnsche"), "W\u00FCnsche");
    // The literal is split because a hex escape swallows every hex digit after it: the "e" would
    // otherwise be read as part of DF.
    EXPECT_EQ(Utf8ToCp1252("Gr\u00F6\u00DFe \u20AC"), "Gr\xF6\xDF"
                                                      "e \x80");
}

TEST(Cp1252, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    // U+0080 and U+009E are C1 controls whose bytes hold other characters.
    const char32_t outside[] = {0x0080, 0x009E, 0x0100, 0x0141, 0x2028, 0x8ABF, 0xFFFD, 0x1F600};
    // U+0141 also guards against cutting a character down to its low byte, which would turn it
    // into 41, "A".
    for (char32_t ch : outside)
        EXPECT_FALSE(CharToCp1252(ch).has_value()) << std::hex << unsigned(ch);

    std::u32string lost;
    // U+00F3 has a byte and stays; the two characters without one are replaced and listed in text
    // order.
    EXPECT_EQ(Utf8ToCp1252("\u0141\u00F3d\u017A", &lost), "?\xF3"
                                                          "d?");
    EXPECT_EQ(lost, U"\u0141\u017A");

    // A pair of surrogates is one character and gives one "?"; a lone one too.
    lost.clear();
    // D83D DE00 combine to 0x10000 + (0x3D << 10) + 0x200 = U+1F600. DC00 has no high half before
    // it, and D800 ends the text with nothing to pair with.
    const std::u16string text = {u'a', 0xD83D, 0xDE00, u'b', 0xDC00, u'c', 0xD800};
    EXPECT_EQ(Utf16ToCp1252(text, &lost), "a?b?c?");
    EXPECT_EQ(lost, (std::u32string{0x1F600, 0xDC00, 0xD800}));

    // Malformed UTF-8 is never taken for a character.
    EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");
    // C0 AF is an overlong "/", and each of its bytes gives its own mark. The expected text is
    // split because two question marks and "!" in a row form a trigraph for "|" in older C++
    // standards.
    EXPECT_EQ(Utf8ToCp1252("\xC0\xAF!"), "?"
                                         "?!");
    // These bytes would decode to D800. Here that costs three marks, one per byte, while a lone
    // surrogate in UTF-16 costs one.
    EXPECT_EQ(Utf8ToCp1252("\xED\xA0\x80"), "???");
}

// Valid sequences pass through unchanged, while each offending byte is replaced singly, so a cut
// E2 82 yields two replacement characters, not one.
TEST(ValidUtf8, BytesThatStartNoCharacterBecomeReplacementCharacters)
{
    const std::string r = "\xEF\xBF\xBD"; // U+FFFD
    // In the case cut in the middle, "z" must survive: a broken sequence may not swallow the byte
    // that follows it. F4 90 80 80 would decode to 0x110000, one past the last code point.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"Ergebniss1.txt", "Ergebniss1.txt"},
        {"W\xC3\xBCnsche \xE2\x82\xAC \xF0\x9F\x98\x80", "W\xC3\xBCnsche \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"M\xFCll", "M" + r + "ll"},                 // Latin-1
        {"\x80x\xBF", r + "x" + r},                  // stray continuation bytes
        {"a\xE2\x82", "a" + r + r},                  // cut at the end
        {"\xE2\x82z", r + r + "z"},                  // cut in the middle
        {"\xC0\xAF\xE0\x80\xAF", r + r + r + r + r}, // overlong forms
        {"\xED\xA0\x80", r + r + r},                 // a surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},         // past U+10FFFF
        {"\xF8\xFF\xFE", r + r + r},                 // never in UTF-8
    };
    for (const auto& [bytes, shown] : cases) {
        EXPECT_EQ(ValidUtf8(bytes), shown) << bytes;
    }
}
