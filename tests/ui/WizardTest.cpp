// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The wizard's roads in-process on the offscreen platform: screens, their keyboard, the storage choice and the save
// dialog.

#include "Design.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"
#include "Unit8.h"
#include "Window.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <filesystem>

using namespace zettlon::testing;

// Works on the window that the base class starts and finishes around every test and data row. A
// modal dialog or box holds up the click that opens it, so its answer is arranged beforehand with
// AnswerSaveDialog(), AnswerBox() or modals->Answer(). Availability() is compared as five letters:
// nnnny without a series, ynnyy as soon as one has been chosen. An empty ShownScreen() means that
// no wizard screen covers the data entry.
class WizardTest : public TWindowTest {
    Q_OBJECT

private slots:
    void init() { Start(); }
    void cleanup() { Finish(); }

    void startState()
    {
        QCOMPARE(form->objectName(), QStringLiteral("Form1"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Zettlon"));
        QCOMPARE(RunsMainForm(), form.get());
        QCOMPARE(form->pos(), kWindowPosition);
        // The window system may settle the outer size only after the window is shown, so this
        // comparison is retried, while the position is checked at once.
        QTRY_COMPARE(form->frameGeometry().size(), kWindowOuterSize);
        QVERIFY(form->minimumWidth() >= kControlsExtent.width() && form->minimumHeight() >= kControlsExtent.height());
        QCOMPARE(ShownScreen(), QStringLiteral("Frame41"));
        QVERIFY(W<QRadioButton>(QStringLiteral("RadioButton1"), Frame("Frame41"))->isChecked());
        // Edit1 to Edit25 are the answer fields. Edit26 and Edit27, checked below, hold the base
        // path and the number and are not part of the rows.
        for (int i = 1; i <= 25; ++i)
            QVERIFY(!W(QStringLiteral("Edit%1").arg(i))->isVisible());
        for (int j = 1; j <= 15; ++j)
            QVERIFY(!W(QStringLiteral("GroupBox%1").arg(j))->isVisible());
        // The three dashes stand in the heading as long as no questionnaire is being filled in.
        // Other tests use them to tell that data entry has not begun.
        QCOMPARE(W<QLabel>(QStringLiteral("Label26"))->text(), QStringLiteral("- - -"));
        QCOMPARE(W<QLineEdit>(QStringLiteral("Edit26"))->text(), QString());
        QCOMPARE(W<QLineEdit>(QStringLiteral("Edit27"))->text(), QStringLiteral("1"));
        QCOMPARE(W<QPlainTextEdit>(QStringLiteral("Memo1"))->toPlainText(), QString());
        QCOMPARE(Availability(), QStringLiteral("nnnny"));
        // The focus is on the chosen survey; the Tab key goes through the shown
        // screen to the other-survey command and back, past the preview that
        // the screen covers.
        QCOMPARE(form->focusWidget(), W(QStringLiteral("RadioButton1"), Frame("Frame41")));
        for (QWidget* expected : {W(QStringLiteral("Button1"), Frame("Frame41")), W(QStringLiteral("Button6")),
                                  W(QStringLiteral("RadioButton1"), Frame("Frame41"))}) {
            // The key goes to whichever control has the focus at that moment, so each step starts
            // where the one before ended. The third Tab must come back to the first control.
            QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
            QCOMPARE(form->focusWidget(), expected);
        }
        // On an untouched window the command for another survey must leave everything as it was,
        // the number 1 included.
        Click("Button6");
        QCOMPARE(ShownScreen(), QStringLiteral("Frame41"));
        QCOMPARE(Availability(), QStringLiteral("nnnny"));
        QCOMPARE(W<QLineEdit>(QStringLiteral("Edit27"))->text(), QStringLiteral("1"));
    }

    // clang-format off: a table, a row a line
    void roadsThroughTheWizard_data()
    {
        QTest::addColumn<QString>("choice");
        // A road holds the screens after the welcome screen in order, with the storage screen
        // last. The free survey has two question screens, the built-in ones a single info screen.
        QTest::addColumn<QStringList>("road");
        QTest::newRow("free") << "RadioButton1" << QStringList{"Frame21", "Frame31", "Frame51"};
        QTest::newRow("teacher") << "RadioButton2" << QStringList{"Frame71", "Frame51"};
        QTest::newRow("student") << "RadioButton3" << QStringList{"Frame81", "Frame51"};
    }
    // clang-format on

    void roadsThroughTheWizard()
    {
        QFETCH(QString, choice);
        QFETCH(QStringList, road);
        Click(W<QRadioButton>(choice, Frame("Frame41")));
        // Typed for the built-in surveys too. There the text must have no effect on the rows and
        // must still be in its field at the end.
        Field("Frame21", 1)->setText(QStringLiteral("Klasse"));
        Click(Button("Frame41", "Button1"));
        QCOMPARE(ShownScreen(), road[0]);
        QVERIFY(!W(QStringLiteral("Edit1"))->isVisible()); // hidden until the questions are applied

        // Forward to the storage screen, then back step by step to the welcome screen.
        for (int k = 0; k + 1 < road.size(); ++k) {
            // Stops one short of the end, because the storage screen is reached but not left. The
            // free road clicks on Frame21 and Frame31, the teacher road on Frame71 alone.
            Click(Button(road[k].toLatin1(), "Button1"));
            QCOMPARE(ShownScreen(), road[k + 1]);
            // The questions' rows are there as soon as the screen that defines them is left.
            if (k == 0)
                QVERIFY(W(QStringLiteral("Edit1"))->isVisibleTo(form.get()));
        }
        // One question was typed for the free survey, so one row shows. Both built-in surveys
        // bring ten text rows of their own.
        const int rows = choice == QLatin1String("RadioButton1") ? 1 : 10;
        // Checks the hidden rows along with the shown ones: with one question, Edit1 must be
        // visible and Edit2 to Edit25 must not.
        for (int i = 1; i <= 25; ++i)
            QCOMPARE(W(QStringLiteral("Edit%1").arg(i))->isVisibleTo(form.get()), i <= rows);
        QCOMPARE(W<QLabel>(QStringLiteral("Label1"))->text(), rows == 1 ? QStringLiteral("Klasse")
                                                              : choice == QLatin1String("RadioButton2")
                                                                  ? QStringLiteral("TanNummer")
                                                                  : QStringLiteral("VorstellungenAblauf"));
        // On the storage screen the way back is Button3, as Button1 and Button2 there choose a new
        // or a continued series. The other screens go back with Button2.
        Click(Button("Frame51", "Button3"));
        // The entry before the last is the screen ahead of storage: Frame31 on the free road with
        // its three entries, Frame71 or Frame81 on the roads with two.
        QCOMPARE(ShownScreen(), road[road.size() - 2]);
        // Walks the road in reverse, and from its first screen back to the welcome screen. k has
        // to be signed, since the loop ends when it drops below 0.
        for (qsizetype k = road.size() - 2; k >= 0; --k) {
            Click(Button(road[k].toLatin1(), "Button2")); // "zurück"
            QCOMPARE(ShownScreen(), k == 0 ? QStringLiteral("Frame41") : road[k - 1]);
        }
        // Going back undid nothing, and the questions are still as typed.
        QCOMPARE(Field("Frame21", 1)->text(), QStringLiteral("Klasse"));
        // The rows defined on the way forward stay defined, although the welcome screen is shown
        // again.
        QVERIFY(W(QStringLiteral("Edit1"))->isVisibleTo(form.get()));
        QCOMPARE(Availability(), QStringLiteral("nnnny"));
    }

    // Each screen alone, in a stand-in for its window: what each of its
    // buttons asks of the window. "weiter" of the text question and student
    // info screens is the window's to bind: alone, their click does nothing,
    // and their handler asks as the others do.
    void screenAloneAsksItsWindow()
    {
        // One click on one screen, and the calls its window must then have recorded, in that
        // order. Typed is left null where the screen has no field to fill or its content does not
        // matter.
        struct TCase {
            const char* Button;
            std::function<QFrame*(QWidget*)> Make;
            QString Typed; // into its Edit1
            // With false the window reports a cancelled dialog, and the list of calls then ends
            // without a ShowScreen: the screen must stay where it is.
            bool Chosen;   // the storage choice confirmed
            QStringList Calls;
        };
        // Each screen is made as a child of the window passed in, which therefore deletes it. The
        // common signature lets one table hold the different screen classes.
        const auto frame2 = [](QWidget* w) -> QFrame* { return new TFrame2(w); };
        const auto frame3 = [](QWidget* w) -> QFrame* { return new TFrame3(w); };
        const auto frame4 = [](QWidget* w) -> QFrame* { return new TFrame4(w); };
        const auto frame5 = [](QWidget* w) -> QFrame* { return new TFrame5(w); };
        const auto frame6 = [](QWidget* w) -> QFrame* { return new TFrame6(w); };
        const auto frame7 = [](QWidget* w) -> QFrame* { return new TFrame7(w); };
        const auto frame8 = [](QWidget* w) -> QFrame* { return new TFrame8(w); };
        // clang-format off: a table, a row a line
        const TCase cases[] = {
            {"Button1", frame4, {}, true, {"ShowSurveyScreen wsTextQuestions"}},
            {"Button2", frame2, "Klasse", true, {"ShowScreen wsWelcome"}},
            {"Button1", frame3, "Zufrieden?", true, {"DefineFreeYesNoQuestions Zufrieden?", "ShowScreen wsStorage"}},
            {"Button2", frame3, {}, true, {"ShowScreen wsTextQuestions"}},
            {"Button1", frame7, {}, true, {"DefineTeacherSurvey", "ShowScreen wsStorage"}},
            {"Button2", frame7, {}, true, {"ShowScreen wsWelcome"}},
            {"Button2", frame8, {}, true, {"ShowScreen wsWelcome"}},
            {"Button1", frame5, {}, true, {"ChooseNewSeries", "ShowScreen wsNone"}},
            {"Button1", frame5, {}, false, {"ChooseNewSeries"}},
            {"Button2", frame5, {}, true, {"ChooseContinuedSeries", "ShowScreen wsIndexEntry"}},
            {"Button2", frame5, {}, false, {"ChooseContinuedSeries"}},
            {"Button3", frame5, {}, true, {"ShowSurveyScreen wsYesNoQuestions"}},
            {"Button1", frame6, "32", true, {"SetHighestIndex 32", "ShowScreen wsNone"}},
            {"Button2", frame6, "32", true, {"ShowScreen wsStorage"}},
        };
        // clang-format on
        for (const TCase& c : cases) {
            // A new window for each row, so that Calls starts out empty and the screen of the row
            // before is gone.
            TStandInWindow window;
            window.Chosen = c.Chosen;
            // The screen is made before window.show(), because Qt shows children together with
            // their parent only if they are there by then.
            QFrame* screen = c.Make(&window);
            if (!c.Typed.isEmpty())
                W<QLineEdit>(QStringLiteral("Edit1"), screen)->setText(c.Typed);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            Click(W<QAbstractButton>(QString::fromLatin1(c.Button), screen));
            // The message gives the screen's class, the button and the calls actually made.
            // Without it a failure would not tell which row of the table it came from.
            QVERIFY2(window.Calls == c.Calls,
                     qPrintable(QStringLiteral("%1 %2: %3")
                                    .arg(screen->metaObject()->className(), c.Button, window.Calls.join(", "))));
        }
        {
            TStandInWindow window;
            auto* screen = new TFrame2(&window);
            W<QLineEdit>(QStringLiteral("Edit1"), screen)->setText(QStringLiteral("Klasse"));
            // Edit2 stays empty between the two. The expected "Klasse||Fach" shows that the gap
            // keeps its place, so a question does not move up to another number, while the empty
            // fields after the last question leave no trace.
            W<QLineEdit>(QStringLiteral("Edit3"), screen)->setText(QStringLiteral("Fach"));
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            Click(W<QAbstractButton>(QStringLiteral("Button1"), screen));
            QCOMPARE(window.Calls, QStringList());
            // Calls the handler directly, as the click has just been shown to reach no one. The
            // questions must be defined before the next screen is asked for.
            screen->Button1Click();
            QCOMPARE(window.Calls,
                     QStringList({"DefineFreeTextQuestions Klasse||Fach", "ShowScreen wsYesNoQuestions"}));
        }
        {
            TStandInWindow window;
            auto* screen = new TFrame8(&window);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            Click(W<QAbstractButton>(QStringLiteral("Button1"), screen));
            QCOMPARE(window.Calls, QStringList());
            // The same order as on the other screens: the survey is defined first, then the
            // storage screen is shown.
            screen->Button1Click();
            QCOMPARE(window.Calls, QStringList({"DefineStudentSurvey", "ShowScreen wsStorage"}));
        }
    }

    // Two main windows in one run: each one's screens act on it alone, the
    // one made first as well.
    void screensActOnTheirOwnWindow()
    {
        const std::unique_ptr<QWidget> second = MakeMainForm();
        second->show();
        QVERIFY(QTest::qWaitForWindowExposed(second.get()));
        // The window made last is now the run's main form. A screen that looked for its window
        // there would act on the wrong one, which the clicks on the first window below would bring
        // to light.
        QCOMPARE(RunsMainForm(), second.get());
        Click(Button("Frame41", "Button1"));
        QCOMPARE(ShownScreen(), QStringLiteral("Frame21"));
        QCOMPARE(ShownScreenOf(second.get()), wsWelcome);
        Field("Frame21", 1)->setText(QStringLiteral("Klasse"));
        Click(Button("Frame21", "Button1"));
        QCOMPARE(ShownScreen(), QStringLiteral("Frame31"));
        // The definition has reached the first window's sheet and left the second's without a
        // single row.
        QCOMPARE(SheetOf(form.get()).TextSlot(1).Caption, std::string("Klasse"));
        QVERIFY(!SheetOf(second.get()).TextSlot(1).Shown);
        Click(Button("Frame31", "Button1"));
        NewSeries(QStringLiteral("Ergebniss.txt"));
        QCOMPARE(ShownScreen(), QString());
        QCOMPARE(Availability(), QStringLiteral("ynnyy"));
        // An empty path means that no series has been chosen. The base path belongs to each window
        // separately.
        QCOMPARE(SeriesOf(second.get()).BasePath(), std::filesystem::path());
        QCOMPARE(ShownScreenOf(second.get()), wsWelcome);
        // And the second window's own screens move it, not the first.
        Click(W<QAbstractButton>(QStringLiteral("Button1"), W(QStringLiteral("Frame41"), second.get())));
        QCOMPARE(ShownScreenOf(second.get()), wsTextQuestions);
        QCOMPARE(ShownScreenOf(form.get()), wsNone);
    }

    // The base path field shows the chosen folder as the system names it,
    // whatever its letters.
    void basePathShowsTheFolderAsNamed()
    {
        // Latin, Greek and Cyrillic letters in one name. Windows-1252 cannot hold them all, so the
        // path would come out damaged if it went through the encoding used for the record text.
        const QString folder = Path(QStringLiteral("Umfrage Übung Ελληνικά Опрос"));
        QVERIFY(QDir().mkpath(folder));
        FreeSurveyToStorage({QStringLiteral("Klasse")}, {});
        AnswerSaveDialog(QDir::toNativeSeparators(folder + QStringLiteral("/Ergebniss.txt")));
        Click(Button("Frame51", "Button1"));
        // The field shows the base path, which is the chosen file without its .txt. The number is
        // added for each record.
        QCOMPARE(W<QLineEdit>(QStringLiteral("Edit26"))->text(),
                 QDir::toNativeSeparators(folder + QStringLiteral("/Ergebniss")));
        W<QLineEdit>(QStringLiteral("Edit1"))->setText(QStringLiteral("9b"));
        // Writes the record from the fields without a preview being made first. The file's name is
        // the base, the number 1 and the extension.
        Click("Button5");
        QVERIFY(QFile::exists(folder + QStringLiteral("/Ergebniss1.txt")));
    }

    void cancelledSaveDialogChangesNothing()
    {
        FreeSurveyToStorage({QStringLiteral("A")}, {});
        // Both ways of opening the dialog, one after the other on the same window. The second pass
        // also shows that a cancelled dialog leaves the storage screen fit for use.
        for (const char* button : {"Button1", "Button2"}) {
            // An empty name makes the prepared answer a cancelled dialog.
            AnswerSaveDialog(QString());
            Click(Button("Frame51", button));
            QCOMPARE(ShownScreen(), QStringLiteral("Frame51"));
            QCOMPARE(Availability(), QStringLiteral("nnnny"));
            QCOMPARE(SeriesOf(form.get()).BasePath(), std::filesystem::path());
        }
    }

    // clang-format off: a table, a row a line
    void continuedSeries_data()
    {
        // An empty message marks a row that must succeed. In the other rows number is 1, the value
        // from the start, because a refused index must not change it.
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        QTest::newRow("32") << "32"
                            << "33"
                            << "";
        // A leading $ marks a hexadecimal number: $20 is 2 * 16 = 32, so the next questionnaire is
        // 33, as with a decimal 32.
        QTest::newRow("hexadecimal") << "$20"
                                     << "33"
                                     << "";
        // The empty field has a message of its own. Every other refusal quotes the input exactly
        // as typed, blanks included.
        QTest::newRow("empty") << ""
                               << "1"
                               << "Bitte erst einen Index eingeben";
        QTest::newRow("blanks around") << " 32 "
                                       << "1"
                                       << "' 32 ' ist kein gültiger Integerwert.";
        // Blanks are not empty: they go to the conversion, which refuses them.
        QTest::newRow("blanks only") << "   "
                                     << "1"
                                     << "'   ' ist kein gültiger Integerwert.";
        QTest::newRow("umlaut") << "3ä"
                                << "1"
                                << "'3ä' ist kein gültiger Integerwert.";
    }
    // clang-format on

    void continuedSeries()
    {
        QFETCH(QString, index);
        QFETCH(QString, number);
        QFETCH(QString, message);
        FreeSurveyToStorage({QStringLiteral("Klasse")}, {});
        // A file that already has a number is picked. Both the 1 and the extension must go, which
        // leaves Ergebniss as the base.
        AnswerSaveDialog(Path(QStringLiteral("Ergebniss1.txt")));
        Click(Button("Frame51", "Button2"));
        QCOMPARE(ShownScreen(), QStringLiteral("Frame61"));
        QCOMPARE(W<QLineEdit>(QStringLiteral("Edit26"))->text(), Path(QStringLiteral("Ergebniss")));
        QCOMPARE(Availability(), QStringLiteral("ynnyy")); // already, while the index screen is shown
        // The base path is known by now but the number is not, so the heading waits until an index
        // has been accepted.
        QCOMPARE(W<QLabel>(QStringLiteral("Label26"))->text(), QStringLiteral("- - -"));

        auto* field = Field("Frame61", 1);
        field->setText(index);
        // Prepared before the click, since the box is modal. Where no message is expected nothing
        // is prepared, and the result must not be used: the successful rows return before it is
        // read.
        const auto seen = message.isEmpty() ? nullptr : AnswerBox();
        Click(Button("Frame61", "Button1"));
        // The field asks for the highest index used so far, and the series goes on with the next
        // one: 32 gives 33.
        QCOMPARE(W<QLineEdit>(QStringLiteral("Edit27"))->text(), number);
        if (message.isEmpty()) {
            QCOMPARE(ShownScreen(), QString());
            QCOMPARE(W<QLabel>(QStringLiteral("Label26"))->text(),
                     QStringLiteral("Geben Sie bitte die Ergebnisse des %1. Fragebogens ein:").arg(number));
            // The accepted number also makes up the file name, so record 33 goes to
            // Ergebniss33.txt and the files of the earlier ones are left alone.
            QCOMPARE(QString::fromStdString(SeriesOf(form.get()).RecordFilePath().string()),
                     Path(QStringLiteral("Ergebniss%1.txt").arg(number)));
            return;
        }
        QTRY_COMPARE(seen->text, message);
        // The missing entry is reported under the title "Fehler", a failed conversion under the
        // name of the program.
        QCOMPARE(seen->title, index.isEmpty() ? QStringLiteral("Fehler") : QStringLiteral("Zettlon"));
        QCOMPARE(seen->icon, QMessageBox::Critical);
        QCOMPARE(seen->buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(ShownScreen(), QStringLiteral("Frame61"));
        QCOMPARE(W<QLabel>(QStringLiteral("Label26"))->text(), QStringLiteral("- - -"));
        // The refused text stays in the field, so that it can be corrected and need not be typed
        // again.
        QCOMPARE(field->text(), index);
        // Clicked, not Return in the field: the keyboard is back in the field all the same.
        QCOMPARE(form->focusWidget(), field);

        // Back to the storage screen: a new series starts at 1.
        Click(Button("Frame61", "Button2"));
        QCOMPARE(ShownScreen(), QStringLiteral("Frame51"));
    }

    void otherSurvey_data()
    {
        // The two rows leave the survey from different depths: before a series exists, and with a
        // series, an answer and a preview that all have to be cleared.
        QTest::addColumn<bool>("inDataEntry");
        QTest::newRow("from the yes/no question screen") << false;
        QTest::newRow("from data entry") << true;
    }

    void otherSurvey()
    {
        QFETCH(bool, inDataEntry);
        Click(W<QRadioButton>(QStringLiteral("RadioButton1"), Frame("Frame41")));
        Click(Button("Frame41", "Button1"));
        Field("Frame21", 1)->setText(QStringLiteral("Klasse"));
        Click(Button("Frame21", "Button1"));
        // The last of the yes/no fields is filled, so that clearing only the first ones would be
        // noticed.
        Field("Frame31", 15)->setText(QStringLiteral("Zufrieden"));
        if (inDataEntry) {
            Click(Button("Frame31", "Button1"));
            AnswerSaveDialog(Path(QStringLiteral("E1.txt")));
            Click(Button("Frame51", "Button2"));
            // With 6 as the highest index the number becomes 7, a value that can be told from the
            // 1 at the start when it is checked after the reset.
            Field("Frame61", 1)->setText(QStringLiteral("6"));
            Click(Button("Frame61", "Button1"));
            QCOMPARE(W<QLineEdit>(QStringLiteral("Edit27"))->text(), QStringLiteral("7"));
            W<QLineEdit>(QStringLiteral("Edit1"))->setText(QStringLiteral("9b"));
            // Fills the preview from the answer, which makes the check for an empty Memo1 below
            // mean something.
            Click("Button1");
        } else {
            QCOMPARE(ShownScreen(), QStringLiteral("Frame31"));
        }
        // The second click starts from the state the first one left. Starting over twice must give
        // the same result as once.
        for (int twice = 0; twice < 2; ++twice) {
            Click("Button6");
            QCOMPARE(ShownScreen(), QStringLiteral("Frame41"));
            QCOMPARE(Field("Frame21", 1)->text(), QString());
            QCOMPARE(Field("Frame31", 15)->text(), QString());
            QCOMPARE(Field("Frame61", 1)->text(), QString());
            QVERIFY(!W(QStringLiteral("Edit1"))->isVisibleTo(form.get()));
            QCOMPARE(W<QLineEdit>(QStringLiteral("Edit1"))->text(), QString());
            QCOMPARE(W<QPlainTextEdit>(QStringLiteral("Memo1"))->toPlainText(), QString());
            QCOMPARE(W<QLabel>(QStringLiteral("Label26"))->text(), QStringLiteral("- - -"));
            QCOMPARE(W<QLineEdit>(QStringLiteral("Edit26"))->text(), QString());
            // The number is the one entry that outlives the reset: after data entry it stays 7,
            // although the base path is emptied.
            QCOMPARE(W<QLineEdit>(QStringLiteral("Edit27"))->text(),
                     inDataEntry ? QStringLiteral("7") : QStringLiteral("1"));
            QCOMPARE(Availability(), QStringLiteral("nnnny"));
            QVERIFY(W<QRadioButton>(QStringLiteral("RadioButton1"), Frame("Frame41"))->isChecked());
        }
    }

    void eachScreenTakesTheKeyboardWhereItsInputIs()
    {
        // Every screen as it appears: the focus on its first control that takes input.
        const std::pair<const char*, QWidget*> expected[] = {
            {"Frame21", Field("Frame21", 1)},
            {"Frame31", Field("Frame31", 1)},
            {"Frame51", Button("Frame51", "Button1")},
            {"Frame61", Field("Frame61", 1)},
            {"Frame71", Button("Frame71", "Button1")},
            {"Frame81", Button("Frame81", "Button1")},
            {"Frame41", W(QStringLiteral("RadioButton1"), Frame("Frame41"))},
        };
        // Must keep the order of the table above, as k indexes both. The welcome screen, shown at
        // the start, comes last, so that each call really changes the screen.
        const std::pair<TWizardScreen, const char*> screens[] = {
            {wsTextQuestions, "Frame21"}, {wsYesNoQuestions, "Frame31"}, {wsStorage, "Frame51"},
            {wsIndexEntry, "Frame61"},    {wsTeacherInfo, "Frame71"},    {wsStudentInfo, "Frame81"},
            {wsWelcome, "Frame41"},
        };
        // Defined straight on the wizard, without clicks. Without a question there would be no
        // visible answer field to take the focus once the last screen is gone.
        Wizard().DefineFreeTextQuestions(TextQuestions({QStringLiteral("Klasse")}));
        Wizard().DefineFreeYesNoQuestions(YesNoQuestions({QStringLiteral("Zufrieden")}));
        for (size_t k = 0; k < std::size(screens); ++k) {
            Wizard().ShowScreen(screens[k].first);
            QCOMPARE(ShownScreen(), QString::fromLatin1(screens[k].second));
            QCOMPARE(form->focusWidget(), expected[k].second);
            // What the screen covers takes no focus while it is shown.
            for (const char* covered : {"Edit1", "RadioButton1", "RadioButton2", "Memo1"})
                QCOMPARE(W(QString::fromLatin1(covered))->focusPolicy(), Qt::NoFocus);
        }
        // With no screen left, the covered controls must get their focus policy back. If they kept
        // NoFocus, data entry could not be reached with the Tab key.
        Wizard().ShowScreen(wsNone);
        QCOMPARE(form->focusWidget(), W(QStringLiteral("Edit1")));
        QCOMPARE(W(QStringLiteral("Memo1"))->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(W(QStringLiteral("RadioButton1"))->focusPolicy(), Qt::StrongFocus);
    }

    void keyboardRoadThroughTheWizard()
    {
        // Asks anew on each call, because nearly every key below moves the focus to another
        // control.
        auto focus = [&] { return form->focusWidget(); };
        // The choice of survey is one Tab stop; the arrows choose.
        QTest::keyClick(focus(), Qt::Key_Down);
        // The arrow key moves the focus and the choice together, so the teacher survey is chosen
        // from here on.
        QVERIFY(W<QRadioButton>(QStringLiteral("RadioButton2"), Frame("Frame41"))->isChecked());
        QCOMPARE(focus(), W(QStringLiteral("RadioButton2"), Frame("Frame41")));
        QTest::keyClick(focus(), Qt::Key_Tab);
        QCOMPARE(focus(), Button("Frame41", "Button1"));
        QTest::keyClick(focus(), Qt::Key_Backtab);
        // Going back leads to the chosen button, not to the first of the group.
        QCOMPARE(focus(), W(QStringLiteral("RadioButton2"), Frame("Frame41")));
        // Return on the welcome and info screens goes on.
        QTest::keyClick(focus(), Qt::Key_Return);
        QCOMPARE(ShownScreen(), QStringLiteral("Frame71"));
        QTest::keyClick(focus(), Qt::Key_Return);
        QCOMPARE(ShownScreen(), QStringLiteral("Frame51"));
        // The first key of the teacher survey shows that the choice made by arrow key is the one
        // that was applied.
        QCOMPARE(W<QLabel>(QStringLiteral("Label1"))->text(), QStringLiteral("TanNummer"));
        // Return on a push button presses it: "Eingabe fortsetzen" opens the dialog.
        QTest::keyClick(focus(), Qt::Key_Tab);
        QCOMPARE(focus(), Button("Frame51", "Button2"));
        // Has to come before the key press, which does not return until the dialog is closed.
        AnswerSaveDialog(Path(QStringLiteral("Lehrer1.txt")));
        QTest::keyClick(focus(), Qt::Key_Return);
        QCOMPARE(ShownScreen(), QStringLiteral("Frame61"));
        // After the dialog closes, the window may become active again only a moment later, so this
        // is retried before the focus is checked and keys are sent.
        QTRY_COMPARE(QApplication::activeWindow(), form.get());
        QCOMPARE(focus(), Field("Frame61", 1));
        Type(focus(), QStringLiteral("7"));
        // The Enter key of the number pad must do what Return does. The index 7 makes the next
        // number 8.
        QTest::keyClick(focus(), Qt::Key_Enter);
        QCOMPARE(ShownScreen(), QString());
        QCOMPARE(W<QLineEdit>(QStringLiteral("Edit27"))->text(), QStringLiteral("8"));
        QCOMPARE(focus(), W(QStringLiteral("Edit1")));

        // Return in a question field goes to the next question by number, from
        // the last one to "weiter".
        Click("Button6");
        // Starting over keeps the survey chosen last, so Up is needed to get from RadioButton2 to
        // the free survey.
        QCOMPARE(focus(), W(QStringLiteral("RadioButton2"), Frame("Frame41")));
        QTest::keyClick(focus(), Qt::Key_Up);
        QTest::keyClick(focus(), Qt::Key_Return);
        QCOMPARE(focus(), Field("Frame21", 1));
        // 24 presses lead from field 1 to field 25. The press after the loop goes to the button.
        for (int i = 1; i < 25; ++i) {
            QTest::keyClick(focus(), Qt::Key_Return);
            QCOMPARE(focus(), Field("Frame21", i + 1));
        }
        QTest::keyClick(focus(), Qt::Key_Return);
        QCOMPARE(focus(), Button("Frame21", "Button1"));
        // Return in the last field only moves the focus. It takes another Return, on the button
        // itself, to leave the screen.
        QCOMPARE(ShownScreen(), QStringLiteral("Frame21"));
        QTest::keyClick(focus(), Qt::Key_Return);
        QCOMPARE(ShownScreen(), QStringLiteral("Frame31"));
        QCOMPARE(focus(), Field("Frame31", 1));
    }

    void nothingOfTheSaveDialogStaysOnScreen()
    {
        // A folder that holds a series already: the completion list matches its files.
        for (const char* name : {"Ergebniss1.txt", "Ergebniss2.txt", "Ergebniss10.txt"})
            QFile(Path(QString::fromLatin1(name))).open(QIODevice::WriteOnly);
        FreeSurveyToStorage({QStringLiteral("Klasse")}, {});
        // Runs while the dialog is open, inside the click below, and has to end by closing it, as
        // that click returns only then.
        modals->Answer("QFileDialog", [this](QDialog& dialog) {
            // Typed where the dialog has the keyboard: its file name field.
            QTRY_VERIFY(dialog.isActiveWindow());
            // Checked before use, since the cast gives null if the keyboard is anywhere but in a
            // line edit.
            auto* field = qobject_cast<QLineEdit*>(dialog.focusWidget());
            QVERIFY(field);
            field->clear();
            // Sent key by key, because the completion list opens in answer to typing. Setting the
            // text at once would not bring it up.
            QTest::keyClicks(field, QDir::fromNativeSeparators(Path(QStringLiteral("Ergebniss"))));
            QTest::qWait(300); // the folder has been read and the list is up
            QTest::keyClick(field, Qt::Key_Return);
        });
        Click(Button("Frame51", "Button1"));
        QCOMPARE(ShownScreen(), QString());
        // Gives a completion list that is late to open or close the time to show itself before the
        // check for a remaining popup.
        QTest::qWait(300);
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        QCOMPARE(QApplication::activeWindow(), form.get());
        QCOMPARE(form->focusWidget(), W(QStringLiteral("Edit1")));

        // Opened again, it offers the folder and the name chosen last.
        Click("Button6");
        FreeSurveyToStorage({QStringLiteral("Klasse")}, {});
        QString offeredFolder, offeredName;
        modals->Answer("QFileDialog", [&](QDialog& modal) {
            // The answer was prepared for a QFileDialog by class name, which is what this cast
            // relies on.
            auto& dialog = static_cast<QFileDialog&>(modal);
            offeredFolder = QDir::toNativeSeparators(dialog.directory().absolutePath());
            // value(0) gives an empty string when nothing is selected, so a missing offer ends in
            // a failed comparison and not in an access out of range.
            offeredName = QFileInfo(dialog.selectedFiles().value(0)).fileName();
            // Only what the dialog offers matters here, so it is cancelled once both values are
            // read. The comparisons wait until the click has returned.
            dialog.reject();
        });
        Click(Button("Frame51", "Button1"));
        QCOMPARE(offeredFolder, QDir::toNativeSeparators(dir->path()));
        // Typed as Ergebniss and offered as Ergebniss.txt: what is remembered is the file name
        // with its extension, not the base path.
        QCOMPARE(offeredName, QStringLiteral("Ergebniss.txt"));
    }
};

ZETTLON_WINDOW_TEST_MAIN(WizardTest)

#include "WizardTest.moc"
