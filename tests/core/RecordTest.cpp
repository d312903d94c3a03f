// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ResultRecord.h"

#include <gtest/gtest.h>

using namespace zettlon;

namespace {

// Gives the record of a sheet as one text, line ends included, so that a test can compare it whole
// and notice an extra or missing line as well as a wrong one.
std::string Compose(const TEntrySheet& sheet)
{
    return RecordText(ComposeRecord(sheet));
}

// The frame that remains when no question is answered: 35 bytes for the opening line, 2 for the
// blank line and 39 for the closing one, 76 in all.
const std::string kEmptyRecord = "Die Auflistung der Daten beginnt.\r\n\r\nDie Auflistung der Daten ist beendet.\r\n";

} // namespace

// A new sheet has every slot hidden, without caption or answer. Slots are numbered from 1 up to
// and including the count, so the loops run from 1 with <=.
TEST(EntrySheet, StartsEmptyAndHidden)
{
    const TEntrySheet sheet;
    for (int i = 1; i <= TextSlotCount; ++i) {
        EXPECT_FALSE(sheet.TextSlot(i).Shown);
        EXPECT_TRUE(sheet.TextSlot(i).Caption.empty());
        EXPECT_TRUE(sheet.TextSlot(i).Answer.empty());
    }
    for (int j = 1; j <= YesNoSlotCount; ++j) {
        EXPECT_FALSE(sheet.YesNoSlot(j).Shown);
        EXPECT_EQ(sheet.YesNoSlot(j).Answer, yaNone);
    }
    EXPECT_EQ(TextSlotCount, 25);
    EXPECT_EQ(YesNoSlotCount, 15);
}

// Defining a question sets the caption and shows that one slot. An answer already given stays,
// even when the caption changes under it.
TEST(EntrySheet, DefineKeepsAnswersAndOtherSlots)
{
    TEntrySheet sheet;
    sheet.DefineTextQuestion(3, "Alter");
    EXPECT_TRUE(sheet.TextSlot(3).Shown);
    EXPECT_FALSE(sheet.TextSlot(2).Shown);
    EXPECT_FALSE(sheet.TextSlot(4).Shown);

    sheet.SetTextAnswer(3, "17");
    sheet.DefineTextQuestion(3, "Alter in Jahren");
    EXPECT_EQ(sheet.TextSlot(3).Caption, "Alter in Jahren");
    EXPECT_EQ(sheet.TextSlot(3).Answer, "17");

    sheet.DefineYesNoQuestion(1, "Zufrieden");
    sheet.SetYesNoAnswer(1, yaYes);
    // The second answer replaces the first, and the neighbouring slot stays unanswered.
    sheet.SetYesNoAnswer(1, yaNo);
    EXPECT_EQ(sheet.YesNoSlot(1).Answer, yaNo);
    EXPECT_EQ(sheet.YesNoSlot(2).Answer, yaNone);
}

// The two ways to empty a sheet differ in what they leave: ClearAnswers keeps the questions on
// show, ResetSheet hides them as well but keeps their captions. The last slots, 25 and 15, are
// used too, so that a loop ending one slot early would be noticed.
TEST(EntrySheet, ClearAnswersKeepsQuestionsAndResetSheetHidesThem)
{
    TEntrySheet sheet;
    for (int i = 1; i <= 12; ++i)
        sheet.DefineTextQuestion(i, "T" + std::to_string(i));
    for (int j = 1; j <= 8; ++j)
        sheet.DefineYesNoQuestion(j, "J" + std::to_string(j));
    sheet.DefineTextQuestion(25, "Letzte");
    sheet.DefineYesNoQuestion(15, "Letzte");
    sheet.SetTextAnswer(1, "a");
    sheet.SetTextAnswer(25, "z");
    sheet.SetYesNoAnswer(15, yaNo);

    sheet.ClearAnswers();
    // Captions alone give no lines: the questions are still shown, yet the record is just the
    // frame.
    EXPECT_EQ(Compose(sheet), kEmptyRecord);
    EXPECT_TRUE(sheet.TextSlot(1).Shown);
    EXPECT_TRUE(sheet.TextSlot(25).Shown);
    EXPECT_TRUE(sheet.YesNoSlot(15).Shown);
    EXPECT_EQ(sheet.TextSlot(25).Caption, "Letzte");

    // New answers are set first, so that the empty record below is the work of ResetSheet and not
    // left over from ClearAnswers.
    sheet.SetTextAnswer(2, "b");
    sheet.SetYesNoAnswer(3, yaYes);
    sheet.ResetSheet();
    for (int i = 1; i <= TextSlotCount; ++i)
        EXPECT_FALSE(sheet.TextSlot(i).Shown);
    for (int j = 1; j <= YesNoSlotCount; ++j)
        EXPECT_FALSE(sheet.YesNoSlot(j).Shown);
    EXPECT_EQ(Compose(sheet), kEmptyRecord);
    EXPECT_EQ(sheet.TextSlot(12).Caption, "T12");
    EXPECT_EQ(sheet.YesNoSlot(8).Caption, "J8");

    // Defining one question after a reset brings back only its own slot; slot 2 stays hidden.
    sheet.DefineTextQuestion(1, "Neu");
    EXPECT_TRUE(sheet.TextSlot(1).Shown);
    EXPECT_FALSE(sheet.TextSlot(2).Shown);
}

// Fixes the whole format of a record: each answered question as "caption = answer", CR LF after
// each line, a blank line before the closing one, and umlauts as single Windows-1252 bytes.
TEST(ResultRecord, WorkedExampleByteForByte)
{
    TEntrySheet sheet;
    sheet.DefineTextQuestion(1, "Klasse");
    sheet.DefineTextQuestion(2, "Lieblingsfach");
    sheet.DefineTextQuestion(3, "W\xFCnsche");
    sheet.DefineYesNoQuestion(1, "Zufrieden");
    sheet.DefineYesNoQuestion(2, "Wiederholen");
    sheet.SetTextAnswer(1, "9b");
    sheet.SetTextAnswer(3, "mehr Sport");
    sheet.SetYesNoAnswer(1, yaYes);

    // Six lines: the opening, three answers, the blank line and the closing. "Lieblingsfach" and
    // "Wiederholen" have no answer and leave no line, not even an empty one.
    const auto lines = ComposeRecord(sheet);
    ASSERT_EQ(lines.size(), 6u);
    const std::string text = RecordText(lines);
    EXPECT_EQ(text, "Die Auflistung der Daten beginnt.\r\n"
                    "Klasse = 9b\r\n"
                    "W\xFCnsche = mehr Sport\r\n"
                    "Zufrieden = Ja\r\n"
                    "\r\n"
                    "Die Auflistung der Daten ist beendet.\r\n");
    // 35 + 13 + 22 + 16 + 2 + 39 bytes, line ends included. In UTF-8 the umlaut would add one
    // more.
    EXPECT_EQ(text.size(), 127u);
    const unsigned char line2[] = {0x4B, 0x6C, 0x61, 0x73, 0x73, 0x65, 0x20, 0x3D, 0x20, 0x39, 0x62, 0x0D, 0x0A};
    // The opening line takes bytes 0 to 34, so the second line starts at 35. The array has no
    // terminating zero, so sizeof gives exactly the 13 bytes of the line.
    EXPECT_EQ(text.substr(35, 13), std::string(reinterpret_cast<const char*>(line2), sizeof line2));
    // The third line starts at 48, and its second byte is the umlaut. The cast is needed because
    // char may be signed, and FC would then compare as a negative number.
    EXPECT_EQ(static_cast<unsigned char>(text[35 + 13 + 1]), 0xFC);
}

// Each case fills a fresh sheet and names only the lines between opening and closing; the frame is
// added in the loop. The lambdas capture nothing, which lets them convert to the plain function
// pointer in Case.
TEST(ResultRecord, LinesFollowTheSlots)
{
    struct Case {
        const char* name;
        void (*fill)(TEntrySheet&);
        std::string middle;
    };
    const Case cases[] = {
        {"no answer",
         [](TEntrySheet& s) {
             s.DefineTextQuestion(1, "A");
             s.DefineYesNoQuestion(1, "B");
         },
         ""},
        {"slot 25 only",
         [](TEntrySheet& s) {
             s.DefineTextQuestion(25, "Z");
             s.SetTextAnswer(25, "x");
         },
         "Z = x\r\n"},
        {"blanks are an answer",
         [](TEntrySheet& s) {
             s.DefineTextQuestion(1, "Name");
             // An answer counts as given when it is not empty. Blanks are kept as typed, so the
             // line ends in three of them: one from the separator and two from the answer.
             s.SetTextAnswer(1, "  ");
         },
         "Name =   \r\n"},
        {"equals signs stay",
         [](TEntrySheet& s) {
             // Nothing is escaped, so a caption or answer may itself contain the separator.
             s.DefineTextQuestion(1, "a = b");
             s.SetTextAnswer(1, "=");
             s.DefineYesNoQuestion(2, "x=y");
             s.SetYesNoAnswer(2, yaNo);
         },
         "a = b = =\r\nx=y = Nein\r\n"},
        {"text lines before yes/no lines",
         [](TEntrySheet& s) {
             // The yes/no question is defined and answered first, yet its line comes second: the
             // kind of the slot decides the order, not the order of the calls.
             s.DefineYesNoQuestion(1, "Ja?");
             s.SetYesNoAnswer(1, yaYes);
             s.DefineTextQuestion(20, "Text");
             s.SetTextAnswer(20, "t");
         },
         "Text = t\r\nJa? = Ja\r\n"},
        {"same caption twice, umlauts unchanged",
         [](TEntrySheet& s) {
             // Lines are not merged by caption, and blanks around a caption are not trimmed.
             s.DefineTextQuestion(1, " \xC4rger ");
             s.DefineTextQuestion(2, " \xC4rger ");
             s.SetTextAnswer(1, "\xDF");
             s.SetTextAnswer(2, "\x80");
         },
         " \xC4rger  = \xDF\r\n \xC4rger  = \x80\r\n"},
    };
    for (const auto& c : cases) {
        TEntrySheet sheet;
        c.fill(sheet);
        EXPECT_EQ(Compose(sheet),
                  "Die Auflistung der Daten beginnt.\r\n" + c.middle + "\r\nDie Auflistung der Daten ist beendet.\r\n")
            << c.name;
    }
    EXPECT_EQ(kEmptyRecord.size(), 76u);
}

// 43 lines are the opening, 25 texts, 15 yes/no answers, the blank line and the closing. Text slot
// i stands at index i, yes/no slot j at index 25 + j.
TEST(ResultRecord, FullSheetGivesFortyThreeLines)
{
    TEntrySheet sheet;
    for (int i = 1; i <= TextSlotCount; ++i) {
        sheet.DefineTextQuestion(i, "T");
        sheet.SetTextAnswer(i, std::to_string(i));
    }
    for (int j = 1; j <= YesNoSlotCount; ++j) {
        sheet.DefineYesNoQuestion(j, "J");
        // Odd slots say yes, so neighbouring lines differ and a shift by one would show: slot 1 at
        // index 26 is "Ja", slot 2 at index 27 is "Nein".
        sheet.SetYesNoAnswer(j, j % 2 ? yaYes : yaNo);
    }
    const auto lines = ComposeRecord(sheet);
    ASSERT_EQ(lines.size(), 43u);
    EXPECT_EQ(lines[1], "T = 1");
    EXPECT_EQ(lines[25], "T = 25");
    EXPECT_EQ(lines[26], "J = Ja");
    EXPECT_EQ(lines[27], "J = Nein");
    EXPECT_EQ(lines[40], "J = Ja");
    EXPECT_EQ(lines[41], "");
}
