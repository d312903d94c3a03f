// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// What the window shows of a text and what it keeps of it: captions drawn as
// typed, characters the record file must not hold replaced as they are
// entered and named briefly, and the names a screen reader is given.

#include "Cp1252.h"
#include "Text.h"
#include "Window.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

namespace {

// Opens in binary mode so that CR LF pairs come back as they stand on disk. A file that cannot be
// opened gives an empty string, which the caller's comparison then reports.
std::string ReadFile(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The columns of a widget's picture that hold anything darker than its background.
QList<int> InkedColumns(QWidget* w)
{
    // A grabbed picture can have more pixels than the widget has logical ones. Scaled to the
    // widget's size, one column is one logical pixel and can be compared with font metrics.
    const QImage image = w->grab().toImage().scaled(w->size());
    // The top right corner stands for the background, so a widget whose text reaches into that
    // corner would spoil the measure. A pixel counts as ink when it is more than 60 grey levels
    // darker: with a background of 240, anything below 180.
    const QRgb background = image.pixel(image.width() - 1, 0);
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) + 60 < qGray(background)) {
                columns << x;
                // One dark pixel is enough. Leaving the inner loop keeps each column in the list
                // once and in rising order, so last() is the rightmost ink.
                break;
            }
    return columns;
}

// Distinct characters from first on that Windows-1252 does not hold, none a
// line break, each as one code point.
QString Foreign(char32_t first, int count)
{
    QString text;
    // c moves on at every pass, count drops only when a character is taken. From U+0100 the scan
    // passes over U+0152, for example, since Windows-1252 has it, and still returns the full
    // count.
    for (char32_t c = first; count > 0; ++c) {
        if ((c >= 0xD800 && c <= 0xDFFF) || c == 0x2028 || c == 0x2029 || zettlon::CharToCp1252(c))
            continue;
        // A code point above U+FFFF becomes two UTF-16 units here, so the returned text can be
        // longer than count.
        text += QString::fromUcs4(&c, 1);
        --count;
    }
    return text;
}

} // namespace

class TextTest : public QObject {
    Q_OBJECT

private:
    // Both are made afresh in init() and dropped in cleanup() for every test and every data row,
    // so no survey, number or file carries over.
    std::unique_ptr<QWidget> form;
    std::unique_ptr<QTemporaryDir> dir;

    TWizard& Wizard() { return WizardOf(form.get()); }

    // Finds a control by object name. Names such as Edit1 occur on several screens and on the
    // window itself, so frame narrows the search to one screen. Without it the whole form is
    // searched, and Qt takes a direct child before it looks deeper. A missing control ends the run
    // through qFatal, so callers use the result without a null check.
    template <typename T = QWidget>
    T* W(const QString& name, const char* frame = nullptr)
    {
        QObject* in = frame ? form->findChild<QWidget*>(QString::fromLatin1(frame)) : form.get();
        T* w = in ? in->findChild<T*>(name) : nullptr;
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    // i counts from 1, as the object names do: Field("Frame21", 2) is Edit2 inside Frame21.
    QLineEdit* Field(const char* frame, int i) { return W<QLineEdit>(QStringLiteral("Edit%1").arg(i), frame); }
    void Click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    void Click(const char* name, const char* frame = nullptr)
    {
        Click(W<QAbstractButton>(QString::fromLatin1(name), frame));
    }

    // A free survey with these text questions, up to the storage screen.
    void Questions(const QStringList& text)
    {
        // Needs the welcome screen to be shown with the free survey chosen, as it is after init(),
        // or after Button6 when the choice has not been changed.
        Click("Button1", "Frame41");
        for (int i = 0; i < text.size(); ++i)
            Field("Frame21", i + 1)->setText(text[i]);
        // The definitions take effect as each question screen is left through its Button1, so the
        // texts have to be in the fields before this click.
        Click("Button1", "Frame21");
        Click("Button1", "Frame31");
        QVERIFY(W("Frame51")->isVisible());
    }

    // The storage screen's new series, as after a confirmed save dialog
    // (the dialog itself is driven elsewhere).
    void NewSeries()
    {
        // The base name E together with the first number, 1, makes E1.txt, the file that
        // recordFileHoldsNoControlBytes() reads back.
        Wizard().StartNewSeries(zettlon::ui::ToPath(QDir::toNativeSeparators(dir->filePath(QStringLiteral("E.txt")))));
        // Takes the last wizard screen away, so that the answer fields and the preview beneath can
        // be used.
        Wizard().ShowScreen(wsNone);
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        form = MakeMainForm();
        form->show();
        // Mouse clicks and grabbed pictures need a window that is really on screen, and show()
        // alone does not wait for that.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void cleanup()
    {
        // The window goes first, while the folder its series points to still exists. Resetting dir
        // then deletes the folder with its files.
        form.reset();
        dir.reset();
    }

    void captionsAreDrawnAsTyped_data()
    {
        // Under Qt's shortcut rules "&Klasse" would lose its ampersand and underline the K, and
        // "A&&B" would show a single one. The rows put the character in the middle, doubled, in
        // front and at the end.
        QTest::addColumn<QString>("caption");
        QTest::newRow("blank ampersand blank") << "Lob & Tadel";
        QTest::newRow("double") << "A&&B";
        QTest::newRow("before a letter") << "&Klasse";
        QTest::newRow("last") << "Noten&";
    }

    // An "&" is a character like any other, not the mark of a shortcut.
    void captionsAreDrawnAsTyped()
    {
        QFETCH(QString, caption);
        Questions({caption});
        NewSeries();
        auto* label = W<QLabel>(QStringLiteral("Label1"));
        QCOMPARE(label->text(), caption);
        // The sheet keeps its own copy of the caption in Windows-1252 bytes, so the stored text is
        // checked apart from what the label shows.
        QCOMPARE(zettlon::testing::SheetOf(form.get()).TextSlot(1).Caption, zettlon::ui::ToCp1252(caption));
        const QFontMetrics metrics = label->fontMetrics();
        // If the label were narrower than the text, its end would be cut off and the ink measured
        // below would say nothing about the ampersands.
        QVERIFY(label->width() >= metrics.horizontalAdvance(caption));
        // Ink reaches to the end of the whole caption, every "&" drawn...
        const QList<int> inked = InkedColumns(label);
        QVERIFY(!inked.isEmpty());
        // chopped(1) leaves out the last character, so the limit is the column where that
        // character begins. For "Noten&" ink must reach at least the width of "Noten".
        QVERIFY2(inked.last() >= metrics.horizontalAdvance(caption.chopped(1)),
                 qPrintable(QStringLiteral("ink ends at %1").arg(inked.last())));
        // ... and stands where each "&" stands.
        for (qsizetype at = caption.indexOf(QLatin1Char('&')); at >= 0;
             at = caption.indexOf(QLatin1Char('&'), at + 1)) {
            // The "&" takes the columns from the width of the text before it up to the width
            // including it. In "A&&B" the two spans are "A" to "A&" and "A&" to "A&&". This counts
            // on the text starting at column 0 of the label.
            const int from = metrics.horizontalAdvance(caption.left(at));
            const int to = metrics.horizontalAdvance(caption.left(at + 1));
            QVERIFY2(std::any_of(inked.cbegin(), inked.cend(), [&](int x) { return x >= from && x < to; }),
                     qPrintable(QStringLiteral("no ink for the \"&\" at %1").arg(at)));
        }
        QCOMPARE(QAccessible::queryAccessibleInterface(W(QStringLiteral("Edit1")))->text(QAccessible::Name), caption);
    }

    // clang-format off: a table, a row a line
    void controlCharactersBecomeBlanks_data()
    {
        // An empty frame means that the field is looked up from the window itself, which is how
        // the answer field is reached.
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("field");
        QTest::newRow("answer") << ""
                                << "Edit1";
        QTest::newRow("text question") << "Frame21"
                                       << "Edit2";
        QTest::newRow("yes/no question") << "Frame31"
                                         << "Edit15";
        QTest::newRow("index") << "Frame61"
                               << "Edit1";
    }
    // clang-format on

    void controlCharactersBecomeBlanks()
    {
        QFETCH(QString, frame);
        QFETCH(QString, field);
        Questions({QStringLiteral("Klasse")});
        NewSeries();
        auto* edit = W<QLineEdit>(field, frame.isEmpty() ? nullptr : qPrintable(frame));
        // NUL, escape, tab and delete each become one blank, the two U+0001 become two, and CR LF
        // together becomes one. That gives "a b c d e  f g", with two blanks between e and f.
        edit->insert(QStringLiteral("a") + QChar(0) + QStringLiteral("b\u001Bc\td\u007Fe\u0001\u0001f\r\ng"));
        QCOMPARE(edit->text(), QStringLiteral("a b c d e  f g"));
        const QString tip = edit->toolTip();
        // U+0001 was entered twice but may be named once only, hence a count of exactly 1 for each
        // code.
        for (const char* code : {"U+0000", "U+001B", "U+0009", "U+007F", "U+0001"})
            QVERIFY2(tip.count(QLatin1String(code)) == 1, qPrintable(tip));
        // Line breaks turn into a blank as well, but the note does not mention them.
        QVERIFY2(!tip.contains(QStringLiteral("U+000D")) && !tip.contains(QStringLiteral("U+000A")), qPrintable(tip));
        QVERIFY2(tip.size() <= 90, qPrintable(tip));
        // An emptied field starts its note afresh.
        edit->clear();
        QVERIFY(edit->toolTip().isEmpty());
        // A control character becomes a blank, a printable one outside Windows-1252 a question
        // mark. The note has to name both, and no longer the U+0000 of the first insertion.
        edit->insert(QStringLiteral("\u001Bx\u0100"));
        QCOMPARE(edit->text(), QStringLiteral(" x?"));
        QVERIFY2(!edit->toolTip().contains(QStringLiteral("U+0000")), qPrintable(edit->toolTip()));
        QVERIFY2(edit->toolTip().contains(QStringLiteral("U+001B")) &&
                     edit->toolTip().contains(QStringLiteral("U+0100")),
                 qPrintable(edit->toolTip()));
    }

    // No control byte reaches a record file, from an answer or from the preview.
    void recordFileHoldsNoControlBytes()
    {
        // The steps of Questions() are written out here because the caption goes in through
        // insert(), as pasted text would, where the helper uses setText().
        Click("Button1", "Frame41");
        Field("Frame21", 1)->insert(QStringLiteral("Kl\tasse"));
        Click("Button1", "Frame21");
        Click("Button1", "Frame31");
        QCOMPARE(Field("Frame21", 1)->text(), QStringLiteral("Kl asse"));
        NewSeries();
        W<QLineEdit>(QStringLiteral("Edit1"))->insert(QStringLiteral("9\u0007b"));
        // Puts the listing into the preview. The text added below has to come after it, as this
        // click is what brings in the lines that the file begins with.
        Click("Button1");
        auto* memo = W<QPlainTextEdit>(QStringLiteral("Memo1"));
        // textCursor() hands out a copy, so the moved cursor must be set again before the
        // insertion lands behind the listing.
        QTextCursor end = memo->textCursor();
        end.movePosition(QTextCursor::End);
        memo->setTextCursor(end);
        // Expected in the file: "x y", a line break, "z w" with two blanks for U+001F and U+007F,
        // another break for U+2028, then "v".
        memo->insertPlainText(QStringLiteral("x\u0000y\r\nz\u000Bw\u001F\u007F\u2028v"));
        QVERIFY(memo->toolTip().contains(QStringLiteral("U+0000")));
        QVERIFY(memo->toolTip().contains(QStringLiteral("U+000B")));
        QVERIFY(!memo->toolTip().contains(QStringLiteral("U+2028")));
        Click("Button3");
        const std::string file = ReadFile(dir->filePath(QStringLiteral("E1.txt")));
        // Compared byte for byte: every line break in the file is CR LF, whether it came from the
        // listing, from CR LF in the paste or from U+2028.
        QCOMPARE(file, std::string("Die Auflistung der Daten beginnt.\r\nKl asse = 9 b\r\n\r\n"
                                   "Die Auflistung der Daten ist beendet.\r\nx y\r\nz w  \r\nv"));
    }

    // However much is pasted, the tool tip names each replaced character once
    // and stays short; the text itself is kept whole.
    // clang-format off: a table, a row a line
    void toolTipStaysShort_data()
    {
        // first is the code point at which Foreign() starts. The row beyond the 16-bit range
        // enters 200000 characters as 400000 UTF-16 units, yet each must give a single question
        // mark.
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("first");
        QTest::newRow("answer, 20000 characters") << "Edit1" << 20000 << 0x100;
        QTest::newRow("answer, 200000 beyond the 16-bit range") << "Edit1" << 200000 << 0x10000;
        QTest::newRow("preview, 20000 characters") << "Memo1" << 20000 << 0x100;
    }
    // clang-format on

    void toolTipStaysShort()
    {
        QFETCH(QString, field);
        QFETCH(int, count);
        QFETCH(int, first);
        Questions({QStringLiteral("Klasse")});
        NewSeries();
        const QString pasted = Foreign(char32_t(first), count);
        // Fetched as a plain QWidget, since the rows name a QLineEdit or a QPlainTextEdit. The two
        // share no insertion method, hence the casts below.
        auto* widget = W(field);
        auto paste = [&] {
            if (auto* edit = qobject_cast<QLineEdit*>(widget))
                edit->insert(pasted);
            else
                qobject_cast<QPlainTextEdit*>(widget)->insertPlainText(pasted);
        };
        // Pasted twice, with control characters among the second time.
        paste();
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            edit->insert(QStringLiteral("\u0002"));
        else
            qobject_cast<QPlainTextEdit*>(widget)->insertPlainText(QStringLiteral("\u0002"));
        // The same characters come a second time and must not be named again.
        paste();
        const QString text = qobject_cast<QLineEdit*>(widget) ? qobject_cast<QLineEdit*>(widget)->text()
                                                              : qobject_cast<QPlainTextEdit*>(widget)->toPlainText();
        // Two pastes of 20000 and the control character make 40001 characters, more than the 32767
        // a QLineEdit takes by default. The comparison therefore also fails if the field cuts the
        // text.
        QCOMPARE(text, QString(count, QLatin1Char('?')) + QLatin1Char(' ') + QString(count, QLatin1Char('?')));
        const QString tip = widget->toolTip();
        const QStringList lines = tip.split(QLatin1Char('\n'));
        // Two kinds of replacement give two lines. The first ends in an ellipsis because it cannot
        // list every foreign character within 90, and the limit holds for each line by itself.
        QVERIFY2(lines.size() == 2, qPrintable(tip));
        for (const QString& line : lines)
            QVERIFY2(line.size() <= 90, qPrintable(line));
        // At least four hexadecimal digits, filled up with zeros: 0x100 gives U+0100, 0x10000
        // gives U+10000.
        const QString firstCode = QStringLiteral("U+%1").arg(first, 4, 16, QLatin1Char('0')).toUpper();
        QVERIFY2(tip.count(firstCode) == 1, qPrintable(tip));
        QVERIFY2(tip.count(QStringLiteral("U+0002")) == 1, qPrintable(tip));
        QVERIFY2(lines[0].endsWith(QStringLiteral("\u2026")), qPrintable(tip));
    }

    // clang-format off: a table, a row a line
    void fieldsAndScreensHaveNames_data()
    {
        // For the rows of fields, frame is the screen that holds them. For the rows of screens it
        // is empty and name is the screen itself.
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("index field") << "Frame61"
                                     << "Edit1"
                                     << "Höchster Index:";
        QTest::newRow("base path") << ""
                                   << "Edit26"
                                   << "Speicherpfad";
        QTest::newRow("number") << ""
                                << "Edit27"
                                << "Nummer des Fragebogens";
        QTest::newRow("question 1") << "Frame21"
                                    << "Edit1"
                                    << "Frage 1:";
        QTest::newRow("question 25") << "Frame21"
                                     << "Edit25"
                                     << "Frage 25:";
        QTest::newRow("yes/no question 15") << "Frame31"
                                            << "Edit15"
                                            << "Frage 15:";
        QTest::newRow("welcome") << ""
                                 << "Frame41"
                                 << "Willkommen bei Zettlon";
        QTest::newRow("text questions") << ""
                                        << "Frame21"
                                        << "Textfragen eingeben";
        QTest::newRow("yes/no questions") << ""
                                          << "Frame31"
                                          << "Ja/Nein-Fragen eingeben";
        QTest::newRow("storage") << ""
                                 << "Frame51"
                                 << "Festlegen des Speicherpfades und des Dateinamens";
        QTest::newRow("index") << ""
                               << "Frame61"
                               << "Eingabe des aktuellen Index";
        QTest::newRow("teacher info") << ""
                                      << "Frame71"
                                      << "Info zum Beantworten der Fragen";
        QTest::newRow("student info") << ""
                                      << "Frame81"
                                      << "Info zum Beantworten der Fragen";
    }
    // clang-format on

    void fieldsAndScreensHaveNames()
    {
        QFETCH(QString, frame);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QWidget* w = W(name, frame.isEmpty() ? nullptr : qPrintable(frame));
        // Nothing is clicked beforehand, so the names have to be in place from the start, also on
        // screens that have not been shown yet.
        QCOMPARE(QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name), expected);
    }

    // The answer fields bear the questions' names. (That a screen reader
    // which keeps names is told of a change needs a real accessibility
    // bridge: the end-to-end screen reader test.)
    void answerNamesFollowTheQuestions()
    {
        Questions({QStringLiteral("Klasse"), QStringLiteral("Alter")});
        NewSeries();
        auto name = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
        QCOMPARE(name(W(QStringLiteral("Edit1"))), QStringLiteral("Klasse"));
        QCOMPARE(name(W(QStringLiteral("Edit2"))), QStringLiteral("Alter"));

        // Returns to the welcome screen with the free survey still chosen, which lets Questions()
        // run a second time on the same window. The first name must then be the new caption and
        // not the old one.
        Click("Button6");
        Questions({QStringLiteral("Lob & Tadel"), QStringLiteral("Alter")});
        NewSeries();
        QCOMPARE(name(W(QStringLiteral("Edit1"))), QStringLiteral("Lob & Tadel"));
        QCOMPARE(name(W(QStringLiteral("Edit2"))), QStringLiteral("Alter"));

        // A built-in survey names them by its keys.
        Click("Button6");
        // The window has radio buttons of the same name outside the wizard, so the frame is needed
        // to reach the choice of survey.
        Click(W<QAbstractButton>(QStringLiteral("RadioButton2"), "Frame41"));
        Click("Button1", "Frame41");
        // Leaving the info screen defines the survey. The answer fields have their names from then
        // on, before any series is begun.
        Click("Button1", "Frame71");
        QCOMPARE(name(W(QStringLiteral("Edit1"))), QStringLiteral("TanNummer"));
    }
};

ZETTLON_WINDOW_TEST_MAIN(TextTest)

#include "TextTest.moc"
