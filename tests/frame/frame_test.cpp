// Frames of real PM processes (the sample programs) on a private X server: found by title at
// their PM position, moved by their title bar, sized by their border within the tracking
// limits, minimized to an icon with an icon title and restored, activated by a click, and
// looking like PM frames.
#include "sample.h"

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

using namespace pmx::testing;
using namespace frametest;

namespace {

constexpr int kScreenCy = 768;
constexpr int kBorder = 4;     // SV_CXSIZEBORDER
constexpr int kTitleCy = 20;   // SV_CYTITLEBAR
constexpr int kButtonCx = 20;  // SV_CXMINMAXBUTTON

// X root coordinates of points on a frame placed at PM (x, y) with size (cx, cy).
struct Placed {
    int x, y, cx, cy;
    int top() const { return kScreenCy - y - cy; }
    int titleX() const { return x + cx / 2; }
    int titleY() const { return top() + kBorder + kTitleCy / 2; }
};

std::vector<std::string> posArgs(const std::string &title, const Placed &p)
{
    return {title, "--pos", std::to_string(p.x), std::to_string(p.y), std::to_string(p.cx), std::to_string(p.cy)};
}

bool geometryIs(Client &c, uint32_t win, int x, int pmY, int cx, int cy)
{
    auto g = c.geometry(win);
    return g && g->x == x && g->pmY() == pmY && g->width == cx && g->height == cy;
}

// The frame titled title once it shows at its place; 0 when it does not.
uint32_t shownAt(Client &c, const std::string &title, const Placed &at)
{
    const uint32_t win = c.waitForWindow(title);
    if (!win || !waitUntil([&] { return geometryIs(c, win, at.x, at.y, at.cx, at.cy); })) return 0;
    return win;
}

// True when no client holds a pointer grab (this one takes and drops one to find out).
bool pointerFree(Client &c)
{
    auto cookie = xcb_grab_pointer(c.connection(), 0, c.root(), XCB_EVENT_MASK_BUTTON_PRESS, XCB_GRAB_MODE_ASYNC,
                                   XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME);
    xcb_grab_pointer_reply_t *r = xcb_grab_pointer_reply(c.connection(), cookie, nullptr);
    const bool ok = r && r->status == XCB_GRAB_STATUS_SUCCESS;
    free(r);
    if (ok) xcb_ungrab_pointer(c.connection(), XCB_CURRENT_TIME);
    xcb_flush(c.connection());
    return ok;
}

void drag(Client &c, int fromX, int fromY, int dx, int dy)
{
    c.movePointer(fromX, fromY);
    c.buttonDown(1);
    c.movePointer(fromX + dx / 2, fromY + dy / 2);
    c.movePointer(fromX + dx, fromY + dy);
    c.buttonUp(1);
}

} // namespace

TEST(Frames, AFrameOfAnotherProcessIsFoundByTitleAtItsPmPosition)
{
    pm();
    struct Case {
        std::vector<std::string> extra;
        bool switchEntry;
    } cases[] = {{{}, true}, {{"--no-tasklist"}, false}};
    for (const Case &k : cases) {
        const Placed at{120, 200, 360, 240};
        std::vector<std::string> args = posArgs("Frame One", at);
        args.insert(args.end(), k.extra.begin(), k.extra.end());
        Sample s = startSample(args);
        Client c;
        uint32_t win = c.waitForWindow("Frame One");
        ASSERT_NE(win, 0u);
        EXPECT_EQ(win, s.frame);
        EXPECT_TRUE(waitUntil([&] { return geometryIs(c, win, 120, 200, 360, 240); }));

        HWND frame = 0;
        ASSERT_TRUE(waitUntil([&] { return (frame = findTopLevel("Frame One")) != 0; }));
        EXPECT_EQ(frame, s.frame);
        EXPECT_EQ(classOf(frame), "#1");
        EXPECT_EQ(WinQueryWindowUShort(frame, QWS_ID), 1);
        SWP swp;
        ASSERT_TRUE(waitUntil([&] { return WinQueryWindowPos(frame, &swp) && swp.x == 120 && swp.y == 200; }));
        EXPECT_EQ(swp.cx, 360);
        EXPECT_EQ(swp.cy, 240);
        EXPECT_FALSE(swp.fl & SWP_MINIMIZE);
        EXPECT_EQ(WinQuerySwitchHandle(frame, 0) != NULLHANDLE, k.switchEntry);
    }
}

TEST(Frames, DraggingTheTitleBarMovesTheFrameByTheDragDistance)
{
    const Placed at{100, 300, 400, 250};
    Sample s = startSample(posArgs("Drag Me", at));
    Client c;
    const uint32_t win = shownAt(c, "Drag Me", at);
    ASSERT_NE(win, 0u);
    drag(c, at.titleX(), at.titleY(), 80, 50); // X: right and down
    EXPECT_TRUE(waitUntil([&] { return geometryIs(c, win, 180, 250, 400, 250); }));
    drag(c, at.titleX() + 80, at.titleY() + 50, -150, -120);
    EXPECT_TRUE(waitUntil([&] { return geometryIs(c, win, 30, 370, 400, 250); }));
}

TEST(Frames, SizingFromTheBorderStopsAtTheTrackingLimitsOfQueryTrackInfo)
{
    const Placed at{100, 200, 300, 200};
    struct Case {
        const char *name;
        int px, py;          // where the drag starts (X root coordinates)
        int dx, dy;          // how far (X)
        int x, pmY, cx, cy;  // the frame afterwards
    } cases[] = {
        // Right edge far left: stops at the minimum width of the subclass (150).
        {"right edge inwards", at.x + at.cx - 2, at.top() + 100, -250, 0, 100, 200, 150, 200},
        // Right edge far right: stops at the maximum width (450).
        {"right edge outwards", at.x + at.cx - 2, at.top() + 100, 400, 0, 100, 200, 450, 200},
        // Bottom edge down: grows to the maximum height (300), the top stays.
        {"bottom edge down", at.x + 150, at.top() + at.cy - 2, 0, 250, 100, 100, 300, 300},
        // Lower-left corner up and right: both minimums, the upper right corner stays.
        {"lower-left corner", at.x + 1, at.top() + at.cy - 2, 400, -400, 250, 300, 150, 100},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<std::string> args = posArgs("Size Me", at);
        args.insert(args.end(), {"--min-track", "150", "100", "--max-track", "450", "300"});
        Sample s = startSample(args);
        Client c;
        const uint32_t win = shownAt(c, "Size Me", at);
        ASSERT_NE(win, 0u);
        drag(c, k.px, k.py, k.dx, k.dy);
        EXPECT_TRUE(waitUntil([&] { return geometryIs(c, win, k.x, k.pmY, k.cx, k.cy); }));
        if (auto g = c.geometry(win)) {
            EXPECT_EQ(g->width, k.cx) << g->x << "," << g->pmY() << " " << g->width << "x" << g->height;
        }
    }
}

TEST(Frames, MinimizeGivesAnIconWithAnIconTitleAndRestoreBringsBackTheRectangle)
{
    pm();
    const Placed at{200, 250, 320, 200};
    Sample s = startSample(posArgs("Mini Me", at));
    Client c;
    const uint32_t win = shownAt(c, "Mini Me", at);
    ASSERT_NE(win, 0u);

    // Minimize from this process, as the pager does with other programs' windows.
    ASSERT_TRUE(WinSetWindowPos(s.frame, NULLHANDLE, 0, 0, 0, 0, SWP_MINIMIZE));
    SWP swp{};
    ASSERT_TRUE(waitUntil([&] { return WinQueryWindowPos(s.frame, &swp) && (swp.fl & SWP_MINIMIZE) && swp.cx == 32; }));
    EXPECT_EQ(swp.cy, 32);
    EXPECT_TRUE(waitUntil([&] {
        auto st = c.propertyCardinals(win, "WM_STATE");
        return !st.empty() && st[0] == 3; // IconicState
    }));
    // The icon title shows once it is placed under the icon.
    HWND title = 0;
    ASSERT_TRUE(waitUntil([&] { return (title = findTopLevel("Mini Me", "#32765")) != 0 && WinIsWindowVisible(title); }));
    SWP t{};
    ASSERT_TRUE(WinQueryWindowPos(title, &t));
    EXPECT_LT(t.y, swp.y);                        // under the icon
    EXPECT_LE(t.x, swp.x + swp.cx / 2);           // centred on it
    EXPECT_GE(t.x + t.cx, swp.x + swp.cx / 2);

    ASSERT_TRUE(WinSetWindowPos(s.frame, NULLHANDLE, 0, 0, 0, 0, SWP_RESTORE));
    EXPECT_TRUE(waitUntil([&] { return geometryIs(c, win, 200, 250, 320, 200); }));
    EXPECT_TRUE(waitUntil([&] { return WinQueryWindowPos(s.frame, &swp) && !(swp.fl & SWP_MINIMIZE); }));
    EXPECT_TRUE(waitUntil([&] { return findTopLevel("Mini Me", "#32765") == 0; }));
    EXPECT_TRUE(waitUntil([&] {
        auto st = c.propertyCardinals(win, "WM_STATE");
        return !st.empty() && st[0] == 1; // NormalState
    }));
}

TEST(Frames, TheMinimizeButtonMakesAnIconAndADoubleClickOnItRestores)
{
    pm();
    const Placed at{300, 300, 300, 200};
    Sample s = startSample(posArgs("Button Mini", at));
    Client c;
    const uint32_t win = shownAt(c, "Button Mini", at);
    ASSERT_NE(win, 0u);
    // The minimize button is the left one of the two at the right end of the title row.
    c.click(at.x + at.cx - kBorder - 2 * kButtonCx + kButtonCx / 2, at.titleY());
    SWP swp{};
    ASSERT_TRUE(waitUntil([&] { return WinQueryWindowPos(s.frame, &swp) && (swp.fl & SWP_MINIMIZE) && swp.cx == 32; }));
    auto g = c.geometry(win);
    ASSERT_TRUE(g);
    const int ix = g->x + g->width / 2, iy = g->y + g->height / 2;
    // The first press starts moving the icon; the second comes once that let the pointer go.
    c.click(ix, iy);
    ASSERT_TRUE(waitUntil([&] { return pointerFree(c); }));
    c.click(ix, iy);
    EXPECT_TRUE(waitUntil([&] { return geometryIs(c, win, 300, 300, 300, 200); }));
}

TEST(Frames, AClickOnAnInactiveFrameActivatesAndRaisesIt)
{
    pm();
    Sample lower = startSample(posArgs("Lower", Placed{100, 200, 400, 300}));
    Sample upper = startSample(posArgs("Upper", Placed{250, 150, 400, 300}));
    Client c;
    ASSERT_NE(c.waitForWindow("Upper"), 0u);
    auto order = [&] {
        auto kids = desktopChildren();
        auto li = std::find(kids.begin(), kids.end(), lower.frame), ui = std::find(kids.begin(), kids.end(), upper.frame);
        return std::make_pair(li - kids.begin(), ui - kids.begin());
    };
    ASSERT_TRUE(waitUntil([&] { return order().second < order().first; }));
    // Each part of the lower frame that shows: its title bar, its sizing border, its client.
    const Placed l{100, 200, 400, 300};
    struct Spot {
        const char *name;
        int x, y;
    } spots[] = {{"title bar", l.x + 60, l.titleY()}, {"left border", l.x + 1, l.top() + 150},
                 {"client", l.x + 60, l.top() + 200}};
    int n = 0;
    for (const Spot &spot : spots) {
        SCOPED_TRACE(spot.name);
        // The upper one first, in its client; each time elsewhere, so that no click is taken for
        // the second half of a double click (a process sees only its own clicks).
        c.click(560 + 20 * n++, 468);
        ASSERT_TRUE(waitUntil([&] { return order().second < order().first; }));
        c.movePointer(spot.x, spot.y);
        c.buttonDown(1);
        EXPECT_TRUE(waitUntil([&] { return order().first < order().second; }));
        EXPECT_TRUE(waitUntil([&] { return WinQueryActiveWindow(HWND_DESKTOP) == lower.frame; }));
        c.buttonUp(1);
        // A press on the title bar or border starts a move or size: wait until it let the pointer go.
        EXPECT_TRUE(waitUntil([&] { return pointerFree(c); }));
    }
}

TEST(Frames, AfterTheSystemMenuIsClosedWithEscTheNextClickActivates)
{
    pm();
    const Placed l{60, 300, 300, 200}, r{500, 300, 300, 200};
    Sample left = startSample(posArgs("Left", l));
    Sample right = startSample(posArgs("Right", r));
    Client c;
    ASSERT_NE(c.waitForWindow("Right"), 0u);
    c.click(r.x + 150, r.top() + 120);
    ASSERT_TRUE(waitUntil([&] { return WinQueryActiveWindow(HWND_DESKTOP) == right.frame; }));
    c.click(r.x + kBorder + kButtonCx / 2, r.titleY());
    ASSERT_TRUE(waitUntil([&] { return !pointerFree(c); })) << "the system menu holds the pointer";
    c.key(XK_Escape);
    ASSERT_TRUE(waitUntil([&] { return pointerFree(c); }));
    c.click(l.x + 150, l.top() + 120);
    EXPECT_TRUE(waitUntil([&] { return WinQueryActiveWindow(HWND_DESKTOP) == left.frame; }));
}

TEST(Frames, AFrameLooksLikeAPmFrame)
{
    const Placed at{150, 250, 420, 260};
    Sample s = startSample(posArgs("Looks", at));
    Client c;
    ASSERT_NE(c.waitForWindow("Looks"), 0u);
    // The active title bar is dark blue, the sizing border light grey with a dark outline, the
    // client white, and the buttons grey.
    // Each window's pixels reach the server when its process is idle: wait for each.
    struct Spot {
        int x, y;
        uint32_t colour;
    } spots[] = {{at.x + 60, at.titleY(), 0x000080},
                 {at.x + 2, at.top() + 120, 0xCCCCCC},
                 {at.x, at.top() + 120, 0x000000},
                 {at.x + 20, at.top() + 200, 0xFFFFFF},
                 {at.x + at.cx - kBorder - 2, at.top() + kBorder + 10, 0xCCCCCC}};
    for (const Spot &p : spots)
        EXPECT_TRUE(waitUntil([&] { return c.pixel(p.x, p.y) == p.colour; })) << p.x << "," << p.y;
    c.screenshot(::testing::TempDir() + "frame_looks.png");
}

TEST(Frames, TheDesktopProgramStaysAtTheBottom)
{
    pm();
    Sample desk = startProgram("pmdesktop", {});
    Sample s = startSample(posArgs("Above Desktop", Placed{100, 100, 300, 200}));
    Client c;
    ASSERT_NE(c.waitForWindow("Desktop"), 0u);
    ASSERT_NE(c.waitForWindow("Above Desktop"), 0u);
    auto deskIsBottom = [&] {
        auto kids = desktopChildren();
        auto d = std::find(kids.begin(), kids.end(), desk.frame), f = std::find(kids.begin(), kids.end(), s.frame);
        return d != kids.end() && f != kids.end() && f < d;
    };
    ASSERT_TRUE(waitUntil(deskIsBottom));
    EXPECT_EQ(textOf(desk.frame), "Desktop");
    EXPECT_NE(WinQuerySwitchHandle(desk.frame, 0), NULLHANDLE); // in the Window List, as the WPS desktop is
    auto g = c.geometry(desk.frame);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->width, 1024);
    EXPECT_EQ(g->height, 768);
    EXPECT_TRUE(waitUntil([&] { return c.pixel(900, 700) == 0x408080; }));
    // A click on the desktop activates it, and it goes back under the sample at once.
    c.click(900, 700);
    EXPECT_TRUE(waitUntil([&] { return WinQueryActiveWindow(HWND_DESKTOP) == desk.frame; }));
    EXPECT_TRUE(waitUntil(deskIsBottom));
    // Raised by another program, it lowers itself again.
    WinSetWindowPos(desk.frame, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
    EXPECT_TRUE(waitUntil(deskIsBottom));
}

TEST(Frames, AFramePlacedMinimizedRestoresToThePlaceItWasGiven)
{
    pm();
    std::vector<std::string> args = posArgs("Start Small", Placed{220, 260, 330, 210});
    args.push_back("--minimized");
    Sample s = startSample(args);
    Client c;
    SWP swp{};
    ASSERT_TRUE(waitUntil([&] { return WinQueryWindowPos(s.frame, &swp) && (swp.fl & SWP_MINIMIZE); }));
    EXPECT_EQ(swp.cx, 32);
    EXPECT_TRUE(waitUntil([&] { return findTopLevel("Start Small", "#32765") != 0; }));
    ASSERT_TRUE(WinSetWindowPos(s.frame, NULLHANDLE, 0, 0, 0, 0, SWP_RESTORE));
    EXPECT_TRUE(waitUntil([&] { return geometryIs(c, s.frame, 220, 260, 330, 210); }));
}

// Another client restacks a frame while a resize the frame's program was asked for is under
// way: the restack's notification shows the frame as it was before, and the program keeps the
// size it took (its client laid out inside the frame), as a real move by someone else would
// not have been undone either.
TEST(Frames, ARestackByAnotherClientDuringAResizeKeepsTheClientInsideTheFrame)
{
    const Placed at{100, 200, 400, 300};
    Sample s = startSample(posArgs("Restacked", at));
    Client c;
    ASSERT_NE(shownAt(c, "Restacked", at), 0u);
    xcb_connection_t *x = c.connection();
    // A window of this client over the frame, so that raising the frame is a change X reports.
    const xcb_window_t cover = xcb_generate_id(x);
    const uint32_t values[] = {1};
    xcb_create_window(x, XCB_COPY_FROM_PARENT, cover, c.root(), 0, 0, 8, 8, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(x, cover);
    struct Case {
        int cx, cy;
    } cases[] = {{200, 150}, {330, 260}, {150, 120}};
    for (const Case &k : cases) {
        // The resize is asked for and the frame raised in one go: X raises it before the
        // program has read the request.
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = s.frame;
        ev.type = c.atom("_PMX_SETPOS");
        ev.data.data32[0] = SWP_SIZE;
        ev.data.data32[3] = static_cast<uint32_t>(k.cx);
        ev.data.data32[4] = static_cast<uint32_t>(k.cy);
        xcb_send_event(x, 0, s.frame, 0, reinterpret_cast<const char *>(&ev));
        const uint32_t above[] = {XCB_STACK_MODE_ABOVE};
        xcb_configure_window(x, s.frame, XCB_CONFIG_WINDOW_STACK_MODE, above);
        xcb_flush(x);
        EXPECT_TRUE(waitUntil([&] {
            auto f = c.geometry(s.frame);
            auto cl = c.geometry(s.client);
            // The client fills the frame inside its border, below the title bar.
            return f && cl && f->width == k.cx && f->height == k.cy && cl->x == f->x + kBorder &&
                   cl->width == k.cx - 2 * kBorder && cl->y + cl->height == f->y + k.cy - kBorder &&
                   cl->y > f->y + kBorder;
        })) << "size " << k.cx << "x" << k.cy << ": the client is not laid out inside the frame";
        // Raised again below the cover, for the next round.
        xcb_configure_window(x, cover, XCB_CONFIG_WINDOW_STACK_MODE, above);
        xcb_flush(x);
    }
    xcb_destroy_window(x, cover);
    xcb_flush(x);
}
