// pmx beside another window manager from Debian's packages (one test binary per manager, the
// manager named by WM_UNDER_TEST): the desktop leaves the display to it, PM frames ask it for no
// decoration and start where they asked, and "Desktop" is the desktop at the bottom.
#include "wm_session.h"

#include <filesystem>
#include <fstream>

#ifndef WM_UNDER_TEST
#error "WM_UNDER_TEST names the window manager"
#endif

namespace {

using namespace wm_test;

// The manager, started with a configuration of the test's own in a home of its own.
class Manager {
public:
    explicit Manager(const std::string& name)
    {
        char pattern[] = "/tmp/wm-beside-XXXXXX";
        home_ = mkdtemp(pattern);
        std::vector<std::string> argv;
        if (name == "openbox") {
            argv = {"openbox", "--sm-disable"};
        } else if (name == "fluxbox") {
            argv = {"fluxbox"};
        } else if (name == "i3") {
            // Every window floating, as a pager needs.
            write("i3.conf", "# i3 config file (v4)\nfont pango:monospace 8\nfor_window [class=\".*\"] floating enable\n");
            argv = {"i3", "-c", home_ + "/i3.conf"};
        } else if (name == "fvwm3") {
            // fvwm honours _MOTIF_WM_HINTS only when told to.
            write("fvwm.conf", "Style * MwmDecor, MwmFunctions\n");
            argv = {"fvwm3", "-f", home_ + "/fvwm.conf"};
        }
        process_.emplace(Process::start(argv, {{"HOME", home_}}));
    }
    ~Manager()
    {
        process_.reset();
        std::error_code ec;
        std::filesystem::remove_all(home_, ec);
    }
    // True once the manager announced itself (EWMH check window) and manages windows: a probe
    // program (an xclock) gets its WM_STATE (a manager may announce itself before its
    // event loop runs).
    bool waitRunning(Client& client)
    {
        const bool announced = waitUntil([&] {
            auto check = client.propertyCardinals(client.root(), "_NET_SUPPORTING_WM_CHECK");
            return !check.empty() && client.geometry(check[0]).has_value();
        }, kWait);
        if (!announced) return false;
        Process probe = Process::start({"xclock", "-geometry", "40x40+10+10"});
        const bool managed = waitForClient(client, "XClock") != 0;
        return managed;
    }
    Process& process() { return *process_; }

private:
    void write(const std::string& file, const std::string& text) { std::ofstream(home_ + "/" + file) << text; }
    std::string home_;
    std::optional<Process> process_;
};

struct Beside : ::testing::Test {
    Client client;
    std::optional<Manager> manager;
    void SetUp() override
    {
        manager.emplace(WM_UNDER_TEST);
        ASSERT_TRUE(manager->waitRunning(client)) << manager->process().stderrText();
    }
};

TEST_F(Beside, PmFramesHaveOneTitleBarStartWhereTheyAskedAndDesktopIsTheDesktop)
{
    Ready desktop = startDesktop();
    ASSERT_NE(desktop.window, 0u) << desktop.line;
    EXPECT_NE(desktop.line.find("beside"), std::string::npos) << desktop.line;
    auto type = client.propertyCardinals(desktop.window, "_NET_WM_WINDOW_TYPE");
    ASSERT_EQ(type.size(), 1u);
    EXPECT_EQ(type[0], client.atom("_NET_WM_WINDOW_TYPE_DESKTOP"));

    Ready sample = startReady({programPath("pmsample"), "Beside a manager", "--pos", "300", "200", "320", "200"});
    ASSERT_NE(sample.window, 0u);
    // The class is the program's name, not a platform's.
    EXPECT_EQ(client.propertyString(sample.window, "WM_CLASS"), std::string("pmsample\0Pmsample\0", 18));
    // Where it asked (PM: lower-left corner at 300, 200), and the manager's frame around it adds
    // nothing: PM draws the only title bar.
    uint32_t top = 0;
    EXPECT_TRUE(waitUntil([&] {
        auto g = client.geometry(sample.window);
        top = topLevelOf(client, sample.window);
        auto t = top ? client.geometry(top) : std::nullopt;
        return g && t && g->x == 300 && g->pmY() == 200 && t->x == g->x && t->y == g->y && t->width == g->width &&
               t->height == g->height;
    }, kWait)) << [&] {
        auto g = client.geometry(sample.window);
        auto t = top ? client.geometry(top) : std::nullopt;
        char buf[160];
        std::snprintf(buf, sizeof buf, "window %d,%d %dx%d (pm y %d), top-level %d,%d %dx%d", g ? g->x : -1,
                      g ? g->y : -1, g ? g->width : -1, g ? g->height : -1, g ? g->pmY() : -1, t ? t->x : -1,
                      t ? t->y : -1, t ? t->width : -1, t ? t->height : -1);
        return std::string(buf) + (manager->process().running() ? "" : " (the manager ended)") + "\n" +
               manager->process().stderrText();
    }();
    // The desktop stays below the programs. (i3 does not keep desktop windows below its floating
    // ones: not yet done there.) Both top-levels are looked up each time: a manager may still be
    // reparenting either window into a frame of its own.
    if (std::string(WM_UNDER_TEST) != "i3") {
        EXPECT_TRUE(waitUntil([&] {
            return above(client, topLevelOf(client, sample.window), topLevelOf(client, desktop.window));
        }, kWait));
    }
}

} // namespace
