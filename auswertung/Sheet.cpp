// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Sheet.h"

#include "Report.h"
#include "Series.h"
#include "Table.h"
#ifdef ZETTLON_WORKBOOK
#include "Workbook.h"
#endif

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <unordered_map>

namespace zettlon::auswertung {

namespace {

// Keeps a series of questionnaires as a compact TSheet and works out from it what the window shows
// and saves. LoadSheet reads the files through the tabelle library and has Fill lay the answers
// row by row into the sheet's one text pool. TallyOf counts a single column, and both Summarize
// and CrossTabulate build on its result. For output, ToSeries turns the sheet back into the
// library's own form, from which the library makes the CSV, the report and the workbook.
// CompareEntries bypasses the sheet and reads two series directly.
bool Fill(const tabelle::TSeries& series, const tabelle::TQuestions& questions, TSheet& sheet,
          const tabelle::TProgress& progress)
{
    sheet = TSheet{};
    sheet.Name = series.Name;
    sheet.Base = series.Base;
    sheet.Folder = series.Folder;
    sheet.Faulty = series.Faulty;
    sheet.Problems = series.Problems;
    sheet.Identities = series.Identities;
    const auto order = questions.ColumnOrder();
    // The inverse of order, from a question's id to its column: an order of 1, 2, 0 gives columnOf
    // 2, 0, 1. This needs order to hold each id from 0 up exactly once.
    std::vector<int> columnOf(order.size());
    for (size_t c = 0; c < order.size(); ++c) {
        columnOf[static_cast<size_t>(order[c])] = static_cast<int>(c);
        sheet.Questions.push_back(questions.Text(order[c]));
    }
    std::vector<std::optional<std::string_view>> cells(order.size());
    const size_t rows = series.Records.size();
    for (size_t row = 0; row < rows; ++row) {
        // Asked at row 0 and then every 1024 rows. A stop here leaves the sheet partly filled, so
        // the caller must not use it after false.
        if (progress && row % 1024 == 0 && !progress(row, rows))
            return false;
        const auto& record = series.Records[row];
        // The buffer is shared by all rows; without clearing it, an answer of the record before
        // would appear where this one has none.
        std::fill(cells.begin(), cells.end(), std::nullopt);
        for (size_t i = 0; i < record.Size(); ++i)
            cells[static_cast<size_t>(columnOf[static_cast<size_t>(record.Question(i))])] = record.Answer(i);
        sheet.AddRow(record.Number);
        // Missing answers are added too, because Cell finds its place by counting a full set of
        // columns for each row.
        for (const auto& cell : cells)
            sheet.AddCell(cell);
    }
    // Both ends of a gap are missing numbers: from 4 to 6 counts 6 - 4 + 1 = 3.
    for (const auto& problem : series.Problems)
        if (problem.Kind == TProblem::Gap)
            sheet.Missing += problem.To - problem.From + 1;
    return true;
}

// What the library needs to know of the series' files.
tabelle::TSeries FilesOf(const TSheet& sheet)
{
    // Faulty, Problems and Records stay empty here; ToSeries adds them where a table or report is
    // made.
    tabelle::TSeries series;
    series.Name = sheet.Name;
    series.Base = sheet.Base;
    series.Folder = sheet.Folder;
    series.Identities = sheet.Identities;
    return series;
}

// The sheet as the console program's series, for its table and report.
struct TAsSeries {
    tabelle::TQuestions Questions;
    // The id that Questions gave each sheet column, in the sheet's column order.
    std::vector<int> Columns;
    tabelle::TSeries Series;
};

// Appends to Columns and Records, so out must be fresh. The answers are copied, which for the time
// of an export holds the texts in memory a second time.
void ToSeries(const TSheet& sheet, TAsSeries& out)
{
    for (const auto& question : sheet.Questions)
        out.Columns.push_back(out.Questions.Intern(question));
    out.Series = FilesOf(sheet);
    out.Series.Faulty = sheet.Faulty;
    out.Series.Problems = sheet.Problems;
    out.Series.Records.reserve(static_cast<size_t>(sheet.Rows()));
    for (int row = 0; row < sheet.Rows(); ++row) {
        tabelle::TRecord record;
        record.Number = sheet.Numbers[static_cast<size_t>(row)];
        for (int column = 0; column < sheet.Columns(); ++column)
            if (const auto cell = sheet.Cell(row, column)) {
                // A record's answers run together in Text, and each mark pairs a question's id
                // with the end of its answer: "Ja" and "42" give "Ja42" with ends 2 and 4. A
                // missing cell gets no mark, while an empty answer gets one whose end repeats the
                // previous end.
                record.Text += *cell;
                record.Marks.push_back({static_cast<std::uint32_t>(out.Columns[static_cast<size_t>(column)]),
                                        static_cast<std::uint32_t>(record.Text.size())});
            }
        out.Series.Records.push_back(std::move(record));
    }
}

} // namespace

std::string Utf8Of(const fs::path& path)
{
    return tabelle::Shown(path);
}

fs::path PathOf(const std::string& utf8)
{
    return tabelle::FromUtf8(utf8);
}

// The row and column must lie within the sheet; they are not checked. The view points into FPool,
// so it may not be kept across AddCell or beyond the life of the sheet.
std::optional<std::string_view> TSheet::Cell(int row, int column) const
{
    // Cells are numbered row by row: with 3 columns, row 2 and column 1 give cell 2 * 3 + 1 = 7,
    // whose text starts at FEnd[6].
    const size_t i = static_cast<size_t>(row) * Questions.size() + static_cast<size_t>(column);
    if (!FPresent[i])
        return std::nullopt;
    const size_t start = i == 0 ? 0 : FEnd[i - 1];
    return std::string_view(FPool).substr(start, FEnd[i] - start);
}

int TSheet::RowOf(std::int32_t number) const
{
    // A binary search, right only as long as rows were added in ascending order of number.
    const auto it = std::lower_bound(Numbers.begin(), Numbers.end(), number);
    return it != Numbers.end() && *it == number ? static_cast<int>(it - Numbers.begin()) : -1;
}

int TSheet::ColumnOf(std::string_view question) const
{
    // Compares the questions' exact bytes one after another and takes the first match.
    const auto it = std::find(Questions.begin(), Questions.end(), question);
    return it == Questions.end() ? -1 : static_cast<int>(it - Questions.begin());
}

void TSheet::AddRow(std::int32_t number)
{
    Numbers.push_back(number);
}

void TSheet::AddCell(std::optional<std::string_view> answer)
{
    if (answer) {
        // Ends are kept in 32 bits, so the pool may not grow past 4294967295 bytes. The test comes
        // before the append, so a refused answer leaves the pool and the ends as they were.
        if (FPool.size() + answer->size() > std::numeric_limits<std::uint32_t>::max())
            throw std::length_error("Die Reihe ist zu groß, um sie in einem Fenster zu zeigen.");
        FPool += *answer;
    }
    // A missing cell stores an end as well, the same as the cell before it; without it the
    // following cells would shift. Only FPresent tells it from an empty answer.
    FEnd.push_back(static_cast<std::uint32_t>(FPool.size()));
    FPresent.push_back(answer.has_value());
}

bool LoadSheet(const std::string& name, TSheet& sheet, std::string& error, const tabelle::TProgress& progress)
{
    tabelle::TQuestions questions;
    tabelle::TSeries series;
    std::string messages;
    // The files read make the first nine tenths of the way, the table the last.
    const auto reading = [&](size_t done, size_t total) { return !progress || progress(done * 9, total * 10); };
    // A failure while reading leaves the caller's sheet untouched, since only Fill writes to it.
    if (!tabelle::LoadSeries(name, "fehlt in der Tabelle", questions, series, messages, error, reading))
        return false;
    // Here total is the number of rows: 50 of 200 rows report 200 * 9 + 50 = 1850 of 2000, just
    // past the nine tenths that reading took.
    const auto filling = [&](size_t done, size_t total) { return !progress || progress(total * 9 + done, total * 10); };
    // Fill returns false only when progress stops it, so the reason is known here.
    if (!Fill(series, questions, sheet, filling)) {
        error = "abgebrochen";
        return false;
    }
    return true;
}

fs::path FileOf(const TProblem& problem, const TSheet& sheet)
{
    // A gap is about files that do not exist, so there is none to point to; a problem that names
    // no file leads to the folder as well.
    return problem.File.empty() || problem.Kind == TProblem::Gap ? sheet.Folder : problem.File;
}

std::string SeriesOfFile(const std::string& file)
{
    const fs::path path = PathOf(file);
    if (!tabelle::EndsWithTxt(file))
        return file;
    // Ergebniss7.txt belongs to the series Ergebniss when its name is a record's.
    const auto name = path.filename().native();
    const auto stem = path.stem().native();
    // Steps back over the digits at the end of the stem and then over one minus. For
    // Ergebniss-12.txt it goes from 12 to 10 and then to 9, which leaves the prefix Ergebniss.
    size_t digits = stem.size();
    while (digits > 0 && stem[digits - 1] >= '0' && stem[digits - 1] <= '9')
        --digits;
    if (digits > 0 && stem[digits - 1] == '-')
        --digits;
    if (digits < stem.size()) {
        const auto prefix = stem.substr(0, digits);
        // Digits at the end alone prove nothing, so RecordNumber decides whether the name is a
        // record's. If it is not, the path is returned as it was given, ending included.
        if (tabelle::RecordNumber(name, prefix))
            return Utf8Of(path.parent_path() / fs::path(prefix));
    }
    return file;
}

namespace {

// A column's distinct answers, as views into the sheet, in the order first
// met, with their counts, and each row's answer among them.
struct TColumnTally {
    std::vector<std::pair<std::string_view, std::int64_t>> Answers;
    std::vector<int> RowAnswer; // -1 where the row has no answer
    std::int64_t Answered = 0;
    bool YesNo = false;
    // The answers in the summary's order: "Ja" and "Nein" for a yes/no
    // question, else the most frequent first, ties in the order first met.
    std::vector<int> Order;
};

// The answers are views into the sheet, so the sheet must stay alive and unchanged as long as the
// tally is used.
TColumnTally TallyOf(const TSheet& sheet, int column)
{
    TColumnTally tally;
    tally.RowAnswer.resize(static_cast<size_t>(sheet.Rows()));
    std::unordered_map<std::string_view, int> index;
    for (int row = 0; row < sheet.Rows(); ++row) {
        const auto cell = sheet.Cell(row, column);
        if (!cell) {
            tally.RowAnswer[static_cast<size_t>(row)] = -1;
            continue;
        }
        ++tally.Answered;
        // emplace leaves an existing entry alone, so a repeated answer finds its first index
        // again: Ja, Nein, Ja gives the counts 2 and 1 and the row answers 0, 1, 0.
        const auto [it, added] = index.emplace(*cell, static_cast<int>(tally.Answers.size()));
        if (added)
            tally.Answers.emplace_back(*cell, 0);
        ++tally.Answers[static_cast<size_t>(it->second)].second;
        tally.RowAnswer[static_cast<size_t>(row)] = it->second;
    }
    // all_of is true for an empty range, so a column without answers must be ruled out first.
    tally.YesNo = !tally.Answers.empty() && std::all_of(tally.Answers.begin(), tally.Answers.end(), [](const auto& a) {
        return a.first == "Ja" || a.first == "Nein";
    });
    tally.Order.resize(tally.Answers.size());
    // Starts in the order first met, which the stable sort below keeps among equal counts: counts
    // 2, 5, 2 give the order 1, 0, 2.
    for (size_t i = 0; i < tally.Order.size(); ++i)
        tally.Order[i] = static_cast<int>(i);
    if (tally.YesNo)
        std::sort(tally.Order.begin(), tally.Order.end(),
                  [&](int a, int b) { return tally.Answers[static_cast<size_t>(a)].first == "Ja" && a != b; });
    else
        std::stable_sort(tally.Order.begin(), tally.Order.end(), [&](int a, int b) {
            return tally.Answers[static_cast<size_t>(a)].second > tally.Answers[static_cast<size_t>(b)].second;
        });
    return tally;
}

} // namespace

TSummary Summarize(const TSheet& sheet, int column)
{
    const TColumnTally tally = TallyOf(sheet, column);
    TSummary summary;
    summary.Total = sheet.Rows();
    summary.Answered = tally.Answered;
    summary.YesNo = tally.YesNo;
    if (tally.YesNo) {
        // Both start at 0 because one of the two may not occur: a column with only "Ja" still gets
        // a "Nein" tally of 0.
        std::int64_t yes = 0, no = 0;
        for (const auto& [answer, count] : tally.Answers)
            (answer == "Ja" ? yes : no) = count;
        summary.Tallies = {{"Ja", yes}, {"Nein", no}};
        return summary;
    }
    summary.Tallies.reserve(tally.Order.size());
    for (const int i : tally.Order) {
        const auto& [answer, count] = tally.Answers[static_cast<size_t>(i)];
        // The text is copied, so a summary may outlive its sheet.
        summary.Tallies.push_back({std::string(answer), count});
    }
    return summary;
}

std::int64_t TCrossTable::RowTotal(size_t row) const
{
    std::int64_t sum = 0;
    for (size_t c = 0; c < ColumnAnswers.size(); ++c)
        sum += At(row, c);
    return sum;
}

std::int64_t TCrossTable::ColumnTotal(size_t column) const
{
    std::int64_t sum = 0;
    for (size_t r = 0; r < RowAnswers.size(); ++r)
        sum += At(r, column);
    return sum;
}

// CrossTabulate counts each row of the sheet exactly once, so for its tables this sum is the
// number of questionnaires.
std::int64_t TCrossTable::Total() const
{
    std::int64_t sum = 0;
    for (const auto n : Counts)
        sum += n;
    return sum;
}

// Tallies each column by itself, gives each answer a place along its side, then goes through the
// rows once and counts the pairs.
TCrossTable CrossTabulate(const TSheet& sheet, int rowColumn, int columnColumn)
{
    TCrossTable cross;
    // Each answer's row or column of the table: the first 20 in the summary's
    // order one by one, the others together, then the records without one.
    const auto place = [&](const TColumnTally& tally, std::vector<std::string>& out) {
        // Each answer starts at place 20, which is where OtherAnswers lands, and the first 20 in
        // order then get their own. With 23 distinct answers, 20 take places 0 to 19 and three
        // share place 20.
        std::vector<size_t> at(tally.Answers.size(), CrossAnswers);
        for (const int i : tally.Order) {
            if (out.size() == CrossAnswers)
                break;
            at[static_cast<size_t>(i)] = out.size();
            out.emplace_back(tally.Answers[static_cast<size_t>(i)].first);
        }
        // Must be appended before NoAnswer: it has to land on place 20, and the count below
        // expects NoAnswer at the end.
        if (tally.Answers.size() > CrossAnswers)
            out.emplace_back(OtherAnswers);
        if (tally.Answered < sheet.Rows())
            out.emplace_back(NoAnswer);
        return at;
    };
    const TColumnTally first = TallyOf(sheet, rowColumn);
    const TColumnTally second = TallyOf(sheet, columnColumn);
    const auto rows = place(first, cross.RowAnswers);
    const auto columns = place(second, cross.ColumnAnswers);
    cross.Counts.assign(cross.RowAnswers.size() * cross.ColumnAnswers.size(), 0);
    for (size_t row = 0; row < static_cast<size_t>(sheet.Rows()); ++row) {
        const int a = first.RowAnswer[row], b = second.RowAnswer[row];
        // A row without an answer means Answered is below the number of rows, so place has
        // appended NoAnswer and the last index is its own.
        const size_t r = a >= 0 ? rows[static_cast<size_t>(a)] : cross.RowAnswers.size() - 1;
        const size_t c = b >= 0 ? columns[static_cast<size_t>(b)] : cross.ColumnAnswers.size() - 1;
        ++cross.Counts[r * cross.ColumnAnswers.size() + c];
    }
    return cross;
}

bool CompareEntries(const std::string& first, const std::string& second, TComparisonResult& result, std::string& error)
{
    result = TComparisonResult{};
    // One list of questions serves both series, so a question's id means the same in either and a
    // single column order fits both.
    tabelle::TQuestions questions;
    tabelle::TSeries a, b;
    std::string messages;
    // The second series is not read when the first fails, so error then speaks of the first.
    if (!tabelle::LoadSeries(first, "fehlt im Vergleich", questions, a, messages, error) ||
        !tabelle::LoadSeries(second, "fehlt im Vergleich", questions, b, messages, error))
        return false;
    // Assigns only the part inherited from the library's comparison; Faulty is no part of it and
    // is set separately.
    static_cast<tabelle::TComparison&>(result) = tabelle::CompareSeries(a, b, questions, questions.ColumnOrder());
    result.Faulty = !a.Faulty.empty() || !b.Faulty.empty();
    return true;
}

std::string CsvOf(const TSheet& sheet, char separator)
{
    TAsSeries as;
    ToSeries(sheet, as);
    return tabelle::CsvTable(as.Questions, as.Columns, as.Series.Records, separator);
}

std::string ReportOf(const TSheet& sheet)
{
    TAsSeries as;
    ToSeries(sheet, as);
    return tabelle::HtmlReport(as.Series, as.Questions, as.Columns);
}

#ifdef ZETTLON_WORKBOOK
bool WorkbookOf(const TSheet& sheet, std::string& bytes, std::string& error)
{
    TAsSeries as;
    ToSeries(sheet, as);
    // A base path that ends in a separator has no file name, so the whole path then serves to name
    // the sheet.
    return tabelle::XlsxWorkbook(
        as.Questions, as.Columns, as.Series.Records,
        tabelle::SheetName(Utf8Of(sheet.Base.has_filename() ? sheet.Base.filename() : sheet.Base)), bytes, error);
}
#endif

bool IsRecordOf(const fs::path& target, const TSheet& sheet)
{
    // The identities that FilesOf passes on are enough for this, so no answers are converted;
    // SaveBeside does likewise.
    return tabelle::IsRecordOf(target, FilesOf(sheet));
}

bool SaveBeside(const fs::path& target, std::string_view bytes, const TSheet& sheet, std::string& error)
{
    return tabelle::WriteOutput(target, bytes, FilesOf(sheet), error);
}

} // namespace zettlon::auswertung
