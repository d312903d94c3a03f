// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The evaluation window on real record files in a folder with a Greek and
// Cyrillic name: its table, sorting, filter and copy, the summaries and their
// picture, the cross table, the problems, the double entry, the live update
// and the refusal to write over a record.

#include "Chart.h"
#include "FrozenTable.h"
#include "MainWindow.h"
#include "Modal.h"
#include "Printing.h"
#include "SeriesModel.h"
#include "Sheet.h"
#include "Tool.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numeric>

#ifndef _WIN32
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#endif

using namespace zettlon::auswertung;
namespace fs = std::filesystem;

namespace {

// Record, the LF file in init and the thirty-question series are all built around these two lines,
// so a change of wording here reaches every well-formed record the tests write. Ergebniss6.txt has
// neither of them and is thereby the faulty file.
const std::string kFirst = "Die Auflistung der Daten beginnt.";
const std::string kLast = "Die Auflistung der Daten ist beendet.";

// A record as the window program writes it (Windows-1252, CR LF).
std::string Record(std::initializer_list<std::string> answers)
{
    // The answers are raw bytes, not UTF-8: "W\xFCnsche" carries the single Windows-1252 byte for
    // ü. One empty line parts the last answer from the closing line, so a single "Klasse = 9b"
    // gives the opening line, the answer, an empty line and the closing line, each ended by CR LF.
    std::string text = kFirst + "\r\n";
    for (const auto& a : answers)
        text += a + "\r\n";
    return text + "\r\n" + kLast + "\r\n";
}

// The checks leave this helper only, not the test that calls it: a failed write marks the test as
// failed, but the caller runs on with its next statement.
void Put(const QString& path, const std::string& bytes)
{
    // Opened without the text flag, so that CR LF and lone LF arrive on the disk as the test
    // spelled them. Truncating matters where a test puts new content into an existing file.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
}

// The processor time of the calling thread, where the system tells it (0 elsewhere).
qint64 ThreadNanoseconds()
{
#ifndef _WIN32
    // This clock runs only while the calling thread is on a processor. Time spent waiting or
    // pushed aside by other programs is not in it, so the difference of two readings is the work
    // of the thread itself.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // The seconds are widened before the multiplication, so that the product cannot overflow a
    // narrower time type: 1 s and 500,000,000 ns give 1,500,000,000.
    return static_cast<qint64>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
#else
    return 0;
#endif
}

// The bytes come back unchanged. A file that cannot be opened and an empty file both give an empty
// string, so a caller that has to tell them apart must look for the file itself.
std::string Get(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

std::string Utf8(const QString& text)
{
    return text.toStdString();
}

// The parts of a zip file, read from its central directory: each part's name
// with the checksum and size of its unpacked content. Two workbooks with the
// same parts hold the same sheets, whatever their packing.
std::map<std::string, std::pair<quint32, quint32>> ZipParts(const std::string& zip)
{
    // Zip numbers are little-endian, so the loop starts at the highest byte: the bytes 34 12 (hex)
    // become 0x12 and then 0x1234. The cast to unsigned char keeps bytes from 0x80 on from being
    // sign-extended into the value, and at() throws instead of reading past the end.
    const auto word = [&zip](size_t at, int bytes) {
        quint32 value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(zip.at(at + static_cast<size_t>(i)));
        return value;
    };
    std::map<std::string, std::pair<quint32, quint32>> parts;
    // The record that closes a zip file is looked for from the back, since it stands at the end.
    // Its fixed part has 22 bytes; if it is absent or cut short, the map stays empty.
    const size_t end = zip.rfind(std::string("PK\x05\x06", 4));
    if (end == std::string::npos || end + 22 > zip.size())
        return parts;
    // Offset 10 of the closing record holds the number of entries, offset 16 the place where the
    // central directory starts.
    const quint32 count = word(end + 10, 2);
    size_t at = word(end + 16, 4);
    // An entry has 46 fixed bytes before its name. The loop also ends at the first place without
    // an entry's signature, so a damaged directory gives fewer parts and no invented ones.
    for (quint32 i = 0; i < count && at + 46 <= zip.size() && zip.compare(at, 4, "PK\x01\x02", 4) == 0; ++i) {
        const quint32 nameLength = word(at + 28, 2);
        const std::string name = zip.substr(at + 46, nameLength);
        // Offset 16 is the CRC-32 of the unpacked content and offset 24 its unpacked size. Neither
        // the packed size nor the time stamp is taken, because two runs may differ in those.
        parts[name] = {word(at + 16, 4), word(at + 24, 4)};
        // Behind the name follow an extra field and a comment whose lengths stand at offsets 30
        // and 32. For "xl/worksheets/sheet1.xml", 24 characters with neither of them, the next
        // entry begins 46 + 24 = 70 bytes on.
        at += 46 + nameLength + word(at + 30, 2) + word(at + 32, 2);
    }
    return parts;
}

// Answers the next modal dialog: a file dialog with the name typed and
// accepted, a message box read and closed.
struct TAnswers {
    // The texts of the message boxes in the order they came up. They pile up over the object's
    // life, so a test that counts them for one step clears the list first.
    QStringList Messages;
    QString FileToChoose;
    // Left empty, the dialog keeps the filter it came with. The save tests set it, as the
    // separator and the file's ending follow from the filter.
    QString FilterToChoose;
    TAnswers()
    {
        // The handler stays in place for the object's whole life and may answer many dialogs in a
        // row. It holds a pointer to this object, so the destructor puts an empty handler in its
        // place; a copy would leave it pointing at the first object.
        zettlon::ui::AnswerModals([this](QDialog& dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
                Messages << box->text();
                box->accept();
            } else if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
                if (!FilterToChoose.isEmpty())
                    files->selectNameFilter(FilterToChoose);
                files->selectFile(FileToChoose);
                // QFileDialog declares accept() protected, while it is public in QDialog. The call
                // through the base class still reaches the file dialog's own version, because the
                // function is virtual.
                static_cast<QDialog*>(files)->accept();
            } else {
                // A kind of dialog that no test expects is cancelled, so that it cannot hold up
                // the run waiting for a user.
                dialog.reject();
            }
        });
    }
    ~TAnswers() { zettlon::ui::AnswerModals({}); }
};

#ifndef _WIN32
// A tmpfs of the given size mounted on a folder for as long as it lives (as
// root only), and filled page by page until it takes no more.
class TDiskOfItsOwn {
public:
    // Mounting needs privileges the test may lack, so a failure is kept in Why instead of failing
    // here. The caller must ask Mounted() before it uses the folder, and skips the test otherwise.
    TDiskOfItsOwn(const QString& folder, const char* size) : FPath(folder.toLocal8Bit())
    {
        if (!QDir().mkpath(folder) || mount("tmpfs", FPath.constData(), "tmpfs", 0, size) != 0) {
            Why = QString::fromLocal8Bit(strerror(errno));
            // An empty path stands for "nothing mounted"; with it the destructor leaves the folder
            // alone.
            FPath.clear();
        }
    }
    // The result is dropped here. A test that wants to prove that no file is still held open calls
    // Unmount itself and checks what it returns.
    ~TDiskOfItsOwn() { Unmount(); }
    TDiskOfItsOwn(const TDiskOfItsOwn&) = delete;
    TDiskOfItsOwn& operator=(const TDiskOfItsOwn&) = delete;
    bool Mounted() const { return !FPath.isEmpty(); }
    // Fails while a file on it is still open.
    bool Unmount()
    {
        // The system refuses to unmount a file system in use. The path is then kept, so a later
        // call or the destructor can try again; after a success the path is empty and a second
        // call returns false.
        if (FPath.isEmpty() || umount(FPath.constData()) != 0)
            return false;
        FPath.clear();
        return true;
    }
    // Has to run after the files a test wants to find there are written, and before the test lists
    // the folder: the filler whose write failed may stay behind as an empty file.
    void FillUp() const
    {
        // tmpfs hands out whole pages, so fillers of 4096 bytes leave no remainder. On a disk of
        // 64 KiB with one small file already there, 15 of the 16 pages are left for f0 to f14.
        const std::string page(4096, 'x');
        for (int n = 0;; ++n) {
            std::ofstream filler(FPath.toStdString() + "/f" + std::to_string(n), std::ios::binary);
            filler.write(page.data(), static_cast<std::streamsize>(page.size()));
            // Without the flush the bytes could wait in the stream's buffer, and the full disk
            // would not show in the test that follows.
            filler.flush();
            if (!filler)
                break;
        }
    }
    QString Why;

private:
    QByteArray FPath;
};
#endif

// Takes the file URLs the window hands to the system's file manager.
class TUrlCatcher : public QObject {
    Q_OBJECT

public:
    QList<QUrl> Urls;
    // The handler counts for the whole process and finds its slot by the name "Open", so that name
    // must match the slot below. The destructor takes it out again, or later file URLs would go to
    // an object that is gone.
    TUrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    ~TUrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

public slots:
    void Open(const QUrl& url) { Urls << url; }
};

} // namespace

// Qt Test runs the private slots as tests: initTestCase once, init before every test and every row
// of its data, and a slot ending in _data to supply the rows of the slot with the same stem. Every
// row therefore starts with a fresh folder and opens its own window.
class TAuswertungTest : public QObject {
    Q_OBJECT

private:
    // Made in initTestCase and kept to the end of the run. When it goes, the folder is deleted
    // with all the tests left in it.
    std::unique_ptr<QTemporaryDir> FScratch;
    // The folder of the test that is running. init replaces it each time, so a path built with
    // In() belongs to the current test only.
    QString FFolder;

    // Joins with a forward slash, as Qt's own paths have it. Texts of the window and arguments of
    // the console program carry the system's separators, so comparisons with them go through
    // Native().
    QString In(const QString& name) const { return FFolder + QLatin1Char('/') + name; }
    // A path as the window and the console program name it.
    static QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

    // The window with the series open, read to its end.
    std::unique_ptr<TMainWindow> Open(const QString& file)
    {
        // Gives a null pointer when the series is not there within ten seconds; the caller checks
        // it with QVERIFY before anything else.
        auto window = std::make_unique<TMainWindow>();
        window->show();
        window->OpenSeries(file);
        // Both conditions count: the window must have stopped reading and must have a sheet. This
        // works for the first series of a window only; once a sheet is there, tests wait for the
        // SheetShown signal instead.
        if (!QTest::qWaitFor([&] { return !window->Busy() && window->Model()->Sheet(); }, 10000))
            return nullptr;
        return window;
    }

private slots:
    void initTestCase()
    {
        // Inside the build folder, never elsewhere.
        FScratch = std::make_unique<QTemporaryDir>(QStringLiteral(ZETTLON_TEST_SCRATCH "/auswertung-XXXXXX"));
        QVERIFY(FScratch->isValid());
    }

    void init()
    {
        // The counter outlives the test objects' calls, so no two tests or data rows share a
        // folder, and files that one of them added cannot turn up in the next one's series.
        static int n = 0;
        FFolder = FScratch->filePath(QStringLiteral("Umfrage Ωμέγα Учитель %1").arg(++n));
        QVERIFY(QDir().mkpath(FFolder));
        // Most expected numbers below come from these files. Klasse is 9b, 10a, 9b, 9B in the
        // records 1, 2, 3, 5; Alter is 15, 9, 100 and missing; Raucher is Nein, Ja, missing, Nein.
        // That makes four records, a gap at 4 and a faulty 6. A changed answer here changes
        // sorting, summaries, cross table and comparison alike.
        Put(In("Ergebniss1.txt"), Record({"Klasse = 9b", "Alter = 15", "W\xFCnsche = mehr Sport", "Raucher = Nein"}));
        Put(In("Ergebniss2.txt"),
            Record({"Klasse = 10a", "Alter = 9", "W\xFCnsche = \"Ruhe\"; Pausen", "Raucher = Ja"}));
        // Edited in the preview: LF line ends, the last one removed; a control character.
        Put(In("Ergebniss3.txt"), kFirst + "\nKlasse = 9b\nAlter = 100\nW\xFCnsche = Tab\there\x01\n\n" + kLast);
        // Its Klasse differs from 9b in case alone, which tells counting (apart) from filtering
        // (together). Alter and Wünsche are missing, so this record also stands for the unanswered
        // question.
        Put(In("Ergebniss5.txt"), Record({"Klasse = 9B", "Raucher = Nein"}));
        // Fails at its first line, yet its name still makes it a file of the series: it is listed
        // among the problems and may not be written over.
        Put(In("Ergebniss6.txt"), "kein Fragebogen\r\n");
        // Has no number in its name and belongs to no record of the series; the dialog test opens
        // it to get a series without records.
        Put(In("notizen.txt"), "nichts\r\n");
    }

    void SeriesNamedByAnyOfItsFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("series");
        QTest::newRow("a record") << "/a/Ergebniss7.txt"
                                  << "/a/Ergebniss";
        // The minus sign belongs to the number and goes with it; otherwise the series would be
        // called "Ergebniss-".
        QTest::newRow("a negative number") << "/a/Ergebniss-3.txt"
                                           << "/a/Ergebniss";
        QTest::newRow("the name chosen at the start") << "/a/Ergebniss.txt"
                                                      << "/a/Ergebniss.txt";
        // The number 7 is written without a leading zero, so 07 is not taken for a record's number
        // and the whole path, ending included, names the series.
        QTest::newRow("not the program's decimal form") << "/a/Ergebniss07.txt"
                                                        << "/a/Ergebniss07.txt";
        QTest::newRow("a base path") << "/a/Ergebniss"
                                     << "/a/Ergebniss";
        // With nothing before the number the series' own name is empty, and only the folder with
        // its separator is left.
        QTest::newRow("digits only") << "/a/12.txt"
                                     << "/a/";
    }
    void SeriesNamedByAnyOfItsFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, series);
        // Both sides are brought to the system's separators, so the same rows hold on Windows too.
        QCOMPARE(QString::fromStdString(SeriesOfFile(Utf8(Native(file)))), Native(series));
    }

    void TableHoldsTheRecordsAsTheyStand()
    {
        const auto window = Open(In("Ergebniss2.txt"));
        QVERIFY(window);
        auto* model = window->Model();
        // Rows are counted by records read, not by their numbers: row 3 holds record 5, because 4
        // is missing and 6 is faulty. The five columns are the number and the four questions.
        QCOMPARE(model->rowCount(), 4);
        QCOMPARE(model->columnCount(), 5);
        QStringList headers;
        for (int c = 0; c < model->columnCount(); ++c)
            headers << model->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, QStringList({"Nummer", "Klasse", "Alter", "Wünsche", "Raucher"}));
        QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("1"));
        QCOMPARE(model->index(3, 0).data().toString(), QStringLiteral("5"));
        QCOMPARE(model->index(1, 3).data().toString(), QStringLiteral("\"Ruhe\"; Pausen"));
        // Control characters shown as their pictures; a missing answer empty.
        QCOMPARE(model->index(2, 3).data().toString(), QStringLiteral("Tab\u2409here\u2401"));
        // Record 3 has no line for Raucher.
        QCOMPARE(model->index(2, 4).data().toString(), QString());
        // The title names the series, without the number of the file through which it was opened.
        QCOMPARE(window->windowTitle(), Native(In("Ergebniss")) + QStringLiteral(" – Zettlon Auswertung"));
        QCOMPARE(window->StatusText()->text(), QStringLiteral("4 Fragebögen, 1 fehlerhafte Datei, 1 fehlende Nummer"));
        // The number column stays in view, whatever is scrolled.
        auto* frozen = window->Table()->Frozen();
        // The frozen table lies over the main one and shows column 0 alone, all others being
        // hidden in it.
        QVERIFY(frozen->isVisible());
        QVERIFY(!frozen->isColumnHidden(0));
        QVERIFY(frozen->isColumnHidden(1));
        // Exactly as wide as the column it covers, after the columns took
        // their contents' widths: no strip of it over the next column's cells.
        auto* table = window->Table();
        QCOMPARE(frozen->width(), table->columnWidth(0));
        // QRect's right() is the last pixel inside, one less than left plus width; hence the 1
        // added to reach the edge where column 1 begins.
        QCOMPARE(frozen->geometry().right() + 1, table->viewport()->x() + table->columnViewportPosition(1));
        table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum());
        // At the far end of the scroll range the columns below have moved, so the frozen one is
        // measured against the table's frame and no longer against column 1.
        QCOMPARE(frozen->geometry().left(), table->frameWidth());
        QCOMPARE(frozen->width(), table->columnWidth(0));
    }

    void SortsNumbersAsNumbersAndTextsAsTexts_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("numbers");
        // The ages are 9, 15 and 100. Compared as text they would come as 100, 15, 9 and give
        // 3,1,2 here, so this row tells the two ways apart.
        QTest::newRow("Alter ascending, missing last") << 2 << int(Qt::AscendingOrder) << "2,1,3,5";
        // Not the ascending order turned round: that would begin with record 5, whose age is
        // missing. A missing answer goes last in both directions.
        QTest::newRow("Alter descending, missing last") << 2 << int(Qt::DescendingOrder) << "3,1,2,5";
        QTest::newRow("Klasse ascending, case apart") << 1 << int(Qt::AscendingOrder) << "2,1,3,5";
        QTest::newRow("Nummer descending") << 0 << int(Qt::DescendingOrder) << "5,3,2,1";
    }
    void SortsNumbersAsNumbersAndTextsAsTexts()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QString, numbers);
        const auto window = Open(In("Ergebniss.txt"));
        QVERIFY(window);
        window->Table()->sortByColumn(column, Qt::SortOrder(order));
        QStringList shown;
        for (int r = 0; r < window->Model()->rowCount(); ++r)
            shown << window->Model()->index(r, 0).data().toString();
        // 10a before 9b as text (the collation of the user's language); 9b and 9B in the order read.
        if (column == 1)
            QCOMPARE(shown.first(), QStringLiteral("2"));
        else
            QCOMPARE(shown.join(QLatin1Char(',')), numbers);
    }

    void FilterFindsTextInAnyCellWhateverItsCase()
    {
        const auto window = Open(In("Ergebniss1.txt"));
        QVERIFY(window);
        // Typed key by key into the field, as a user would. It finds the records 1 and 3 with 9b
        // and record 5 with 9B.
        QTest::keyClicks(window->FilterField(), QStringLiteral("9B"));
        QCOMPARE(window->Model()->rowCount(), 3);
        // This is the name of a question, and no cell contains it: the headings are not searched.
        window->FilterField()->setText(QStringLiteral("WÜNSCHE"));
        QCOMPARE(window->Model()->rowCount(), 0);
        window->FilterField()->setText(QStringLiteral("SPORT"));
        QCOMPARE(window->Model()->rowCount(), 1);
        QCOMPARE(window->Model()->index(0, 0).data().toString(), QStringLiteral("1"));
        QVERIFY(window->StatusText()->text().endsWith(QStringLiteral("gefiltert: 1 Zeile")));
        window->FilterField()->clear();
        QCOMPARE(window->Model()->rowCount(), 4);
    }

    void CopiesCellsAsTabSeparatedText()
    {
        const auto window = Open(In("Ergebniss1.txt"));
        QVERIFY(window);
        auto* table = window->Table();
        // Sorted first, so that the copy shows whether it follows the rows on the screen or the
        // order of the records.
        table->sortByColumn(2, Qt::DescendingOrder); // 3 (100), 1 (15), 2 (9), 5
        table->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // Rows 0 to 2 and columns 0 to 3; record 5 and the column Raucher stay outside and must
        // not appear in the copy.
        table->selectionModel()->select(QItemSelection(window->Model()->index(0, 0), window->Model()->index(2, 3)),
                                        QItemSelectionModel::Select);
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        // Here the characters themselves are copied, not the pictures the table shows for them. A
        // cell with a tab or a quotation mark is put in quotes and its own quotation marks are
        // doubled, so "Ruhe"; Pausen begins with three of them.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("3\t9b\t100\t\"Tab\there\u0001\"\r\n"
                                                                   "1\t9b\t15\tmehr Sport\r\n"
                                                                   "2\t10a\t9\t\"\"\"Ruhe\"\"; Pausen\"\r\n"));
        // Ctrl+A takes the whole table.
        QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        // Four line ends for four records, so no line of headings is copied along.
        QCOMPARE(QApplication::clipboard()->text().count(QStringLiteral("\r\n")), 4);
    }

    void SummariesCountEveryAnswer()
    {
        const auto window = Open(In("Ergebniss1.txt"));
        QVERIFY(window);
        const auto& sheet = *window->Model()->Sheet();
        const auto smoker = Summarize(sheet, sheet.ColumnOf("Raucher"));
        // Raucher holds nothing but Ja and Nein, which makes it a yes/no question. Its tallies
        // keep the order Ja, Nein even though Nein is the more frequent answer.
        QVERIFY(smoker.YesNo);
        QCOMPARE(smoker.Total, 4);
        QCOMPARE(smoker.Tallies[0].Count, 1); // Ja
        QCOMPARE(smoker.Tallies[1].Count, 2); // Nein
        QCOMPARE(smoker.Unanswered(), 1);
        const auto form = Summarize(sheet, sheet.ColumnOf("Klasse"));
        QVERIFY(!form.YesNo);
        // 9b and 9B are counted apart. The most frequent answer comes first, and equal counts keep
        // the order in which the answers were met, so 10a of record 2 precedes 9B of record 5.
        QCOMPARE(form.Tallies.size(), size_t(3));
        QCOMPARE(QString::fromStdString(form.Tallies[0].Answer), QStringLiteral("9b"));
        QCOMPARE(form.Tallies[0].Count, 2);
        QCOMPARE(QString::fromStdString(form.Tallies[1].Answer), QStringLiteral("10a")); // first met of the ones
        const auto bars = BarsOf(Summarize(sheet, sheet.ColumnOf("Alter")));
        QCOMPARE(bars.size(), size_t(4)); // three ages and "ohne Antwort"
        QCOMPARE(bars.back().Label, QStringLiteral("ohne Antwort"));
        QCOMPARE(bars.back().Count, 1);
    }

    void YesNoPictureHasItsBarsByTheirCounts()
    {
        const auto window = Open(In("Ergebniss1.txt"));
        QVERIFY(window);
        window->Question()->setCurrentText(QStringLiteral("Raucher"));
        QCOMPARE(window->Chart()->Question(), QStringLiteral("Raucher"));
        // The first round measures the picture made for copying and saving, the second the widget
        // as it is painted on the screen.
        for (const qreal ratio : {1.0, 2.0}) {
            QImage picture = window->Chart()->Picture();
            picture.setDevicePixelRatio(1);
            if (ratio == 2.0) {
                // As the window shows it, once laid out for the summary chosen.
                auto* chart = window->Chart();
                QTRY_VERIFY(chart->height() >= chart->heightForWidth(chart->width()));
                picture = chart->grab().toImage();
            }
            // The length of each bar, in pixels of its colour, on the row where it is longest.
            const auto longest = [&](unsigned colour) {
                // Counts all pixels of exactly this colour in a row, whether or not they touch,
                // and keeps the best row. The mask drops the alpha byte; a blended edge pixel has
                // another colour and is not counted, which the tolerances below allow for.
                int best = 0;
                for (int y = 0; y < picture.height(); ++y) {
                    int run = 0;
                    for (int x = 0; x < picture.width(); ++x)
                        if ((picture.pixel(x, y) & 0xffffff) == colour)
                            ++run;
                    best = std::max(best, run);
                }
                return best;
            };
            const int yes = longest(YesColour), no = longest(NoColour), none = longest(NoAnswerColour);
            // Without this a picture lacking the bars would pass: three lengths of 0 satisfy both
            // proportions below.
            QVERIFY2(yes > 10, qPrintable(QString::number(yes)));
            const QString lengths = QStringLiteral("at %1: Ja %2, Nein %3, ohne Antwort %4 pixels in %5x%6")
                                        .arg(ratio)
                                        .arg(yes)
                                        .arg(no)
                                        .arg(none)
                                        .arg(picture.width())
                                        .arg(picture.height());
            // The counts are Ja 1, Nein 2 and unanswered 1, so the bar for Nein is twice as long
            // as the one for Ja. Rounding to whole pixels may shift this by up to 2.
            QVERIFY2(std::abs(no - 2 * yes) <= 2, qPrintable(lengths));
            QVERIFY2(std::abs(none - yes) <= 1, qPrintable(lengths));
        }
        // Copied as a picture when it has the keyboard.
        window->Chart()->setFocus();
        window->Copy();
        QCOMPARE(QApplication::clipboard()->image().isNull(), false);
    }

    void CrossTableCountsEachPair()
    {
        const auto window = Open(In("Ergebniss1.txt"));
        QVERIFY(window);
        const auto& sheet = *window->Model()->Sheet();
        const auto cross = CrossTabulate(sheet, sheet.ColumnOf("Klasse"), sheet.ColumnOf("Raucher"));
        QCOMPARE(cross.RowAnswers, (std::vector<std::string>{"9b", "10a", "9B"}));
        QCOMPARE(cross.ColumnAnswers, (std::vector<std::string>{"Ja", "Nein", "ohne Antwort"}));
        // Row by row: 9b has record 1 with Nein and record 3 without an answer (0, 1, 1), 10a has
        // record 2 with Ja (1, 0, 0), 9B has record 5 with Nein (0, 1, 0).
        QCOMPARE(cross.Counts, (std::vector<std::int64_t>{0, 1, 1, 1, 0, 0, 0, 1, 0}));
        QCOMPARE(cross.RowTotal(0), 2);
        QCOMPARE(cross.ColumnTotal(1), 2);
        QCOMPARE(cross.Total(), 4);
        // In the window with row percentages and totals.
        window->CrossRows()->setCurrentText(QStringLiteral("Klasse"));
        window->CrossColumns()->setCurrentText(QStringLiteral("Raucher"));
        auto* table = window->Cross();
        // Three answers and the row of totals; the columns grow by one in the same way.
        QCOMPARE(table->rowCount(), 4);
        QCOMPARE(table->columnCount(), 4);
        // One of the two records with 9b, hence 50 per cent of its row. The space before the sign
        // is a non-breaking one and has to be spelled that way to match.
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("1 (50,0\u00A0%)"));
        QCOMPARE(table->item(3, 3)->text(), QStringLiteral("4 (100,0\u00A0%)"));
        QCOMPARE(table->horizontalHeaderItem(3)->text(), QStringLiteral("Summe"));
        const QString saved = In("kreuz.csv");
        QVERIFY(window->SaveCross(saved, ';'));
        const std::string csv = Get(saved);
        // rfind with position 0 asks whether the text starts so. The file begins with the UTF-8
        // byte order mark and holds bare counts, without the percentages of the window.
        QVERIFY(csv.rfind("\xEF\xBB\xBFKlasse / Raucher;Ja;Nein;ohne Antwort;Summe\r\n9b;0;1;1;2\r\n", 0) == 0);
        QVERIFY(csv.find("Summe;1;2;1;4\r\n") != std::string::npos);
    }

    void ProblemsNameEveryFaultyFileAndGap()
    {
        const auto window = Open(In("Ergebniss1.txt"));
        QVERIFY(window);
        auto* list = window->Problems();
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(),
                 QStringLiteral("Hinweis: In der Reihe \"%1\" fehlt der Fragebogen 4.").arg(Native(In("Ergebniss"))));
        QVERIFY(list->item(1)->text().startsWith(
            QStringLiteral("Fehler: %1, Zeile 1: ").arg(Native(In("Ergebniss6.txt")))));
        QVERIFY(list->item(1)->text().endsWith(QStringLiteral("; Fragebogen 6 fehlt in der Tabelle.")));
        // The path kept under UserRole is what a double click goes by: the file itself for a
        // faulty record, the series' folder for a gap.
        QCOMPARE(list->item(1)->data(Qt::UserRole).toString(), Native(In("Ergebniss6.txt")));
        QCOMPARE(list->item(0)->data(Qt::UserRole).toString(), Native(FFolder));
        QCOMPARE(window->Tabs()->tabText(window->Tabs()->indexOf(list)), QStringLiteral("&Probleme (2)"));
#ifndef _WIN32
        // A file named as a record that is no regular file is named, not read.
        QCOMPARE(mkfifo(Utf8(In("Ergebniss7.txt")).c_str(), 0600), 0);
        // The spy is set up before the reading starts, so that the signal cannot slip by between
        // the two.
        QSignalSpy shown(window.get(), &TMainWindow::SheetShown);
        window->ReadAgain();
        QVERIFY(shown.wait(10000));
        // A pipe without a writer blocks whoever opens it for reading. That the new sheet arrived
        // at all shows that the kind of file was looked at before it was opened.
        QCOMPARE(list->count(), 3);
        QVERIFY(list->item(2)->text().contains(Native(In("Ergebniss7.txt"))));
        QCOMPARE(list->item(2)->data(Qt::UserRole).toString(), Native(In("Ergebniss7.txt")));
        QCOMPARE(window->Model()->rowCount(), 4);
#endif
    }

    void TabsBehindTheFirstShowTheirControlsAsTheyAreFirstChosen()
    {
        // Made only when first chosen: a tab chosen by its key shows its
        // controls in the same turn, not a page empty for a frame.
        TMainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A page without a layout is one whose controls are not made yet. Calling Cross() or
        // CrossRows() before this point could spoil the check, since asking for such a control
        // makes it.
        QVERIFY(!window.Tabs()->widget(1)->layout());
        QTest::keyClick(&window, Qt::Key_K, Qt::AltModifier);
        QCOMPARE(window.Tabs()->currentIndex(), 1);
        QVERIFY(window.Tabs()->widget(1)->layout());
        QVERIFY(window.CrossRows()->isVisible());
        QVERIFY(window.Cross()->isVisible());
        // No series is open in this window, so there are no questions to offer.
        QCOMPARE(window.CrossRows()->count(), 0);
        window.Tabs()->setCurrentIndex(3);
        QVERIFY(window.Differences()->isVisible());
        QCOMPARE(window.DifferenceSummary()->text(), QStringLiteral("Noch keine zweite Erfassung gewählt."));
    }

    void SplitIsTheSameWhetherTheTabsBehindTheFirstAreMadeOrNot()
    {
        // A window whose tabs behind the first are not made yet, and one
        // whose are, made before it was first laid out: the table and the
        // tabs take the same heights in both.
        TMainWindow later;
        later.show();
        QVERIFY(QTest::qWaitForWindowExposed(&later));
        QVERIFY(!later.Tabs()->widget(1)->layout());
        TMainWindow made;
        // Asking for the cross table makes its page. It has to happen before show(), so that the
        // controls are there when the window is first laid out.
        QVERIFY(made.Cross());
        made.show();
        QVERIFY(QTest::qWaitForWindowExposed(&made));
        QCOMPARE(made.size(), later.size());
        // Reaches the splitter as the parent of the tabs; its sizes are the table's height first
        // and the tabs' second.
        const auto split = [](TMainWindow& window) {
            return qobject_cast<QSplitter*>(window.Tabs()->parentWidget())->sizes();
        };
        QCOMPARE(split(later), split(made));
        // Four ninths of it the tabs', as when the window is resized.
        const auto tabs = [&](TMainWindow& window) {
            const auto sizes = split(window);
            // A share of the two heights without the splitter's handle: 500 and 400 pixels would
            // give 400 / 900, the four ninths asked for.
            return static_cast<double>(sizes.at(1)) / (sizes.at(0) + sizes.at(1));
        };
        QVERIFY2(std::abs(tabs(later) - 4.0 / 9) < 0.01, qPrintable(QString::number(tabs(later))));
        later.resize(later.width(), later.height() * 3 / 2);
        // Waited for, because the new size takes effect only as events are handled.
        QTRY_VERIFY2(std::abs(tabs(later) - 4.0 / 9) < 0.01, qPrintable(QString::number(tabs(later))));
        // The cross table's page then made takes the room kept for it.
        later.Tabs()->setCurrentIndex(1);
        QVERIFY(later.Cross()->isVisible());
        QVERIFY2(std::abs(tabs(later) - 4.0 / 9) < 0.01, qPrintable(QString::number(tabs(later))));
    }

    void DoubleClickOnAProblemShowsItsFolder()
    {
        const auto window = Open(In("Ergebniss1.txt"));
        QVERIFY(window);
        auto* list = window->Problems();
        // The list must be the tab in front, otherwise its rows are not visible and there is
        // nothing to click on.
        window->Tabs()->setCurrentWidget(list);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        TUrlCatcher catcher;
        const auto doubleClick = [list](int row) {
            // Scrolled to first, so that the middle of the row lies inside the viewport. The
            // clicks go to the viewport, the part of an item view that receives the mouse.
            list->scrollToItem(list->item(row));
            const QPoint at = list->visualItemRect(list->item(row)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        };
        // The gap (the series' folder) and the faulty record (its file's folder).
        QVERIFY(list->item(0)->text().startsWith(QStringLiteral("Hinweis: ")));
        doubleClick(0);
        QCOMPARE(catcher.Urls, QList<QUrl>{QUrl::fromLocalFile(FFolder)});
        QVERIFY(list->item(1)->text().startsWith(QStringLiteral("Fehler: ")));
        doubleClick(1);
        QCOMPARE(catcher.Urls, (QList<QUrl>{QUrl::fromLocalFile(FFolder), QUrl::fromLocalFile(FFolder)}));
        // A series without problems says so; that line names no folder.
        const QString clean = FFolder + QStringLiteral("/sauber");
        QVERIFY(QDir().mkpath(clean));
        Put(clean + QStringLiteral("/Ergebniss1.txt"), Record({"Klasse = 9b"}));
        // Open() cannot be used for a second series, since the window already has a sheet; the
        // signal tells when the new one is shown.
        QSignalSpy shown(window.get(), &TMainWindow::SheetShown);
        window->OpenSeries(clean + QStringLiteral("/Ergebniss1.txt"));
        QVERIFY(shown.wait(10000));
        QCOMPARE(list->count(), 1);
        QVERIFY(list->item(0)->text().startsWith(QStringLiteral("Keine Probleme")));
        catcher.Urls.clear();
        doubleClick(0);
        // An absence cannot be waited for, so a short time passes in which a wrongly opened folder
        // would still arrive.
        QTest::qWait(100);
        QCOMPARE(catcher.Urls, QList<QUrl>{});
    }

    void SavedTableIsTheConsoleProgramsTable_data()
    {
        QTest::addColumn<char>("separator");
        QTest::addColumn<QString>("option");
        // The window takes the character itself, the console program the text of its option, which
        // is the word "tab" for the tab.
        QTest::newRow("semicolon") << ';' << ";";
        QTest::newRow("comma") << ',' << ",";
        QTest::newRow("tab") << '\t' << "tab";
    }
    void SavedTableIsTheConsoleProgramsTable()
    {
        QFETCH(char, separator);
        QFETCH(QString, option);
        const auto window = Open(In("Ergebniss1.txt"));
        QVERIFY(window);
        const QString saved = In("tabelle.csv");
        QVERIFY(window->SaveTable(saved, separator));
        std::string out, err;
        zettlon::tabelle::Run({"--trennzeichen", Utf8(option), Utf8(Native(In("Ergebniss")))}, out, err);
        // Compared byte for byte, so separator, quoting, line ends and byte order mark must all
        // agree. The new file lies beside the records but is none of them, and so does not change
        // the series the console program reads.
        QCOMPARE(Get(saved), out);
        const QString report = In("bericht.html");
        QVERIFY(window->SaveReport(report));
        std::string console;
        zettlon::tabelle::Run({"--bericht", Utf8(In("konsole.html")), Utf8(Native(In("Ergebniss")))}, out, err);
        QCOMPARE(Get(report), Get(In("konsole.html")));
    }

#ifdef ZETTLON_WORKBOOK
    void WorkbookIsTheLibrarysWorkbook()
    {
        const auto window = Open(In("Ergebniss1.txt"));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        TAnswers answers;
        // Given without an ending; the file is found below as mappe.xlsx, the ending coming from
        // the filter chosen.
        answers.FileToChoose = In("mappe");
        answers.FilterToChoose = QStringLiteral("Excel-Arbeitsmappe (*.xlsx)");
        QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(answers.Messages.isEmpty());
        std::string out, err;
        // The run returns 1 for this series with its gap and its faulty file, though the workbook
        // is written all the same; it is read back below.
        QCOMPARE(zettlon::tabelle::Run({"-o", Utf8(In("konsole.xlsx")), Utf8(Native(In("Ergebniss")))}, out, err), 1);
        const std::string workbook = Get(In("mappe.xlsx"));
        QVERIFY(workbook.rfind("PK", 0) == 0);
        // The same parts with the same content; only the time of writing
        // in the document's properties may differ.
        auto ours = ZipParts(workbook);
        auto theirs = ZipParts(Get(In("konsole.xlsx")));
        // ZipParts gives an empty map for a file it cannot read, and two empty maps would be
        // equal. Finding the sheet in ours rules that out.
        QVERIFY(ours.count("xl/worksheets/sheet1.xml") == 1);
        QVERIFY(ours.erase("docProps/core.xml") == 1);
        QVERIFY(theirs.erase("docProps/core.xml") == 1);
        QVERIFY(ours == theirs);
        // Never over a record either.
        QVERIFY(!window->SaveWorkbook(In("Ergebniss2.txt")));
        QCOMPARE(answers.Messages.size(), 1);
    }
#endif

    void TableIsSavedThroughItsDialogWithTheFiltersSeparator()
    {
        const auto window = Open(In("Ergebniss1.txt"));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        TAnswers answers;
        answers.FileToChoose = In("komma");
        answers.FilterToChoose = QStringLiteral("CSV mit Komma (*.csv)");
        QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(answers.Messages.isEmpty());
        // The separator is never named to the window here: the commas and the ending .csv both
        // follow from the filter.
        const std::string csv = Get(In("komma.csv"));
        QVERIFY(csv.rfind("\xEF\xBB\xBFNummer,Klasse,Alter,Wünsche,Raucher\r\n", 0) == 0);
    }

    void NeverWritesOverARecord()
    {
        const auto window = Open(In("Ergebniss1.txt"));
        QVERIFY(window);
        TAnswers answers;
        const std::string before = Get(In("Ergebniss2.txt"));
        // By its own name, by another spelling of its folder, by a hard link and a symbolic link.
        const auto path = [](const QString& file) {
            // A path made from a plain string is read in the system's narrow encoding, which on
            // Windows need not be UTF-8. The detour over u8string keeps the Greek and Cyrillic
            // folder name whole.
            const std::string utf8 = Utf8(file);
            return fs::path(std::u8string(utf8.begin(), utf8.end()));
        };
        // A hard link is a second, equal name of the same file, with another ending and no number.
        // A check by name alone would let it through.
        fs::create_hard_link(path(In("Ergebniss2.txt")), path(In("zweiter Name.csv")));
        // Ergebniss6.txt is in the list because a faulty file of the series is protected like a
        // readable one.
        QStringList targets = {In("Ergebniss2.txt"), FFolder + QStringLiteral("/./Ergebniss2.txt"),
                               In("Ergebniss6.txt"), In("zweiter Name.csv")};
#ifndef _WIN32
        fs::create_symlink(path(In("Ergebniss2.txt")), path(In("verweis.csv")));
        targets << In("verweis.csv");
#endif
        for (const auto& target : targets) {
            QVERIFY2(!window->SaveTable(target, ';'), qPrintable(target));
            QVERIFY(!window->SaveReport(target));
            QVERIFY(!window->SavePdf(target));
        }
        QCOMPARE(Get(In("Ergebniss2.txt")), before);
        // One message for each refusal: three ways of saving for each target, 12 messages with
        // four targets and 15 with the symbolic link.
        QCOMPARE(answers.Messages.size(), targets.size() * 3);
        QVERIFY(answers.Messages.first().endsWith(
            QStringLiteral("ist eine Fragebogendatei der Reihe und wird nicht überschrieben.")));
        // A file beside the records is written.
        QVERIFY(window->SaveTable(In("Ergebniss.csv"), ';'));
    }

    void FailureToWriteIsReported()
    {
        const auto window = Open(In("Ergebniss1.txt"));
        QVERIFY(window);
        TAnswers answers;
        // The folder does not exist, so the file cannot even be created; the message says
        // "erstellt" here, where the full disk below gives "geschrieben".
        QVERIFY(!window->SaveTable(In("kein Ordner/tabelle.csv"), ';'));
        QCOMPARE(answers.Messages.size(), 1);
        QVERIFY(answers.Messages.first().startsWith(QStringLiteral("Die Datei \"%1\" kann nicht erstellt werden: ")
                                                        .arg(Native(In("kein Ordner/tabelle.csv")))));
    }

#ifndef _WIN32
    void SavesOntoAFullDiskFailWholly_data()
    {
        QTest::addColumn<bool>("full"); // a full disk, or else a file size limit
        QTest::addColumn<QString>("save");
        // Two causes by six kinds of file give twelve rows, each with its own folder and its own
        // disk.
        for (const bool full : {true, false})
            for (const char* save : {"Tabelle", "Arbeitsmappe", "Bericht", "Kreuztabelle", "Bild", "PDF"})
                QTest::addRow("%s, %s", full ? "full disk" : "file size limit", save) << full << QString(save);
    }
    void SavesOntoAFullDiskFailWholly()
    {
        QFETCH(bool, full);
        QFETCH(QString, save);
#ifndef ZETTLON_WORKBOOK
        if (save == QStringLiteral("Arbeitsmappe"))
            QSKIP("this build writes no workbook");
#endif
        if (geteuid() != 0)
            QSKIP("only root may mount a file system");
        const auto window = Open(In("Ergebniss1.txt"));
        QVERIFY(window);
        // A disk of its own, 64 KiB, filled page by page to the last byte.
        const QString disk = In("platte");
        TDiskOfItsOwn own(disk, "size=64k");
        if (!own.Mounted())
            QSKIP(qPrintable(QStringLiteral("no tmpfs may be mounted here: ") + own.Why));
        const QString earlier = disk + QStringLiteral("/früher");
        const QString fresh = disk + QStringLiteral("/neu");
        const std::string old = "die frühere Datei\r\n";
        // Written while there is still room; afterwards it stands for the file a failed save must
        // leave as it was.
        Put(earlier, old);
        if (full)
            own.FillUp();
        // Hidden and system files are listed too, so that a temporary file left beside the target
        // would be noticed.
        const QStringList before = QDir(disk).entryList(QDir::Files | QDir::Hidden | QDir::System);
        // Everything that is written here exceeds 100 bytes.
        rlimit limit{}, oldLimit{};
        // Only the soft limit is lowered, so it can be raised again after each save; the old
        // values are kept for that.
        getrlimit(RLIMIT_FSIZE, &oldLimit);
        limit = oldLimit;
        limit.rlim_cur = 100;
        // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, the
        // write fails with EFBIG instead, and that is the error the window has to report.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        // The limit holds for the whole process, the output of the test included. It is therefore
        // set just before the save and lifted right after it, before anything else writes.
        const auto saveTo = [&](const QString& file, bool limited) {
            if (limited)
                setrlimit(RLIMIT_FSIZE, &limit);
            bool saved = true;
            if (save == QStringLiteral("Tabelle"))
                saved = window->SaveTable(file, ';');
#ifdef ZETTLON_WORKBOOK
            else if (save == QStringLiteral("Arbeitsmappe"))
                saved = window->SaveWorkbook(file);
#endif
            else if (save == QStringLiteral("Bericht"))
                saved = window->SaveReport(file);
            else if (save == QStringLiteral("Kreuztabelle"))
                saved = window->SaveCross(file, ';');
            else if (save == QStringLiteral("Bild"))
                saved = window->SavePicture(file);
            else
                saved = window->SavePdf(file);
            setrlimit(RLIMIT_FSIZE, &oldLimit);
            return saved;
        };
        // The system's own wording for the error expected, so the test does not depend on the
        // language of the machine.
        const QString reason = QString::fromLocal8Bit(strerror(full ? ENOSPC : EFBIG));
        TAnswers answers;
        // A failed check leaves this lambda only, not the test. The messages are cleared first,
        // because the comparison wants exactly one of them.
        const auto failsWholly = [&](const QString& file, const QString& message) {
            answers.Messages.clear();
            QVERIFY2(!saveTo(file, !full), qPrintable(file));
            QCOMPARE(answers.Messages, QStringList{message});
            // The earlier file whole, no new one, nothing half-written beside them.
            QCOMPARE(Get(earlier), old);
            QCOMPARE(QDir(disk).entryList(QDir::Files | QDir::Hidden | QDir::System), before);
        };
        // The workbook is made in the temporary folder first: a limit on
        // the size of files stops it there.
        const QString made = QStringLiteral("Die Arbeitsmappe kann nicht geschrieben werden: %1.").arg(reason);
        // Once over the existing file and once under a new name: the first must keep its old
        // content, the second must not come into being.
        for (const QString& file : {earlier, fresh})
            failsWholly(
                file,
                save == QStringLiteral("Arbeitsmappe") && !full
                    ? made
                    : QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2.").arg(Native(file), reason));
        if (save == QStringLiteral("Arbeitsmappe") && full) {
            // And so does a full disk that holds the temporary folder.
            const QByteArray temporary = qgetenv("TMPDIR");
            qputenv("TMPDIR", QFile::encodeName(disk));
            failsWholly(fresh, made);
            if (temporary.isNull())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", temporary);
        }
        // From here on no save runs under the limit, so the usual handling of the signal can
        // return.
        std::signal(SIGXFSZ, oldHandler);
        // With room again, the same save writes the file.
        if (full)
            QVERIFY(QFile::remove(disk + QStringLiteral("/f0")) && QFile::remove(disk + QStringLiteral("/f1")) &&
                    QFile::remove(disk + QStringLiteral("/f2")) && QFile::remove(disk + QStringLiteral("/f3")));
        // The four fillers removed free 4 * 4096 = 16,384 bytes. The repeated save is tried for
        // the table, the cross table and the picture.
        if (save != QStringLiteral("Arbeitsmappe") && save != QStringLiteral("PDF") &&
            save != QStringLiteral("Bericht")) {
            QVERIFY(saveTo(earlier, false));
            QVERIFY(Get(earlier) != old);
        }
        // No file of a failed save is held open there either.
        QVERIFY(own.Unmount());
    }

    void FullDiskIsToldThroughTheSaveDialog()
    {
        if (geteuid() != 0)
            QSKIP("only root may mount a file system");
        const auto window = Open(In("Ergebniss1.txt"));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        const QString disk = In("platte");
        // Four pages, all taken by FillUp, as nothing else is written to this disk before.
        TDiskOfItsOwn own(disk, "size=16k");
        if (!own.Mounted())
            QSKIP(qPrintable(QStringLiteral("no tmpfs may be mounted here: ") + own.Why));
        own.FillUp();
        const QStringList before = QDir(disk).entryList(QDir::Files | QDir::Hidden | QDir::System);
        TAnswers answers;
        answers.FileToChoose = disk + QStringLiteral("/tabelle");
        answers.FilterToChoose = QStringLiteral("CSV mit Semikolon (*.csv)");
        QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(answers.Messages.size(), 1);
        // The full message is compared, with the ending .csv that the dialog's filter added to the
        // name typed.
        QCOMPARE(answers.Messages.first(),
                 QStringLiteral("Die Datei \"%1/tabelle.csv\" kann nicht geschrieben werden: %2.")
                     .arg(Native(disk), QString::fromLocal8Bit(strerror(ENOSPC))));
        QVERIFY(!QFile::exists(disk + QStringLiteral("/tabelle.csv")));
        // Neither the target nor a temporary file beside it has been left behind.
        QCOMPARE(QDir(disk).entryList(QDir::Files | QDir::Hidden | QDir::System), before);
    }
#endif

#ifdef ZETTLON_PRINT_MODULE_FILE
    void PrintingIsAModuleLoadedWhenTheUserPrints()
    {
        // Linux lists in this file every library mapped into the process. The first check below
        // holds only as long as nothing earlier in the same process has loaded the printing
        // library.
        const auto loaded = [] {
            QFile maps(QStringLiteral("/proc/self/maps"));
            return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6PrintSupport");
        };
        QVERIFY2(!loaded(), "the printing library comes with the window");
        QLibrary module(QStringLiteral(ZETTLON_PRINT_MODULE_FILE));
        QVERIFY2(module.load(), qPrintable(module.errorString()));
        // resolve() gives an untyped address, so the compiler cannot check it: the function in the
        // module must have exactly the signature TPrint states.
        const auto print = reinterpret_cast<TPrint>(module.resolve(kPrintFunction));
        QVERIFY(print);
        QVERIFY(loaded());

        QWidget parent;
        QStringList dialogs, saved;
        int painted = 0;
        TPrintJob job;
        job.Parent = &parent;
        job.Document = FFolder + QStringLiteral("/Ergebniss");
        // Stands in for showing the dialog: it notes the dialog's class and whether it belongs to
        // the window, and answers as if the user had cancelled. Neither SavePdf nor Paint may be
        // called after that.
        job.RunModal = [&](QDialog& dialog) {
            dialogs << QString::fromLatin1(dialog.metaObject()->className()) + u' ' +
                           (dialog.parentWidget() == &parent ? QStringLiteral("over the window") : QString());
            return static_cast<int>(QDialog::Rejected);
        };
        job.SavePdf = [&](const QString& file) { saved << file; };
        job.Paint = [&](QPagedPaintDevice&) { ++painted; };
        // Cancelled: nothing printed.
        print(job);
        QCOMPARE(dialogs, QStringList{QStringLiteral("QPrintDialog over the window")});
        QVERIFY(saved.isEmpty() && painted == 0);
    }
#endif

    void PdfAndPictureAreWritten()
    {
        const auto window = Open(In("Ergebniss1.txt"));
        QVERIFY(window);
        QVERIFY(window->SavePdf(In("übersicht.pdf")));
        QVERIFY(Get(In("übersicht.pdf")).rfind("%PDF-", 0) == 0);
        QVERIFY(window->SavePicture(In("bild.png")));
        QImage picture;
        QVERIFY(picture.load(In("bild.png")));
        // The chart's width is in logical pixels, the picture's in device pixels: 600 at a ratio
        // of 2 would make 1200.
        QCOMPARE(picture.width(), window->Chart()->width() * window->devicePixelRatio());
    }

    void PdfHasTheSummariesOnA4Pages()
    {
        // 30 yes/no questions: more summaries than one page holds.
        const QString folder = FFolder + QStringLiteral("/viele");
        QVERIFY(QDir().mkpath(folder));
        for (int n = 1; n <= 5; ++n) {
            std::vector<std::string> answers;
            std::string text = kFirst + "\r\n";
            // Nein where n + q is divisible by 3. With five records every question gets both
            // answers: question 1 has Nein in the records 2 and 5, question 3 in record 3 alone.
            // So each summary paints both bars, which the count of colours below relies on.
            for (int q = 1; q <= 30; ++q)
                text += "Frage " + std::to_string(q) + " = " + ((n + q) % 3 ? "Ja" : "Nein") + "\r\n";
            Put(folder + QStringLiteral("/E%1.txt").arg(n), text + "\r\n" + kLast + "\r\n");
        }
        const auto window = Open(folder + QStringLiteral("/E1.txt"));
        QVERIFY(window);
        QVERIFY(window->SavePdf(folder + QStringLiteral("/übersicht.pdf")));
        const QByteArray pdf = QByteArray::fromStdString(Get(folder + QStringLiteral("/übersicht.pdf")));
        QVERIFY(pdf.startsWith("%PDF-"));
        // Every page A4 (595 by 842 points), as many as the document counts.
        const QRegularExpression pageObject(QStringLiteral("/Type /Page\\b(?!s)[^>]*/MediaBox \\[([^\\]]*)\\]"));
        QStringList boxes;
        // Latin-1 turns each byte into one character, so the packed parts of the file pass through
        // without disturbing the search.
        for (auto it = pageObject.globalMatch(QString::fromLatin1(pdf)); it.hasNext();)
            boxes << it.next().captured(1);
        // With a single page the checks on how summaries spread over pages would have nothing to
        // look at.
        QVERIFY2(boxes.size() >= 2, qPrintable(QString::number(boxes.size())));
        QCOMPARE(boxes, QStringList(boxes.size(), QStringLiteral("0 0 595.000000 842.000000")));
        const auto count =
            QRegularExpression(QStringLiteral("/Type /Pages\\b[^>]*/Count (\\d+)")).match(QString::fromLatin1(pdf));
        QVERIFY(count.hasMatch());
        QCOMPARE(count.captured(1).toInt(), boxes.size());
        // The pages' drawings, unpacked: each summary's "Ja" and "Nein" bar
        // on the same page, every summary once, the pages filled in turn.
        const auto fills = [](const QByteArray& page, unsigned colour) {
            // Each fill colour set: three components from 0 to 1, then "scn".
            static const QRegularExpression set(QStringLiteral("([0-9.]+) ([0-9.]+) ([0-9.]+) scn"));
            int n = 0;
            for (auto it = set.globalMatch(QString::fromLatin1(page)); it.hasNext();) {
                const auto m = it.next();
                // PDF gives a colour as fractions of 1; times 255 and rounded they are the bytes
                // of the colour again, 0.2 becoming 51.
                const auto component = [&m](int i) { return qRound(m.captured(i).toDouble() * 255); };
                // qRgb gives an opaque colour, so the alpha byte is set in the colour compared as
                // well.
                n += qRgb(component(1), component(2), component(3)) == (colour | 0xff000000u) ? 1 : 0;
            }
            return n;
        };
        QList<int> perPage;
        for (qsizetype at = pdf.indexOf("stream\n"); at >= 0; at = pdf.indexOf("stream\n", at + 1)) {
            // "endstream" contains the word searched for, too; the three letters before it tell
            // the end of a stream from its beginning.
            if (at >= 3 && pdf.mid(at - 3, 3) == "end")
                continue;
            // The content starts after the seven characters of "stream" and its line feed.
            const qsizetype start = at + 7, end = pdf.indexOf("endstream", start);
            // The stream's dictionary says whether it is packed.
            const qsizetype object = pdf.lastIndexOf(" obj", at);
            QByteArray page = pdf.mid(start, end - start);
            if (pdf.mid(object, at - object).contains("/FlateDecode")) {
                // qUncompress expects four bytes with the unpacked size, highest first, ahead of
                // the zlib data, and a PDF stream has none. 01 00 00 00 announces 16,777,216
                // bytes.
                QByteArray packed = QByteArray(4, '\0') + page;
                packed[0] = 0x01; // room for 16 MiB unpacked
                page = qUncompress(packed);
            }
            if (!page.contains(" scn"))
                continue; // a font or its map of characters
            // Each summary paints one bar of either colour. Were one torn apart between two pages,
            // the counts on those pages would differ.
            QCOMPARE(fills(page, NoColour), fills(page, YesColour));
            perPage << fills(page, YesColour);
        }
        QCOMPARE(perPage.size(), boxes.size());
        // Thirty questions, thirty bars for Ja over all pages: no summary is lost and none is
        // painted twice.
        QCOMPARE(std::accumulate(perPage.begin(), perPage.end(), 0), 30);
        for (int i = 0; i < perPage.size(); ++i) {
            QVERIFY2(perPage[i] >= 1, qPrintable(QString::number(i)));
            // The first page has the heading above its summaries, the last what is left.
            QVERIFY(perPage[i] <= perPage[1]);
            if (i > 0 && i + 1 < perPage.size())
                QCOMPARE(perPage[i], perPage[1]);
        }
        qInfo("PDF: %d pages of A4, summaries per page: %s", static_cast<int>(perPage.size()), qPrintable([&] {
                  QStringList shown;
                  for (const int n : perPage)
                      shown << QString::number(n);
                  return shown.join(QLatin1Char(' '));
              }()));
    }

    void SecondEntryIsComparedAsTheConsoleProgramDoes()
    {
        const QString second = FFolder + QStringLiteral("/Ben");
        QVERIFY(QDir().mkpath(second));
        // Against the first series this changes Klasse in record 1, drops Wünsche in record 2,
        // leaves out the records 3 and 5 and adds a record 4: five differences in all.
        Put(second + QStringLiteral("/Ergebniss1.txt"),
            Record({"Klasse = 9d", "Alter = 15", "W\xFCnsche = mehr Sport", "Raucher = Nein"}));
        Put(second + QStringLiteral("/Ergebniss2.txt"), Record({"Klasse = 10a", "Alter = 9", "Raucher = Ja"}));
        Put(second + QStringLiteral("/Ergebniss4.txt"), Record({"Klasse = 9b"}));
        const auto window = Open(In("Ergebniss1.txt"));
        QVERIFY(window);
        // Created before the comparison is started and used again for the second one; each wait()
        // stands for one further signal.
        QSignalSpy compared(window.get(), &TMainWindow::Compared);
        window->CompareWith(second + QStringLiteral("/Ergebniss1.txt"));
        QVERIFY(compared.wait(10000));
        auto* list = window->Differences();
        // The console program's lines, one per difference, in its order.
        std::string out, err;
        zettlon::tabelle::Run({"--vergleiche", Utf8(Native(In("Ergebniss"))), Utf8(Native(second + "/Ergebniss"))}, out,
                              err);
        const QStringList lines =
            QString::fromStdString(out).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
        // The row's tool tip holds the line the console program prints for the same difference, so
        // both the set and the order are compared.
        QCOMPARE(list->rowCount(), lines.size());
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(list->item(i, 0)->toolTip(), lines[i]);
        QCOMPARE(list->rowCount(), 5);
        QCOMPARE(list->item(0, 0)->text(), QStringLiteral("1"));
        QCOMPARE(list->item(0, 1)->text(), QStringLiteral("Klasse"));
        QCOMPARE(list->item(0, 2)->text(), QStringLiteral("\"9b\""));
        QCOMPARE(list->item(0, 3)->text(), QStringLiteral("\"9d\""));
        QCOMPARE(list->item(1, 3)->text(), QStringLiteral("fehlt"));
        // The cells marked; choosing a difference selects its cell.
        auto* model = window->Model();
        // IndexOf takes the number of the record, not the row, and so holds under any sorting.
        QVERIFY(model->Marked(model->IndexOf(1, QStringLiteral("Klasse"))));
        QVERIFY(!model->Marked(model->IndexOf(1, QStringLiteral("Alter"))));
        // The second row is the missing answer to Wünsche in record 2; the main table has to
        // follow to that cell.
        list->setCurrentCell(1, 0);
        QCOMPARE(window->Table()->currentIndex(), model->IndexOf(2, QStringLiteral("Wünsche")));
        QVERIFY(window->DifferenceSummary()->text().contains(QStringLiteral("5 Unterschiede")));
        // The same series against itself: said plainly.
        window->CompareWith(In("Ergebniss1.txt"));
        QVERIFY(compared.wait(10000));
        QCOMPARE(list->rowCount(), 0);
        QVERIFY(window->DifferenceSummary()->text().startsWith(QStringLiteral("Keine Unterschiede: 4 Fragebögen")));
    }

    void RecordsSavedWhileOpenAppear()
    {
        const auto window = Open(In("Ergebniss1.txt"));
        QVERIFY(window);
        window->Table()->setCurrentIndex(window->Model()->IndexOf(2, QStringLiteral("Klasse")));
        QSignalSpy shown(window.get(), &TMainWindow::SheetShown);
        // Nothing asks the window to read again: it has to notice the new file by itself. The
        // record closes the gap at 4 and brings a question no other record has.
        Put(In("Ergebniss4.txt"), Record({"Klasse = 9a", "Neu = Ja"}));
        QVERIFY(shown.wait(10000));
        // The signal says that a sheet was shown, not which one. A change may be noticed before
        // the file is whole, so the fifth row is waited for separately.
        QTRY_COMPARE_WITH_TIMEOUT(window->Model()->rowCount(), 5, 10000);
        // The new question comes after the five columns that were there, so the old ones keep
        // their places.
        QCOMPARE(window->Model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Neu"));
        QCOMPARE(window->Problems()->count(), 1); // the gap is gone
        // The keyboard's cell stays where it was.
        QCOMPARE(window->Table()->currentIndex(), window->Model()->IndexOf(2, QStringLiteral("Klasse")));
    }

    void OpensThroughItsDialog()
    {
        auto window = std::make_unique<TMainWindow>();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        TAnswers answers;
        answers.FileToChoose = In("Ergebniss3.txt");
        QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
        QVERIFY(QTest::qWaitFor([&] { return window->Model()->rowCount() == 4; }, 10000));
        QVERIFY(answers.Messages.isEmpty());
        // A series without any record is said so.
        answers.FileToChoose = In("notizen.txt");
        // The dialog before may have taken the activation, and the shortcut needs the window
        // active again.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
        QVERIFY(QTest::qWaitFor([&] { return !answers.Messages.isEmpty(); }, 10000));
        QVERIFY(answers.Messages.first().startsWith(
            QStringLiteral("Die Reihe \"%1\" hat keine Fragebogendatei").arg(Native(In("notizen.txt")))));
        // The failed opening leaves the series shown before in place.
        QCOMPARE(window->Model()->rowCount(), 4);
    }

    void OpensAFileDroppedOnIt()
    {
        TMainWindow window;
        window.show();
        QMimeData data;
        // Both events keep a pointer to this data, so it has to live until they have been handled.
        data.setUrls({QUrl::fromLocalFile(In("Ergebniss5.txt"))});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &drop);
        // One file was dropped, but its whole series with four records is opened.
        QVERIFY(QTest::qWaitFor([&] { return window.Model()->rowCount() == 4; }, 10000));
        QCOMPARE(window.windowTitle(), Native(In("Ergebniss")) + QStringLiteral(" – Zettlon Auswertung"));
    }

    void ReadingALargeSeriesKeepsTheWindowResponsive()
    {
        // 20,000 records, each with texts of its own in most of its questions:
        // the window's thread must never stall while they are read and shown.
        const QString folder = FFolder + QStringLiteral("/gross");
        QVERIFY(QDir().mkpath(folder));
        for (int n = 1; n <= 20000; ++n) {
            const std::string own = std::to_string(n);
            Put(folder + QStringLiteral("/R%1.txt").arg(n),
                Record({"Klasse = " + std::to_string(n % 7), "Name = " + own,
                        "Raucher = " + std::string(n % 3 ? "Nein" : "Ja"), "Wohnort = Ort " + own,
                        "Schulweg = " + own + " m", "Hobby = Hobby " + own, "Lieblingsfach = Fach " + own,
                        "Wunsch = Wunsch " + own, "Bemerkung = Bemerkung " + own}));
        }
        TMainWindow window;
        window.show();
        // The time between two turns of a timer due every 5 ms; on Linux also
        // the processor time the window's thread took meanwhile, which the load
        // of other programs on the machine does not lengthen.
        QElapsedTimer clock;
        // Each turn of the timer measures the time since the one before: a turn at 340 ms after
        // one at 100 ms counts as a stall of 240 ms. The work is taken in the same way, in
        // nanoseconds.
        qint64 last = 0, worst = 0;
        qint64 lastWork = ThreadNanoseconds(), worstWork = 0;
        QTimer tick;
        tick.setInterval(5);
        // The lambda holds the local variables by reference, which is why the timer is stopped
        // before they are evaluated. The clock is started first, so that the first interval counts
        // from zero.
        connect(&tick, &QTimer::timeout, [&] {
            worst = std::max(worst, clock.elapsed() - last);
            last = clock.elapsed();
            const qint64 work = ThreadNanoseconds();
            worstWork = std::max(worstWork, work - lastWork);
            lastWork = work;
        });
        clock.start();
        tick.start();
        window.OpenSeries(folder + QStringLiteral("/R1.txt"));
        // Either sign will do, because a quick machine may show the records before the progress
        // bar is ever seen.
        QVERIFY(
            QTest::qWaitFor([&] { return window.Progress()->isVisible() || window.Model()->rowCount() > 0; }, 10000));
        QVERIFY(QTest::qWaitFor([&] { return window.Model()->rowCount() == 20000; }, 60000));
        // Showing them and what the window leaves for its next turns count as well.
        QTest::qWait(250);
        tick.stop();
        qInfo("longest stall of the window's thread: %lld ms, of which it worked %.1f ms",
              static_cast<long long>(worst), static_cast<double>(worstWork) / 1e6);
        QVERIFY2(worst < 250, qPrintable(QString::number(worst)));
#ifndef _WIN32
        // The work of one turn well within the 50 ms that the benchmark holds
        // the wall-clock time to at 100,000 records.
        QVERIFY2(worstWork < 40'000'000, qPrintable(QString::number(static_cast<double>(worstWork) / 1e6)));
#endif
        QVERIFY(!window.Progress()->isVisible());
        // A question of free texts crossed: its 20 most frequent answers, then the others together.
        const auto& sheet = *window.Model()->Sheet();
        // Every name occurs once, so all answers are equally frequent: twenty rows of one record
        // each, and the 21st row gathers the other 19,980.
        const auto cross = CrossTabulate(sheet, sheet.ColumnOf("Name"), sheet.ColumnOf("Klasse"));
        QCOMPARE(cross.RowAnswers.size(), size_t(21));
        QCOMPARE(QString::fromStdString(cross.RowAnswers.back()), QStringLiteral("übrige Antworten"));
        QCOMPARE(cross.RowTotal(20), 20000 - 20);
        QCOMPARE(cross.Total(), 20000);
    }

    void CancelledReadingShowsNothing()
    {
        const QString folder = FFolder + QStringLiteral("/abbruch");
        QVERIFY(QDir().mkpath(folder));
        for (int n = 1; n <= 3000; ++n)
            Put(folder + QStringLiteral("/R%1.txt").arg(n), Record({"Klasse = 9"}));
        // A series is shown first, so that there is something the cancelled reading could wrongly
        // replace.
        const auto window = Open(In("Ergebniss1.txt"));
        QVERIFY(window);
        // Cancelled before the window's thread takes anything back from the reading.
        window->OpenSeries(folder + QStringLiteral("/R1.txt"));
        QVERIFY(window->Busy());
        window->CancelButton()->click();
        // Cancelling takes effect at once for the window, without waiting for the reading in the
        // background.
        QVERIFY(!window->Busy());
        // Time for results already under way to be delivered; were they still taken, the table
        // would now hold 3000 rows.
        QTest::qWait(1500);
        QCOMPARE(window->Model()->rowCount(), 4);
        QCOMPARE(window->windowTitle(), Native(In("Ergebniss")) + QStringLiteral(" – Zettlon Auswertung"));
    }
};

// Supplies main() with a QApplication, which the windows need. The .moc file has to be included
// after it because the classes with Q_OBJECT are defined in this source file and not in a header.
QTEST_MAIN(TAuswertungTest)
#include "AuswertungTest.moc"
