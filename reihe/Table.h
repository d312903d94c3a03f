// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A series as one table: CSV as spreadsheets read it.

#include "Series.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zettlon::tabelle {

// The field as it stands in a CSV line: in quotation marks, with each
// quotation mark doubled, when it holds the separator, a quotation mark, a
// line break, or a blank at its start or end; otherwise unchanged.
void AppendField(std::string& out, std::string_view field, char separator);

// How the table is written: its separator; the byte-order mark in front,
// which tells spreadsheets the text is UTF-8 but shows as a box where a
// person reads the table in a terminal; and whether the answers' control
// characters are made visible (VisibleText), for a terminal.
struct TCsvForm {
    char Separator = ';';
    bool ByteOrderMark = true;
    bool Visible = false;
};

// Takes the next piece of a text that is written as it is made; returns
// false when the piece could not be written.
using TWrite = std::function<bool(std::string_view)>;

// UTF-8, CR LF after every row. The first row is "Nummer" and the questions
// in the given column order; then one row per record: its number and its
// answers, empty where it has none. Handed to write in pieces of about 64
// KiB, so that the whole table is never held; stops and returns false when
// write does.
bool WriteCsvTable(const TQuestions& questions, const std::vector<int>& columns, const std::vector<TRecord>& records,
                   const TCsvForm& form, const TWrite& write);

// The same as one text.
std::string CsvTable(const TQuestions& questions, const std::vector<int>& columns, const std::vector<TRecord>& records,
                     const TCsvForm& form);

// The same as a file holds it: with the byte-order mark, the texts as they are.
inline std::string CsvTable(const TQuestions& questions, const std::vector<int>& columns,
                            const std::vector<TRecord>& records, char separator)
{
    return CsvTable(questions, columns, records, TCsvForm{separator, true, false});
}

} // namespace zettlon::tabelle
