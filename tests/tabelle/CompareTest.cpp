// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The double-entry check: two series typed from the same questionnaires,
// compared record by record.

#include "TabelleTest.h"

using namespace tabelle_testing;

TEST_F(TabelleTest, SeriesThatAgreeGiveNoLineAndStatusZero)
{
    // Byte FC is ü in Windows-1252. The third record has no answers at all and still counts among
    // the 3 compared.
    const std::vector<std::pair<int, std::string>> records = {
        {1, Record({"Klasse = 9b", "W\xFCnsche = mehr Sport", "Zufrieden = Ja"})},
        {2, Record({"Klasse = 10a", "Zufrieden = Nein"})},
        {3, Record({})},
    };
    Series(records, "Anna");
    // The same records, one of them saved from an edited preview.
    Series({{1, records[0].second.substr(0, records[0].second.size() - 2)}, records[1], records[2]}, "Ben");
    // One series is named plainly and the other with ".txt" at the end; both forms must find the
    // same kind of numbered files.
    const auto run = RunTool({"--vergleiche", Base("Anna"), Base("Ben") + ".txt"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "");
    // The summary goes to the error output, so the standard output stays empty when there is no
    // difference and can be passed on as a plain list.
    EXPECT_EQ(Lines(run.Err), (std::vector<std::string>{"Die Reihen stimmen überein: 3 Fragebögen verglichen."}));
}

TEST_F(TabelleTest, EachDifferenceIsOneLine)
{
    // Numbers 1, 2, 5 and 7 are in both series, 3 is only in Anna's and 4 only in Ben's. Record 1
    // is equal and must give no line.
    Series({{1, Record({"Klasse = 9b", "Name = Ada", "Zufrieden = Ja"})},
            {2, Record({"Klasse = 9b", "Name = Bo"})},
            {3, Record({"Klasse = 9d"})},
            {5, Record({"Klasse = 9e", "W\xFCnsche = \"Ferien\""})},
            {7, Record({"Klasse = 9b", "Bemerkung = gut "})}},
           "Anna");
    Series({{1, Record({"Klasse = 9b", "Name = Ada", "Zufrieden = Ja"})},
            {2, Record({"Klasse = 9c", "Name = Bo", "Zufrieden = Nein"})},
            {4, Record({"Klasse = 9d"})},
            {5, Record({"Klasse = 9e", "W\xFCnsche = Ferien"})},
            {7, Record({"Klasse = 9d", "Bemerkung = gut"})}},
           "Ben");
    const auto run = RunTool({"--vergleiche", Base("Anna"), Base("Ben")});
    EXPECT_EQ(run.Status, 1);
    const std::string anna = "\"" + Base("Anna") + "\"", ben = "\"" + Base("Ben") + "\"";
    // Lines follow the numbers, and within a record the order of its questions: Klasse comes
    // before Bemerkung. A question without an answer reads fehlt without quotes, so it cannot be
    // mixed up with an answer of that word. Quotes inside an answer are doubled, and a space at
    // its end counts as a difference.
    EXPECT_EQ(Lines(run.Out), (std::vector<std::string>{
                                  "Fragebogen 2, Klasse: \"9b\" / \"9c\"",
                                  "Fragebogen 2, Zufrieden: fehlt / \"Nein\"",
                                  "Fragebogen 3 fehlt in " + ben,
                                  "Fragebogen 4 fehlt in " + anna,
                                  "Fragebogen 5, Wünsche: \"\"\"Ferien\"\"\" / \"Ferien\"",
                                  "Fragebogen 7, Klasse: \"9b\" / \"9d\"",
                                  "Fragebogen 7, Bemerkung: \"gut \" / \"gut\"",
                              }));
    // Only the four shared numbers count as compared, while a record that one series lacks counts
    // as a difference: two each for numbers 2 and 7, one for 5, and one each for 3 and 4 make 7.
    EXPECT_EQ(Lines(run.Err).back(), "4 Fragebögen verglichen, 7 Unterschiede.");
}

TEST_F(TabelleTest, ComparisonLeavesFaultyRecordsOutAndFails)
{
    Series({{1, Record({"A = 1"})}, {2, Record({"A = 2", "A = 3"})}, {3, Record({"A = 3"})}}, "Anna");
    // Ben's record 2 can be read, but has no valid partner. It must give neither a difference from
    // 9 nor a line saying that it is missing.
    Series({{1, Record({"A = 1"})}, {2, Record({"A = 9"})}, {3, Record({"A = 3"})}}, "Ben");
    const auto run = RunTool({"--vergleiche", Base("Anna"), Base("Ben")});
    // The status is 1 although no difference was found, so a caller cannot take an incomplete
    // comparison for agreement.
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(Lines(run.Err),
              (std::vector<std::string>{"Fehler: " + Str(Folder / "Anna2.txt") +
                                            ", Zeile 3: die Frage \"A\" steht schon in Zeile 2; Fragebogen 2 fehlt "
                                            "im Vergleich.",
                                        "2 Fragebögen verglichen, 0 Unterschiede, fehlerhafte Dateien ausgelassen."}));
}

TEST_F(TabelleTest, ComparisonOfASeriesWithoutFilesFailsWithStatusTwo)
{
    // No file is written for Ben. The run must stop with status 2 rather than list each of Anna's
    // records as missing from his series.
    Series({{1, Record({"A = 1"})}}, "Anna");
    const auto run = RunTool({"--vergleiche", Base("Anna"), Base("Ben")});
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(Lines(run.Err), (std::vector<std::string>{"Die Reihe \"" + Base("Ben") +
                                                        "\" hat keine Fragebogendatei: Es gibt keine Datei \"" +
                                                        Base("Ben") + "<Nummer>.txt\"."}));
}

TEST_F(TabelleTest, ComparisonAsAProgram)
{
    Series({{1, Record({"Klasse = 9b"})}, {2, Record({"Klasse = 9c"})}}, "Anna");
    // Byte E4 is ä in Windows-1252; the line expected below has it in UTF-8, so the text is
    // converted on its way out.
    Series({{1, Record({"Klasse = 9b"})}, {2, Record({"Klasse = 9\xE4"})}}, "Ben");
    const auto differ = RunProgram({"--vergleiche", Base("Anna"), Base("Ben")});
    EXPECT_EQ(differ.Status, 1) << differ.Err;
    EXPECT_EQ(Lines(differ.Out), (std::vector<std::string>{"Fragebogen 2, Klasse: \"9c\" / \"9ä\""}));
    // A series compared with itself must agree. Naming it once with ".txt" and once without shows
    // that both forms mean the same series.
    const auto agree = RunProgram({"--vergleiche", Base("Anna") + ".txt", Base("Anna")});
    EXPECT_EQ(agree.Status, 0) << agree.Err;
    EXPECT_EQ(agree.Out, "");
}
