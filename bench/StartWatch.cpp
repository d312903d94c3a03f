// SPDX-FileCopyrightText: 2026 Zettlon contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "StartWatch.h"

#include <xcb/damage.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <errno.h>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Times programs from their start to the window they settle into, on a private X server, and turns
// paired samples into results with targets. SetChildEnvironment has to run before a TDesktop is
// made, because every child gets the list it builds and the constructor writes the new display
// into it. CompareStarts then runs TimeStart for program and limit in turn, and AddPairs condenses
// the samples into gResults. PrintResults, WriteJson and ReportMissed only read that list, so they
// come last. Fail can be called at nearly any point and ends the X server and window manager
// before it exits.
extern char** environ;

namespace zettlon::bench {

namespace fs = std::filesystem;

// Clock is steady, so a change of the system time in the middle of a measurement does not move the
// result.
double Since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

namespace {
// The X server and window manager of a desktop in use: a failure ends the
// benchmark with exit(), which runs no destructor, so it ends them itself.
std::vector<pid_t> gDesktopProcesses;

// Blocks until the process is gone and reaps it, so pid must be a child that has not been waited
// for yet.
void EndProcess(pid_t pid)
{
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}
} // namespace

[[noreturn]] void Fail(const std::string& why)
{
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, why.c_str());
    // Last started, first ended: openbox goes before the X server it is connected to.
    for (auto pid = gDesktopProcesses.rbegin(); pid != gDesktopProcesses.rend(); ++pid)
        EndProcess(*pid);
    std::exit(1);
}

// ---------------------------------------------------------------- results

double Quantile(std::vector<double> v, double q)
{
    // An empty sample gives 0; without this, size() - 1 would wrap around and v[low] would read
    // outside the vector.
    if (v.empty())
        return 0;
    // v is a copy, so sorting leaves the caller's samples in the order they were taken, which
    // AddPairs needs to match them up.
    std::sort(v.begin(), v.end());
    // Interpolates between the two nearest ranks. For {1, 2, 3, 4} and q = 0.25, at is 0.75, low 0
    // and high 1, which gives 1 + (2 - 1) * 0.75 = 1.75. q must lie within 0 and 1.
    const double at = q * static_cast<double>(v.size() - 1);
    const size_t low = static_cast<size_t>(at);
    // For q = 1, low is already the last index; the cap keeps high from running past it.
    const size_t high = std::min(low + 1, v.size() - 1);
    return v[low] + (v[high] - v[low]) * (at - static_cast<double>(low));
}

double Median(const std::vector<double>& v)
{
    return Quantile(v, 0.5);
}

// Results in the order they were added, which is also the order of the table, of the JSON members
// and of the list of missed targets.
std::vector<TResult> gResults;
bool gTrace = false;
std::string gFrameFolder;

// A comparison of pairs: the median of the per-pair ratios.
void AddPairs(const std::string& key, const std::string& what, const std::string& unit, double scale,
              const std::vector<double>& program, const std::vector<double>& limit, double target)
{
    TResult r(key, what, unit);
    std::vector<double> a, b;
    // Samples pair up by index, and what the longer side has beyond the shorter one is ignored.
    for (size_t i = 0; i < program.size() && i < limit.size(); ++i) {
        // Ratios are taken before scaling, since scale would cancel out; it only brings the two
        // printed medians into unit.
        r.spread.push_back(program[i] / limit[i]);
        a.push_back(program[i] * scale);
        b.push_back(limit[i] * scale);
    }
    r.program = Median(a);
    r.limit = Median(b);
    // Not the quotient of the two medians above. For program {2, 3, 10} and limit {1, 3, 5} the
    // ratios are 2, 1 and 2, so ratio is 2, while the medians 3 and 3 would give 1.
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
        // Quantiles 0 and 1 are the smallest and largest ratio; 0.25 and 0.75 bound the middle
        // half.
        std::snprintf(spread, sizeof spread, "%.2f-%.2f (%.2f-%.2f)", Quantile(r.spread, 0), Quantile(r.spread, 1),
                      Quantile(r.spread, 0.25), Quantile(r.spread, 0.75));
        // Same rule as in TResult::Met(): a target of 0 or less cannot be missed, so no verdict is
        // printed for it.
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
    // stdout may be buffered and stderr is not; flushing first keeps the table ahead of this
    // message when both go to the same place.
    std::fflush(stdout);
    std::fprintf(stderr, "%s: MISSED: %s\n", program_invocation_short_name, missed.c_str());
    return 1;
}

// Returns the string with its surrounding quotes; a quote or backslash inside gets a backslash
// before it, so a"b becomes "a\"b".
static std::string JsonString(const std::string& s)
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
    // Each result becomes a member of one object, named by its key, so keys have to differ from
    // one another. The last member gets no comma, which JSON does not allow there.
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

namespace {

// The environment of the children.
std::vector<std::string> gChildEnvironment;

} // namespace

void SetChildEnvironment(const std::string& home)
{
    gChildEnvironment.clear();
    // Copies the inherited environment except the variables set anew below or, as with
    // QT_QPA_PLATFORM, left out, so that a child picks its platform by itself.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0 && std::strncmp(*e, "HOME=", 5) != 0 &&
            std::strncmp(*e, "XDG_RUNTIME_DIR=", 16) != 0 && std::strncmp(*e, "DISPLAY=", 8) != 0)
            gChildEnvironment.emplace_back(*e);
    // A placeholder: the TDesktop constructor looks for the entry that starts with DISPLAY= and
    // fills in the number once the server has reported it.
    gChildEnvironment.push_back("DISPLAY=");
    gChildEnvironment.push_back("HOME=" + home);
    gChildEnvironment.push_back("XDG_RUNTIME_DIR=" + home);
    gChildEnvironment.push_back("LANGUAGE=de");
}

// The null-terminated array that exec-style calls expect. The pointers lead into the strings
// themselves, so the vector must outlive the result and must not be changed while it is in use.
static std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> p;
    for (auto& s : strings)
        p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

// Starts program with args; its standard output and error go to log, or
// nowhere. With a channel, the child's fd 3 is that channel.
pid_t Spawn(std::vector<std::string> args, int channel, const char* log)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log, O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Comes after the open of fd 1, so that both streams share one open file and their output is
    // appended in the order it was written.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (channel >= 0)
        posix_spawn_file_actions_adddup2(&actions, channel, 3);
    auto argv = Pointers(args);
    auto envp = Pointers(gChildEnvironment);
    pid_t pid = 0;
    // Looks up a name without a slash in PATH. The error is the return value, not errno, which is
    // why strerror gets it directly.
    const int error = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        Fail("cannot start " + args[0] + ": " + std::strerror(error));
    return pid;
}

// ---------------------------------------------------------------- the X server

TDesktop::TDesktop()
{
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0)
        Fail("pipe");
    // Never fd 3 itself: dup2 onto the same fd would keep it close-on-exec.
    const int writeEnd = fcntl(channel[1], F_DUPFD_CLOEXEC, 10);
    close(channel[1]);
    // With -displayfd the server picks a free display number itself and writes it, followed by a
    // newline, to fd 3 once it is ready. -noreset keeps it from resetting when its last client
    // leaves. Depth 24 gives the 32-bit pixels that Grab expects.
    FXvfb = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "2200x1300x24", "-noreset", "-nolisten", "tcp"}, writeEnd,
                  "bench-xvfb.log");
    // Registered at once, so that each Fail from here on ends the server too.
    gDesktopProcesses.push_back(FXvfb);
    // With the parent's copy closed, the child holds the only write end: if Xvfb dies, read
    // reports the end of the pipe at once instead of poll waiting out its 20 seconds.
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
    // For the benchmark's own process; the children have their separate copy, which is changed
    // next.
    setenv("DISPLAY", Display.c_str(), 1);
    for (auto& e : gChildEnvironment)
        if (e.rfind("DISPLAY=", 0) == 0)
            e = "DISPLAY=" + Display;
    Connection = xcb_connect(Display.c_str(), nullptr);
    // xcb_connect returns a connection object even when it fails, so the error has to be asked
    // for.
    if (xcb_connection_has_error(Connection))
        Fail("cannot connect to " + Display);
    Root = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data->root;
    // Started only now, because it needs the display number in the children's environment.
    FOpenbox = Spawn({"openbox", "--sm-disable"}, -1, "bench-openbox.log");
    gDesktopProcesses.push_back(FOpenbox);
    WaitForWindowManager();
}

TDesktop::~TDesktop()
{
    xcb_disconnect(Connection);
    for (pid_t pid : {FOpenbox, FXvfb}) {
        // Taken off the list before it is ended, so that a later Fail does not signal or wait for
        // a pid that has already been reaped.
        std::erase(gDesktopProcesses, pid);
        EndProcess(pid);
    }
}

xcb_atom_t TDesktop::Atom(const char* name)
{
    // The 0 asks the server to create the atom if it does not exist, so a name can be looked up
    // before the window manager has used it. Without a reply the result is XCB_ATOM_NONE.
    auto* reply = xcb_intern_atom_reply(
        Connection, xcb_intern_atom(Connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

xcb_generic_event_t* TDesktop::NextEvent(double seconds)
{
    // Looks into xcb's queue before sleeping: waiting for an earlier reply may already have read
    // events off the socket, and poll would not wake for those. The caller frees the event.
    if (auto* e = xcb_poll_for_event(Connection))
        return e;
    pollfd p{xcb_get_file_descriptor(Connection), POLLIN, 0};
    if (poll(&p, 1, std::max(0, static_cast<int>(seconds * 1000))) != 1)
        return nullptr;
    // Can still be nullptr, since what made the socket readable need not be an event.
    return xcb_poll_for_event(Connection);
}

// The window manager has taken the screen once the root names its check window.
void TDesktop::WaitForWindowManager()
{
    // Selected before the first query, so that a property set between a query and the wait still
    // wakes the loop.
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
        // The event serves only as a wake-up; the property is read again after it, or after 0.2
        // seconds without one.
        free(NextEvent(0.2));
    }
    Fail("openbox did not take the screen");
}

// ---------------------------------------------------------------- start

namespace {

struct TStart {
    double mapped = 0;  // seconds from exec to the main window mapped
    double settled = 0; // seconds from exec to the first frame that already is the settled window
    // Peak resident memory of the child, from the usage wait4 returns.
    double peakMiB = 0;
    // Paints since the map that together cover the main window whole.
    int paints = 0;
};

// A picture of what the screen shows of a window and what lies in it, as
// 0xXXRRGGBB pixels; empty where the window is gone.
struct TImage {
    // Set as soon as the geometry is known, even if the image request then fails; only empty
    // pixels tell that there is no picture.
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
    // Accepts only four bytes per pixel without padding: 900 x 600 must give 2,160,000 bytes.
    // Anything else leaves pixels empty.
    if (reply && xcb_get_image_data_length(reply) == image.width * image.height * 4) {
        const auto* data = reinterpret_cast<const uint32_t*>(xcb_get_image_data(reply));
        image.pixels.assign(data, data + image.width * image.height);
        // The top byte carries no colour; clearing it keeps it from making two equal pictures hash
        // differently.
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
        // Binary PPM wants red, green, blue: 0x123456 is written as the bytes 12 34 56.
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
    // Climbs from parent to parent until the next one would be the root. For a client inside a
    // frame that is a child of the root, the second round returns the frame. A window that cannot
    // be queried is returned as it is.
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
// top-level window of at least minWidth x minHeight that it creates. Once it is mapped,
// the window on the screen, frame and title bar (with the program's icon)
// included, is photographed after each batch of paints; the start ends once
// nothing has been painted for half a second (at most 2 seconds after the
// first whole paint), and the last picture, taken then, is the settled
// window. The start is the time of the first picture from which on every
// picture is the settled one, taken when the picture was asked for: the
// window showed it then at the latest.
TStart TimeStart(TDesktop& desktop, const std::string& program, int damageEvent, int run, int minWidth, int minHeight)
{
    xcb_connection_t* c = desktop.Connection;
    // Reports windows created directly under the root. It replaces the mask WaitForWindowManager
    // set, and is selected before the program starts so that no creation is missed.
    const uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, desktop.Root, XCB_CW_EVENT_MASK, &rootMask);
    // A round trip: once the reply is here, the events of all earlier requests have arrived too.
    // The loop below throws them away, so that a window of the previous run is not taken for this
    // one's.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    while (auto* e = xcb_poll_for_event(c))
        free(e);

    TStart result;
    // 0 stands for not found yet. window is the program's own; top is the one that gets
    // photographed, known only after the map.
    xcb_window_t window = 0, top = 0;
    xcb_damage_damage_t damage = 0, topDamage = 0;
    bool mapped = false, dirty = false;
    // A bounding box with exclusive right and bottom edges, valid only while painted is true.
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

    // Taken before the spawn, so creating the process counts as part of the start.
    const auto start = Clock::now();
    const pid_t child = Spawn({program});
    const auto handle = [&](xcb_generic_event_t* e) {
        // The top bit only marks events sent by another client; without the mask those would match
        // no type.
        const uint8_t type = e->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY && !window) {
            const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(e);
            if (created->parent == desktop.Root && created->width >= minWidth && created->height >= minHeight) {
                window = created->window;
                // Needed for the map: once the window manager has put the window into a frame, it
                // is no longer a child of the root, and the root's mask does not cover it.
                const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
                damage = xcb_generate_id(c);
                // The raw level reports every painted rectangle. The other levels would fall
                // silent until the recorded damage was subtracted.
                xcb_damage_create(c, damage, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                // Also a round trip: if the window is still unmapped when this is answered, the
                // mask and the damage object were in place before the map, so neither it nor a
                // paint after it was missed.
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
            // Asked only now, because the frame is put around the window before it is mapped.
            top = TopLevel(c, window);
            topDamage = xcb_generate_id(c);
            xcb_damage_create(c, topDamage, top, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
            // Asks for a first picture even if no paint is reported.
            dirty = true;
            if (gTrace)
                std::fprintf(stderr, "%s %.1f ms: mapped\n", name.c_str(), result.mapped * 1e3);
        } else if (type == damageEvent && mapped) {
            const auto* d = reinterpret_cast<xcb_damage_notify_event_t*>(e);
            lastPaint = Since(start);
            dirty = true;
            // Damage to the frame calls for a new picture and postpones the end, but only the
            // program's own window counts towards a whole paint.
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
            // Compared with the size the event reports, so a resized window is held to its new
            // size. In a 900 x 600 window, paints of 900 x 300 at 0,0 and at 0,300 together make
            // one whole paint; the box then starts afresh.
            if (x0 <= 0 && y0 <= 0 && x1 >= d->geometry.width && y1 >= d->geometry.height) {
                ++result.paints;
                painted = false;
                if (firstWhole == 0)
                    firstWhole = lastPaint;
            }
        }
    };
    const auto photograph = [&] {
        // Taken before Grab, so that the time the transfer takes is not added to the start.
        const double asked = Since(start);
        TImage image = Grab(c, top);
        // What was reported before the picture came back is in it.
        while (auto* e = xcb_poll_for_queued_event(c)) {
            handle(e);
            free(e);
        }
        // Must follow the loop above, whose events set dirty again although the picture already
        // shows them. Events still on the socket are left for the main loop and lead to another
        // picture.
        dirty = false;
        // Pictures are compared by hash alone; the pixels are kept only if they are to be written
        // to gFrameFolder.
        shots.push_back({asked, std::hash<std::string_view>()(std::string_view(
                                    reinterpret_cast<const char*>(image.pixels.data()), image.pixels.size() * 4))});
        if (!gFrameFolder.empty())
            pictures.push_back(std::move(image));
    };
    while (Since(start) < 30) {
        // With a first whole paint at 0.40 s and the last paint at 0.55 s, watching ends just
        // after 1.05 s. A window that never stops painting is cut off at 2.40 s.
        if (firstWhole > 0 && (Since(start) - lastPaint > 0.5 || Since(start) > firstWhole + 2))
            break;
        // While a picture is due, only events already there are taken, so a burst of paints gets
        // one picture after its last event. Otherwise the wait is 50 ms, short enough to notice
        // the end condition.
        xcb_generic_event_t* e = desktop.NextEvent(dirty ? 0 : 0.05);
        if (e) {
            handle(e);
            free(e);
        } else if (dirty && top) {
            photograph();
        }
    }
    // Has to happen before the child is ended, as the window goes with it.
    if (top)
        photograph(); // the settled window
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    // Reaps the child and returns its own usage, so the peak memory of earlier runs does not mix
    // in.
    wait4(child, &status, 0, &usage);
    for (xcb_damage_damage_t d : {damage, topDamage})
        if (d)
            xcb_damage_destroy(c, d);
    xcb_flush(c);
    // Also guards the lines below: a whole paint implies a mapped window, hence a top and at least
    // one picture, so shots.size() - 1 cannot wrap.
    if (firstWhole == 0)
        Fail(program + " painted no whole main window within 30 seconds");
    // Walks back over the pictures equal to the last. For hashes A, B, C, C, C it stops at index
    // 2; for A, C, B, C at index 3, because the earlier C did not last.
    size_t settled = shots.size() - 1;
    while (settled > 0 && shots[settled - 1].hash == shots.back().hash)
        --settled;
    result.settled = shots[settled].time;
    if (gTrace)
        std::fprintf(stderr, "%s %.1f ms: settled (picture %zu of %zu)\n", name.c_str(), result.settled * 1e3,
                     settled + 1, shots.size());
    // The second picture of run 3, if settled, ends in -3-2-settled.ppm. Run 0 is the untimed
    // start.
    for (size_t k = 0; k < pictures.size(); ++k)
        WritePicture(pictures[k], gFrameFolder + "/" + name + "-" + std::to_string(run) + "-" + std::to_string(k + 1) +
                                      (k == settled ? "-settled" : "") + ".ppm");
    // Linux reports ru_maxrss in KiB.
    result.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return result;
}

} // namespace

void CompareStarts(TDesktop& desktop, int pairs, const TStartComparison& comparison)
{
    // The DAMAGE protocol requires the client to announce its version before it makes other
    // requests of the extension.
    auto* version =
        xcb_damage_query_version_reply(desktop.Connection, xcb_damage_query_version(desktop.Connection, 1, 1), nullptr);
    // This reply belongs to the connection and must not be freed, unlike version.
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(desktop.Connection, &xcb_damage_id);
    if (!version || !extension || !extension->present)
        Fail("the X server has no DAMAGE extension");
    free(version);
    // The server assigns event numbers to extensions when it runs, so the number has to be
    // computed from first_event.
    const int damageEvent = extension->first_event + XCB_DAMAGE_NOTIFY;
    const auto time = [&](bool program, int run) {
        return TimeStart(desktop, program ? comparison.program : comparison.limit, damageEvent, run,
                         comparison.minWidth, comparison.minHeight);
    };

    // One start of each, untimed: the files they read are in the cache for both.
    time(true, 0);
    time(false, 0);
    // Index 0 is the program, index 1 the limit.
    std::vector<double> settled[2], mapped[2], memory[2], paints[2];
    for (int p = 0; p < pairs; ++p) {
        for (int k = 0; k < 2; ++k) {
            // Pair 0 runs program, limit; pair 1 runs limit, program. A steady drift of the
            // machine thus favours neither side.
            const int side = (p % 2 == 0) == (k == 0) ? 0 : 1; // ABBA
            const TStart s = time(side == 0, p + 1);
            settled[side].push_back(s.settled);
            mapped[side].push_back(s.mapped);
            memory[side].push_back(s.peakMiB);
            paints[side].push_back(s.paints);
        }
        std::fprintf(stderr, "\rstarts: %d of %d pairs", p + 1, pairs);
    }
    std::fprintf(stderr, "\n");
    const std::string& sides = comparison.sides;
    AddPairs("start", "start to the settled window, " + sides, "ms", 1e3, settled[0], settled[1],
             comparison.startTarget);
    AddPairs("start_paints", "whole-window paints after the map, " + sides, "", 1, paints[0], paints[1],
             comparison.paintsTarget);
    AddPairs("start_memory", "peak memory of the start, " + sides, "MiB", 1, memory[0], memory[1],
             comparison.memoryTarget);
    // The target 0 makes this one information only, so it can never fail the benchmark.
    AddPairs("start_mapped", "start to the main window mapped, " + sides, "ms", 1e3, mapped[0], mapped[1], 0);
}

} // namespace zettlon::bench
