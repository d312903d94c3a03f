// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The report's escaping and its shares; the page itself is read by
// report_test.py with an HTML parser.

#include "Report.h"

#include <gtest/gtest.h>

using zettlon::tabelle::EscapeHtml;
using zettlon::tabelle::Percent;

TEST(Report, TextsAreEscaped)
{
    // Input is never taken as already escaped, so "&amp;" becomes "&amp;amp;". The text with a NUL
    // needs its length of 3, because a string built from the pointer alone would end after "a".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"9b", "9b"},
        {"<b>fett</b>", "&lt;b&gt;fett&lt;/b&gt;"},
        {"&amp;", "&amp;amp;"},
        {"\"Zitat\" 'x'", "&quot;Zitat&quot; &#39;x&#39;"},
        {"Ödön €", "Ödön €"},
        {"a\tb", "a\tb"},
        {std::string("a\0b", 3), "a\uFFFDb"},
        {"a\rb\nc\x7F", "a\uFFFDb\uFFFDc\uFFFD"},
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(EscapeHtml(text), escaped) << text;
}

TEST(Report, SharesInGermanWithOneDecimalHalvesUp)
{
    // The values lie on both sides of a half: 1 of 16 is 6.25 % and goes up to 6,3, 1 of 2000 is
    // exactly 0.05 % and goes up to 0,1, while 1 of 2001 is just below and gives 0,0. A total of
    // zero gives 0,0 instead of a division.
    const std::vector<std::tuple<std::int64_t, std::int64_t, std::string>> cases = {
        {0, 7, "0,0"},  {7, 7, "100,0"},  {1, 3, "33,3"},   {2, 3, "66,7"},    {1, 8, "12,5"},
        {1, 16, "6,3"}, {1, 2000, "0,1"}, {1, 2001, "0,0"}, {87, 120, "72,5"}, {3, 0, "0,0"},
    };
    for (const auto& [count, total, shown] : cases)
        EXPECT_EQ(Percent(count, total), shown + "\u00A0%") << count << " of " << total;
}
