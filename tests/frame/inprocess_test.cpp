// Frames and tracking inside the test process: the formatting protocol (controls in FID order,
// the client last), detached controls leaving their room to the client, frame and client
// rectangles, and WinTrackRect driven by real input on a thread of its own.
#include "sample.h"

#include <X11/keysym.h>

#include <atomic>
#include <thread>

using namespace pmx::testing;
using namespace frametest;

namespace {

// Passes each message to the default procedure, so the layout the tests measure comes from the
// frame and not from client code.
MRESULT EXPENTRY plainClient(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Owns the frame for one test. The destructor also runs when a failed ASSERT leaves the test
// early, and destroying the frame takes its child windows, the client among them, with it.
struct OwnFrame {
    HWND frame = 0, client = 0;
    ~OwnFrame()
    {
        if (frame) WinDestroyWindow(frame);
    }
};

// A frame of this process on the calling thread (which has a message queue).
void createOwnFrame(OwnFrame &f, ULONG fcf, LONG x, LONG y, LONG cx, LONG cy)
{
    // Created once, on the first thread that gets here. A PM message queue belongs to its thread,
    // so later calls have to come from that same thread.
    static HMQ hmq = WinCreateMsgQueue(pm(), 0);
    ASSERT_NE(hmq, NULLHANDLE);
    WinRegisterClass(pm(), const_cast<PSZ>("FrameTestClient"), plainClient, 0, 0);
    f.frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, const_cast<PSZ>("FrameTestClient"),
                                 const_cast<PSZ>("In Process"), 0, NULLHANDLE, 7, &f.client);
    ASSERT_NE(f.frame, NULLHANDLE);
    ASSERT_NE(f.client, NULLHANDLE);
    // The frame was created with style 0, without WS_VISIBLE, so this call is what places, sizes
    // and shows it, and the client has its final rectangle only afterwards.
    WinSetWindowPos(f.frame, NULLHANDLE, x, y, cx, cy, SWP_MOVE | SWP_SIZE | SWP_SHOW);
}

SWP posOf(HWND hwnd)
{
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    return swp;
}

// There is a minimize button but no maximize button, so the min/max control is one button (20)
// wide in the layout numbers below.
constexpr ULONG kStandard = FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_SIZEBORDER | FCF_TASKLIST;

} // namespace

TEST(FrameFormat, ControlsAreLaidOutInFidOrderWithTheClientLast)
{
    OwnFrame f;
    createOwnFrame(f, kStandard, 100, 100, 300, 200);
    EXPECT_EQ(WinQueryWindowUShort(f.frame, QWS_ID), 7);
    EXPECT_EQ(WinQueryWindowUShort(f.client, QWS_ID), FID_CLIENT);
    EXPECT_EQ(WinQueryWindow(f.client, QW_OWNER), f.frame);
    EXPECT_EQ(classOf(WinWindowFromID(f.frame, FID_TITLEBAR)), "#9");
    ASSERT_NE(WinWindowFromID(f.frame, FID_SYSMENU), NULLHANDLE);
    ASSERT_NE(WinWindowFromID(f.frame, FID_MINMAX), NULLHANDLE);

    // The four are the system menu, the title bar, the min/max control and the client. The count
    // sizes the SWP array that WM_FORMATFRAME fills, so it has to be asked for first.
    const LONG count = SHORT1FROMMR(WinSendMsg(f.frame, WM_QUERYFRAMECTLCOUNT, nullptr, nullptr));
    EXPECT_EQ(count, 4);
    std::vector<SWP> swps(static_cast<size_t>(count));
    // The inside of the 300 x 200 frame after a border of 4 on each side. WM_FORMATFRAME takes
    // this as input and cuts it down to the client's part.
    RECTL rc{4, 4, 296, 196};
    const ULONG n = SHORT1FROMMR(WinSendMsg(f.frame, WM_FORMATFRAME, MPFROMP(swps.data()), MPFROMP(&rc)));
    ASSERT_EQ(n, 4u);
    const HWND expected[] = {WinWindowFromID(f.frame, FID_SYSMENU), WinWindowFromID(f.frame, FID_TITLEBAR),
                             WinWindowFromID(f.frame, FID_MINMAX), f.client};
    for (ULONG i = 0; i < n; ++i) EXPECT_EQ(swps[i].hwnd, expected[i]) << i;
    // Title row of 20 at the top: system menu 20 wide, one 20-wide button, the title between.
    EXPECT_EQ(swps[0].x, 4);
    EXPECT_EQ(swps[0].y, 176);
    EXPECT_EQ(swps[0].cx, 20);
    EXPECT_EQ(swps[1].x, 24);
    // The title gets what the others leave: 292 inside the border, less 20 for the system menu and
    // 20 for the button, is 252.
    EXPECT_EQ(swps[1].cx, 252);
    EXPECT_EQ(swps[2].x, 276);
    EXPECT_EQ(swps[2].cx, 20);
    EXPECT_EQ(rc.xLeft, 4);
    EXPECT_EQ(rc.yBottom, 4);
    EXPECT_EQ(rc.xRight, 296);
    // Only the top has moved: 196 less the title row of 20 is 176.
    EXPECT_EQ(rc.yTop, 176);

    // The real client window, laid out when the frame was sized, has to agree with the rectangle
    // just computed: 296 - 4 = 292 wide and 176 - 4 = 172 high.
    SWP client = posOf(f.client);
    EXPECT_EQ(client.x, 4);
    EXPECT_EQ(client.y, 4);
    EXPECT_EQ(client.cx, 292);
    EXPECT_EQ(client.cy, 172);
    POINTL border{};
    WinSendMsg(f.frame, WM_QUERYBORDERSIZE, MPFROMP(&border), nullptr);
    EXPECT_EQ(border.x, WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER));
}

TEST(FrameFormat, DetachedControlsLeaveTheirRoomToTheClientUntilTheyComeBack)
{
    OwnFrame f;
    createOwnFrame(f, kStandard, 150, 150, 260, 180);
    const USHORT ids[] = {FID_SYSMENU, FID_TITLEBAR, FID_MINMAX};
    HWND controls[3];
    // The handles are fetched while the controls are still children of the frame, because
    // WinWindowFromID searches by parent and they are needed again to put the controls back.
    for (int i = 0; i < 3; ++i) controls[i] = WinWindowFromID(f.frame, ids[i]);
    for (HWND c : controls) WinSetParent(c, HWND_OBJECT, TRUE);
    // Changing the parent is followed by WM_UPDATEFRAME, which makes the frame lay itself out
    // again. The client is then 260 - 8 = 252 wide and 180 - 8 = 172 high.
    EXPECT_TRUE(WinSendMsg(f.frame, WM_UPDATEFRAME, MPFROMLONG(FCF_SIZEBORDER | FCF_TASKLIST | FCF_ICON), nullptr));
    SWP client = posOf(f.client);
    EXPECT_EQ(client.y, 4);
    EXPECT_EQ(client.cx, 252);
    EXPECT_EQ(client.cy, 172); // the title row is the client's now
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(f.frame, WM_QUERYFRAMECTLCOUNT, nullptr, nullptr)), 1);
    EXPECT_EQ(WinQueryWindow(controls[1], QW_PARENT), WinQueryObjectWindow(HWND_DESKTOP));

    for (HWND c : controls) WinSetParent(c, f.frame, TRUE);
    WinSendMsg(f.frame, WM_UPDATEFRAME, MPFROMLONG(kStandard | FCF_ICON), nullptr);
    client = posOf(f.client);
    // The title row is taken off again: 180 - 8 - 20 = 152. The title bar sits at 180 - 4 - 20 =
    // 156.
    EXPECT_EQ(client.cy, 152);
    SWP title = posOf(controls[1]);
    EXPECT_EQ(title.y, 156);
    EXPECT_TRUE(WinIsWindowVisible(controls[1]));
}

TEST(FrameFormat, CalcFrameRectConvertsBetweenFrameAndClientRectangles)
{
    OwnFrame f;
    createOwnFrame(f, kStandard, 50, 50, 200, 150);
    RECTL r{10, 20, 310, 220};
    // TRUE turns a frame rectangle into its client rectangle: 4 off each side and another 20 off
    // the top, so yTop is 220 - 4 - 20 = 196. The rectangle is 300 x 200 while the window is 200 x
    // 150, so the result must not depend on the window's present size.
    ASSERT_TRUE(WinCalcFrameRect(f.frame, &r, TRUE));
    EXPECT_EQ(r.xLeft, 14);
    EXPECT_EQ(r.yBottom, 24);
    EXPECT_EQ(r.xRight, 306);
    EXPECT_EQ(r.yTop, 196);
    // The result of the first call is fed back in, so the two directions have to be exact
    // inverses.
    ASSERT_TRUE(WinCalcFrameRect(f.frame, &r, FALSE));
    EXPECT_EQ(r.xLeft, 10);
    EXPECT_EQ(r.yBottom, 20);
    EXPECT_EQ(r.xRight, 310);
    EXPECT_EQ(r.yTop, 220);
}

TEST(FrameState, MinimizeMaximizeAndRestoreOfAnOwnFrame)
{
    OwnFrame f;
    createOwnFrame(f, kStandard | FCF_MAXBUTTON, 120, 140, 300, 200);
    ASSERT_TRUE(WinSetWindowPos(f.frame, NULLHANDLE, 0, 0, 0, 0, SWP_MINIMIZE));
    SWP swp = posOf(f.frame);
    EXPECT_TRUE(swp.fl & SWP_MINIMIZE);
    EXPECT_EQ(swp.cx, WinQuerySysValue(HWND_DESKTOP, SV_CXICON));
    EXPECT_TRUE(WinQueryWindowULong(f.frame, QWL_STYLE) & WS_MINIMIZED);
    EXPECT_FALSE(WinIsWindowVisible(f.client));
    // The restore words keep the rectangle from before the minimize, while the minimize words hold
    // the icon's place.
    EXPECT_EQ(WinQueryWindowUShort(f.frame, QWS_XRESTORE), 120);
    EXPECT_EQ(WinQueryWindowUShort(f.frame, QWS_CYRESTORE), 200);
    EXPECT_EQ(WinQueryWindowUShort(f.frame, QWS_XMINIMIZE), swp.x);
    HWND title = 0;
    ASSERT_TRUE(waitUntil([&] { return (title = findTopLevel("In Process", "#32765")) != 0; }));
    EXPECT_EQ(WinQueryWindow(title, QW_OWNER), f.frame);

    // Goes straight from icon to maximized. The restore further down must still give the first
    // rectangle and not the icon's, so this step must leave the saved one alone.
    ASSERT_TRUE(WinSetWindowPos(f.frame, NULLHANDLE, 0, 0, 0, 0, SWP_MAXIMIZE));
    swp = posOf(f.frame);
    EXPECT_TRUE(swp.fl & SWP_MAXIMIZE);
    // A maximized frame hangs its border of 4 over each screen edge, hence -4 and a width of the
    // screen plus 8.
    EXPECT_EQ(swp.x, -4);
    EXPECT_EQ(swp.cx, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) + 8);
    EXPECT_TRUE(waitUntil([&] { return !WinIsWindow(pm(), title); }));
    EXPECT_TRUE(WinIsWindowVisible(f.client));

    ASSERT_TRUE(WinSetWindowPos(f.frame, NULLHANDLE, 0, 0, 0, 0, SWP_RESTORE));
    swp = posOf(f.frame);
    EXPECT_FALSE(swp.fl & (SWP_MINIMIZE | SWP_MAXIMIZE));
    EXPECT_EQ(swp.x, 120);
    EXPECT_EQ(swp.y, 140);
    EXPECT_EQ(swp.cx, 300);
    EXPECT_EQ(swp.cy, 200);
    EXPECT_EQ(posOf(f.client).cx, 292);
}

namespace {

// WinTrackRect on a thread of its own (it runs a modal loop), over the whole screen.
struct Tracking {
    // Stays at -1 while the loop runs, then takes the BOOL from WinTrackRect. FALSE is 0, so a
    // cancelled track counts as done too.
    std::atomic<int> result{-1};
    RECTL rect{};
    std::thread thread;
    explicit Tracking(ULONG fs)
    {
        thread = std::thread([this, fs] {
            // The modal loop reads input from a message queue, which belongs to a thread, so this
            // thread makes its own.
            HAB hab = WinInitialize(0);
            HMQ hmq = WinCreateMsgQueue(hab, 0);
            TRACKINFO ti{};
            ti.cxBorder = ti.cyBorder = 2;
            ti.cxGrid = ti.cyGrid = 1;
            ti.cxKeyboard = ti.cyKeyboard = 5;
            ti.rclTrack = RECTL{200, 200, 400, 350};
            ti.rclBoundary = RECTL{0, 0, 1024, 768};
            ti.ptlMinTrackSize = POINTL{10, 10};
            ti.ptlMaxTrackSize = POINTL{1024, 768};
            ti.fs = fs;
            BOOL ok = WinTrackRect(HWND_DESKTOP, NULLHANDLE, &ti);
            rect = ti.rclTrack;
            // Stored after rect on purpose: a test that sees done() through this atomic may then
            // read rect without a lock.
            result = ok;
            WinDestroyMsgQueue(hmq);
        });
    }
    ~Tracking()
    {
        // The thread writes to this object's members, so it has to end before they go away. The
        // join waits until input has ended the track.
        if (thread.joinable()) thread.join();
    }
    bool done() const { return result >= 0; }
};

} // namespace

TEST(Tracking, EscCancelsAKeyboardMoveAndEnterAcceptsIt)
{
    struct Case {
        uint32_t last;
        int result;
        RECTL rect;
    } cases[] = {{XK_Escape, FALSE, {200, 200, 400, 350}}, {XK_Return, TRUE, {210, 195, 410, 345}}};
    for (const Case &k : cases) {
        Tracking t(TF_MOVE | TF_SETPOINTERPOS);
        Client c;
        // Keys sent before the tracking window is up could miss the loop.
        ASSERT_NE(c.waitForWindow("pmx tracking"), 0u);
        c.key(XK_Right);
        c.key(XK_Right);
        c.key(XK_Down);
        c.key(k.last);
        ASSERT_TRUE(waitUntil([&] { return t.done(); }));
        EXPECT_EQ(t.result, k.result);
        // Each arrow key moves by cxKeyboard or cyKeyboard, 5 here. Two to the right add 10 to x
        // and one down takes 5 from the PM y, so (200, 200) becomes (210, 195). After Esc only the
        // return value is checked.
        if (k.result) {
            EXPECT_EQ(t.rect.xLeft, k.rect.xLeft);
            EXPECT_EQ(t.rect.yBottom, k.rect.yBottom);
            EXPECT_EQ(t.rect.xRight, k.rect.xRight);
            EXPECT_EQ(t.rect.yTop, k.rect.yTop);
        }
        // The window of this round must be gone, or the next round's wait could find it and send
        // keys too early.
        EXPECT_TRUE(waitUntil([&] { return c.findWindows("pmx tracking").empty(); }));
    }
}

TEST(Tracking, AMouseDragReturnsTheMovedRectangle)
{
    Tracking t(TF_MOVE | TF_SETPOINTERPOS);
    Client c;
    ASSERT_NE(c.waitForWindow("pmx tracking"), 0u);
    // The pointer sits at the centre of the rectangle: PM (300, 275), X row 767 - 275.
    const int x = 300, y = 767 - 275;
    c.buttonDown(1);
    c.movePointer(x + 30, y - 10);
    c.movePointer(x + 50, y - 30);
    c.buttonUp(1);
    ASSERT_TRUE(waitUntil([&] { return t.done(); }));
    EXPECT_EQ(t.result, TRUE);
    // The last position counts from the press, not from the move before: 50 right and 30 up in X,
    // which is +50 and +30 in PM, where y grows upwards.
    EXPECT_EQ(t.rect.xLeft, 250);
    EXPECT_EQ(t.rect.yBottom, 230);
    EXPECT_EQ(t.rect.xRight, 450);
    EXPECT_EQ(t.rect.yTop, 380);
}
