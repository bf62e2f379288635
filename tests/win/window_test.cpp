// The window manager against a real X server: windows of other processes, PM and foreign,
// found, queried, moved and posted to through the Win* calls.
#define INCL_WIN
#include <os2.h>

#include "harness.h"

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <memory>
#include <sstream>
#include <thread>

using namespace pmx::testing;

namespace {

// The Win* calls of the test process itself.
HAB pm()
{
    static HAB hab = [] {
        HAB h = WinInitialize(0);
        return h;
    }();
    return hab;
}

struct Probe {
    Process process;
    HWND hwnd = 0;
};

Probe startProbe(const std::string &title, int x, int y, int cx, int cy)
{
    Probe p{Process::start({programPath("pmwinprobe"), title, std::to_string(x), std::to_string(y),
                            std::to_string(cx), std::to_string(cy)})};
    EXPECT_TRUE(waitUntil([&] { return p.process.stdoutText().find("ready") != std::string::npos; }))
        << p.process.stderrText();
    std::istringstream in(p.process.stdoutText());
    std::string word;
    in >> word >> p.hwnd;
    return p;
}

HWND findTopLevel(const std::string &title)
{
    HWND found = 0;
    HENUM henum = WinBeginEnumWindows(HWND_DESKTOP);
    for (HWND h; (h = WinGetNextWindow(henum)) != NULLHANDLE;) {
        char text[256];
        WinQueryWindowText(h, sizeof text, text);
        if (title == text) {
            found = h;
            break;
        }
    }
    WinEndEnumWindows(henum);
    return found;
}

} // namespace

TEST(Windows, AnotherProcessWindowIsFoundByTitleAtItsPmPosition)
{
    pm();
    Probe probe = startProbe("probe one", 100, 200, 300, 150);
    Client client;
    uint32_t win = client.waitForWindow("probe one");
    ASSERT_NE(win, 0u);
    EXPECT_EQ(win, probe.hwnd);
    auto g = client.geometry(win);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->x, 100);
    EXPECT_EQ(g->pmY(), 200);
    EXPECT_EQ(g->width, 300);
    EXPECT_EQ(g->height, 150);

    HWND hwnd = 0;
    ASSERT_TRUE(waitUntil([&] { return (hwnd = findTopLevel("probe one")) != 0; }));
    SWP swp;
    ASSERT_TRUE(WinQueryWindowPos(hwnd, &swp));
    EXPECT_EQ(swp.x, 100);
    EXPECT_EQ(swp.y, 200);
    EXPECT_EQ(swp.cx, 300);
    EXPECT_EQ(swp.cy, 150);
    EXPECT_EQ(WinQueryWindow(hwnd, QW_PARENT), WinQueryDesktopWindow(pm(), NULLHANDLE));
    char cls[64];
    WinQueryClassName(hwnd, sizeof cls, cls);
    EXPECT_STREQ(cls, "ProbeWin");
}

TEST(Windows, PostsToAnotherProcessArriveInOrderWithBothParameters)
{
    pm();
    Probe probe = startProbe("probe post", 10, 10, 50, 50);
    ASSERT_NE(probe.hwnd, 0u);
    std::string expected;
    for (ULONG i = 0; i < 20; ++i) {
        ASSERT_TRUE(WinPostMsg(probe.hwnd, WM_USER + i, MPFROMLONG(1000 + i), MPFROMLONG(0xFFFF0000u + i)));
        expected += "user " + std::to_string(WM_USER + i) + " " + std::to_string(1000 + i) + " " +
                    std::to_string(0xFFFF0000u + i) + "\n";
    }
    ASSERT_TRUE(waitUntil([&] { return probe.process.stdoutText().find(expected) != std::string::npos; }))
        << probe.process.stdoutText();
}

TEST(Windows, ForeignWindowIsEnumeratedQueriedAndMoved)
{
    pm();
    Process xclock = Process::start({"xclock", "-bw", "0", "-geometry", "120x100+50+60", "-title", "the clock"});
    Client client;
    uint32_t win = client.waitForWindow("the clock");
    ASSERT_NE(win, 0u);
    HWND hwnd = 0;
    ASSERT_TRUE(waitUntil([&] { return (hwnd = findTopLevel("the clock")) != 0; }));
    EXPECT_EQ(hwnd, win);
    SWP swp;
    ASSERT_TRUE(WinQueryWindowPos(hwnd, &swp));
    EXPECT_EQ(swp.x, 50);
    EXPECT_EQ(swp.y, 768 - 60 - 100);
    EXPECT_EQ(swp.cx, 120);
    EXPECT_EQ(swp.cy, 100);
    char cls[64];
    WinQueryClassName(hwnd, sizeof cls, cls);
    EXPECT_STREQ(cls, "XClock");
    EXPECT_TRUE(WinIsWindowVisible(hwnd));

    HSWITCH hsw = WinQuerySwitchHandle(hwnd, 0);
    ASSERT_NE(hsw, 0u);
    SWCNTRL swctl;
    ASSERT_EQ(WinQuerySwitchEntry(hsw, &swctl), 0u);
    EXPECT_STREQ(swctl.szSwtitle, "the clock");

    ASSERT_TRUE(WinSetWindowPos(hwnd, NULLHANDLE, 300, 400, 0, 0, SWP_MOVE));
    ASSERT_TRUE(waitUntil([&] {
        auto g = client.geometry(win);
        return g && g->x == 300 && g->pmY() == 400;
    }));
    ASSERT_TRUE(WinQueryWindowPos(hwnd, &swp));
    EXPECT_EQ(swp.x, 300);
    EXPECT_EQ(swp.y, 400);

    // No window manager runs: a click on the foreign window activates it all the same.
    client.click(300 + 60, 768 - 400 - 50);
    ASSERT_TRUE(waitUntil([&] { return WinQueryActiveWindow(HWND_DESKTOP) == hwnd; }));

    ASSERT_TRUE(WinShowWindow(hwnd, FALSE));
    ASSERT_TRUE(waitUntil([&] { return !client.viewable(win); }));
    ASSERT_TRUE(waitUntil([&] { return WinIsWindowVisible(hwnd) == FALSE; }));
}

TEST(Windows, CtrlAltGreyRightArrivesWithItsScanCodeAndFlags)
{
    pm();
    Probe probe = startProbe("probe keys", 200, 200, 200, 200);
    Client client;
    uint32_t win = client.waitForWindow("probe keys");
    ASSERT_NE(win, 0u);
    client.click(300, 768 - 300);
    ASSERT_TRUE(client.key(XK_Right, {XK_Control_L, XK_Alt_L}));
    const std::string want = "char " + std::to_string(KC_CTRL | KC_ALT | KC_SCANCODE | KC_VIRTUALKEY) + " 100 0 " +
                             std::to_string(VK_RIGHT) + "\n";
    ASSERT_TRUE(waitUntil([&] { return probe.process.stdoutText().find(want) != std::string::npos; }))
        << probe.process.stdoutText();
}

TEST(Windows, AProgramEndsWhenItsXServerGoes)
{
    auto server = std::make_unique<XServer>();
    Process probe = Process::start({programPath("pmwinprobe"), "orphan", "10", "10", "50", "50"},
                                   {{"DISPLAY", server->display()}});
    ASSERT_TRUE(waitUntil([&] { return probe.stdoutText().find("ready") != std::string::npos; }))
        << probe.stderrText();
    server.reset();
    EXPECT_TRUE(probe.wait(10000).has_value());
}

// X carries positions in 16 bits: a window sent beyond that range stops at its edge instead of
// wrapping round to the other side of the screen, and reports where it is, for a window of this
// process, of another PM process and of a foreign program alike.
TEST(Windows, PositionsBeyondTheXRangeStopAtItsEdge)
{
    pm();
    HMQ hmq = WinCreateMsgQueue(pm(), 0);
    ASSERT_NE(hmq, 0u);
    WinRegisterClass(pm(), (PSZ) "FarWin", WinDefWindowProc, 0, 0);
    HWND own = WinCreateWindow(HWND_DESKTOP, (PSZ) "FarWin", (PSZ) "far own", WS_VISIBLE, 10, 10, 100, 80,
                               NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
    ASSERT_NE(own, 0u);
    Probe probe = startProbe("far probe", 10, 100, 100, 80);
    Process xclock = Process::start({"xclock", "-bw", "0", "-geometry", "100x80+10+10", "-title", "far clock"});
    Client client;
    ASSERT_NE(client.waitForWindow("far clock"), 0u);
    HWND foreign = 0;
    ASSERT_TRUE(waitUntil([&] { return (foreign = findTopLevel("far clock")) != 0; }));

    struct Case {
        LONG x, y;       // asked for (PM)
        int xx, xy;      // where X has the window's top-left corner
    } cases[] = {
        {70000, 100, 32767, 768 - 100 - 80},
        {-70000, 100, -32768, 768 - 100 - 80},
        {100, 9 * 4096, 100, -32768},       // far up: X's y would be below -32768
        {100, -40000, 100, 32767},          // far down
        {9 * 4096, -9 * 4096, 32767, 32767},
    };
    for (HWND hwnd : {own, probe.hwnd, foreign}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::to_string(hwnd) + " to " + std::to_string(c.x) + "," + std::to_string(c.y));
            ASSERT_TRUE(WinSetWindowPos(hwnd, NULLHANDLE, c.x, c.y, 0, 0, SWP_MOVE));
            ASSERT_TRUE(waitUntil([&] {
                auto g = client.geometry(hwnd);
                return g && g->x == c.xx && g->y == c.xy;
            })) << client.geometry(hwnd)->x << "," << client.geometry(hwnd)->y;
            SWP swp;
            ASSERT_TRUE(waitUntil([&] {
                return WinQueryWindowPos(hwnd, &swp) && swp.x == c.xx && swp.y == 768 - c.xy - 80;
            })) << swp.x << "," << swp.y;
        }
    }
    // Sizes beyond X's range stop there too.
    ASSERT_TRUE(WinSetWindowPos(own, NULLHANDLE, 0, 0, 100000, 100, SWP_MOVE | SWP_SIZE));
    SWP swp;
    ASSERT_TRUE(WinQueryWindowPos(own, &swp));
    EXPECT_EQ(swp.cx, 32767);
    WinDestroyWindow(own);
    WinDestroyMsgQueue(hmq);
}

TEST(Windows, OnlyAProcessThatAsksAboutOtherWindowsListensToTheDesktop)
{
    // The X server writes every move of any top-level window to each client listening to the
    // root's substructure: a PM program that never asks about other programs' windows does not.
    pm();
    Probe probe = startProbe("probe quiet", 40, 300, 120, 80);
    ASSERT_NE(probe.hwnd, 0u);
    Client client;
    auto rootListeners = [&] {
        xcb_connection_t *c = client.connection();
        xcb_get_window_attributes_reply_t *a =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, client.root()), nullptr);
        uint32_t masks = a ? a->all_event_masks : 0;
        free(a);
        return masks & XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    };
    EXPECT_EQ(rootListeners(), 0u);

    // Asking starts the cache here, and it follows what happens from then on.
    HWND hwnd = 0;
    ASSERT_TRUE(waitUntil([&] { return (hwnd = findTopLevel("probe quiet")) != 0; }));
    EXPECT_EQ(hwnd, probe.hwnd);
    EXPECT_NE(rootListeners(), 0u);
    const uint32_t x = 200;
    xcb_configure_window(client.connection(), probe.hwnd, XCB_CONFIG_WINDOW_X, &x);
    xcb_flush(client.connection());
    SWP swp{};
    EXPECT_TRUE(waitUntil([&] { return WinQueryWindowPos(hwnd, &swp) && swp.x == 200; })) << swp.x;
    EXPECT_EQ(swp.y, 300);
}

// Any client of the display may resize any window: a PM window made far bigger than any screen
// keeps its program running (its pixels are not gigabytes), and it still takes posts.
TEST(Windows, AWindowResizedBeyondAnyScreenByAnotherClientKeepsItsProgramRunning)
{
    pm();
    Probe probe = startProbe("probe huge", 10, 10, 100, 80);
    ASSERT_NE(probe.hwnd, 0u);
    Client client;
    const uint32_t values[] = {32000, 32000};
    xcb_configure_window(client.connection(), probe.hwnd, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    xcb_flush(client.connection());
    // Its program first fills, paints and sends 8192 by 8192 pixels: a moment in a plain build,
    // many seconds under a sanitizer on a busy machine.
    constexpr int kHugeWorkMs = 90000;
    ASSERT_TRUE(waitUntil(
        [&] {
            SWP swp;
            return WinQueryWindowPos(probe.hwnd, &swp) && swp.cx == 32000 && swp.cy == 32000;
        },
        kHugeWorkMs));
    ASSERT_TRUE(WinPostMsg(probe.hwnd, WM_USER + 7, MPFROMLONG(7), MPFROMLONG(8)));
    EXPECT_TRUE(waitUntil([&] { return probe.process.stdoutText().find("user 4103 7 8\n") != std::string::npos; },
                          kHugeWorkMs))
        << probe.process.stderrText();
    EXPECT_TRUE(probe.process.running());
}
