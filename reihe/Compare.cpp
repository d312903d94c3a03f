// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Compare.h"

#include "Record.h"
#include "ResultSeries.h"

#include <algorithm>
#include <map>

namespace zettlon::tabelle {

namespace {

// An answer in quotation marks, a quotation mark in it doubled and its
// control characters made visible so that the line stays unambiguous; a
// missing answer as "fehlt".
std::string ShownAnswer(const std::string_view* answer)
{
    // A null pointer means that the record lacks the question. An answer that is there but empty
    // is shown as "" in quotation marks, so the two cases stay apart.
    if (!answer)
        return "fehlt";
    std::string out = "\"";
    for (const char c : VisibleText(*answer)) {
        // The answer a"b comes out as "a""b".
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

// Absent is the default, so a number that only one series mentions leaves the other side Absent
// without further work.
enum class TState { Absent, Faulty, Read };

// Record is set only in the state Read. It points into the series' own Records, so the series must
// outlive the pair and its Records must not change meanwhile.
struct TSide {
    TState State = TState::Absent;
    const TRecord* Record = nullptr;
};

// Merges both series into one map by number; its ascending keys give the differences their order.
std::map<std::int32_t, std::pair<TSide, TSide>> Pair(const TSeries& a, const TSeries& b)
{
    std::map<std::int32_t, std::pair<TSide, TSide>> numbers;
    for (const auto& r : a.Records)
        numbers[r.Number].first = {TState::Read, &r};
    // Faulty numbers come after the records, so a number listed in both ends up Faulty and loses
    // its record pointer.
    for (const auto n : a.Faulty)
        numbers[n].first = {TState::Faulty, nullptr};
    for (const auto& r : b.Records)
        numbers[r.Number].second = {TState::Read, &r};
    for (const auto n : b.Faulty)
        numbers[n].second = {TState::Faulty, nullptr};
    return numbers;
}

} // namespace

TComparison CompareSeries(const TSeries& a, const TSeries& b, const TQuestions& questions,
                          const std::vector<int>& columns)
{
    TComparison result;
    result.FirstName = a.Name;
    result.SecondName = b.Name;
    // left and right hold pointers into leftText and rightText, so these must keep their size
    // while the loop runs. All four have one entry per question and are reused for every number.
    std::vector<std::string_view> leftText(static_cast<size_t>(questions.Count()));
    std::vector<std::string_view> rightText(static_cast<size_t>(questions.Count()));
    std::vector<const std::string_view*> left(static_cast<size_t>(questions.Count()));
    std::vector<const std::string_view*> right(static_cast<size_t>(questions.Count()));
    for (const auto& [n, sides] : Pair(a, b)) {
        const auto& [x, y] = sides;
        // This check must come before the one for Absent: a number faulty in one series and absent
        // from the other gives no difference.
        if (x.State == TState::Faulty || y.State == TState::Faulty)
            continue;
        if (x.State == TState::Absent || y.State == TState::Absent) {
            // Both sides cannot be Absent, since Pair enters a number only when one of the series
            // has it.
            const bool first = x.State == TState::Absent;
            result.Differences.push_back({first ? TDifference::MissingInFirst : TDifference::MissingInSecond,
                                          n,
                                          {},
                                          first ? "fehlt" : "vorhanden",
                                          first ? "vorhanden" : "fehlt"});
            continue;
        }
        ++result.Compared;
        // Clearing the pointers is enough: a text left over from the previous number is reached
        // only through a pointer that collect has set anew.
        std::fill(left.begin(), left.end(), nullptr);
        std::fill(right.begin(), right.end(), nullptr);
        const auto collect = [](const TRecord& record, std::vector<std::string_view>& texts,
                                std::vector<const std::string_view*>& answers) {
            for (size_t i = 0; i < record.Size(); ++i) {
                const auto q = static_cast<size_t>(record.Question(i));
                texts[q] = record.Answer(i);
                answers[q] = &texts[q];
            }
        };
        collect(*x.Record, leftText, left);
        collect(*y.Record, rightText, right);
        // Only the questions in columns are compared, in that order; a difference in another
        // question is not reported.
        for (const int q : columns) {
            const auto* l = left[static_cast<size_t>(q)];
            const auto* r = right[static_cast<size_t>(q)];
            if (!l && !r)
                continue;
            // An answer missing on one side only falls through, even when the other is empty: the
            // line then shows "fehlt" against "".
            if (l && r && *l == *r)
                continue;
            result.Differences.push_back({TDifference::Answers, n, questions.Text(q), ShownAnswer(l), ShownAnswer(r)});
        }
    }
    return result;
}

std::string DifferenceLine(const TComparison& comparison, const TDifference& difference)
{
    const std::string start = "Fragebogen " + DecimalForm(difference.Number);
    switch (difference.Kind) {
    case TDifference::MissingInFirst:
        return start + " fehlt in \"" + comparison.FirstName + "\"";
    case TDifference::MissingInSecond:
        return start + " fehlt in \"" + comparison.SecondName + "\"";
    case TDifference::Answers:
        break;
    }
    // First and Second already come quoted and made visible from ShownAnswer; only the question
    // still needs VisibleText.
    return start + ", " + VisibleText(difference.Question) + ": " + difference.First + " / " + difference.Second;
}

std::string DifferenceLines(const TComparison& comparison)
{
    std::string lines;
    for (const auto& difference : comparison.Differences) {
        lines += DifferenceLine(comparison, difference);
        lines += NewLine;
    }
    return lines;
}

} // namespace zettlon::tabelle
