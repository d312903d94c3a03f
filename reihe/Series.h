// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A series of record files read back: its files found by their names, its
// records read, the questions of all records with the order they stand in.

#include "FileContent.h"
#include "FileRead.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zettlon::tabelle {

namespace fs = std::filesystem;

// The largest file taken for a record: 16 MiB. The longest record a person
// can type is 40 answer lines of two texts of the 32,767 characters an entry
// field takes, about 2.6 MB; a larger file is no record and is not read.
inline constexpr std::size_t MaxRecordBytes = 16u << 20;

// The number n when name is prefix, then n in decimal form (no leading zeros,
// "-" before a negative number, within 32 bits), then ".txt".
std::optional<std::int32_t> RecordNumber(const fs::path::string_type& name, const fs::path::string_type& prefix);

// The questions of one or more series: numbered in the order first met, and
// for each the questions that some record lists right after it.
class TQuestions {
public:
    // The question's number; a new question gets the next one. The text is
    // UTF-8.
    int Intern(std::string_view utf8);
    // The question's number, or -1 for a question not met yet.
    int Find(std::string_view utf8) const;
    // The question's text in UTF-8.
    const std::string& Text(int id) const { return FTexts[static_cast<size_t>(id)]; }
    int Count() const { return static_cast<int>(FTexts.size()); }
    // A record lists before in front of after.
    void NoteOrder(int before, int after);
    // The questions that some record lists right after this one, in the
    // order first met.
    const std::vector<int>& Next(int id) const { return FNext[static_cast<size_t>(id)]; }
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

// Where one answer of a record ends in its text, and its question.
struct TAnswerMark {
    std::uint32_t Question;
    std::uint32_t End;
};

// A record as read: its answers' texts, UTF-8, one after another in one
// string, each with its question, in the order of the file.
struct TRecord {
    std::int32_t Number = 0;
    std::string Text;
    std::vector<TAnswerMark> Marks;

    std::size_t Size() const { return Marks.size(); }
    int Question(std::size_t i) const { return static_cast<int>(Marks[i].Question); }
    std::string_view Answer(std::size_t i) const
    {
        const std::uint32_t start = i == 0 ? 0 : Marks[i - 1].End;
        return std::string_view(Text).substr(start, Marks[i].End - start);
    }
};

// Something about a series' files worth a line on standard error or in a
// list of problems.
struct TProblem {
    enum TKind {
        Gap,        // numbers missing in the series: From to To
        Faulty,     // a file of the series that is no record: File, Line, What
        Unreadable, // a file of the series that is no regular file or too large: File, What
        Outside,    // a file named like one of the series but numbered outside 32 bits: File
    };
    TKind Kind = Gap;
    fs::path File;
    std::int32_t Number = 0; // of the file, for Faulty and Unreadable
    std::int64_t From = 0, To = 0;
    int Line = 0;
    std::string What;
    // The whole message, UTF-8, without a line end.
    std::string Message;
};

struct TSeries {
    // The series' name as given, and the base path its files were found by.
    std::string Name;
    fs::path Base;
    // The records that could be read, by ascending number.
    std::vector<TRecord> Records;
    // The numbers of the files that are not records, or that could not be
    // read as records (TProblem::Unreadable), by ascending number.
    std::vector<std::int32_t> Faulty;
    // The folder and the number of each record file, read or not.
    fs::path Folder;
    std::vector<std::int32_t> Numbers;
    // Each file of the series, read or not: what makes it the file it is.
    std::vector<platform::TFileIdentity> Identities;
    // Gaps, faulty and unreadable files and files outside the numbers, in
    // the order their messages were given.
    std::vector<TProblem> Problems;
    // The reading was stopped by its progress callback.
    bool Cancelled = false;
};

// Told, now and then while a series is read, how many of its files are read
// and how many there are; returns false to stop the reading. It is called
// on the thread that reads.
using TProgress = std::function<bool(std::size_t done, std::size_t total)>;

// Finds and reads the series named by name: a base path, or a base path with
// ".txt" appended. Its questions go into questions. A faulty record is named
// in messages (file, line, what is wrong, and "Fragebogen <n> <consequence>"),
// and so is a gap in the numbers, as a note, and each file that is named
// like a record of the series but cannot be one. Returns false, with the
// reason in error, when no file of the series is found, a file cannot be
// read, or progress stopped the reading (series.Cancelled).
bool LoadSeries(const std::string& name, std::string_view consequence, TQuestions& questions, TSeries& series,
                std::string& messages, std::string& error, const TProgress& progress = {});

// Whether writing to target would replace a file of the series: one named as
// its records are, or the same file as one of them by any other name (a
// symbolic or a hard link, on Windows a short name or a trailing dot).
bool IsRecordOf(const fs::path& target, const TSeries& series);

// Writes the file durably: the whole of it or nothing, an earlier file of
// that name unchanged after a failure, never over a file of the series.
// Returns false with the message (no line end) in error.
bool WriteOutput(const fs::path& target, std::string_view bytes, const TSeries& series, std::string& error);

// The same with the content made while it is written (a long table).
bool WriteOutput(const fs::path& target, const platform::TContent& content, const TSeries& series, std::string& error);

// The path as UTF-8, for messages, and the path of a UTF-8 text.
std::string Shown(const fs::path& path);
fs::path FromUtf8(const std::string& text);

// Whether the name ends in ".txt", in any case of its letters.
bool EndsWithTxt(const std::string& name);

// A reason the system gave, without the blanks, line ends and full stops at
// its end, to stand inside a sentence.
std::string CleanReason(std::string reason);

// The line end of messages on this system.
#ifdef _WIN32
inline constexpr std::string_view NewLine = "\r\n";
#else
inline constexpr std::string_view NewLine = "\n";
#endif

} // namespace zettlon::tabelle
