// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// A series of record files as one table: its rows, the order of its columns,
// how fields are quoted, how a series is named, gaps and faulty records.

#include "TabelleTest.h"
#include "Table.h"

using namespace tabelle_testing;

namespace {

// The table's rows: the byte-order mark checked and taken off, each row
// checked to end with CR LF.
std::vector<std::string> Rows(const std::string& csv)
{
    // The checks in here are EXPECTs, so a wrong output is recorded and the helper still returns
    // what it could split off for the caller to compare. An empty output fails the comparison with
    // the mark and, as start is already 3, never enters the loop: the result has no rows.
    EXPECT_EQ(csv.substr(0, 3), kBom);
    std::vector<std::string> rows;
    size_t start = 3;
    // The text is split at each CR LF without regard to quotes. That is enough here, because an
    // answer is one line of a record and so cannot bring a CR LF into a field.
    while (start < csv.size()) {
        const size_t end = csv.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "row without CR LF: " << csv.substr(start);
        // EXPECT_NE does not leave the function, so the break is needed: npos + 2 wraps around to
        // 1, and the search would start again near the beginning and never end. The unfinished row
        // is not returned, so the caller's comparison fails too.
        if (end == std::string::npos)
            break;
        rows.push_back(csv.substr(start, end - start));
        start = end + 2;
    }
    return rows;
}

} // namespace

// Each case writes a whole series into the emptied folder, runs the tool on its base path and
// compares header and rows at once, so a wrong column and a wrong row order show up in the same
// place.
TEST_F(TabelleTest, RecordsBecomeRowsInTheOrderOfTheirNumbers)
{
    struct TCase {
        // Name only labels a failure. The int of a pair is the number in the file name; Rows holds
        // the header first and then one row per record.
        const char* Name;
        std::vector<std::pair<int, std::string>> Records;
        std::vector<std::string> Rows;
    };
    // The same record is used in three shapes: without its final CR LF, with each CR taken out,
    // and with LF only and no line end after the last line. The three must give equal rows, as an
    // edited preview may be saved in such a form.
    const std::string edited = Record({"Klasse = 9c", "W\xFCnsche = Ferien"});
    std::string lfOnly;
    for (const char c : edited)
        if (c != '\r')
            lfOnly += c;
    // In the case with gaps in the answers, the columns are A, B and C. Record 2 has only A and
    // gives "2;a2;;", record 3 has only C and gives "3;;;c3", and record 4 answers nothing but
    // keeps its row "4;;;". In the Windows-1252 case the literal is split after \xDF because the
    // following "e" is a hex digit and would be read as part of the escape.
    const std::vector<TCase> cases = {
        {"the worked example",
         {{1, Record({"Klasse = 9b", "W\xFCnsche = mehr Sport", "Zufrieden = Ja"})}},
         {"Nummer;Klasse;Wünsche;Zufrieden", "1;9b;mehr Sport;Ja"}},
        {"numbers ascending, not by name: 2 before 10",
         {{10, Record({"A = zehn"})}, {2, Record({"A = zwei"})}, {1, Record({"A = eins"})}},
         {"Nummer;A", "1;eins", "2;zwei", "10;zehn"}},
        {"negative numbers and zero",
         {{1, Record({"A = 1"})}, {-3, Record({"A = -3"})}, {0, Record({"A = 0"})}, {-1, Record({"A = -1"})}},
         {"Nummer;A", "-3;-3", "-1;-1", "0;0", "1;1"}},
        {"empty where a record has no line for the question",
         {{1, Record({"A = a1", "B = b1", "C = c1"})},
          {2, Record({"A = a2"})},
          {3, Record({"C = c3"})},
          {4, Record({})}},
         {"Nummer;A;B;C", "1;a1;b1;c1", "2;a2;;", "3;;;c3", "4;;;"}},
        {"edited previews: no final CR LF, LF only",
         {{1, edited.substr(0, edited.size() - 2)}, {2, lfOnly}, {3, lfOnly.substr(0, lfOnly.size() - 1)}},
         {"Nummer;Klasse;Wünsche", "1;9c;Ferien", "2;9c;Ferien", "3;9c;Ferien"}},
        {"yes/no answers stay Ja and Nein",
         {{1, Record({"Zufrieden? = Ja", "Wiederholen? = Nein"})}, {2, Record({"Zufrieden? = Nein"})}},
         {"Nummer;Zufrieden?;Wiederholen?", "1;Ja;Nein", "2;Nein;"}},
        {"Windows-1252 to UTF-8",
         {{1, Record({"\x80 = \x84\x93\x94\x96\x85", "Stra\xDF"
                                                     "e = \xC4\xD6\xDC\xE4\xF6\xFC"})}},
         {"Nummer;€;Straße", "1;„“”–…;ÄÖÜäöü"}},
    };
    for (const auto& c : cases) {
        // The cases reuse the same base name. A file left from the case before, such as number 10,
        // would add a row or a column to the next table.
        for (const auto& e : fs::directory_iterator(Folder))
            fs::remove(e.path());
        Series(c.Records);
        const auto run = RunTool({Base()});
        EXPECT_EQ(run.Status, 0) << c.Name << "\n" << run.Err;
        EXPECT_EQ(Rows(run.Out), c.Rows) << c.Name;
    }
}

// Only the header is compared here. The records are numbered by their place in the list, so "first
// met" means first in the list.
TEST_F(TabelleTest, ColumnsFollowTheOrderOfTheRecordsLines)
{
    struct TCase {
        const char* Name;
        std::vector<std::string> Records;
        std::string Header;
    };
    // Two cases traced: with P, then M N, then A M, the questions are met as P, M, N, A. A has to
    // stand before M while nothing orders P, which was met first, so the result is P;A;M;N. With B
    // C, then C B, then A C, the questions B and C are ordered both ways and form a group. A is
    // only known to precede C, yet it comes before the whole group, and inside the group B was met
    // first: A;B;C.
    const std::vector<TCase> cases = {
        {"one record: its order", {Record({"C = 1", "A = 1", "B = 1"})}, "Nummer;C;A;B"},
        {"a later record puts a new question in front",
         {Record({"B = 1", "C = 1"}), Record({"A = 1", "B = 1"})},
         "Nummer;A;B;C"},
        {"a later record puts a new question in the middle",
         {Record({"A = 1", "C = 1"}), Record({"A = 1", "B = 1", "C = 1"})},
         "Nummer;A;B;C"},
        {"order carried through records: A before B, B before C",
         {Record({"C = 1"}), Record({"B = 1", "C = 1"}), Record({"A = 1", "B = 1"})},
         "Nummer;A;B;C"},
        {"unordered questions in the order first met",
         {Record({"X = 1"}), Record({"Y = 1"}), Record({"W = 1"})},
         "Nummer;X;Y;W"},
        {"unordered question between ordered ones by first meeting",
         {Record({"P = 1"}), Record({"M = 1", "N = 1"}), Record({"A = 1", "M = 1"})},
         "Nummer;P;A;M;N"},
        {"records ordering both ways: first met wins, the rest still ordered",
         {Record({"A = 1", "B = 1"}), Record({"B = 1", "A = 1"}), Record({"C = 1", "D = 1"})},
         "Nummer;A;B;C;D"},
        {"a question before a group ordered both ways",
         {Record({"B = 1", "C = 1"}), Record({"C = 1", "B = 1"}), Record({"A = 1", "C = 1"})},
         "Nummer;A;B;C"},
        {"a group ordered both ways after its predecessor",
         {Record({"X = 1", "A = 1"}), Record({"A = 1", "B = 1"}), Record({"B = 1", "A = 1"})},
         "Nummer;X;A;B"},
        {"text questions of a built-in survey before the yes/no ones",
         {Record({"Schule = Z", "Austausch = Ja"}), Record({"Fach = M", "Austausch = Nein"})},
         "Nummer;Schule;Fach;Austausch"},
    };
    for (const auto& c : cases) {
        for (const auto& e : fs::directory_iterator(Folder))
            fs::remove(e.path());
        std::vector<std::pair<int, std::string>> records;
        // Numbers start at 1, as a series does, so the runs have no gap to note and the records
        // are read in the order of the list.
        for (size_t i = 0; i < c.Records.size(); ++i)
            records.emplace_back(static_cast<int>(i + 1), c.Records[i]);
        Series(records);
        const auto run = RunTool({Base()});
        // ASSERT rather than EXPECT: a failed run may have no rows, and at(0) would then throw
        // instead of showing the tool's message.
        ASSERT_EQ(run.Status, 0) << c.Name << "\n" << run.Err;
        EXPECT_EQ(Rows(run.Out).at(0), c.Header) << c.Name;
    }
}

TEST_F(TabelleTest, ColumnOrderHoldsForEveryRecord)
{
    // Each record lists a part of one question order, shuffled records: the
    // columns must respect every record and so come out in that order.
    const std::vector<std::string> order = {"Q1", "Q2", "Q3", "Q4", "Q5", "Q6", "Q7", "Q8", "Q9"};
    // The seed is fixed and the standard lays down the sequence of mt19937, so each run tests the
    // same forty records.
    std::mt19937 random(7);
    std::vector<std::pair<int, std::string>> records;
    for (int n = 1; n <= 40; ++n) {
        // A question is kept in about two of three draws. The order of the columns is settled only
        // if each pair of neighbours, such as Q4 and Q5, stands together in at least one record;
        // forty records make that as good as certain. The text is put together by hand in the form
        // of a record: first line, answers, blank line, last line.
        std::string text = kFirst + "\r\n";
        for (const auto& q : order)
            if (random() % 3 != 0)
                text += q + " = x\r\n";
        records.emplace_back(n, text + "\r\n" + kLast + "\r\n");
    }
    // Record 0 is read before the others, so Q8 and Q9 are the first questions met. An order that
    // went by first meeting alone would put them in front; the later records have to move Q1 to Q7
    // ahead of them.
    records.emplace_back(41, Record({"Q1 = a", "Q9 = b"}));
    records.emplace_back(0, Record({"Q8 = a", "Q9 = b"}));
    Series(records);
    const auto run = RunTool({Base()});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Rows(run.Out).at(0), "Nummer;Q1;Q2;Q3;Q4;Q5;Q6;Q7;Q8;Q9");
}

// Calls AppendField directly, without fixture, files or a run of the tool, so that each rule of
// quoting can be seen on a single field.
TEST(TabelleQuoting, FieldsQuotedWhereTheyMustBe)
{
    struct TCase {
        std::string Field;
        char Separator;
        std::string Expected;
    };
    // A field is quoted if it holds the separator in use, a quote, CR or LF, or if it begins or
    // ends with a blank; a quote inside is doubled. So a lone quote becomes four: the outer pair
    // and the doubled one. A comma or tab counts only when it is the separator, blanks in the
    // middle do not count, an empty field stays empty, and a leading "=" is passed on unchanged.
    const std::vector<TCase> cases = {
        {"9b", ';', "9b"},
        {"", ';', ""},
        {"a;b", ';', "\"a;b\""},
        {"a,b", ';', "a,b"},
        {"a,b", ',', "\"a,b\""},
        {"a;b", ',', "a;b"},
        {"a\tb", '\t', "\"a\tb\""},
        {"a\tb", ';', "a\tb"},
        {"er sagt \"ja\"", ';', "\"er sagt \"\"ja\"\"\""},
        {"\"", ';', "\"\"\"\""},
        {"a\rb", ';', "\"a\rb\""},
        {"a\nb", ';', "\"a\nb\""},
        {" vorn", ';', "\" vorn\""},
        {"hinten ", ';', "\"hinten \""},
        {" ", ';', "\" \""},
        {"in der Mitte", ';', "in der Mitte"},
        {"=1+2", ';', "=1+2"},
        {"Ä;Ö \"Ü\" ", ';', "\"Ä;Ö \"\"Ü\"\" \""},
    };
    for (const auto& c : cases) {
        // AppendField adds to the string it is given, so each case begins with an empty one.
        std::string out;
        zettlon::tabelle::AppendField(out, c.Field, c.Separator);
        EXPECT_EQ(out, c.Expected) << "field [" << c.Field << "] separator [" << c.Separator << "]";
    }
}

// Takes the quoting rules through the whole tool, for questions in the header as well as for
// answers in a row.
TEST_F(TabelleTest, QuotedFieldsInTheTableWithEachSeparator)
{
    // The answer to "Leer" is " x ": the line is split at " = ", and the second blank after the
    // equals sign already belongs to the answer. It therefore has to be quoted with each
    // separator.
    Series({{1, Record({"Frage; mit \"Zeichen\" = a;b", "Name = \"Ada\"", "Ort = Lyon, Paris", "Leer =  x ",
                        "Tab = 1\t2"})}});
    struct TCase {
        std::vector<std::string> Options;
        std::vector<std::string> Rows;
    };
    // No option and ";" must give the same table. With "," the answer a;b loses its quotes and
    // "Lyon, Paris" gets them; with the tab, 1<tab>2 is the one that needs them. The last case
    // also covers the option written with "=" and the word "tab" in place of the character.
    const std::vector<TCase> cases = {
        {{},
         {"Nummer;\"Frage; mit \"\"Zeichen\"\"\";Name;Ort;Leer;Tab",
          "1;\"a;b\";\"\"\"Ada\"\"\";Lyon, Paris;\" x \";1\t2"}},
        {{"--trennzeichen", ";"},
         {"Nummer;\"Frage; mit \"\"Zeichen\"\"\";Name;Ort;Leer;Tab",
          "1;\"a;b\";\"\"\"Ada\"\"\";Lyon, Paris;\" x \";1\t2"}},
        {{"--trennzeichen", ","},
         {"Nummer,\"Frage; mit \"\"Zeichen\"\"\",Name,Ort,Leer,Tab",
          "1,a;b,\"\"\"Ada\"\"\",\"Lyon, Paris\",\" x \",1\t2"}},
        {{"--trennzeichen=tab"},
         {"Nummer\t\"Frage; mit \"\"Zeichen\"\"\"\tName\tOrt\tLeer\tTab",
          "1\ta;b\t\"\"\"Ada\"\"\"\tLyon, Paris\t\" x \"\t\"1\t2\""}},
    };
    for (const auto& c : cases) {
        auto arguments = c.Options;
        arguments.push_back(Base());
        const auto run = RunTool(arguments);
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(Rows(run.Out), c.Rows) << (c.Options.empty() ? "default" : c.Options.back());
    }
}

// Only 1 and 2 belong to the series. The other files differ from its form of name in one point
// each, and their contents would show up as extra rows if one were read.
TEST_F(TabelleTest, SeriesNamedByBasePathOrByTheChosenName)
{
    Series({{1, Record({"A = 1"})}, {2, Record({"A = 2"})}});
    // Files of the same folder that are not the series'.
    Put(Folder / "Ergebniss.txt", "keine Fragebogendatei");
    // A number counts only in the form in which it would be written out: a leading zero, "-0", a
    // plus sign or a blank before it makes the file a stranger. Such files are passed over without
    // a note, since the list of expected notes does not have them.
    Put(Folder / "Ergebniss01.txt", Record({"A = 01"}));
    Put(Folder / "Ergebniss-0.txt", Record({"A = -0"}));
    Put(Folder / "Ergebniss+3.txt", Record({"A = +3"}));
    Put(Folder / "Ergebniss 4.txt", Record({"A = blank"}));
    Put(Folder / "Ergebniss5.txt.bak", Record({"A = bak"}));
    Put(Folder / "Ergebniss6.csv", Record({"A = csv"}));
    // One above the largest int. Further down stand one below the smallest int and a number of
    // twenty digits that does not fit 64 bits either, so reading it into a wider integer would not
    // help. These three have the form of the series and are therefore noted instead of passed
    // over.
    Put(Folder / "Ergebniss2147483648.txt", Record({"A = zu gross"}));
    Put(Folder / "Ergebnisse7.txt", Record({"A = andere Reihe"}));
    Put(Folder / "Ergebnis8.txt", Record({"A = andere Reihe"}));
    Put(Folder / "Ergebniss9a.txt", Record({"A = 9a"}));
    Put(Folder / "Ergebniss-2147483649.txt", Record({"A = zu klein"}));
    Put(Folder / "Ergebniss99999999999999999999.txt", Record({"A = viel zu gross"}));
    const std::vector<std::string> expected = {"Nummer;A", "1;1", "2;2"};
    // Only the names of the series' form whose numbers no series reaches are named.
    const auto outside = [&](const std::string& file) {
        return "Hinweis: Die Datei \"" + Str(Folder / file) +
               "\" gehört nicht zur Reihe: Ihre Nummer liegt außerhalb von -2147483648 bis 2147483647.";
    };
    // The chosen name with ".txt" must lead to the same series, although a file of exactly that
    // name exists here. It has no number, so its text is not read as a record and raises no error.
    for (const auto& name : {Base(), Base() + ".txt"}) {
        const auto run = RunTool({name});
        EXPECT_EQ(run.Status, 0) << name << "\n" << run.Err;
        EXPECT_EQ(Rows(run.Out), expected) << name;
        // The whole error output is compared, so a note about one of the other files would fail
        // the test. The notes come with the smallest number first.
        EXPECT_EQ(Lines(run.Err),
                  (std::vector<std::string>{outside("Ergebniss-2147483649.txt"), outside("Ergebniss2147483648.txt"),
                                            outside("Ergebniss99999999999999999999.txt")}))
            << name;
    }
    // The largest and smallest numbers a series can reach.
    Series({{2147483647, Record({"A = max"})}, {-2147483647 - 1, Record({"A = min"})}});
    // Records 1 and 2 are still in the folder and stand between the two limits. The smallest int
    // is written as -2147483647 - 1 because 2147483648 by itself does not fit an int. Only the
    // rows are compared in this run.
    const auto run = RunTool({Base() + ".txt"});
    EXPECT_EQ(Rows(run.Out), (std::vector<std::string>{"Nummer;A", "-2147483648;min", "1;1", "2;2", "2147483647;max"}));
}

TEST_F(TabelleTest, SeriesNamedRelativeOrWithAFolderOnly)
{
    Series({{1, Record({"A = 1"})}});
    // This file has another question, so the header tells which of the two series was read.
    Put(Folder / "3.txt", Record({"B = drei"}));
    const auto here = fs::current_path();
    // The working folder belongs to the whole process. It is put back before the first check, so
    // the results of the three runs are kept and compared afterwards.
    fs::current_path(Folder);
    const auto relative = RunTool({"Ergebniss"});
    const auto chosen = RunTool({"Ergebniss.txt"});
    // Joining "." with an empty name gives a path that ends in a separator. Nothing is left as the
    // name of the series, and "3.txt" fits as number 3 while "Ergebniss1.txt" does not.
    const auto folderOnly = RunTool({Str(fs::path(".") / "")});
    fs::current_path(here);
    EXPECT_EQ(Rows(relative.Out), (std::vector<std::string>{"Nummer;A", "1;1"})) << relative.Err;
    EXPECT_EQ(Rows(chosen.Out), (std::vector<std::string>{"Nummer;A", "1;1"})) << chosen.Err;
    // A base path that ends in the folder: the files are the bare numbers.
    EXPECT_EQ(Rows(folderOnly.Out), (std::vector<std::string>{"Nummer;B", "3;drei"})) << folderOnly.Err;
}

// The record's file is "Umfrage.txt1.txt". For "Umfrage.txt" the shorter base "Umfrage" finds no
// file, so the path is used as given; for "Umfrage.txt.txt" the shorter one is already the right
// base.
TEST_F(TabelleTest, BasePathEndingInTxtIsTakenAsItStandsWhenTheShorterFindsNothing)
{
    // "Umfrage.txt.txt" chosen: the base path is "Umfrage.txt".
    Series({{1, Record({"A = 1"})}}, "Umfrage.txt");
    const auto run = RunTool({Base("Umfrage.txt")});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Rows(run.Out), (std::vector<std::string>{"Nummer;A", "1;1"}));
    const auto chosen = RunTool({Base("Umfrage.txt.txt")});
    EXPECT_EQ(Rows(chosen.Out), (std::vector<std::string>{"Nummer;A", "1;1"})) << chosen.Err;
}

// Gaps are notes on the error output: the status stays 0 and the table simply goes on with the
// next number. The later steps change the same folder bit by bit, so each one builds on the files
// left by the step before.
TEST_F(TabelleTest, GapsAreNotedAndChangeNothing)
{
    Series({{1, Record({"A = 1"})},
            {2, Record({"A = 2"})},
            {4, Record({"A = 4"})},
            {5, Record({"A = 5"})},
            {9, Record({"A = 9"})},
            {11, Record({"A = 11"})}});
    const auto run = RunTool({Base()});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(Rows(run.Out), (std::vector<std::string>{"Nummer;A", "1;1", "2;2", "4;4", "5;5", "9;9", "11;11"}));
    const std::string series = "Hinweis: In der Reihe \"" + Base() + "\" ";
    // The wording depends on the length of the gap: one number is named alone, 6 to 8 are joined
    // with "bis", and exactly two, as 16 and 17 below, with "und".
    EXPECT_EQ(Lines(run.Err),
              (std::vector<std::string>{series + "fehlt der Fragebogen 3.", series + "fehlen die Fragebögen 6 bis 8.",
                                        series + "fehlt der Fragebogen 10."}));
    // The window program starts every series at 1: a series that starts
    // later lacks its first questionnaires.
    for (const int n : {1, 2, 4, 5, 9})
        fs::remove(Folder / ("Ergebniss" + std::to_string(n) + ".txt"));
    Series({{12, Record({"A = 12"})}, {13, Record({"A = 13"})}});
    const auto later = RunTool({Base()});
    EXPECT_EQ(later.Status, 0);
    EXPECT_EQ(Lines(later.Err), (std::vector<std::string>{series + "fehlen die Fragebögen 1 bis 10."}));
    // Now 12, 13 and 15 are left, so the gap in front grows to 11 and a second one appears at 14.
    fs::remove(Folder / "Ergebniss11.txt");
    Series({{15, Record({"A = 15"})}});
    EXPECT_EQ(Lines(RunTool({Base()}).Err), (std::vector<std::string>{series + "fehlen die Fragebögen 1 bis 11.",
                                                                      series + "fehlt der Fragebogen 14."}));
    // Number 2 splits the gap in front into 1 alone and 3 to 11; 18 adds the gap of two, 16 and
    // 17.
    Series({{18, Record({"A = 18"})}, {2, Record({"A = 2"})}});
    EXPECT_EQ(
        Lines(RunTool({Base()}).Err),
        (std::vector<std::string>{series + "fehlt der Fragebogen 1.", series + "fehlen die Fragebögen 3 bis 11.",
                                  series + "fehlt der Fragebogen 14.", series + "fehlen die Fragebögen 16 und 17."}));
    // From 1 on, or from below it, nothing is missing in front.
    Series({{1, Record({"A = 1"})}, {0, Record({"A = 0"})}, {-1, Record({"A = -1"})}});
    EXPECT_EQ(Lines(RunTool({Base()}).Err),
              (std::vector<std::string>{series + "fehlen die Fragebögen 3 bis 11.", series + "fehlt der Fragebogen 14.",
                                        series + "fehlen die Fragebögen 16 und 17."}));
}

// Each fault is put between two good records. The table has to be written without the faulty one,
// and the message has to name file, line and reason.
TEST_F(TabelleTest, FaultyRecordsAreNamedAndLeftOut)
{
    struct TCase {
        std::string Text;
        int Line;
        std::string What;
    };
    const std::vector<TCase> faults = {
        {"", 1, "die Datei ist leer, die erste Zeile \"Die Auflistung der Daten beginnt.\" fehlt"},
        {"Klasse = 9b\r\n\r\n" + kLast + "\r\n", 1, "die erste Zeile ist nicht \"Die Auflistung der Daten beginnt.\""},
        {Record({"Klasse = 9b", "Klasse: 9c"}), 3, "die Zeile hat kein \" = \" zwischen Frage und Antwort"},
        {Record({"Klasse = 9b", "Klasse = 9c"}), 3, "die Frage \"Klasse\" steht schon in Zeile 2"},
        {kFirst + "\r\nKlasse = 9b\r\n" + kLast + "\r\n", 3,
         "vor der letzten Zeile \"Die Auflistung der Daten ist beendet.\" fehlt die Leerzeile"},
        {kFirst + "\r\nKlasse = 9b\r\n\r\n", 4, "die letzte Zeile \"Die Auflistung der Daten ist beendet.\" fehlt"},
        {Record({"Klasse = 9b"}) + "noch was", 5,
         "nach der letzten Zeile \"Die Auflistung der Daten ist beendet.\" steht noch Text"},
    };
    for (const auto& fault : faults) {
        for (const auto& e : fs::directory_iterator(Folder))
            fs::remove(e.path());
        // Record 3 comes after the fault and brings a new question. The column "Neu" thus shows
        // that reading goes on, and record 1 gets an empty field there.
        Series({{1, Record({"Klasse = 9a"})}, {2, fault.Text}, {3, Record({"Klasse = 9c", "Neu = n"})}});
        const fs::path file = Folder / "Ergebniss2.txt";
        // The first mode takes the table from the standard output, the second has it written with
        // -o and reads that file into run.Out, so that the same checks serve both.
        for (const auto& mode : {std::string("Tabelle"), std::string("Datei")}) {
            const fs::path out = Folder / "tabelle.csv";
            auto run = mode == "Tabelle" ? RunTool({Base()}) : RunTool({"-o", Str(out), Base()});
            if (mode == "Datei")
                run.Out = Read(out);
            // The status is 1 even though a table was written: a caller can tell that it is not
            // complete.
            EXPECT_EQ(run.Status, 1) << fault.What;
            EXPECT_EQ(Rows(run.Out), (std::vector<std::string>{"Nummer;Klasse;Neu", "1;9a;", "3;9c;n"})) << fault.What;
            // Exactly one line is expected. Number 2 is reported as faulty and not a second time
            // as a gap in the series.
            EXPECT_EQ(Lines(run.Err),
                      (std::vector<std::string>{"Fehler: " + Str(file) + ", Zeile " + std::to_string(fault.Line) +
                                                ": " + fault.What + "; Fragebogen 2 fehlt in der Tabelle."}));
            // In the first mode there is no such file; remove then returns false and raises no
            // error.
            fs::remove(out);
        }
    }
}

// The first line with B is well formed and only the repeated question spoils the record. Its
// questions must not reach the header, where B would be a column without a value.
TEST_F(TabelleTest, AQuestionOfAFaultyRecordMakesNoColumn)
{
    Series({{1, Record({"A = 1"})}, {2, Record({"B = 2", "B = 3"})}});
    const auto run = RunTool({Base()});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(Rows(run.Out), (std::vector<std::string>{"Nummer;A", "1;1"}));
}

// Input and output are spelled out byte by byte instead of being built with Record and Rows, so a
// mistake shared by the helpers and the tool cannot hide. The literals are split before a "d"
// because it is a hex digit and would continue the escape before it.
TEST_F(TabelleTest, SeriesWrittenByTheWindowProgramReadBackExactly)
{
    // The bytes the end-to-end road through a free survey saves.
    Put(Folder / "Ergebniss1.txt", "Die Auflistung der Daten beginnt.\r\nKlasse = 9b\r\nW\xfcnsche = mehr Spa\xdf "
                                   "f\xfcr \xd6"
                                   "d\xf6n\r\nZufrieden? = Ja\r\n\r\nDie Auflistung der Daten ist "
                                   "beendet.\r\n");
    Put(Folder / "Ergebniss2.txt", "Die Auflistung der Daten beginnt.\r\nKlasse = 10a\r\nZufrieden? = Nein\r\n\r\n"
                                   "Die Auflistung der Daten ist beendet.\r\n");
    // Each Windows-1252 letter becomes two bytes of UTF-8, for instance FC becomes C3 BC and DF
    // becomes C3 9F. Record 2 has no line for "Wünsche" and so shows two separators side by side.
    const std::string expected = "\xEF\xBB\xBFNummer;Klasse;W\xC3\xBCnsche;Zufrieden?\r\n"
                                 "1;9b;mehr Spa\xC3\x9F f\xC3\xBCr \xC3\x96"
                                 "d\xC3\xB6n;Ja\r\n"
                                 "2;10a;;Nein\r\n";
    for (const auto& name : {Base(), Base() + ".txt"}) {
        // The run in the test's process and the run of the program must give the same bytes; line
        // ends changed on the way to the standard output would show up in the second one.
        const auto inProcess = RunTool({name});
        EXPECT_EQ(inProcess.Status, 0) << inProcess.Err;
        EXPECT_EQ(inProcess.Out, expected);
        const auto program = RunProgram({name});
        EXPECT_EQ(program.Status, 0) << program.Err;
        EXPECT_EQ(program.Out, expected);
        EXPECT_EQ(program.Err, "");
    }
}
