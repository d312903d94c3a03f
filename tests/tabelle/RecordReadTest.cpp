// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// One record text read back: what the window program writes, what an edited
// preview leaves, and every kind of text that is not a record.

#include "Record.h"
#include "TabelleTest.h"

using namespace tabelle_testing;
using zettlon::tabelle::ParseRecord;
using zettlon::tabelle::TAnswerLine;
using zettlon::tabelle::TRecordFault;

namespace {

using Answers = std::vector<std::pair<std::string, std::string>>;

// Expected holds the pairs in the order of the record's lines, still in the record's own
// Windows-1252 bytes, because the parser's output is compared before any conversion to UTF-8.
struct TGood {
    const char* Name;
    std::string Text;
    Answers Expected;
};

// Drops each CR, not only one in front of an LF, so it suits only texts whose CRs all belong to
// line ends, as in the composed record.
std::string Lf(const std::string& crlf)
{
    std::string out;
    for (const char c : crlf)
        if (c != '\r')
            out += c;
    return out;
}

// Copies each question and answer into strings of its own, so that one == compares number, order
// and bytes of all the pairs at once.
Answers Of(const std::vector<TAnswerLine>& lines)
{
    Answers out;
    for (const auto& l : lines)
        out.emplace_back(std::string(l.Question), std::string(l.Answer));
    return out;
}

} // namespace

TEST(RecordRead, RecordsAsWrittenAndAsEdited)
{
    // The text ends with CR LF, so cutting two bytes leaves it ending right after the last frame
    // line. After Lf the line end is a single byte, and the LF variant cuts only one.
    const std::string composed = Record({"Klasse = 9b", "W\xFCnsche = mehr Sport", "Zufrieden = Ja"});
    const Answers three = {{"Klasse", "9b"}, {"W\xFCnsche", "mehr Sport"}, {"Zufrieden", "Ja"}};
    // Only the first " = " splits a line: "x =  = y" gives the question "x" and the answer " = y".
    // Blanks beyond that separator are kept, so "  Name =   zwei  " gives "  Name" and "  zwei  ".
    // A line may also have nothing before the separator or nothing after it.
    const std::vector<TGood> cases = {
        {"as composed", composed, three},
        {"no answer at all", Record({}), {}},
        {"final CR LF removed", composed.substr(0, composed.size() - 2), three},
        {"LF line ends only", Lf(composed), three},
        {"LF only and no final line end", Lf(composed).substr(0, Lf(composed).size() - 1), three},
        {"line ends mixed", kFirst + "\nKlasse = 9b\r\nW\xFCnsche = mehr Sport\nZufrieden = Ja\r\n\n" + kLast, three},
        {"empty lines after the last line", composed + "\r\n\r\n", three},
        {"split at the first \" = \"", Record({"a = b = c", "x =  = y"}), {{"a", "b = c"}, {"x", " = y"}}},
        {"blanks kept", Record({"Frage  = ", "  Name =   zwei  "}), {{"Frage ", ""}, {"  Name", "  zwei  "}}},
        {"empty question", Record({" = nur Antwort"}), {{"", "nur Antwort"}}},
        {"\"=\" without blanks is part of the answer", Record({"Formel = a=b"}), {{"Formel", "a=b"}}},
        {"every byte of the code page", Record({"Z\x80\x81\x9F = \xFF\xA0\x8D"}), {{"Z\x80\x81\x9F", "\xFF\xA0\x8D"}}},
        {"a lone CR stays in the answer", Record({"Bemerkung = a\rb"}), {{"Bemerkung", "a\rb"}}},
    };
    // Each case gets a fresh list and a fresh fault, so nothing left by one text can make the next
    // one pass or fail. EXPECT instead of ASSERT lets the remaining cases run after a failure.
    for (const auto& c : cases) {
        std::vector<TAnswerLine> lines;
        TRecordFault fault;
        EXPECT_TRUE(ParseRecord(c.Text, lines, fault)) << c.Name << ": line " << fault.Line << ": " << fault.What;
        EXPECT_EQ(Of(lines), c.Expected) << c.Name;
    }
}

TEST(RecordRead, TextsThatAreNoRecordNameLineAndFault)
{
    struct TBad {
        const char* Name;
        std::string Text;
        int Line;
        std::string What;
    };
    const std::string empty = "\r\n";
    const std::vector<TBad> cases = {
        {"empty file", "", 1, "die Datei ist leer, die erste Zeile \"Die Auflistung der Daten beginnt.\" fehlt"},
        {"first line missing", "Klasse = 9b\r\n\r\n" + kLast + "\r\n", 1,
         "die erste Zeile ist nicht \"Die Auflistung der Daten beginnt.\""},
        {"first line changed", "Die Auflistung der Daten beginnt\r\n\r\n" + kLast + "\r\n", 1,
         "die erste Zeile ist nicht \"Die Auflistung der Daten beginnt.\""},
        {"byte-order mark in front", kBom + Record({}), 1,
         "die erste Zeile ist nicht \"Die Auflistung der Daten beginnt.\""},
        {"line without \" = \"", Record({"Klasse = 9b", "Klasse=9c", "x = y"}), 3,
         "die Zeile hat kein \" = \" zwischen Frage und Antwort"},
        {"line with \" =\" at its end only", Record({"Klasse ="}), 2,
         "die Zeile hat kein \" = \" zwischen Frage und Antwort"},
        {"same question twice", Record({"Klasse = 9b", "Name = Ada", "Klasse = 9c"}), 4,
         "die Frage \"Klasse\" steht schon in Zeile 2"},
        {"same question twice, umlaut", Record({"W\xFCnsche = a", "W\xFCnsche = b"}), 3,
         "die Frage \"Wünsche\" steht schon in Zeile 2"},
        {"empty line lost", kFirst + "\r\nKlasse = 9b\r\n" + kLast + "\r\n", 3,
         "vor der letzten Zeile \"Die Auflistung der Daten ist beendet.\" fehlt die Leerzeile"},
        {"last line missing", kFirst + "\r\nKlasse = 9b\r\n\r\n", 4,
         "die letzte Zeile \"Die Auflistung der Daten ist beendet.\" fehlt"},
        {"empty line and last line missing", kFirst + "\r\nKlasse = 9b\r\n", 3,
         "die Leerzeile und die letzte Zeile \"Die Auflistung der Daten ist beendet.\" fehlen"},
        {"only the first line", kFirst, 2,
         "die Leerzeile und die letzte Zeile \"Die Auflistung der Daten ist beendet.\" fehlen"},
        {"last line changed", kFirst + "\r\n\r\nDie Auflistung der Daten ist beendet\r\n", 3,
         "die Zeile ist nicht die letzte Zeile \"Die Auflistung der Daten ist beendet.\""},
        {"answer after the empty line", kFirst + "\r\nA = 1\r\n\r\nB = 2\r\n\r\n" + kLast + "\r\n", 4,
         "die Zeile ist nicht die letzte Zeile \"Die Auflistung der Daten ist beendet.\""},
        {"text after the last line", Record({"A = 1"}) + "\r\nB = 2\r\n", 6,
         "nach der letzten Zeile \"Die Auflistung der Daten ist beendet.\" steht noch Text"},
        {"two records in one file", Record({"A = 1"}) + Record({"A = 2"}), 5,
         "nach der letzten Zeile \"Die Auflistung der Daten ist beendet.\" steht noch Text"},
    };
    for (const auto& c : cases) {
        std::vector<TAnswerLine> lines;
        TRecordFault fault;
        // What a refused text leaves in lines is not checked; the tests rely only on the result
        // and the fault.
        EXPECT_FALSE(ParseRecord(c.Text, lines, fault)) << c.Name;
        EXPECT_EQ(fault.Line, c.Line) << c.Name;
        EXPECT_EQ(fault.What, c.What) << c.Name;
    }
}
