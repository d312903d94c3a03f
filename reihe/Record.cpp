// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Record.h"

#include "Cp1252.h"
#include "ResultRecord.h"

namespace zettlon::tabelle {

namespace {

constexpr std::string_view kSplit = " = ";

// The lines of a text: each ends at LF, a CR in front of it belongs to the
// line end; a last line without LF counts, an empty rest after the last LF
// does not.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (lf == std::string_view::npos)
            break;
        text.remove_prefix(lf + 1);
    }
    return lines;
}

std::string Quoted(std::string_view cp1252)
{
    return "\"" + Cp1252ToUtf8(cp1252) + "\"";
}

bool Fail(TRecordFault& fault, int line, std::string what)
{
    fault.Line = line;
    fault.What = std::move(what);
    return false;
}

} // namespace

bool ParseRecord(std::string_view text, std::vector<TAnswerLine>& answers, TRecordFault& fault)
{
    answers.clear();
    const auto lines = SplitLines(text);
    const int count = static_cast<int>(lines.size());
    const std::string first = Quoted(RecordFirstLine);
    const std::string last = Quoted(RecordLastLine);
    if (count == 0)
        return Fail(fault, 1, "die Datei ist leer, die erste Zeile " + first + " fehlt");
    if (lines[0] != RecordFirstLine)
        return Fail(fault, 1, "die erste Zeile ist nicht " + first);

    // Answer lines up to the empty line; the last line met early means the
    // empty line was lost.
    int i = 1;
    for (; i < count && !lines[i].empty(); ++i) {
        const std::string_view line = lines[i];
        if (line == RecordLastLine)
            return Fail(fault, i + 1, "vor der letzten Zeile " + last + " fehlt die Leerzeile");
        const size_t split = line.find(kSplit);
        if (split == std::string_view::npos)
            return Fail(fault, i + 1, "die Zeile hat kein \" = \" zwischen Frage und Antwort");
        const TAnswerLine answer{line.substr(0, split), line.substr(split + kSplit.size())};
        for (size_t j = 0; j < answers.size(); ++j) {
            if (answers[j].Question == answer.Question)
                return Fail(fault, i + 1,
                            "die Frage " + Quoted(answer.Question) + " steht schon in Zeile " + std::to_string(j + 2));
        }
        answers.push_back(answer);
    }
    if (i == count)
        return Fail(fault, count + 1, "die Leerzeile und die letzte Zeile " + last + " fehlen");
    ++i; // the empty line
    if (i == count)
        return Fail(fault, count + 1, "die letzte Zeile " + last + " fehlt");
    if (lines[i] != RecordLastLine)
        return Fail(fault, i + 1, "die Zeile ist nicht die letzte Zeile " + last);
    // Empty lines after it, as a preview may get them, change nothing.
    for (int j = i + 1; j < count; ++j) {
        if (!lines[j].empty())
            return Fail(fault, j + 1, "nach der letzten Zeile " + last + " steht noch Text");
    }
    return true;
}

} // namespace zettlon::tabelle
