// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// What else may lie in a series' folder: other names for its records, files
// that only look like records, and what reaches a terminal.

#include "TabelleTest.h"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace tabelle_testing;

namespace {

// The complete line expected when an output path turns out to be a record. The caller passes the
// path as the program shows it, which on Windows may differ from the one given.
std::string Refusal(const fs::path& target)
{
    return "Die Datei \"" + Str(target) + "\" ist eine Fragebogendatei der Reihe und wird nicht überschrieben.";
}

// The line for a record left out of the table. The report's test cuts the ending "in der Tabelle."
// off by its length, so these words must stay last.
std::string Left(const fs::path& file, const std::string& why, int n)
{
    return "Fehler: Die Datei \"" + Str(file) + "\" kann nicht gelesen werden: " + why + "; Fragebogen " +
           std::to_string(n) + " fehlt in der Tabelle.";
}

// The reasons stand in the middle of the line that Left builds, before a semicolon, so they have
// no full stop.
const std::string kNotRegular = "Sie ist keine gewöhnliche Datei";
const std::string kTooLarge = "Sie ist größer als 16 MiB, so groß ist keine Fragebogendatei";

} // namespace

TEST_F(TabelleTest, NoOtherNameOfARecordIsWrittenOver)
{
    // The two records differ, so that one written over with the other would show in the final
    // reads.
    const std::string first = Record({"A = 1"}), second = Record({"A = 2"});
    Series({{1, first}, {2, second}});
    fs::create_directory(Folder / "anders");
    // Names that are not the records' names but the same files.
    std::vector<fs::path> targets;
    // A hard link has a path and an ending of its own and is no link that could be resolved. Only
    // the identity of the file tells that it is a record.
    fs::create_hard_link(Folder / "Ergebniss1.txt", Folder / "anders" / "harter Link.csv");
    targets.push_back(Folder / "anders" / "harter Link.csv");
#ifdef _WIN32
    // The system drops a trailing dot or blank of a name.
    targets.push_back(Folder / "Ergebniss2.txt.");
    targets.push_back(Folder / "Ergebniss2.txt ");
    // The short name the system gives a long one, where the volume gives such names.
    wchar_t shortName[MAX_PATH];
    // The call returns 0 on failure, and the size needed when the buffer is too small. Only a
    // value between the two means that the buffer holds a path.
    const DWORD length = GetShortPathNameW((Folder / "Ergebniss1.txt").c_str(), shortName, MAX_PATH);
    const fs::path shortPath = length > 0 && length < MAX_PATH ? fs::path(shortName) : fs::path();
    // A volume without short names gives the long name back. It would then be the record's own
    // name, which is not what is tested here.
    const bool shortNames = !shortPath.empty() && shortPath.filename() != "Ergebniss1.txt";
    if (shortNames)
        targets.push_back(shortPath);
    std::printf("short name of a record: %s\n", shortNames ? Str(shortPath).c_str() : "none on this volume");
#else
    fs::create_symlink(Folder / "Ergebniss2.txt", Folder / "anders" / "Verweis.html");
    targets.push_back(Folder / "anders" / "Verweis.html");
    // A relative link is resolved from the folder it lies in, not from the current one: from
    // "anders", ".." leads back to the records.
    fs::create_symlink(fs::path("..") / "Ergebniss1.txt", Folder / "anders" / "relativ.csv");
    targets.push_back(Folder / "anders" / "relativ.csv");
#endif
    for (const auto& target : targets) {
#ifdef _WIN32
        // The message names the file as the system's full path does: without
        // the dot or blank, a short name as it is.
        const bool asGiven =
            target.filename() == "harter Link.csv" || target.filename().native().find(L'~') != std::wstring::npos;
        // The names with a dot or blank at the end both belong to record 2, so one expected path
        // serves for the two.
        const fs::path shown = asGiven ? target : Folder / "Ergebniss2.txt";
#else
        const fs::path& shown = target;
#endif
        // Table and report are separate outputs, so each name is tried with both options.
        for (const auto& option : {"-o", "--bericht"}) {
            const auto run = RunProgram({option, Str(target), Base()});
            EXPECT_EQ(run.Status, 2) << Str(target);
            EXPECT_EQ(Lines(run.Err), (std::vector<std::string>{Refusal(shown)}));
        }
    }
    EXPECT_EQ(Read(Folder / "Ergebniss1.txt"), first);
    EXPECT_EQ(Read(Folder / "Ergebniss2.txt"), second);
    // A file of another name beside them is written as before.
    const auto table = RunProgram({"-o", Str(Folder / "anders" / "neu.csv"), Base()});
    // The folder "anders" also holds links to records. A new name in it must still work, so the
    // refusal depends on the file and not on its folder.
    EXPECT_EQ(table.Status, 0) << table.Err;
    EXPECT_EQ(Read(Folder / "anders" / "neu.csv"), kBom + "Nummer;A\r\n1;1\r\n2;2\r\n");
}

TEST_F(TabelleTest, FilesLargerThanAnyRecordAreLeftOut)
{
    // Records 1 and 3 stand around the large file, so the output shows that reading goes on after
    // it.
    Series({{1, Record({"A = 1"})}, {3, Record({"A = 3"})}});
    // Sparse: 2.5 GB that take no room on the disk.
    {
        // The file begins as a valid record, so its size alone can be the reason to leave it out.
        // The stream is a temporary and closes at the end of the statement, before the file is
        // enlarged.
        std::ofstream(Folder / "Ergebniss2.txt", std::ios::binary) << Record({"A = 2"});
    }
    fs::resize_file(Folder / "Ergebniss2.txt", 2'500'000'000ull);
    // Just over the bound, and just within it.
    std::string large = Record({"A = gross"});
    // The record is filled up with line ends to 16,777,217 bytes, one more than 16 MiB. Empty
    // lines at the end are no fault, as record 5 shows.
    large.resize((16u << 20) + 1, '\n');
    Put(Folder / "Ergebniss4.txt", large);
    // Exactly 16,777,216 bytes are still accepted: the bound itself belongs to the allowed sizes.
    large.resize(16u << 20);
    Put(Folder / "Ergebniss5.txt", large);
    TChildLimits limits;
#ifndef ZETTLON_SANITIZE
    // Far less memory than the large file has bytes.
    limits.MemoryLimit = 1ll << 30;
#endif
    const auto run = RunProgram({Base()}, limits);
    // Status 1 goes with a table that was written but lacks records; the refusals above end with
    // 2.
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, kBom + "Nummer;A\r\n1;1\r\n3;3\r\n5;gross\r\n");
    EXPECT_EQ(Lines(run.Err), (std::vector<std::string>{Left(Folder / "Ergebniss2.txt", kTooLarge, 2),
                                                        Left(Folder / "Ergebniss4.txt", kTooLarge, 4)}));
}

#ifndef _WIN32
TEST_F(TabelleTest, FilesThatAreNoRegularFilesAreLeftOutAtOnce)
{
    Series({{1, Record({"A = 1"})}, {4, Record({"A = 4"})}});
    // A named pipe that nobody writes to, and endless devices.
    ASSERT_EQ(mkfifo((Folder / "Ergebniss2.txt").c_str(), 0644), 0);
    // These devices never reach an end and report no useful size, so a check of the size alone
    // would not keep them out.
    fs::create_symlink("/dev/zero", Folder / "Ergebniss3.txt");
    fs::create_symlink("/dev/urandom", Folder / "Ergebniss5.txt");
    TChildLimits limits;
    // A program that waited for the pipe or read a device to its end would not finish by itself,
    // so the run gets a bound in time.
    limits.Seconds = 60;
#ifndef ZETTLON_SANITIZE
    limits.MemoryLimit = 1ll << 30;
#endif
    // The first run writes the table to standard output, the second a report to a file. Both must
    // leave out the same three records.
    for (const auto& arguments : {std::vector<std::string>{Base()},
                                  std::vector<std::string>{"--bericht", Str(Folder / "bericht.html"), Base()}}) {
        const auto run = RunProgram(arguments, limits);
        EXPECT_EQ(run.Status, 1);
        const std::string consequence = arguments.size() == 1 ? "in der Tabelle." : "im Bericht.";
        std::vector<std::string> expected;
        for (const int n : {2, 3, 5}) {
            std::string line = Left(Folder / ("Ergebniss" + std::to_string(n) + ".txt"), kNotRegular, n);
            // Left always speaks of the table. For the report its last words are exchanged, so
            // "fehlt in der Tabelle." becomes "fehlt im Bericht."; for the table the same words
            // are put back.
            expected.push_back(line.substr(0, line.size() - std::string("in der Tabelle.").size()) + consequence);
        }
        EXPECT_EQ(Lines(run.Err), expected);
        if (arguments.size() == 1) {
            EXPECT_EQ(run.Out, kBom + "Nummer;A\r\n1;1\r\n4;4\r\n");
        }
    }
    EXPECT_NE(Read(Folder / "bericht.html").find("3 fehlerhafte Dateien sind nicht berücksichtigt: Nr. 2, 3, 5"),
              std::string::npos);
    // Nor is the pipe ever written over.
    const auto run = RunProgram({"-o", Str(Folder / "Ergebniss2.txt"), Base()}, limits);
    // The pipe bears the name of record 2. It is refused as an output although it could not be
    // read as a record.
    EXPECT_EQ(run.Status, 2);
    EXPECT_TRUE(fs::is_fifo(Folder / "Ergebniss2.txt"));
}

TEST_F(TabelleTest, OutOfMemoryIsAMessageAndStatusTwo)
{
#ifdef ZETTLON_SANITIZE
    // The skip returns from the test, so nothing below it runs in such a build.
    GTEST_SKIP() << "the sanitizers' shadow memory needs more address space than any limit leaves";
#endif
    // Records within the bound, together more than the memory the program has.
    std::string answer(15u << 20, 'x');
    // Each file has 15 MiB and a few bytes, below the bound of 16 MiB, so none is left out for its
    // size. Together the answers take 90 MiB.
    for (int n = 1; n <= 6; ++n)
        Put(Folder / ("Ergebniss" + std::to_string(n) + ".txt"), Record({"A = " + answer}));
    TChildLimits limits;
    // The limit has to be low enough for the reading to fail and high enough for the program to
    // start and still write its message.
    limits.MemoryLimit = 160ll << 20;
    const auto run = RunProgram({"-o", Str(Folder / "tabelle.csv"), Base()}, limits);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(Lines(run.Err),
              (std::vector<std::string>{"Der Arbeitsspeicher reicht nicht aus, um die Reihe zu lesen."}));
    // The failure comes before any output file is made, or leaves none behind.
    EXPECT_FALSE(fs::exists(Folder / "tabelle.csv"));
}

TEST_F(TabelleTest, ATerminalGetsNoByteOrderMarkAndSeesControlCharacters)
{
    // The answers hold a carriage return, an escape sequence and a tab. Record 2 lacks two of the
    // questions, which gives the empty fields in "10a;;".
    Series({{1, Record({"Klasse = 9b", "Bemerkung = a\rb\x1B[2J", "Tab = 1\t2"})}, {2, Record({"Klasse = 10a"})}});
    TChildLimits limits;
    limits.Terminal = true;
    const auto run = RunProgram({Base()}, limits);
    EXPECT_EQ(run.Status, 0) << run.Err;
    // Each control character appears as its visible symbol, so the escape sequence cannot clear
    // the screen. The carriage return is then no longer in the field, which needs no quotes.
    EXPECT_EQ(run.Out, "Nummer;Klasse;Bemerkung;Tab\r\n1;9b;a␍b␛[2J;1␉2\r\n2;10a;;\r\n");
    // A file or a pipe gets the table as it is.
    const auto piped = RunProgram({Base()});
    // Here the bytes stay as they are. The field with the carriage return is quoted, while the tab
    // needs no quotes because the separator is a semicolon.
    EXPECT_EQ(piped.Out, kBom + "Nummer;Klasse;Bemerkung;Tab\r\n1;9b;\"a\rb\x1B[2J\";1\t2\r\n2;10a;;\r\n");
}
#endif

TEST_F(TabelleTest, ControlCharactersShowInComparisonsAndMessages)
{
    // Record 2 asks the same question twice, which makes it faulty. Its name holds an escape
    // character, so the error message has to show one too.
    Series({{1, Record({"Bemerkung = a\rb", "Tab = 1\t2", "Frage\x7F = x"})}, {2, Record({"A\x1B = 1", "A\x1B = 2"})}},
           "Anna");
    // Ben has blanks where Anna has the carriage return and the tab. Without the symbols the two
    // sides of a difference could look alike on a screen.
    Series({{1, Record({"Bemerkung = a b", "Tab = 1    2", "Frage\x7F = y"})}}, "Ben");
    const auto run = RunProgram({"--vergleiche", Base("Anna"), Base("Ben")});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(Lines(run.Out), (std::vector<std::string>{
                                  "Fragebogen 1, Bemerkung: \"a␍b\" / \"a b\"",
                                  "Fragebogen 1, Tab: \"1␉2\" / \"1    2\"",
                                  "Fragebogen 1, Frage␡: \"x\" / \"y\"",
                              }));
    EXPECT_EQ(Lines(run.Err),
              (std::vector<std::string>{"Fehler: " + Str(Folder / "Anna2.txt") +
                                            ", Zeile 3: die Frage \"A␛\" steht schon in Zeile 2; Fragebogen 2 fehlt "
                                            "im Vergleich.",
                                        "1 Fragebogen verglichen, 3 Unterschiede, fehlerhafte Dateien ausgelassen."}));
}

TEST_F(TabelleTest, CountsInMessagesAgreeWithTheirNumber)
{
    Series({{1, Record({"A = 1"})}}, "Anna");
    Series({{1, Record({"A = 1"})}}, "Ben");
    Series({{1, Record({"A = 2"})}}, "Cleo");
    Series({{1, Record({"A = 1"})}, {2, Record({"A = 2"})}}, "Dora");
    struct TCase {
        // A and B name the two series, and Last is the line expected at the end of the error
        // output.
        std::string A, B, Last;
    };
    // Cleo and Dora share only number 1, so one questionnaire is compared. Its answers differ, 2
    // against 1, and Dora's number 2 has no partner: two differences.
    const std::vector<TCase> cases = {
        {"Anna", "Ben", "Die Reihen stimmen überein: 1 Fragebogen verglichen."},
        {"Anna", "Cleo", "1 Fragebogen verglichen, 1 Unterschied."},
        {"Dora", "Dora", "Die Reihen stimmen überein: 2 Fragebögen verglichen."},
        {"Cleo", "Dora", "1 Fragebogen verglichen, 2 Unterschiede."},
    };
    for (const auto& c : cases) {
        const auto run = RunTool({"--vergleiche", Base(c.A), Base(c.B)});
        // Only the last line is compared, since others may stand before it.
        EXPECT_EQ(Lines(run.Err).back(), c.Last);
    }
}

#ifdef ZETTLON_WORKBOOK
TEST_F(TabelleTest, AWorkbookIsWrittenWholeAndNeverOverARecord)
{
    const std::string first = Record({"A = 1"});
    Series({{1, first}});
    // The link has a workbook's ending, so the refusal is tested on the way that writes workbooks.
    fs::create_hard_link(Folder / "Ergebniss1.txt", Folder / "Kopie.xlsx");
    const auto refused = RunProgram({"-o", Str(Folder / "Kopie.xlsx"), Base()});
    EXPECT_EQ(refused.Status, 2);
    EXPECT_EQ(Lines(refused.Err), (std::vector<std::string>{Refusal(Folder / "Kopie.xlsx")}));
    EXPECT_EQ(Read(Folder / "Ergebniss1.txt"), first);
    // The ending in capitals counts as a workbook too; otherwise the separator would be accepted
    // for a CSV table.
    const auto separator = RunTool({"-o", Str(Folder / "t.XLSX"), "--trennzeichen", ",", Base()});
    EXPECT_EQ(separator.Status, 2);
    EXPECT_EQ(Lines(separator.Err).front(),
              "Eine Arbeitsmappe (.xlsx) hat kein Trennzeichen; \"--trennzeichen\" passt nicht dazu.");
    // An answer longer than a cell holds: nothing is written, and the message
    // shows the question's control character as such.
    Series({{2, Record({"A\x01 = " + std::string(32768, 'x')})}});
    // The answer has 32768 characters, just one more than a cell holds.
    const auto tooLong = RunProgram({"-o", Str(Folder / "t.xlsx"), Base()});
    EXPECT_EQ(tooLong.Status, 2);
    EXPECT_EQ(Lines(tooLong.Err),
              (std::vector<std::string>{"Die Antwort von Fragebogen 2 auf \"A\u2401\" hat 32768 Zeichen, "
                                        "eine Zelle einer Arbeitsmappe hält höchstens 32767; als "
                                        "CSV-Datei hat sie Platz."}));
    EXPECT_FALSE(fs::exists(Folder / "t.xlsx"));
    // With the long answer gone the same command succeeds, so nothing else had stopped it.
    fs::remove(Folder / "Ergebniss2.txt");
    const auto good = RunProgram({"-o", Str(Folder / "t.xlsx"), Base()});
    EXPECT_EQ(good.Status, 0) << good.Err;
    // A zip archive, as every workbook is.
    EXPECT_EQ(Read(Folder / "t.xlsx").substr(0, 4), std::string("PK\x03\x04", 4));
}
#endif

#ifdef ZETTLON_XLSXWRITER_SONAME
TEST_F(TabelleTest, AWorkbookLibraryThatCannotBeLoadedIsAMessageAndStatusTwo)
{
    // The library is loaded when the workbook is written: a file of its name
    // that is none stands first where the system looks for it.
    Series({{1, Record({"A = 1"})}});
    const fs::path library = Folder / "lib";
    fs::create_directories(library);
    Put(library / ZETTLON_XLSXWRITER_SONAME, "keine Bibliothek");
    // The loader reads this variable when a program starts, so it is set here and inherited by the
    // program run next. It is removed right after, so that later runs find the real library.
    ASSERT_EQ(setenv("LD_LIBRARY_PATH", library.c_str(), 1), 0);
    const auto run = RunProgram({"-o", Str(Folder / "t.xlsx"), Base()});
    unsetenv("LD_LIBRARY_PATH");
    EXPECT_EQ(run.Status, 2);
    const std::string expected =
        "Die Bibliothek für Arbeitsmappen (" ZETTLON_XLSXWRITER_SONAME ") lässt sich nicht laden: ";
    // The next line takes the first message, which must exist for that; the test ends here if
    // there is none.
    ASSERT_FALSE(Lines(run.Err).empty());
    // Only the beginning is compared, because the reason after the colon is the system's own text.
    EXPECT_EQ(Lines(run.Err).front().substr(0, expected.size()), expected) << run.Err;
    EXPECT_FALSE(fs::exists(Folder / "t.xlsx"));
    // The CSV table needs no library.
    EXPECT_EQ(RunProgram({"-o", Str(Folder / "t.csv"), Base()}).Status, 0);
}
#endif

TEST_F(TabelleTest, ReadingTellsItsProgressAndCanBeStopped)
{
    // Numbers 2 to 1000 make 999 files. Number 1 is missing and number 500 has its question twice,
    // so one reading meets both kinds of problem.
    std::vector<std::pair<int, std::string>> records;
    for (int n = 2; n <= 1000; ++n)
        records.emplace_back(n, n == 500 ? Record({"A = 1", "A = 2"}) : Record({"A = " + std::to_string(n)}));
    Series(records);
    using zettlon::tabelle::TProblem;
    std::vector<std::pair<size_t, size_t>> told;
    // Each call starts with fresh questions and an empty list of progress, but fills the caller's
    // series. The callback notes what it is told and asks to go on as long as fewer than stopAt
    // files are done.
    const auto load = [&](size_t stopAt, zettlon::tabelle::TSeries& series, std::string& error) {
        zettlon::tabelle::TQuestions questions;
        std::string messages;
        told.clear();
        return zettlon::tabelle::LoadSeries(Base(), "fehlt", questions, series, messages, error,
                                            [&](size_t done, size_t total) {
                                                told.emplace_back(done, total);
                                                return done < stopAt;
                                            });
    };
    zettlon::tabelle::TSeries series;
    std::string error;
    // No count reaches SIZE_MAX, so this reading runs to its end.
    ASSERT_TRUE(load(SIZE_MAX, series, error)) << error;
    ASSERT_GE(told.size(), 2u);
    EXPECT_EQ(told.front(), (std::pair<size_t, size_t>{0, 999}));
    EXPECT_EQ(told.back(), (std::pair<size_t, size_t>{999, 999}));
    // Pairs are ordered by their first number, so this shows that the count of files done never
    // goes back.
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    // Of the 999 files the faulty one gives no record. The gap at 1 takes nothing away, as it
    // never was a file.
    EXPECT_EQ(series.Records.size(), 998u);
    EXPECT_EQ(series.Records.back().Answer(0), "1000");
    EXPECT_FALSE(series.Cancelled);
    // The problems as a list: the missing first one, the faulty record.
    ASSERT_EQ(series.Problems.size(), 2u);
    // A series is expected to begin at 1, so a missing start is a gap like any other, here from 1
    // to 1.
    EXPECT_EQ(series.Problems[0].Kind, TProblem::Gap);
    EXPECT_EQ(series.Problems[0].From, 1);
    EXPECT_EQ(series.Problems[0].To, 1);
    EXPECT_EQ(series.Problems[1].Kind, TProblem::Faulty);
    EXPECT_EQ(series.Problems[1].Number, 500);
    EXPECT_EQ(series.Problems[1].Line, 3);
    EXPECT_EQ(series.Problems[1].File, Folder / "Ergebniss500.txt");
    // Stopped on the way.
    EXPECT_FALSE(load(100, series, error));
    EXPECT_TRUE(series.Cancelled);
    EXPECT_EQ(error, "Das Lesen der Reihe \"" + Base() + "\" wurde abgebrochen.");
    // The first count told that is not below 100 is 128. Progress is thus not told after every
    // file, and nothing more is told once the callback has said no.
    EXPECT_EQ(told.back().first, 128u);
}

TEST_F(TabelleTest, AnUnreadableFileAmongManyStopsTheReadingAhead)
{
    std::vector<std::pair<int, std::string>> records;
    for (int n = 1; n <= 800; ++n)
        if (n != 300)
            records.emplace_back(n, Record({"A = " + std::to_string(n)}));
    Series(records);
    // A folder in the place of record 300 cannot be read as a file. Unlike a faulty record or a
    // pipe, it ends the whole run with status 2.
    fs::create_directory(Folder / "Ergebniss300.txt");
    const auto run = RunProgram({Base()});
    EXPECT_EQ(run.Status, 2);
    // The 299 readable records before it do not reach the output: there is no partial table.
    EXPECT_EQ(run.Out, "");
    // Files after number 300 add no messages of their own, however far the reading had got.
    EXPECT_EQ(Lines(run.Err).size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this compares the
    // beginning and leaves the system's reason open.
    EXPECT_EQ(Lines(run.Err).front().rfind(
                  "Die Datei \"" + Str(Folder / "Ergebniss300.txt") + "\" kann nicht gelesen werden: ", 0),
              0u)
        << run.Err;
}
