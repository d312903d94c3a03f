// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The main window: the entry area of the current survey, the status prompt,
// the series' base path and number, the record preview, the five entry
// commands, and the seven wizard screens lying over its middle (Unit1.ui
// places them). The screens act on the window through its operations below;
// its controls are its own.

#include "EntrySheet.h"
#include "ResultSeries.h"
#include "Surveys.h"
#include "Wizard.h"

#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>

class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace Ui {
class TForm1;
}

class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // What the window shows.
    const zettlon::TEntrySheet& Sheet() const { return FSheet; }
    const zettlon::TResultSeries& Series() const { return FSeries; }
    TWizardScreen Screen() const { return FScreen; }
    TSurveyKind SurveyKind() const;

    // What the screens do.
    void ShowScreen(TWizardScreen screen);
    // The screen of the chosen survey's own road: freeScreen for a free
    // survey, the info screen of a built-in one.
    void ShowSurveyScreen(TWizardScreen freeScreen);
    // The survey's questions defined and shown in the entry area.
    void DefineFreeTextQuestions(const zettlon::TTextQuestionList& questions);
    void DefineFreeYesNoQuestions(const zettlon::TYesNoQuestionList& questions);
    void DefineTeacherSurvey();
    void DefineStudentSurvey();
    // A storage choice through the save dialog: false when it was cancelled,
    // and then nothing changed. Confirmed, the series starts or goes on from
    // the chosen file and create and automatic become available.
    bool ChooseNewSeries();
    bool ChooseContinuedSeries();
    // The same without the dialog, with the chosen file's full path.
    void StartNewSeries(const std::filesystem::path& chosen);
    void ContinueSeries(const std::filesystem::path& chosen);
    // The number goes on from the highest index typed; fails as the
    // conversion of the text fails, before anything has changed.
    void SetHighestIndex(const std::string& index);

    // The commands.
    void Button1Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Frame21Button1Click();
    void Frame81Button1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BindControls();
    void BindCommands();
    void ChainTabOrder();
    void KeepWholeWindowShown();

    // Draw the entry area from the sheet (questions, shown slots and answers;
    // or the answers alone), and the prompt and fields from the series.
    void ShowSheet();
    void ShowAnswers();
    void ShowSeries();
    void MakeCreateAndAutomaticAvailable();
    // Runs the save dialog; the chosen full path, or an empty one when
    // cancelled. Confirmed, the screen next is shown as the dialog closes.
    std::filesystem::path RunSaveDialog(TWizardScreen next);

    void Create();
    std::string ShowRecord();
    void Save();
    void Next();
    void OtherSurvey();

    // Answer fields 1 to 25, then yes/no boxes 1 to 15.
    QWidget* EntryWidget(int k) const;
    void FocusEntry(int from);
    void FocusAfter(QWidget* entry);
    void UpdateBoxFocus(int j);
    void UpdateEntryFocus();
    void FocusFirstAnswer() { FocusEntry(0); }
    void ShapePreview(bool shaping);
    bool FitToFrame(bool withoutFrame);
    void FitWhenFramed(int looks);
    QWidget* ChainScreen(QWidget* previous, QWidget* screen);

    std::unique_ptr<Ui::TForm1> FUi;
    zettlon::TEntrySheet FSheet;
    zettlon::TResultSeries FSeries;
    // Made when it is first needed, so that the start need not wait for it.
    QFileDialog* SaveDialog1 = nullptr;
    QLineEdit* FAnswers[zettlon::TextSlotCount];
    QLabel* FCaptions[zettlon::TextSlotCount];
    QGroupBox* FBoxes[zettlon::YesNoSlotCount];
    QRadioButton* FYes[zettlon::YesNoSlotCount];
    QRadioButton* FNo[zettlon::YesNoSlotCount];
    TWizardScreen FScreen = wsWelcome;
    QString FLastChosen;
    bool FFitted = false;
    bool FPreviewShaped = true;
    bool FShowingRecord = false;
};

// The one main window of the run.
extern TForm1* Form1;
