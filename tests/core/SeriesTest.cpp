// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Cp1252.h"
#include "ResultSeries.h"
#include "TempFolder.h"
#include "ZettlonError.h"

#include <gtest/gtest.h>

#include <climits>

using namespace zettlon;
using testing_files::Str;
using testing_files::U8;
namespace fs = std::filesystem;

// A path is the base path, the number and ".txt" put together. With the base path still empty,
// only "1.txt" is left.
TEST(ResultSeries, StartState)
{
    const TResultSeries series;
    EXPECT_TRUE(series.BasePath().empty());
    EXPECT_EQ(series.Number(), 1);
    EXPECT_EQ(series.Prompt(), "- - -");
    EXPECT_EQ(Str(series.RecordFilePath()), "1.txt");
}

// Runs both ways into a series, a new one and a continued one, up to the second questionnaire. A
// new series starts at 1; a continued one starts at the highest index plus one.
TEST(ResultSeries, WorkedSeries)
{
    struct Case {
        const char* chosen;
        const char* index; // nullptr: new series
        const char* base;
        int number;
        const char* firstFile;
        const char* secondFile;
    };
    // A new series cuts only the extension. Continuing also drops the last character before it,
    // whatever it is: "Ergebniss12.txt" becomes "Ergebniss1", which with index 12 gives
    // "Ergebniss113.txt", and "Ergebniss.txt" loses its last "s".
    const Case cases[] = {
        {"C:\\Umfrage\\Ergebniss.txt", nullptr, "C:\\Umfrage\\Ergebniss", 1, "C:\\Umfrage\\Ergebniss1.txt",
         "C:\\Umfrage\\Ergebniss2.txt"},
        {"C:\\Umfrage\\Ergebniss1.txt", "32", "C:\\Umfrage\\Ergebniss", 33, "C:\\Umfrage\\Ergebniss33.txt",
         "C:\\Umfrage\\Ergebniss34.txt"},
        {"C:\\Umfrage\\Ergebniss12.txt", "12", "C:\\Umfrage\\Ergebniss1", 13, "C:\\Umfrage\\Ergebniss113.txt",
         "C:\\Umfrage\\Ergebniss114.txt"},
        {"C:\\Umfrage\\Ergebniss.txt", "5", "C:\\Umfrage\\Ergebnis", 6, "C:\\Umfrage\\Ergebnis6.txt",
         "C:\\Umfrage\\Ergebnis7.txt"},
        {"C:\\Umfrage\\Lehrer.neu.txt", nullptr, "C:\\Umfrage\\Lehrer.neu", 1, "C:\\Umfrage\\Lehrer.neu1.txt",
         "C:\\Umfrage\\Lehrer.neu2.txt"},
        {"/home/m\xC3\xBCller/\xC5\x81\xC3\xB3\x64\xC5\xBA/Ergebniss1.txt", "2",
         "/home/m\xC3\xBCller/\xC5\x81\xC3\xB3\x64\xC5\xBA/Ergebniss", 3,
         "/home/m\xC3\xBCller/\xC5\x81\xC3\xB3\x64\xC5\xBA/Ergebniss3.txt",
         "/home/m\xC3\xBCller/\xC5\x81\xC3\xB3\x64\xC5\xBA/Ergebniss4.txt"},
    };
    for (const auto& c : cases) {
        TResultSeries series;
        TEntrySheet sheet;
        if (c.index) {
            // Continuing takes two calls: this one sets the base path, and SetHighestIndex then
            // sets the number and the prompt.
            series.ContinueSeries(U8(c.chosen));
            series.SetHighestIndex(c.index);
        } else {
            series.StartNewSeries(U8(c.chosen));
        }
        EXPECT_EQ(Str(series.BasePath()), c.base) << c.chosen;
        EXPECT_EQ(series.Number(), c.number) << c.chosen;
        EXPECT_EQ(series.Prompt(),
                  "Geben Sie bitte die Ergebnisse des " + std::to_string(c.number) + ". Fragebogens ein:");
        EXPECT_EQ(Str(series.RecordFilePath()), c.firstFile);
        series.AdvanceToNextQuestionnaire(sheet);
        EXPECT_EQ(Str(series.RecordFilePath()), c.secondFile);
    }
}

// One series object goes through all the operations in turn, so each check also depends on what
// the earlier steps left behind.
TEST(ResultSeries, OperationsChangeTheirFieldsOnly)
{
    TResultSeries series;
    TEntrySheet sheet;
    series.StartNewSeries("C:\\Umfrage\\Ergebniss.txt");
    EXPECT_EQ(series.Prompt(), "Geben Sie bitte die Ergebnisse des 1. Fragebogens ein:");
    sheet.DefineTextQuestion(1, "Klasse");
    sheet.SetTextAnswer(1, "9b");
    // Nine steps lead from 1 to 10. Each one also clears the answers on the sheet but leaves its
    // questions shown.
    for (int k = 0; k < 9; ++k)
        series.AdvanceToNextQuestionnaire(sheet);
    EXPECT_TRUE(sheet.TextSlot(1).Answer.empty());
    EXPECT_TRUE(sheet.TextSlot(1).Shown);
    EXPECT_EQ(Str(series.RecordFilePath()), "C:\\Umfrage\\Ergebniss10.txt");
    EXPECT_EQ(series.Prompt(), "Geben Sie bitte die Ergebnisse des 10. Fragebogens ein:");

    // Another survey: the number stays, the base path and the prompt go.
    series.ResetSeries();
    // Called a second time to show that resetting an already reset series changes nothing more.
    series.ResetSeries();
    EXPECT_TRUE(series.BasePath().empty());
    EXPECT_EQ(series.Number(), 10);
    EXPECT_EQ(series.Prompt(), "- - -");

    // Continuing changes neither number nor prompt until the index is set.
    series.ContinueSeries("C:\\Umfrage\\Alt7.txt");
    EXPECT_EQ(Str(series.BasePath()), "C:\\Umfrage\\Alt");
    EXPECT_EQ(series.Number(), 10);
    EXPECT_EQ(series.Prompt(), "- - -");
    // A second choice replaces the base path of the first; nothing of "Alt" remains.
    series.ContinueSeries("D:\\Neu\\Zweite3.txt");
    EXPECT_EQ(Str(series.BasePath()), "D:\\Neu\\Zweite");

    // A failed index changes nothing.
    EXPECT_THROW(series.SetHighestIndex("x"), EZettlonError);
    EXPECT_EQ(series.Number(), 10);
    EXPECT_EQ(series.Prompt(), "- - -");
    EXPECT_EQ(Str(series.BasePath()), "D:\\Neu\\Zweite");

    // Negative indexes are accepted: -5 plus one is -4, and the minus sign goes into the file name
    // and the prompt.
    series.SetHighestIndex("-5");
    EXPECT_EQ(series.Number(), -4);
    EXPECT_EQ(Str(series.RecordFilePath()), "D:\\Neu\\Zweite-4.txt");
    EXPECT_EQ(series.Prompt(), "Geben Sie bitte die Ergebnisse des -4. Fragebogens ein:");

    // Unlike ResetSeries, a new series sets the number back to 1.
    series.StartNewSeries("C:\\Umfrage\\Com.txt");
    EXPECT_EQ(series.Number(), 1);
    EXPECT_EQ(Str(series.RecordFilePath()), "C:\\Umfrage\\Com1.txt");
}

// The name is cut at its last "." and then loses the given number of characters from the end. If
// there is no "." or nothing is left, the base path keeps its former value.
TEST(ResultSeries, BasePathFromFileName)
{
    struct Case {
        const char* fileName;
        int drop;
        const char* base; // what it becomes from the base path "alt"
    };
    // The count to drop is in characters, not bytes: a letter of two, three or four UTF-8 bytes
    // goes as a whole, so no broken sequence stays behind.
    const Case cases[] = {
        {"/a/b/Ergebniss.txt", 0, "/a/b/Ergebniss"},
        {"/a/b/Ergebniss1.txt", 1, "/a/b/Ergebniss"},
        {"/a/b.c/Ergebniss.txt", 0, "/a/b.c/Ergebniss"},
        {"/a/b.c/Ergebniss", 0, "/a/b"}, // only the last "." counts, folders included
        {"Ergebniss", 0, "alt"},         // no "." at all
        {".txt", 0, "alt"},              // nothing before the "."
        {"x.txt", 1, "alt"},
        {"x.txt", 0, "x"},
        {"/a/.txt", 0, "/a/"},
        {"/a/Ergebniss\xC3\xBC.txt", 1, "/a/Ergebniss"}, // one character, two bytes
        {"/\xE8\xAA\xBF\xE6\x9F\xBB/\xE8\xAA\xBF.txt", 1, "/\xE8\xAA\xBF\xE6\x9F\xBB/"},
        {"\xC3\xBC.txt", 1, "alt"},
        {"/a/x\xF0\x9F\x98\x80.txt", 1, "/a/x"},
    };
    for (const auto& c : cases) {
        TResultSeries series;
        // Gives the base path the value "alt", by which the table recognises a call that changed
        // nothing.
        series.StartNewSeries("alt.txt");
        series.BasePathFromFileName(U8(c.fileName), c.drop);
        EXPECT_EQ(Str(series.BasePath()), c.base) << c.fileName << " drop " << c.drop;
    }
}

// Sets out which texts count as an index. Leading blanks, one sign and leading zeros are allowed,
// as are hexadecimal digits after "$", "x" or "0x" in either case; anything after the digits is
// refused.
TEST(ResultSeries, IndexTexts)
{
    struct Case {
        const char* text;
        std::int32_t number;
    };
    // The number is the index plus one, within 32 bits. Hexadecimal values are taken as a bit
    // pattern: "$FFFFFFFF" is -1 and gives 0, and "$80000000" is INT32_MIN, which negation leaves
    // as it is. Decimal 2147483647 is still accepted, and adding one wraps to INT32_MIN.
    const Case accepted[] = {
        {"32", 33},
        {"0", 1},
        {"   32", 33},
        {"+32", 33},
        {"032", 33},
        {"-5", -4},
        {"$20", 33},
        {"x20", 33},
        {"X20", 33},
        {"0x20", 33},
        {"0X20", 33},
        {"$FFFFFFFF", 0},
        {"$ffffffff", 0},
        {"$0000000000020", 33},
        {"2147483647", INT32_MIN},
        {"-2147483648", -2147483647},
        {"-$20", -31},
        {"+x20", 33},
        {"$80000000", INT32_MIN + 1},
        {"-$80000000", INT32_MIN + 1},
        {"0000000000000000032", 33},
        {"-0", 1},
    };
    for (const auto& c : accepted) {
        TResultSeries series;
        series.SetHighestIndex(c.text);
        EXPECT_EQ(series.Number(), c.number) << '"' << c.text << '"';
        EXPECT_EQ(series.Prompt(), TResultSeries::PromptFor(c.number));
    }

    // Decimal values must fit the signed range, so 2147483648 is refused although "$80000000" is
    // not. For hexadecimal the value counts and not the length: "$100000000" is too large, while
    // "$0000000000020" above has more digits and is accepted. A sign must come before the prefix,
    // with no blank after it.
    const char* refused[] = {
        "32 ",  "3 2",  "3.2",  "32a",        "-",           "+",           "$",          "0x",          "x",   "- 5",
        "+ 5",  "   ",  " ",    "2147483648", "-2147483649", "99999999999", "$100000000", "0x123456789", "--5", "+-5",
        "\t32", "32\n", "0x-5", "$ 20",       "00x20",       "$G",          "1e3",        "\xB2",        "0b1",
    };
    for (const char* text : refused) {
        TResultSeries series;
        // Gives the series a known number and prompt, so that the checks after the failed call can
        // show both unchanged.
        series.StartNewSeries("/a/E.txt");
        try {
            series.SetHighestIndex(text);
            ADD_FAILURE() << "accepted \"" << text << '"';
        } catch (const EZettlonError& e) {
            // The typed text is in Windows-1252 but the message is in UTF-8, so the expected text
            // has to be converted; "\xB2" would differ otherwise.
            EXPECT_EQ(e.what(), "'" + Cp1252ToUtf8(text) + "' ist kein g\u00FCltiger Integerwert");
        }
        EXPECT_EQ(series.Number(), 1);
        EXPECT_EQ(series.Prompt(), TResultSeries::PromptFor(1));
    }
}

// The message quotes the text with its blanks and not the trimmed or parsed part.
TEST(ResultSeries, IndexMessageShowsTheTextAsTyped)
{
    TResultSeries series;
    try {
        series.SetHighestIndex(" 3\xFC ");
        // Reached only if nothing was thrown. FAIL records the failure and returns from the test.
        FAIL();
    } catch (const EZettlonError& e) {
        EXPECT_STREQ(e.what(), "' 3\u00FC ' ist kein g\u00FCltiger Integerwert");
    }
}

// Counting past the largest 32-bit number goes on from the smallest: 2147483647, -2147483648,
// -2147483647. The prompt shows such numbers like any other.
TEST(ResultSeries, CountingWrapsWithinThirtyTwoBits)
{
    TResultSeries series;
    TEntrySheet sheet;
    series.SetHighestIndex("2147483646");
    EXPECT_EQ(series.Number(), 2147483647);
    series.AdvanceToNextQuestionnaire(sheet);
    EXPECT_EQ(series.Number(), INT32_MIN);
    EXPECT_EQ(series.Prompt(), "Geben Sie bitte die Ergebnisse des -2147483648. Fragebogens ein:");
    series.AdvanceToNextQuestionnaire(sheet);
    EXPECT_EQ(series.Number(), -2147483647);
    // Index -1 gives number 0, which is an ordinary number with its own file name; the base path
    // is still empty here.
    series.SetHighestIndex("-1");
    EXPECT_EQ(series.Number(), 0);
    EXPECT_EQ(Str(series.RecordFilePath()), "0.txt");
    // The smallest value has no positive counterpart in 32 bits, so a conversion that negates
    // first and then writes the digits would overflow on it.
    EXPECT_EQ(DecimalForm(INT32_MIN), "-2147483648");
}
