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
constexpr uint32_t kBlack = 0x000000;   // window titles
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

// An X program that is no PM program: an xterm without border, titled title.
struct XProgram {
    std::optional<Process> process;
    uint32_t window = 0;
};

XProgram startXterm(Client& client, const std::string& title, const std::string& geometry)
{
    XProgram x;
    x.process.emplace(Process::start({"xterm", "-bw", "0", "-T", title, "-geometry", geometry}));
    x.window = client.waitForWindow(title);
    return x;
}

// The children of the root, bottom of the stack first.
std::vector<uint32_t> rootStack(Client& client)
{
    xcb_connection_t* c = client.connection();
    std::vector<uint32_t> out;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, client.root()), nullptr);
    if (!tree)
        return out;
    xcb_window_t* children = xcb_query_tree_children(tree);
    out.assign(children, children + xcb_query_tree_children_length(tree));
    free(tree);
    return out;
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

// The number of pixels of colour in the pager rectangle from (left, bottom) to (right, top).
int countInPager(Client& client, PagerView& view, int left, int bottom, int right, int top, uint32_t colour)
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
        n += (px[i] & 0xFFFFFF) == colour;
    free(img);
    return n;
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
        for (uint32_t w : {alpha->frame, beta->frame, sticky->frame, mini->frame, iconTitle, term.window,
                           desktop->frame, pagerFrame})
            startPos[w] = *pmRect(client, w);
    }

    void startPager(const std::vector<std::string>& extra, bool shown)
    {
        pager.emplace(sceneConfig(extra));
        pagerFrame = waitForTopLevel(client, [&](uint32_t w) {
            return client.name(w) == "Zevrindo" && clientOf(client, w) != 0;
        });
        ASSERT_NE(pagerFrame, 0u);
        if (!shown)
            return;
        ASSERT_TRUE(waitUntil([&] { return client.viewable(pagerFrame); }));
        clientWindow = clientOf(client, pagerFrame);
        view.emplace(client, clientWindow);
        // The left column outside the highlight has the desk colour once the picture is drawn.
        ASSERT_TRUE(waitUntil([&] { return view->pixel(0, 100) == kDesk; })) << "the pager never drew";
    }

    // The movable windows and the ones that stay whatever the desk.
    std::vector<uint32_t> movable() { return {alpha->frame, beta->frame, term.window}; }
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
            EXPECT_TRUE(at(w, dx, dy)) << "window " << client.name(w) << " at " << pmRect(client, w)->x << ","
                                       << pmRect(client, w)->y;
        for (uint32_t w : staying())
            EXPECT_TRUE(pmRect(client, w) == startPos[w]) << "window " << w << " " << client.name(w) << " moved";
    }

    // Activates a window with a click in its middle (a PM frame's client area, not its title bar,
    // whose click starts a move that takes the keyboard until the button is up); true once it has
    // the keyboard focus.
    bool clickIn(uint32_t win)
    {
        auto g = client.geometry(win);
        client.click(g->x + g->width / 2, g->y + g->height / 2);
        return waitUntil([&] { return focusIn(client, win); });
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
};

// Keys pressed in whatever window has the focus: global hotkeys in a PM frame and in an X program
// (focused by WinSetActiveWindow or by a click), plain cursor keys in the pager. Each step leaves
// the movable windows at the given offset from their start.
TEST_F(Road, KeysChangeTheDeskFromAnyWindow)
{
    ASSERT_NO_FATAL_FAILURE(start());
    enum Target { Alpha, Term, Pager };
    enum How { SetActive, Click };
    struct Step {
        const char* what;
        Target target;
        How how;
        uint32_t keysym;
        std::vector<uint32_t> modifiers;
        int dx, dy;
    };
    const Step steps[] = {
        {"Ctrl+Alt+Right in a PM frame activated by a click", Alpha, Click, XK_Right, kHotkey, -1024, 0},
        {"Ctrl+Alt+Left in an xterm activated by WinSetActiveWindow", Term, SetActive, XK_Left, kHotkey, 0, 0},
        {"Ctrl+Alt+Down in an xterm activated by a click", Term, Click, XK_Down, kHotkey, 0, 768},
        {"Up in the pager", Pager, SetActive, XK_Up, {}, 0, 0},
        {"Ctrl+Alt+Right in a PM frame activated by WinSetActiveWindow", Alpha, SetActive, XK_Right, kHotkey,
         -1024, 0},
        {"Right in the pager", Pager, SetActive, XK_Right, {}, -2048, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const uint32_t win = s.target == Alpha ? alpha->frame : s.target == Term ? term.window : pagerFrame;
        ASSERT_TRUE(s.how == SetActive ? setActive(win) : clickIn(win));
        ASSERT_TRUE(client.key(s.keysym, s.modifiers));
        expectOffset(s.dx, s.dy);
    }
}

}  // namespace
