// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// zettlon-tabelle on series of real size against the machine's limit, reading
// the same files (open, read, close) in a loop. Not a test: it prints its
// figures and ends with status 1 when a target is missed.
//   tabelle_bench [--records=N] [--pairs=N] [--folder=FOLDER]
// Three series of 100,000 records each (7 questions, 18 as the teacher survey,
// 40 as the fullest free survey), made once in FOLDER (default: a folder in
// the system's temporary folder) and kept there for later runs. Program and
// limit take turns in ABBA order; each figure is the median of the per-pair
// ratios. The peak memory is the program's own, run as a process on the
// series. Last, one record of 160,000 lines against one of 16,000: reading
// must grow with the size, not faster.

#include "Surveys.h"
#include "Tool.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const char* const kWords[] = {"Schule",
                              "Austausch",
                              "Gastfamilie",
                              "Unterricht",
                              "sehr",
                              "gut",
                              "wenig",
                              "Zeit",
                              "Sprache",
                              "Fr\xFChst\xFC"
                              "ck",
                              "Ausflug",
                              "Lehrer",
                              "schwierig",
                              "spannend",
                              "mehr",
                              "gr\xF6\xDF"
                              "er",
                              "Stadt",
                              "Freunde",
                              "wieder",
                              "gern"};

// A sentence of about length bytes, different for each n and k.
std::string Sentence(unsigned n, unsigned k, size_t length)
{
    std::string text;
    unsigned x = n * 2654435761u + k * 40503u;
    while (text.size() < length) {
        x = x * 1103515245u + 12345u;
        if (!text.empty())
            text += ' ';
        text += kWords[(x >> 16) % (sizeof kWords / sizeof *kWords)];
    }
    return text;
}

struct TShape {
    const char* Name;
    std::vector<std::string> TextQuestions, YesNoQuestions;
};

TShape Shape(int questions)
{
    TShape shape;
    if (questions == 7) {
        shape.Name = "7 questions";
        shape.TextQuestions = {"Klasse", "Name", "Alter", "W\xFCnsche", "Lieblingsfach"};
        shape.YesNoQuestions = {"Zufrieden?", "Wieder dabei?"};
    } else if (questions == 18) {
        shape.Name = "18 questions (teacher survey)";
        // The built-in survey's own keys, as the window program defines them.
        zettlon::TEntrySheet sheet;
        zettlon::ApplyTeacherSurvey(sheet);
        for (int i = 1; i <= zettlon::TextSlotCount; ++i)
            if (sheet.TextSlot(i).Shown)
                shape.TextQuestions.push_back(sheet.TextSlot(i).Caption);
        for (int j = 1; j <= zettlon::YesNoSlotCount; ++j)
            if (sheet.YesNoSlot(j).Shown)
                shape.YesNoQuestions.push_back(sheet.YesNoSlot(j).Caption);
    } else {
        shape.Name = "40 questions (25 text, 15 yes/no)";
        for (int i = 1; i <= 25; ++i)
            shape.TextQuestions.push_back("Wie beurteilen Sie Punkt " + std::to_string(i) + "?");
        for (int i = 1; i <= 15; ++i)
            shape.YesNoQuestions.push_back("Trifft Aussage " + std::to_string(i) + " zu?");
    }
    return shape;
}

// A record as the window program writes it: short answers for the first
// questions (a class, a number), sentences for the others; now and then an
// answer left out.
std::string RecordText(const TShape& shape, unsigned n)
{
    std::string text = "Die Auflistung der Daten beginnt.\r\n";
    for (unsigned k = 0; k < shape.TextQuestions.size(); ++k) {
        if ((n + k) % 9 == 0)
            continue;
        const size_t length = k < 2 ? 2 + (n + k) % 8 : 12 + (n * 7 + k * 13) % 90;
        text += shape.TextQuestions[k] + " = " + Sentence(n, k, length) + "\r\n";
    }
    for (unsigned k = 0; k < shape.YesNoQuestions.size(); ++k) {
        if ((n + k) % 11 == 0)
            continue;
        text += shape.YesNoQuestions[k] + ((n * 3 + k) % 4 ? " = Ja\r\n" : " = Nein\r\n");
    }
    return text + "\r\nDie Auflistung der Daten ist beendet.\r\n";
}

size_t ReadFile(const fs::path& path, std::vector<char>& buffer)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    size_t total = 0;
    for (ssize_t got; (got = read(fd, buffer.data(), buffer.size())) > 0;)
        total += static_cast<size_t>(got);
    close(fd);
    return total;
}

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string Utf8(const fs::path& p)
{
    const auto u = p.u8string();
    return std::string(u.begin(), u.end());
}

// The peak resident memory of zettlon-tabelle run on the arguments, its
// standard output into /dev/null, in bytes.
long long PeakMemory(const std::vector<std::string>& arguments)
{
    std::vector<std::string> texts{ZETTLON_TABELLE_PROGRAM};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& t : texts)
        argv.push_back(t.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "zettlon-tabelle did not run through\n");
        return -1;
    }
    return static_cast<long long>(usage.ru_maxrss) * 1024;
}

struct TFigure {
    double Limit = 0, Program = 0, Ratio = 0, Low = 0, High = 0;
};

// ABBA pairs of the limit and the program; the median of the pairs' ratios.
template <typename Limit, typename Program>
TFigure Compare(int pairs, Limit limit, Program program)
{
    std::vector<double> limits, programs, ratios;
    for (int p = 0; p < pairs; ++p) {
        double a = 0, b = 0;
        auto start = Clock::now();
        limit();
        a += Seconds(Clock::now() - start);
        start = Clock::now();
        program();
        b += Seconds(Clock::now() - start);
        start = Clock::now();
        program();
        b += Seconds(Clock::now() - start);
        start = Clock::now();
        limit();
        a += Seconds(Clock::now() - start);
        limits.push_back(a / 2);
        programs.push_back(b / 2);
        ratios.push_back(b / a);
    }
    TFigure f;
    f.Limit = Median(limits);
    f.Program = Median(programs);
    f.Ratio = Median(ratios);
    f.Low = *std::min_element(ratios.begin(), ratios.end());
    f.High = *std::max_element(ratios.begin(), ratios.end());
    return f;
}

bool Report(const char* name, const TFigure& f, double target)
{
    const bool met = f.Ratio <= target;
    std::printf("  %-28s %8.3f s %8.3f s  %5.2f x  (%.2f-%.2f)  target <= %.1f %s\n", name, f.Program, f.Limit, f.Ratio,
                f.Low, f.High, target, met ? "met" : "MISSED");
    return met;
}

// The table of the series to standard output, here /dev/null, in pieces as
// the program writes it, or, with out, durably to a file.
void Table(const std::string& base, const std::string& out = {})
{
    static const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    std::string text, err;
    const zettlon::tabelle::TWrite toNull = [](std::string_view piece) {
        return write(null, piece.data(), piece.size()) >= 0;
    };
    const int status = out.empty() ? zettlon::tabelle::Run({base}, toNull, err, false)
                                   : zettlon::tabelle::Run({"-o", out, base}, text, err);
    if (status != 0)
        std::fprintf(stderr, "zettlon-tabelle: status %d: %s\n", status, err.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int count = 100000, pairs = 20;
    fs::path top = fs::temp_directory_path() / "zettlon-tabelle-bench";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--records=", 0) == 0)
            count = std::stoi(a.substr(10));
        else if (a.rfind("--pairs=", 0) == 0)
            pairs = std::stoi(a.substr(8));
        else if (a.rfind("--folder=", 0) == 0)
            top = a.substr(9);
        else {
            std::fprintf(stderr, "tabelle_bench [--records=N] [--pairs=N] [--folder=FOLDER]\n");
            return 2;
        }
    }
    if (pairs < 20)
        std::printf("%d pairs: a profile, not a measurement (20 at least)\n", pairs);
    bool all = true;
    std::vector<char> buffer(64 * 1024);
    for (const int questions : {7, 18, 40}) {
        const TShape shape = Shape(questions);
        const fs::path folder = top / (std::to_string(questions) + "-" + std::to_string(count));
        fs::create_directories(folder);
        std::vector<fs::path> files;
        size_t bytes = 0;
        int made = 0;
        for (int n = 1; n <= count; ++n) {
            files.push_back(folder / ("Ergebniss" + std::to_string(n) + ".txt"));
            const std::string text = RecordText(shape, static_cast<unsigned>(n));
            bytes += text.size();
            if (!fs::exists(files.back()) || fs::file_size(files.back()) != text.size()) {
                std::ofstream(files.back(), std::ios::binary) << text;
                ++made;
            }
        }
        const std::string base = Utf8(folder / "Ergebniss");
        const std::string out = Utf8(top / "tabelle.csv");
        std::printf("%s: %d records, %.1f MB, in %s (%d made now)\n", shape.Name, count, bytes / 1e6, folder.c_str(),
                    made);
        // The program's memory first, while this one holds little: a child
        // counts the pages it shares with its parent before the exec.
        files.clear();
        files.shrink_to_fit();
        malloc_trim(0);
        const long long peak = PeakMemory({base});
        for (int n = 1; n <= count; ++n)
            files.push_back(folder / ("Ergebniss" + std::to_string(n) + ".txt"));
        const auto readAll = [&] {
            size_t total = 0;
            for (const auto& f : files)
                total += ReadFile(f, buffer);
            if (total != bytes)
                std::fprintf(stderr, "files changed while measured\n");
        };
        // Warm: every file once in the cache, the program once through.
        readAll();
        Table(base);
        std::printf("  %-28s %10s %10s  %7s\n", "", "program", "limit", "ratio");
        all &= Report("table to standard output", Compare(pairs, readAll, [&] { Table(base); }), 2.0);
        all &= Report("table to a file (-o)", Compare(pairs, readAll, [&] { Table(base, out); }), 2.0);
        std::error_code ec;
        fs::remove(out, ec);
        malloc_trim(0);
        const double limit = 1.3 * static_cast<double>(bytes) + 30.0 * 1024 * 1024;
        const bool met = peak >= 0 && static_cast<double>(peak) <= limit;
        std::printf("  %-28s %8.1f MiB, limit 1.3 x %.1f MiB + 30 MiB = %.1f MiB %s\n", "peak memory", peak / 1048576.0,
                    bytes / 1048576.0, limit / 1048576.0, met ? "met" : "MISSED");
        all &= met;
    }

    // One record of many lines, every question a new one.
    const auto longRecord = [&](int lines) {
        const fs::path folder = top / ("lang-" + std::to_string(lines));
        fs::create_directories(folder);
        std::string text = "Die Auflistung der Daten beginnt.\r\n";
        for (int i = 0; i < lines; ++i)
            text += "Frage " + std::to_string(i) + " = Antwort " + std::to_string(i) + "\r\n";
        text += "\r\nDie Auflistung der Daten ist beendet.\r\n";
        std::ofstream(folder / "Ergebniss1.txt", std::ios::binary) << text;
        return Utf8(folder / "Ergebniss");
    };
    const std::string shortOne = longRecord(16000), longOne = longRecord(160000);
    const auto once = [](const std::string& base) {
        const auto start = Clock::now();
        Table(base);
        return Seconds(Clock::now() - start);
    };
    std::vector<double> ratios;
    double tenth = 0, whole = 0;
    for (int p = 0; p < 5; ++p) {
        const double a = once(shortOne), b = once(longOne), c = once(longOne), d = once(shortOne);
        tenth = (a + d) / 2;
        whole = (b + c) / 2;
        ratios.push_back((b + c) / (a + d));
    }
    const double growth = Median(ratios);
    // Ten times the lines: about ten times the time, more where the larger
    // record no longer fits the caches; a quadratic check is about 100 times.
    const bool linear = growth <= 30;
    std::printf("one record of 160,000 lines: %.3f s, of 16,000: %.3f s: %.1f x for ten times the lines "
                "(target <= 30, linear) %s\n",
                whole, tenth, growth, linear ? "met" : "MISSED");
    all &= linear;
    return all ? 0 : 1;
}
