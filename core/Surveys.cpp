// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Surveys.h"

namespace zettlon {

namespace {

// The keys are Windows-1252: "\xF6" is the letter o with diaeresis.
// clang-format off: one key a line, as the tables list them
constexpr const char* kTeacherTextKeys[] = {
    "TanNummer",
    "WarumSelbsAustausch",
    "WelcheErfahrungenSelbst",
    "WelcheSchlechtenErfahrungen",
    "WelcheUnterschiedeLaender",
    "Aussage",
    "AustauschsDauer",
    "Anschluss",
    "FehlerBisher",
    "Bemerkungen",
};

// The position decides the slot: "SelbstTeilgenommen" goes to yes/no slot 1 and "BemerkungenPos"
// to slot 8. Reordering the keys would put them on other slots.
constexpr const char* kTeacherYesNoKeys[] = {
    "SelbstTeilgenommen",  "EigeneErfahrungPos", "SelbstOrganisiert",     "SchlechteErfahrungen",
    "UnterschiedeLaender", "NurLeistungsstarke", "IntegrationInProjekte", "BemerkungenPos",
};

// A hexadecimal escape takes in every hexadecimal digit that follows it. "\xF6" ends here because
// "r" and "n" are not such digits; before a letter from a to f the literal would have to be split.
constexpr const char* kStudentTextKeys[] = {
    "VorstellungenAblauf",    "WasLindaris",  "InfoSanSebastian",  "WarumWozu",
    "WarumtrotzdemSinnvoll",  "WieNachholen", "WarumF\xF6rderung", "WelcheErwartungen",
    "WasPers\xF6nlichLernen", "Bemerkungen",
};

// With two keys, only yes/no slots 1 and 2 are defined; ApplyKeys does not touch the slots after
// them.
constexpr const char* kStudentYesNoKeys[] = {
    "DefLindarisRichtig",
    "InfoSanSebastianRichtig",
};
// clang-format on

template <size_t NText, size_t NYesNo>
void ApplyKeys(TEntrySheet& sheet, const char* const (&textKeys)[NText], const char* const (&yesNoKeys)[NYesNo])
{
    // The arrays count from 0 and the slots from 1, hence the + 1.
    for (size_t i = 0; i < NText; ++i)
        sheet.DefineTextQuestion(static_cast<int>(i) + 1, textKeys[i]);
    for (size_t j = 0; j < NYesNo; ++j)
        sheet.DefineYesNoQuestion(static_cast<int>(j) + 1, yesNoKeys[j]);
}

} // namespace

void ApplyFreeTextQuestions(TEntrySheet& sheet, const TTextQuestionList& questions)
{
    // An empty entry leaves its slot as it was, and later questions do not move up: with entry 2
    // empty, entry 3 still defines slot 3.
    for (int i = 1; i <= TextSlotCount; ++i)
        if (!questions[i - 1].empty())
            sheet.DefineTextQuestion(i, questions[i - 1]);
}

void ApplyFreeYesNoQuestions(TEntrySheet& sheet, const TYesNoQuestionList& questions)
{
    for (int j = 1; j <= YesNoSlotCount; ++j)
        if (!questions[j - 1].empty())
            sheet.DefineYesNoQuestion(j, questions[j - 1]);
}

void ApplyTeacherSurvey(TEntrySheet& sheet)
{
    ApplyKeys(sheet, kTeacherTextKeys, kTeacherYesNoKeys);
}

void ApplyStudentSurvey(TEntrySheet& sheet)
{
    ApplyKeys(sheet, kStudentTextKeys, kStudentYesNoKeys);
}

} // namespace zettlon
