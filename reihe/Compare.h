// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Two series of the same paper questionnaires, typed by two people, compared.

#include "Series.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zettlon::tabelle {

// One difference between the two series.
struct TDifference {
    enum TKind {
        MissingInFirst,  // the first series lacks the questionnaire
        MissingInSecond, // the second series lacks it
        Answers,         // the answers to Question differ, or one record lacks it
    };
    TKind Kind = Answers;
    std::int32_t Number = 0;
    // The question (UTF-8, as the records hold it); empty when one series
    // lacks the whole questionnaire.
    std::string Question;
    // Each series' answer as the line shows it: in quotation marks (a
    // quotation mark in it doubled, control characters made visible), or
    // "fehlt"; for a whole questionnaire "vorhanden" or "fehlt".
    std::string First;
    std::string Second;
};

struct TComparison {
    // The names of the two series as given.
    std::string FirstName;
    std::string SecondName;
    // By ascending number, a number's questions in column order.
    std::vector<TDifference> Differences;
    // Numbers whose records both series have and could read.
    int Compared = 0;
};

// Pairs the records by number: a difference for each number that only one
// series has, and for each question whose answers differ, in column order
// (an answer that one record lacks is "fehlt"). A number with a faulty record
// in either series is left out; its fault has been reported when it was read.
TComparison CompareSeries(const TSeries& a, const TSeries& b, const TQuestions& questions,
                          const std::vector<int>& columns);

// The line that tells of a difference, without a line end: "Fragebogen 5
// fehlt in "B"", "Fragebogen 7, Klasse: "9b" / "9d"".
std::string DifferenceLine(const TComparison& comparison, const TDifference& difference);

// The lines of all differences, each followed by the system's line end.
std::string DifferenceLines(const TComparison& comparison);

} // namespace zettlon::tabelle
