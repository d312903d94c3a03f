// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// Measures the program as its user sees it, on a real X server with a window
// manager (its own Xvfb and openbox), against the limits of the machine:
//  - start: from exec to the settled window, the first frame of the window
//    on the screen (its frame and title bar included) that already is what it
//    shows at the end, against a bare Qt program that shows the same controls
//    in the same state and does nothing else; the whole-window paints after
//    the map, and the peak memory of both;
//  - the automatic command together with the repaint it causes, against a
//    bare form that shows the same change (the same bytes written durably by
//    hand, the same fields cleared and the same preview text, painted), and
//    for information against the write by hand plus the same text set into a
//    bare QPlainTextEdit of the preview's size and font, and painted;
//  - the save alone against the durable write by hand;
//  - 10,000 questionnaires in one run (--questionnaires=N for more): the
//    first and the last thousand, each questionnaire beside the bare form,
//    and the memory after each thousand.
// Program and limit always take turns in ABBA order; each comparison is the
// median of the per-pair ratios, with their spread. A target missed is named
// at the end, and the benchmark then exits with 1.

#include "Application.h"
#include "ResultRecord.h"
#include "Surveys.h"
#include "Text.h"
#include "Unit1.h"
#include "ui_Unit1.h"

#include "Fonts.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

[[noreturn]] void Fail(const std::string& why)
{
    std::fprintf(stderr, "zettlon_bench: %s\n", why.c_str());
    std::exit(1);
}

// ---------------------------------------------------------------- results

double Quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const double at = q * static_cast<double>(v.size() - 1);
    const size_t low = static_cast<size_t>(at);
    const size_t high = std::min(low + 1, v.size() - 1);
    return v[low] + (v[high] - v[low]) * (at - static_cast<double>(low));
}

double Median(const std::vector<double>& v)
{
    return Quantile(v, 0.5);
}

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

std::vector<TResult> gResults;
bool gTrace = false; // --trace: what each start's watcher saw

// A comparison of pairs: the median of the per-pair ratios.
void AddPairs(const std::string& key, const std::string& what, const std::string& unit, double scale,
              const std::vector<double>& program, const std::vector<double>& limit, double target)
{
    TResult r(key, what, unit);
    std::vector<double> a, b;
    for (size_t i = 0; i < program.size() && i < limit.size(); ++i) {
        r.spread.push_back(program[i] / limit[i]);
        a.push_back(program[i] * scale);
        b.push_back(limit[i] * scale);
    }
    r.program = Median(a);
    r.limit = Median(b);
    r.ratio = Median(r.spread);
    r.target = target;
    gResults.push_back(r);
}

void PrintResults()
{
    std::printf("\n%-14s %-58s %12s %12s %7s  %-23s %s\n", "result", "what", "program", "limit", "ratio",
                "spread: min-max (IQR)", "target");
    for (const auto& r : gResults) {
        char program[32], limit[32], spread[64], target[32];
        std::snprintf(program, sizeof program, "%.3f %s", r.program, r.unit.c_str());
        std::snprintf(limit, sizeof limit, "%.3f %s", r.limit, r.unit.c_str());
        std::snprintf(spread, sizeof spread, "%.2f-%.2f (%.2f-%.2f)", Quantile(r.spread, 0), Quantile(r.spread, 1),
                      Quantile(r.spread, 0.25), Quantile(r.spread, 0.75));
        if (r.target > 0)
            std::snprintf(target, sizeof target, "<= %.2f %s", r.target, r.Met() ? "met" : "MISSED");
        else
            std::snprintf(target, sizeof target, "(information)");
        std::printf("%-14s %-58s %12s %12s %7.3f  %-23s %s\n", r.key.c_str(), r.what.c_str(), program, limit, r.ratio,
                    spread, target);
    }
}

// Names every target missed, on standard error; the benchmark's exit status.
int ReportMissed()
{
    std::string missed;
    for (const auto& r : gResults)
        if (!r.Met()) {
            char line[160];
            std::snprintf(line, sizeof line, "%s%s %.3f > %.2f", missed.empty() ? "" : ", ", r.key.c_str(), r.ratio,
                          r.target);
            missed += line;
        }
    if (missed.empty())
        return 0;
    std::fflush(stdout);
    std::fprintf(stderr, "zettlon_bench: MISSED: %s\n", missed.c_str());
    return 1;
}

std::string JsonString(const std::string& s)
{
    std::string out = "\"";
    for (char c : s)
        out += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    return out + "\"";
}

void WriteJson(const std::string& file)
{
    FILE* f = std::fopen(file.c_str(), "w");
    if (!f)
        Fail("cannot write " + file);
    std::fprintf(f, "{\n");
    for (size_t i = 0; i < gResults.size(); ++i) {
        const auto& r = gResults[i];
        std::fprintf(f,
                     "  %s: {\"what\": %s, \"unit\": %s, \"program\": %.6g, \"limit\": %.6g, \"ratio\": %.6g, "
                     "\"min\": %.6g, \"q1\": %.6g, \"q3\": %.6g, \"max\": %.6g, \"samples\": %zu, \"target\": %.6g, "
                     "\"met\": %s}%s\n",
                     JsonString(r.key).c_str(), JsonString(r.what).c_str(), JsonString(r.unit).c_str(), r.program,
                     r.limit, r.ratio, Quantile(r.spread, 0), Quantile(r.spread, 0.25), Quantile(r.spread, 0.75),
                     Quantile(r.spread, 1), r.spread.size(), r.target, r.Met() ? "true" : "false",
                     i + 1 < gResults.size() ? "," : "");
    }
    std::fprintf(f, "}\n");
    std::fclose(f);
}

// ---------------------------------------------------------------- processes

// The environment of the children: this one's, on the benchmark's display,
// on the real window system, in a home of their own.
std::vector<std::string> gChildEnvironment;

std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> p;
    for (auto& s : strings)
        p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

// Starts program with args; its standard output and error go to log, or
// nowhere. With a channel, the child's fd 3 is that channel.
pid_t Spawn(std::vector<std::string> args, int channel = -1, const char* log = "/dev/null")
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log, O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (channel >= 0)
        posix_spawn_file_actions_adddup2(&actions, channel, 3);
    auto argv = Pointers(args);
    auto envp = Pointers(gChildEnvironment);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        Fail("cannot start " + args[0] + ": " + std::strerror(error));
    return pid;
}

// ---------------------------------------------------------------- the X server

// The benchmark's own X server with openbox managing its windows.
class TDesktop {
public:
    TDesktop()
    {
        int channel[2];
        if (pipe2(channel, O_CLOEXEC) != 0)
            Fail("pipe");
        // Never fd 3 itself: dup2 onto the same fd would keep it close-on-exec.
        const int writeEnd = fcntl(channel[1], F_DUPFD_CLOEXEC, 10);
        close(channel[1]);
        FXvfb = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "2200x1300x24", "-noreset", "-nolisten", "tcp"},
                      writeEnd, "bench-xvfb.log");
        close(writeEnd);
        std::string number;
        pollfd p{channel[0], POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, 20000) == 1 && read(channel[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(channel[0]);
        if (number.empty())
            Fail("Xvfb did not start");
        Display = ":" + number;
        setenv("DISPLAY", Display.c_str(), 1);
        for (auto& e : gChildEnvironment)
            if (e.rfind("DISPLAY=", 0) == 0)
                e = "DISPLAY=" + Display;
        Connection = xcb_connect(Display.c_str(), nullptr);
        if (xcb_connection_has_error(Connection))
            Fail("cannot connect to " + Display);
        Root = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data->root;
        FOpenbox = Spawn({"openbox", "--sm-disable"}, -1, "bench-openbox.log");
        WaitForWindowManager();
    }

    ~TDesktop()
    {
        xcb_disconnect(Connection);
        for (pid_t pid : {FOpenbox, FXvfb}) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }

    xcb_atom_t Atom(const char* name)
    {
        auto* reply = xcb_intern_atom_reply(
            Connection, xcb_intern_atom(Connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return atom;
    }

    // The next event, or nullptr when none came within seconds.
    xcb_generic_event_t* NextEvent(double seconds)
    {
        if (auto* e = xcb_poll_for_event(Connection))
            return e;
        pollfd p{xcb_get_file_descriptor(Connection), POLLIN, 0};
        if (poll(&p, 1, std::max(0, static_cast<int>(seconds * 1000))) != 1)
            return nullptr;
        return xcb_poll_for_event(Connection);
    }

    std::string Display;
    xcb_connection_t* Connection = nullptr;
    xcb_window_t Root = 0;

private:
    // The window manager has taken the screen once the root names its check window.
    void WaitForWindowManager()
    {
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(Connection, Root, XCB_CW_EVENT_MASK, &mask);
        const xcb_atom_t check = Atom("_NET_SUPPORTING_WM_CHECK");
        const auto start = Clock::now();
        while (Since(start) < 20) {
            auto* reply = xcb_get_property_reply(
                Connection, xcb_get_property(Connection, 0, Root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
            const bool managed = reply && xcb_get_property_value_length(reply) > 0;
            free(reply);
            if (managed)
                return;
            free(NextEvent(0.2));
        }
        Fail("openbox did not take the screen");
    }

    pid_t FXvfb = 0;
    pid_t FOpenbox = 0;
};

// ---------------------------------------------------------------- start

struct TStart {
    double mapped = 0;  // seconds from exec to the main window mapped
    double settled = 0; // seconds from exec to the first frame that already is the settled window
    double peakMiB = 0;
    // Paints since the map that together cover the main window whole.
    int paints = 0;
};

std::string gFrameFolder; // --frames=DIR: every frame of every start as a picture

// A picture of what the screen shows of a window and what lies in it, as
// 0xXXRRGGBB pixels; empty where the window is gone.
struct TImage {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

TImage Grab(xcb_connection_t* c, xcb_window_t window)
{
    TImage image;
    auto* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    if (!geometry)
        return image;
    image.width = geometry->width;
    image.height = geometry->height;
    free(geometry);
    auto* reply =
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                          static_cast<uint16_t>(image.width), static_cast<uint16_t>(image.height), ~0u),
                            nullptr);
    if (reply && xcb_get_image_data_length(reply) == image.width * image.height * 4) {
        const auto* data = reinterpret_cast<const uint32_t*>(xcb_get_image_data(reply));
        image.pixels.assign(data, data + image.width * image.height);
        for (uint32_t& p : image.pixels)
            p &= 0xffffff;
    }
    free(reply);
    return image;
}

void WritePicture(const TImage& image, const std::string& file)
{
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f)
        Fail("cannot write " + file);
    std::fprintf(f, "P6\n%d %d\n255\n", image.width, image.height);
    for (uint32_t p : image.pixels) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                      static_cast<unsigned char>(p)};
        std::fwrite(rgb, 1, 3, f);
    }
    std::fclose(f);
}

// The window on the screen: the window manager's frame around it, or the
// window itself where it has none.
xcb_window_t TopLevel(xcb_connection_t* c, xcb_window_t window)
{
    for (;;) {
        auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
        if (!tree)
            return window;
        const xcb_window_t parent = tree->parent, root = tree->root;
        free(tree);
        if (parent == root || parent == XCB_WINDOW_NONE)
            return window;
        window = parent;
    }
}

// Starts program and watches the display. The main window is the first
// top-level window of at least 900 x 600 that it creates. Once it is mapped,
// the window on the screen, frame and title bar (with the program's icon)
// included, is photographed after each batch of paints; the start ends once
// nothing has been painted for half a second (at most 2 seconds after the
// first whole paint), and the last picture, taken then, is the settled
// window. The start is the time of the first picture from which on every
// picture is the settled one, taken when the picture was asked for: the
// window showed it then at the latest.
TStart TimeStart(TDesktop& desktop, const std::string& program, int damageEvent, int run)
{
    xcb_connection_t* c = desktop.Connection;
    const uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, desktop.Root, XCB_CW_EVENT_MASK, &rootMask);
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    while (auto* e = xcb_poll_for_event(c))
        free(e);

    TStart result;
    xcb_window_t window = 0, top = 0;
    xcb_damage_damage_t damage = 0, topDamage = 0;
    bool mapped = false, dirty = false;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // what the paints since the last whole one cover
    bool painted = false;
    double firstWhole = 0, lastPaint = 0;
    struct TShot {
        double time;
        size_t hash;
    };
    std::vector<TShot> shots;
    std::vector<TImage> pictures;
    const std::string name = fs::path(program).filename().string();

    const auto start = Clock::now();
    const pid_t child = Spawn({program});
    const auto handle = [&](xcb_generic_event_t* e) {
        const uint8_t type = e->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY && !window) {
            const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(e);
            if (created->parent == desktop.Root && created->width >= 900 && created->height >= 600) {
                window = created->window;
                const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
                damage = xcb_generate_id(c);
                xcb_damage_create(c, damage, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                auto* attributes = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
                const bool early = attributes && attributes->map_state == XCB_MAP_STATE_UNMAPPED;
                free(attributes);
                if (!early)
                    Fail(program + " mapped its window before the benchmark could watch it");
            }
        } else if (type == XCB_MAP_NOTIFY && window && !mapped &&
                   reinterpret_cast<xcb_map_notify_event_t*>(e)->window == window) {
            mapped = true;
            result.mapped = Since(start);
            top = TopLevel(c, window);
            topDamage = xcb_generate_id(c);
            xcb_damage_create(c, topDamage, top, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
            dirty = true;
            if (gTrace)
                std::fprintf(stderr, "%s %.1f ms: mapped\n", name.c_str(), result.mapped * 1e3);
        } else if (type == damageEvent && mapped) {
            const auto* d = reinterpret_cast<xcb_damage_notify_event_t*>(e);
            lastPaint = Since(start);
            dirty = true;
            if (d->drawable != window)
                return;
            const int ax = d->area.x, ay = d->area.y, bx = ax + d->area.width, by = ay + d->area.height;
            if (!painted) {
                x0 = ax, y0 = ay, x1 = bx, y1 = by;
                painted = true;
            } else {
                x0 = std::min(x0, ax), y0 = std::min(y0, ay), x1 = std::max(x1, bx), y1 = std::max(y1, by);
            }
            if (gTrace)
                std::fprintf(stderr, "%s %.1f ms: paint %d,%d %dx%d of %dx%d\n", name.c_str(), lastPaint * 1e3, ax, ay,
                             d->area.width, d->area.height, d->geometry.width, d->geometry.height);
            if (x0 <= 0 && y0 <= 0 && x1 >= d->geometry.width && y1 >= d->geometry.height) {
                ++result.paints;
                painted = false;
                if (firstWhole == 0)
                    firstWhole = lastPaint;
            }
        }
    };
    const auto photograph = [&] {
        const double asked = Since(start);
        TImage image = Grab(c, top);
        // What was reported before the picture came back is in it.
        while (auto* e = xcb_poll_for_queued_event(c)) {
            handle(e);
            free(e);
        }
        dirty = false;
        shots.push_back({asked, std::hash<std::string_view>()(std::string_view(
                                    reinterpret_cast<const char*>(image.pixels.data()), image.pixels.size() * 4))});
        if (!gFrameFolder.empty())
            pictures.push_back(std::move(image));
    };
    while (Since(start) < 30) {
        if (firstWhole > 0 && (Since(start) - lastPaint > 0.5 || Since(start) > firstWhole + 2))
            break;
        xcb_generic_event_t* e = desktop.NextEvent(dirty ? 0 : 0.05);
        if (e) {
            handle(e);
            free(e);
        } else if (dirty && top) {
            photograph();
        }
    }
    if (top)
        photograph(); // the settled window
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    for (xcb_damage_damage_t d : {damage, topDamage})
        if (d)
            xcb_damage_destroy(c, d);
    xcb_flush(c);
    if (firstWhole == 0)
        Fail(program + " painted no whole main window within 30 seconds");
    size_t settled = shots.size() - 1;
    while (settled > 0 && shots[settled - 1].hash == shots.back().hash)
        --settled;
    result.settled = shots[settled].time;
    if (gTrace)
        std::fprintf(stderr, "%s %.1f ms: settled (picture %zu of %zu)\n", name.c_str(), result.settled * 1e3,
                     settled + 1, shots.size());
    for (size_t k = 0; k < pictures.size(); ++k)
        WritePicture(pictures[k], gFrameFolder + "/" + name + "-" + std::to_string(run) + "-" + std::to_string(k + 1) +
                                      (k == settled ? "-settled" : "") + ".ppm");
    result.peakMiB = usage.ru_maxrss / 1024.0;
    return result;
}

void CompareStarts(TDesktop& desktop, int pairs)
{
    auto* version =
        xcb_damage_query_version_reply(desktop.Connection, xcb_damage_query_version(desktop.Connection, 1, 1), nullptr);
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(desktop.Connection, &xcb_damage_id);
    if (!version || !extension || !extension->present)
        Fail("the X server has no DAMAGE extension");
    free(version);
    const int damageEvent = extension->first_event + XCB_DAMAGE_NOTIFY;

    // One start of each, untimed: the files they read are in the cache for both.
    TimeStart(desktop, ZETTLON_PROGRAM, damageEvent, 0);
    TimeStart(desktop, ZETTLON_BARE_WINDOW, damageEvent, 0);
    std::vector<double> settled[2], mapped[2], memory[2], paints[2];
    for (int p = 0; p < pairs; ++p) {
        for (int k = 0; k < 2; ++k) {
            const int side = (p % 2 == 0) == (k == 0) ? 0 : 1; // ABBA
            const TStart s = TimeStart(desktop, side == 0 ? ZETTLON_PROGRAM : ZETTLON_BARE_WINDOW, damageEvent, p + 1);
            settled[side].push_back(s.settled);
            mapped[side].push_back(s.mapped);
            memory[side].push_back(s.peakMiB);
            paints[side].push_back(s.paints);
        }
        std::fprintf(stderr, "\rstarts: %d of %d pairs", p + 1, pairs);
    }
    std::fprintf(stderr, "\n");
    AddPairs("start", "start to the settled window, Zettlon / bare window", "ms", 1e3, settled[0], settled[1], 1.10);
    AddPairs("start_paints", "whole-window paints after the map, Zettlon / bare window", "", 1, paints[0], paints[1],
             1.00);
    AddPairs("start_memory", "peak memory of the start, Zettlon / bare window", "MiB", 1, memory[0], memory[1], 1.10);
    AddPairs("start_mapped", "start to the main window mapped, Zettlon / bare window", "ms", 1e3, mapped[0], mapped[1],
             0);
}

// ---------------------------------------------------------------- in the window

xcb_connection_t* QtConnection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        Fail("the benchmark's own windows are not on X");
    return x11->connection();
}

// What the event loop does after a click: the repaint of what the click
// changed, handed to the X server and done there.
void Repaint()
{
    QApplication::processEvents();
    QApplication::processEvents();
    xcb_connection_t* c = QtConnection();
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

void WaitShown(QWidget& w)
{
    w.show();
    const auto start = Clock::now();
    while (!(w.windowHandle() && w.windowHandle()->isExposed()) && Since(start) < 20)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // The window settles into its frame.
    while (Since(start) < 1.0)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    Repaint();
}

QString AnswerText(int n, int i)
{
    return QStringLiteral("Antwort %1 auf Frage %2 mit Umlauten: äöüß").arg(n).arg(i);
}

zettlon::TTextQuestionList FullTextQuestions()
{
    zettlon::TTextQuestionList text;
    for (int i = 0; i < zettlon::TextSlotCount; ++i)
        text[i] = "Textfrage Nummer " + std::to_string(i + 1);
    return text;
}

zettlon::TYesNoQuestionList FullYesNoQuestions()
{
    zettlon::TYesNoQuestionList yesNo;
    for (int j = 0; j < zettlon::YesNoSlotCount; ++j)
        yesNo[j] = "Ja/Nein-Frage Nummer " + std::to_string(j + 1);
    return yesNo;
}

void DefineFullSurvey(zettlon::TEntrySheet& sheet)
{
    zettlon::ApplyFreeTextQuestions(sheet, FullTextQuestions());
    zettlon::ApplyFreeYesNoQuestions(sheet, FullYesNoQuestions());
}

// The record questionnaire n gets: the same answers as TFullSurvey::Answer.
std::string RecordOf(int n)
{
    zettlon::TEntrySheet sheet;
    DefineFullSurvey(sheet);
    for (int i = 1; i <= zettlon::TextSlotCount; ++i)
        sheet.SetTextAnswer(i, zettlon::ui::ToCp1252(AnswerText(n, i)));
    for (int j = 1; j <= zettlon::YesNoSlotCount; ++j)
        sheet.SetYesNoAnswer(j, n % 2 == 0 ? zettlon::yaYes : zettlon::yaNo);
    return zettlon::RecordText(zettlon::ComposeRecord(sheet));
}

// A main window with all 25 + 15 questions of a free survey, saving into folder.
struct TFullSurvey {
    explicit TFullSurvey(const fs::path& folder)
    {
        form.DefineFreeTextQuestions(FullTextQuestions());
        form.DefineFreeYesNoQuestions(FullYesNoQuestions());
        form.StartNewSeries(folder / "Ergebniss.txt");
        form.ShowScreen(wsNone);
        WaitShown(form);
    }

    // Types the answers of one questionnaire, as the user would, and lets the
    // window show them.
    void Answer(int n)
    {
        for (int i = 1; i <= zettlon::TextSlotCount; ++i)
            form.findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(i))->setText(AnswerText(n, i));
        for (int k = 1; k <= 2 * zettlon::YesNoSlotCount; k += 2)
            form.findChild<QRadioButton*>(QStringLiteral("RadioButton%1").arg(k + n % 2))->setChecked(true);
        Repaint();
    }

    // The automatic command and its repaint; seconds.
    [[gnu::noinline]] double Automatic()
    {
        const auto start = Clock::now();
        form.Button5Click();
        Repaint();
        return Since(start);
    }

    TForm1 form;
};

// What a durable save cannot do without: a new file, write, fsync, rename, fsync of the folder.
void RawDurableWrite(const fs::path& folder, const fs::path& target, const std::string& bytes)
{
    const fs::path temporary = folder / ".raw.tmp";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || fsync(fd) != 0)
        Fail("raw write failed");
    close(fd);
    if (rename(temporary.c_str(), target.c_str()) != 0)
        Fail("raw rename failed");
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    fsync(dir);
    close(dir);
}

// A narrower limit of the automatic command, for information: the same bytes
// written durably by hand, and the same text set into a bare QPlainTextEdit of the preview's size and
// font, and painted.
struct TBarePreview {
    explicit TBarePreview(const QPlainTextEdit* preview, fs::path folder) : Folder(std::move(folder))
    {
        Edit.setFont(preview->font());
        Edit.setVerticalScrollBarPolicy(preview->verticalScrollBarPolicy());
        Edit.setHorizontalScrollBarPolicy(preview->horizontalScrollBarPolicy());
        Edit.setLineWrapMode(preview->lineWrapMode());
        Edit.resize(preview->size());
        Edit.move(1100, 100); // beside the main window, not over it
        WaitShown(Edit);
    }

    [[gnu::noinline]] double Limit(int n, const std::string& bytes, const QString& text)
    {
        const auto start = Clock::now();
        RawDurableWrite(Folder, Folder / ("Ergebniss" + std::to_string(n) + ".txt"), bytes);
        Edit.setPlainText(text);
        Repaint();
        return Since(start);
    }

    fs::path Folder;
    QPlainTextEdit Edit;
};

// The bare form's window: the program's screens are made in a wizard's
// window, and nothing here clicks them.
struct TBareWizard : QWidget, TWizard {
    void ShowScreen(TWizardScreen) override {}
    void ShowSurveyScreen(TWizardScreen) override {}
    void DefineFreeTextQuestions(const zettlon::TTextQuestionList&) override {}
    void DefineFreeYesNoQuestions(const zettlon::TYesNoQuestionList&) override {}
    void DefineTeacherSurvey() override {}
    void DefineStudentSurvey() override {}
    bool ChooseNewSeries() override { return false; }
    bool ChooseContinuedSeries() override { return false; }
    void StartNewSeries(const std::filesystem::path&) override {}
    void ContinueSeries(const std::filesystem::path&) override {}
    void SetHighestIndex(const std::string&) override {}
};

// The limit of the automatic command: what the toolkit itself does to show the same change in a bare window of the main
// window's designer file (its screens hidden, every entry row and box shown, no handlers): the same bytes written by
// hand, the same text in its preview, every answer field emptied and every answer deselected, the prompt and the number
// set, and all of it painted.
struct TBareForm {
    TBareForm(const QPlainTextEdit* preview, fs::path folder) : Folder(std::move(folder))
    {
        Ui.setupUi(&Window);
        zettlon::ui::ApplyDesignFonts(&Window);
        Ui.Memo1->setFont(preview->font());
        for (QFrame* screen : std::initializer_list<QFrame*>{Ui.Frame21, Ui.Frame31, Ui.Frame41, Ui.Frame51, Ui.Frame61,
                                                             Ui.Frame71, Ui.Frame81})
            screen->hide();
        for (int i = 1; i <= zettlon::TextSlotCount; ++i) {
            auto* label = Window.findChild<QLabel*>(QStringLiteral("Label%1").arg(i));
            label->setText(QStringLiteral("Textfrage Nummer %1").arg(i));
            label->resize(label->sizeHint().width(), label->height());
            label->show();
            Field(i)->show();
        }
        for (int j = 1; j <= zettlon::YesNoSlotCount; ++j) {
            auto* box = Window.findChild<QGroupBox*>(QStringLiteral("GroupBox%1").arg(j));
            box->setTitle(QStringLiteral("Ja/Nein-Frage Nummer %1").arg(j));
            box->show();
        }
        Window.move(1030, 23); // beside the main window, not over it
        WaitShown(Window);
    }

    QLineEdit* Field(int i) { return Window.findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(i)); }
    QRadioButton* Radio(int k) { return Window.findChild<QRadioButton*>(QStringLiteral("RadioButton%1").arg(k)); }

    void Answer(int n)
    {
        for (int i = 1; i <= zettlon::TextSlotCount; ++i)
            Field(i)->setText(AnswerText(n, i));
        for (int k = 1; k <= 2 * zettlon::YesNoSlotCount; k += 2)
            Radio(k + n % 2)->setChecked(true);
        Repaint();
    }

    [[gnu::noinline]] double Limit(int n, const std::string& bytes, const QString& text)
    {
        const auto start = Clock::now();
        RawDurableWrite(Folder, Folder / ("Ergebniss" + std::to_string(n) + ".txt"), bytes);
        Ui.Memo1->setPlainText(text);
        for (int i = 1; i <= zettlon::TextSlotCount; ++i)
            Field(i)->clear();
        for (int k = 1; k <= 2 * zettlon::YesNoSlotCount; ++k)
            if (QRadioButton* radio = Radio(k); radio->isChecked()) {
                radio->setAutoExclusive(false);
                radio->setChecked(false);
                radio->setAutoExclusive(true);
            }
        Ui.Label26->setText(QStringLiteral("Geben Sie bitte die Ergebnisse des %1. Fragebogens ein:").arg(n + 1));
        Ui.Edit27->setText(QString::number(n + 1));
        Repaint();
        return Since(start);
    }

    fs::path Folder;
    TBareWizard Window;
    Ui::TForm1 Ui;
};

fs::path FreshFolder(const char* name)
{
    const fs::path folder = fs::current_path() / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

const QPlainTextEdit* Preview(const TForm1& form)
{
    return form.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
}

// Pairs of batches in ABBA order: program(side 0) and limit(side 1) each run
// batch times per turn; seconds per run.
void Alternate(int pairs, int batch, const std::function<double(int side)>& run, std::vector<double> (&times)[2])
{
    for (int p = 0; p < pairs; ++p)
        for (int k = 0; k < 2; ++k) {
            const int side = (p % 2 == 0) == (k == 0) ? 0 : 1;
            double sum = 0;
            for (int b = 0; b < batch; ++b)
                sum += run(side);
            times[side].push_back(sum / batch);
        }
}

void CompareAutomatic(int pairs)
{
    TFullSurvey survey(FreshFolder("bench-automatic"));
    int n = 0, m = 0;
    // Held to its target: what the toolkit itself does to show the same change.
    TBareForm form(Preview(survey.form), FreshFolder("bench-automatic-form"));
    std::vector<double> whole[2];
    Alternate(
        pairs, 20,
        [&](int side) {
            if (side == 0) {
                survey.Answer(++n);
                return survey.Automatic();
            }
            form.Answer(++m);
            const std::string bytes = RecordOf(m);
            return form.Limit(m, bytes, zettlon::ui::FromCp1252(bytes));
        },
        whole);
    if (survey.form.Series().Number() != n + 1 ||
        !fs::exists(fs::current_path() / "bench-automatic" / "Ergebniss1.txt"))
        Fail("the automatic command did not save");
    AddPairs("automatic", "automatic command + repaint / a bare form showing the same", "ms", 1e3, whole[0], whole[1],
             1.05);

    // For information: the write by hand and the preview alone, less than the
    // window shows.
    TBarePreview bare(Preview(survey.form), FreshFolder("bench-automatic-limit"));
    std::vector<double> times[2];
    Alternate(
        pairs, 20,
        [&](int side) {
            if (side == 0) {
                survey.Answer(++n);
                return survey.Automatic();
            }
            const std::string bytes = RecordOf(++m);
            return bare.Limit(m, bytes, zettlon::ui::FromCp1252(bytes));
        },
        times);
    AddPairs("automatic_raw", "the same / raw write + bare preview", "ms", 1e3, times[0], times[1], 0);
}

void CompareSave(int pairs)
{
    const fs::path program = FreshFolder("bench-save"), limit = FreshFolder("bench-save-limit");
    const std::string bytes = RecordOf(1);
    int n[2] = {0, 0};
    std::vector<double> times[2];
    Alternate(
        pairs, 20,
        [&](int side) {
            const int k = ++n[side];
            const auto start = Clock::now();
            if (side == 0)
                zettlon::WriteRecordFile(program / ("Ergebniss" + std::to_string(k) + ".txt"), bytes);
            else
                RawDurableWrite(limit, limit / ("Ergebniss" + std::to_string(k) + ".txt"), bytes);
            return Since(start);
        },
        times);
    AddPairs("save", "save (WriteRecordFile) / raw durable write", "ms", 1e3, times[0], times[1], 0);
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

// first and last hold one value per questionnaire of a slice: their medians'
// ratio, and as its spread that of each tenth of the slices.
void AddSlices(const std::string& key, const std::string& what, const std::string& unit, double scale,
               const std::vector<double>& last, const std::vector<double>& first, double target)
{
    TResult r(key, what, unit);
    r.program = Median(last) * scale;
    r.limit = Median(first) * scale;
    r.ratio = Median(last) / Median(first);
    const size_t tenth = first.size() / 10;
    for (size_t k = 0; k < 10; ++k) {
        const std::vector<double> l(last.begin() + k * tenth, last.begin() + (k + 1) * tenth);
        const std::vector<double> f(first.begin() + k * tenth, first.begin() + (k + 1) * tenth);
        r.spread.push_back(Median(l) / Median(f));
    }
    r.target = target;
    gResults.push_back(r);
}

void ManyQuestionnaires(int total)
{
    constexpr int slice = 1000;
    TFullSurvey survey(FreshFolder("bench-many"));
    // Beside each questionnaire, the bare form showing the same change: the
    // same mix of disk and painting, so that neither a disk nor a processor
    // whose load changes during the run moves the paired figure.
    TBareForm bare(Preview(survey.form), FreshFolder("bench-many-limit"));
    std::vector<double> program(total), limit(total), memory;
    for (int n = 1; n <= total; ++n) {
        const std::string bytes = RecordOf(n);
        const QString text = zettlon::ui::FromCp1252(bytes);
        for (int k = 0; k < 2; ++k) {
            if ((n % 2 == 1) == (k == 0)) {
                survey.Answer(n);
                program[n - 1] = survey.Automatic();
            } else {
                bare.Answer(n);
                limit[n - 1] = bare.Limit(n, bytes, text);
            }
        }
        if (n % slice == 0) {
            memory.push_back(ResidentMiB());
            std::fprintf(stderr, "%s%.1f", n == slice ? "memory (MiB) after each 1,000 questionnaires: " : " ",
                         memory.back());
        }
    }
    std::fprintf(stderr, "\n");
    if (survey.form.Series().Number() != total + 1 ||
        !fs::exists(fs::current_path() / "bench-many" / ("Ergebniss" + std::to_string(total) + ".txt")))
        Fail("the run did not save every questionnaire");
    const std::vector<double> first(program.begin(), program.begin() + slice);
    const std::vector<double> last(program.end() - slice, program.end());
    // For information: on a shared machine this one follows the machine's
    // load; the paired one below is what the target is held against.
    AddSlices("many_time", "automatic + repaint, last 1,000 / first 1,000 (median each)", "ms", 1e3, last, first, 0);
    std::vector<double> paired(total);
    for (int n = 0; n < total; ++n)
        paired[n] = program[n] / limit[n];
    AddSlices("many_paired", "the same, each over the bare form's run beside it", "x", 1,
              std::vector<double>(paired.end() - slice, paired.end()),
              std::vector<double>(paired.begin(), paired.begin() + slice), 1.1);
    TResult r("many_memory", "resident memory at the end / after the first 1,000", "MiB");
    r.program = memory.back();
    r.limit = memory.front();
    r.ratio = memory.back() / memory.front();
    for (double mib : memory)
        r.spread.push_back(mib / memory.front());
    r.target = 1.1;
    gResults.push_back(r);
}

struct TOptions {
    std::string only; // the parts to run, by name; empty: all
    bool Runs(const char* part) const
    {
        return only.empty() || ("," + only + ",").find(std::string(",") + part + ",") != std::string::npos;
    }
    int pairs = 25;
    int questionnaires = 10000;
    std::string json;
};

TOptions ParseOptions(int argc, char** argv)
{
    TOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* name) -> const char* {
            const size_t n = std::strlen(name);
            return a.compare(0, n, name) == 0 ? a.c_str() + n : nullptr;
        };
        if (const char* v = value("--pairs="))
            o.pairs = std::max(1, std::atoi(v));
        else if (const char* v = value("--questionnaires="))
            o.questionnaires = std::max(2000, std::atoi(v));
        else if (a == "--trace")
            gTrace = true;
        else if (const char* v = value("--frames="))
            gFrameFolder = v;
        else if (const char* v = value("--only="))
            o.only = v;
        else if (const char* v = value("--json="))
            o.json = v;
        else {
            std::fprintf(stderr, "usage: zettlon_bench [--pairs=N] [--questionnaires=N (>= 2000)] "
                                 "[--only=start,automatic,save,many] [--json=FILE] [--trace] [--frames=DIR]\n");
            std::exit(2);
        }
    }
    return o;
}

} // namespace

int main(int argc, char** argv)
{
    const TOptions options = ParseOptions(argc, argv);
    const fs::path home = FreshFolder("bench-home");
    fs::permissions(home, fs::perms::owner_all);
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0 && std::strncmp(*e, "HOME=", 5) != 0 &&
            std::strncmp(*e, "XDG_RUNTIME_DIR=", 16) != 0 && std::strncmp(*e, "DISPLAY=", 8) != 0)
            gChildEnvironment.emplace_back(*e);
    gChildEnvironment.push_back("DISPLAY=");
    gChildEnvironment.push_back("HOME=" + home.string());
    gChildEnvironment.push_back("XDG_RUNTIME_DIR=" + home.string());
    gChildEnvironment.push_back("LANGUAGE=de");

    TDesktop desktop;
    std::printf("X server %s with openbox; %d pairs per comparison, %d questionnaires\n", desktop.Display.c_str(),
                options.pairs, options.questionnaires);
    if (options.pairs < 20)
        std::printf("FEWER THAN 20 PAIRS: for a profile, not a measurement\n");
    std::fflush(stdout);
    if (options.Runs("start"))
        CompareStarts(desktop, options.pairs);

    // The benchmark's own windows go to the same display, through the real window system.
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("HOME", home.string().c_str());
    qputenv("XDG_RUNTIME_DIR", home.string().c_str());
    // Started as main starts the program.
    zettlon::ui::TProgram program(argc, argv);
    if (options.Runs("automatic"))
        CompareAutomatic(options.pairs);
    if (options.Runs("save"))
        CompareSave(options.pairs);
    if (options.Runs("many"))
        ManyQuestionnaires(options.questionnaires);

    PrintResults();
    if (!options.json.empty())
        WriteJson(options.json);
    for (const char* name : {"bench-automatic", "bench-automatic-limit", "bench-automatic-form", "bench-save",
                             "bench-save-limit", "bench-many", "bench-many-limit", "bench-home"})
        fs::remove_all(fs::current_path() / name);
    return ReportMissed();
}
