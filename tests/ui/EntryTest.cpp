// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// Data entry and saving in-process on the offscreen platform: the commands, their availability, the keyboard in the
// entry area and the preview.

#include "ResultRecord.h"
#include "Text.h"
#include "Window.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontInfo>
#include <QImage>
#include <QTextCursor>
#include <functional>

using namespace zettlon::testing;

// Each private slot is a test of its own that Qt Test finds through the meta-object, which is why
// the moc output is included at the end of this source file. Most tests take the same road:
// FreeSurveyToStorage sets up the questions, NewSeries chooses where the records go, and the
// commands are then clicked. Button1 creates the record in the preview Memo1, Button3 saves the
// preview, Button4 goes to the next questionnaire, Button5 does all three and Button6 leaves for
// another survey.
class EntryTest : public TWindowTest {
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after each test function, and once for each row of a
    // test with data; cleanup also runs after a failure.
    void init() { Start(); }
    void cleanup() { Finish(); }

    // Goes through a series of two questionnaires, the first by single commands and the second by
    // the automatic one, and checks number, focus and available commands at each station.
    void newSeriesCreateEditSaveNext()
    {
        FreeSurveyToStorage({QStringLiteral("Klasse"), QStringLiteral("Lieblingsfach"), QStringLiteral("Wünsche")},
                            {QStringLiteral("Zufrieden"), QStringLiteral("Wiederholen")});
        // Typed without an extension: the dialog adds "txt".
        NewSeries(QStringLiteral("Ergebniss"));
        // The field shows the base path without extension; the number and ".txt" are added when a
        // file is written, as "Ergebniss1.txt" below shows.
        QCOMPARE(W<QLineEdit>(QStringLiteral("Edit26"))->text(), Path(QStringLiteral("Ergebniss")));
        QCOMPARE(W<QLineEdit>(QStringLiteral("Edit27"))->text(), QStringLiteral("1"));
        QCOMPARE(W<QLabel>(QStringLiteral("Label26"))->text(),
                 QStringLiteral("Geben Sie bitte die Ergebnisse des 1. Fragebogens ein:"));
        // The letters stand for create, save, next, automatic and other survey, in this order.
        // Saving waits for a created record and next waits for a saved one, so both are closed at
        // the start.
        QCOMPARE(Availability(), QStringLiteral("ynnyy"));
        QCOMPARE(form->focusWidget(), W(QStringLiteral("Edit1")));

        // The second question, Edit2, is left without an answer. It must not appear in the record,
        // not even as an empty line.
        W<QLineEdit>(QStringLiteral("Edit1"))->setText(QStringLiteral("9b"));
        Type(W(QStringLiteral("Edit3")), QStringLiteral("mehr Sport"));
        Click("RadioButton1");
        auto* memo = W<QPlainTextEdit>(QStringLiteral("Memo1"));
        // Text already in the preview is replaced by Create, not added to.
        memo->setPlainText(QStringLiteral("vorher getippt"));
        Click("Button1");
        const QString record = QStringLiteral("Die Auflistung der Daten beginnt.\nKlasse = 9b\nWünsche = mehr Sport\n"
                                              "Zufrieden = Ja\n\nDie Auflistung der Daten ist beendet.\n");
        QCOMPARE(memo->toPlainText(), record);
        QCOMPARE(Availability(), QStringLiteral("yynyy"));

        // What is saved is the preview as edited, line ends as CR LF.
        memo->moveCursor(QTextCursor::End);
        // Typed after the final line end, so the saved file ends in "Notiz" without CR LF: saving
        // adds no line end of its own.
        Type(memo, QStringLiteral("Notiz"));
        Click("Button3");
        QCOMPARE(ReadFile(Path(QStringLiteral("Ergebniss1.txt"))),
                 std::string("Die Auflistung der Daten beginnt.\r\nKlasse = 9b\r\nW\xFCnsche = mehr Sport\r\n"
                             "Zufrieden = Ja\r\n\r\nDie Auflistung der Daten ist beendet.\r\nNotiz"));
        QCOMPARE(Availability(), QStringLiteral("yyyyy"));

        // Next empties the answers, raises the number and puts the focus back on the first
        // question. The preview still shows the old record, but Save is closed, so the old text
        // cannot be saved under the new number.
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
        Click("RadioButton4");
        Click("Button5");
        // The record is composed anew from the answers, so the "Notiz" left in the preview does
        // not get into the second file.
        QCOMPARE(ReadFile(Path(QStringLiteral("Ergebniss2.txt"))),
                 std::string("Die Auflistung der Daten beginnt.\r\nLieblingsfach =   \r\nWiederholen = Nein\r\n\r\n"
                             "Die Auflistung der Daten ist beendet.\r\n"));
        QCOMPARE(W<QLineEdit>(QStringLiteral("Edit27"))->text(), QStringLiteral("3"));
        QCOMPARE(Availability(), QStringLiteral("ynnyy"));
        QCOMPARE(form->focusWidget(), W(QStringLiteral("Edit1")));

        // The dialog offers the path chosen last.
        Click("Button6");
        FreeSurveyToStorage({QStringLiteral("Klasse")}, {});
        QString offered;
        // The answer to the dialog is set up before the click, because the click returns only once
        // the dialog is closed. By then the lambda has filled "offered", and rejecting the dialog
        // leaves the series unchosen.
        modals->Answer("QFileDialog", [&](QDialog& dialog) {
            offered = QDir::toNativeSeparators(static_cast<QFileDialog&>(dialog).selectedFiles().value(0));
            dialog.reject();
        });
        Click(Button("Frame51", "Button1"));
        QCOMPARE(offered, Path(QStringLiteral("Ergebniss.txt")));
    }

    // One walk through the states of the commands. Each step starts where the one before ended, so
    // the steps cannot be reordered or left out singly.
    void availabilityOverTheSituations()
    {
        FreeSurveyToStorage({QStringLiteral("Klasse")}, {});
        struct Step {
            const char* situation;
            std::function<void()> act;
            const char* expected; // create, save, next, automatic, other survey
        };
        const QString folder = Path(QStringLiteral("weg"));
        QDir().mkpath(folder);
        // The folder is removed and made again to let saving fail and succeed. A failed save
        // changes nothing: next stays closed, and the created record is still there for the next
        // try. After a successful save, creating again leaves next open. When the automatic
        // command fails, it stays at its questionnaire with the record in the preview, so the
        // state is the one after Create.
        const Step steps[] = {
            {"storage choice",
             [&] {
                 AnswerSaveDialog(folder + QStringLiteral("/E.txt"));
                 Click(Button("Frame51", "Button1"));
             },
             "ynnyy"},
            {"create", [&] { Click("Button1"); }, "yynyy"},
            {"failed save",
             [&] {
                 QDir(folder).removeRecursively();
                 // The answer to the message box is prepared before the click that brings it up. A
                 // QVERIFY that fails in a lambda leaves only the lambda; the loop then still
                 // compares the availability.
                 const auto seen = AnswerBox();
                 Click("Button3");
                 QVERIFY(seen->text.startsWith(QStringLiteral("Datei ")));
             },
             "yynyy"},
            {"successful save",
             [&] {
                 QDir().mkpath(folder);
                 Click("Button3");
             },
             "yyyyy"},
            {"create again", [&] { Click("Button1"); }, "yyyyy"},
            {"next", [&] { Click("Button4"); }, "ynnyy"},
            {"automatic", [&] { Click("Button5"); }, "ynnyy"},
            {"create", [&] { Click("Button1"); }, "yynyy"},
            {"automatic failing",
             [&] {
                 QDir(folder).removeRecursively();
                 const auto seen = AnswerBox();
                 Click("Button5");
                 QVERIFY(seen->text.startsWith(QStringLiteral("Datei ")));
             },
             "yynyy"},
            {"other survey", [&] { Click("Button6"); }, "nnnny"},
        };
        for (const auto& step : steps) {
            step.act();
            // The state is read only when no modal window is open any more, since an open one
            // could still hold back the commands.
            QTRY_VERIFY(!QApplication::activeModalWidget());
            QVERIFY2(Availability() == QLatin1String(step.expected),
                     qPrintable(QStringLiteral("%1: %2").arg(step.situation, Availability())));
        }
    }

    void keyboardOnlyEntry()
    {
        FreeSurveyToStorage({QStringLiteral("Klasse"), QStringLiteral("Wünsche")},
                            {QStringLiteral("Zufrieden"), QStringLiteral("Wiederholen")});
        NewSeries(QStringLiteral("Ergebniss.txt"));
        // Asks for the focused widget anew on each call. A stored pointer would go on naming the
        // field that had the focus before the key was pressed.
        auto focus = [&] { return form->focusWidget(); };
        QCOMPARE(focus(), W(QStringLiteral("Edit1")));
        Type(focus(), QStringLiteral("9b"));
        // Return moves on from a text field as Tab does, so a whole questionnaire can be entered
        // without the mouse.
        QTest::keyClick(focus(), Qt::Key_Return);
        QCOMPARE(focus(), W(QStringLiteral("Edit2")));
        Type(focus(), QStringLiteral("Größe ½"));
        QTest::keyClick(focus(), Qt::Key_Tab);
        QCOMPARE(focus(), W(QStringLiteral("RadioButton1"))); // an unanswered box takes the focus on "Ja"
        // One key both answers and moves on: N checks the "Nein" of the first question,
        // RadioButton2, and puts the focus on the "Ja" of the second, RadioButton3. J then answers
        // that one, and as it is the last question the focus goes to the preview.
        QTest::keyClick(focus(), Qt::Key_N);
        QVERIFY(W<QRadioButton>(QStringLiteral("RadioButton2"))->isChecked());
        QCOMPARE(focus(), W(QStringLiteral("RadioButton3")));
        QTest::keyClick(focus(), Qt::Key_J);
        QVERIFY(W<QRadioButton>(QStringLiteral("RadioButton3"))->isChecked());
        QCOMPARE(focus(), W(QStringLiteral("Memo1")));
        // The answers have to arrive in the sheet too, since the record is composed from it and
        // not from the buttons. The slots are counted from 1.
        QCOMPARE(SheetOf(form.get()).YesNoSlot(1).Answer, zettlon::yaNo);
        QCOMPARE(SheetOf(form.get()).YesNoSlot(2).Answer, zettlon::yaYes);

        // The Tab order: create, answers, boxes, preview, save, next, automatic, other survey.
        W(QStringLiteral("Button1"))->setFocus();
        // A yes/no box is a single stop, at its checked button: RadioButton2 for "Nein" and
        // RadioButton3 for "Ja". Button3 and Button4 are missing because no record has been
        // created and both commands are closed. Tab leaves the preview instead of typing a tab,
        // and the second Button1 shows that the round closes.
        const char* order[] = {"Button1", "Edit1",   "Edit2",   "RadioButton2", "RadioButton3",
                               "Memo1",   "Button5", "Button6", "Button1"};
        for (const char* name : order) {
            QCOMPARE(focus()->objectName(), QString::fromLatin1(name));
            QTest::keyClick(focus(), Qt::Key_Tab);
        }
        // Space on the automatic command saves and goes on to the next questionnaire.
        W(QStringLiteral("Button5"))->setFocus();
        QTest::keyClick(focus(), Qt::Key_Space);
        // The literal is split after \xDF because the "e" that follows is a hex digit and would be
        // read as part of the escape.
        QCOMPARE(ReadFile(Path(QStringLiteral("Ergebniss1.txt"))),
                 std::string("Die Auflistung der Daten beginnt.\r\nKlasse = 9b\r\nW\xFCnsche = Gr\xF6\xDF"
                             "e \xBD\r\n"
                             "Zufrieden = Nein\r\nWiederholen = Ja\r\n\r\nDie Auflistung der Daten ist beendet.\r\n"));
        QCOMPARE(focus(), W(QStringLiteral("Edit1")));
        // The yes/no boxes are empty again and take the focus on "Ja".
        W(QStringLiteral("Edit2"))->setFocus();
        QTest::keyClick(focus(), Qt::Key_Return);
        QCOMPARE(focus(), W(QStringLiteral("RadioButton1")));
        // The arrow keys switch the answer, and the keyboard goes with it.
        QTest::keyClick(focus(), Qt::Key_Right);
        QVERIFY(W<QRadioButton>(QStringLiteral("RadioButton2"))->isChecked());
        QCOMPARE(focus(), W(QStringLiteral("RadioButton2")));
        QTest::keyClick(focus(), Qt::Key_Left);
        QVERIFY(W<QRadioButton>(QStringLiteral("RadioButton1"))->isChecked());
        QCOMPARE(focus(), W(QStringLiteral("RadioButton1")));
        QTest::keyClick(focus(), Qt::Key_Down);
        QCOMPARE(focus(), W(QStringLiteral("RadioButton2")));
        // A box answered "Nein" takes the keyboard on "Nein", by Return and by Tab.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
            W(QStringLiteral("Edit2"))->setFocus();
            QTest::keyClick(focus(), key);
            QCOMPARE(focus(), W(QStringLiteral("RadioButton2")));
        }
        // Going back leaves the box at once for the field before it; "Ja" is not a stop of its own
        // on the way.
        QTest::keyClick(focus(), Qt::Key_Backtab);
        QCOMPARE(focus(), W(QStringLiteral("Edit2")));
    }

    // Questions and answers with characters that Qt could take as markup or shortcuts, or that
    // Windows-1252 does not have, must look in the window as they will stand in the file.
    void whatTheWindowShowsIsWhatTheFileGets()
    {
        FreeSurveyToStorage({QStringLiteral("Ort & Zeit"), QStringLiteral("<b>fett</b>")}, {QStringLiteral("A & B")});
        NewSeries(QStringLiteral("E.txt"));
        // The ampersand stays in the label's text, and the second label is set to plain text so
        // that <b> is shown and not applied. The title of a group box does use "&" for a shortcut,
        // so there it has to be doubled to appear once.
        QCOMPARE(W<QLabel>(QStringLiteral("Label1"))->text(), QStringLiteral("Ort & Zeit"));
        QCOMPARE(W<QLabel>(QStringLiteral("Label2"))->textFormat(), Qt::PlainText);
        QVERIFY(W<QLabel>(QStringLiteral("Label2"))->width() >=
                W<QLabel>(QStringLiteral("Label2"))->fontMetrics().horizontalAdvance(QStringLiteral("<b>fett</b>")));
        QCOMPARE(W<QGroupBox>(QStringLiteral("GroupBox1"))->title(), QStringLiteral("A && B"));

        auto* answer = W<QLineEdit>(QStringLiteral("Edit1"));
        answer->setFocus();
        // Ł and ź are not in Windows-1252 and turn into "?" while ó and € stay. The replacement
        // happens at the input, so the user sees it before saving, and the tool tip names the
        // characters by their code points.
        Type(answer, QStringLiteral("Łódź €"));
        QCOMPARE(answer->text(), QStringLiteral("?ód? €"));
        QVERIFY(answer->toolTip().contains(QStringLiteral("U+0141")));
        QVERIFY(answer->toolTip().contains(QStringLiteral("U+017A")));
        // A pasted line break never reaches an answer or a question.
        answer->clear();
        // CR LF becomes one blank, not two, and so does a single LF; the emoji takes two UTF-16
        // units but becomes one "?". A line break in an answer would otherwise split its line in
        // the record.
        answer->insert(QStringLiteral("Zeile 1\r\nZeile 2\n😀"));
        QCOMPARE(answer->text(), QStringLiteral("Zeile 1 Zeile 2 ?"));
        QCOMPARE(SheetOf(form.get()).TextSlot(1).Answer, std::string("Zeile 1 Zeile 2 ?"));
        auto* question = Field("Frame21", 3);
        question->insert(QStringLiteral("a\nb\u0100"));
        QCOMPARE(question->text(), QStringLiteral("a b?"));

        auto* memo = W<QPlainTextEdit>(QStringLiteral("Memo1"));
        memo->setFocus();
        memo->insertPlainText(QStringLiteral("x\u2603y\u00A0z"));
        // Only the first three characters are compared, because toPlainText gives a no-break space
        // back as a plain blank.
        QCOMPARE(memo->toPlainText().left(3), QStringLiteral("x?y"));
        QVERIFY(memo->toolTip().contains(QStringLiteral("U+2603")));

        // A very long answer is kept whole.
        const QString longAnswer(100000, QLatin1Char('x'));
        answer->setText(longAnswer);
        QCOMPARE(SheetOf(form.get()).TextSlot(1).Answer.size(), size_t(100000));
        Click("Button5");
        // The sum follows the lines of the file: 35 for the first line with CR LF, 13 for "Ort &
        // Zeit = ", the answer, 2 for its CR LF, 2 for the blank line and 39 for the last line.
        // The other two questions have no answer and add nothing.
        QCOMPARE(ReadFile(Path(QStringLiteral("E1.txt"))).size(), size_t(35 + 13 + 100000 + 2 + 2 + 39));
        // Four line ends for four lines: first line, answer, blank line and last line. The
        // wrapping of the long answer on the screen must not count as a break.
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
        // Each byte is taken through the code page and sorted by what comes out. In the range 80
        // to 9F a defined byte gives a character above U+00FF, as 80 gives € (U+20AC), while an
        // undefined one such as 81 stays U+0081 and counts as a control. The C0 controls and DEL
        // go into neither string.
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

    // Takes a picture of the preview as the window draws it and one with shaping switched on, and
    // compares them pixel by pixel. For the row with control characters the font is shaped from
    // the start, so there the check of the style strategy is the one that matters.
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
        // Makes sure that the answer has reached the preview; two pictures without it would be
        // equal as well.
        QVERIFY(memo->toPlainText().contains(answer.left(10)));
        QCOMPARE(QFontInfo(memo->font()).family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(memo->font().styleStrategy(), shaped ? QFont::PreferDefault : QFont::PreferNoShaping);
        const QImage shown = memo->grab().toImage();
        QFont withShaping = memo->font();
        withShaping.setStyleStrategy(QFont::PreferDefault);
        memo->setFont(withShaping);
        const QImage reference = memo->grab().toImage();
        // Two null images compare equal, so a grab that failed would otherwise pass.
        QVERIFY(!shown.isNull());
        QCOMPARE(shown, reference);
        // The picture shows the text, glyph for glyph.
        withShaping.setStyleStrategy(QFont::PreferNoShaping);
        // The counter-check: with each "a" turned into "e" the picture has to differ. The word
        // "Klasse" is in the preview for each row, so there is a letter to change. Without this, a
        // blank or unchanging picture would satisfy the comparison above.
        memo->setFont(withShaping);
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
        // Waits for the font, as the change need not have happened yet when insertPlainText
        // returns. The text is checked afterwards to show that the switch did not lose the
        // character.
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
        // All bytes from 20 up, including those without a character in Windows-1252, so that the
        // way from field to sheet to file is tested for the whole code page.
        QString every;
        for (int b = 0x20; b <= 0xFF; ++b)
            every += zettlon::ui::FromCp1252(std::string(1, static_cast<char>(b)));
        W<QLineEdit>(QStringLiteral("Edit1"))->setText(QStringLiteral("Äpfel & Öl = ½ € „ja“"));
        W<QLineEdit>(QStringLiteral("Edit2"))->setText(every);
        Click("RadioButton2");
        // Has to be taken before the automatic command, which goes on to the next questionnaire
        // and empties the answers.
        const std::string record = zettlon::RecordText(zettlon::ComposeRecord(SheetOf(form.get())));
        // Checks the expected text against fixed bytes. The comparisons below use the core's own
        // result and could not notice a wrong conversion in it.
        QVERIFY(record.find("\xC4pfel & \xD6l = \xBD \x80 \x84ja\x93\r\n") != std::string::npos);
        auto* memo = W<QPlainTextEdit>(QStringLiteral("Memo1"));
        Click("Button5");
        QCOMPARE(ReadFile(Path(QStringLiteral("E1.txt"))), record);
        QString shown = memo->document()->toRawText(); // as a save reads it, no-break spaces kept
        // The raw text separates paragraphs with U+2029, which has to become CR LF before the
        // bytes can match the file. toPlainText would not do here, since it turns no-break spaces
        // into blanks.
        shown.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
        QCOMPARE(zettlon::ui::ToCp1252(shown), record);
        // What the user types into the preview afterwards is looked at as before.
        memo->moveCursor(QTextCursor::End);
        // The preview was filled by the program and not by typing. Input after that must still be
        // replaced and named in the tool tip; the "?" stands alone after the last line end.
        memo->insertPlainText(QStringLiteral("\u2603"));
        QVERIFY(memo->toPlainText().endsWith(QStringLiteral("\n?")));
        QVERIFY(memo->toolTip().contains(QStringLiteral("U+2603")));
        // And a save of the preview writes it as it stands.
        Click("Button1");
        // The expected text is composed only now, from the emptied questionnaire, and so has no
        // answers. The "?" typed before is gone, as Create replaces the whole preview.
        QCOMPARE(memo->toPlainText(),
                 zettlon::ui::FromCp1252(zettlon::RecordText(zettlon::ComposeRecord(SheetOf(form.get()))))
                     .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }

    void previewKeepsNonBreakingSpacesAndMissingLineEnd()
    {
        FreeSurveyToStorage({QStringLiteral("A")}, {});
        NewSeries(QStringLiteral("E.txt"));
        auto* memo = W<QPlainTextEdit>(QStringLiteral("Memo1"));
        Click("Button1");
        // The preview need not be a well-formed record to be saved. The no-break space is kept as
        // byte A0, the LF becomes CR LF and nothing is added after "c".
        memo->setPlainText(QStringLiteral("a\u00A0b\nc"));
        Click("Button3");
        QCOMPARE(ReadFile(Path(QStringLiteral("E1.txt"))), std::string("a\xA0"
                                                                       "b\r\nc"));
        // An emptied preview is saved too and leaves a file of no bytes. The number is still 1
        // because Next was not used, so this save replaces the text written just before.
        memo->clear();
        Click("Button3");
        QCOMPARE(ReadFile(Path(QStringLiteral("E1.txt"))), std::string());
    }
};

ZETTLON_WINDOW_TEST_MAIN(EntryTest)

#include "EntryTest.moc"
