// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The window program in-process on the offscreen platform: controls are found
// by their names, clicked and typed into as a user does.

#include "Application.h"
#include "ResultRecord.h"
#include "Text.h"
#include "Unit1.h"
#include "ZettlonError.h"

#include <QAccessible>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <functional>

namespace {

// Binary mode leaves CR LF and the Windows-1252 bytes as they lie on disk, so the tests can
// compare a saved file byte for byte. A path that cannot be opened gives an empty string, the same
// result as an empty file.
std::string ReadFile(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Owns the answers still waiting for a dialog; a test's leftovers go with it.
QObject* gPending = nullptr;

// Runs answer on the next modal dialog once it is up and active, as a person
// answers it, while the caller's action (which opens it) runs.
void WhenModal(std::function<void(QWidget*)> answer)
{
    // The timer is a child of gPending, so an answer whose dialog did not come up is deleted in
    // cleanup() and cannot answer a dialog of the next test. WhenModal itself returns at once: the
    // ticks arrive later, in the event loop that the open dialog runs inside the caller's click.
    auto* timer = new QTimer(gPending);
    timer->setInterval(10);
    // Both captures are copies, because this function's frame is gone by the time the timer fires.
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        QWidget* modal = QApplication::activeModalWidget();
        // Returning here leaves the timer running, so the check is repeated every 10 ms. A dialog
        // that is visible but not yet active is also waited for, because keys sent to it too early
        // would meet a window without the focus.
        if (!modal || !modal->isVisible() || !modal->isActiveWindow())
            return;
        // The timer is stopped before the answer runs, because an answer may spin the event loop
        // itself (one below waits 300 ms) and would otherwise be started a second time on the same
        // dialog. deleteLater() is needed since this code runs inside the timer's own signal, and
        // the lambda with its captures belongs to that connection.
        timer->stop();
        timer->deleteLater();
        answer(modal);
    });
    timer->start();
}

// What a message box showed, filled by the timer callback and read by the test. The text stays
// empty and the icon NoIcon until a box was answered, so a box that did not appear shows up as a
// failed comparison.
struct TBoxSeen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

// Answers the next message box with its only button and tells what it showed.
std::shared_ptr<TBoxSeen> AnswerBox()
{
    // The record is shared between the callback and the caller: the callback runs after this
    // function has returned, and some callers drop the result because they want no more than the
    // box answered.
    auto seen = std::make_shared<TBoxSeen>();
    WhenModal([seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // Any other modal dialog is closed too, so that the click which opened it returns and the
        // test goes on. The record then keeps its defaults.
        if (!box) {
            modal->close();
            return;
        }
        // Everything is copied before the click below, which closes the box; the test reads the
        // copy when the box may be gone already.
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->icon = box->icon();
        for (QAbstractButton* b : box->buttons())
            seen->buttons << b->text();
        // The click takes the first button, whatever it says. Tests that care compare the
        // collected list with a single "OK".
        box->buttons().constFirst()->click();
    });
    return seen;
}

// Answers the save dialog with the given name, or cancels it when empty.
void AnswerSaveDialog(const QString& name)
{
    WhenModal([name](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        if (name.isEmpty()) {
            dialog->reject();
            return;
        }
        // fileNameEdit is the object name inside Qt's own file dialog, so this works with the
        // widget dialog and not with one drawn by the system. Return in the field accepts the
        // dialog the way a user does, with the default suffix applied on that road.
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(field);
        field->setText(name);
        QTest::keyClick(field, Qt::Key_Return);
    });
}

// Types text as keys into the focused widget; characters outside ASCII one
// by one, which QTest::keyClicks cannot.
void Type(QWidget* w, const QString& text)
{
    // The key code is unknown and the event's text carries the character, which is what the edit
    // widgets insert. The loop goes by UTF-16 units, so a character outside the basic plane would
    // arrive as two halves; the emoji below is therefore inserted with insert().
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

// The tests run as private slots called by QTest::qExec. Around each test, and around each row of
// a test with a _data slot, init() builds a new window and an empty folder and cleanup() removes
// them, so the tests do not depend on their order. The helpers in front find controls by object
// name, drive them with real mouse and key events, and read back what the window shows.
class WindowTest : public QObject {
    Q_OBJECT

private:
    // The window under test, new for each test and destroyed in cleanup().
    std::unique_ptr<TForm1> form;
    // The folder that receives the saved records, removed with its content when reset.
    std::unique_ptr<QTemporaryDir> dir;

    // Searches the whole tree below in, or below the window when in is null. Names repeat: an
    // Edit1 exists in the window itself and in Frame21, Frame31 and Frame61. Whoever means a
    // control of a screen has to pass that frame; the name alone stands for the one in the data
    // entry part.
    template <typename T = QWidget>
    T* W(const QString& name, QObject* in = nullptr)
    {
        T* w = (in ? in : form.get())->findChild<T*>(name);
        // A wrong name or type ends the whole program here, since callers use the result at once
        // without a null check.
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    QWidget* Frame(const char* name) { return W(QString::fromLatin1(name)); }
    // The lookup goes in two steps, first the frame and then the button inside it, because Button1
    // and Button2 exist on several screens.
    QAbstractButton* Button(const char* frame, const char* name)
    {
        return W<QAbstractButton>(QString::fromLatin1(name), Frame(frame));
    }
    // i counts from 1 as the object names do: Field("Frame31", 15) is Edit15 on the yes/no
    // question screen.
    QLineEdit* Field(const char* frame, int i)
    {
        return W<QLineEdit>(QStringLiteral("Edit%1").arg(i), Frame(frame));
    }
    // Sends a press and a release to the middle of the button instead of calling click(), so the
    // event takes the same way as a user's.
    void Click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    void Click(const char* name) { Click(W<QAbstractButton>(QString::fromLatin1(name))); }

    // The one screen shown, by instance name, or "" in data entry.
    QString ShownScreen()
    {
        // All visible screens are collected, not just the first. Two at once would give
        // "Frame21,Frame31", which equals no expected value, so every comparison with this result
        // also checks that screens do not overlap.
        QStringList shown;
        for (const char* name : {"Frame21", "Frame31", "Frame41", "Frame51", "Frame61", "Frame71", "Frame81"})
            if (Frame(name)->isVisible())
                shown << QString::fromLatin1(name);
        return shown.join(QLatin1Char(','));
    }

    // A path in the temporary folder, as the system writes it.
    QString Path(const QString& name) const { return QDir::toNativeSeparators(dir->filePath(name)); }

    // Free survey with the given questions, up to the storage screen.
    void FreeSurveyToStorage(const QStringList& text, const QStringList& yesNo)
    {
        // No survey is chosen here: the road depends on RadioButton1 being checked on the welcome
        // screen, as it is in a new window. After another choice the click would lead to an info
        // screen instead.
        Click(Button("Frame41", "Button1"));
        // The lists count from 0 and the fields from 1. An empty list leaves the screen's fields
        // as they are, and "weiter" is pressed all the same.
        for (int i = 0; i < text.size(); ++i)
            Field("Frame21", i + 1)->setText(text[i]);
        Click(Button("Frame21", "Button1"));
        for (int j = 0; j < yesNo.size(); ++j)
            Field("Frame31", j + 1)->setText(yesNo[j]);
        Click(Button("Frame31", "Button1"));
        // A failing QCOMPARE leaves this helper and not the test that called it; the test is
        // marked as failed and runs on.
        QCOMPARE(ShownScreen(), QStringLiteral("Frame51"));
    }

    // Chooses a new series on the storage screen and expects data entry afterwards. The answer has
    // to be queued before the click, because the click does not return until the dialog is closed.
    void NewSeries(const QString& name)
    {
        AnswerSaveDialog(Path(name));
        Click(Button("Frame51", "Button1"));
        QCOMPARE(ShownScreen(), QString());
    }

    // One letter for each command, in the order create, save, next, automatic, other survey.
    // "ynnyy" means that a record can be created or processed automatically but there is nothing
    // to save yet; "nnnny" leaves nothing but the other-survey command, the state outside data
    // entry.
    QString Availability()
    {
        QString s;
        for (const char* name : {"Button1", "Button3", "Button4", "Button5", "Button6"})
            s += W(QString::fromLatin1(name))->isEnabled() ? QLatin1Char('y') : QLatin1Char('n');
        return s;
    }

private slots:
    // Showing and activating come before the wait, and the tests start once the window is exposed:
    // isVisible(), the focus checks and the wait in WhenModal depend on a window that is really
    // up. gPending is made first so that any answer queued by a test has an owner.
    void init()
    {
        gPending = new QObject;
        dir = std::make_unique<QTemporaryDir>();
        form = std::make_unique<TForm1>();
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    // The pending answers go first, while no dialog of the next test can exist. The window goes
    // before the folder, so that nothing of it is alive when the folder is deleted.
    void cleanup()
    {
        delete gPending;
        gPending = nullptr;
        form.reset();
        dir.reset();
    }

    // Fixes the state of a new window: title, place, size, the welcome screen on top and the data
    // entry part behind it empty. The last lines check that the other-survey command, used here
    // without need, leads back to this same state.
    void startState()
    {
        QCOMPARE(form->objectName(), QStringLiteral("Form1"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Zettlon"));
        QCOMPARE(Form1, form.get());
        QCOMPARE(form->pos(), QPoint(11, 23));
        // Retried, because the size with the window frame may settle a little after the window is
        // shown.
        QTRY_COMPARE(form->frameGeometry().size(), QSize(1007, 703));
        // The numbers follow from the layout table below: Button6 ends at 752 + 225 = 977 and
        // Edit25 at 648 + 21 = 669. A smaller minimum would let the user cut them off.
        QVERIFY(form->minimumWidth() >= 977 && form->minimumHeight() >= 669); // the last controls end there
        QCOMPARE(ShownScreen(), QStringLiteral("Frame41"));
        QVERIFY(W<QRadioButton>(QStringLiteral("RadioButton1"), Frame("Frame41"))->isChecked());
        // The window has 25 text rows and 15 yes/no boxes from the start. They stay hidden until
        // questions are applied to them.
        for (int i = 1; i <= 25; ++i)
            QVERIFY(!W(QStringLiteral("Edit%1").arg(i))->isVisible());
        for (int j = 1; j <= 15; ++j)
            QVERIFY(!W(QStringLiteral("GroupBox%1").arg(j))->isVisible());
        QCOMPARE(W<QLabel>(QStringLiteral("Label26"))->text(), QStringLiteral("- - -"));
        QCOMPARE(W<QLineEdit>(QStringLiteral("Edit26"))->text(), QString());
        QCOMPARE(W<QLineEdit>(QStringLiteral("Edit27"))->text(), QStringLiteral("1"));
        QCOMPARE(W<QPlainTextEdit>(QStringLiteral("Memo1"))->toPlainText(), QString());
        QCOMPARE(Availability(), QStringLiteral("nnnny"));
        // The focus is on the chosen survey; the Tab key goes through the shown
        // screen to the other-survey command and back, past the preview that
        // the screen covers.
        QCOMPARE(form->focusWidget(), W(QStringLiteral("RadioButton1"), Frame("Frame41")));
        // Each key goes to the widget that has the focus at that moment, so the loop walks the
        // chain step by step. Three steps lead back to the start, which also proves that nothing
        // else is in the chain.
        for (QWidget* expected : {W(QStringLiteral("Button1"), Frame("Frame41")), W(QStringLiteral("Button6")),
                                  W(QStringLiteral("RadioButton1"), Frame("Frame41"))}) {
            QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
            QCOMPARE(form->focusWidget(), expected);
        }
        Click("Button6");
        QCOMPARE(ShownScreen(), QStringLiteral("Frame41"));
        QCOMPARE(Availability(), QStringLiteral("nnnny"));
        QCOMPARE(W<QLineEdit>(QStringLiteral("Edit27"))->text(), QStringLiteral("1"));
    }

    // Each row names the radio button to choose and the screens that follow, up to the storage
    // screen.
    void roadsThroughTheWizard_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QStringList>("road");
        QTest::newRow("free") << "RadioButton1" << QStringList{"Frame21", "Frame31", "Frame51"};
        QTest::newRow("teacher") << "RadioButton2" << QStringList{"Frame71", "Frame51"};
        QTest::newRow("student") << "RadioButton3" << QStringList{"Frame81", "Frame51"};
    }

    // Walks one road forward to the storage screen and the same road back. The preset surveys pass
    // one info screen and bring their own questions; the free one passes two question screens.
    void roadsThroughTheWizard()
    {
        QFETCH(QString, choice);
        QFETCH(QStringList, road);
        Click(W<QRadioButton>(choice, Frame("Frame41")));
        // The field is filled on all three roads, also on those that do not show Frame21. The
        // check at the end therefore also tells that preset questions leave the typed ones alone.
        Field("Frame21", 1)->setText(QStringLiteral("Klasse"));
        Click(Button("Frame41", "Button1"));
        QCOMPARE(ShownScreen(), road[0]);
        QVERIFY(!W(QStringLiteral("Edit1"))->isVisible()); // hidden until the questions are applied

        // Forward to the storage screen, then back step by step to the welcome screen.
        for (int k = 0; k + 1 < road.size(); ++k) {
            Click(Button(road[k].toLatin1(), "Button1"));
            QCOMPARE(ShownScreen(), road[k + 1]);
        }
        // The free survey has the one question typed above, the two preset ones have ten each.
        // Rows up to that number are visible and the rest up to 25 are hidden.
        const int rows = choice == QLatin1String("RadioButton1") ? 1 : 10;
        for (int i = 1; i <= 25; ++i)
            QCOMPARE(W(QStringLiteral("Edit%1").arg(i))->isVisibleTo(form.get()), i <= rows);
        QCOMPARE(W<QLabel>(QStringLiteral("Label1"))->text(),
                 rows == 1 ? QStringLiteral("Klasse")
                           : choice == QLatin1String("RadioButton2") ? QStringLiteral("TanNummer")
                                                                     : QStringLiteral("VorstellungenAblauf"));
        // Button3 is the way back from the storage screen. For the free survey, size 3, it leads
        // to road[1], Frame31; the loop below then goes to road[0] and from there to the welcome
        // screen.
        Click(Button("Frame51", "Button3"));
        QCOMPARE(ShownScreen(), road[road.size() - 2]);
        for (int k = road.size() - 2; k >= 0; --k) {
            Click(Button(road[k].toLatin1(), k == 0 && road[0] != QLatin1String("Frame21") ? "Button2" : "Button2"));
            QCOMPARE(ShownScreen(), k == 0 ? QStringLiteral("Frame41") : road[k - 1]);
        }
        // Going back undid nothing, and the questions are still as typed.
        QCOMPARE(Field("Frame21", 1)->text(), QStringLiteral("Klasse"));
        QVERIFY(W(QStringLiteral("Edit1"))->isVisibleTo(form.get()));
        QCOMPARE(Availability(), QStringLiteral("nnnny"));
    }

    void cancelledSaveDialogChangesNothing()
    {
        FreeSurveyToStorage({QStringLiteral("A")}, {});
        // Button1 starts a new series and Button2 continues one. Both ask for a file first, and a
        // cancelled dialog must leave the screen, the commands and the empty base path as they
        // were.
        for (const char* button : {"Button1", "Button2"}) {
            AnswerSaveDialog(QString());
            Click(Button("Frame51", button));
            QCOMPARE(ShownScreen(), QStringLiteral("Frame51"));
            QCOMPARE(Availability(), QStringLiteral("nnnny"));
            QCOMPARE(form->Series.BasePath(), std::filesystem::path());
        }
    }

    // Follows one series over three questionnaires: create, edit the preview, save and go on by
    // hand for the first, the automatic command for the second, and the empty form of the third at
    // the end.
    void newSeriesCreateEditSaveNext()
    {
        FreeSurveyToStorage({QStringLiteral("Klasse"), QStringLiteral("Lieblingsfach"), QStringLiteral("Wünsche")},
                            {QStringLiteral("Zufrieden"), QStringLiteral("Wiederholen")});
        // Typed without an extension: the dialog adds "txt".
        NewSeries(QStringLiteral("Ergebniss"));
        // The series keeps the path without the extension. The dialog turns "Ergebniss" into
        // "Ergebniss.txt", the window shows the bare path again, and the records become
        // Ergebniss1.txt, Ergebniss2.txt and so on.
        QCOMPARE(W<QLineEdit>(QStringLiteral("Edit26"))->text(), Path(QStringLiteral("Ergebniss")));
        QCOMPARE(W<QLineEdit>(QStringLiteral("Edit27"))->text(), QStringLiteral("1"));
        QCOMPARE(W<QLabel>(QStringLiteral("Label26"))->text(),
                 QStringLiteral("Geben Sie bitte die Ergebnisse des 1. Fragebogens ein:"));
        QCOMPARE(Availability(), QStringLiteral("ynnyy"));
        QCOMPARE(form->focusWidget(), W(QStringLiteral("Edit1")));

        // Edit2 and the second box are left unanswered. The record expected below has no line for
        // them, since questions without an answer are left out.
        W<QLineEdit>(QStringLiteral("Edit1"))->setText(QStringLiteral("9b"));
        Type(W(QStringLiteral("Edit3")), QStringLiteral("mehr Sport"));
        Click("RadioButton1");
        auto* memo = W<QPlainTextEdit>(QStringLiteral("Memo1"));
        // This text is gone after create: the new record replaces the preview and is not appended
        // to it.
        memo->setPlainText(QStringLiteral("vorher getippt"));
        Click("Button1");
        const QString record = QStringLiteral("Die Auflistung der Daten beginnt.\nKlasse = 9b\nWünsche = mehr Sport\n"
                                              "Zufrieden = Ja\n\nDie Auflistung der Daten ist beendet.\n");
        QCOMPARE(memo->toPlainText(), record);
        QCOMPARE(Availability(), QStringLiteral("yynyy"));

        // What is saved is the preview as edited, line ends as CR LF.
        memo->moveCursor(QTextCursor::End);
        Type(memo, QStringLiteral("Notiz"));
        Click("Button3");
        // The bytes are compared, with \xFC for ü in Windows-1252. "Notiz" has no line end in the
        // preview and gets none in the file.
        QCOMPARE(ReadFile(Path(QStringLiteral("Ergebniss1.txt"))),
                 std::string("Die Auflistung der Daten beginnt.\r\nKlasse = 9b\r\nW\xFCnsche = mehr Sport\r\n"
                             "Zufrieden = Ja\r\n\r\nDie Auflistung der Daten ist beendet.\r\nNotiz"));
        QCOMPARE(Availability(), QStringLiteral("yyyyy"));

        // Going on clears the answers and raises the number from 1 to 2, while the questions stay
        // and the preview still shows the saved record. Save and next are off again, although that
        // text is still there.
        Click("Button4");
        QCOMPARE(W<QLineEdit>(QStringLiteral("Edit1"))->text(), QString());
        QCOMPARE(W<QLineEdit>(QStringLiteral("Edit3"))->text(), QString());
        QVERIFY(!W<QRadioButton>(QStringLiteral("RadioButton1"))->isChecked());
        QVERIFY(W(QStringLiteral("GroupBox2"))->isVisible());
        QCOMPARE(W<QLineEdit>(QStringLiteral("Edit27"))->text(), QStringLiteral("2"));
        QCOMPARE(W<QLabel>(QStringLiteral("Label26"))->text(),
                 QStringLiteral("Geben Sie bitte die Ergebnisse des 2. Fragebogens ein:"));
        QCOMPARE(memo->toPlainText(), record + QStringLiteral("Notiz"));
        QCOMPARE(Availability(), QStringLiteral("ynnyy"));
        QCOMPARE(form->focusWidget(), W(QStringLiteral("Edit1")));

        // Automatic: the composed record, saved, and on to the third.
        W<QLineEdit>(QStringLiteral("Edit2"))->setText(QStringLiteral("  "));
        // Box j holds the radio buttons 2j - 1 for "Ja" and 2j for "Nein", so RadioButton4 answers
        // the second box, "Wiederholen", with no.
        Click("RadioButton4");
        Click("Button5");
        QCOMPARE(ReadFile(Path(QStringLiteral("Ergebniss2.txt"))),
                 std::string("Die Auflistung der Daten beginnt.\r\nLieblingsfach =   \r\nWiederholen = Nein\r\n\r\n"
                             "Die Auflistung der Daten ist beendet.\r\n"));
        QCOMPARE(W<QLineEdit>(QStringLiteral("Edit27"))->text(), QStringLiteral("3"));
        QCOMPARE(Availability(), QStringLiteral("ynnyy"));
        QCOMPARE(form->focusWidget(), W(QStringLiteral("Edit1")));

        // The dialog offers the path chosen last.
        QCOMPARE(QDir::toNativeSeparators(form->SaveDialog1->selectedFiles().value(0)), Path(QStringLiteral("Ergebniss.txt")));
    }

    // index is what the user types as the number of the last questionnaire on hand, number the one
    // shown afterwards. An empty message means that the index is accepted; with a message the
    // number stays at 1.
    void continuedSeries_data()
    {
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        QTest::newRow("32") << "32" << "33" << "";
        // A leading $ marks a hexadecimal number: $20 is 2 * 16 = 32, so the next questionnaire is
        // 33.
        QTest::newRow("hexadecimal") << "$20" << "33" << "";
        QTest::newRow("empty") << "" << "1" << "Bitte erst einen Index eingeben";
        // The blanks are not trimmed away: they make the text invalid and appear in the message
        // between the quotes.
        QTest::newRow("blanks around") << " 32 " << "1" << "' 32 ' ist kein gültiger Integerwert.";
        QTest::newRow("umlaut") << "3ä" << "1" << "'3ä' ist kein gültiger Integerwert.";
    }

    void continuedSeries()
    {
        QFETCH(QString, index);
        QFETCH(QString, number);
        QFETCH(QString, message);
        FreeSurveyToStorage({QStringLiteral("Klasse")}, {});
        // The user picks an existing record of the series. The extension and the number at the end
        // are both dropped, so Ergebniss1.txt gives the base Ergebniss, and with the index 32 the
        // next file is Ergebniss33.txt.
        AnswerSaveDialog(Path(QStringLiteral("Ergebniss1.txt")));
        Click(Button("Frame51", "Button2"));
        QCOMPARE(ShownScreen(), QStringLiteral("Frame61"));
        QCOMPARE(W<QLineEdit>(QStringLiteral("Edit26"))->text(), Path(QStringLiteral("Ergebniss")));
        QCOMPARE(Availability(), QStringLiteral("ynnyy")); // already, while the index screen is shown
        QCOMPARE(W<QLabel>(QStringLiteral("Label26"))->text(), QStringLiteral("- - -"));

        auto* field = Field("Frame61", 1);
        field->setText(index);
        // An answer is queued just for the rows that expect a message. In the other rows a box
        // would stay without an answer.
        const auto seen = message.isEmpty() ? nullptr : AnswerBox();
        Click(Button("Frame61", "Button1"));
        QCOMPARE(W<QLineEdit>(QStringLiteral("Edit27"))->text(), number);
        if (message.isEmpty()) {
            QCOMPARE(ShownScreen(), QString());
            QCOMPARE(W<QLabel>(QStringLiteral("Label26"))->text(),
                     QStringLiteral("Geben Sie bitte die Ergebnisse des %1. Fragebogens ein:").arg(number));
            QCOMPARE(QString::fromStdString(form->Series.RecordFilePath().string()),
                     Path(QStringLiteral("Ergebniss%1.txt").arg(number)));
            return;
        }
        QTRY_COMPARE(seen->text, message);
        // The two kinds of message differ in their title: a missing index is reported under
        // "Fehler", a text that is no number under the program's name.
        QCOMPARE(seen->title, index.isEmpty() ? QStringLiteral("Fehler") : QStringLiteral("Zettlon"));
        QCOMPARE(seen->icon, QMessageBox::Critical);
        QCOMPARE(seen->buttons, QStringList{QStringLiteral("OK")});
        // A rejected index keeps the index screen with the text as typed, so that the user can
        // correct it. The prompt still shows no questionnaire number.
        QCOMPARE(ShownScreen(), QStringLiteral("Frame61"));
        QCOMPARE(W<QLabel>(QStringLiteral("Label26"))->text(), QStringLiteral("- - -"));
        QCOMPARE(field->text(), index);

        // Back to the storage screen: a new series starts at 1.
        Click(Button("Frame61", "Button2"));
        QCOMPARE(ShownScreen(), QStringLiteral("Frame51"));
    }

    // Walks through the situations of a series and compares the five command states after each
    // one. The steps build on each other, so a step moved or left out changes the expected letters
    // of those after it.
    void availabilityOverTheSituations()
    {
        FreeSurveyToStorage({QStringLiteral("Klasse")}, {});
        struct Step {
            const char* situation;
            std::function<void()> act;
            const char* expected; // create, save, next, automatic, other survey
        };
        // Removing this folder makes a save fail and creating it again makes it work, without
        // touching the path the series has stored.
        const QString folder = Path(QStringLiteral("weg"));
        QDir().mkpath(folder);
        // Three cases are easy to miss. Creating again after a save keeps next available. Going on
        // turns save and next off until another record is created. A failed automatic run leaves
        // "yynyy", the state after create, because the record was composed before the save was
        // tried.
        const Step steps[] = {
            {"storage choice", [&] { AnswerSaveDialog(folder + QStringLiteral("/E.txt")); Click(Button("Frame51", "Button1")); }, "ynnyy"},
            {"create", [&] { Click("Button1"); }, "yynyy"},
            {"failed save", [&] {
                 QDir(folder).removeRecursively();
                 AnswerBox();
                 Click("Button3");
             }, "yynyy"},
            {"successful save", [&] { QDir().mkpath(folder); Click("Button3"); }, "yyyyy"},
            {"create again", [&] { Click("Button1"); }, "yyyyy"},
            {"next", [&] { Click("Button4"); }, "ynnyy"},
            {"automatic", [&] { Click("Button5"); }, "ynnyy"},
            {"create", [&] { Click("Button1"); }, "yynyy"},
            {"automatic failing", [&] {
                 QDir(folder).removeRecursively();
                 AnswerBox();
                 Click("Button5");
             }, "yynyy"},
            {"other survey", [&] { Click("Button6"); }, "nnnny"},
        };
        for (const auto& step : steps) {
            step.act();
            // Waits for a message box of the step to be closed, since an open modal dialog would
            // block the clicks of the next one.
            QTRY_VERIFY(!QApplication::activeModalWidget());
            // The situation is put in the failure text, because all steps share this one line.
            QVERIFY2(Availability() == QLatin1String(step.expected),
                     qPrintable(QStringLiteral("%1: %2").arg(step.situation, Availability())));
        }
    }

    void failingSaveChangesNothingAndCanBeRepeated()
    {
        FreeSurveyToStorage({QStringLiteral("Klasse")}, {});
        const QString folder = Path(QStringLiteral("Umfrage"));
        QDir().mkpath(folder);
        AnswerSaveDialog(QDir::toNativeSeparators(folder + QStringLiteral("/Ergebniss.txt")));
        Click(Button("Frame51", "Button1"));
        W<QLineEdit>(QStringLiteral("Edit1"))->setText(QStringLiteral("9b"));
        // The folder exists while the file is chosen and is removed afterwards, so the choice
        // succeeds and the failure comes at the save.
        QDir(folder).removeRecursively();

        // Automatic stops at the failing save: record shown, answers and number kept.
        auto seen = AnswerBox();
        Click("Button5");
        const QString target = QDir::toNativeSeparators(folder + QStringLiteral("/Ergebniss1.txt"));
        const QString prefix =
            QStringLiteral("Datei \"%1\" kann nicht erstellt werden. ").arg(QDir::toNativeSeparators(target));
        // The reason after the prefix comes from the system and may be worded differently, so in
        // general the beginning and the full stop are checked. The exact sentence is compared on
        // systems other than Windows.
        QTRY_VERIFY2(seen->text.startsWith(prefix) && seen->text.endsWith(QLatin1Char('.')), qPrintable(seen->text));
#ifndef _WIN32
        QCOMPARE(seen->text, prefix + QStringLiteral("Datei oder Verzeichnis nicht gefunden."));
#endif
        QCOMPARE(seen->title, QStringLiteral("Zettlon"));
        QCOMPARE(seen->icon, QMessageBox::Critical);
        QCOMPARE(seen->buttons, QStringList{QStringLiteral("OK")});
        // The automatic command consists of create, save and next. Create has run, as the preview
        // shows; next has not, so the answer and the number 1 are still there and nothing typed is
        // lost.
        QCOMPARE(W<QLineEdit>(QStringLiteral("Edit1"))->text(), QStringLiteral("9b"));
        QCOMPARE(W<QLineEdit>(QStringLiteral("Edit27"))->text(), QStringLiteral("1"));
        QVERIFY(W<QPlainTextEdit>(QStringLiteral("Memo1"))->toPlainText().contains(QStringLiteral("Klasse = 9b")));
        QCOMPARE(Availability(), QStringLiteral("yynyy"));

        // Once the folder is back, the same save writes the same preview.
        QDir().mkpath(folder);
        Click("Button3");
        QVERIFY(ReadFile(target).find("Klasse = 9b\r\n") != std::string::npos);
        QCOMPARE(Availability(), QStringLiteral("yyyyy"));
    }

    void otherSurvey_data()
    {
        QTest::addColumn<bool>("inDataEntry");
        QTest::newRow("from the yes/no question screen") << false;
        QTest::newRow("from data entry") << true;
    }

    // Leaves the survey from a question screen and from data entry, and expects the same empty
    // start both times. The last yes/no field, number 15, is filled so that clearing is checked up
    // to the end of the list.
    void otherSurvey()
    {
        QFETCH(bool, inDataEntry);
        Click(W<QRadioButton>(QStringLiteral("RadioButton1"), Frame("Frame41")));
        Click(Button("Frame41", "Button1"));
        Field("Frame21", 1)->setText(QStringLiteral("Klasse"));
        Click(Button("Frame21", "Button1"));
        Field("Frame31", 15)->setText(QStringLiteral("Zufrieden"));
        if (inDataEntry) {
            Click(Button("Frame31", "Button1"));
            AnswerSaveDialog(Path(QStringLiteral("E1.txt")));
            Click(Button("Frame51", "Button2"));
            // With 6 as the last index, data entry starts at 7; the number is looked at again
            // after the reset.
            Field("Frame61", 1)->setText(QStringLiteral("6"));
            Click(Button("Frame61", "Button1"));
            QCOMPARE(W<QLineEdit>(QStringLiteral("Edit27"))->text(), QStringLiteral("7"));
            W<QLineEdit>(QStringLiteral("Edit1"))->setText(QStringLiteral("9b"));
            Click("Button1");
        } else {
            QCOMPARE(ShownScreen(), QStringLiteral("Frame31"));
        }
        // The second round presses the command when everything is cleared already, which must
        // change nothing.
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
            // The questionnaire number is the one value the reset does not clear: it stays at 7
            // after data entry and at 1 otherwise. The path beside it is emptied.
            QCOMPARE(W<QLineEdit>(QStringLiteral("Edit27"))->text(), inDataEntry ? QStringLiteral("7") : QStringLiteral("1"));
            QCOMPARE(Availability(), QStringLiteral("nnnny"));
            QVERIFY(W<QRadioButton>(QStringLiteral("RadioButton1"), Frame("Frame41"))->isChecked());
        }
    }

    void keyboardOnlyEntry()
    {
        FreeSurveyToStorage({QStringLiteral("Klasse"), QStringLiteral("Wünsche")},
                            {QStringLiteral("Zufrieden"), QStringLiteral("Wiederholen")});
        NewSeries(QStringLiteral("Ergebniss.txt"));
        // Asked anew at each use, since nearly every key below moves the focus.
        auto focus = [&] { return form->focusWidget(); };
        QCOMPARE(focus(), W(QStringLiteral("Edit1")));
        Type(focus(), QStringLiteral("9b"));
        QTest::keyClick(focus(), Qt::Key_Return);
        QCOMPARE(focus(), W(QStringLiteral("Edit2")));
        Type(focus(), QStringLiteral("Größe ½"));
        QTest::keyClick(focus(), Qt::Key_Tab);
        QCOMPARE(focus(), W(QStringLiteral("RadioButton1"))); // an unanswered box takes the focus on "Ja"
        // N and J answer the box that has the focus and move on at once: from the first box to the
        // second, and from the last one to the preview. Each question thus takes one key.
        QTest::keyClick(focus(), Qt::Key_N);
        QVERIFY(W<QRadioButton>(QStringLiteral("RadioButton2"))->isChecked());
        QCOMPARE(focus(), W(QStringLiteral("RadioButton3")));
        QTest::keyClick(focus(), Qt::Key_J);
        QVERIFY(W<QRadioButton>(QStringLiteral("RadioButton3"))->isChecked());
        QCOMPARE(focus(), W(QStringLiteral("Memo1")));
        // The answers must have reached the sheet as well, since the record is composed from it
        // and not from the buttons.
        QCOMPARE(form->Sheet.YesNoSlot(1).Answer, zettlon::yaNo);
        QCOMPARE(form->Sheet.YesNoSlot(2).Answer, zettlon::yaYes);

        // The Tab order: create, answers, boxes, preview, save, next, automatic, other survey.
        W(QStringLiteral("Button1"))->setFocus();
        // Save and next are missing in this list because they are disabled until a record is
        // created, and Tab skips disabled controls. In each box the Tab key stops at the checked
        // button, here "Nein" in the first and "Ja" in the second. The last entry closes the
        // circle.
        const char* order[] = {"Button1", "Edit1", "Edit2", "RadioButton2", "RadioButton3", "Memo1",
                               "Button5", "Button6", "Button1"};
        for (const char* name : order) {
            QCOMPARE(focus()->objectName(), QString::fromLatin1(name));
            QTest::keyClick(focus(), Qt::Key_Tab);
        }
        // Space on the automatic command saves and goes on to the next questionnaire.
        W(QStringLiteral("Button5"))->setFocus();
        QTest::keyClick(focus(), Qt::Key_Space);
        // The literal is split after \xDF because the following e is a hexadecimal digit and would
        // be read as part of the escape.
        QCOMPARE(ReadFile(Path(QStringLiteral("Ergebniss1.txt"))),
                 std::string("Die Auflistung der Daten beginnt.\r\nKlasse = 9b\r\nW\xFCnsche = Gr\xF6\xDF" "e \xBD\r\n"
                             "Zufrieden = Nein\r\nWiederholen = Ja\r\n\r\nDie Auflistung der Daten ist beendet.\r\n"));
        QCOMPARE(focus(), W(QStringLiteral("Edit1")));
        // The yes/no boxes are empty again and take the focus on "Ja".
        W(QStringLiteral("Edit2"))->setFocus();
        QTest::keyClick(focus(), Qt::Key_Return);
        QCOMPARE(focus(), W(QStringLiteral("RadioButton1")));
        // Arrow keys work as usual in a box.
        QTest::keyClick(focus(), Qt::Key_Right);
        QVERIFY(W<QRadioButton>(QStringLiteral("RadioButton2"))->isChecked());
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
        const std::pair<TWizardScreen, const char*> screens[] = {
            {wsTextQuestions, "Frame21"}, {wsYesNoQuestions, "Frame31"}, {wsStorage, "Frame51"},
            {wsIndexEntry, "Frame61"},    {wsTeacherInfo, "Frame71"},    {wsStudentInfo, "Frame81"},
            {wsWelcome, "Frame41"},
        };
        // The questions are put into the sheet directly and applied with ShowSheet(), without the
        // wizard. They make controls behind the screens visible, which could otherwise not take
        // the focus anyway and would prove nothing.
        form->Sheet.DefineTextQuestion(1, "Klasse");
        form->Sheet.DefineYesNoQuestion(1, "Zufrieden");
        form->ShowSheet();
        for (size_t k = 0; k < std::size(screens); ++k) {
            form->ShowScreen(screens[k].first);
            QCOMPARE(ShownScreen(), QString::fromLatin1(screens[k].second));
            QCOMPARE(form->focusWidget(), expected[k].second);
            // What the screen covers takes no focus while it is shown.
            for (const char* covered : {"Edit1", "RadioButton1", "RadioButton2", "Memo1"})
                QCOMPARE(W(QString::fromLatin1(covered))->focusPolicy(), Qt::NoFocus);
        }
        // Without a screen the data entry part is free again: the covered controls get their focus
        // policy back and the first answer field gets the focus.
        form->ShowScreen(wsNone);
        QCOMPARE(form->focusWidget(), W(QStringLiteral("Edit1")));
        QCOMPARE(W(QStringLiteral("Memo1"))->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(W(QStringLiteral("RadioButton1"))->focusPolicy(), Qt::StrongFocus);
    }

    // Goes through the wizard with the keyboard alone, first on the teacher road and then into the
    // free survey. Each key is sent to whatever has the focus, so a wrong focus in one step shows
    // in the following ones.
    void keyboardRoadThroughTheWizard()
    {
        auto focus = [&] { return form->focusWidget(); };
        // The choice of survey is one Tab stop; the arrows choose.
        QTest::keyClick(focus(), Qt::Key_Down);
        QVERIFY(W<QRadioButton>(QStringLiteral("RadioButton2"), Frame("Frame41"))->isChecked());
        QCOMPARE(focus(), W(QStringLiteral("RadioButton2"), Frame("Frame41")));
        QTest::keyClick(focus(), Qt::Key_Tab);
        QCOMPARE(focus(), Button("Frame41", "Button1"));
        QTest::keyClick(focus(), Qt::Key_Backtab);
        QCOMPARE(focus(), W(QStringLiteral("RadioButton2"), Frame("Frame41")));
        // Return on the welcome and info screens goes on.
        QTest::keyClick(focus(), Qt::Key_Return);
        QCOMPARE(ShownScreen(), QStringLiteral("Frame71"));
        QTest::keyClick(focus(), Qt::Key_Return);
        QCOMPARE(ShownScreen(), QStringLiteral("Frame51"));
        QCOMPARE(W<QLabel>(QStringLiteral("Label1"))->text(), QStringLiteral("TanNummer"));
        // Return on a push button presses it: "Eingabe fortsetzen" opens the dialog.
        QTest::keyClick(focus(), Qt::Key_Tab);
        QCOMPARE(focus(), Button("Frame51", "Button2"));
        AnswerSaveDialog(Path(QStringLiteral("Lehrer1.txt")));
        QTest::keyClick(focus(), Qt::Key_Return);
        QCOMPARE(ShownScreen(), QStringLiteral("Frame61"));
        // After the dialog closes the window may need a moment to become active again, and the
        // keys below have to find it active.
        QTRY_COMPARE(QApplication::activeWindow(), form.get());
        QCOMPARE(focus(), Field("Frame61", 1));
        Type(focus(), QStringLiteral("7"));
        // The Enter key of the number pad has its own key code and must work like Return.
        QTest::keyClick(focus(), Qt::Key_Enter);
        QCOMPARE(ShownScreen(), QString());
        QCOMPARE(W<QLineEdit>(QStringLiteral("Edit27"))->text(), QStringLiteral("8"));
        QCOMPARE(focus(), W(QStringLiteral("Edit1")));

        // Return in a question field goes to the next question by number, from
        // the last one to "weiter".
        Click("Button6");
        // The other-survey command keeps the choice of the teacher survey, so one step up leads to
        // the free one.
        QCOMPARE(focus(), W(QStringLiteral("RadioButton2"), Frame("Frame41")));
        QTest::keyClick(focus(), Qt::Key_Up);
        QTest::keyClick(focus(), Qt::Key_Return);
        QCOMPARE(focus(), Field("Frame21", 1));
        // 24 steps lead from field 1 to field 25. The 25th Return goes to the button and does not
        // press it; the one after that does.
        for (int i = 1; i < 25; ++i) {
            QTest::keyClick(focus(), Qt::Key_Return);
            QCOMPARE(focus(), Field("Frame21", i + 1));
        }
        QTest::keyClick(focus(), Qt::Key_Return);
        QCOMPARE(focus(), Button("Frame21", "Button1"));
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
        WhenModal([this](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(field);
            field->clear();
            // The name is typed key by key, because setText() would not bring up the completion
            // list this test is about. Qt's dialog works with forward slashes, hence the
            // conversion.
            QTest::keyClicks(field, QDir::fromNativeSeparators(Path(QStringLiteral("Ergebniss"))));
            QTest::qWait(300); // the folder has been read and the list is up
            QTest::keyClick(field, Qt::Key_Return);
        });
        Click(Button("Frame51", "Button1"));
        QCOMPARE(ShownScreen(), QString());
        // Leaves time for a completion list that would come up late, after the dialog is gone, and
        // then lie over the window.
        QTest::qWait(300);
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        QCOMPARE(QApplication::activeWindow(), form.get());
        QCOMPARE(form->focusWidget(), W(QStringLiteral("Edit1")));

        // Opened again, it offers the folder and the name chosen last.
        Click("Button6");
        FreeSurveyToStorage({QStringLiteral("Klasse")}, {});
        // Filled while the dialog is open and compared after the click has returned, that is after
        // the dialog was cancelled.
        QString offeredFolder, offeredName;
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            offeredFolder = QDir::toNativeSeparators(dialog->directory().absolutePath());
            offeredName = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            dialog->reject();
        });
        Click(Button("Frame51", "Button1"));
        QCOMPARE(offeredFolder, QDir::toNativeSeparators(dir->path()));
        QCOMPARE(offeredName, QStringLiteral("Ergebniss.txt"));
    }

    // Characters with a special meaning for Qt, characters outside Windows-1252, line breaks and a
    // very long text: what the user sees in the window must be what lands in the file.
    void whatTheWindowShowsIsWhatTheFileGets()
    {
        FreeSurveyToStorage({QStringLiteral("Ort & Zeit"), QStringLiteral("<b>fett</b>")}, {QStringLiteral("A & B")});
        NewSeries(QStringLiteral("E.txt"));
        QCOMPARE(W<QLabel>(QStringLiteral("Label1"))->text(), QStringLiteral("Ort & Zeit"));
        // As plain text the tags are shown letter by letter. The width is checked too, since a
        // label measured as rich text would be too narrow for them.
        QCOMPARE(W<QLabel>(QStringLiteral("Label2"))->textFormat(), Qt::PlainText);
        QVERIFY(W<QLabel>(QStringLiteral("Label2"))->width() >=
                W<QLabel>(QStringLiteral("Label2"))->fontMetrics().horizontalAdvance(QStringLiteral("<b>fett</b>")));
        // A group box takes a single & as the mark of a shortcut key, so the title carries it
        // doubled to show one. The label for the text question shows it as it is.
        QCOMPARE(W<QGroupBox>(QStringLiteral("GroupBox1"))->title(), QStringLiteral("A && B"));

        auto* answer = W<QLineEdit>(QStringLiteral("Edit1"));
        answer->setFocus();
        Type(answer, QStringLiteral("Łódź €"));
        // Ł and ź are not in Windows-1252 and become question marks at once; ó and € are in it and
        // stay. The tool tip names the replaced characters by their code points.
        QCOMPARE(answer->text(), QStringLiteral("?ód? €"));
        QVERIFY(answer->toolTip().contains(QStringLiteral("U+0141")));
        QVERIFY(answer->toolTip().contains(QStringLiteral("U+017A")));
        // A pasted line break never reaches an answer or a question.
        answer->clear();
        answer->insert(QStringLiteral("Zeile 1\r\nZeile 2\n😀"));
        // CR LF counts as one break and gives one blank, and the emoji gives one question mark
        // although it takes two UTF-16 units.
        QCOMPARE(answer->text(), QStringLiteral("Zeile 1 Zeile 2 ?"));
        QCOMPARE(form->Sheet.TextSlot(1).Answer, std::string("Zeile 1 Zeile 2 ?"));
        auto* question = Field("Frame21", 3);
        question->insert(QStringLiteral("a\nb\u0100"));
        QCOMPARE(question->text(), QStringLiteral("a b?"));

        auto* memo = W<QPlainTextEdit>(QStringLiteral("Memo1"));
        memo->setFocus();
        memo->insertPlainText(QStringLiteral("x\u2603y\u00A0z"));
        QCOMPARE(memo->toPlainText().left(3), QStringLiteral("x?y"));
        QVERIFY(memo->toolTip().contains(QStringLiteral("U+2603")));

        // A very long answer is kept whole.
        const QString longAnswer(100000, QLatin1Char('x'));
        answer->setText(longAnswer);
        QCOMPARE(form->Sheet.TextSlot(1).Answer.size(), size_t(100000));
        Click("Button5");
        // The parts of the file: 35 bytes for the first line (33 and CR LF), 13 for "Ort & Zeit =
        // ", the answer, 2 for its line end, 2 for the blank line, and 39 for the last line (37
        // and CR LF).
        QCOMPARE(ReadFile(Path(QStringLiteral("E1.txt"))).size(), size_t(35 + 13 + 100000 + 2 + 2 + 39));
        QCOMPARE(memo->toPlainText().count(QLatin1Char('\n')), 4);
    }

    // The preview's face is drawn without shaping where that gives the same
    // pixels as with it; a text with a control character is shaped. (C0
    // controls and DEL become blanks as they are typed; the C1 controls that
    // Windows-1252 leaves undefined are kept.)
    void previewLooksTheSameWithoutShaping_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("shaped");
        QString printable, controls;
        // Sorts the 255 byte values from 1 on by what they decode to. In 0x80 to 0x9F most stand
        // for characters above U+00FF, such as 0x80 for €; those that stay below U+0100 are the
        // undefined ones and go into controls. Values under 0x20 and 0x7F go into neither string.
        for (int b = 0x01; b <= 0xFF; ++b) {
            const QString c = zettlon::ui::FromCp1252(std::string(1, static_cast<char>(b)));
            if (b >= 0x80 && b <= 0x9F && c.at(0).unicode() < 0x100)
                controls += c;
            else if (b >= 0x20 && b != 0x7F)
                printable += c;
        }
        QTest::newRow("worked example") << QStringLiteral("mehr Sport für Wünsche") << false;
        QTest::newRow("every printable character of the code page") << printable << false;
        QTest::newRow("umlauts, kerning pairs and a line that wraps")
            << QStringLiteral("Äpfel = Größe ½, Öl über Übung; AVATAR Toyota WAVE fi fl ff ß Lehrerumfrage zum "
                              "Austauschprogramm am Zolt mit einer sehr langen Antwort „ja“ – “nein” … ‰ € ™ œ Ÿ ž")
            << false;
        QTest::newRow("control characters") << QStringLiteral("a") + controls + QStringLiteral("b") << true;
    }

    // Takes a picture of the preview as the program draws it, then one of the same widget with
    // shaping allowed, and expects equal pixels. In the row with control characters the font is
    // shaped from the start.
    void previewLooksTheSameWithoutShaping()
    {
        QFETCH(QString, answer);
        QFETCH(bool, shaped);
        FreeSurveyToStorage({QStringLiteral("Wünsche"), QStringLiteral("Klasse")}, {QStringLiteral("Zufrieden")});
        NewSeries(QStringLiteral("E.txt"));
        W<QLineEdit>(QStringLiteral("Edit1"))->setText(answer);
        W<QLineEdit>(QStringLiteral("Edit2"))->setText(QStringLiteral("9b"));
        Click("RadioButton1");
        Click("Button1");
        auto* memo = W<QPlainTextEdit>(QStringLiteral("Memo1"));
        QVERIFY(memo->toPlainText().contains(answer.left(10)));
        QCOMPARE(QFontInfo(memo->font()).family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(memo->font().styleStrategy(), shaped ? QFont::PreferDefault : QFont::PreferNoShaping);
        const QImage shown = memo->grab().toImage();
        QFont withShaping = memo->font();
        withShaping.setStyleStrategy(QFont::PreferDefault);
        memo->setFont(withShaping);
        const QImage reference = memo->grab().toImage();
        // Two null pictures would be equal as well, so at least one real picture has to be there.
        QVERIFY(!shown.isNull());
        QCOMPARE(shown, reference);
        // The picture shows the text, glyph for glyph.
        withShaping.setStyleStrategy(QFont::PreferNoShaping);
        memo->setFont(withShaping);
        // The counter-check: with every a replaced by e the picture has to differ. Without it, a
        // preview that drew no text would pass the comparison above.
        memo->setPlainText(memo->toPlainText().replace(QLatin1Char('a'), QLatin1Char('e')));
        QVERIFY(memo->grab().toImage() != reference);
    }

    // A control character typed into the unshaped preview makes it shaped;
    // the next record without one is not.
    void previewShapedOnceItHoldsAControlCharacter()
    {
        FreeSurveyToStorage({QStringLiteral("Klasse")}, {});
        NewSeries(QStringLiteral("E.txt"));
        auto* memo = W<QPlainTextEdit>(QStringLiteral("Memo1"));
        Click("Button1");
        QCOMPARE(memo->font().styleStrategy(), QFont::PreferNoShaping);
        memo->moveCursor(QTextCursor::End);
        memo->insertPlainText(QStringLiteral("x\u0081y"));
        // Retried, because the font need not change within the insert itself.
        QTRY_COMPARE(memo->font().styleStrategy(), QFont::PreferDefault);
        QVERIFY(memo->toPlainText().endsWith(QStringLiteral("x\u0081y")));
        Click("Button1");
        QCOMPARE(memo->font().styleStrategy(), QFont::PreferNoShaping);
    }

    // Create shows the record text the core composed; automatic saves those
    // very bytes, and the preview holds exactly them.
    void automaticSavesWhatThePreviewHolds()
    {
        FreeSurveyToStorage({QStringLiteral("Wünsche"), QStringLiteral("Alle Zeichen")}, {QStringLiteral("Größe?")});
        NewSeries(QStringLiteral("E.txt"));
        QString every;
        // All byte values from 0x20 up as one answer, so that a character lost or changed between
        // the field, the preview and the file shows up.
        for (int b = 0x20; b <= 0xFF; ++b)
            every += zettlon::ui::FromCp1252(std::string(1, static_cast<char>(b)));
        W<QLineEdit>(QStringLiteral("Edit1"))->setText(QStringLiteral("Äpfel & Öl = ½ € „ja“"));
        W<QLineEdit>(QStringLiteral("Edit2"))->setText(every);
        Click("RadioButton2");
        // The expected text is composed before the click, because the automatic command goes on to
        // the next questionnaire and clears the answers it is made from.
        const std::string record = zettlon::RecordText(zettlon::ComposeRecord(form->Sheet));
        // Makes sure that the expected text itself is in Windows-1252: Ä is C4, Ö is D6, ½ is BD,
        // € is 80 and the two German quotes are 84 and 93.
        QVERIFY(record.find("\xC4pfel & \xD6l = \xBD \x80 \x84ja\x93\r\n") != std::string::npos);
        auto* memo = W<QPlainTextEdit>(QStringLiteral("Memo1"));
        Click("Button5");
        QCOMPARE(ReadFile(Path(QStringLiteral("E1.txt"))), record);
        QString shown = memo->document()->toRawText(); // as a save reads it, no-break spaces kept
        // In the raw text, paragraphs are divided by U+2029. Turned into CR LF they match the line
        // ends of the record.
        shown.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
        QCOMPARE(zettlon::ui::ToCp1252(shown), record);
        // What the user types into the preview afterwards is looked at as before.
        memo->moveCursor(QTextCursor::End);
        memo->insertPlainText(QStringLiteral("\u2603"));
        QVERIFY(memo->toPlainText().endsWith(QStringLiteral("\n?")));
        QVERIFY(memo->toolTip().contains(QStringLiteral("U+2603")));
        // And a save of the preview writes it as it stands.
        Click("Button1");
        // Create has replaced the preview, the typed question mark included, with a record
        // composed from the sheet as it is now. The record has CR LF and the preview a bare line
        // feed, so the line ends are converted for the comparison.
        QCOMPARE(memo->toPlainText(), zettlon::ui::FromCp1252(zettlon::RecordText(zettlon::ComposeRecord(form->Sheet))).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }

    void previewKeepsNonBreakingSpacesAndMissingLineEnd()
    {
        FreeSurveyToStorage({QStringLiteral("A")}, {});
        NewSeries(QStringLiteral("E.txt"));
        auto* memo = W<QPlainTextEdit>(QStringLiteral("Memo1"));
        Click("Button1");
        memo->setPlainText(QStringLiteral("a\u00A0b\nc"));
        Click("Button3");
        // The no-break space stays the byte A0 and does not become a blank, and the last line gets
        // no line end. The literal is split because the b would otherwise belong to the escape.
        QCOMPARE(ReadFile(Path(QStringLiteral("E1.txt"))), std::string("a\xA0" "b\r\nc"));
        // An empty preview can be saved too and replaces the content written before.
        memo->clear();
        Click("Button3");
        QCOMPARE(ReadFile(Path(QStringLiteral("E1.txt"))), std::string());
    }

    // Expected places in pixels, relative to the parent of each control. An empty frame name
    // stands for the window, and RadioButton1 at 112, 8 is measured inside its group box. Mostly
    // the first and last control of a column is listed.
    void layout_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        auto row = [](const char* frame, const char* name, int x, int y, int w, int h) {
            QTest::addRow("%s %s", frame, name) << QString::fromLatin1(frame) << QString::fromLatin1(name)
                                                << QRect(x, y, w, h);
        };
        row("", "Button1", 584, 600, 105, 25);
        row("", "Button3", 696, 600, 113, 25);
        row("", "Button4", 816, 600, 161, 25);
        row("", "Button5", 584, 632, 393, 25);
        row("", "Button6", 752, 24, 225, 25);
        row("", "Edit26", 616, 72, 313, 21);
        row("", "Edit27", 936, 72, 41, 21);
        row("", "Memo1", 624, 104, 337, 489);
        row("", "Edit1", 176, 72, 153, 21);
        row("", "Edit25", 176, 648, 153, 21);
        row("", "GroupBox1", 360, 72, 201, 33);
        row("", "GroupBox2", 360, 104, 201, 33);
        row("", "GroupBox15", 360, 624, 201, 33);
        row("", "RadioButton1", 112, 8, 41, 17);
        row("", "RadioButton30", 152, 8, 41, 17);
        row("", "Frame21", 232, 80, 585, 489);
        row("", "Frame31", 232, 80, 585, 489);
        row("", "Frame41", 232, 80, 585, 489);
        row("", "Frame51", 232, 80, 589, 489);
        row("", "Frame61", 232, 80, 589, 489);
        row("", "Frame71", 232, 80, 585, 489);
        row("", "Frame81", 232, 80, 593, 489);
        row("Frame41", "RadioButton1", 80, 248, 265, 17);
        row("Frame41", "RadioButton2", 80, 280, 473, 17);
        row("Frame41", "RadioButton3", 80, 312, 497, 17);
        row("Frame41", "Button1", 368, 384, 75, 25);
        row("Frame21", "Edit1", 64, 128, 177, 21);
        row("Frame21", "Edit13", 64, 416, 177, 21);
        row("Frame21", "Edit14", 328, 128, 177, 21);
        row("Frame21", "Edit24", 328, 368, 177, 21);
        // The column has a step of 24 pixels: Edit24 lies at 128 + 10 * 24 = 368. Edit25 would
        // follow at 392 but lies at 394, two pixels lower.
        row("Frame21", "Edit25", 328, 394, 177, 21);
        row("Frame21", "Button1", 424, 424, 75, 25);
        row("Frame21", "Button2", 336, 424, 75, 25);
        row("Frame31", "Edit1", 64, 128, 177, 21);
        row("Frame31", "Edit8", 64, 296, 177, 21);
        row("Frame31", "Edit9", 320, 128, 177, 21);
        row("Frame31", "Edit15", 320, 272, 177, 21);
        row("Frame31", "Button1", 432, 392, 75, 25);
        row("Frame31", "Button2", 344, 392, 75, 25);
        row("Frame71", "Button1", 464, 408, 75, 25);
        row("Frame71", "Button2", 376, 408, 75, 25);
        row("Frame81", "Button1", 456, 272, 75, 25);
        row("Frame81", "Button2", 376, 272, 75, 25);
        row("Frame51", "Button1", 224, 272, 169, 25);
        row("Frame51", "Button2", 232, 408, 169, 25);
        row("Frame51", "Button3", 488, 448, 75, 25);
        row("Frame61", "Edit1", 344, 216, 41, 24);
        row("Frame61", "Button1", 472, 384, 75, 25);
        row("Frame61", "Button2", 384, 384, 75, 25);
    }

    void layout()
    {
        QFETCH(QString, frame);
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        // The empty name must not reach Frame(), whose lookup would end the program when nothing
        // matches.
        QObject* in = frame.isEmpty() ? static_cast<QObject*>(form.get()) : Frame(frame.toLatin1());
        QCOMPARE(W(name, in)->geometry(), geometry);
    }

    // Positions without sizes, because a label's width is measured from its text and font.
    void labelsSitWhereDesigned_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("position");
        auto row = [](const char* frame, const char* name, int x, int y) {
            QTest::addRow("%s %s", frame, name) << QString::fromLatin1(frame) << QString::fromLatin1(name) << QPoint(x, y);
        };
        row("", "Label1", 16, 72);
        row("", "Label25", 16, 648);
        row("", "Label26", 32, 32);
        row("Frame41", "Label1", 136, 40);
        row("Frame41", "Label3", 184, 80);
        row("Frame41", "Label2", 40, 208);
        row("Frame21", "Label29", 168, 16);
        row("Frame21", "Label14", 280, 128);
        row("Frame31", "Label9", 272, 128);
        row("Frame71", "Label29", 160, 8);
        row("Frame51", "Label14", 16, 248);
        row("Frame51", "Label4", 120, 120);
        row("Frame61", "Label6", 224, 224);
    }

    void labelsSitWhereDesigned()
    {
        QFETCH(QString, frame);
        QFETCH(QString, name);
        QFETCH(QPoint, position);
        QObject* in = frame.isEmpty() ? static_cast<QObject*>(form.get()) : Frame(frame.toLatin1());
        QCOMPARE(W(name, in)->pos(), position);
    }

    // Each screen's labels are measured when the screen is first shown: at
    // start only the welcome screen's are.
    void screensMeasureTheirLabelsWhenFirstShown()
    {
        QVERIFY(W<QLabel>(QStringLiteral("Label1"), Frame("Frame41"))->width() > 0);
        QVERIFY(W<QLabel>(QStringLiteral("Label26"))->width() > 0);
        // A width of 0 is the sign that a screen has not been measured yet. Showing the storage
        // screen below changes that for its own labels and leaves those of the index screen at 0.
        for (const char* screen : {"Frame21", "Frame31", "Frame51", "Frame61", "Frame71", "Frame81"})
            for (QLabel* label : Frame(screen)->findChildren<QLabel*>())
                QVERIFY2(label->width() == 0, qPrintable(QStringLiteral("%1 %2").arg(screen, label->objectName())));
        form->ShowScreen(wsStorage);
        for (QLabel* label : Frame("Frame51")->findChildren<QLabel*>())
            QCOMPARE(label->width(), label->sizeHint().width());
        QVERIFY(W<QLabel>(QStringLiteral("Label1"), Frame("Frame61"))->width() == 0);
    }

    void everyCaptionFits()
    {
        // Every screen once shown, and the longest prompt the series can give.
        for (TWizardScreen screen : {wsTextQuestions, wsYesNoQuestions, wsStorage, wsIndexEntry, wsTeacherInfo,
                                     wsStudentInfo, wsWelcome})
            form->ShowScreen(screen);
        // One more than this index is -2147483646, a sign and ten digits, which makes the prompt
        // in Label26 as long as it can get.
        form->Series.SetHighestIndex("-2147483647");
        form->ShowSeries();
        QStringList cut;
        for (QWidget* w : form->findChildren<QWidget*>()) {
            // Skips controls that belong to another window below this one, such as a dialog with
            // the form as its parent.
            if (w->window() != form.get())
                continue;
            QString text;
            int room = 0;
            if (auto* label = qobject_cast<QLabel*>(w)) {
                text = label->text();
                room = label->width();
                // Nor may the label reach past its screen or window.
                if (label->geometry().right() >= label->parentWidget()->width())
                    cut << QStringLiteral("%1 in %2 reaches past it").arg(label->objectName(), label->parentWidget()->objectName());
            } else if (auto* button = qobject_cast<QPushButton*>(w)) {
                // The style is asked for the part of the button that is left for its text. The
                // full width would count the frame and margins as room.
                QStyleOptionButton option;
                option.initFrom(button);
                option.rect = button->rect();
                text = button->text();
                room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
            } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
                // As for the push button; here the round indicator takes its share of the width.
                QStyleOptionButton option;
                option.initFrom(radio);
                option.rect = radio->rect();
                text = radio->text();
                room = radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio).width();
            } else {
                continue;
            }
            const int needed = w->fontMetrics().horizontalAdvance(text);
            if (needed > room)
                cut << QStringLiteral("%1 \"%2\": %3 > %4").arg(w->objectName(), text).arg(needed).arg(room);
        }
        // The findings are collected, so that one run lists every caption that does not fit.
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        // The prompt starts at 32 and the other-survey button at 752, so the longest prompt has
        // 720 pixels before it would run under the button.
        QVERIFY(W(QStringLiteral("Label26"))->geometry().right() < W(QStringLiteral("Button6"))->x());
    }

    void fontsAndColours()
    {
        struct Case {
            const char* frame;
            const char* name;
            int pixelSize;
            bool bold;
            bool underline;
        };
        const Case cases[] = {
            {"", "Button1", 11, false, false},   {"", "Label26", 15, true, false},
            {"Frame41", "Label1", 29, true, true}, {"Frame41", "RadioButton2", 13, false, false},
            {"Frame21", "Label29", 21, true, false}, {"Frame61", "Edit1", 15, false, false},
            {"Frame51", "Label1", 21, true, false}, {"Frame51", "Label2", 11, false, false},
        };
        for (const auto& c : cases) {
            // An empty string has the terminating zero as its first character, which selects the
            // window itself.
            QObject* in = *c.frame ? static_cast<QObject*>(Frame(c.frame)) : form.get();
            const QFont font = W(QString::fromLatin1(c.name), in)->font();
            const QString what = QStringLiteral("%1 %2").arg(QLatin1String(c.frame), QLatin1String(c.name));
            QVERIFY2(font.pixelSize() == c.pixelSize, qPrintable(what));
            QVERIFY2(font.bold() == c.bold && font.underline() == c.underline, qPrintable(what));
            // QFontInfo tells the font that is really used, which can differ from the one asked
            // for. It must not come out smaller.
            QVERIFY2(QFontInfo(font).pixelSize() >= c.pixelSize, qPrintable(what));
        }
        // The design's 8 point face where the system has it or Debian's clone is installed.
        QCOMPARE(QFontInfo(W(QStringLiteral("Button1"))->font()).family(), QStringLiteral("MS Sans Serif"));
        const QString arial = QFontInfo(W(QStringLiteral("Label1"), Frame("Frame41"))->font()).family();
        QVERIFY2(arial == QLatin1String("Arial") || arial == QLatin1String("Liberation Sans"), qPrintable(arial));
        // The wizard screens have their own grey, while the window behind them keeps the
        // background of the application.
        for (const char* frame : {"Frame21", "Frame31", "Frame41", "Frame51", "Frame61", "Frame71", "Frame81"})
            QCOMPARE(Frame(frame)->palette().color(QPalette::Window), QColor(160, 160, 164));
        QCOMPARE(form->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));
    }

    void screenReaderNames()
    {
        FreeSurveyToStorage({QStringLiteral("Klasse")}, {QStringLiteral("Zufrieden")});
        NewSeries(QStringLiteral("E.txt"));
        // Asks through the accessibility interface, the way a screen reader does, and not through
        // the widget's properties.
        auto name = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
        auto description = [](QWidget* w) {
            return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description);
        };
        QCOMPARE(name(W(QStringLiteral("Edit1"))), QStringLiteral("Klasse"));
        QCOMPARE(name(W(QStringLiteral("GroupBox1"))), QStringLiteral("Zufrieden"));
        QCOMPARE(name(W(QStringLiteral("RadioButton1"))), QStringLiteral("Ja"));
        QCOMPARE(name(W(QStringLiteral("RadioButton2"))), QStringLiteral("Nein"));
        // "Ja" and "Nein" are the same in every box, so the description adds the question they
        // belong to.
        QCOMPARE(description(W(QStringLiteral("RadioButton2"))), QStringLiteral("Zufrieden"));
        QCOMPARE(name(W(QStringLiteral("Label26"))), QStringLiteral("Geben Sie bitte die Ergebnisse des 1. Fragebogens ein:"));
        QCOMPARE(name(W(QStringLiteral("Button5"))),
                 QStringLiteral("Automatische Verarbeitung (erstellen, speichern, nächster Bogen)"));
        QVERIFY(!name(W(QStringLiteral("Memo1"))).isEmpty());
        QCOMPARE(name(Field("Frame21", 1)), QStringLiteral("Frage 1:"));
    }

    void saveDialogSpeaksGerman()
    {
        FreeSurveyToStorage({QStringLiteral("Klasse")}, {});
        QString accept;
        QStringList filters;
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            // Takes the standard save button when the dialog has one and its first button
            // otherwise. The text is compared without the shortcut mark &.
            accept = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save)
                         ? dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save)->text()
                         : dialog->findChild<QDialogButtonBox*>()->buttons().constFirst()->text();
            filters = dialog->nameFilters();
            dialog->reject();
        });
        Click(Button("Frame51", "Button1"));
        QCOMPARE(accept.remove(QLatin1Char('&')), QStringLiteral("Speichern"));
        QCOMPARE(filters, QStringList{QStringLiteral("FragebogenDateien (*.txt)")});
        QCOMPARE(form->SaveDialog1->defaultSuffix(), QStringLiteral("txt"));
        // A question about overwriting would be a second modal dialog, and the queued answer is
        // good for one. The chosen name is a base in any case: for Ergebniss.txt the first record
        // goes to Ergebniss1.txt.
        QVERIFY(form->SaveDialog1->testOption(QFileDialog::DontConfirmOverwrite));
    }

    // kind selects what is thrown in the test below. The texts end in a full stop that the thrown
    // message does not have, as in "Stream-Schreibfehler".
    void centralHandlerShowsEveryFailure_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("own error") << 0 << "Stream-Schreibfehler.";
        QTest::newRow("out of memory") << 1 << "Zu wenig Arbeitsspeicher.";
        QTest::newRow("file system") << 2 << "filesystem error: kaputt: ";
        QTest::newRow("anything else") << 3 << "Unbekannter Fehler.";
    }

    void centralHandlerShowsEveryFailure()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        // Queued before Guard is called, because the box opens inside it and the text is compared
        // as soon as it returns.
        const auto seen = AnswerBox();
        bool after = false;
        zettlon::ui::Guard([&] {
            switch (kind) {
            case 0: throw zettlon::EZettlonError("Stream-Schreibfehler");
            case 1: throw std::bad_alloc();
            // The standard leaves the wording of this message to the library. The check therefore
            // takes the beginning and the path with the full stop at the end, and leaves the
            // system's reason in the middle open.
            case 2: throw std::filesystem::filesystem_error("kaputt", "/x", std::make_error_code(std::errc::invalid_argument));
            // An int is no std::exception and carries no text, so the handler has to fall back on
            // a general message.
            default: throw 42;
            }
            after = true;
        });
        QVERIFY2(seen->text == text || (seen->text.startsWith(text) && seen->text.endsWith(QStringLiteral("[/x]."))),
                 qPrintable(seen->text));
        QCOMPARE(seen->title, QStringLiteral("Zettlon"));
        QCOMPARE(seen->icon, QMessageBox::Critical);
        // The rest of the action is skipped after the throw, while the program goes on behind
        // Guard.
        QVERIFY(!after);
    }

    // A full stop is added after a letter and after a slash, as at the end of a path. It is not
    // added after a full stop, a closing bracket, a hyphen or a blank.
    void fullStopRule()
    {
        using zettlon::ui::WithFullStop;
        QCOMPARE(WithFullStop(QStringLiteral("Stream-Schreibfehler")), QStringLiteral("Stream-Schreibfehler."));
        QCOMPARE(WithFullStop(QStringLiteral("Ende.")), QStringLiteral("Ende."));
        QCOMPARE(WithFullStop(QStringLiteral("(x)")), QStringLiteral("(x)"));
        QCOMPARE(WithFullStop(QStringLiteral("x-")), QStringLiteral("x-"));
        QCOMPARE(WithFullStop(QStringLiteral("x ")), QStringLiteral("x "));
        QCOMPARE(WithFullStop(QStringLiteral("x/")), QStringLiteral("x/."));
        // ß counts as a letter, so the rule is not limited to ASCII.
        QCOMPARE(WithFullStop(QStringLiteral("Größ")), QStringLiteral("Größ."));
    }
};

int main(int argc, char** argv)
{
    // The environment has to be ready before the QApplication is constructed, since Qt chooses its
    // platform there. What needs the application object follows after it, and the test object
    // comes last because its windows need both.
    zettlon::ui::PrepareEnvironment();
    QApplication app(argc, argv);
    zettlon::ui::PrepareApplication(app);
    WindowTest test;
    // The result is the number of failed tests, so the program ends with 0 when all have passed.
    return QTest::qExec(&test, argc, argv);
}

#include "WindowTest.moc"
