// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// A series of 100,000 records made into a table, against reading the same
// files (open, read, close) in a loop. Not a test: it prints its figures.
//   tabelle_bench [FOLDER [COUNT]]
// The series is made in FOLDER (default: a folder in the system's temporary
// folder) once and kept there for later runs.

#include "Tool.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Times Run on a generated series against a bare loop that reads the same files, and main returns
// 0 only if the table takes at most three times as long, both as text and as a file. RecordText
// depends on n alone, so files kept from an earlier run equal what would be written now. It varies
// the answers and leaves out questions for some n (15 lacks both "Wünsche" and "Wieder dabei?"),
// which gives the column ordering and empty fields some work. Umlauts are written as single
// Windows-1252 bytes.
std::string RecordText(int n)
{
    static const char* classes[] = {"9a", "9b", "9c", "10a", "10b"};
    // The last literal is split because a hex escape takes in all hex digits that follow: "\xDFf"
    // would be read as one escape, and so would "\xE4c".
    static const char* wishes[] = {"mehr Sport", "l\xE4ngere Pausen", "eine neue Mensa",
                                   "Schlie\xDF"
                                   "f\xE4"
                                   "cher"};
    std::string text = "Die Auflistung der Daten beginnt.\r\n";
    text += std::string("Klasse = ") + classes[n % 5] + "\r\n";
    text += "Name = Sch\xFCler " + std::to_string(n) + "\r\n";
    text += "Alter = " + std::to_string(13 + n % 5) + "\r\n";
    if (n % 3)
        text += std::string("W\xFCnsche = ") + wishes[n % 4] + "\r\n";
    text += "Lieblingsfach = " + std::string(n % 2 ? "Mathematik" : "Deutsch") + "\r\n";
    text += std::string("Zufrieden? = ") + (n % 4 ? "Ja" : "Nein") + "\r\n";
    if (n % 5)
        text += std::string("Wieder dabei? = ") + (n % 7 ? "Ja" : "Nein") + "\r\n";
    text += "\r\nDie Auflistung der Daten ist beendet.\r\n";
    return text;
}

// Open, read, close: what any reader of the files must do at least.
size_t ReadFile(const fs::path& path, std::vector<char>& buffer)
{
#ifdef _WIN32
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    // Stays 0 if the read fails. One call fills at most the buffer, 64 KiB in main, and the
    // generated records are far shorter.
    DWORD got = 0;
    ::ReadFile(h, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr);
    CloseHandle(h);
    return got;
#else
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    const ssize_t got = read(fd, buffer.data(), buffer.size());
    close(fd);
    // read returns -1 on failure, which must not reach the unsigned total.
    return got > 0 ? static_cast<size_t>(got) : 0;
#endif
}

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Takes a copy, so sorting leaves the caller's figures in place. The list must not be empty; for
// five rounds the result is element 2, the third smallest, so a single slow round does not count.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "zettlon-tabelle-bench";
    const int count = argc > 2 ? std::stoi(argv[2]) : 100000;
    fs::create_directories(folder);
    const fs::path base = folder / "Ergebniss";
    std::vector<fs::path> files;
    size_t bytes = 0;
    int made = 0;
    for (int n = 1; n <= count; ++n) {
        files.push_back(folder / ("Ergebniss" + std::to_string(n) + ".txt"));
        const std::string text = RecordText(n);
        bytes += text.size();
        // Existing files are kept as they are, so only the first run pays for creating them. The
        // size printed comes from the generated text, not from the disk.
        if (!fs::exists(files.back())) {
            std::ofstream(files.back(), std::ios::binary) << text;
            ++made;
        }
    }
    std::printf("series: %d records, %.1f MB, in %s (%d made now)\n", count, bytes / 1e6, folder.string().c_str(),
                made);

    std::vector<char> buffer(64 * 1024);
    const auto readAll = [&] {
        size_t total = 0;
        for (const auto& f : files)
            total += ReadFile(f, buffer);
        return total;
    };
    // Run expects UTF-8, so the paths are converted through u8string instead of string, which
    // would use the native encoding.
    const auto u8 = base.u8string();
    const std::string baseText(u8.begin(), u8.end());
    // Lies beside the series folder, not in it, so the output adds no entry to the folder that Run
    // lists.
    const fs::path out = folder / ".." / "zettlon-tabelle-bench.csv";
    const auto u8out = out.u8string();
    const std::string outText(u8out.begin(), u8out.end());

    // The table to a text (what goes to standard output), and to a file
    // written durably, as with -o.
    const auto table = [&](bool toFile, size_t& size) {
        std::string tableOut, err;
        const int status = toFile ? zettlon::tabelle::Run({"-o", outText, baseText}, tableOut, err)
                                  : zettlon::tabelle::Run({baseText}, tableOut, err);
        if (status != 0)
            std::fprintf(stderr, "zettlon-tabelle: status %d: %s\n", status, err.c_str());
        // A text's size is known at once; for a file it is asked from the disk, which falls within
        // the measured time.
        size = toFile ? static_cast<size_t>(fs::file_size(out)) : tableOut.size();
        return status;
    };

    // Warm: every file once in the cache.
    const size_t read = readAll();
    size_t size = 0;
    // Run goes through its whole path once before timing starts; the size it stores is overwritten
    // by later calls.
    table(false, size);

    std::vector<double> reading, toText, toFile;
    const int rounds = 5;
    // Each round measures all three in turn, so a slow phase of the machine falls on all of them
    // rather than on one.
    for (int round = 0; round < rounds; ++round) {
        auto start = Clock::now();
        // The total from the warm-up serves as reference: a different one means that files were
        // changed, shortened or became unreadable in between.
        if (readAll() != read)
            std::fprintf(stderr, "files changed while measured\n");
        reading.push_back(Seconds(Clock::now() - start));
        start = Clock::now();
        table(false, size);
        toText.push_back(Seconds(Clock::now() - start));
        start = Clock::now();
        table(true, size);
        toFile.push_back(Seconds(Clock::now() - start));
    }
    std::error_code ec;
    // With an error code a missing output file does not throw, and the figures are still printed.
    fs::remove(out, ec);

    const double r = Median(reading), t = Median(toText), f = Median(toFile);
    std::printf("median of %d rounds\n", rounds);
    std::printf("  open, read, close of every file:        %7.3f s\n", r);
    std::printf("  table to standard output's text:        %7.3f s  (%.2f x reading, target at most 3)\n", t, t / r);
    std::printf("  table to a file, durably (-o):          %7.3f s  (%.2f x reading, target at most 3)\n", f, f / r);
    std::printf("  table: %.1f MB\n", size / 1e6);
    // Both ratios must hold: with reading at 1.0 s, a text table at 2.5 s and a file at 3.2 s, the
    // result is 1.
    return t / r <= 3 && f / r <= 3 ? 0 : 1;
}
