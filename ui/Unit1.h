// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The main window: the entry area of the current survey, the status prompt,
// the series' base path and number, the record preview, the five entry
// commands, and the seven wizard screens lying over its middle.

#include "EntrySheet.h"
#include "ResultSeries.h"
#include "ui_Unit1.h"

#include <QWidget>

#include <filesystem>
#include <optional>

class QFileDialog;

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

class TForm1 : public QWidget, public Ui::TForm1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    zettlon::TEntrySheet Sheet;
    zettlon::TResultSeries Series;
    // Made when it is first needed, so that the start need not wait for it.
    QFileDialog* SaveDialog1 = nullptr;

    TWizardScreen Screen() const { return FScreen; }
    void ShowScreen(TWizardScreen screen);
    TSurveyKind SurveyKind() const;
    // The screen of the chosen survey's own road: freeScreen for a free
    // survey, the info screen of a built-in one.
    void ShowSurveyScreen(TWizardScreen freeScreen);

    // Runs the save dialog; the chosen full path, or nothing when cancelled.
    std::optional<std::filesystem::path> RunSaveDialog();

    // Draw the entry area from the sheet (questions, shown slots and answers;
    // or the answers alone), and the prompt and fields from the series.
    void ShowSheet();
    void ShowAnswers();
    void ShowSeries();
    void MakeCreateAndAutomaticAvailable();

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
    QFileDialog* SaveDialog();
    QWidget* ChainScreen(QWidget* previous, QWidget* screen);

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

namespace zettlon::ui {

// Sets a label's text and makes it as wide as the text.
void SetLabelText(QLabel* label, const QString& text);

// Connects a button's click to a handler that runs inside the failure guard.
template <typename F>
void OnClick(QAbstractButton* button, QObject* context, F handler);

} // namespace zettlon::ui

#include "Failure.h"

#include <QAbstractButton>

template <typename F>
void zettlon::ui::OnClick(QAbstractButton* button, QObject* context, F handler)
{
    QObject::connect(button, &QAbstractButton::clicked, context, [handler] { Guard(handler); });
}
