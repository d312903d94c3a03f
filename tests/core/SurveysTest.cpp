// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ResultRecord.h"
#include "Surveys.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zettlon;

namespace {

// The captions a survey must give, in the order of the slots: entry 0 belongs to slot 1. The lists
// are as long as the number of slots the survey uses.
struct Keys {
    std::vector<std::string> text;
    std::vector<std::string> yesNo;
};

const Keys kTeacher = {
    {"TanNummer", "WarumSelbsAustausch", "WelcheErfahrungenSelbst", "WelcheSchlechtenErfahrungen",
     "WelcheUnterschiedeLaender", "Aussage", "AustauschsDauer", "Anschluss", "FehlerBisher", "Bemerkungen"},
    {"SelbstTeilgenommen", "EigeneErfahrungPos", "SelbstOrganisiert", "SchlechteErfahrungen", "UnterschiedeLaender",
     "NurLeistungsstarke", "IntegrationInProjekte", "BemerkungenPos"},
};

// The umlauts are written as the single byte F6, the form in which the sheet holds its captions.
const Keys kStudent = {
    {"VorstellungenAblauf", "WasLindaris", "InfoSanSebastian", "WarumWozu", "WarumtrotzdemSinnvoll", "WieNachholen",
     "WarumF\xF6rderung", "WelcheErwartungen", "WasPers\xF6nlichLernen", "Bemerkungen"},
    {"DefLindarisRichtig", "InfoSanSebastianRichtig"},
};

// Checks the whole sheet against the keys: the first slots must be shown with their captions, and
// all later ones must be hidden. Captions of hidden slots are not compared, as a slot may keep one
// while hidden.
void ExpectExactly(const TEntrySheet& sheet, const Keys& keys, const char* name)
{
    for (int i = 1; i <= TextSlotCount; ++i) {
        const bool used = i <= static_cast<int>(keys.text.size());
        EXPECT_EQ(sheet.TextSlot(i).Shown, used) << name << " text slot " << i;
        if (used) {
            EXPECT_EQ(sheet.TextSlot(i).Caption, keys.text[i - 1]) << name << " text slot " << i;
        }
    }
    for (int j = 1; j <= YesNoSlotCount; ++j) {
        const bool used = j <= static_cast<int>(keys.yesNo.size());
        EXPECT_EQ(sheet.YesNoSlot(j).Shown, used) << name << " yes/no slot " << j;
        if (used) {
            EXPECT_EQ(sheet.YesNoSlot(j).Caption, keys.yesNo[j - 1]) << name << " yes/no slot " << j;
        }
    }
}

} // namespace

// Applies each built-in survey to a fresh sheet and compares every slot, then applies it again to
// the same sheet.
TEST(Surveys, BuiltInSurveysUseTheirKeys)
{
    struct Case {
        const char* name;
        void (*apply)(TEntrySheet&);
        const Keys& keys;
    };
    const Case cases[] = {{"teacher", ApplyTeacherSurvey, kTeacher}, {"student", ApplyStudentSurvey, kStudent}};
    for (const auto& c : cases) {
        TEntrySheet sheet;
        c.apply(sheet);
        ExpectExactly(sheet, c.keys, c.name);
        // Applying again after going back changes nothing.
        c.apply(sheet);
        ExpectExactly(sheet, c.keys, c.name);
    }
    TEntrySheet sheet;
    ApplyStudentSurvey(sheet);
    // 14 bytes show that the umlaut takes a single byte; in UTF-8 the caption would have 15. The
    // next two checks find that byte at its place in the captions of slots 7 and 9.
    EXPECT_EQ(sheet.TextSlot(7).Caption.size(), 14u);
    EXPECT_EQ(static_cast<unsigned char>(sheet.TextSlot(7).Caption[6]), 0xF6);
    EXPECT_EQ(static_cast<unsigned char>(sheet.TextSlot(9).Caption[7]), 0xF6);
    sheet.SetTextAnswer(7, "x");
    EXPECT_EQ(ComposeRecord(sheet)[1], "WarumF\xF6rderung = x");
}

// A built-in survey defines only the slots it names. The teacher survey covers text slots 1 to 10
// and yes/no slots 1 to 8, so free questions 11 and 12 stay as they were, and answers stay even
// where the caption is replaced.
TEST(Surveys, BuiltInSurveyKeepsAnswersAndUnnamedSlots)
{
    TEntrySheet sheet;
    TTextQuestionList free{};
    // The list counts from 0 and the slots from 1, so entry i becomes "Frei" followed by its slot
    // number.
    for (int i = 0; i < 12; ++i)
        free[i] = "Frei" + std::to_string(i + 1);
    ApplyFreeTextQuestions(sheet, free);
    sheet.SetTextAnswer(2, "Antwort");
    sheet.SetTextAnswer(12, "bleibt");
    ApplyTeacherSurvey(sheet);
    EXPECT_EQ(sheet.TextSlot(10).Caption, "Bemerkungen");
    EXPECT_EQ(sheet.TextSlot(11).Caption, "Frei11");
    EXPECT_TRUE(sheet.TextSlot(12).Shown);
    EXPECT_EQ(sheet.TextSlot(12).Caption, "Frei12");
    EXPECT_EQ(sheet.TextSlot(2).Answer, "Antwort");
    EXPECT_EQ(sheet.TextSlot(12).Answer, "bleibt");
    EXPECT_FALSE(sheet.TextSlot(13).Shown);
    EXPECT_FALSE(sheet.YesNoSlot(9).Shown);
}

// Each entry of a list belongs to the slot one higher, and an empty entry leaves its slot alone.
// Gaps are therefore kept: entries 0, 1, 2, 6 and 24 show slots 1, 2, 3, 7 and 25 and do not move
// together.
TEST(Surveys, FreeQuestionsDefineTheirOwnSlots)
{
    TEntrySheet sheet;
    ApplyFreeTextQuestions(sheet, TTextQuestionList{});
    ApplyFreeYesNoQuestions(sheet, TYesNoQuestionList{});
    ExpectExactly(sheet, {}, "empty");

    TTextQuestionList text{};
    text[0] = "Klasse";
    text[1] = "Lieblingsfach";
    // A single blank is not empty, so it does define slot 3.
    text[2] = " ";
    text[6] = "Frage = sieben";
    text[24] = "Gr\xF6\xDF"
               "e";
    ApplyFreeTextQuestions(sheet, text);
    TYesNoQuestionList yesNo{};
    // Index 14 is the last entry and belongs to slot 15.
    yesNo[14] = "Zuletzt";
    ApplyFreeYesNoQuestions(sheet, yesNo);
    for (int i = 1; i <= TextSlotCount; ++i) {
        EXPECT_EQ(sheet.TextSlot(i).Shown, !text[i - 1].empty()) << i;
        EXPECT_EQ(sheet.TextSlot(i).Caption, text[i - 1]) << i;
    }
    for (int j = 1; j <= YesNoSlotCount; ++j)
        EXPECT_EQ(sheet.YesNoSlot(j).Shown, j == 15) << j;
    EXPECT_EQ(sheet.YesNoSlot(15).Caption, "Zuletzt");

    // A field emptied later leaves its slot as the first pass defined it.
    text[2].clear();
    // Changed together with the emptied entry, to show that the second pass still updates filled
    // fields: slot 1 gets its new caption while slot 3 keeps the old one.
    text[0] = "Jahrgang";
    ApplyFreeTextQuestions(sheet, text);
    EXPECT_TRUE(sheet.TextSlot(3).Shown);
    EXPECT_EQ(sheet.TextSlot(3).Caption, " ");
    EXPECT_EQ(sheet.TextSlot(1).Caption, "Jahrgang");
}
