// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The wizard's two types, the screen shown and the survey chosen, and what
// its screens ask of the window they lie in.

#include "Surveys.h"

#include <filesystem>
#include <string>

class QWidget;

enum TWizardScreen {
    wsNone,
    wsWelcome,
    wsTextQuestions,
    wsYesNoQuestions,
    wsStorage,
    wsIndexEntry,
    wsTeacherInfo,
    wsStudentInfo,
};

enum TSurveyKind { skFree, skTeacher, skStudent };

// The window's operations that its screens' buttons use: the main window
// (TForm1) in the program, a stand-in where a screen is tested alone. Each
// screen is given its window when it is made, and acts on that one only.
class TWizard {
public:
    // The screen shown, wsNone for data entry.
    virtual void ShowScreen(TWizardScreen screen) = 0;
    // The screen of the chosen survey's own road: freeScreen for a free
    // survey, the info screen of a built-in one.
    virtual void ShowSurveyScreen(TWizardScreen freeScreen) = 0;
    // The survey's questions defined and shown in the entry area.
    virtual void DefineFreeTextQuestions(const zettlon::TTextQuestionList& questions) = 0;
    virtual void DefineFreeYesNoQuestions(const zettlon::TYesNoQuestionList& questions) = 0;
    virtual void DefineTeacherSurvey() = 0;
    virtual void DefineStudentSurvey() = 0;
    // A storage choice through the save dialog: false when it was cancelled,
    // and then nothing changed. Confirmed, the series starts or goes on from
    // the chosen file and create and automatic become available.
    virtual bool ChooseNewSeries() = 0;
    virtual bool ChooseContinuedSeries() = 0;
    // The same without the dialog, with the chosen file's full path.
    virtual void StartNewSeries(const std::filesystem::path& chosen) = 0;
    virtual void ContinueSeries(const std::filesystem::path& chosen) = 0;
    // The number goes on from the highest index typed; fails as the
    // conversion of the text fails, before anything has changed.
    virtual void SetHighestIndex(const std::string& index) = 0;

protected:
    ~TWizard() = default;
};

// The wizard of a screen made in window: the window itself, which its form
// passes to the screen as its parent. A window that is none is a programming
// fault, said at once.
TWizard& WizardOf(QWidget* window);
