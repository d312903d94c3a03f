// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Series.h"

#include "Cp1252.h"
#include "FileRead.h"
#include "FileReplace.h"
#include "Record.h"
#include "ResultSeries.h"

#include <algorithm>
#include <queue>

namespace zettlon::tabelle {

namespace {

using Native = fs::path::string_type;

const Native kTxt = fs::path(".txt").native();

std::string CleanReason(std::string reason)
{
    while (!reason.empty() &&
           (reason.back() == ' ' || reason.back() == '\r' || reason.back() == '\n' || reason.back() == '.'))
        reason.pop_back();
    return reason;
}

bool EndsWithTxt(const std::string& name)
{
    if (name.size() < 4)
        return false;
    std::string end = name.substr(name.size() - 4);
    std::transform(end.begin(), end.end(), end.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
    return end == ".txt";
}

fs::path FromUtf8(const std::string& text)
{
    return fs::path(std::u8string(text.begin(), text.end()));
}

struct TFound {
    std::int32_t Number;
    Native Name;
};

// The record files of the series with that base path, by ascending number.
bool FindFiles(const fs::path& base, fs::path& folder, std::vector<TFound>& found, std::string& error)
{
    found.clear();
    folder = base.parent_path();
    // A base path that ends in a separator names the folder itself, with
    // nothing in front of the numbers.
    const Native prefix = base.has_filename() ? base.filename().native() : Native();
    std::vector<Native> names;
    const auto listed = platform::ListFolder(folder.empty() ? fs::path(".") : folder, names);
    if (!listed.Ok) {
        error = "Der Ordner \"" + Shown(platform::FullPath(folder.empty() ? fs::path(".") : folder)) +
                "\" kann nicht gelesen werden: " + CleanReason(listed.Reason) + ".";
        return false;
    }
    for (auto& name : names) {
        if (const auto n = RecordNumber(name, prefix))
            found.push_back({*n, std::move(name)});
    }
    std::sort(found.begin(), found.end(), [](const TFound& a, const TFound& b) { return a.Number < b.Number; });
    return true;
}

std::string GapNote(const std::string& series, std::int64_t from, std::int64_t to)
{
    if (from == to)
        return "Hinweis: In der Reihe \"" + series + "\" fehlt der Fragebogen " + std::to_string(from) + ".";
    return "Hinweis: In der Reihe \"" + series + "\" fehlen die Fragebögen " + std::to_string(from) +
           (to == from + 1 ? " und " : " bis ") + std::to_string(to) + ".";
}

} // namespace

std::optional<std::int32_t> RecordNumber(const Native& name, const Native& prefix)
{
    if (name.size() < prefix.size() + 1 + kTxt.size())
        return std::nullopt;
    if (!platform::SameEntryName(name.substr(0, prefix.size()), prefix) ||
        !platform::SameEntryName(name.substr(name.size() - kTxt.size()), kTxt))
        return std::nullopt;
    const auto middle = name.substr(prefix.size(), name.size() - prefix.size() - kTxt.size());
    std::string digits;
    for (const auto c : middle) {
        if (!((c >= '0' && c <= '9') || c == '-'))
            return std::nullopt;
        digits += static_cast<char>(c);
    }
    const bool negative = digits[0] == '-';
    if (digits.size() > 11 || digits.size() == (negative ? 1u : 0u) ||
        digits.find('-', negative ? 1 : 0) != std::string::npos)
        return std::nullopt;
    const std::int64_t value = std::stoll(digits);
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    const auto n = static_cast<std::int32_t>(value);
    // Only the decimal form the window program writes: no leading zeros, no "-0".
    if (DecimalForm(n) != digits)
        return std::nullopt;
    return n;
}

int TQuestions::Intern(std::string_view cp1252)
{
    if (const auto it = FIds.find(cp1252); it != FIds.end())
        return it->second;
    const int id = Count();
    FIds.emplace(std::string(cp1252), id);
    FTexts.push_back(Cp1252ToUtf8(cp1252));
    FNext.emplace_back();
    return id;
}

void TQuestions::NoteOrder(int before, int after)
{
    auto& next = FNext[static_cast<size_t>(before)];
    if (std::find(next.begin(), next.end(), after) == next.end())
        next.push_back(after);
}

std::vector<int> TQuestions::ColumnOrder() const
{
    // Questions that records order both ways wait for each other: each such
    // group (a strongly connected part of the order, found as Tarjan does)
    // is placed as one, its questions in the order first met. Groups with
    // nothing before them go in the order their first question was met.
    const int n = Count();
    std::vector<int> group(static_cast<size_t>(n), -1), index(static_cast<size_t>(n), -1), low(static_cast<size_t>(n));
    std::vector<bool> onStack(static_cast<size_t>(n), false);
    std::vector<int> stack, groupFirst;
    std::vector<std::pair<int, size_t>> walk; // question and how many of its next ones are done
    int counter = 0;
    for (int root = 0; root < n; ++root) {
        if (index[static_cast<size_t>(root)] >= 0)
            continue;
        walk.emplace_back(root, 0);
        while (!walk.empty()) {
            auto& [q, done] = walk.back();
            const auto uq = static_cast<size_t>(q);
            if (done == 0 && index[uq] < 0) {
                index[uq] = low[uq] = counter++;
                stack.push_back(q);
                onStack[uq] = true;
            }
            if (done < FNext[uq].size()) {
                const int next = FNext[uq][done++];
                const auto un = static_cast<size_t>(next);
                if (index[un] < 0)
                    walk.emplace_back(next, 0);
                else if (onStack[un])
                    low[uq] = std::min(low[uq], index[un]);
                continue;
            }
            if (low[uq] == index[uq]) {
                const int g = static_cast<int>(groupFirst.size());
                int first = q;
                for (int member = -1; member != q;) {
                    member = stack.back();
                    stack.pop_back();
                    onStack[static_cast<size_t>(member)] = false;
                    group[static_cast<size_t>(member)] = g;
                    first = std::min(first, member);
                }
                groupFirst.push_back(first);
            }
            const int finished = q;
            walk.pop_back();
            if (!walk.empty()) {
                const auto up = static_cast<size_t>(walk.back().first);
                low[up] = std::min(low[up], low[static_cast<size_t>(finished)]);
            }
        }
    }

    const size_t groups = groupFirst.size();
    std::vector<std::vector<int>> members(groups);
    for (int q = 0; q < n; ++q)
        members[static_cast<size_t>(group[static_cast<size_t>(q)])].push_back(q);
    std::vector<int> waiting(groups, 0);
    std::vector<std::vector<int>> after(groups);
    for (int q = 0; q < n; ++q) {
        const int g = group[static_cast<size_t>(q)];
        for (const int next : FNext[static_cast<size_t>(q)]) {
            const int h = group[static_cast<size_t>(next)];
            if (h != g) {
                after[static_cast<size_t>(g)].push_back(h);
                ++waiting[static_cast<size_t>(h)];
            }
        }
    }
    // Ready groups by their first question.
    std::priority_queue<std::pair<int, int>, std::vector<std::pair<int, int>>, std::greater<>> ready;
    for (size_t g = 0; g < groups; ++g)
        if (waiting[g] == 0)
            ready.emplace(groupFirst[g], static_cast<int>(g));
    std::vector<int> order;
    order.reserve(static_cast<size_t>(n));
    while (!ready.empty()) {
        const auto g = static_cast<size_t>(ready.top().second);
        ready.pop();
        order.insert(order.end(), members[g].begin(), members[g].end());
        for (const int h : after[g])
            if (--waiting[static_cast<size_t>(h)] == 0)
                ready.emplace(groupFirst[static_cast<size_t>(h)], h);
    }
    return order;
}

std::string Shown(const fs::path& path)
{
    return platform::PathToUtf8(path);
}

bool LoadSeries(const std::string& name, std::string_view consequence, TQuestions& questions, TSeries& series,
                std::string& messages, std::string& error)
{
    series = TSeries{};
    series.Name = name;
    std::vector<TFound> found;
    // The name chosen when the series was started ends in ".txt"; a base path
    // that itself ends so is taken as it stands when the shorter one finds nothing.
    series.Base = FromUtf8(EndsWithTxt(name) ? name.substr(0, name.size() - 4) : name);
    if (!FindFiles(series.Base, series.Folder, found, error))
        return false;
    if (found.empty() && EndsWithTxt(name)) {
        std::vector<TFound> whole;
        fs::path folder;
        if (FindFiles(FromUtf8(name), folder, whole, error) && !whole.empty()) {
            series.Base = FromUtf8(name);
            found = std::move(whole);
        }
    }
    if (found.empty()) {
        error = "Die Reihe \"" + name + "\" hat keine Fragebogendatei: Es gibt keine Datei \"" + Shown(series.Base) +
                "<Nummer>.txt\".";
        return false;
    }

    std::string bytes;
    std::vector<TAnswerLine> lines;
    TRecordFault fault;
    series.Records.reserve(found.size());
    series.Numbers.reserve(found.size());
    for (size_t i = 0; i < found.size(); ++i) {
        const auto& file = found[i];
        const fs::path path = series.Folder / file.Name;
        const auto read = platform::ReadWholeFile(path, bytes);
        if (!read.Ok) {
            error = "Die Datei \"" + Shown(path) + "\" kann nicht gelesen werden: " + CleanReason(read.Reason) + ".";
            return false;
        }
        series.Numbers.push_back(file.Number);
        if (i > 0 && static_cast<std::int64_t>(file.Number) > static_cast<std::int64_t>(found[i - 1].Number) + 1) {
            messages += GapNote(name, static_cast<std::int64_t>(found[i - 1].Number) + 1,
                                static_cast<std::int64_t>(file.Number) - 1);
            messages += NewLine;
        }
        if (!ParseRecord(bytes, lines, fault)) {
            messages += "Fehler: " + Shown(path) + ", Zeile " + std::to_string(fault.Line) + ": " + fault.What +
                        "; Fragebogen " + DecimalForm(file.Number) + " " + std::string(consequence) + ".";
            messages += NewLine;
            series.Faulty.push_back(file.Number);
            continue;
        }
        TRecord record;
        record.Number = file.Number;
        record.Answers.reserve(lines.size());
        int previous = -1;
        for (const auto& line : lines) {
            const int id = questions.Intern(line.Question);
            if (previous >= 0)
                questions.NoteOrder(previous, id);
            previous = id;
            record.Answers.emplace_back(id, Cp1252ToUtf8(line.Answer));
        }
        series.Records.push_back(std::move(record));
    }
    return true;
}

} // namespace zettlon::tabelle
