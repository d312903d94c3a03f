// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Table.h"

#include "Record.h"

#include <charconv>

namespace zettlon::tabelle {

namespace {

// The bytes that make a field quoted, wherever they stand.
struct TSpecial {
    // The index goes through unsigned char because plain char may be signed, and a UTF-8 byte from
    // 0x80 up would then index in front of the array.
    explicit TSpecial(char separator)
    {
        Bytes[static_cast<unsigned char>(separator)] = Bytes['"'] = Bytes['\r'] = Bytes['\n'] = true;
    }
    bool Bytes[256] = {};
};

void AppendField(std::string& out, std::string_view field, const TSpecial& special)
{
    // Emptiness is tested first, since front() and back() need at least one character. An empty
    // field thus stays unquoted.
    bool quoted = !field.empty() && (field.front() == ' ' || field.back() == ' ');
    for (size_t i = 0; !quoted && i < field.size(); ++i)
        quoted = special.Bytes[static_cast<unsigned char>(field[i])];
    if (!quoted) {
        out += field;
        return;
    }
    out += '"';
    // Each round copies up to and including the next quotation mark, then adds a second one; the
    // rest without a mark ends the loop. So a"b becomes "a""b".
    for (size_t start = 0;;) {
        const size_t quote = field.find('"', start);
        out += field.substr(start, quote == std::string_view::npos ? std::string_view::npos : quote + 1 - start);
        if (quote == std::string_view::npos)
            break;
        out += '"';
        start = quote + 1;
    }
    out += '"';
}

constexpr size_t kPiece = 64 * 1024;

} // namespace

void AppendField(std::string& out, std::string_view field, char separator)
{
    AppendField(out, field, TSpecial(separator));
}

bool WriteCsvTable(const TQuestions& questions, const std::vector<int>& columns, const std::vector<TRecord>& records,
                   const TCsvForm& form, const TWrite& write)
{
    const TSpecial special(form.Separator);
    const char separator = form.Separator;
    std::string out;
    out.reserve(kPiece * 2);
    if (form.ByteOrderMark)
        out += "\xEF\xBB\xBF";
    out += "Nummer";
    for (const int q : columns) {
        out += separator;
        AppendField(out, form.Visible ? VisibleText(questions.Text(q)) : questions.Text(q), special);
    }
    out += "\r\n";

    // The inverse of columns: with columns {2, 0, 1}, question 2 gets position 0, question 0 gets
    // 1 and question 1 gets 2. A question missing from columns would keep 0 and land in the first
    // column, so columns must hold every question the records use.
    std::vector<int> position(static_cast<size_t>(questions.Count()), 0);
    for (size_t i = 0; i < columns.size(); ++i)
        position[static_cast<size_t>(columns[i])] = static_cast<int>(i);
    // The views point into the current record's text and are not reset between records; answered
    // tells which of them belong to this one.
    std::vector<std::string_view> row(columns.size());
    std::vector<char> answered(columns.size(), 0);
    char number[16];
    for (const auto& record : records) {
        std::fill(answered.begin(), answered.end(), 0);
        for (size_t i = 0; i < record.Size(); ++i) {
            // If a record holds a question twice, the later answer replaces the earlier.
            const auto at = static_cast<size_t>(position[static_cast<size_t>(record.Question(i))]);
            row[at] = record.Answer(i);
            answered[at] = 1;
        }
        out.append(number, std::to_chars(number, number + sizeof number, record.Number).ptr);
        for (size_t c = 0; c < row.size(); ++c) {
            out += separator;
            // The separator is already out, so an unanswered question still takes up its column.
            if (!answered[c])
                continue;
            if (form.Visible)
                AppendField(out, VisibleText(row[c]), special);
            else
                AppendField(out, row[c], special);
        }
        out += "\r\n";
        // Tested only after a full row, so a piece ends at a row's end and may exceed kPiece by up
        // to one row.
        if (out.size() >= kPiece) {
            if (!write(out))
                return false;
            out.clear();
        }
    }
    return out.empty() || write(out);
}

std::string CsvTable(const TQuestions& questions, const std::vector<int>& columns, const std::vector<TRecord>& records,
                     const TCsvForm& form)
{
    // Room for the whole table at once: the answers, a separator per
    // column, the number and the line end of each row, and a little for quotes.
    size_t size = 64;
    // Three more for the separator and a pair of quotation marks.
    for (const int q : columns)
        size += questions.Text(q).size() + 3;
    // The 14 covers a number of up to 11 characters, such as -2147483648, and CR LF. This is an
    // estimate: more quoting only makes the string grow.
    for (const auto& record : records)
        size += record.Text.size() + record.Text.size() / 16 + columns.size() + 14;
    std::string table;
    table.reserve(size);
    WriteCsvTable(questions, columns, records, form, [&table](std::string_view piece) {
        table += piece;
        return true;
    });
    return table;
}

} // namespace zettlon::tabelle
