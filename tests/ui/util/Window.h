// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the window tests share: the program started as main starts it, a main
// window of each test's own with a fresh folder, its controls found by name,
// clicked and typed into as a person does, and the modal dialogs it opens
// answered in order. The tests hold the main window as a widget (MakeMainForm)
// and call it through its wizard; what it shows besides its controls they ask
// of the functions below, so that its class is known here alone (Window.cpp).

#include "Application.h"
#include "EntrySheet.h"
#include "MainForm.h"
#include "ResultSeries.h"
#include "Surveys.h"
#include "Wizard.h"

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <functional>
#include <memory>
#include <string>

class QDialog;

namespace zettlon::testing {

std::string ReadFile(const QString& path);

// Types text as keys into the widget; characters outside ASCII one by one,
// which QTest::keyClicks cannot.
void Type(QWidget* w, const QString& text);

// The texts of window's own labels and buttons that do not fit their room, at
// the fractions of pixels the face gives, and the labels that reach past their
// screen or window: a line each, empty when all fit.
QStringList ClippedTexts(QWidget* window);

// What a main window made by MakeMainForm shows: its entry sheet, its series
// and its screen (wsNone in data entry). Any other widget fails the test.
const TEntrySheet& SheetOf(const QWidget* window);
const TResultSeries& SeriesOf(const QWidget* window);
TWizardScreen ShownScreenOf(const QWidget* window);
// The run's main window, Form1: the last one made, while it is there.
QWidget* RunsMainForm();

// A question list with the given questions first, the rest empty.
TTextQuestionList TextQuestions(const QStringList& questions);
TYesNoQuestionList YesNoQuestions(const QStringList& questions);

// A window for a screen made alone: it notes what the screen asks of it, a
// call a line ("ShowScreen wsStorage", "DefineFreeTextQuestions Klasse|Fach",
// the questions up to the last one typed), and answers the storage choices
// with Chosen.
class TStandInWindow : public QWidget, public TWizard {
public:
    QStringList Calls;
    bool Chosen = true;

    void ShowScreen(TWizardScreen screen) override;
    void ShowSurveyScreen(TWizardScreen freeScreen) override;
    void DefineFreeTextQuestions(const TTextQuestionList& questions) override;
    void DefineFreeYesNoQuestions(const TYesNoQuestionList& questions) override;
    void DefineTeacherSurvey() override { Calls << QStringLiteral("DefineTeacherSurvey"); }
    void DefineStudentSurvey() override { Calls << QStringLiteral("DefineStudentSurvey"); }
    bool ChooseNewSeries() override;
    bool ChooseContinuedSeries() override;
    void StartNewSeries(const std::filesystem::path& chosen) override;
    void ContinueSeries(const std::filesystem::path& chosen) override;
    void SetHighestIndex(const std::string& index) override;
};

// What a message box showed.
struct TBoxSeen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

// The answers to the modal dialogs a test expects, in their order. A dialog
// that no answer waits for, or of another kind than the next answer, is
// closed at once and named in Unexpected(): its test fails there, it does not
// hang.
class TModalAnswers {
public:
    TModalAnswers();
    ~TModalAnswers();

    // The save dialog: the name typed, or cancelled for an empty one.
    void SaveDialog(const QString& name);
    // A message box, with its only button; what it showed.
    std::shared_ptr<TBoxSeen> Box();
    // Any other answer to a dialog of the given class.
    void Answer(const char* className, std::function<void(QDialog&)> answer);

    bool Waiting() const { return !FAnswers.empty(); }
    const QString& Unexpected() const { return FUnexpected; }

private:
    struct TAnswer {
        const char* ClassName;
        std::function<void(QDialog&)> Run;
    };
    void Take(QDialog& dialog);

    std::deque<TAnswer> FAnswers;
    QString FUnexpected;
};

// The base of the window tests; each calls Start in its init() and Finish in
// its cleanup().
class TWindowTest : public QObject {
    Q_OBJECT

protected:
    void Start();
    void Finish();

    template <typename T = QWidget>
    T* W(const QString& name, QObject* in = nullptr)
    {
        T* w = (in ? in : form.get())->findChild<T*>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    QWidget* Frame(const char* name) { return W(QString::fromLatin1(name)); }
    // The test's main window as its screens see it.
    TWizard& Wizard() { return WizardOf(form.get()); }
    QAbstractButton* Button(const char* frame, const char* name);
    QLineEdit* Field(const char* frame, int i);
    void Click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    void Click(const char* name) { Click(W<QAbstractButton>(QString::fromLatin1(name))); }

    // The one screen shown, by instance name, or "" in data entry.
    QString ShownScreen();
    // The availability of create, save, next, automatic and other survey: "y" or "n" each.
    QString Availability();

    // A path in the test's folder, as the system writes it.
    QString Path(const QString& name) const { return QDir::toNativeSeparators(dir->filePath(name)); }

    // Free survey with the given questions, up to the storage screen.
    void FreeSurveyToStorage(const QStringList& text, const QStringList& yesNo);
    // "Dateinamen festlegen" with the name typed in the test's folder.
    void NewSeries(const QString& name);
    void AnswerSaveDialog(const QString& name) { modals->SaveDialog(name); }
    std::shared_ptr<TBoxSeen> AnswerBox() { return modals->Box(); }

    std::unique_ptr<QWidget> form;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TModalAnswers> modals;
};

// The test program's main: the program's own start, then the tests.
int RunTests(int argc, char** argv, const std::function<int(int, char**)>& run);

} // namespace zettlon::testing

#define ZETTLON_WINDOW_TEST_MAIN(TestClass)                                                                            \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        return zettlon::testing::RunTests(argc, argv, [](int c, char** v) {                                            \
            TestClass test;                                                                                            \
            return QTest::qExec(&test, c, v);                                                                          \
        });                                                                                                            \
    }
