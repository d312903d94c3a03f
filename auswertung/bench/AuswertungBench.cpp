// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The evaluation window against the limits of the machine, each side in
// turns (ABBA), each comparison the median of the per-pair ratios:
//  - start: exec of zettlon-auswertung to its settled window on an X server of
//    the benchmark's own (Xvfb with openbox), against a bare main window with
//    an empty table view (the start watcher of tools/dev bench);
//  - open: opening a series of 100,000 records until the table, its summary
//    and its cross table are shown, against zettlon-tabelle making the same
//    series a table file; meanwhile the longest time the window's thread
//    did not come back to its event loop, against 50 ms; and the window's
//    memory for the series against the size of its CSV;
//  - scroll: a step through the table (page down or up, the wheel down or
//    up) until its viewport is painted, on 100,000 rows against 100.
// Not a test: it prints its figures, and exits with 1 when a target is missed.
//   auswertung_bench [--pairs=N] [--only=start,open,scroll] [--json=FILE] [FOLDER [COUNT]]
// The series are made in FOLDER (default: a folder in the system's temporary
// folder) once and kept there for later runs.

#include "FrozenTable.h"
#include "MainWindow.h"
#include "SeriesModel.h"
#include "StartWatch.h"
#include "Tool.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace fs = std::filesystem;
using namespace zettlon::bench;
using zettlon::auswertung::TMainWindow;

namespace {

std::string RecordText(int n)
{
    static const char* classes[] = {"9a", "9b", "9c", "10a", "10b"};
    std::string text = "Die Auflistung der Daten beginnt.\r\n";
    text += std::string("Klasse = ") + classes[n % 5] + "\r\n";
    text += "Name = Sch\xFCler " + std::to_string(n) + "\r\n";
    text += "Alter = " + std::to_string(13 + n % 5) + "\r\n";
    if (n % 3)
        text += std::string("W\xFCnsche = ") + (n % 2 ? "mehr Sport" : "l\xE4ngere Pausen") + "\r\n";
    text += std::string("Zufrieden? = ") + (n % 4 ? "Ja" : "Nein") + "\r\n";
    text += "\r\nDie Auflistung der Daten ist beendet.\r\n";
    return text;
}

// The series R1.txt … R<count>.txt in folder, made unless its last record is there.
std::string MakeSeries(const fs::path& folder, int count)
{
    fs::create_directories(folder);
    if (!fs::exists(folder / ("R" + std::to_string(count) + ".txt"))) {
        std::printf("making %d records in %s\n", count, folder.string().c_str());
        std::fflush(stdout);
        for (int n = 1; n <= count; ++n)
            std::ofstream(folder / ("R" + std::to_string(n) + ".txt"), std::ios::binary) << RecordText(n);
    }
    return (folder / "R").string();
}

long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// The window's thread at work on what is due for a while.
void Settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents();
}

// The resident memory a shown window grows by when it opens series, settled
// before and after; in KiB, on standard output.
int MemoryOf(const std::string& series)
{
    TMainWindow shown;
    shown.show();
    Settle(300);
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    const long before = ResidentKiB();
    QEventLoop loop;
    QObject::connect(&shown, &TMainWindow::SheetShown, &loop, &QEventLoop::quit);
    shown.OpenSeries(QString::fromStdString(series + "1.txt"));
    loop.exec();
    Settle(300);
    std::printf("%ld\n", ResidentKiB() - before);
    return 0;
}

struct TOptions {
    int pairs = 6;
    std::vector<std::string> only;
    std::string json;
    std::string memoryOf; // --memory-of=SERIES: the child that measures the memory
    fs::path folder = fs::temp_directory_path() / "zettlon-auswertung-bench";
    int count = 100000;
    bool Runs(const std::string& part) const
    {
        return only.empty() || std::find(only.begin(), only.end(), part) != only.end();
    }
};

TOptions ParseOptions(int argc, char** argv)
{
    TOptions options;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--pairs=", 0) == 0) {
            options.pairs = std::max(1, std::stoi(a.substr(8)));
        } else if (a.rfind("--only=", 0) == 0) {
            std::string list = a.substr(7);
            for (size_t at = 0; at <= list.size();) {
                const size_t comma = std::min(list.find(',', at), list.size());
                options.only.push_back(list.substr(at, comma - at));
                at = comma + 1;
            }
        } else if (a.rfind("--memory-of=", 0) == 0) {
            options.memoryOf = a.substr(12);
        } else if (a.rfind("--json=", 0) == 0) {
            options.json = a.substr(7);
        } else if (a.rfind("--", 0) == 0) {
            Fail("unknown option " + a);
        } else if (positional++ == 0) {
            options.folder = a;
        } else {
            options.count = std::stoi(a);
        }
    }
    return options;
}

// ---------------------------------------------------------------- start

void CompareStart(int pairs)
{
    const fs::path home = fs::current_path() / "bench-home";
    fs::remove_all(home);
    fs::create_directories(home);
    fs::permissions(home, fs::perms::owner_all);
    SetChildEnvironment(home.string());
    {
        TDesktop desktop;
        std::printf("X server %s with openbox: %d pairs of starts\n", desktop.Display.c_str(), pairs);
        std::fflush(stdout);
        TStartComparison comparison;
        comparison.program = ZETTLON_AUSWERTUNG;
        comparison.limit = ZETTLON_AUSWERTUNG_BARE;
        comparison.sides = "Auswertung / bare window";
        // The window is 140 average characters by 45 lines of the system's face.
        comparison.minWidth = 500;
        comparison.minHeight = 400;
        comparison.startTarget = 1.20;
        comparison.paintsTarget = 0;
        comparison.memoryTarget = 0;
        CompareStarts(desktop, pairs, comparison);
    }
    fs::remove_all(home);
}

// ---------------------------------------------------------------- open

void CompareOpen(const TOptions& options)
{
    const std::string series = MakeSeries(options.folder, options.count);
    const fs::path csv = fs::absolute(options.folder).parent_path() / "zettlon-auswertung-bench.csv";

    const auto tabelle = [&] {
        QElapsedTimer clock;
        clock.start();
        std::string out, err;
        zettlon::tabelle::Run({"-o", csv.string(), series}, out, err);
        return static_cast<double>(clock.nsecsElapsed()) / 1e9;
    };
    double stall = 0; // seconds: the longest the window's thread stayed away from its event loop
    const auto window = [&] {
        TMainWindow shown;
        shown.show();
        Settle(200);
        QEventLoop loop;
        // A timer due every 2 ms: the time between two of its turns is how long
        // the thread was away. It keeps watching for a quarter of a second after
        // the series has been shown, so that showing it and what the window
        // leaves for its next turns count as well.
        QElapsedTimer clock;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(2);
        qint64 last = 0, worst = 0;
        double opened = 0;
        bool shownSheet = false;
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            const qint64 now = clock.nsecsElapsed();
            worst = std::max(worst, now - last);
            last = now;
            if (shownSheet && static_cast<double>(now) / 1e9 > opened + 0.25)
                loop.quit();
        });
        QObject::connect(&shown, &TMainWindow::SheetShown, &loop, [&] {
            opened = static_cast<double>(clock.nsecsElapsed()) / 1e9;
            shownSheet = true;
        });
        clock.start();
        tick.start();
        shown.OpenSeries(QString::fromStdString(series + "1.txt"));
        loop.exec();
        stall = static_cast<double>(worst) / 1e9;
        if (shown.Model()->rowCount() != options.count)
            Fail("the window shows " + std::to_string(shown.Model()->rowCount()) + " rows, not " +
                 std::to_string(options.count));
        return opened;
    };
    tabelle(); // the files in the cache for both
    std::vector<double> windows, tables, stalls, limits;
    for (int pair = 0; pair < options.pairs; ++pair) {
        double w = 0, t = 0;
        if (pair % 2 == 0) {
            w = window();
            t = tabelle();
        } else {
            t = tabelle();
            w = window();
        }
        windows.push_back(w);
        tables.push_back(t);
        stalls.push_back(stall);
        limits.push_back(0.050);
        std::printf("pair %d: window %.0f ms (longest stall %.1f ms), zettlon-tabelle %.0f ms\n", pair + 1, w * 1e3,
                    stall * 1e3, t * 1e3);
        std::fflush(stdout);
    }
    const std::string records = std::to_string(options.count) + " records";
    AddPairs("open", "open " + records + ": window / zettlon-tabelle's table", "ms", 1e3, windows, tables, 1.5);
    AddPairs("open_stall", "longest stall of the window's thread meanwhile / 50 ms", "ms", 1e3, stalls, limits, 1.0);
    // The memory, each time in a process of its own, whose heap nothing else has used.
    std::vector<double> grown;
    for (int run = 0; run < 3; ++run) {
        const std::string command = fs::read_symlink("/proc/self/exe").string() + " --memory-of=" + series;
        FILE* child = popen(command.c_str(), "r");
        long kib = -1;
        if (!child || std::fscanf(child, "%ld", &kib) != 1 || pclose(child) != 0 || kib < 0)
            Fail("the window's memory could not be measured");
        grown.push_back(static_cast<double>(kib) * 1024.0);
    }
    const auto csvBytes = static_cast<double>(fs::file_size(csv));
    TResult memory("open_memory", "the window's memory for them / their CSV", "MB");
    for (const double bytes : grown)
        memory.spread.push_back(bytes / csvBytes);
    memory.program = Median(grown) / 1e6;
    memory.limit = csvBytes / 1e6;
    memory.ratio = Median(memory.spread);
    memory.target = 3;
    gResults.push_back(memory);
    std::printf("highest of the longest stalls: %.1f ms\n", *std::max_element(stalls.begin(), stalls.end()) * 1e3);
    fs::remove(csv);
}

// ---------------------------------------------------------------- scroll

// Sees the paints of the watched viewport.
class TPaintSeen : public QObject {
public:
    QObject* Watched = nullptr;
    bool Painted = false;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (object == Watched && event->type() == QEvent::Paint)
            Painted = true;
        return false;
    }
};

void CompareScroll(const TOptions& options)
{
    const std::string big = MakeSeries(options.folder, options.count);
    const std::string small =
        MakeSeries(fs::absolute(options.folder).parent_path() / "zettlon-auswertung-bench-100", 100);
    TPaintSeen seen;
    const auto open = [&](const std::string& series, int rows) {
        auto window = std::make_unique<TMainWindow>();
        window->show();
        QEventLoop loop;
        QObject::connect(window.get(), &TMainWindow::SheetShown, &loop, &QEventLoop::quit);
        window->OpenSeries(QString::fromStdString(series + "1.txt"));
        loop.exec();
        if (window->Model()->rowCount() != rows)
            Fail("the window shows " + std::to_string(window->Model()->rowCount()) + " rows, not " +
                 std::to_string(rows));
        // The big table from its middle, the small one from its top.
        const QModelIndex at = window->Model()->index(rows > 100 ? rows / 2 : 0, 1);
        window->Table()->setCurrentIndex(at);
        window->Table()->scrollTo(at, QAbstractItemView::PositionAtTop);
        window->Table()->viewport()->installEventFilter(&seen);
        Settle(300);
        return window;
    };
    const auto smallWindow = open(small, 100);
    const auto bigWindow = open(big, options.count);

    // Three steps down, three up: page down, page up, then the wheel.
    constexpr int kSteps = 48;
    const auto steps = [&](TMainWindow& window) {
        std::vector<double> times;
        auto* table = window.Table();
        auto* viewport = table->viewport();
        for (int k = 0; k < kSteps; ++k) {
            const bool down = k % 6 < 3;
            seen.Watched = viewport;
            seen.Painted = false;
            QElapsedTimer clock;
            clock.start();
            if (k % 12 < 6) {
                QKeyEvent key(QEvent::KeyPress, down ? Qt::Key_PageDown : Qt::Key_PageUp, Qt::NoModifier);
                QApplication::sendEvent(table, &key);
            } else {
                const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
                QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, down ? -120 : 120), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(viewport, &wheel);
            }
            while (!seen.Painted && clock.elapsed() < 1000)
                QApplication::processEvents();
            if (!seen.Painted)
                Fail("a scroll step painted nothing within a second");
            times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        }
        return Median(times);
    };
    steps(*smallWindow); // once each, untimed
    steps(*bigWindow);
    std::vector<double> bigTimes, smallTimes;
    const int pairs = options.pairs * 2;
    for (int pair = 0; pair < pairs; ++pair) {
        if (pair % 2 == 0) {
            bigTimes.push_back(steps(*bigWindow));
            smallTimes.push_back(steps(*smallWindow));
        } else {
            smallTimes.push_back(steps(*smallWindow));
            bigTimes.push_back(steps(*bigWindow));
        }
    }
    AddPairs("scroll", "a scroll step to its paint, " + std::to_string(options.count) + " rows / 100 rows", "ms", 1e3,
             bigTimes, smallTimes, 1.2);
}

} // namespace

int main(int argc, char* argv[])
{
    const TOptions options = ParseOptions(argc, argv);
    if (options.Runs("start") && options.memoryOf.empty())
        CompareStart(options.pairs * 4);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Its own windows' runtime folder, as the started ones have theirs.
    const fs::path runtime = fs::current_path() / "bench-runtime";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    qputenv("XDG_RUNTIME_DIR", runtime.string().c_str());
    QApplication application(argc, argv);
    if (!options.memoryOf.empty())
        return MemoryOf(options.memoryOf);
    if (options.Runs("open"))
        CompareOpen(options);
    if (options.Runs("scroll"))
        CompareScroll(options);

    PrintResults();
    if (!options.json.empty())
        WriteJson(options.json);
    return ReportMissed();
}
