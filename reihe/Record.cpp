// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Record.h"

#include "Cp1252.h"
#include "ResultRecord.h"

#include <cstring>
#include <unordered_map>

namespace zettlon::tabelle {

namespace {

std::string QuotedUtf8(std::string_view utf8)
{
    return "\"" + VisibleText(utf8) + "\"";
}

bool Fail(TRecordFault& fault, int line, std::string what)
{
    fault.Line = line;
    fault.What = std::move(what);
    return false;
}

// The next line of the text from at: it ends at LF, a CR in front of it
// belongs to the line end; a last line without LF counts, an empty rest
// after the last LF does not. Returns false when no line is left.
bool NextLine(std::string_view text, size_t& at, std::string_view& line)
{
    if (at >= text.size())
        return false;
    const char* start = text.data() + at;
    const size_t rest = text.size() - at;
    const void* lf = std::memchr(start, '\n', rest);
    if (!lf) {
        line = std::string_view(start, rest);
        at = text.size();
        return true;
    }
    size_t length = static_cast<size_t>(static_cast<const char*>(lf) - start);
    at += length + 1;
    if (length > 0 && start[length - 1] == '\r')
        --length;
    line = std::string_view(start, length);
    return true;
}

} // namespace

bool HasControls(std::string_view utf8)
{
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x20 || c == 0x7F)
            return true;
        // U+0080 to U+009F: C2 80 to C2 9F.
        if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0)
            return true;
    }
    return false;
}

std::string VisibleText(std::string_view utf8)
{
    if (!HasControls(utf8))
        return std::string(utf8);
    std::string out;
    out.reserve(utf8.size() + 8);
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x20 || c == 0x7F) {
            // U+2400 + c, or U+2421 for DEL: E2 90 80+c, E2 90 A1.
            out += '\xE2';
            out += '\x90';
            out += static_cast<char>(c == 0x7F ? 0xA1 : 0x80 + c);
        } else if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0) {
            out += "\uFFFD";
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

TRecordFault RepeatedQuestion(std::string_view utf8Question, int line, int first)
{
    return {line, "die Frage " + QuotedUtf8(utf8Question) + " steht schon in Zeile " + std::to_string(first)};
}

bool SplitRecordUtf8(std::string_view text, std::vector<TAnswerLine>& answers, TRecordFault& fault)
{
    answers.clear();
    static const std::string first = QuotedUtf8(RecordFirstLine);
    static const std::string last = QuotedUtf8(RecordLastLine);
    size_t at = 0;
    std::string_view line;
    if (!NextLine(text, at, line))
        return Fail(fault, 1, "die Datei ist leer, die erste Zeile " + first + " fehlt");
    if (line != RecordFirstLine)
        return Fail(fault, 1, "die erste Zeile ist nicht " + first);

    // Answer lines up to the empty line; the last line met early means the
    // empty line was lost.
    int number = 1;
    bool more;
    while ((more = NextLine(text, at, line)) && !line.empty()) {
        ++number;
        if (line == RecordLastLine)
            return Fail(fault, number, "vor der letzten Zeile " + last + " fehlt die Leerzeile");
        const size_t split = line.find(RecordSeparator);
        if (split == std::string_view::npos)
            return Fail(fault, number, "die Zeile hat kein \" = \" zwischen Frage und Antwort");
        answers.push_back({line.substr(0, split), line.substr(split + RecordSeparator.size())});
    }
    if (!more)
        return Fail(fault, number + 1, "die Leerzeile und die letzte Zeile " + last + " fehlen");
    ++number; // the empty line
    if (!NextLine(text, at, line))
        return Fail(fault, number + 1, "die letzte Zeile " + last + " fehlt");
    ++number;
    if (line != RecordLastLine)
        return Fail(fault, number, "die Zeile ist nicht die letzte Zeile " + last);
    // Empty lines after it, as a preview may get them, change nothing.
    while (NextLine(text, at, line)) {
        ++number;
        if (!line.empty())
            return Fail(fault, number, "nach der letzten Zeile " + last + " steht noch Text");
    }
    return true;
}

bool ParseRecord(std::string_view text, std::vector<TAnswerLine>& answers, TRecordFault& fault)
{
    // The frame lines and " = " are the same bytes in both code pages, so the
    // text splits as it stands; only the messages need UTF-8.
    const bool whole = SplitRecordUtf8(text, answers, fault);
    std::unordered_map<std::string_view, int> seen;
    for (size_t i = 0; i < answers.size(); ++i) {
        const auto [it, added] = seen.emplace(answers[i].Question, static_cast<int>(i));
        if (!added) {
            fault = RepeatedQuestion(Cp1252ToUtf8(answers[i].Question), static_cast<int>(i) + 2, it->second + 2);
            answers.clear();
            return false;
        }
    }
    return whole;
}

} // namespace zettlon::tabelle
