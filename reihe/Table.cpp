// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Table.h"

#include "ResultSeries.h"

namespace zettlon::tabelle {

void AppendField(std::string& out, std::string_view field, char separator)
{
    const bool quoted = field.find_first_of(std::string{separator, '"', '\r', '\n'}) != std::string_view::npos ||
                        (!field.empty() && (field.front() == ' ' || field.back() == ' '));
    if (!quoted) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

std::string CsvTable(const TQuestions& questions, const std::vector<int>& columns, const std::vector<TRecord>& records,
                     char separator)
{
    std::string out = "\xEF\xBB\xBF";
    out += "Nummer";
    for (const int q : columns) {
        out += separator;
        AppendField(out, questions.Text(q), separator);
    }
    out += "\r\n";

    std::vector<int> position(static_cast<size_t>(questions.Count()), 0);
    for (size_t i = 0; i < columns.size(); ++i)
        position[static_cast<size_t>(columns[i])] = static_cast<int>(i);
    std::vector<const std::string*> row(columns.size(), nullptr);
    for (const auto& record : records) {
        std::fill(row.begin(), row.end(), nullptr);
        for (const auto& [q, answer] : record.Answers)
            row[static_cast<size_t>(position[static_cast<size_t>(q)])] = &answer;
        out += DecimalForm(record.Number);
        for (const auto* answer : row) {
            out += separator;
            if (answer)
                AppendField(out, *answer, separator);
        }
        out += "\r\n";
    }
    return out;
}

} // namespace zettlon::tabelle
