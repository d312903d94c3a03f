// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// Failures and messages on the offscreen platform: the central handler's box, a failing save, the save dialog's German.

#include "Failure.h"
#include "Window.h"
#include "ZettlonError.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <filesystem>
#include <new>
#include <system_error>

using namespace zettlon::testing;

// Provokes failures and checks what the user is told and what state remains. One test lets a save
// fail by removing its folder and then repeats it; another throws different exceptions inside the
// guard that turns them into a message box. The others read the texts and options of the save
// dialog and check how a message gets its final full stop. Boxes and dialogs get their answer
// arranged before the action that opens them, and what was seen is compared afterwards.
class FailureTest : public TWindowTest {
    Q_OBJECT

private slots:
    void init() { Start(); }
    void cleanup() { Finish(); }

    void failingSaveChangesNothingAndCanBeRepeated()
    {
        FreeSurveyToStorage({QStringLiteral("Klasse")}, {});
        const QString folder = Path(QStringLiteral("Umfrage"));
        // The folder has to exist while the dialog is answered and is removed only afterwards, so
        // the failure comes from the save and not from the choice of the name.
        QDir().mkpath(folder);
        AnswerSaveDialog(QDir::toNativeSeparators(folder + QStringLiteral("/Ergebniss.txt")));
        Click(Button("Frame51", "Button1"));
        W<QLineEdit>(QStringLiteral("Edit1"))->setText(QStringLiteral("9b"));
        QDir(folder).removeRecursively();

        // Automatic stops at the failing save: record shown, answers and number kept.
        auto seen = AnswerBox();
        Click("Button5");
        const QString target = QDir::toNativeSeparators(folder + QStringLiteral("/Ergebniss1.txt"));
        // The program's own sentence comes first and the system's reason follows. That reason
        // differs between platforms, so its full wording is compared only outside Windows.
        const QString prefix =
            QStringLiteral("Datei \"%1\" kann nicht erstellt werden. ").arg(QDir::toNativeSeparators(target));
        QTRY_VERIFY2(seen->text.startsWith(prefix) && seen->text.endsWith(QLatin1Char('.')), qPrintable(seen->text));
#ifndef _WIN32
        QCOMPARE(seen->text, prefix + QStringLiteral("Datei oder Verzeichnis nicht gefunden."));
#endif
        QCOMPARE(seen->title, QStringLiteral("Zettlon"));
        QCOMPARE(seen->icon, QMessageBox::Critical);
        QCOMPARE(seen->buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(W<QLineEdit>(QStringLiteral("Edit1"))->text(), QStringLiteral("9b"));
        // The number stays at 1, so a repeated save goes to the file that failed.
        QCOMPARE(W<QLineEdit>(QStringLiteral("Edit27"))->text(), QStringLiteral("1"));
        QVERIFY(W<QPlainTextEdit>(QStringLiteral("Memo1"))->toPlainText().contains(QStringLiteral("Klasse = 9b")));
        // This is the state after a plain create: the record is in the preview and can be saved,
        // but next stays withheld.
        QCOMPARE(Availability(), QStringLiteral("yynyy"));

        // Once the folder is back, the same save writes the same preview.
        QDir().mkpath(folder);
        // Button3 saves the preview as it stands; no new create is needed, because the failed run
        // had already filled it.
        Click("Button3");
        QVERIFY(ReadFile(target).find("Klasse = 9b\r\n") != std::string::npos);
        QCOMPARE(Availability(), QStringLiteral("yyyyy"));
    }

    void saveDialogSpeaksGerman()
    {
        FreeSurveyToStorage({QStringLiteral("Klasse")}, {});
        QString accept, suffix;
        QStringList filters;
        // Starts with the value the test must not find, so the final check also fails if the
        // handler never ran.
        bool confirmsOverwrite = true;
        modals->Answer("QFileDialog", [&](QDialog& modal) {
            auto& dialog = static_cast<QFileDialog&>(modal);
            auto* buttons = dialog.findChild<QDialogButtonBox*>();
            QVERIFY(buttons);
            // Falls back to the first button where the dialog has no standard Save button.
            accept = buttons->button(QDialogButtonBox::Save) ? buttons->button(QDialogButtonBox::Save)->text()
                                                             : buttons->buttons().constFirst()->text();
            filters = dialog.nameFilters();
            suffix = dialog.defaultSuffix();
            // The dialog asks no question about an existing file. The chosen name is only the stem
            // of the series: Ergebniss.txt leads to Ergebniss1.txt.
            confirmsOverwrite = !dialog.testOption(QFileDialog::DontConfirmOverwrite);
            dialog.reject();
        });
        Click(Button("Frame51", "Button1"));
        // The ampersand marks the shortcut letter and is not part of the word.
        QCOMPARE(accept.remove(QLatin1Char('&')), QStringLiteral("Speichern"));
        QCOMPARE(filters, QStringList{QStringLiteral("FragebogenDateien (*.txt)")});
        QCOMPARE(suffix, QStringLiteral("txt"));
        QVERIFY(!confirmsOverwrite);
    }

    void centralHandlerShowsEveryFailure_data()
    {
        // The kind selects the exception thrown in the test below; the text is the whole message,
        // or for the file system error only its beginning.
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
        const auto seen = AnswerBox();
        // Guard must catch whatever the function throws, even a plain int that carries no text,
        // and show it in a box.
        zettlon::ui::Guard([&] {
            switch (kind) {
            case 0:
                // The text is thrown without a full stop, and the message shown has one.
                throw zettlon::EZettlonError("Stream-Schreibfehler");
            case 1:
                throw std::bad_alloc();
            case 2:
                throw std::filesystem::filesystem_error("kaputt", "/x",
                                                        std::make_error_code(std::errc::invalid_argument));
            default:
                throw 42;
            }
        });
        // The system's description in the middle of a file system message varies, so only its
        // beginning and the path at its end are checked; the other kinds must match in full.
        QVERIFY2(seen->text == text || (seen->text.startsWith(text) && seen->text.endsWith(QStringLiteral("[/x]."))),
                 qPrintable(seen->text));
        QCOMPARE(seen->title, QStringLiteral("Zettlon"));
        QCOMPARE(seen->icon, QMessageBox::Critical);
    }

    // A full stop follows a letter or a slash, while a text ending in a full stop, a closing
    // bracket, a hyphen or a blank stays as it is.
    void fullStopRule()
    {
        using zettlon::ui::WithFullStop;
        QCOMPARE(WithFullStop(QStringLiteral("Stream-Schreibfehler")), QStringLiteral("Stream-Schreibfehler."));
        QCOMPARE(WithFullStop(QStringLiteral("Ende.")), QStringLiteral("Ende."));
        QCOMPARE(WithFullStop(QStringLiteral("(x)")), QStringLiteral("(x)"));
        QCOMPARE(WithFullStop(QStringLiteral("x-")), QStringLiteral("x-"));
        QCOMPARE(WithFullStop(QStringLiteral("x ")), QStringLiteral("x "));
        QCOMPARE(WithFullStop(QStringLiteral("x/")), QStringLiteral("x/."));
        // The last letter lies outside ASCII and must still count as a letter.
        QCOMPARE(WithFullStop(QStringLiteral("Größ")), QStringLiteral("Größ."));
    }
};

ZETTLON_WINDOW_TEST_MAIN(FailureTest)

#include "FailureTest.moc"
