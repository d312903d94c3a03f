// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// zettlon-tabelle as a program: its command line, its exit statuses, its
// messages, and the files it writes: whole or not at all.

#include "TabelleTest.h"

#include <cstdlib>

#ifndef _WIN32
#include <sys/wait.h>
#endif

using namespace tabelle_testing;

namespace {

// Runs the table tool on small record series in a fresh folder per test, then checks the exit
// status, both output streams and the files left behind. RunTool calls the logic in the test
// process and so shares its working directory, while RunProgram starts a process of its own and
// can put limits on it. Messages are compared in full, or through ExpectReason where the wording
// of the system's reason is left open. Status 0 goes with success, even beside a hint about a gap,
// 1 with a result that lacks a faulty record, and 2 with a refused or failed run.
const std::string kUsageStart = "Aufruf:";

// The heading and the call with two series must both be there, so a message that merely contains
// the heading does not pass. They may stand anywhere, because a wrong call prints its error before
// the usage.
bool HasUsage(const std::string& text)
{
    return text.find(kUsageStart) != std::string::npos &&
           text.find("zettlon-tabelle --vergleiche SERIE_A SERIE_B") != std::string::npos;
}

// Empty text gives an empty string, since front() on an empty vector is undefined. A silent
// program thus fails the comparison instead of crashing the tests.
std::string FirstLine(const std::string& text)
{
    const auto lines = Lines(text);
    return lines.empty() ? "" : lines.front();
}

// Messages that name a file and give the system's reason after a colon.
void ExpectReason(const std::string& message, const std::string& start)
{
    // A message shorter than the start also fails here, and it has to stop here: substr in the
    // next step throws when its position lies past the end. ASSERT leaves only this helper, so the
    // calling test goes on.
    ASSERT_EQ(message.substr(0, start.size()), start) << message;
    const std::string reason = message.substr(start.size());
    // More than three characters means real text besides the final dot, and it keeps the index
    // size() - 2 below in range.
    ASSERT_GT(reason.size(), 3u) << message;
    EXPECT_EQ(reason.back(), '.') << message;
    // Exactly one dot ends the message: "Keine Berechtigung." passes, while a reason that brought
    // its own dot and got a second one fails.
    EXPECT_NE(reason[reason.size() - 2], '.') << message;
}

} // namespace

TEST_F(TabelleTest, WrongCallsGiveTheUsageAndStatusTwo)
{
    // A readable series exists, so status 2 can only come from the arguments and not from missing
    // records.
    Series({{1, Record({"A = 1"})}});
    struct TCase {
        std::vector<std::string> Arguments;
        std::string Message;
    };
    // Near neighbours are told apart: "-o" as the last word has no value, "-o" followed by an
    // empty word has one that names no file. In {"-o", "a.csv"} the second word is used up as the
    // option's value, so the series is what is missing.
    const std::vector<TCase> cases = {
        {{}, "Es fehlt die Reihe, die gelesen werden soll."},
        {{"--unbekannt", Base()}, "Unbekannte Option \"--unbekannt\"."},
        {{"-x", Base()}, "Unbekannte Option \"-x\"."},
        {{"-o"}, "Die Option \"-o\" braucht einen Wert."},
        {{Base(), "--bericht"}, "Die Option \"--bericht\" braucht einen Wert."},
        {{"--trennzeichen", "|", Base()},
         "Das Trennzeichen \"|\" gibt es nicht; möglich sind \";\", \",\" und \"tab\"."},
        {{"-o", "a.csv", "-o", "b.csv", Base()}, "Die Option \"-o\" steht zweimal da."},
        {{"-o", "", Base()}, "Die Option \"-o\" braucht einen Dateinamen."},
        {{Base(), Base()}, "Es kann nur eine Reihe gelesen werden."},
        {{"-o", "a.csv"}, "Es fehlt die Reihe, die gelesen werden soll."},
        {{"--vergleiche", Base()}, "\"--vergleiche\" braucht genau zwei Reihen."},
        {{"--vergleiche", Base(), Base(), Base()}, "\"--vergleiche\" braucht genau zwei Reihen."},
        {{"--vergleiche", "-o", "a.csv", Base(), Base()}, "\"--vergleiche\" steht nur mit den zwei Reihen da."},
        {{"--bericht", "b.html", "-o", "a.csv", Base()},
         "\"--bericht\" schreibt keine Tabelle; \"-o\" und \"--trennzeichen\" passen nicht dazu."},
    };
    for (const auto& c : cases) {
        const auto run = RunTool(c.Arguments);
        EXPECT_EQ(run.Status, 2) << c.Message;
        EXPECT_EQ(run.Out, "") << c.Message;
        // The specific message is the first line of the error text, and the usage comes after it.
        EXPECT_EQ(FirstLine(run.Err), c.Message);
        EXPECT_TRUE(HasUsage(run.Err)) << run.Err;
    }
    // The cases use relative names, which would land in the working directory of the test process.
    // Neither may appear, so a wrong call has to be refused before an output file is made.
    EXPECT_FALSE(fs::exists("a.csv"));
    EXPECT_FALSE(fs::exists("b.html"));
    // The program itself, without an argument and with an unknown option.
    for (const auto& arguments : {std::vector<std::string>{}, std::vector<std::string>{"--gibtsnicht"}}) {
        const auto run = RunProgram(arguments);
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Out, "");
        EXPECT_TRUE(HasUsage(run.Err)) << run.Err;
    }
}

TEST_F(TabelleTest, HelpAndVersion)
{
    // Help that was asked for is a result: it goes to standard output with status 0. The same
    // usage after a wrong call goes to standard error with status 2.
    for (const auto& option : {"--help", "-h"}) {
        const auto run = RunProgram({option});
        EXPECT_EQ(run.Status, 0);
        EXPECT_TRUE(HasUsage(run.Out)) << run.Out;
        EXPECT_EQ(run.Err, "");
        EXPECT_NE(run.Out.find("Rückgabewert"), std::string::npos);
    }
    const auto version = RunProgram({"--version"});
    EXPECT_EQ(version.Status, 0);
    // The two literals are joined at compile time, so ZETTLON_VERSION has to be defined as a
    // quoted string.
    EXPECT_EQ(FirstLine(version.Out), "zettlon-tabelle " ZETTLON_VERSION);
    EXPECT_EQ(version.Err, "");
}

TEST_F(TabelleTest, ArgumentsAfterDoubleDashAreSeries)
{
    // The series is named "-x", so its only file is "-x1.txt".
    Series({{1, Record({"A = 1"})}}, "-x");
    const auto here = fs::current_path();
    // The argument must begin with the dash itself to be mistaken for an option, which a full path
    // would not. Hence the relative name and the change of folder, which RunTool sees because it
    // runs in this process.
    fs::current_path(Folder);
    const auto run = RunTool({"--", "-x"});
    // Set back before the checks, so that later tests start from the usual folder and TearDown
    // does not remove the current one.
    fs::current_path(here);
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, kBom + "Nummer;A\r\n1;1\r\n");
}

TEST_F(TabelleTest, ExitStatusesOfTheProgram)
{
    Series({{1, Record({"Frage = Antwort"})}}, "Gut");
    // The text "kaputt" lacks the opening frame line, so record 2 is faulty while record 1 stays
    // good.
    Series({{1, Record({"Frage = Antwort"})}, {2, "kaputt"}}, "Schlecht");
    const auto good = RunProgram({Base("Gut")});
    EXPECT_EQ(good.Status, 0) << good.Err;
    EXPECT_EQ(good.Out, kBom + "Nummer;Frage\r\n1;Antwort\r\n");
    const auto bad = RunProgram({Base("Schlecht")});
    EXPECT_EQ(bad.Status, 1);
    // The faulty record costs only its own row: the table is still printed with record 1, and
    // status 1 tells of the loss.
    EXPECT_EQ(bad.Out, kBom + "Nummer;Frage\r\n1;Antwort\r\n");
    EXPECT_EQ(Lines(bad.Err), (std::vector<std::string>{"Fehler: " + Str(Folder / "Schlecht2.txt") +
                                                        ", Zeile 1: die erste Zeile ist nicht \"Die Auflistung "
                                                        "der Daten beginnt.\"; Fragebogen 2 fehlt in der Tabelle."}));
    // The folder can be read but holds no file of this series, which is status 2 and not an empty
    // table.
    const auto none = RunProgram({Base("Keine")});
    EXPECT_EQ(none.Status, 2);
    EXPECT_EQ(none.Out, "");
    EXPECT_EQ(Lines(none.Err), (std::vector<std::string>{"Die Reihe \"" + Base("Keine") +
                                                         "\" hat keine Fragebogendatei: Es gibt keine Datei \"" +
                                                         Base("Keine") + "<Nummer>.txt\"."}));
    // Here the folder itself is missing, so the message names the folder and ends with the
    // system's reason.
    const auto noFolder = RunProgram({Str(Folder / "fehlt" / "Ergebniss")});
    EXPECT_EQ(noFolder.Status, 2);
    EXPECT_EQ(noFolder.Out, "");
    ExpectReason(FirstLine(noFolder.Err), "Der Ordner \"" + Str(Folder / "fehlt") + "\" kann nicht gelesen werden: ");
}

#ifndef _WIN32
TEST_F(TabelleTest, NamesThatAreNotUtf8AreShownWithReplacementCharacters)
{
    // A folder named in Latin-1 ("M\xFCll"): its series is read, and every
    // message names it with U+FFFD for the stray byte.
    const fs::path latin = Folder / "M\xFCll";
    fs::create_directory(latin);
    Put(latin / "Ergebniss1.txt", Record({"A = 1"}));
    Put(latin / "Ergebniss3.txt", Record({"A = 3"}));
    const std::string shown = Str(Folder) + "/M\xEF\xBF\xBDll";
    // string() hands over the path's own bytes on POSIX, so the program receives the invalid name
    // as it is on disk. Only the messages show the replacement character.
    const auto gap = RunProgram({(latin / "Ergebniss").string()});
    EXPECT_EQ(gap.Status, 0) << gap.Err;
    EXPECT_EQ(gap.Out, kBom + "Nummer;A\r\n1;1\r\n3;3\r\n");
    EXPECT_EQ(Lines(gap.Err),
              (std::vector<std::string>{"Hinweis: In der Reihe \"" + shown + "/Ergebniss\" fehlt der Fragebogen 2."}));
    const auto none = RunProgram({(latin / "Keine").string()});
    EXPECT_EQ(none.Status, 2);
    EXPECT_EQ(Lines(none.Err), (std::vector<std::string>{"Die Reihe \"" + shown +
                                                         "/Keine\" hat keine Fragebogendatei: Es gibt keine Datei \"" +
                                                         shown + "/Keine<Nummer>.txt\"."}));
    const auto output = RunProgram({"-o", (latin / "fehlt" / "t.csv").string(), (latin / "Ergebniss").string()});
    EXPECT_EQ(output.Status, 2);
    // After the hint of the gap.
    ExpectReason(Lines(output.Err).back(), "Die Datei \"" + shown + "/fehlt/t.csv\" kann nicht erstellt werden: ");
}
#endif

TEST_F(TabelleTest, UnreadableFileStopsEverythingWithStatusTwo)
{
    // Number 2 is left out so that its file name is free for the folder made next.
    Series({{1, Record({"A = 1"})}, {3, Record({"A = 3"})}});
    // A folder under a record's name cannot be read as a file.
    fs::create_directory(Folder / "Ergebniss2.txt");
    const fs::path out = Folder / "tabelle.csv";
    Put(out, "alte Tabelle");
    // Printed table, table in a file and report must all fail alike. The two that write aim at the
    // same existing file.
    for (const auto& arguments : {std::vector<std::string>{Base()}, std::vector<std::string>{"-o", Str(out), Base()},
                                  std::vector<std::string>{"--bericht", Str(out), Base()}}) {
        const auto run = RunProgram(arguments);
        EXPECT_EQ(run.Status, 2);
        // Record 1 is readable, yet not even its row is printed: a record that cannot be read ends
        // the run before any output.
        EXPECT_EQ(run.Out, "");
        ExpectReason(FirstLine(run.Err),
                     "Die Datei \"" + Str(Folder / "Ergebniss2.txt") + "\" kann nicht gelesen werden: ");
        EXPECT_EQ(Read(out), "alte Tabelle");
    }
    // The listing also shows that no temporary file stays behind after the three runs.
    EXPECT_EQ(Entries(Folder),
              (std::set<std::string>{"Ergebniss1.txt", "Ergebniss2.txt", "Ergebniss3.txt", "tabelle.csv"}));
}

#ifndef _WIN32
TEST_F(TabelleTest, FileWithoutReadPermissionGivesTheSystemsReason)
{
    Series({{1, Record({"A = 1"})}, {2, Record({"A = 2"})}});
    fs::permissions(Folder / "Ergebniss2.txt", fs::perms::none);
    // Permission bits do not hold for root: the program runs without the rights to pass over them.
    TChildLimits limits;
    // The rights are dropped in the child alone, so this process can still list and remove the
    // files afterwards.
    limits.Unprivileged = true;
    const auto run = RunProgram({Base()}, limits);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    // The full German wording can be expected because main sets LANGUAGE to "de" and the child
    // inherits the environment.
    EXPECT_EQ(Lines(run.Err), (std::vector<std::string>{"Die Datei \"" + Str(Folder / "Ergebniss2.txt") +
                                                        "\" kann nicht gelesen werden: Keine Berechtigung."}));
}

TEST_F(TabelleTest, FullDiskLeavesNoHalfWrittenTable)
{
    std::vector<std::pair<int, std::string>> records;
    // A row takes at least 25 bytes, as in "1;9b;Schülerin Nummer 1" with its line end, so 200
    // rows come to 5000 bytes or more against the limit of 3000.
    for (int n = 1; n <= 200; ++n)
        records.emplace_back(n, Record({"Klasse = 9b", "Name = Schülerin Nummer " + std::to_string(n)}));
    Series(records);
    const fs::path out = Folder / "tabelle.csv";
    const fs::path report = Folder / "bericht.html";
    // Larger than any message, smaller than the table and the report.
    TChildLimits limits;
    // The limit holds for each file the child writes, also the one that catches its standard
    // error, so it must leave room for the message.
    limits.FileSizeLimit = 3000;
    // The order matters: the first round needs both targets absent, the second creates them. A
    // failed write must leave no target in the first and the old content in the second.
    for (const bool existed : {false, true}) {
        if (existed) {
            Put(out, "alte Tabelle");
            Put(report, "alter Bericht");
        }
        const auto table = RunProgram({"-o", Str(out), Base()}, limits);
        EXPECT_EQ(table.Status, 2);
        EXPECT_EQ(Lines(table.Err), (std::vector<std::string>{"Die Datei \"" + Str(out) +
                                                              "\" kann nicht geschrieben werden: Die Datei ist zu "
                                                              "groß."}));
        const auto page = RunProgram({"--bericht", Str(report), Base()}, limits);
        EXPECT_EQ(page.Status, 2);
        EXPECT_EQ(FirstLine(page.Err),
                  "Die Datei \"" + Str(report) + "\" kann nicht geschrieben werden: Die Datei ist zu groß.");
        EXPECT_EQ(fs::exists(out), existed);
        EXPECT_EQ(fs::exists(report), existed);
        if (existed) {
            EXPECT_EQ(Read(out), "alte Tabelle");
            EXPECT_EQ(Read(report), "alter Bericht");
        }
        // No temporary file left behind.
        EXPECT_EQ(Entries(Folder).size(), 200u + (existed ? 2 : 0));
    }
}

TEST_F(TabelleTest, StandardOutputThatCannotBeWrittenGivesStatusTwo)
{
    Series({{1, Record({"A = 1"})}});
    // /dev/full takes nothing: the shell's redirection, done by hand.
    const std::string program = ZETTLON_TABELLE_PROGRAM;
    // The single quotes keep the shell from splitting the path at the spaces in the test folder's
    // name.
    const std::string command = "'" + program + "' '" + Base() + "' >/dev/full 2>'" + Str(Folder / "err") + "'";
    const int status = std::system(command.c_str());
    // system() returns a wait status, not the exit status. WEXITSTATUS means something only after
    // a normal exit, so this is checked first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(Lines(Read(Folder / "err")),
              (std::vector<std::string>{"Die Standardausgabe kann nicht geschrieben werden: Auf dem Gerät ist kein "
                                        "Speicherplatz mehr verfügbar."}));
}
#endif

TEST_F(TabelleTest, OutputFileIsWrittenWholeAndReplacesAnEarlierOne)
{
    Series({{1, Record({"A = 1"})}, {2, Record({"A = 2"})}});
    const fs::path out = Folder / U8("Übersicht Ωμέγα.csv");
    // The empty string stands for no earlier file. The other text is longer than the new table,
    // which has 23 bytes, so writing over it without cutting it off would leave old bytes at the
    // end.
    for (const auto& earlier : {std::string(), std::string("alte Tabelle mit mehr Bytes als die neue ...........")}) {
        if (!earlier.empty())
            Put(out, earlier);
        const auto run = RunProgram({"-o", Str(out), Base()});
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, "");
        EXPECT_EQ(Read(out), kBom + "Nummer;A\r\n1;1\r\n2;2\r\n");
        EXPECT_EQ(Entries(Folder), (std::set<std::string>{"Ergebniss1.txt", "Ergebniss2.txt", "Übersicht Ωμέγα.csv"}));
    }
    // "-oDATEI" and "--trennzeichen=," in one word each.
    const auto joined = RunTool({"-o" + Str(out), "--trennzeichen=,", Base()});
    EXPECT_EQ(joined.Status, 0) << joined.Err;
    EXPECT_EQ(Read(out), kBom + "Nummer,A\r\n1,1\r\n2,2\r\n");
}

TEST_F(TabelleTest, ALongTableInAFileIsTheTableAsPrinted)
{
    // Some megabytes of table, made in many pieces while the file is written.
    std::vector<std::pair<int, std::string>> records;
    // The long answer has n * 37 % 14000 letters: 37 for record 1, 13986 for record 378, then 23
    // for record 379. Together that is about 2.9 million letters, in rows of very different
    // length.
    for (int n = 1; n <= 500; ++n)
        records.emplace_back(
            n, Record({"Klasse = " + std::to_string(n % 13), "Wünsche = \"" + std::string(n * 37 % 14000, 'w') + "\";",
                       "Raucher = " + std::string(n % 2 ? "Ja" : "Nein")}));
    Series(records);
    const fs::path out = Folder / "tabelle.csv";
    Put(out, "alte Tabelle");
    const auto printed = RunProgram({Base()});
    ASSERT_EQ(printed.Status, 0) << printed.Err;
    // Makes sure the table really is long. Without this, a change to the records could leave the
    // comparison below passing on a short one.
    ASSERT_GT(printed.Out.size(), 2'500'000u);
    const auto written = RunProgram({"-o", Str(out), Base()});
    EXPECT_EQ(written.Status, 0) << written.Err;
    EXPECT_EQ(written.Err, "");
    // A plain comparison inside EXPECT_TRUE reports the two sizes on failure, where EXPECT_EQ
    // would print megabytes of text.
    EXPECT_TRUE(Read(out) == printed.Out) << Read(out).size() << " bytes against " << printed.Out.size();
    EXPECT_EQ(Entries(Folder).size(), 501u) << "no temporary file is left";
}

TEST_F(TabelleTest, OutputThatCannotBeMadeNamesTheFileAndTheReason)
{
    Series({{1, Record({"A = 1"})}});
    // A folder already holds the name of the second target, so no file can take its place.
    fs::create_directory(Folder / "ordner.csv");
    struct TCase {
        fs::path Target;
        std::string Start;
    };
    const std::vector<TCase> cases = {
        {Folder / "fehlt" / "tabelle.csv",
         "Die Datei \"" + Str(Folder / "fehlt" / "tabelle.csv") + "\" kann nicht erstellt werden: "},
        {Folder / "ordner.csv", "Die Datei \"" + Str(Folder / "ordner.csv") + "\" kann nicht erstellt werden: "},
    };
    for (const auto& c : cases) {
        for (const auto& option : {"-o", "--bericht"}) {
            const auto run = RunProgram({option, Str(c.Target), Base()});
            EXPECT_EQ(run.Status, 2) << option;
            EXPECT_EQ(run.Out, "");
            // The two targets fail for different reasons, so only the part before the system's
            // text is fixed.
            ExpectReason(FirstLine(run.Err), c.Start);
        }
    }
    EXPECT_TRUE(fs::is_directory(Folder / "ordner.csv"));
    // The folder must survive empty: the output may neither replace it nor end up inside it.
    EXPECT_TRUE(fs::is_empty(Folder / "ordner.csv"));
    EXPECT_EQ(Entries(Folder), (std::set<std::string>{"Ergebniss1.txt", "ordner.csv"}));
}

TEST_F(TabelleTest, ARecordFileIsNeverReplacedByTheOutput)
{
    const std::string record = Record({"A = 1"});
    Series({{1, record}});
    // Ergebniss7.txt does not exist and is refused all the same. The name decides, because a table
    // stored there would count as record 7 in the next run.
    for (const auto& target : {std::string("Ergebniss1.txt"), std::string("Ergebniss7.txt")}) {
        for (const auto& option : {"-o", "--bericht"}) {
            const auto run = RunTool({option, Str(Folder / target), Base()});
            EXPECT_EQ(run.Status, 2);
            EXPECT_EQ(Lines(run.Err), (std::vector<std::string>{"Die Datei \"" + Str(Folder / target) +
                                                                "\" ist eine Fragebogendatei der Reihe und wird "
                                                                "nicht überschrieben."}));
        }
    }
    EXPECT_EQ(Read(Folder / "Ergebniss1.txt"), record);
    // The set also shows that the refused Ergebniss7.txt was not created.
    EXPECT_EQ(Entries(Folder), (std::set<std::string>{"Ergebniss1.txt"}));
}

TEST_F(TabelleTest, ReportIsWrittenWholeWithStatusOfTheRecords)
{
    Series({{1, Record({"A = 1"})}, {2, Record({"A = 1", "A = 2"})}});
    const fs::path page = Folder / "bericht.html";
    // The base path is given with ".txt" at its end and must still find the records Ergebniss1.txt
    // and Ergebniss2.txt.
    const auto run = RunProgram({"--bericht", Str(page), Base() + ".txt"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(Lines(run.Err), (std::vector<std::string>{"Fehler: " + Str(Folder / "Ergebniss2.txt") +
                                                        ", Zeile 3: die Frage \"A\" steht schon in Zeile 2; "
                                                        "Fragebogen 2 fehlt im Bericht."}));
    const std::string html = Read(page);
    EXPECT_EQ(html.substr(0, 15), "<!DOCTYPE html>");
    // Start and end together show a page written whole; the last 8 characters are the closing tag
    // and its line feed.
    EXPECT_EQ(html.substr(html.size() - 8), "</html>\n");
    // Two records were read, but the faulty one does not count.
    EXPECT_NE(html.find("1 Fragebogen"), std::string::npos);
}
