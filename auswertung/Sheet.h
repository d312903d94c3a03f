// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A series read back for the evaluation window: its table kept compact (all
// answers in one buffer), its problems, the summary of a question, the cross
// table of two, the differences to a second entry, and its files written as
// the console program writes them.

#include "Compare.h"
#include "FileRead.h"
#include "Series.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zettlon::auswertung {

namespace fs = std::filesystem;

// A gap in the numbers, a faulty or unreadable file, a file numbered
// outside the numbers; its Message in the console program's words.
using TProblem = tabelle::TProblem;

class TSheet {
public:
    // The series' name as given, the base path its files were found by.
    std::string Name;
    fs::path Base;
    fs::path Folder;
    // The questions (UTF-8) in the console program's column order.
    std::vector<std::string> Questions;
    // The number of each row's questionnaire, ascending.
    std::vector<std::int32_t> Numbers;
    std::vector<std::int32_t> Faulty;
    std::vector<TProblem> Problems;
    // What makes each file of the series the file it is.
    std::vector<platform::TFileIdentity> Identities;
    // How many numbers are missing between the lowest and the highest.
    std::int64_t Missing = 0;

    int Rows() const { return static_cast<int>(Numbers.size()); }
    int Columns() const { return static_cast<int>(Questions.size()); }
    // The answer (UTF-8) of a row to the question of a column; none where the
    // record lacks it.
    std::optional<std::string_view> Cell(int row, int column) const;
    // The row of a number, or -1.
    int RowOf(std::int32_t number) const;
    int ColumnOf(std::string_view question) const;

    // Filling: rows in ascending order of number, each row's cells in column order.
    void AddRow(std::int32_t number);
    void AddCell(std::optional<std::string_view> answer);

private:
    std::string FPool;
    // Where each cell ends in the pool (it starts where the one before ends).
    std::vector<std::uint32_t> FEnd;
    std::vector<bool> FPresent;
};

// Reads the series named by name (a base path, or one with ".txt"), as the
// console program reads it, telling progress how far it is. Returns false
// with the reason in error when no file of it is found or one cannot be read,
// or when progress stopped it.
bool LoadSheet(const std::string& name, TSheet& sheet, std::string& error, const tabelle::TProgress& progress = {});

// The file a problem is about; for a gap, the series' folder.
fs::path FileOf(const TProblem& problem, const TSheet& sheet);

// The series named by a file of it: a record (Ergebniss7.txt) or the name
// chosen when it was started (Ergebniss.txt), as a path in UTF-8.
std::string SeriesOfFile(const std::string& file);

struct TTally {
    std::string Answer;
    std::int64_t Count = 0;
};

// A question's answers counted. A yes/no question (every answer "Ja" or
// "Nein") has the tallies "Ja" and "Nein" in that order; any other has its
// distinct answers, the most frequent first, ties in the order first met.
struct TSummary {
    bool YesNo = false;
    std::int64_t Total = 0;
    std::int64_t Answered = 0;
    std::vector<TTally> Tallies;
    std::int64_t Unanswered() const { return Total - Answered; }
};
TSummary Summarize(const TSheet& sheet, int column);

// What "ohne Antwort" stands for in a cross table.
inline constexpr std::string_view NoAnswer = "ohne Antwort";

// What the answers beyond the most frequent ones stand for in a cross table.
inline constexpr std::string_view OtherAnswers = "übrige Antworten";
// How many answers of a question a cross table shows one by one.
inline constexpr size_t CrossAnswers = 20;

// How often each pair of answers of two questions occurs: rows the first
// question's answers, columns the second's, in the summaries' order; the
// answers beyond the 20 most frequent together as "übrige Antworten" (a
// question of free texts has as many answers as records), then "ohne
// Antwort" where a record lacks the question.
struct TCrossTable {
    std::vector<std::string> RowAnswers;
    std::vector<std::string> ColumnAnswers;
    std::vector<std::int64_t> Counts; // row by row
    std::int64_t At(size_t row, size_t column) const { return Counts[row * ColumnAnswers.size() + column]; }
    std::int64_t RowTotal(size_t row) const;
    std::int64_t ColumnTotal(size_t column) const;
    std::int64_t Total() const;
};
TCrossTable CrossTabulate(const TSheet& sheet, int rowColumn, int columnColumn);

// One difference between two entries of the same questionnaires, and the
// differences found with the console program's lines for them
// (tabelle::DifferenceLine).
using TDifference = tabelle::TDifference;

struct TComparisonResult : tabelle::TComparison {
    // Either series has faulty files, left out of the comparison.
    bool Faulty = false;
};

// Reads both series and compares them as the console program's double-entry
// check does. Returns false with the reason in error when one cannot be read.
bool CompareEntries(const std::string& first, const std::string& second, TComparisonResult& result, std::string& error);

// The table as CSV (the console program's rules) and the console program's report.
std::string CsvOf(const TSheet& sheet, char separator);
std::string ReportOf(const TSheet& sheet);
#ifdef ZETTLON_WORKBOOK
// The table as the library's Excel workbook, every answer a text cell; false
// with the reason in error when a workbook cannot hold it.
bool WorkbookOf(const TSheet& sheet, std::string& bytes, std::string& error);
#endif

// Whether target is one of the series' record files, found by its identity
// on the disk, not by how it is spelled.
bool IsRecordOf(const fs::path& target, const TSheet& sheet);

// Writes the file durably, whole or not at all, never over a record of the
// sheet's series. Returns false with the message in error.
bool SaveBeside(const fs::path& target, std::string_view bytes, const TSheet& sheet, std::string& error);

// The path as UTF-8, and back.
std::string Utf8Of(const fs::path& path);
fs::path PathOf(const std::string& utf8);

} // namespace zettlon::auswertung
