// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the benchmarks of the programs share: comparisons of pairs taken in
// ABBA order with their targets, the children started on an X server of the
// benchmark's own (Xvfb with openbox), and the start of a program to its
// settled window on it against a bare program's.

#include <xcb/xcb.h>

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zettlon::bench {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start);
// The benchmark's message on standard error, and its end with status 1.
[[noreturn]] void Fail(const std::string& why);

// ---------------------------------------------------------------- results

double Quantile(std::vector<double> v, double q);
double Median(const std::vector<double>& v);

// One comparison, found by its key. ratio is the figure compared with the
// target; spread holds the per-pair ratios (or, for the run of many
// questionnaires, the ratios of its slices) it was taken from.
struct TResult {
    TResult(std::string k, std::string w, std::string u) : key(std::move(k)), what(std::move(w)), unit(std::move(u)) {}
    std::string key;
    std::string what;
    std::string unit;
    double program = 0; // median of the program's side, in unit
    double limit = 0;   // median of the limit's side, in unit
    double ratio = 0;
    std::vector<double> spread;
    double target = 0; // highest ratio allowed; 0: for information only
    bool Met() const { return target <= 0 || ratio <= target; }
};

extern std::vector<TResult> gResults;
extern bool gTrace;              // --trace: what each start's watcher saw
extern std::string gFrameFolder; // --frames=DIR: every frame of every start as a picture

// A comparison of pairs: the median of the per-pair ratios.
void AddPairs(const std::string& key, const std::string& what, const std::string& unit, double scale,
              const std::vector<double>& program, const std::vector<double>& limit, double target);
void PrintResults();
// Names every target missed, on standard error; the benchmark's exit status.
int ReportMissed();
void WriteJson(const std::string& file);

// ---------------------------------------------------------------- processes

// The environment of the children: on the benchmark's display, on the real
// window system, in a home of their own (home, a 0700 folder).
void SetChildEnvironment(const std::string& home);
// Starts program with args; its standard output and error go to log, or
// nowhere. With a channel, the child's fd 3 is that channel.
pid_t Spawn(std::vector<std::string> args, int channel = -1, const char* log = "/dev/null");

// ---------------------------------------------------------------- the X server

// The benchmark's own X server with openbox managing its windows.
class TDesktop {
public:
    TDesktop();
    ~TDesktop();
    TDesktop(const TDesktop&) = delete;
    TDesktop& operator=(const TDesktop&) = delete;

    xcb_atom_t Atom(const char* name);
    // The next event, or nullptr when none came within seconds.
    xcb_generic_event_t* NextEvent(double seconds);

    std::string Display;
    xcb_connection_t* Connection = nullptr;
    xcb_window_t Root = 0;

private:
    void WaitForWindowManager();

    pid_t FXvfb = 0;
    pid_t FOpenbox = 0;
};

// ---------------------------------------------------------------- start

// The starts of a program and of its limit, a bare program, in pairs. The
// main window is the first top-level window of at least minWidth x
// minHeight that each creates. The comparisons' keys start with prefix
// ("start", "start_paints", "start_memory", "start_mapped"); a target of 0
// is for information.
struct TStartComparison {
    std::string program;
    std::string limit;
    std::string sides; // "Zettlon / bare window"
    int minWidth = 900;
    int minHeight = 600;
    double startTarget = 1.10;
    double paintsTarget = 1.00;
    double memoryTarget = 1.10;
};
void CompareStarts(TDesktop& desktop, int pairs, const TStartComparison& comparison);

} // namespace zettlon::bench
