// Desk changes for real: Zevrindo on a private X server with PM sample programs, the desktop
// stand-in and an X program. A SwitchCommand written into the switch queue moves exactly the
// movable windows of the other processes by the decoded offset; commands run in order.
#include "harness.h"
#include "session.h"

#include <os2.h>

#include "shared/pagermsg.h"
#include "shared/switchcmd.h"

#include <map>

namespace {

using namespace pager_test;

// This test process as a PM program of its own, for posting to the pager.
HAB testAnchor()
{
    static HAB hab = WinInitialize(0);
    return hab;
}

// The switch queue belongs to the pager's process: another program reaches it the way the
// hook library does, with UM_SWITCHCMD, which the pager writes into the queue unchanged.
HWND pagerClientWindow = NULLHANDLE;

bool writeCommand(ULONG word)
{
    return WinPostMsg(pagerClientWindow, UM_SWITCHCMD, MPFROMLONG(word), 0);
}

class DeskMoveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(windows.start());
        mini.emplace(startSample("Mini", 400, 400, 200, 100, {"--minimized"}));
        ASSERT_NE(mini->frame, 0u);
        xclock.emplace(Process::start({"xclock", "-geometry", "100x100+300+300"}));
        clockWindow = client.waitForWindow("xclock");
        ASSERT_NE(clockWindow, 0u);
        pager.emplace(sceneConfig());
        pagerFrame = client.waitForWindow("Zevrindo");
        ASSERT_NE(pagerFrame, 0u);
        ASSERT_NE(testAnchor(), 0u);
        pagerClientWindow = sceneClient(client, pagerFrame);
        ASSERT_NE(pagerClientWindow, 0u) << "the pager client is not 150 by 120";
        PagerView view(client, pagerClientWindow);
        // The part in view drawn in its colour: the pager runs and its worker with it.
        ASSERT_TRUE(waitUntil([&] { return view.pixel(25, 100) == 0x0000FFu; }))
            << "the pager never drew its picture";
        for (uint32_t w : watched())
            before[w] = *pmRect(client, w);
    }

    std::vector<uint32_t> watched()
    {
        return {alpha->frame, beta->frame, sticky->frame, mini->frame, clockWindow, pagerFrame,
                desktop->frame};
    }

    // Waits until win stands at its starting place moved by (dx, dy).
    bool movedBy(uint32_t win, int dx, int dy)
    {
        PmRect want = before[win];
        want.x += dx;
        want.y += dy;
        return waitUntil([&] { return pmRect(client, win) == want; }, 5000);
    }

    void expectOffsets(int dx, int dy, const char* what)
    {
        // The windows of one batch: once the last movable one stands, every move is done.
        for (uint32_t w : {alpha->frame, beta->frame, clockWindow})
            EXPECT_TRUE(movedBy(w, dx, dy)) << what << ": window " << w << " at " << pmRect(client, w)->x
                                            << "," << pmRect(client, w)->y;
        for (uint32_t w : {sticky->frame, mini->frame, pagerFrame, desktop->frame})
            EXPECT_TRUE(pmRect(client, w) == before[w]) << what << ": window " << w << " moved";
    }

    Client client;
    std::optional<Process> xclock;
    SceneWindows windows;
    std::optional<Sample>& desktop = windows.desktop;
    std::optional<Sample>& alpha = windows.alpha;
    std::optional<Sample>& beta = windows.beta;
    std::optional<Sample>& sticky = windows.sticky;
    std::optional<Sample> mini;
    uint32_t clockWindow = 0, pagerFrame = 0;
    std::optional<PagerProgram> pager;
    std::map<uint32_t, PmRect> before;
};

TEST_F(DeskMoveTest, CommandsMoveExactlyTheMovableWindowsInOrder)
{
    ASSERT_TRUE(writeCommand(MAKESWITCHCMD(SC_ARROW, VK_RIGHT, VK_RIGHT)));
    expectOffsets(-1024, 0, "one step right");

    // Two words in quick succession: both run, in the order written.
    ASSERT_TRUE(writeCommand(MAKESWITCHCMD(SC_HOTKEY, 99, 99)));
    ASSERT_TRUE(writeCommand(MAKESWITCHCMD(SC_ARROW, VK_DOWN, VK_DOWN)));
    expectOffsets(0, 768, "back left, then one down");

    // At the left end without wrapping nothing moves; an unknown type and an unknown hotkey
    // do nothing; the jump after them is the barrier that shows they were consumed.
    ASSERT_TRUE(writeCommand(MAKESWITCHCMD(SC_ARROW, VK_LEFT, VK_LEFT)));
    ASSERT_TRUE(writeCommand(0x6000000Fu));
    ASSERT_TRUE(writeCommand(MAKESWITCHCMD(SC_HOTKEY, 98, 98)));
    // Cell (1, 2) counted from the top-left in a 150 by 120 client: pager point (60, 100).
    ASSERT_TRUE(writeCommand(MAKESWITCHCMD(SC_JUMP, 60, 100)));
    expectOffsets(-1024, 0, "jump to the top row, middle column");
}

// The pager's own orders cannot come from outside: a posted SC_QUIT does not end the switch
// worker, and window reports that name the pager's own client, a window of no program, or
// hundreds of made-up handles change nothing in the table: the pager's client stays in its
// frame and the real windows keep moving with the view.
TEST_F(DeskMoveTest, PostedOrdersOfThePagerItselfChangeNothing)
{
    ASSERT_TRUE(writeCommand(MAKESWITCHCMD(SC_QUIT, 0, 0)));
    ASSERT_TRUE(WinPostMsg(pagerClientWindow, UM_WINDOWLIFE, MPFROMHWND(pagerClientWindow), MPFROMLONG(1)));
    ASSERT_TRUE(WinPostMsg(pagerClientWindow, UM_WINDOWLIFE, MPFROMHWND(pagerFrame), MPFROMLONG(1)));
    for (ULONG i = 0; i < 300; ++i)
        ASSERT_TRUE(WinPostMsg(pagerClientWindow, UM_WINDOWLIFE, MPFROMHWND(0x7F000000u + i * 17), MPFROMLONG(1)));
    const auto clientBefore = client.geometry(pagerClientWindow);
    ASSERT_TRUE(clientBefore);

    ASSERT_TRUE(writeCommand(MAKESWITCHCMD(SC_ARROW, VK_RIGHT, VK_RIGHT)));
    expectOffsets(-1024, 0, "one step right after the posted orders");
    const auto clientAfter = client.geometry(pagerClientWindow);
    ASSERT_TRUE(clientAfter);
    EXPECT_EQ(clientAfter->x, clientBefore->x);
    EXPECT_EQ(clientAfter->y, clientBefore->y);
    EXPECT_TRUE(pager->process().running());
}

// The pointer held against the left edge for EdgePush polls pans one desk left and then
// jumps next to the right edge.
TEST(EdgePush, PointerHeldAtTheLeftEdgeChangesDesk)
{
    Client client;
    Sample alpha = startSample("Alpha", 100, 200, 300, 200);
    ASSERT_NE(alpha.frame, 0u);
    client.movePointer(500, 300);
    PagerProgram pager(sceneConfig({"HoldWPS=0", "X-Start=2", "PanAtLeft=1", "EdgePush=2", "SleepTime=20",
                                    "RepositionMouse=1"}));
    const uint32_t frame = client.waitForWindow("Zevrindo");
    ASSERT_NE(frame, 0u);
    const uint32_t clientWindow = sceneClient(client, frame);
    ASSERT_NE(clientWindow, 0u) << "the pager client is not 150 by 120";
    PagerView view(client, clientWindow);
    ASSERT_TRUE(waitUntil([&] { return view.pixel(75, 100) == 0x0000FFu; })) << "view on the second column";
    const PmRect before = *pmRect(client, alpha.frame);

    client.movePointer(0, 300);
    PmRect want = before;
    want.x += 1024;
    EXPECT_TRUE(waitUntil([&] { return pmRect(client, alpha.frame) == want; }, 5000));
    xcb_connection_t* c = client.connection();
    EXPECT_TRUE(waitUntil([&] {
        xcb_query_pointer_reply_t* p = xcb_query_pointer_reply(c, xcb_query_pointer(c, client.root()), nullptr);
        bool moved = p && p->root_x == 1022 && p->root_y == 300;
        free(p);
        return moved;
    })) << "the pointer jumps next to the opposite edge";
    EXPECT_TRUE(waitUntil([&] { return view.pixel(25, 100) == 0x0000FFu; })) << "view on the first column";
}

}  // namespace
