// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The main window: the entry area of the current survey, the status prompt,
// the series' base path and number, the record preview, the five entry
// commands, and the seven wizard screens lying over its middle (Unit1.ui
// places them). Each screen is made with this window as its wizard and acts
// on it through the operations of TWizard; its controls are its own.
//
// The design's numbered names, by what they are:
//
//   Label1 … Label25, Edit1 … Edit25   text question i: its caption and answer
//   GroupBox1 … GroupBox15             yes/no question j, with "Ja"
//                                      RadioButton(2j-1) and "Nein" RadioButton(2j)
//   Label26                            the status prompt
//   Edit26, Edit27                     the base path and the questionnaire number
//   Memo1                              the record preview
//   Button1  Button1Click              create: "Fragebogen erstellen"
//   Button3  Button3Click              save: "Fragebogen speichern"
//   Button4  Button4Click              next: "nächsten Fragebogen eingeben"
//   Button5  Button5Click              automatic: create, save and next
//   Button6  Button6Click              other survey: "Andere Umfrage bearbeiten"
//
// The screens (class, unit) and their buttons, Button1 first, each run by the
// screen's handler of its number (Button1Click …):
//
//   Frame41  TFrame4  welcome         "Weiter"
//   Frame21  TFrame2  text questions  "weiter" (bound here: Frame21Button1Click), "zurück"
//   Frame31  TFrame3  yes/no          "weiter", "zurück"
//   Frame71  TFrame7  teacher info    "weiter", "zurück"
//   Frame81  TFrame8  student info    "weiter" (bound here: Frame81Button1Click), "zurück"
//   Frame51  TFrame5  storage         "Dateinamen festlegen", "Eingabe fortsetzen", "zurück"
//   Frame61  TFrame6  index entry     "Fertig stellen", "zurück"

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
namespace zettlon::ui {
class TFrameRequest;
}

class TForm1 : public QWidget, public TWizard {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // What the window shows.
    const zettlon::TEntrySheet& Sheet() const { return FSheet; }
    const zettlon::TResultSeries& Series() const { return FSeries; }
    TWizardScreen Screen() const { return FScreen; }
    TSurveyKind SurveyKind() const;

    // What the screens do (TWizard).
    void ShowScreen(TWizardScreen screen) override;
    void ShowSurveyScreen(TWizardScreen freeScreen) override;
    void DefineFreeTextQuestions(const zettlon::TTextQuestionList& questions) override;
    void DefineFreeYesNoQuestions(const zettlon::TYesNoQuestionList& questions) override;
    void DefineTeacherSurvey() override;
    void DefineStudentSurvey() override;
    bool ChooseNewSeries() override;
    bool ChooseContinuedSeries() override;
    void StartNewSeries(const std::filesystem::path& chosen) override;
    void ContinueSeries(const std::filesystem::path& chosen) override;
    void SetHighestIndex(const std::string& index) override;

    // The commands (the map above).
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

    // Entry k, counted from 0: the answer fields (k 0 to 24), then the
    // yes/no boxes (k 25 to 39).
    QWidget* EntryWidget(int k) const;
    void FocusEntry(int from);
    void FocusAfter(QWidget* entry);
    void UpdateBoxFocus(int j);
    void UpdateEntryFocus();
    void FocusFirstAnswer() { FocusEntry(0); }
    void ShapePreview(bool shaping);
    void FitOuterSize(QSize outer, const QMargins& frame);
    void FitWhenFramed(int looks);
    QWidget* ChainScreen(QWidget* previous, QWidget* screen);

    std::unique_ptr<Ui::TForm1> FUi;
    // From the window's making until it is first shown.
    std::unique_ptr<zettlon::ui::TFrameRequest> FFrameRequest;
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
    // Whether the preview is drawn with shaping, and whether that was chosen
    // for its text yet: its face with shaping until it holds one.
    bool FPreviewShaped = true;
    bool FPreviewChosen = false;
    bool FShowingRecord = false;
};

// The main window of the run: the last one made, as the program makes one.
extern TForm1* Form1;
