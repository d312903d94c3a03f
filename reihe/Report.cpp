// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Report.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

namespace zettlon::tabelle {

namespace {

// Turns a loaded series into one HTML string, with the style sheet below embedded in it.
// HtmlReport first has the answers of all records counted per question, then walks the chosen
// columns and appends one section for each, as a bar chart or as an answer table. The section
// writers append to the same string, so the order of calls is the order on the page. The counts
// hold views instead of copies of the answers, so the series has to stay unchanged until the page
// is finished. Text from the records is escaped at the point where it enters the markup.
constexpr std::string_view kStyle = R"(
@page { size: A4; margin: 16mm 15mm 18mm 15mm; }
* { box-sizing: border-box; }
html { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
body { font-family: "Liberation Sans", Arial, Helvetica, sans-serif; color: #1d2329; background: #fff;
       margin: 0 auto; padding: 24px 28px 40px; max-width: 190mm; font-size: 15px; line-height: 1.4; }
header { border-bottom: 3px solid #1f5f99; padding-bottom: 10px; margin-bottom: 18px; }
h1 { font-size: 26px; margin: 0 0 4px; overflow-wrap: anywhere; }
.kopf { margin: 0; color: #4a545e; }
.anzahl { font-weight: bold; color: #1d2329; }
.fehlerhaft { margin: 8px 0 0; color: #9a3412; }
section.frage { break-inside: avoid; page-break-inside: avoid; margin: 0 0 22px; }
h2 { font-size: 17px; margin: 0 0 2px; overflow-wrap: anywhere; }
h2 .nr { color: #6b7580; font-weight: normal; margin-right: 6px; }
.art { margin: 0 0 6px; color: #6b7580; font-size: 13px; }
svg.balken { display: block; width: 100%; max-width: 640px; height: auto; }
svg.balken text { font-family: "Liberation Sans", Arial, Helvetica, sans-serif; font-size: 14px; fill: #1d2329; }
svg.balken .spur { fill: #eef1f4; }
svg.balken .ja { fill: #1f6fb2; }
svg.balken .nein { fill: #d9822b; }
svg.balken .ohne { fill: #a3abb3; }
table.antworten { border-collapse: collapse; width: 100%; max-width: 640px; font-size: 14px; }
table.antworten th { text-align: left; font-weight: bold; color: #4a545e; border-bottom: 1px solid #a3abb3;
                     padding: 3px 8px 3px 0; }
table.antworten td { border-bottom: 1px solid #e3e7eb; padding: 3px 8px 3px 0; vertical-align: top; }
table.antworten .antwort { white-space: pre-wrap; overflow-wrap: anywhere; width: 55%; }
table.antworten .leer { color: #6b7580; font-style: italic; }
table.antworten .zahl { text-align: right; white-space: nowrap; width: 1%; }
table.antworten .anteil { width: 30%; padding-right: 0; }
table.antworten .anteil span { display: block; height: 10px; margin-top: 5px; background: #1f6fb2; }
.weitere, .ohne-antwort { margin: 4px 0 0; color: #4a545e; font-size: 14px; }
@media print { body { padding: 0; max-width: none; font-size: 10.5pt; } }
)";

// Only exactly 1 takes the singular, so 0 gives "0 Antworten". The words go into the page
// unescaped and therefore have to be plain text without markup characters.
std::string Count(std::int64_t n, std::string_view one, std::string_view many)
{
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// Answer is a view and owns no characters: a tally is valid only as long as the text it points
// into.
struct TTally {
    std::string_view Answer;
    std::int64_t Count = 0;
    // Position at which the answer was first added. It breaks ties when sorting, since std::sort
    // does not keep equal elements in order.
    size_t First = 0;
};

struct TQuestionTally {
    std::vector<TTally> Tallies;
    // Counts empty answers too; a record without the question adds nothing here.
    std::int64_t Answered = 0;
};

// For each question its distinct answers, the most frequent first; equal
// counts in the order first met.
std::vector<TQuestionTally> Tally(const std::vector<TRecord>& records, int questionCount)
{
    // Question numbers are used directly as indexes, so each one in the records must lie below
    // questionCount.
    std::vector<TQuestionTally> all(static_cast<size_t>(questionCount));
    // Per question, where an answer stands in Tallies. These positions hold only until the sort
    // below.
    std::vector<std::unordered_map<std::string_view, size_t>> index(static_cast<size_t>(questionCount));
    for (const auto& record : records) {
        for (size_t i = 0; i < record.Size(); ++i) {
            const auto q = record.Question(i);
            const auto answer = record.Answer(i);
            auto& tally = all[static_cast<size_t>(q)];
            ++tally.Answered;
            // The size passed is the position a new answer will take; for a known answer emplace
            // changes nothing and returns the old position. "Ja", "Nein", "Ja" give positions 0,
            // 1, 0 and the counts 2 and 1.
            const auto [it, added] = index[static_cast<size_t>(q)].emplace(answer, tally.Tallies.size());
            if (added)
                tally.Tallies.push_back({answer, 0, tally.Tallies.size()});
            ++tally.Tallies[it->second].Count;
        }
    }
    for (auto& tally : all) {
        std::sort(tally.Tallies.begin(), tally.Tallies.end(), [](const TTally& a, const TTally& b) {
            return a.Count != b.Count ? a.Count > b.Count : a.First < b.First;
        });
    }
    return all;
}

// For widths in SVG and CSS, which need a decimal point where Percent writes a comma for readers.
// The sign comes from the C locale, so that has to be one with a point.
std::string Number(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return buffer;
}

// Takes the question unescaped, because the whole title is escaped once further down. The three
// counts are meant to add up to total.
void BarChart(std::string& out, const std::string& question, std::int64_t yes, std::int64_t no, std::int64_t none,
              std::int64_t total)
{
    struct TBar {
        const char* Label;
        const char* Class;
        std::int64_t Count;
    };
    const TBar bars[] = {{"Ja", "ja", yes}, {"Nein", "nein", no}, {"ohne Antwort", "ohne", none}};
    // In units of the view box, 640 wide: labels end at 108, the track runs from 118 to 478 and
    // the figures start at 488. Changing one of these moves the others.
    constexpr int kRow = 30, kLabel = 118, kTrack = 360;
    std::string title = question + ":";
    for (const auto& bar : bars)
        title += std::string(" ") + bar.Label + " " + std::to_string(bar.Count) + " (" + Percent(bar.Count, total) +
                 ")" + (&bar == &bars[2] ? "" : ",");
    out += "<svg class=\"balken\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 640 " + std::to_string(3 * kRow) +
           "\" width=\"640\" height=\"" + std::to_string(3 * kRow) + "\" role=\"img\"><title>" + EscapeHtml(title) +
           "</title>\n";
    for (int i = 0; i < 3; ++i) {
        const auto& bar = bars[i];
        const int y = i * kRow;
        // 29 of 40 gives 360 * 29 / 40 = 261.0. With no records the bar is empty and nothing is
        // divided by zero.
        const double width = total > 0 ? kTrack * static_cast<double>(bar.Count) / static_cast<double>(total) : 0.0;
        out += "<g class=\"" + std::string(bar.Class) + "\">";
        out += "<text x=\"" + std::to_string(kLabel - 10) + "\" y=\"" + std::to_string(y + 20) +
               "\" text-anchor=\"end\">" + bar.Label + "</text>";
        // The grey track comes before the coloured bar because SVG paints later shapes over
        // earlier ones.
        out += "<rect class=\"spur\" x=\"" + std::to_string(kLabel) + "\" y=\"" + std::to_string(y + 5) +
               "\" width=\"" + std::to_string(kTrack) + "\" height=\"20\"/>";
        out += "<rect class=\"" + std::string(bar.Class) + "\" x=\"" + std::to_string(kLabel) + "\" y=\"" +
               std::to_string(y + 5) + "\" width=\"" + Number(width) + "\" height=\"20\"/>";
        out += "<text class=\"wert\" x=\"" + std::to_string(kLabel + kTrack + 10) + "\" y=\"" + std::to_string(y + 20) +
               "\">" + std::to_string(bar.Count) + " (" + Percent(bar.Count, total) + ")</text>";
        out += "</g>\n";
    }
    out += "</svg>\n";
}

// Expects the tallies sorted by falling count, since both the cut after the first rows and the bar
// widths depend on it.
void AnswerTable(std::string& out, const std::vector<TTally>& tallies, std::int64_t total)
{
    out += "<table class=\"antworten\">\n<thead><tr><th>Antwort</th><th class=\"zahl\">Anzahl</th>"
           "<th class=\"zahl\">Anteil</th><th class=\"anteil\"></th></tr></thead>\n<tbody>\n";
    const size_t shown = std::min<size_t>(tallies.size(), ShownAnswers);
    for (size_t i = 0; i < shown; ++i) {
        const auto& t = tallies[i];
        // An empty answer is still an answer and gets its own row, apart from the records that
        // lack the question.
        out += t.Answer.empty() ? "<tr><td class=\"antwort leer\">(leer)</td>"
                                : "<tr><td class=\"antwort\">" + EscapeHtml(t.Answer) + "</td>";
        // The bar against the most frequent answer, which fills the column.
        const double share = 100.0 * static_cast<double>(t.Count) / static_cast<double>(tallies.front().Count);
        // The figure is measured against all records, the bar against the top answer: with 10
        // records and counts 5 and 2, the second row says 20,0 % beside a bar of 40.0%.
        out += "<td class=\"zahl\">" + std::to_string(t.Count) + "</td><td class=\"zahl\">" + Percent(t.Count, total) +
               "</td><td class=\"anteil\"><span style=\"width:" + Number(share) + "%\"></span></td></tr>\n";
    }
    out += "</tbody>\n</table>\n";
    if (tallies.size() > shown) {
        // Answers below the cut are summed, so that the table still accounts for every answer. The
        // sum can be given in records because one record answers a question at most once.
        std::int64_t rest = 0;
        for (size_t i = shown; i < tallies.size(); ++i)
            rest += tallies[i].Count;
        out += "<p class=\"weitere\">… und " + std::to_string(tallies.size() - shown) + " weitere (zusammen " +
               Count(rest, "Fragebogen", "Fragebögen") + ")</p>\n";
    }
}

} // namespace

// Must be applied exactly once, as a second pass would turn "&amp;amp;" into visible text. Working
// byte by byte is fine for UTF-8, whose multi-byte characters contain no byte below 80 hex.
std::string EscapeHtml(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            // Without the cast, bytes from 80 hex up would be negative where char is signed, and
            // every umlaut would be replaced as a control character.
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F)
                out += "\uFFFD";
            else
                out += c;
        }
    }
    return out;
}

std::string Percent(std::int64_t count, std::int64_t total)
{
    // Tenths of a per cent in whole numbers; adding total before dividing by 2 * total does the
    // rounding. 29 of 40: (58000 + 40) / 80 = 725, so "72,5"; 1 of 3: 2003 / 6 = 333, so "33,3". A
    // total of 0 gives "0,0".
    const std::int64_t tenths = total > 0 ? (count * 2000 + total) / (2 * total) : 0;
    return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) + "\u00A0%";
}

std::string HtmlReport(const TSeries& series, const TQuestions& questions, const std::vector<int>& columns)
{
    // Faulty records are not in Records, so they count in none of the percentages.
    const std::int64_t total = static_cast<std::int64_t>(series.Records.size());
    // A base path ending in a separator has no file name and is shown whole; an empty one falls
    // back to the name given for the series.
    std::string title = Shown(series.Base.has_filename() ? series.Base.filename() : series.Base);
    if (title.empty())
        title = series.Name;

    std::string out = "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
                      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    out += "<title>" + EscapeHtml(title) + " – " + Count(total, "Fragebogen", "Fragebögen") + "</title>\n";
    out += "<style>";
    // Goes in unescaped: a style element does not decode character references, so escaped quotes
    // would break the font names.
    out += kStyle;
    out += "</style>\n</head>\n<body>\n<header>\n<h1>" + EscapeHtml(title) + "</h1>\n";
    out += "<p class=\"kopf\"><span class=\"anzahl\">" + Count(total, "Fragebogen", "Fragebögen") +
           "</span> · Reihe <span class=\"reihe\">" + EscapeHtml(Shown(series.Base)) + "</span></p>\n";
    if (!series.Faulty.empty()) {
        out += "<p class=\"fehlerhaft\">" +
               Count(static_cast<std::int64_t>(series.Faulty.size()), "fehlerhafte Datei ist",
                     "fehlerhafte Dateien sind") +
               " nicht berücksichtigt: Nr. ";
        for (size_t i = 0; i < series.Faulty.size(); ++i)
            out += (i ? ", " : "") + std::to_string(series.Faulty[i]);
        out += "</p>\n";
    }
    out += "</header>\n";

    // Counted once for all questions, then looked up by question number in the loop.
    const auto all = Tally(series.Records, questions.Count());
    int number = 0;
    for (const int q : columns) {
        const auto& tallies = all[static_cast<size_t>(q)].Tallies;
        const std::int64_t answered = all[static_cast<size_t>(q)].Answered;
        // Cannot fall below 0, since a record that repeats a question is rejected on loading: 40
        // records with 39 answers leave 1.
        const std::int64_t none = total - answered;
        const std::string question = EscapeHtml(questions.Text(q));
        // std::all_of is true for an empty range, so the first test keeps a question nobody
        // answered out of the charts. The match is exact: a single "ja" or empty answer makes it a
        // table.
        const bool yesNo = !tallies.empty() && std::all_of(tallies.begin(), tallies.end(), [](const TTally& t) {
            return t.Answer == "Ja" || t.Answer == "Nein";
        });
        out += std::string("<section class=\"frage ") + (yesNo ? "janein" : "text") + "\">\n";
        // Numbers follow the place in columns, not the question's own number.
        out += "<h2><span class=\"nr\">" + std::to_string(++number) + ".</span>" + question + "</h2>\n";
        if (yesNo) {
            std::int64_t yes = 0, no = 0;
            // Each answer occurs once in tallies, so assigning is enough; one that was never given
            // stays 0.
            for (const auto& t : tallies)
                (t.Answer == "Ja" ? yes : no) = t.Count;
            out += "<p class=\"art\">Ja/Nein-Frage · " + Count(answered, "Antwort", "Antworten") + "</p>\n";
            // Passes the raw text, not the escaped question, which BarChart would escape a second
            // time.
            BarChart(out, questions.Text(q), yes, no, none, total);
        } else {
            out += "<p class=\"art\">" + Count(answered, "Antwort", "Antworten") + " · " +
                   std::to_string(tallies.size()) + " verschiedene</p>\n";
            AnswerTable(out, tallies, total);
            // The chart has its own bar for missing answers; the table needs this line instead,
            // left out when nobody skipped the question.
            if (none > 0)
                out += "<p class=\"ohne-antwort\">ohne Antwort: " + std::to_string(none) + " (" + Percent(none, total) +
                       ")</p>\n";
        }
        out += "</section>\n";
    }
    out += "</body>\n</html>\n";
    return out;
}

} // namespace zettlon::tabelle
