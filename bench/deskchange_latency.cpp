// deskchange_latency - one desk change side by side on real X servers: FVWM's page change,
// Zevrindo's desk change and the floor of raw moves by one client. Prints figures; it is not a
// test.
//
//   deskchange_latency [--windows 50,200] [--settled 50,100,200,256] [--changes 30] [--idle 60]
//                      [--focus-clock] [--beside openbox,fluxbox,i3,fvwm3] [--beside-windows 50]
//
// For each window count and system: a private Xvfb (1024x768) with that many xclocks spread
// over a 3 by 3 desktop (the screen is the top-left desk), and one of
//  - fvwm:     FVWM 2 (fvwm2) with 3 by 3 pages, Ctrl+Alt+arrows bound to a page change;
//  - zevrindo: Zevrindo with its hook library in a directory of its own, default settings;
//  - frames:   the same Zevrindo with the PM desktop managing the display (pmdesktop): every
//              clock is an X program in a PM frame of the desktop, moved as that frame;
//  - raw:      no window manager; this program moves every clock itself on a connection of its
//              own, one ConfigureWindow each, one flush (the floor of a desk change);
//  - grabbed:  the same raw moves inside a server grab;
//  - beside:   Zevrindo beside another window manager from Debian's packages (--beside, each with
//              --beside-windows clocks): openbox, fluxbox, i3 (every window floating) and fvwm3
//              with their own configurations, the pager's hotkeys on Ctrl+Shift (where none of
//              them binds a key). A manager that keeps windows on the screen cannot be paged:
//              Zevrindo says so at its start, and the row says so instead of figures.
// The systems of one window count are set up side by side, each on its own server, and then
// take turns, one change each (who starts goes round), so that what else the machine does at a
// moment weighs on all of them alike.
// FVWM and Zevrindo get Ctrl+Alt+grey Right and Ctrl+Alt+grey Left alternately through XTEST
// ("away" and "back"), the pointer resting on the root where no window is and the keyboard
// focus where X starts it (PointerRoot): nobody clicked anything (--focus-clock: the focus on
// the first clock instead).
// For each change it takes the time from the key press (raw: from the first request) to
//  - moved:   the ConfigureNotify, seen by an independent client through SubstructureNotify on
//             the root, that put the last of the watched top-level windows (the clocks or their
//             frames) at its new place;
//  - settled: (Zevrindo) the pager client's last DamageNotify of that change, the change being
//             over once the client got no damage for 250 ms.
// The settled time is also measured for the --settled counts, to show how it grows. Last, the
// idle cost of Zevrindo over --idle seconds with the edge monitor polling every 100 ms: CPU of
// one core, wakeups (context switches of all its threads) per second, resident memory.
// Bench code, like test code, talks to the X server through xcb directly.
#include "harness.h"

#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using pmx::testing::Client;
using pmx::testing::Process;
using pmx::testing::waitUntil;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto kQuiet = std::chrono::milliseconds(250);
constexpr int kScreenCx = 1024, kScreenCy = 768;
constexpr int kClockSize = 90;
// Where the pointer rests: the top-right corner of the screen, where no clock ever stands.
constexpr int kRestX = kScreenCx - 6, kRestY = 6;

enum class System { Fvwm, Zevrindo, Raw, Grabbed, Frames, Beside };
const char* systemName(System s)
{
    switch (s) {
    case System::Fvwm: return "FVWM";
    case System::Zevrindo: return "Zevrindo";
    case System::Raw: return "raw moves";
    case System::Grabbed: return "raw, grabbed";
    case System::Frames: return "Zevrindo, PM frames";
    case System::Beside: return "Zevrindo beside a window manager";
    }
    return "";
}

double msBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

std::vector<uint32_t> children(xcb_connection_t* c, uint32_t win, uint32_t* parent = nullptr)
{
    std::vector<uint32_t> out;
    if (xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, win), nullptr)) {
        const xcb_window_t* kids = xcb_query_tree_children(tree);
        out.assign(kids, kids + xcb_query_tree_children_length(tree));
        if (parent)
            *parent = tree->parent;
        std::free(tree);
    }
    return out;
}

// The child of the root that holds win (win itself when no window manager framed it).
uint32_t topLevelOf(xcb_connection_t* c, uint32_t root, uint32_t win)
{
    for (int depth = 0; depth < 16 && win; ++depth) {
        uint32_t parent = 0;
        children(c, win, &parent);
        if (parent == root || parent == 0)
            return win;
        win = parent;
    }
    return 0;
}

// The pager client: the child of class "Zevrindo" of a window named "Zevrindo" (a top-level
// window, or one inside another window manager's frame).
uint32_t findPagerClient(Client& client)
{
    for (uint32_t win : client.findWindows("Zevrindo"))
        for (uint32_t c : children(client.connection(), win))
            if (client.propertyString(c, "_PMX_CLASS") == "Zevrindo" && client.viewable(c))
                return c;
    return 0;
}

// Watches, on a connection of its own and in a thread of its own, where the watched top-level
// windows are (ConfigureNotify through SubstructureNotify on the root) and when the pager
// client is drawn into (DamageNotify).
class Watch {
public:
    Watch(const std::string& display, const std::vector<uint32_t>& windows, uint32_t pager)
        : client_(display)
    {
        xcb_connection_t* c = client_.connection();
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, client_.root(), XCB_CW_EVENT_MASK, &mask);
        if (pager) {
            const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_damage_id);
            if (!ext || !ext->present)
                throw std::runtime_error("the X server has no DAMAGE extension");
            damageNotify_ = static_cast<uint8_t>(ext->first_event + XCB_DAMAGE_NOTIFY);
            std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
            xcb_damage_create(c, xcb_generate_id(c), pager, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        }
        std::vector<xcb_get_geometry_cookie_t> cookies;
        for (uint32_t w : windows)
            cookies.push_back(xcb_get_geometry(c, w));
        for (size_t i = 0; i < windows.size(); ++i)
            if (xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, cookies[i], nullptr)) {
                x_[windows[i]] = g->x;
                std::free(g);
            }
        thread_ = std::thread([this] { run(); });
    }
    ~Watch()
    {
        stop_ = true;
        thread_.join();
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    // The x of every watched window as last reported.
    std::map<uint32_t, int> positions()
    {
        std::lock_guard lock(m_);
        return x_;
    }
    // How many windows stand elsewhere than in before, and when the last of them moved.
    size_t moved(const std::map<uint32_t, int>& before, Clock::time_point* last)
    {
        std::lock_guard lock(m_);
        size_t n = 0;
        for (const auto& [w, x] : before)
            if (x_[w] != x) {
                ++n;
                *last = std::max(*last, movedAt_[w]);
            }
        return n;
    }
    // The time of the last damage to the pager client (epoch when none yet).
    Clock::time_point lastDamage()
    {
        std::lock_guard lock(m_);
        return lastDamage_;
    }

private:
    void run()
    {
        xcb_connection_t* c = client_.connection();
        xcb_flush(c);
        pollfd pfd{xcb_get_file_descriptor(c), POLLIN, 0};
        while (!stop_ && !xcb_connection_has_error(c)) {
            ::poll(&pfd, 1, 20);
            while (xcb_generic_event_t* ev = xcb_poll_for_event(c)) {
                const auto now = Clock::now();
                const uint8_t type = ev->response_type & 0x7f;
                std::lock_guard lock(m_);
                if (type == XCB_CONFIGURE_NOTIFY) {
                    auto* cn = reinterpret_cast<xcb_configure_notify_event_t*>(ev);
                    auto it = x_.find(cn->window);
                    if (it != x_.end() && it->second != cn->x) {
                        it->second = cn->x;
                        movedAt_[cn->window] = now;
                    }
                } else if (damageNotify_ && type == damageNotify_) {
                    lastDamage_ = now;
                }
                std::free(ev);
            }
        }
    }

    Client client_;
    uint8_t damageNotify_ = 0;
    std::mutex m_;
    std::map<uint32_t, int> x_;
    std::map<uint32_t, Clock::time_point> movedAt_;
    Clock::time_point lastDamage_{};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A fresh directory, removed again.
class TempDir {
public:
    TempDir()
    {
        std::string tmpl = (fs::temp_directory_path() / "zevrindo-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data()))
            throw std::runtime_error("no temporary directory");
        dir_ = tmpl;
    }
    ~TempDir()
    {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
};

// Zevrindo and its hook library in a directory of their own, with a configuration file that
// keeps every setting at its default (edge monitor polling every 100 ms) but the WPS warning.
// More lines (CR LF each) go into the file after those.
void installZevrindo(const std::string& dir, const std::string& more = "")
{
    fs::copy_file(pmx::testing::programPath("Zevrindo"), dir + "/Zevrindo");
    fs::copy_file(pmx::testing::programPath("zevrindo.so"), dir + "/zevrindo.so");
    std::ofstream(dir + "/ZEVRINDO.INI", std::ios::binary) << "HoldWPS=0\r\nSleepTime=100\r\n" << more;
}

// FVWM's configuration: 3 by 3 pages, no edge scrolling, windows where they ask to be, and
// Ctrl+Alt+arrows to change the page by one screen.
void writeFvwmConfig(const std::string& path)
{
    std::ofstream(path) << "DesktopSize 3x3\n"
                           "EdgeScroll 0 0\n"
                           "EdgeResistance 0\n"
                           "Style * UsePPosition\n"
                           "Key Right A CM Scroll 100 0\n"
                           "Key Left A CM Scroll -100 0\n"
                           "Key Up A CM Scroll 0 -100\n"
                           "Key Down A CM Scroll 0 100\n";
}

std::string fvwmProgram()
{
    for (const char* p : {"/usr/bin/fvwm2", "/usr/bin/fvwm"})
        if (access(p, X_OK) == 0)
            return p;
    return "";
}

// Zevrindo's word at its start where the window manager keeps windows on the screen.
const char* const kNoPaging =
    "The window manager keeps windows on the screen: it cannot be paged by moving windows\n"
    "Zevrindo moves no windows and leaves every window where it is";

// Another window manager with a configuration of the bench's own in home: the argument vector.
std::vector<std::string> managerCommand(const std::string& name, const std::string& home)
{
    if (name == "i3") {
        std::ofstream(home + "/i3.conf") << "# i3 config file (v4)\nfont pango:monospace 8\n"
                                            "for_window [class=\".*\"] floating enable\n";
        return {"i3", "-c", home + "/i3.conf"};
    }
    if (name == "fvwm3") {
        std::ofstream(home + "/fvwm.conf") << "Style * MwmDecor, MwmFunctions, UsePPosition\n";
        return {"fvwm3", "-f", home + "/fvwm.conf"};
    }
    if (name == "openbox")
        return {"openbox", "--sm-disable"};
    return {name};
}

// The EWMH check window of a running window manager, 0 while none announced itself.
bool managerAnnounced(Client& client)
{
    auto check = client.propertyCardinals(client.root(), "_NET_SUPPORTING_WM_CHECK");
    return !check.empty() && client.geometry(check[0]).has_value();
}

struct Sample {
    double moved = -1;    // ms, -1 when not every watched window moved
    double settled = -1;  // ms, -1 when not measured or the pager was not drawn
};

struct Run {
    std::vector<Sample> away, back;
    bool kept = false;  // the window manager keeps windows on the screen: nothing was paged
};

// Moves every window by dx on this connection, in a server grab when grabbed.
void rawMoves(xcb_connection_t* c, const std::vector<uint32_t>& windows, std::map<uint32_t, int>& x, int dx,
              bool grabbed)
{
    if (grabbed)
        xcb_grab_server(c);
    for (uint32_t w : windows) {
        x[w] += dx;
        const uint32_t value = static_cast<uint32_t>(static_cast<int32_t>(x[w]));
        xcb_configure_window(c, w, XCB_CONFIG_WINDOW_X, &value);
    }
    if (grabbed)
        xcb_ungrab_server(c);
    xcb_flush(c);
}

// Starts count clocks spread over the nine desks, a desk after another, and waits for them.
std::vector<uint32_t> startClocks(Client& input, int count, std::vector<Process>& clocks)
{
    for (int i = 0; i < count; ++i) {
        const int desk = i % 9, slot = i / 9;
        const int x = (desk % 3) * kScreenCx + 20 + (slot % 8) * (kClockSize + 10);
        const int y = (desk / 3) * kScreenCy + 40 + (slot / 8 % 6) * (kClockSize + 20);
        std::ostringstream geometry;
        geometry << kClockSize << "x" << kClockSize << "+" << x << "+" << y;
        clocks.push_back(Process::start({"xclock", "-geometry", geometry.str(), "-title", "Clock " + std::to_string(i)}));
    }
    std::vector<uint32_t> found;
    waitUntil([&] {
        found.clear();
        for (uint32_t win : children(input.connection(), input.root()))
            if (input.name(win).rfind("Clock ", 0) == 0 && input.viewable(win))
                found.push_back(win);
        return found.size() == static_cast<size_t>(count);
    }, 60000, 100);
    if (found.size() != static_cast<size_t>(count))
        throw std::runtime_error("not all clocks came up");
    return found;
}

// The idle cost of a process over a time: CPU of one core, wakeups per second (and per thread),
// resident memory.
struct Idle {
    double cpuPercent = -1, wakeupsPerSecond = -1, rssMb = -1;
    std::string perThread;  // "tid:wakeups/s ..." of the threads that woke
};

// user + system time in clock ticks, and the context switches of all threads of pid (each
// thread's in perThread).
bool processCounters(pid_t pid, unsigned long long& ticks, unsigned long long& switches, double& rssMb,
                     std::map<std::string, unsigned long long>* perThread = nullptr)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t paren = text.rfind(')');
    if (paren == std::string::npos)
        return false;
    std::istringstream fields(text.substr(paren + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::stoull(field);
        if (i == 15)
            stime = std::stoull(field);
    }
    ticks = utime + stime;
    switches = 0;
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream status(task.path() / "status");
        unsigned long long mine = 0;
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                mine += std::stoull(line.substr(line.find(':') + 1));
        switches += mine;
        if (perThread)
            (*perThread)[task.path().filename().string()] = mine;
    }
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            rssMb = std::stod(line.substr(6)) / 1024.0;
    return true;
}

Idle measureIdle(pid_t pid, int seconds)
{
    Idle idle;
    unsigned long long t0 = 0, s0 = 0, t1 = 0, s1 = 0;
    double rss = -1;
    std::map<std::string, unsigned long long> before, after;
    if (!processCounters(pid, t0, s0, rss, &before))
        return idle;
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    if (!processCounters(pid, t1, s1, rss, &after))
        return idle;
    for (const auto& [tid, n] : after)
        if (n > before[tid]) {
            char buf[64];
            std::snprintf(buf, sizeof buf, " %s:%.1f", tid.c_str(), static_cast<double>(n - before[tid]) / elapsed);
            idle.perThread += buf;
        }
    idle.cpuPercent = 100.0 * static_cast<double>(t1 - t0) / static_cast<double>(sysconf(_SC_CLK_TCK)) / elapsed;
    idle.wakeupsPerSecond = static_cast<double>(s1 - s0) / elapsed;
    idle.rssMb = rss;
    return idle;
}

// One system with count clocks on a server of its own, set up and ready to change desks: the
// clocks, the program (window manager or Zevrindo), the watch. Several are made one after
// another, and then take turns, one change each, so that whatever else the machine does at a
// moment weighs on every system alike. focusClock gives the first clock the keyboard focus;
// manager names the window manager Zevrindo runs beside (System::Beside).
class Session {
public:
    Session(System system, int count, bool focusClock, const std::string& manager = "")
        : system_(system), display_(server_.display()), input_(display_)
    {
        setenv("DISPLAY", display_.c_str(), 1);
        clockWindows_ = startClocks(input_, count, clocks_);
        // Managed once every clock sits in a frame (no longer a child of the root itself).
        auto clocksFramed = [&] {
            return waitUntil([&] {
                for (uint32_t w : clockWindows_)
                    if (topLevelOf(input_.connection(), input_.root(), w) == w)
                        return false;
                return true;
            }, 60000, 100);
        };
        if (system == System::Frames) {
            desktop_.emplace(Process::start({pmx::testing::programPath("pmdesktop")}));
            if (!clocksFramed())
                throw std::runtime_error("the desktop did not frame the clocks: " + desktop_->stderrText());
        }
        if (system == System::Beside) {
            otherManager_.emplace(Process::start(managerCommand(manager, dir_.dir()),
                                                 {{"HOME", dir_.dir()}, {"XDG_CONFIG_HOME", dir_.dir() + "/.config"}}));
            if (!waitUntil([&] { return managerAnnounced(input_); }, 30000, 50) || !clocksFramed())
                throw std::runtime_error(manager + " did not frame the clocks: " + otherManager_->stderrText());
            installZevrindo(dir_.dir(), "Hotkey-CONTROL=1\r\nHotkey-SHIFT=1\r\n");
            program_.emplace(Process::start({dir_.dir() + "/Zevrindo"}, {}, dir_.dir()));
            bool kept = false;
            if (!waitUntil([&] {
                    kept = !input_.findWindows(kNoPaging).empty();
                    return kept || (pagerClient_ = findPagerClient(input_)) != 0;
                }, 30000, 50))
                throw std::runtime_error("no pager: " + program_->stdoutText() + program_->stderrText());
            if (kept) {
                run_.kept = true;
                return;
            }
        }
        if (system == System::Fvwm) {
            writeFvwmConfig(dir_.dir() + "/fvwm.conf");
            program_.emplace(Process::start({fvwmProgram(), "-f", dir_.dir() + "/fvwm.conf"}, {{"HOME", dir_.dir()}}));
            if (!clocksFramed())
                throw std::runtime_error("FVWM did not frame the clocks");
        } else if (system == System::Zevrindo || system == System::Frames) {
            installZevrindo(dir_.dir());
            program_.emplace(Process::start({dir_.dir() + "/Zevrindo"}, {}, dir_.dir()));
            if (!waitUntil([&] { return (pagerClient_ = findPagerClient(input_)) != 0; }, 30000, 50))
                throw std::runtime_error("no pager: " + program_->stdoutText() + program_->stderrText());
        }
        std::vector<uint32_t> watched;
        for (uint32_t w : clockWindows_)
            watched.push_back(topLevelOf(input_.connection(), input_.root(), w));
        input_.movePointer(kRestX, kRestY);
        if (focusClock) {
            xcb_set_input_focus(input_.connection(), XCB_INPUT_FOCUS_POINTER_ROOT, clockWindows_.front(),
                                XCB_CURRENT_TIME);
            xcb_flush(input_.connection());
        }

        watch_ = std::make_unique<Watch>(display_, watched, pagerClient_);
        if (pagerClient_)
            quiet(Clock::time_point{});
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(500));

        mover_ = std::make_unique<Client>(display_);  // the raw moves' own connection
        rawX_ = watch_->positions();
        keys_ = system != System::Raw && system != System::Grabbed;
        // Beside another manager the hotkeys go on Ctrl+Shift, which none of them binds (openbox
        // and fluxbox change their own workspaces with Ctrl+Alt+arrows).
        second_ = system == System::Beside ? XK_Shift_L : XK_Alt_L;
        if (keys_) {
            input_.keyDown(XK_Control_L);
            input_.keyDown(second_);
        }
    }
    ~Session()
    {
        if (keys_) {
            input_.keyUp(second_);
            input_.keyUp(XK_Control_L);
        }
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    System system() const { return system_; }
    // The window manager keeps windows on the screen: nothing can be paged.
    bool kept() const { return run_.kept; }
    const Run& run() const { return run_; }

    // The next change, away and back in turn; throws when the first one moved not every window.
    void change()
    {
        const bool away = done_++ % 2 == 0;
        const auto before = watch_->positions();
        Sample s;
        Clock::time_point lastMove{};
        const auto t0 = Clock::now();
        if (keys_) {
            const uint32_t key = away ? XK_Right : XK_Left;
            input_.keyDown(key);
            input_.keyUp(key);
        } else {
            rawMoves(mover_->connection(), clockWindows_, rawX_, away ? -kScreenCx : kScreenCx,
                     system_ == System::Grabbed);
        }
        if (waitUntil([&] { return watch_->moved(before, &lastMove) == before.size(); }, 10000, 1))
            s.moved = msBetween(t0, lastMove);
        else if (done_ == 1)
            throw std::runtime_error("the first change moved not every window");
        if (pagerClient_) {
            if (quiet(t0))
                s.settled = msBetween(t0, watch_->lastDamage());
        } else {
            // Let the clocks' redraws and the window manager's work end before the next change.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        (away ? run_.away : run_.back).push_back(s);
    }

    // The program's idle cost over seconds, once the pager is quiet.
    Idle idle(int seconds)
    {
        if (!program_)
            return Idle{};
        if (pagerClient_)
            quiet(Clock::now());
        return measureIdle(program_->pid(), seconds);
    }

private:
    // Waits until the pager got no damage for kQuiet after since.
    bool quiet(Clock::time_point since)
    {
        return waitUntil([&] {
            const auto last = watch_->lastDamage();
            return last > since && Clock::now() - last > kQuiet;
        }, 10000, 5);
    }

    System system_;
    pmx::testing::XServer server_;
    std::string display_;
    Client input_;
    TempDir dir_;
    std::vector<Process> clocks_;
    std::vector<uint32_t> clockWindows_;
    std::optional<Process> desktop_;
    std::optional<Process> otherManager_;
    std::optional<Process> program_;
    uint32_t pagerClient_ = 0;
    std::unique_ptr<Watch> watch_;
    std::unique_ptr<Client> mover_;
    std::map<uint32_t, int> rawX_;
    bool keys_ = false;
    uint32_t second_ = XK_Alt_L;
    int done_ = 0;
    Run run_;
};

// Runs one system with count clocks on its own: changes desk changes each way.
Run measure(System system, int count, int changes, bool focusClock, const std::string& manager = "")
{
    Session session(system, count, focusClock, manager);
    for (int i = 0; !session.kept() && i < 2 * changes; ++i)
        session.change();
    return session.run();
}

// Runs the systems with count clocks side by side: every one set up, then one change of each
// in turn (who starts goes round), changes each way. The Zevrindo session measures the idle
// cost afterwards when idleSeconds > 0, alone. A system that fails is said on stderr and left
// out; status becomes 1.
std::map<System, Run> sideBySide(const std::vector<System>& systems, int count, int changes, bool focusClock,
                                 int idleSeconds, Idle* idle, int& status)
{
    std::vector<std::unique_ptr<Session>> sessions;
    for (System s : systems) {
        try {
            sessions.push_back(std::make_unique<Session>(s, count, focusClock));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%d windows, %s: failed: %s\n", count, systemName(s), e.what());
            status = 1;
        }
    }
    std::map<System, Run> runs;
    for (int i = 0; i < 2 * changes && !sessions.empty(); ++i) {
        // Both ways of a round in the same order: the first of a round goes round every two.
        const size_t first = static_cast<size_t>(i / 2) % sessions.size();
        for (size_t k = 0; k < sessions.size(); ++k) {
            std::unique_ptr<Session>& session = sessions[(first + k) % sessions.size()];
            if (!session)
                continue;
            try {
                session->change();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%d windows, %s: failed: %s\n", count, systemName(session->system()), e.what());
                status = 1;
                session.reset();
            }
        }
    }
    for (std::unique_ptr<Session>& session : sessions)
        if (session)
            runs[session->system()] = session->run();
    if (idle && idleSeconds > 0) {
        std::unique_ptr<Session> zevrindo;
        for (std::unique_ptr<Session>& session : sessions)
            if (session && session->system() == System::Zevrindo)
                zevrindo = std::move(session);
        sessions.clear();
        if (zevrindo)
            *idle = zevrindo->idle(idleSeconds);
    }
    return runs;
}

// The nearest-rank percentile p (0 to 100) of the measured values; -1 when there are none.
double percentile(const std::vector<Sample>& samples, double Sample::*field, double p)
{
    std::vector<double> v;
    for (const Sample& s : samples)
        if (s.*field >= 0)
            v.push_back(s.*field);
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    size_t rank = static_cast<size_t>(p / 100.0 * static_cast<double>(v.size()) + 0.999999);
    return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

std::vector<int> parseList(const std::string& text)
{
    std::vector<int> out;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');)
        if (int n = std::atoi(item.c_str()); n > 0)
            out.push_back(n);
    return out;
}

std::string figure(double ms)
{
    char buf[32];
    if (ms < 0)
        return "-";
    std::snprintf(buf, sizeof buf, "%.1f", ms);
    return buf;
}

std::string ratio(double a, double b)
{
    char buf[32];
    if (a < 0 || b <= 0)
        return "-";
    std::snprintf(buf, sizeof buf, "%.2fx", a / b);
    return buf;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<int> counts{50, 200};
    std::vector<int> settledCounts{50, 100, 200, 256};
    int changes = 30;
    int idleSeconds = 60;
    bool focusClock = false;
    std::vector<std::string> besideManagers{"openbox", "fluxbox", "i3", "fvwm3"};
    int besideWindows = 50;
    for (int i = 1; i < argc; i += 2) {
        const std::string opt = argv[i];
        if (opt == "--focus-clock") {
            focusClock = true;
            --i;
        } else if (i + 1 >= argc) {
            std::fprintf(stderr, "%s needs a value\n", opt.c_str());
            return 2;
        } else if (opt == "--windows")
            counts = parseList(argv[i + 1]);
        else if (opt == "--settled")
            settledCounts = parseList(argv[i + 1]);
        else if (opt == "--changes")
            changes = std::max(1, std::atoi(argv[i + 1]));
        else if (opt == "--idle")
            idleSeconds = std::max(0, std::atoi(argv[i + 1]));
        else if (opt == "--beside") {
            besideManagers.clear();
            std::stringstream in(argv[i + 1]);
            for (std::string name; std::getline(in, name, ',');)
                if (name == "openbox" || name == "fluxbox" || name == "i3" || name == "fvwm3")
                    besideManagers.push_back(name);
        } else if (opt == "--beside-windows")
            besideWindows = std::max(1, std::atoi(argv[i + 1]));
        else {
            std::fprintf(stderr,
                         "usage: %s [--windows 50,200] [--settled 50,100,200,256] [--changes 30] [--idle 60]"
                         " [--focus-clock] [--beside openbox,fluxbox,i3,fvwm3] [--beside-windows 50]\n",
                         argv[0]);
            return 2;
        }
    }
    const bool haveFvwm = !fvwmProgram().empty();
    std::printf("Desk change side by side: a private Xvfb 1024x768 per run, N xclocks over 3 by 3 desks,\n"
                "%d changes each way (away: Ctrl+Alt+grey Right, back: Ctrl+Alt+grey Left, through XTEST;\n"
                "raw: this program's own moves). moved = key press to the last window's ConfigureNotify,\n"
                "settled = key press to the pager's last repaint (no damage for %lld ms after it).\n"
                "Milliseconds, median / 90th percentile.%s\n\n",
                changes, static_cast<long long>(kQuiet.count()),
                haveFvwm ? "" : " (no fvwm2 installed: scripts/bench installs Debian's fvwm)");

    struct Row {
        int windows;
        std::map<System, Run> runs;
    };
    std::vector<Row> rows;
    std::set<int> all(counts.begin(), counts.end());
    all.insert(settledCounts.begin(), settledCounts.end());
    int status = 0;
    Idle idle;
    bool idleDone = false;
    for (int n : all) {
        Row row{n, {}};
        const bool full = std::find(counts.begin(), counts.end(), n) != counts.end();
        std::vector<System> systems{System::Zevrindo};
        if (full) {
            if (haveFvwm)
                systems.push_back(System::Fvwm);
            systems.push_back(System::Raw);
            systems.push_back(System::Grabbed);
            if (fs::exists(pmx::testing::programPath("pmdesktop")))
                systems.push_back(System::Frames);
        }
        const bool measureIdleNow = !idleDone && idleSeconds > 0;
        row.runs = sideBySide(systems, n, changes, focusClock, measureIdleNow ? idleSeconds : 0,
                              measureIdleNow ? &idle : nullptr, status);
        idleDone = idleDone || (measureIdleNow && idle.cpuPercent >= 0);
        rows.push_back(std::move(row));
    }

    // Beside each other window manager, with FVWM's own paging of the same count for comparison.
    std::map<std::string, Run> beside;
    std::optional<Run> fvwmBeside;
    if (!besideManagers.empty()) {
        for (const Row& row : rows)
            if (row.windows == besideWindows && row.runs.count(System::Fvwm))
                fvwmBeside = row.runs.at(System::Fvwm);
        if (!fvwmBeside && haveFvwm) {
            try {
                fvwmBeside = measure(System::Fvwm, besideWindows, changes, focusClock);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%d windows, FVWM: failed: %s\n", besideWindows, e.what());
                status = 1;
            }
        }
        for (const std::string& name : besideManagers) {
            try {
                beside[name] = measure(System::Beside, besideWindows, changes, focusClock, name);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%d windows, Zevrindo beside %s: failed: %s\n", besideWindows, name.c_str(),
                             e.what());
                status = 1;
            }
        }
    }

    auto med = [](const Run& r, bool away, double Sample::*f) { return percentile(away ? r.away : r.back, f, 50); };
    auto p90 = [](const Run& r, bool away, double Sample::*f) { return percentile(away ? r.away : r.back, f, 90); };
    std::printf("%-8s %-5s %13s %13s %13s %13s %13s %13s | %9s %9s %9s %9s\n", "windows", "way", "FVWM", "Zevrindo",
                "raw moves", "raw, grabbed", "Z settled", "Z PM frames", "Z/FVWM", "Z/grab", "settl/Z",
                "ZF/FVWM");
    for (const Row& row : rows) {
        for (bool away : {true, false}) {
            std::string cells[6];
            double m[6] = {-1, -1, -1, -1, -1, -1};
            const System order[4] = {System::Fvwm, System::Zevrindo, System::Raw, System::Grabbed};
            for (int k = 0; k < 4; ++k) {
                auto it = row.runs.find(order[k]);
                if (it == row.runs.end()) {
                    cells[k] = "-";
                    continue;
                }
                m[k] = med(it->second, away, &Sample::moved);
                cells[k] = figure(m[k]) + " / " + figure(p90(it->second, away, &Sample::moved));
            }
            if (auto it = row.runs.find(System::Zevrindo); it != row.runs.end()) {
                m[4] = med(it->second, away, &Sample::settled);
                cells[4] = figure(m[4]) + " / " + figure(p90(it->second, away, &Sample::settled));
            } else {
                cells[4] = "-";
            }
            if (auto it = row.runs.find(System::Frames); it != row.runs.end()) {
                m[5] = med(it->second, away, &Sample::moved);
                cells[5] = figure(m[5]) + " / " + figure(p90(it->second, away, &Sample::moved));
            } else {
                cells[5] = "-";
            }
            std::printf("%-8d %-5s %13s %13s %13s %13s %13s %13s | %9s %9s %9s %9s\n", row.windows,
                        away ? "away" : "back", cells[0].c_str(), cells[1].c_str(), cells[2].c_str(),
                        cells[3].c_str(), cells[4].c_str(), cells[5].c_str(), ratio(m[1], m[0]).c_str(),
                        ratio(m[1], m[3]).c_str(), ratio(m[4], m[1]).c_str(), ratio(m[5], m[0]).c_str());
        }
    }
    std::printf("Ratios of medians: Z/FVWM Zevrindo's moved over FVWM's, Z/grab over the grabbed raw floor, settl/Z\n"
                "Zevrindo's settled over its moved, ZF/FVWM Zevrindo over PM frames over FVWM. Within a window\n"
                "count the systems took turns, one change each.\n");

    // How the settled time grows with the window count: per window, and from the smallest count
    // to the largest against what linear growth would give.
    std::vector<std::pair<int, Run>> zevrindoRuns;
    for (const Row& row : rows)
        if (auto it = row.runs.find(System::Zevrindo); it != row.runs.end())
            zevrindoRuns.emplace_back(row.windows, it->second);
    auto both = [](const Run& r) {
        std::vector<Sample> all = r.away;
        all.insert(all.end(), r.back.begin(), r.back.end());
        return all;
    };
    if (zevrindoRuns.size() >= 2) {
        std::printf("\nZevrindo's pager settled by window count (median / 90th percentile of both ways):\n");
        std::printf("%-8s %15s %13s %13s %13s\n", "windows", "settled", "per window", "moved", "settl/moved");
        for (const auto& [n, r] : zevrindoRuns) {
            const std::vector<Sample> all = both(r);
            const double settled = percentile(all, &Sample::settled, 50);
            const double moved = percentile(all, &Sample::moved, 50);
            char perWindow[32] = "-";
            if (settled >= 0)
                std::snprintf(perWindow, sizeof perWindow, "%.3f", settled / n);
            std::printf("%-8d %15s %13s %13s %13s\n", n,
                        (figure(settled) + " / " + figure(percentile(all, &Sample::settled, 90))).c_str(), perWindow,
                        figure(moved).c_str(), ratio(settled, moved).c_str());
        }
        const auto& [n0, r0] = zevrindoRuns.front();
        const auto& [n1, r1] = zevrindoRuns.back();
        const double s0 = percentile(both(r0), &Sample::settled, 50), s1 = percentile(both(r1), &Sample::settled, 50);
        const double k = static_cast<double>(n1) / n0;
        if (s0 > 0 && s1 > 0)
            std::printf("%d -> %d windows (%.2fx): settled %.2fx (linear growth %.2fx, quadratic %.2fx)\n", n0, n1, k,
                        s1 / s0, k, k * k);
    }
    if (!besideManagers.empty()) {
        auto cell = [&](const Run& r, bool away) {
            return figure(med(r, away, &Sample::moved)) + " / " + figure(p90(r, away, &Sample::moved));
        };
        std::printf("\nZevrindo beside another window manager, %d windows, hotkeys Ctrl+Shift+grey arrows: moved,\n"
                    "median / 90th percentile, beside FVWM's own paging of as many windows.\n",
                    besideWindows);
        std::printf("%-9s %15s %15s %15s %15s | %9s\n", "manager", "Zevrindo away", "Zevrindo back", "FVWM away",
                    "FVWM back", "Z/FVWM");
        const std::string fvwmAway = fvwmBeside ? cell(*fvwmBeside, true) : "-";
        const std::string fvwmBack = fvwmBeside ? cell(*fvwmBeside, false) : "-";
        for (const std::string& name : besideManagers) {
            auto it = beside.find(name);
            if (it == beside.end()) {
                std::printf("%-9s %15s %15s %15s %15s |\n", name.c_str(), "failed", "failed", fvwmAway.c_str(),
                            fvwmBack.c_str());
            } else if (it->second.kept) {
                std::printf("%-9s %31s %15s %15s |\n", name.c_str(), "keeps windows on the screen:",
                            fvwmAway.c_str(), fvwmBack.c_str());
                std::printf("%-9s %31s\n", "", "not paged (Zevrindo says so)");
            } else {
                const double z = med(it->second, true, &Sample::moved);
                const double f = fvwmBeside ? med(*fvwmBeside, true, &Sample::moved) : -1;
                std::printf("%-9s %15s %15s %15s %15s | %9s\n", name.c_str(), cell(it->second, true).c_str(),
                            cell(it->second, false).c_str(), fvwmAway.c_str(), fvwmBack.c_str(),
                            ratio(z, f).c_str());
            }
        }
    }
    if (idleDone)
        std::printf("\nZevrindo idle over %d s (edge monitor every 100 ms): %.3f %% of one core, %.1f wakeups/s, "
                    "resident %.1f MB\n  wakeups/s by thread (id:rate):%s\n",
                    idleSeconds, idle.cpuPercent, idle.wakeupsPerSecond, idle.rssMb, idle.perThread.c_str());
    std::fflush(stdout);
    return status;
}
