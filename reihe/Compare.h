// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Two series of the same paper questionnaires, typed by two people, compared.

#include "Series.h"

#include <string>
#include <vector>

namespace zettlon::tabelle {

struct TComparison {
    // One line per difference, each followed by the system's line end.
    std::string Lines;
    int Differences = 0;
    // Numbers whose records both series have and could read.
    int Compared = 0;
};

// Pairs the records by number: a line for each number that only one series
// has ("Fragebogen 5 fehlt in "B""), and for each question whose answers
// differ, in column order ("Fragebogen 7, Klasse: "9b" / "9d""; an answer
// that one record lacks is "fehlt"). A number with a faulty record in either
// series is left out; its fault has been reported when it was read.
TComparison CompareSeries(const TSeries& a, const TSeries& b, const TQuestions& questions,
                          const std::vector<int>& columns);

} // namespace zettlon::tabelle
