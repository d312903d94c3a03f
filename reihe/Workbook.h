// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A series as an Excel workbook: the table of Table.h with every answer a
// text cell, so that a spreadsheet shows it as typed: "=1+1" no formula,
// "007" with its zeros, "1,5" and "01.02.2024" no number or date.

#include "Series.h"

#include <string>
#include <vector>

namespace zettlon::tabelle {

// The sheet's name for a series: its base name without the characters a
// sheet's name cannot hold ([ ] : * ? / \ become "_", an apostrophe at either
// end goes), at most 31 characters, "Reihe" when nothing is left.
std::string SheetName(const std::string& utf8BaseName);

// One sheet named sheet: the header row "Nummer" and the questions in the
// given column order, bold and frozen; then one row per record, its number a
// number cell and each answer a text cell (formatted as text, so that what is
// typed there later stays text too); columns as wide as their texts, within
// bounds. Returns false with the reason (German, UTF-8) when the workbook
// cannot hold the table (an answer of more than 32,767 characters, more rows
// or columns than a sheet has) or cannot be made.
bool XlsxWorkbook(const TQuestions& questions, const std::vector<int>& columns, const std::vector<TRecord>& records,
                  const std::string& sheet, std::string& bytes, std::string& error);

} // namespace zettlon::tabelle
