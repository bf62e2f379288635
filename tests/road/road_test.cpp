// The pager's whole road for real: Zevrindo with its hook library on a private X server, beside
// the desktop (pmdesktop), PM sample programs and an xterm. Keys typed into other programs,
// clicks and drags in the pager, the pointer held at a screen edge, a screen lockup, activations
// and a dropped font go through the hooks, the switch queue and the worker like a user's would,
// and the tests watch the real windows and the pager's pixels.
#include "harness.h"
#include "session.h"

#include <os2.h>

#include "shared/pagermsg.h"
#include "shared/switchcmd.h"

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <sstream>

namespace {

using namespace pager_test;
using pmx::testing::programPath;

constexpr uint32_t kDesk = 0x000080;    // Dark Blue
constexpr uint32_t kInView = 0x0000FF;  // Blue
constexpr uint32_t kApp = 0xFFFF00;     // Yellow: window rectangles
constexpr uint32_t kActiveApp = 0x00FF00;  // Green: the active window's
const std::vector<uint32_t> kHotkey = {XK_Control_L, XK_Alt_L};

// This test process as a PM program, for activating windows and posting to the pager.
HAB testAnchor()
{
    static HAB hab = WinInitialize(0);
    return hab;
}

// A program that prints "ready <window> ..." once its window is shown.
Sample startReady(std::vector<std::string> argv)
{
    Sample s{Process::start(std::move(argv))};
    waitUntil([&] { return s.process.stdoutText().find('\n') != std::string::npos || !s.process.running(); });
    const std::string out = s.process.stdoutText();
    if (out.rfind("ready ", 0) == 0)
        s.frame = static_cast<uint32_t>(std::strtoul(out.c_str() + 6, nullptr, 10));
    return s;
}

// True when top-level a stands above top-level b.
bool above(Client& client, uint32_t a, uint32_t b)
{
    const std::vector<uint32_t> stack = rootStack(client);
    auto ia = std::find(stack.begin(), stack.end(), a), ib = std::find(stack.begin(), stack.end(), b);
    return ia != stack.end() && ib != stack.end() && ia > ib;
}

// The first top-level window, mapped or not, for which pick is true; 0 after the timeout.
uint32_t waitForTopLevel(Client& client, const std::function<bool(uint32_t)>& pick)
{
    uint32_t found = 0;
    waitUntil([&] {
        for (uint32_t w : rootStack(client))
            if (pick(w)) {
                found = w;
                return true;
            }
        return false;
    });
    return found;
}

std::pair<int, int> pointerPosition(Client& client)
{
    xcb_connection_t* c = client.connection();
    xcb_query_pointer_reply_t* p = xcb_query_pointer_reply(c, xcb_query_pointer(c, client.root()), nullptr);
    std::pair<int, int> at{-1, -1};
    if (p)
        at = {p->root_x, p->root_y};
    free(p);
    return at;
}

// The number of pixels in the pager rectangle from (left, bottom) to (right, top) whose colour is
// none of the given ones.
int countOtherInPager(Client& client, PagerView& view, int left, int bottom, int right, int top,
                      std::initializer_list<uint32_t> colours)
{
    auto g = view.geometry();
    if (!g)
        return -1;
    xcb_connection_t* c = client.connection();
    const int w = right - left + 1, h = top - bottom + 1;
    xcb_get_image_reply_t* img = xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, client.root(), static_cast<int16_t>(g->x + left),
                      static_cast<int16_t>(g->y + g->height - 1 - top), static_cast<uint16_t>(w),
                      static_cast<uint16_t>(h), ~0u),
        nullptr);
    if (!img)
        return -1;
    const uint32_t* px = reinterpret_cast<const uint32_t*>(xcb_get_image_data(img));
    int n = 0;
    for (int i = 0; i < w * h; ++i)
        n += std::find(colours.begin(), colours.end(), px[i] & 0xFFFFFF) == colours.end();
    free(img);
    return n;
}

// "x,y" of a window's lower-left corner in PM terms, or "gone".
std::string where(Client& client, uint32_t win)
{
    auto r = pmRect(client, win);
    return r ? std::to_string(r->x) + "," + std::to_string(r->y) : "gone";
}

// The scene of the road: the held desktop, a PM window on the top-left desk and one on the desk
// to its right, a sticky one, a minimized one with its icon title, an xterm, and the pager
// (its client 150 by 120 at PM (704, 504) unless the test's settings say otherwise).
class Road : public ::testing::Test {
protected:
    // Starts the scene's programs, then the pager with the scene's settings and extra ones.
    void start(std::vector<std::string> extra = {}, bool pagerShown = true)
    {
        ASSERT_NE(testAnchor(), 0u);
        desktop.emplace(startReady({programPath("pmdesktop")}));
        ASSERT_NE(desktop->frame, 0u) << desktop->process.stderrText();
        alpha.emplace(startSample("Alpha", 100, 200, 300, 200));
        beta.emplace(startSample("Beta", 1124, 300, 200, 100));
        sticky.emplace(startSample("Sticky Note", 600, 50, 200, 100));
        mini.emplace(startSample("Mini", 400, 400, 200, 100, {"--minimized"}));
        ASSERT_TRUE(alpha->frame && beta->frame && sticky->frame && mini->frame);
        term = startXterm(client, "Road Term", "30x8+420+60");
        ASSERT_NE(term.window, 0u);
        iconTitle = waitForTopLevel(client, [&](uint32_t w) {
            return client.propertyString(w, "_PMX_CLASS") == "#32765" && client.viewable(w);
        });
        ASSERT_NE(iconTitle, 0u) << "the minimized window's icon title";
        startPager(extra, pagerShown);
        for (uint32_t w : movable())
            startPos[w] = *pmRect(client, w);
        for (uint32_t w : staying())
            startPos[w] = *pmRect(client, w);
    }

    void startPager(const std::vector<std::string>& extra, bool shown)
    {
        ASSERT_NE(testAnchor(), 0u);
        pager.emplace(sceneConfig(extra));
        pagerFrame = waitForTopLevel(client, [&](uint32_t w) {
            return client.name(w) == "Zevrindo" && clientOf(client, w) != 0;
        });
        ASSERT_NE(pagerFrame, 0u);
        if (!shown) {
            ASSERT_NE(sceneClient(client, pagerFrame), 0u) << "the pager frame is never placed";
            return;
        }
        ASSERT_TRUE(waitUntil([&] { return client.viewable(pagerFrame); }));
        clientWindow = clientOf(client, pagerFrame);
        view.emplace(client, clientWindow);
        // The left column outside the highlight has the desk colour once the picture is drawn.
        ASSERT_TRUE(waitUntil([&] { return view->pixel(0, 100) == kDesk; })) << "the pager never drew";
    }

    // Ends the pager and waits until its windows are gone.
    void stopPager()
    {
        pager.reset();
        EXPECT_TRUE(waitUntil([&] { return !client.geometry(pagerFrame); }));
    }

    // The movable windows and the ones that stay whatever the desk.
    std::vector<uint32_t> movable()
    {
        std::vector<uint32_t> all = {alpha->frame, beta->frame, term.window};
        all.insert(all.end(), moreMovable.begin(), moreMovable.end());
        return all;
    }
    std::vector<uint32_t> staying()
    {
        return {sticky->frame, mini->frame, iconTitle, desktop->frame, pagerFrame};
    }

    // Waits until win stands at its starting place moved by (dx, dy).
    bool at(uint32_t win, int dx, int dy, int timeoutMs = 5000)
    {
        PmRect want = startPos[win];
        want.x += dx;
        want.y += dy;
        return waitUntil([&] { return pmRect(client, win) == want; }, timeoutMs);
    }

    // Every movable window moved by (dx, dy) from its start, the others where they started.
    void expectOffset(int dx, int dy)
    {
        for (uint32_t w : movable())
            EXPECT_TRUE(at(w, dx, dy)) << "window " << client.name(w) << " at " << where(client, w);
        for (uint32_t w : staying())
            EXPECT_TRUE(pmRect(client, w) == startPos[w]) << "window " << w << " " << client.name(w) << " moved";
    }

    // Activates a window with a click in its middle, or a frame with a click on its title bar;
    // true once it has the keyboard focus.
    bool clickIn(uint32_t win)
    {
        auto g = client.geometry(win);
        client.click(g->x + g->width / 2, g->y + g->height / 2);
        return waitUntil([&] { return focusIn(client, win); });
    }

    bool clickTitle(uint32_t frame)
    {
        auto g = client.geometry(frame);
        client.click(g->x + g->width / 2, g->y + 10);
        return waitUntil([&] { return focusIn(client, frame); });
    }

    bool setActive(uint32_t win)
    {
        return WinSetActiveWindow(HWND_DESKTOP, win) && waitUntil([&] { return focusIn(client, win); });
    }

    Client client;
    std::optional<Sample> desktop, alpha, beta, sticky, mini;
    XProgram term;
    uint32_t iconTitle = 0;
    std::optional<PagerProgram> pager;
    uint32_t pagerFrame = 0, clientWindow = 0;
    std::optional<PagerView> view;
    std::map<uint32_t, PmRect> startPos;
    std::vector<uint32_t> moreMovable;  // movable windows a test adds to the scene
};

// Keys pressed in whatever window has the focus: global hotkeys in a PM frame and in an X program
// (focused by WinSetActiveWindow or by a click), plain cursor keys in the pager. Each step leaves
// the movable windows at the given offset from their start.
TEST_F(Road, KeysChangeTheDeskFromAnyWindow)
{
    ASSERT_NO_FATAL_FAILURE(start());
    enum Target { Alpha, Term, Pager };
    enum How { SetActive, Click, TitleClick };
    struct Step {
        const char* what;
        Target target;
        How how;
        uint32_t keysym;
        std::vector<uint32_t> modifiers;
        int dx, dy;
    };
    const Step steps[] = {
        // The click on the title bar begins a move that holds the keyboard until the release is
        // read: the keys pressed meanwhile still reach the frame.
        {"Ctrl+Alt+Right in a PM frame right after a click on its title bar", Alpha, TitleClick, XK_Right, kHotkey,
         -1024, 0},
        {"Ctrl+Alt+Left in an xterm activated by WinSetActiveWindow", Term, SetActive, XK_Left, kHotkey, 0, 0},
        {"Ctrl+Alt+Down in a PM frame activated by a click", Alpha, Click, XK_Down, kHotkey, 0, 768},
        {"Up in the pager", Pager, SetActive, XK_Up, {}, 0, 0},
        {"Ctrl+Alt+Right in an xterm activated by a click", Term, Click, XK_Right, kHotkey, -1024, 0},
        {"Ctrl+Alt+Left in a PM frame activated by WinSetActiveWindow", Alpha, SetActive, XK_Left, kHotkey, 0, 0},
        {"Right in the pager", Pager, SetActive, XK_Right, {}, -1024, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const uint32_t win = s.target == Alpha ? alpha->frame : s.target == Term ? term.window : pagerFrame;
        ASSERT_TRUE(s.how == SetActive ? setActive(win) : s.how == Click ? clickIn(win) : clickTitle(win));
        ASSERT_TRUE(client.key(s.keysym, s.modifiers));
        expectOffset(s.dx, s.dy);
    }
}

// A keystroke taken as a hotkey reaches the window with the focus only while ReturnKeystrokes is on.
TEST_F(Road, ReturnKeystrokesDecidesWhetherTheHotkeyReachesTheWindow)
{
    for (int returnKeystrokes : {0, 1}) {
        SCOPED_TRACE("ReturnKeystrokes=" + std::to_string(returnKeystrokes));
        Sample probe = startReady({programPath("pmwinprobe"), "Probe", "100", "300", "200", "100"});
        ASSERT_NE(probe.frame, 0u);
        ASSERT_NO_FATAL_FAILURE(startPager({"HoldWPS=0", "ReturnKeystrokes=" + std::to_string(returnKeystrokes)}, true));
        ASSERT_TRUE(setActive(probe.frame));
        const PmRect before = *pmRect(client, probe.frame);
        ASSERT_TRUE(client.key(XK_Right, kHotkey));
        ASSERT_TRUE(client.type("a"));
        // The window prints "char <flags> <scan> <char> <vkey>" for every WM_CHAR, in order: once
        // the 'a' is there, the hotkey before it was either delivered or consumed.
        auto keyDown = [&](unsigned wantScan, unsigned wantChr) {
            std::istringstream lines(probe.process.stdoutText());
            for (std::string line; std::getline(lines, line);) {
                unsigned fs = 0, scan = 0, chr = 0, vkey = 0;
                if (std::sscanf(line.c_str(), "char %u %u %u %u", &fs, &scan, &chr, &vkey) == 4 && scan == wantScan &&
                    (wantChr == 0 || chr == wantChr) && !(fs & KC_KEYUP))
                    return true;
            }
            return false;
        };
        ASSERT_TRUE(waitUntil([&] { return keyDown(30, 'a'); }));
        const bool delivered = keyDown(100, 0);
        EXPECT_EQ(delivered, returnKeystrokes != 0) << probe.process.stdoutText();
        PmRect want = before;
        want.x -= 1024;
        EXPECT_TRUE(waitUntil([&] { return pmRect(client, probe.frame) == want; })) << "the hotkey changes the desk";
        stopPager();
    }
}

// A click on a cell jumps to its desk and activates the window under the clicked point.
TEST_F(Road, ClickOnACellJumpsAndActivatesTheWindowUnderThePoint)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(clickIn(alpha->frame));
    // Beta's rectangle on the top row's middle cell.
    auto [x, y] = view->rootPoint(58, 97);
    client.click(x, y);
    expectOffset(-1024, 0);
    EXPECT_TRUE(waitUntil([&] { return focusIn(client, beta->frame); })) << "the window under the point is active";
    EXPECT_TRUE(waitUntil([&] { return view->pixel(75, 100) == kInView && view->pixel(25, 100) == kDesk; }));
}

// Scale of the scene's pager: the 3 by 3 virtual desktop over a 150 by 120 client, as floats.
const float kScaleX = 3.0f * 1024 / 150, kScaleY = 3.0f * 768 / 120;

// Dragging a window's rectangle in the pager moves the real window where the rectangle was
// dropped, also onto another desk; Esc cancels the drag.
TEST_F(Road, DraggingARectangleMovesTheRealWindow)
{
    ASSERT_NO_FATAL_FAILURE(start());
    struct Drag {
        const char* what;
        uint32_t win;
        int dx, dy;  // pager pixels, y up
        bool cancel;
    };
    const Drag drags[] = {
        {"the xterm onto the next desk", term.window, 50, 0, false},
        {"a PM frame within its desk", alpha->frame, 10, -6, false},
        {"a PM frame, cancelled with Esc", alpha->frame, 40, 0, true},
    };
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.what);
        const PmRect r = *pmRect(client, d.win);
        // Its rectangle in the pager, with the view on the top-left desk.
        const int left = int(r.x / double(kScaleX)), bottom = int((r.y + 2 * 768) / double(kScaleY));
        const int right = int((r.x + r.cx) / double(kScaleX) - 1), top = int((r.y + 2 * 768 + r.cy) / double(kScaleY) - 1);
        auto [px, py] = view->rootPoint((left + right) / 2, (bottom + top) / 2);
        client.movePointer(px, py);
        client.buttonDown(1);
        client.movePointer(px + 3, py);
        client.movePointer(px + 6, py);
        ASSERT_NE(client.waitForWindow("pmx tracking"), 0u) << "tracking never began";
        // Tracking put the pointer in the middle of the rectangle; the rectangle follows it.
        auto [ax, ay] = pointerPosition(client);
        client.movePointer(ax + d.dx, ay - d.dy);
        if (d.cancel) {
            ASSERT_TRUE(client.key(XK_Escape));
            ASSERT_TRUE(waitUntil([&] { return client.findWindows("pmx tracking").empty(); }));
        }
        client.buttonUp(1);
        if (d.cancel) {
            // A cursor key in the pager after the drag: once its step is done, a move by the
            // drag would have come first.
            ASSERT_TRUE(setActive(pagerFrame));
            ASSERT_TRUE(client.key(XK_Right));
            PmRect want = r;
            want.x -= 1024;
            EXPECT_TRUE(waitUntil([&] { return pmRect(client, d.win) == want; })) << "at " << where(client, d.win);
            continue;
        }
        int x = int((left + d.dx) * double(kScaleX));
        const int y = int((bottom + d.dy) * double(kScaleY) - 2 * 768);
        x = x - x % 16 - 3;
        const PmRect want{x, y, r.cx, r.cy};
        EXPECT_TRUE(waitUntil([&] { return pmRect(client, d.win) == want; }))
            << "want " << x << "," << y << " got " << where(client, d.win);
    }
}

// The pointer held at an edge for EdgePush polls changes the desk and jumps next to the opposite
// edge; a screen lockup pauses that and the hotkeys, and both work again once it has ended.
TEST_F(Road, LockupPausesEdgePushAndHotkeys)
{
    client.movePointer(500, 300);
    ASSERT_NO_FATAL_FAILURE(
        start({"X-Start=2", "PanAtLeft=1", "EdgePush=5", "SleepTime=40", "RepositionMouse=1"}));
    ASSERT_TRUE(waitUntil([&] { return view->pixel(75, 100) == kInView; })) << "view on the second column";
    ASSERT_TRUE(clickIn(alpha->frame));
    Process lock = Process::start({programPath("pmlock")});
    ASSERT_NE(client.waitForWindow("Lockup"), 0u);

    // A hotkey during the lockup: if it acted, its command would reach the pager before the end
    // of the lockup and so before the edge push below, and the windows would end elsewhere.
    ASSERT_TRUE(client.key(XK_Right, kHotkey));
    // Another program saying that the lockup has ended does not end it.
    ASSERT_TRUE(WinPostMsg(clientWindow, UM_LOCKUP, MPFROMLONG(0), 0));
    client.movePointer(0, 300);
    // Ten times what a push takes: the pointer stays at the edge and no window moves.
    EXPECT_FALSE(waitUntil([&] { return pointerPosition(client).first != 0 || !at(alpha->frame, 0, 0, 0); },
                           10 * 5 * 40));
    ASSERT_TRUE(client.key(XK_Escape));
    ASSERT_EQ(lock.wait(5000), std::optional<int>(0));

    expectOffset(1024, 0);
    EXPECT_TRUE(waitUntil([&] { return pointerPosition(client) == std::pair<int, int>(1022, 300); }))
        << "the pointer jumps next to the right edge";
    ASSERT_TRUE(clickIn(sticky->frame));
    ASSERT_TRUE(client.key(XK_Right, kHotkey));
    expectOffset(0, 0);
}

// Reports that any program can post, sent by one that is not the hook library: live windows
// said to be destroyed stay in the table and move with the view, and a lockup said to have
// begun while none is in force does not pause the edge push.
TEST_F(Road, ForgedReportsOfDestroyedWindowsAndOfALockupChangeNothing)
{
    client.movePointer(500, 300);
    ASSERT_NO_FATAL_FAILURE(
        start({"X-Start=2", "PanAtLeft=1", "EdgePush=5", "SleepTime=40", "RepositionMouse=1"}));
    ASSERT_TRUE(waitUntil([&] { return view->pixel(75, 100) == kInView; })) << "view on the second column";
    for (uint32_t w : movable())
        ASSERT_TRUE(WinPostMsg(clientWindow, UM_WINDOWLIFE, MPFROMHWND(w), MPFROMLONG(2)));
    ASSERT_TRUE(WinPostMsg(clientWindow, UM_LOCKUP, MPFROMLONG(1), 0));
    client.movePointer(0, 300);
    expectOffset(1024, 0);
}

// With SwitchToFocus the view follows the activation of a window on another desk: a PM frame, and
// an xterm below the screen.
TEST_F(Road, ViewFollowsTheFocus)
{
    XProgram far = startXterm(client, "Far Term", "30x8+100+900");
    ASSERT_NE(far.window, 0u);
    moreMovable = {far.window};
    ASSERT_NO_FATAL_FAILURE(start({"SwitchToFocus=1"}));
    ASSERT_TRUE(setActive(beta->frame));
    expectOffset(-1024, 0);
    ASSERT_TRUE(setActive(far.window));
    expectOffset(0, 768);
}

// With Flash the pager is hidden; a desk change shows it on top for FlashDelay milliseconds.
TEST_F(Road, FlashShowsThePagerForFlashDelay)
{
    ASSERT_NO_FATAL_FAILURE(start({"Flash=1", "FlashDelay=700"}, false));
    EXPECT_FALSE(client.viewable(pagerFrame));
    clientWindow = clientOf(client, pagerFrame);
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(WinPostMsg(clientWindow, UM_SWITCHCMD, MPFROMLONG(MAKESWITCHCMD(SC_ARROW, VK_RIGHT, VK_RIGHT)), 0));
    ASSERT_TRUE(waitUntil([&] { return client.viewable(pagerFrame); }, 5000)) << "the pager is shown";
    EXPECT_TRUE(above(client, pagerFrame, alpha->frame) && above(client, pagerFrame, term.window));
    ASSERT_TRUE(waitUntil([&] { return !client.viewable(pagerFrame); }, 5000)) << "and hidden again";
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(700));
    expectOffset(-1024, 0);
}

// With Float the pager comes back on top of a window that is activated over it, a PM frame and an
// xterm alike.
TEST_F(Road, FloatRaisesThePager)
{
    Sample cover = startSample("Cover", 650, 450, 300, 250);
    ASSERT_NE(cover.frame, 0u);
    XProgram over = startXterm(client, "Over Term", "30x8+690+110");
    ASSERT_NE(over.window, 0u);
    ASSERT_NO_FATAL_FAILURE(startPager({"HoldWPS=0", "Float=1"}, true));
    // A click on the frame's title bar begins a move of it; a click in the xterm gives it the focus.
    const struct {
        uint32_t win;
        int y;  // of the click, from the window's top
    } clicks[] = {{cover.frame, 10}, {over.window, 40}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(client.name(c.win));
        ASSERT_TRUE(WinSetWindowPos(c.win, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER));
        ASSERT_TRUE(waitUntil([&] { return above(client, c.win, pagerFrame); }));
        auto g = client.geometry(c.win);
        client.click(g->x + g->width / 2, g->y + c.y);
        EXPECT_TRUE(waitUntil([&] { return focusIn(client, c.win); }));
        EXPECT_TRUE(waitUntil([&] { return above(client, pagerFrame, c.win); }));
        // The click on a title bar began a move; its end raises the pager once more. Let it end
        // before the next pass raises another window over the pager.
        EXPECT_TRUE(waitUntil([&] { return client.findWindows("pmx tracking").empty(); }));
    }
}

// ShowTitlebar 0 detaches the title bar, system menu and minimize button: the client fills the
// frame inside its sizing border.
TEST_F(Road, ShowTitlebarZeroDetachesTheTitleBar)
{
    for (int shown : {1, 0}) {
        SCOPED_TRACE("ShowTitlebar=" + std::to_string(shown));
        ASSERT_NO_FATAL_FAILURE(startPager({"HoldWPS=0", "ShowTitlebar=" + std::to_string(shown)}, true));
        const Geometry frame = *client.geometry(pagerFrame);
        EXPECT_EQ(frame.width, 158);
        EXPECT_EQ(frame.height, 148);
        const int titleBar = shown ? 20 : 0;
        EXPECT_TRUE(waitUntil([&] {
            auto g = client.geometry(clientOf(client, pagerFrame));
            return g && g->x == frame.x + 4 && g->y == frame.y + 4 + titleBar && g->width == 150 &&
                   g->height == 140 - titleBar;
        }));
        // The frame's children by their PM class: the client, and while attached the system menu
        // (#4), the title bar (#9) and the minimize button.
        std::vector<std::string> classes;
        xcb_connection_t* c = client.connection();
        if (xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, pagerFrame), nullptr)) {
            xcb_window_t* children = xcb_query_tree_children(tree);
            for (int i = 0; i < xcb_query_tree_children_length(tree); ++i)
                classes.push_back(client.propertyString(children[i], "_PMX_CLASS"));
            free(tree);
        }
        auto has = [&](const char* k) { return std::find(classes.begin(), classes.end(), k) != classes.end(); };
        EXPECT_TRUE(has("Zevrindo"));
        EXPECT_EQ(has("#4"), shown != 0);
        EXPECT_EQ(has("#9"), shown != 0);
        EXPECT_EQ(classes.size(), shown ? 4u : 1u);
        stopPager();
    }
}

// A font dropped on the pager becomes the font of the window titles.
TEST_F(Road, DroppedFontChangesTheTitleFont)
{
    Sample alphaOnly = startSample("Alpha", 100, 200, 300, 200);
    ASSERT_NE(alphaOnly.frame, 0u);
    ASSERT_NO_FATAL_FAILURE(startPager({"HoldWPS=0", "X-Desktops=1", "Y-Desktops=1", "ShowWindowText=1"}, true));
    // Alpha's rectangle: (14, 31) to (57, 61); its title inside from (15, 32) to (56, 57).
    auto ink = [&] { return countOtherInPager(client, *view, 15, 32, 56, 57, {kApp, kActiveApp}); };
    ASSERT_TRUE(waitUntil([&] { return view->pixel(30, 45) != kDesk; })) << "alpha drawn";
    const int before = ink();
    auto g = *view->geometry();
    Process drop = Process::start({programPath("pmfontdrop"), std::to_string(g.x + 75),
                                   std::to_string(client.screenHeight() - 1 - (g.y + 60)), "10.Helv"});
    ASSERT_EQ(drop.wait(10000), std::optional<int>(0)) << drop.stderrText();
    EXPECT_TRUE(waitUntil([&] { return ink() > before; })) << "title ink " << before << " then " << ink();
}

}  // namespace
