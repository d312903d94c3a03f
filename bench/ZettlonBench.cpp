// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// Measures the program against the limits of the machine it runs on:
//  - start to the main window shown, against a bare window with the same
//    number and kinds of controls (the toolkit's own cost), and peak memory;
//  - one automatic command on a full questionnaire, against the durable write
//    of the same bytes by hand;
//  - 10,000 questionnaires in one run: the first and the last thousand, and
//    the memory at both points.
// Each comparison is printed as a ratio at the end.

#include "Application.h"
#include "ResultRecord.h"
#include "Surveys.h"
#include "Unit1.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The kinds of controls the main window creates, and how many of each.
struct TControlCounts {
    int labels = 0, edits = 0, boxes = 0, radios = 0, buttons = 0, memos = 0, frames = 0;
};

TControlCounts CountControls(QWidget* w)
{
    TControlCounts c;
    c.labels = w->findChildren<QLabel*>().size();
    c.edits = w->findChildren<QLineEdit*>().size();
    c.boxes = w->findChildren<QGroupBox*>().size();
    c.radios = w->findChildren<QRadioButton*>().size();
    c.buttons = w->findChildren<QPushButton*>().size();
    c.memos = w->findChildren<QPlainTextEdit*>().size();
    for (QWidget* child : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        c.frames += QString::fromLatin1(child->metaObject()->className()).startsWith(QLatin1String("TFrame"));
    return c;
}

// Child process: tells the parent through fd 3 once its window is shown.
void Shown(QWidget& window)
{
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    QApplication::processEvents();
    const char done = 1;
    if (write(3, &done, 1) != 1)
        _exit(2);
    _exit(0);
}

int StartZettlon(int argc, char** argv)
{
    zettlon::ui::PrepareEnvironment();
    QApplication app(argc, argv);
    zettlon::ui::PrepareApplication(app);
    TForm1 form;
    form.show();
    Shown(form);
    return 0;
}

int StartBare(int argc, char** argv, const TControlCounts& c)
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto* area = new QWidget;
    window.setCentralWidget(area);
    int y = 0;
    auto place = [&](QWidget* w) { w->setGeometry(0, (y++ % 60) * 10, 100, 20); };
    for (int i = 0; i < c.frames; ++i)
        place(new QFrame(area));
    for (int i = 0; i < c.labels; ++i)
        place(new QLabel(QStringLiteral("Frage %1:").arg(i), area));
    for (int i = 0; i < c.edits; ++i)
        place(new QLineEdit(area));
    QGroupBox* box = nullptr;
    for (int i = 0; i < c.boxes; ++i)
        place(box = new QGroupBox(QStringLiteral("Frage"), area));
    for (int i = 0; i < c.radios; ++i)
        place(new QRadioButton(QStringLiteral("Ja"), box ? box : area));
    for (int i = 0; i < c.buttons; ++i)
        place(new QPushButton(QStringLiteral("weiter"), area));
    for (int i = 0; i < c.memos; ++i)
        place(new QPlainTextEdit(area));
    window.resize(1007, 703);
    window.show();
    Shown(window);
    return 0;
}

TControlCounts gCounts;
std::string gSelf;
std::map<std::string, double> gSeconds; // mean seconds per iteration, by benchmark
std::map<std::string, double> gPeakMiB;

// Runs this program in the given start mode; seconds to the window shown and peak memory.
std::pair<double, double> StartChild(const std::string& mode)
{
    int channel[2];
    if (pipe(channel) != 0)
        return {0, 0};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, channel[1], 3);
    posix_spawn_file_actions_addclose(&actions, channel[0]);
    std::vector<std::string> args = {gSelf, mode};
    for (int n : {gCounts.labels, gCounts.edits, gCounts.boxes, gCounts.radios, gCounts.buttons, gCounts.memos,
                  gCounts.frames})
        args.push_back(std::to_string(n));
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = Clock::now();
    pid_t child = 0;
    posix_spawn(&child, gSelf.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(channel[1]);
    char done = 0;
    const bool shown = read(channel[0], &done, 1) == 1;
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    close(channel[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!shown || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {0, 0};
    return {seconds, usage.ru_maxrss / 1024.0};
}

void StartToWindow(benchmark::State& state, const std::string& mode)
{
    double peak = 0;
    for (auto _ : state) {
        const auto [seconds, mib] = StartChild(mode);
        if (seconds == 0) {
            state.SkipWithError("the child did not show its window");
            return;
        }
        state.SetIterationTime(seconds);
        peak = std::max(peak, mib);
    }
    state.counters["peak_MiB"] = peak;
    gPeakMiB[mode] = peak;
}

void BM_StartZettlon(benchmark::State& state)
{
    StartToWindow(state, "--start-zettlon");
}

void BM_StartBareWindow(benchmark::State& state)
{
    StartToWindow(state, "--start-bare");
}

// A main window with all 25 + 15 questions of a free survey, saving into folder.
struct TFullSurvey {
    explicit TFullSurvey(const fs::path& folder)
    {
        zettlon::TTextQuestionList text;
        zettlon::TYesNoQuestionList yesNo;
        for (int i = 0; i < zettlon::TextSlotCount; ++i)
            text[i] = "Textfrage Nummer " + std::to_string(i + 1);
        for (int j = 0; j < zettlon::YesNoSlotCount; ++j)
            yesNo[j] = "Ja/Nein-Frage Nummer " + std::to_string(j + 1);
        zettlon::ApplyFreeTextQuestions(form.Sheet, text);
        zettlon::ApplyFreeYesNoQuestions(form.Sheet, yesNo);
        form.ShowSheet();
        form.Series.StartNewSeries(folder / "Ergebniss.txt");
        form.ShowSeries();
        form.ShowScreen(wsNone);
        form.MakeCreateAndAutomaticAvailable();
        form.show();
        QApplication::processEvents();
    }

    // What the event loop does between two clicks: the repaint of what the
    // command changed, and the events it posted.
    void BetweenClicks() { QApplication::processEvents(); }

    // Types the answers of one questionnaire, as the user would.
    void Answer(int n)
    {
        for (int i = 1; i <= zettlon::TextSlotCount; ++i)
            form.findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(i))
                ->setText(QStringLiteral("Antwort %1 auf Frage %2 mit Umlauten: äöüß").arg(n).arg(i));
        for (int k = 1; k <= 2 * zettlon::YesNoSlotCount; k += 2)
            form.findChild<QRadioButton*>(QStringLiteral("RadioButton%1").arg(k + n % 2))->setChecked(true);
    }

    TForm1 form;
};

fs::path FreshFolder(const char* name)
{
    const fs::path folder = fs::current_path() / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

void BM_AutomaticCommand(benchmark::State& state)
{
    TFullSurvey survey(FreshFolder("bench-automatic"));
    int n = 0;
    double repaint = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto start = Clock::now();
        survey.BetweenClicks();
        repaint += std::chrono::duration<double>(Clock::now() - start).count();
        survey.Answer(++n);
        state.ResumeTiming();
        survey.form.Button5Click();
    }
    // For information: the repaint after each command, which the command does not wait for.
    state.counters["repaint_us"] = repaint / static_cast<double>(state.iterations()) * 1e6;
}

// What a durable save cannot do without: a new file, write, fsync, rename, fsync of the folder.
void RawDurableWrite(const fs::path& folder, const fs::path& target, const std::string& bytes)
{
    const fs::path temporary = folder / ".raw.tmp";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || fsync(fd) != 0)
        std::abort();
    close(fd);
    if (rename(temporary.c_str(), target.c_str()) != 0)
        std::abort();
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    fsync(dir);
    close(dir);
}

void BM_RawDurableWrite(benchmark::State& state)
{
    const fs::path folder = FreshFolder("bench-raw");
    TFullSurvey survey(FreshFolder("bench-raw-survey"));
    survey.Answer(1);
    const std::string bytes = zettlon::RecordText(zettlon::ComposeRecord(survey.form.Sheet));
    int n = 0;
    for (auto _ : state)
        RawDurableWrite(folder, folder / ("Ergebniss" + std::to_string(++n) + ".txt"), bytes);
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

double ResidentMiB()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_TenThousandQuestionnaires(benchmark::State& state)
{
    constexpr int total = 10000, slice = 1000;
    for (auto _ : state) {
        TFullSurvey survey(FreshFolder("bench-10000"));
        double first = 0, last = 0, rssFirst = 0, rssLast = 0;
        for (int n = 1; n <= total; ++n) {
            survey.BetweenClicks();
            survey.Answer(n);
            const auto start = Clock::now();
            survey.form.Button5Click();
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            if (n <= slice)
                first += seconds;
            if (n > total - slice)
                last += seconds;
            if (n == slice)
                rssFirst = ResidentMiB();
            if (n == total)
                rssLast = ResidentMiB();
            if (n % slice == 0)
                std::fprintf(stderr, "%s%.1f", n == slice ? "memory (MiB) after each 1,000 questionnaires: " : " ",
                             ResidentMiB());
        }
        std::fprintf(stderr, "\n");
        if (survey.form.Series.Number() != total + 1 || !fs::exists(fs::current_path() / "bench-10000" / "Ergebniss10000.txt"))
            state.SkipWithError("the run did not save 10,000 questionnaires");
        state.counters["first_1000_ms_each"] = first / slice * 1e3;
        state.counters["last_1000_ms_each"] = last / slice * 1e3;
        state.counters["rss_at_1000_MiB"] = rssFirst;
        state.counters["rss_at_10000_MiB"] = rssLast;
        gSeconds["first1000"] = first / slice;
        gSeconds["last1000"] = last / slice;
        gPeakMiB["rss1000"] = rssFirst;
        gPeakMiB["rss10000"] = rssLast;
    }
}

BENCHMARK(BM_StartZettlon)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartBareWindow)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutomaticCommand)->MinTime(2.0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawDurableWrite)->MinTime(2.0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TenThousandQuestionnaires)->Iterations(1)->Unit(benchmark::kSecond);

// Keeps each run's mean time for the comparisons.
class TRecorder : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs)
            if (run.iterations > 0)
                gSeconds[run.benchmark_name()] = run.GetAdjustedRealTime() /
                                                  benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
};

void Ratio(const char* what, double measured, double limit, double target)
{
    if (limit <= 0)
        return;
    const double ratio = measured / limit;
    std::printf("%-58s %8.3f  (target <= %.2f: %s)\n", what, ratio, target, ratio <= target ? "met" : "MISSED");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && (std::string(argv[1]) == "--start-zettlon" || std::string(argv[1]) == "--start-bare")) {
        const std::string mode = argv[1];
        TControlCounts c;
        if (argc >= 9) {
            int* fields[] = {&c.labels, &c.edits, &c.boxes, &c.radios, &c.buttons, &c.memos, &c.frames};
            for (int k = 0; k < 7; ++k)
                *fields[k] = std::atoi(argv[2 + k]);
        }
        int childArgc = 1;
        return mode == "--start-zettlon" ? StartZettlon(childArgc, argv) : StartBare(childArgc, argv, c);
    }
    gSelf = fs::canonical("/proc/self/exe").string();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    zettlon::ui::PrepareEnvironment();
    QApplication app(argc, argv);
    zettlon::ui::PrepareApplication(app);
    {
        TForm1 probe;
        gCounts = CountControls(&probe);
    }
    benchmark::Initialize(&argc, argv);
    TRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();

    std::printf("\nControls in both windows: %d labels, %d fields, %d boxes, %d radio buttons, %d buttons, "
                "%d previews, %d screens\n",
                gCounts.labels, gCounts.edits, gCounts.boxes, gCounts.radios, gCounts.buttons, gCounts.memos,
                gCounts.frames);
    Ratio("start to main window, Zettlon / bare window", gSeconds["BM_StartZettlon/iterations:20/manual_time"],
          gSeconds["BM_StartBareWindow/iterations:20/manual_time"], 1.15);
    Ratio("peak memory at start, Zettlon / bare window", gPeakMiB["--start-zettlon"], gPeakMiB["--start-bare"], 1.10);
    Ratio("automatic command / raw durable write", gSeconds["BM_AutomaticCommand/min_time:2.000"],
          gSeconds["BM_RawDurableWrite/min_time:2.000"], 1.3);
    Ratio("last 1,000 / first 1,000 questionnaires (time each)", gSeconds["last1000"], gSeconds["first1000"], 1.1);
    Ratio("memory at 10,000 / at 1,000 questionnaires", gPeakMiB["rss10000"], gPeakMiB["rss1000"], 1.1);
    for (const char* name : {"bench-automatic", "bench-raw", "bench-raw-survey", "bench-10000"})
        fs::remove_all(fs::current_path() / name);
    return 0;
}
