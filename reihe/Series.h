// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A series of record files read back: its files found by their names, its
// records read, the questions of all records with the order they stand in.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zettlon::tabelle {

namespace fs = std::filesystem;

// The number n when name is prefix, then n in decimal form (no leading zeros,
// "-" before a negative number, within 32 bits), then ".txt".
std::optional<std::int32_t> RecordNumber(const fs::path::string_type& name, const fs::path::string_type& prefix);

// The questions of one or more series: numbered in the order first met, and
// for each the questions that some record lists right after it.
class TQuestions {
public:
    // The question's number; a new question gets the next one.
    int Intern(std::string_view cp1252);
    // The question's text in UTF-8.
    const std::string& Text(int id) const { return FTexts[static_cast<size_t>(id)]; }
    int Count() const { return static_cast<int>(FTexts.size()); }
    // A record lists before in front of after.
    void NoteOrder(int before, int after);
    // The column order: wherever a record lists A before B, A stands before
    // B; questions that no record orders stand in the order first met.
    // Questions that records order both ways (A before B in one, B before A
    // in another) stand together, in the order first met.
    std::vector<int> ColumnOrder() const;

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, int, Hash, std::equal_to<>> FIds;
    std::vector<std::string> FTexts;
    std::vector<std::vector<int>> FNext;
};

struct TRecord {
    std::int32_t Number = 0;
    // Question number and answer (UTF-8), in the order of the file.
    std::vector<std::pair<int, std::string>> Answers;
};

struct TSeries {
    // The series' name as given, and the base path its files were found by.
    std::string Name;
    fs::path Base;
    // The records that could be read, by ascending number.
    std::vector<TRecord> Records;
    // The numbers of the files that are not records.
    std::vector<std::int32_t> Faulty;
    // The folder and the number of each record file, read or not.
    fs::path Folder;
    std::vector<std::int32_t> Numbers;
};

// Finds and reads the series named by name: a base path, or a base path with
// ".txt" appended. Its questions go into questions. A faulty record is named
// in messages (file, line, what is wrong, and "Fragebogen <n> <consequence>"),
// and so is a gap in the numbers, as a note. Returns false, with the reason
// in error, when no file of the series is found or a file cannot be read.
bool LoadSeries(const std::string& name, std::string_view consequence, TQuestions& questions, TSeries& series,
                std::string& messages, std::string& error);

// The path as UTF-8, for messages.
std::string Shown(const fs::path& path);

// The line end of messages on this system.
#ifdef _WIN32
inline constexpr std::string_view NewLine = "\r\n";
#else
inline constexpr std::string_view NewLine = "\n";
#endif

} // namespace zettlon::tabelle
