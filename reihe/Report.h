// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A report on a series that people look at: one HTML page, self-contained,
// for the screen and for A4 paper.

#include "Series.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zettlon::tabelle {

// The text with &, <, >, " and ' as character references and control
// characters other than the tab as U+FFFD, so that it shows as it is.
std::string EscapeHtml(std::string_view utf8);

// count of total in per cent with one decimal, German: "72,5 %" (with a
// no-break space before the sign); halves are rounded up.
std::string Percent(std::int64_t count, std::int64_t total);

// How many answers of a question the table of distinct answers shows.
inline constexpr int ShownAnswers = 20;

// The page: the series' name and its number of records, then for each
// question in column order a bar chart (a question answered only "Ja" and
// "Nein") or a table of its distinct answers, the most frequent first.
std::string HtmlReport(const TSeries& series, const TQuestions& questions, const std::vector<int>& columns);

} // namespace zettlon::tabelle
