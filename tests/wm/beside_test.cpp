// pmx and Zevrindo beside another window manager from Debian's packages (one test binary per
// manager, the manager named by WM_UNDER_TEST): the desktop leaves the display to it, PM frames
// ask it for no decoration and start where they asked, "Desktop" is the desktop at the bottom,
// the top-level windows are the programs it manages, and the pager pages them through it.
#include "beside_session.h"
#include "program_run.h"
#include "session.h"

#include <os2.h>

#include <X11/keysym.h>

#include <map>

#ifndef WM_UNDER_TEST
#error "WM_UNDER_TEST names the window manager"
#endif

namespace {

using namespace wm_test;

// The outer rectangle (its border included) of the root's child that holds window, the
// manager's frame: what moves on the screen when the program's window is paged.
std::optional<Geometry> frameRect(Client& client, uint32_t window)
{
    const uint32_t top = topLevelOf(client, window);
    if (!top) return std::nullopt;
    xcb_get_geometry_reply_t* g =
        xcb_get_geometry_reply(client.connection(), xcb_get_geometry(client.connection(), top), nullptr);
    if (!g) return std::nullopt;
    Geometry r;
    r.x = g->x;
    r.y = g->y;
    r.width = g->width + 2 * g->border_width;
    r.height = g->height + 2 * g->border_width;
    r.screenHeight = client.screenHeight();
    free(g);
    return r;
}

std::string describe(const std::optional<Geometry>& g)
{
    if (!g) return "gone";
    return std::to_string(g->x) + "," + std::to_string(g->y) + " " + std::to_string(g->width) + "x" +
           std::to_string(g->height);
}

bool sameRect(const std::optional<Geometry>& a, const std::optional<Geometry>& b, int dx = 0, int dy = 0)
{
    return a && b && a->x + dx == b->x && a->y + dy == b->y && a->width == b->width && a->height == b->height;
}

struct Beside : ::testing::Test {
    Client client;
    std::optional<Manager> manager;
    void SetUp() override
    {
        manager.emplace(WM_UNDER_TEST);
        ASSERT_TRUE(manager->waitRunning(client)) << manager->report();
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
    EXPECT_TRUE(waitUntil([&] {
        auto g = client.geometry(sample.window);
        return g && g->x == 300 && g->pmY() == 200 && sameRect(g, frameRect(client, sample.window));
    }, kWait)) << "window " << describe(client.geometry(sample.window)) << ", frame "
               << describe(frameRect(client, sample.window)) << "\n" << manager->report();
    // The desktop stays below the programs. Both top-levels are looked up each time: a manager
    // may still be reparenting either window into a frame of its own. (i3 raises a floating
    // window that the pointer enters, "Desktop" too: not yet kept at the bottom there.)
    if (std::string(WM_UNDER_TEST) != "i3") {
        EXPECT_TRUE(waitUntil([&] {
            return above(client, topLevelOf(client, sample.window), topLevelOf(client, desktop.window));
        }, kWait));
    }
}

// This test process as a PM program, asking pmx what a pager asks.
HAB anchor()
{
    static HAB hab = WinInitialize(0);
    return hab;
}

// The title pmx gives a top-level window; "" when it is not one.
std::string titleOf(HWND hwnd)
{
    CHAR text[64] = "";
    WinQueryWindowText(hwnd, sizeof text, text);
    return text;
}

std::vector<HWND> desktopChildren()
{
    std::vector<HWND> out;
    HENUM henum = WinBeginEnumWindows(HWND_DESKTOP);
    while (HWND h = WinGetNextWindow(henum)) out.push_back(h);
    WinEndEnumWindows(henum);
    return out;
}

TEST_F(Beside, TopLevelWindowsAreTheManagedProgramsAndMoveThroughTheManager)
{
    Process xterm = Process::start({"xterm", "-T", "beside xterm", "-geometry", "40x8+100+100"});
    Process clock = Process::start({"xclock", "-title", "beside clock", "-geometry", "100x100+600+100"});
    Ready sample = startReady({programPath("pmsample"), "beside sample", "--pos", "300", "200", "320", "200"});
    ASSERT_NE(sample.window, 0u);
    const std::map<std::string, uint32_t> programs = {
        {"beside xterm", waitForTitled(client, "beside xterm")},
        {"beside clock", waitForTitled(client, "beside clock")},
        {"beside sample", sample.window},
    };
    ASSERT_NE(anchor(), 0u);
    // Each program is a desktop child with its title, where its frame is; none of the manager's
    // frames is one.
    for (const auto& [title, window] : programs) {
        ASSERT_NE(window, 0u) << title;
        SWP swp{};
        EXPECT_TRUE(waitUntil([&] {
            auto kids = desktopChildren();
            auto frame = frameRect(client, window);
            return std::find(kids.begin(), kids.end(), window) != kids.end() && titleOf(window) == title && frame &&
                   WinQueryWindowPos(window, &swp) && swp.x == frame->x && swp.y == frame->pmY() &&
                   swp.cx == frame->width && swp.cy == frame->height;
        }, kWait)) << title << ": at " << swp.x << "," << swp.y << " " << swp.cx << "x" << swp.cy << ", frame "
                   << describe(frameRect(client, window));
    }
    for (HWND h : desktopChildren()) {
        const bool frameOfManager = topLevelOf(client, h) == h && client.propertyCardinals(h, "WM_STATE").empty() &&
                                    client.propertyCardinals(h, "_PMX_INFO").empty();
        EXPECT_FALSE(frameOfManager) << hex(h) << " \"" << client.name(h) << "\" is a frame of the manager";
    }
    if (!manager->traits().movesOffScreen) GTEST_SKIP() << WM_UNDER_TEST << " keeps windows on the screen";
    // A page to the right and back, as a pager moves them: every frame by exactly one screen.
    const int screen = client.screenWidth();
    std::map<uint32_t, std::optional<Geometry>> before;
    for (const auto& [title, window] : programs) before[window] = frameRect(client, window);
    for (int dx : {screen, 0}) {
        for (const auto& [title, window] : programs)
            WinSetWindowPos(window, NULLHANDLE, before[window]->x + dx, before[window]->pmY(), 0, 0, SWP_MOVE);
        for (const auto& [title, window] : programs)
            EXPECT_TRUE(waitUntil([&] { return sameRect(before[window], frameRect(client, window), dx); }, kWait))
                << title << " by " << dx << ": from " << describe(before[window]) << " to "
                << describe(frameRect(client, window));
    }
}

// Zevrindo beside the manager: X programs (an xterm, an xclock, a GTK 3 program), PM sample
// programs and "Desktop" on the display before it starts.
class PagerBeside : public Beside {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Beside::SetUp());
        desktop = startDesktop();
        ASSERT_NE(desktop.window, 0u) << desktop.line;
        // The GTK program first, at the bottom: it is large, and the manager places it.
        gtk.emplace(Process::start({"gtk3-demo"}));
        const uint32_t gtkWindow = waitForClient(client, "Gtk3-demo");
        ASSERT_NE(gtkWindow, 0u);
        // Put where its whole lower-left corner is on the screen, as Recover puts windows back.
        const uint32_t at[2] = {40, 30};
        xcb_configure_window(client.connection(), gtkWindow, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, at);
        xcb_flush(client.connection());
        xterm.emplace(Process::start({"xterm", "-T", "paged xterm", "-geometry", "40x8+100+100"}));
        clock.emplace(Process::start({"xclock", "-title", "paged clock", "-geometry", "100x100+850+450"}));
        one = startReady({programPath("pmsample"), "paged one", "--pos", "300", "200", "320", "200"});
        two = startReady({programPath("pmsample"), "paged two", "--pos", "500", "400", "200", "120"});
        movable = {gtkWindow, waitForTitled(client, "paged xterm"), waitForTitled(client, "paged clock"), one.window,
                   two.window};
        for (uint32_t w : movable) ASSERT_NE(w, 0u);
        // Every frame where the manager put it, and staying there.
        ASSERT_TRUE(waitUntil([&] {
            bool settled = true;
            for (uint32_t w : movable) {
                auto now = frameRect(client, w);
                settled = settled && sameRect(before[w], now) && now->x >= 0 && now->y >= 0;
                before[w] = now;
            }
            return settled;
        }, kWait, 200));
        pager.emplace(pager_test::sceneConfig({"RecoverOnShutdown=1"}));
        // Where the manager keeps windows on the screen the pager says so first, and pages nothing.
        if (!manager->traits().movesOffScreen) {
            ASSERT_TRUE(startup_test::answerBox(client,
                                                "The window manager keeps windows on the screen: it cannot be paged by "
                                                "moving windows\nZevrindo moves no windows and leaves every window where "
                                                "it is"))
                << pager->process().stderrText();
        }
        pagerFrame = waitForTitled(client, "Zevrindo");
        ASSERT_NE(pagerFrame, 0u) << pager->process().stderrText();
        pagerClient = pager_test::sceneClient(client, pagerFrame);
        ASSERT_NE(pagerClient, 0u) << "the pager client is not 150 by 120";
        view.emplace(client, pagerClient);
        ASSERT_TRUE(waitUntil([&] { return view->pixel(46, 82) == 0x0000FFu; }, kWait)) << "the pager never drew";
        // A warning box would have come before the pager (it is titled like it).
        EXPECT_EQ(client.findWindows("Zevrindo").size(), 1u) << "a message box of Zevrindo is open";
        for (uint32_t w : {pagerFrame, desktop.window}) still[w] = frameRect(client, w);
    }

    // Waits until every movable window's frame stands at its first place moved by (dx, dy) (X
    // pixels) and the pager and "Desktop" stand still.
    void expectPaged(int dx, int dy, const char* what)
    {
        for (uint32_t w : movable)
            EXPECT_TRUE(waitUntil([&] { return sameRect(before[w], frameRect(client, w), dx, dy); }, kWait))
                << what << ": " << hex(w) << " \"" << client.name(w) << "\" from " << describe(before[w]) << " at "
                << describe(frameRect(client, w)) << ", wanted " << dx << "," << dy;
        for (auto& [w, rect] : still)
            EXPECT_TRUE(sameRect(rect, frameRect(client, w))) << what << ": " << client.name(w) << " moved";
    }

    // A command of the pager's popup menu, by its mnemonic.
    bool command(char mnemonic) { return pager_test::popupCommand(client, *view, mnemonic, kWait); }

    Ready desktop, one, two;
    std::optional<Process> gtk, xterm, clock;
    std::optional<pager_test::PagerProgram> pager;
    uint32_t pagerFrame = 0, pagerClient = 0;
    std::optional<pager_test::PagerView> view;
    std::vector<uint32_t> movable;
    std::map<uint32_t, std::optional<Geometry>> before, still;
};

TEST_F(PagerBeside, HotkeysPageEveryProgramByOneScreenAndBack)
{
    // The desktop at the bottom of them all. (i3 raises a floating window that the pointer enters,
    // "Desktop" too: not yet kept at the bottom there.)
    if (std::string(WM_UNDER_TEST) != "i3") {
        for (uint32_t w : movable) {
            EXPECT_TRUE(waitUntil([&] { return above(client, topLevelOf(client, w), topLevelOf(client, desktop.window)); },
                                  kWait))
                << client.name(w) << " is below the desktop";
        }
    }
    if (!manager->traits().movesOffScreen) GTEST_SKIP() << WM_UNDER_TEST << " keeps windows on the screen";
    const int screen = client.screenWidth();
    ASSERT_TRUE(client.key(XK_Right, {XK_Control_L, XK_Alt_L}));
    expectPaged(-screen, 0, "Ctrl+Alt+Right");
    ASSERT_TRUE(client.key(XK_Left, {XK_Control_L, XK_Alt_L}));
    expectPaged(0, 0, "Ctrl+Alt+Left");
}

TEST_F(PagerBeside, ThePagerIsOnEveryWorkspaceAndInNoTaskBar)
{
    // Each state the manager knows (its _NET_SUPPORTED) it keeps for the pager's frame. (The
    // frame is shown before the pager installs its hooks, which is when pmx learns that it is
    // a pager's: fvwm3 takes the skip states only at the map.)
    const std::vector<uint32_t> supported = client.propertyCardinals(client.root(), "_NET_SUPPORTED");
    auto knows = [&](const char* atom) {
        return std::find(supported.begin(), supported.end(), client.atom(atom)) != supported.end();
    };
    for (const char* state : {"_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        if (!knows(state) || (manager->traits().skipStatesAtMapOnly && std::string(state) != "_NET_WM_STATE_STICKY"))
            continue;
        EXPECT_TRUE(waitUntil([&] {
            auto states = client.propertyCardinals(pagerFrame, "_NET_WM_STATE");
            return std::find(states.begin(), states.end(), client.atom(state)) != states.end();
        }, kWait)) << state;
    }
    if (knows("_NET_WM_DESKTOP")) {
        EXPECT_TRUE(waitUntil([&] {
            return client.propertyCardinals(pagerFrame, "_NET_WM_DESKTOP") == std::vector<uint32_t>{0xFFFFFFFF};
        }, kWait));
    }
    // The programs it pages stay where the manager has them.
    for (uint32_t w : movable) {
        auto states = client.propertyCardinals(w, "_NET_WM_STATE");
        EXPECT_EQ(std::count(states.begin(), states.end(), client.atom("_NET_WM_STATE_STICKY")), 0) << client.name(w);
    }
}

TEST_F(PagerBeside, ClickJumpDragRecoverAndQuitBringEveryWindowBack)
{
    if (!manager->traits().movesOffScreen) GTEST_SKIP() << WM_UNDER_TEST << " keeps windows on the screen";
    const int cx = client.screenWidth(), cy = client.screenHeight();
    // A click on the bottom-right desk: the view goes two desks right and two down.
    auto [x, y] = view->rootPoint(125, 20);
    client.click(x, y);
    expectPaged(-2 * cx, -2 * cy, "click on the bottom-right desk");
    ASSERT_TRUE(command('r'));
    expectPaged(0, 0, "Recover");
    // Recover leaves the view where it is: the windows are in the bottom-right cell now. The
    // xterm's rectangle dragged one desk to the left puts it on that desk.
    const uint32_t xtermWindow = movable[1];
    auto [x0, y0] = view->rootPoint(110, 31);
    client.movePointer(x0, y0);
    client.buttonDown(1);
    for (int step = 1; step <= 10; ++step) {
        auto [px, py] = view->rootPoint(110 - step * 5, 31);
        client.movePointer(px, py);
        if (step == 1) {
            ASSERT_NE(client.waitForWindow("pmx tracking"), 0u) << "the drag never began";
        }
    }
    client.buttonUp(1);
    EXPECT_TRUE(waitUntil([&] { return frameRect(client, xtermWindow)->x < -cx / 2; }, kWait))
        << "the xterm is at " << describe(frameRect(client, xtermWindow)) << " from " << describe(before[xtermWindow]);
    ASSERT_TRUE(command('r'));
    EXPECT_TRUE(waitUntil([&] {
        auto g = frameRect(client, xtermWindow);
        return g && g->x >= 0 && g->x < cx && g->y >= 0 && g->y < cy;
    }, kWait)) << "Recover left the xterm at " << describe(frameRect(client, xtermWindow));
    before[xtermWindow] = frameRect(client, xtermWindow);
    // Back to the top-left desk, then Quit: recovery at shutdown brings every window home.
    auto [tx, ty] = view->rootPoint(25, 100);
    client.click(tx, ty);
    expectPaged(2 * cx, 2 * cy, "click on the top-left desk");
    ASSERT_TRUE(command('q'));
    EXPECT_TRUE(pager->process().wait(kWait).has_value()) << "Zevrindo did not end";
    for (uint32_t w : movable)
        EXPECT_TRUE(waitUntil([&] { return sameRect(before[w], frameRect(client, w)); }, kWait))
            << client.name(w) << " left at " << describe(frameRect(client, w)) << ", from " << describe(before[w]);
}

} // namespace
