// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the tests of zettlon-tabelle share: a fresh folder with a non-Latin
// name for each test, record files written there byte for byte, and the
// program run on them, in the test's process or as a program of its own.

#include "TempFolder.h"
#include "Tool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

namespace tabelle_testing {

namespace fs = std::filesystem;

inline const std::string kFirst = "Die Auflistung der Daten beginnt.";
inline const std::string kLast = "Die Auflistung der Daten ist beendet.";
inline const std::string kBom = "\xEF\xBB\xBF";

// A record as the window program writes it: the lines between the frame
// lines (Windows-1252), each ended with CR LF.
inline std::string Record(std::initializer_list<std::string> answers)
{
    std::string text = kFirst + "\r\n";
    for (const auto& a : answers)
        text += a + "\r\n";
    return text + "\r\n" + kLast + "\r\n";
}

using testing_files::Entries;
using testing_files::Put;
using testing_files::Read;
using testing_files::Str;
using testing_files::U8;

// The lines of a message text, without their line ends.
inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

struct TRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// The program's logic in this process.
inline TRun RunTool(const std::vector<std::string>& arguments)
{
    TRun run;
    run.Status = zettlon::tabelle::Run(arguments, run.Out, run.Err);
    return run;
}

// Limits of the program run as a process of its own.
struct TChildLimits {
    // POSIX only: a file size limit, and running as an unprivileged user.
    long long FileSizeLimit = -1;
    bool Unprivileged = false;
    // POSIX only: a limit of the address space, and standard output a
    // terminal (a pseudo-terminal, raw, whose output is caught). The Windows
    // console is tried by console_test.py.
    long long MemoryLimit = -1;
    bool Terminal = false;
    // A program still running after this long is ended and the test fails.
    int Seconds = 120;
};

// The program zettlon-tabelle run with the arguments, its standard output
// and error caught in files (TabelleProcess.cpp).
TRun RunProgram(const std::vector<std::string>& arguments, const TChildLimits& limits = {});

class TabelleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device random;
        Top = fs::temp_directory_path() / ("zettlon-tabelle-" + std::to_string(random()) + std::to_string(random()));
        ASSERT_TRUE(fs::create_directory(Top));
        // Greek and Cyrillic: a folder name no single 8-bit code page holds.
        Folder = Top / U8("Umfrage Ελληνικά Опрос");
        ASSERT_TRUE(fs::create_directory(Folder));
        Folder = fs::canonical(Folder);
    }

    void TearDown() override
    {
        std::error_code ec;
        fs::permissions(Top, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(Top, ec);
    }

    // The base path of a series in the test's folder, as UTF-8.
    std::string Base(const std::string& name = "Ergebniss") const { return Str(Folder / U8(name)); }

    // Writes files name<n>.txt with the given texts.
    void Series(const std::vector<std::pair<int, std::string>>& records, const std::string& name = "Ergebniss")
    {
        for (const auto& [n, text] : records)
            Put(Folder / U8(name + std::to_string(n) + ".txt"), text);
    }

    fs::path Top;
    fs::path Folder;
};

} // namespace tabelle_testing
