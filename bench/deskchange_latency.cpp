// deskchange_latency - how long one desk change takes on a real X server, from the hotkey to
// the moved windows and to the repainted pager. Prints figures; it is not a test.
//
//   deskchange_latency [--windows 50,200] [--changes 30]
//
// For each window count: a private Xvfb, three xclocks (foreign windows) and one PM process
// (pmmany) with the rest of the windows, spread over a 3 by 3 desktop, and Zevrindo copied with its hook
// library into a directory of its own with a ZEVRINDO.INI written there (no first-start boxes).
// Then Ctrl+Alt with grey Right and grey Left alternately through XTEST, the keyboard focus in
// one of the PM windows. For each change it takes the time from the key press to
//  - "windows moved": the ConfigureNotify (root SubstructureNotify) that put the last of the
//    watched top-level windows at its new place;
//  - "pager painted": the pager client's last DamageNotify of that change, the change being over
//    when the client got no damage for 250 ms.
// Bench code, like test code, talks to the X server through xcb directly.
#include "harness.h"

#include <X11/keysym.h>
#include <fcntl.h>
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
#include <mutex>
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

constexpr int kClocks = 3;
constexpr auto kQuiet = std::chrono::milliseconds(250);

double msBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Top-level windows (children of the root) by their WM_NAME, bottom to top.
std::vector<std::pair<uint32_t, std::string>> topLevels(xcb_connection_t* c, uint32_t root)
{
    std::vector<std::pair<uint32_t, std::string>> out;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    if (!tree)
        return out;
    const xcb_window_t* kids = xcb_query_tree_children(tree);
    const int n = xcb_query_tree_children_length(tree);
    std::vector<xcb_get_property_cookie_t> names;
    for (int i = 0; i < n; ++i)
        names.push_back(xcb_get_property(c, 0, kids[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 64));
    for (int i = 0; i < n; ++i) {
        xcb_get_property_reply_t* r = xcb_get_property_reply(c, names[static_cast<size_t>(i)], nullptr);
        std::string name;
        if (r && r->format == 8)
            name.assign(static_cast<const char*>(xcb_get_property_value(r)),
                        static_cast<size_t>(xcb_get_property_value_length(r)));
        std::free(r);
        out.emplace_back(kids[i], name);
    }
    std::free(tree);
    return out;
}

std::vector<uint32_t> children(xcb_connection_t* c, uint32_t win)
{
    std::vector<uint32_t> out;
    if (xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, win), nullptr)) {
        const xcb_window_t* kids = xcb_query_tree_children(tree);
        out.assign(kids, kids + xcb_query_tree_children_length(tree));
        std::free(tree);
    }
    return out;
}

// The pager client: the child of class "Zevrindo" of a top-level window named "Zevrindo".
uint32_t findPagerClient(Client& client)
{
    for (const auto& [win, name] : topLevels(client.connection(), client.root())) {
        if (name != "Zevrindo")
            continue;
        for (uint32_t c : children(client.connection(), win))
            if (client.propertyString(c, "_PMX_CLASS") == "Zevrindo" && client.viewable(c))
                return c;
    }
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
        const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_damage_id);
        if (!ext || !ext->present)
            throw std::runtime_error("the X server has no DAMAGE extension");
        damageNotify_ = static_cast<uint8_t>(ext->first_event + XCB_DAMAGE_NOTIFY);
        std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
        xcb_damage_create(c, xcb_generate_id(c), pager, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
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
                } else if (type == damageNotify_) {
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

// A fresh directory with Zevrindo, its hook library and a configuration file; removed again.
class ProgramDir {
public:
    ProgramDir()
    {
        std::string tmpl = (fs::temp_directory_path() / "zevrindo-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data()))
            throw std::runtime_error("no temporary directory");
        dir_ = tmpl;
        fs::copy_file(pmx::testing::programPath("Zevrindo"), dir_ + "/Zevrindo");
        fs::copy_file(pmx::testing::programPath("zevrindo.so"), dir_ + "/zevrindo.so");
        // No WPS in this session, so no warning box; everything else at its default.
        std::ofstream(dir_ + "/ZEVRINDO.INI", std::ios::binary) << "HoldWPS=0\r\n";
    }
    ~ProgramDir()
    {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
};

struct Sample {
    double moved = -1;  // ms, -1 when not every watched window moved
    double pager = -1;  // ms, -1 when the pager was not drawn
};

struct Result {
    int windows = 0;  // watched windows (PM and foreign)
    std::vector<Sample> samples;
};

// Runs the whole scenario with windows top-level windows (all but the clocks in pmmany) and
// returns its samples.
Result measure(int windows, int changes)
{
    const int pmWindows = std::max(1, windows - kClocks);
    pmx::testing::XServer server;
    const std::string display = server.display();
    setenv("DISPLAY", display.c_str(), 1);
    Client input(display);

    Process many = Process::start({pmx::testing::programPath("pmmany"), std::to_string(pmWindows)});
    if (!waitUntil([&] { return many.stdoutText().find("ready") != std::string::npos; }, 60000))
        throw std::runtime_error("pmmany did not come up: " + many.stderrText());
    std::vector<Process> clocks;
    // One clock on the screen, the others on the desks to the right and below.
    const char* places[kClocks] = {"120x120+860+40", "120x120+1884+40", "120x120+860+808"};
    for (int i = 0; i < kClocks; ++i)
        clocks.push_back(Process::start({"xclock", "-geometry", places[i], "-title", "Clock " + std::to_string(i + 1)}));

    std::vector<uint32_t> watched;
    uint32_t focusTarget = 0;
    const size_t expected = static_cast<size_t>(pmWindows + kClocks);
    waitUntil([&] {
        watched.clear();
        for (const auto& [win, name] : topLevels(input.connection(), input.root()))
            if ((name.rfind("Window ", 0) == 0 || name.rfind("Clock ", 0) == 0) && input.viewable(win)) {
                watched.push_back(win);
                if (name == "Window 1")
                    focusTarget = win;
            }
        return watched.size() == expected;
    }, 30000, 50);
    if (watched.size() != expected || !focusTarget)
        throw std::runtime_error("not all windows came up");

    ProgramDir dir;
    Process pager = Process::start({dir.dir() + "/Zevrindo"}, {}, dir.dir());
    uint32_t pagerClient = 0;
    if (!waitUntil([&] { return (pagerClient = findPagerClient(input)) != 0; }, 30000, 50))
        throw std::runtime_error("no pager: " + pager.stdoutText() + pager.stderrText());

    Watch watch(display, watched, pagerClient);
    auto quiet = [&](Clock::time_point since) {
        return waitUntil([&] {
            const auto last = watch.lastDamage();
            return last > since && Clock::now() - last > kQuiet;
        }, 10000, 5);
    };
    quiet(Clock::time_point{});

    // The keyboard focus into a PM window on the screen: a click on its client area.
    auto g = input.geometry(focusTarget);
    input.click(g->x + g->width / 2, g->y + g->height / 2 + 10);
    waitUntil([&] {
        xcb_get_input_focus_reply_t* f =
            xcb_get_input_focus_reply(input.connection(), xcb_get_input_focus(input.connection()), nullptr);
        uint32_t w = f ? f->focus : 0;
        std::free(f);
        while (w && w != focusTarget && w != input.root()) {
            xcb_query_tree_reply_t* t =
                xcb_query_tree_reply(input.connection(), xcb_query_tree(input.connection(), w), nullptr);
            w = t ? t->parent : 0;
            std::free(t);
        }
        return w == focusTarget;
    }, 5000);

    Result result;
    result.windows = static_cast<int>(watched.size());
    input.keyDown(XK_Control_L);
    input.keyDown(XK_Alt_L);
    for (int i = 0; i < changes; ++i) {
        const uint32_t key = i % 2 == 0 ? XK_Right : XK_Left;
        const auto before = watch.positions();
        Sample s;
        Clock::time_point lastMove{};
        const auto t0 = Clock::now();
        input.keyDown(key);
        input.keyUp(key);
        if (waitUntil([&] { return watch.moved(before, &lastMove) == before.size(); }, 10000, 1))
            s.moved = msBetween(t0, lastMove);
        if (quiet(t0))
            s.pager = msBetween(t0, watch.lastDamage());
        result.samples.push_back(s);
    }
    input.keyUp(XK_Alt_L);
    input.keyUp(XK_Control_L);
    return result;
}

// The nearest-rank percentile p (0 to 100) of the measured values; -1 when there are none.
double percentile(std::vector<double> v, double p)
{
    v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return x < 0; }), v.end());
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
        out.push_back(std::atoi(item.c_str()));
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<int> counts{50, 200};
    int changes = 30;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string opt = argv[i];
        if (opt == "--windows")
            counts = parseList(argv[i + 1]);
        else if (opt == "--changes")
            changes = std::max(1, std::atoi(argv[i + 1]));
        else {
            std::fprintf(stderr, "usage: %s [--windows 50,200] [--changes 30]\n", argv[0]);
            return 2;
        }
    }

    std::printf("Desk change latency: private Xvfb 1024x768, 3 by 3 desks, Ctrl+Alt+grey Right/Left\n"
                "through XTEST alternately, %d changes per row; focus in a PM window.\n"
                "  moved: key press to the ConfigureNotify that put the last watched top-level window\n"
                "         at its new place (watched: the PM windows of pmmany and %d xclocks)\n"
                "  pager: key press to the pager client's last DamageNotify of the change\n"
                "         (the change counts as over after %lld ms without damage)\n\n",
                changes, kClocks, static_cast<long long>(kQuiet.count()));
    std::printf("%8s %8s %12s %10s %12s %10s %8s\n", "windows", "changes", "moved med", "moved p90", "pager med",
                "pager p90", "missed");
    int status = 0;
    for (int n : counts) {
        try {
            Result r = measure(n, changes);
            std::vector<double> moved, pager;
            int missed = 0;
            for (const Sample& s : r.samples) {
                moved.push_back(s.moved);
                pager.push_back(s.pager);
                missed += s.moved < 0 || s.pager < 0;
            }
            std::printf("%8d %8zu %9.2f ms %7.2f ms %9.2f ms %7.2f ms %8d\n", r.windows, r.samples.size(),
                        percentile(moved, 50), percentile(moved, 90), percentile(pager, 50),
                        percentile(pager, 90), missed);
        } catch (const std::exception& e) {
            std::printf("%8d  failed: %s\n", n, e.what());
            status = 1;
        }
        std::fflush(stdout);
    }
    return status;
}
