// The view arithmetic of desk changes as functions: command words, the offset
// of each command, clamping and wrapping at the ends of the virtual desktop,
// follow-focus alignment, the pointer after an edge push, pager points on the
// screen, and the edge-push counting.
#include <gtest/gtest.h>

#include "config/settings.h"
#include "shared/switchcmd.h"
#include "state/state.h"
#include "switching/edgemonitor.h"
#include "switching/viewmath.h"

namespace {

// A 1024 by 768 screen, the default 3 by 3 grid, a 150 by 120 pager client,
// pan steps of 100 by 50 so that every offset shows where it came from.
void standardScene()
{
    screenCx = 1024;
    screenCy = 768;
    // Loading the defaults undoes what an earlier case set, such as the grid, WrapAround, PanAtTop
    // or EdgePush. A test that needs other settings therefore changes them after calling
    // standardScene.
    loadDefaults();
    panStepX = 100;
    panStepY = 50;
    pagerCx = 150;
    pagerCy = 120;
    // With its one-pixel divider a cell repeats every 50 by 40 pixels, so three of them fill the
    // 150 by 120 client. Pager point (60, 100) is in column 60 / 50 = 1 and in row 100 / 40 = 2
    // counted from the bottom, which is the top row.
    cellCx = 49;
    cellCy = 39;
    // View (0, 0) is the top-left desk. viewX grows to the right and viewY grows downward,
    // although PM screen coordinates grow upward.
    viewX = 0;
    viewY = 0;
    // The edge counters are global and outlive a test; a count left over from an earlier sequence
    // would make an edge report before its fifth poll.
    resetEdgeCounts();
}

// A command word holds the type in the top 4 bits, operand 1 in the next 14 and operand 2 in the
// low 14. Jump (5, 40) is 2 << 28, plus 5 << 14 = 81920, plus 40.
TEST(SwitchCommandWord, ComposesAndDecodes)
{
    EXPECT_EQ(MAKESWITCHCMD(SC_JUMP, 5, 40), 0x20000000u | (5u << 14) | 40u);
    EXPECT_EQ(MAKESWITCHCMD(SC_FOLLOWFOCUS, 0, 0), 0x50000000u);
    EXPECT_EQ(MAKESWITCHCMD(SC_EDGE, 9, 9), 0x10000000u | (9u << 14) | 9u);
    EXPECT_EQ(MAKESWITCHCMD(SC_HOTKEY, 100, 100), 0x40000000u + 100u * 16384u + 100u);
    // 16383 is the largest value 14 bits can hold. Next to an operand 2 of 1 it shows that a full
    // operand spills neither into the type nor into its neighbour.
    const ULONG word = MAKESWITCHCMD(SC_ARROW, 16383, 1);
    EXPECT_EQ(SWITCHCMDTYPE(word), ULONG(SC_ARROW));
    EXPECT_EQ(SWITCHCMDOP1(word), 16383u);
    EXPECT_EQ(SWITCHCMDOP2(word), 1u);
    // The type has to come out unsigned: a shift that kept the sign would give -1 here instead of
    // 15.
    EXPECT_EQ(SWITCHCMDTYPE(0xF0000000u), 15u);
    // Shifting right by 14 leaves the type bits above operand 1, so they have to be masked off:
    // 0x3FFFF becomes 0x3FFF.
    EXPECT_EQ(SWITCHCMDOP1(0xFFFFFFFFu), 0x3FFFu);
}

// dx and dy say how far the windows move, not the view. The view they lead to is viewX - dx and
// viewY + dy, so going one desk right is dx = -1024 and going one desk down is dy = 768.
struct OffsetCase {
    const char *what;
    ULONG word;
    LONG viewX, viewY;
    LONG dx, dy;
};

// A jump gives the distance to the desk under the pager point. From view (1024, 768), point (149,
// 5) is column 2 and the bottom row, so view (2048, 1536) and offset (-1024, 768). Points outside
// the grid are not limited here: x = 150 gives column 3 and dx = 1024 - 3072 = -2048. Bringing
// such an offset back into the desktop is left to clampMove.
TEST(CommandOffset, EveryCommandType)
{
    const OffsetCase cases[] = {
        {"edge left+bottom", MAKESWITCHCMD(SC_EDGE, 9, 9), 0, 0, 100, 50},
        {"edge right+top", MAKESWITCHCMD(SC_EDGE, 6, 6), 0, 0, -100, -50},
        {"edge left wins over right", MAKESWITCHCMD(SC_EDGE, 3, 3), 0, 0, 100, 0},
        {"edge top wins over bottom", MAKESWITCHCMD(SC_EDGE, 12, 12), 0, 0, 0, -50},
        {"edge no bits", MAKESWITCHCMD(SC_EDGE, 0, 0), 0, 0, 0, 0},
        {"arrow left", MAKESWITCHCMD(SC_ARROW, 21, 21), 0, 0, 100, 0},
        {"arrow up", MAKESWITCHCMD(SC_ARROW, 22, 22), 0, 0, 0, -50},
        {"arrow right", MAKESWITCHCMD(SC_ARROW, 23, 23), 0, 0, -100, 0},
        {"arrow down", MAKESWITCHCMD(SC_ARROW, 24, 24), 0, 0, 0, 50},
        {"arrow other key", MAKESWITCHCMD(SC_ARROW, 99, 99), 0, 0, 0, 0},
        {"arrow reads operand1", MAKESWITCHCMD(SC_ARROW, 21, 0), 0, 0, 100, 0},
        {"hotkey up", MAKESWITCHCMD(SC_HOTKEY, 97, 97), 0, 0, 0, -50},
        {"hotkey left", MAKESWITCHCMD(SC_HOTKEY, 99, 99), 0, 0, 100, 0},
        {"hotkey right", MAKESWITCHCMD(SC_HOTKEY, 100, 100), 0, 0, -100, 0},
        {"hotkey down", MAKESWITCHCMD(SC_HOTKEY, 102, 102), 0, 0, 0, 50},
        {"hotkey 98", MAKESWITCHCMD(SC_HOTKEY, 98, 98), 0, 0, 0, 0},
        {"hotkey 101", MAKESWITCHCMD(SC_HOTKEY, 101, 101), 0, 0, 0, 0},
        {"hotkey virtual key", MAKESWITCHCMD(SC_HOTKEY, 21, 21), 0, 0, 0, 0},
        {"quit", MAKESWITCHCMD(SC_QUIT, 0, 0), 0, 0, 0, 0},
        {"follow focus (worked out by the worker)", 0x50000000u, 0, 0, 0, 0},
        {"type 6", 0x60000000u | (21u << 14) | 21u, 0, 0, 0, 0},
        {"type 15", 0xFFFFFFFFu, 0, 0, 0, 0},
        // 150 by 120 client, cells of 49 by 39 plus a divider.
        {"jump (5, 40) from top-left", MAKESWITCHCMD(SC_JUMP, 5, 40), 0, 0, 0, 768},
        {"jump (60, 100) from top-left", MAKESWITCHCMD(SC_JUMP, 60, 100), 0, 0, -1024, 0},
        {"jump (149, 5) from centre", MAKESWITCHCMD(SC_JUMP, 149, 5), 1024, 768, -1024, 768},
        {"jump on the desk in view", MAKESWITCHCMD(SC_JUMP, 75, 60), 1024, 768, 0, 0},
        {"jump column past the last", MAKESWITCHCMD(SC_JUMP, 150, 60), 1024, 768, -2048, 0},
        {"jump row above the top", MAKESWITCHCMD(SC_JUMP, 75, 120), 1024, 768, 0, -1536},
    };
    for (const OffsetCase &c : cases) {
        standardScene();
        viewX = c.viewX;
        viewY = c.viewY;
        // No case expects -7, so a command type that left the outputs unwritten would fail instead
        // of passing as a zero offset.
        LONG dx = -7, dy = -7;
        commandOffset(c.word, &dx, &dy);
        EXPECT_EQ(dx, c.dx) << c.what;
        EXPECT_EQ(dy, c.dy) << c.what;
    }
}

// viewX and viewY are where the move starts; the largest view is (columns - 1) * cx by (rows - 1)
// * cy.
struct ClampCase {
    const char *what;
    LONG columns, rows, cx, cy;
    BOOL wrap;
    LONG viewX, viewY;
    LONG dx, dy;           // asked
    LONG clampedDx, clampedDy;
};

// A move that would pass an end is shortened to reach it; only a push that starts exactly at the
// end wraps. With 2 columns of 640 the last view is 640: from 384, dx = -384 would reach 768 and
// is cut to -256, and the next push from 640 wraps to 0 with dx = 640. A view already beyond the
// end, 2048 with a last view of 1024, is brought back by dx = 1024 and does not wrap. With one
// column both ends are the same view, so wrapping moves nothing.
TEST(ClampMove, StopsAndWrapsAtTheEnds)
{
    const ClampCase cases[] = {
        {"left end, no wrap", 3, 3, 1024, 768, FALSE, 0, 0, 1024, 0, 0, 0},
        {"left end, wrap to the right column", 3, 3, 1024, 768, TRUE, 0, 0, 1024, 0, -2048, 0},
        {"right end, wrap to column 0", 3, 3, 1024, 768, TRUE, 2048, 0, -1024, 0, 2048, 0},
        {"right end, no wrap", 3, 3, 1024, 768, FALSE, 2048, 0, -1024, 0, 0, 0},
        {"inside: unchanged", 3, 3, 1024, 768, FALSE, 1024, 0, -1024, 0, -1024, 0},
        {"past the left stops at 0", 3, 3, 1024, 768, TRUE, 1024, 0, 2048, 0, 1024, 0},
        {"past the right stops at maxX", 3, 3, 1024, 768, TRUE, 1024, 0, -2048, 0, -1024, 0},
        {"2 columns: first push", 2, 1, 640, 480, FALSE, 0, 0, -384, 0, -384, 0},
        {"2 columns: shortened to maxX", 2, 1, 640, 480, FALSE, 384, 0, -384, 0, -256, 0},
        {"2 columns: wraps to 0", 2, 1, 640, 480, TRUE, 640, 0, -384, 0, 640, 0},
        {"2 columns: stays without wrap", 2, 1, 640, 480, FALSE, 640, 0, -384, 0, 0, 0},
        {"one column, wrap, right", 1, 3, 1024, 768, TRUE, 0, 0, -1024, 0, 0, 0},
        {"one column, wrap, left", 1, 3, 1024, 768, TRUE, 0, 0, 1024, 0, 0, 0},
        {"one column, no wrap", 1, 3, 1024, 768, FALSE, 0, 0, -1024, 0, 0, 0},
        {"beyond maxX comes back, not wrapped", 2, 3, 1024, 768, TRUE, 2048, 0, -1024, 0, 1024, 0},
        {"top, no wrap", 3, 3, 1024, 768, FALSE, 0, 0, 0, -768, 0, 0},
        {"top, wrap to the bottom row", 3, 3, 1024, 768, TRUE, 0, 0, 0, -768, 0, 1536},
        {"bottom, wrap to the top", 3, 3, 1024, 768, TRUE, 0, 1536, 0, 768, 0, -1536},
        {"bottom, no wrap", 3, 3, 1024, 768, FALSE, 0, 1536, 0, 768, 0, 0},
        {"past the top stops at 0", 3, 3, 1024, 768, TRUE, 0, 768, 0, -1536, 0, -768},
        {"past the bottom stops at maxY", 3, 3, 1024, 768, TRUE, 0, 768, 0, 1536, 0, 768},
        {"diagonal, both axes", 3, 3, 1024, 768, FALSE, 0, 0, -1024, 768, -1024, 768},
        {"diagonal at the corner", 3, 3, 1024, 768, FALSE, 0, 0, 1024, -768, 0, 0},
    };
    for (const ClampCase &c : cases) {
        standardScene();
        // The case's screen and grid go in after standardScene, which would otherwise put back
        // 1024 by 768 and 3 by 3.
        screenCx = c.cx;
        screenCy = c.cy;
        Settings.X_Desktops = c.columns;
        Settings.Y_Desktops = c.rows;
        Settings.WrapAround = c.wrap;
        viewX = c.viewX;
        viewY = c.viewY;
        // clampMove takes the requested offset and returns the allowed one through the same two
        // variables, so each case works on copies.
        LONG dx = c.dx, dy = c.dy;
        clampMove(&dx, &dy);
        EXPECT_EQ(dx, c.clampedDx) << c.what;
        EXPECT_EQ(dy, c.clampedDy) << c.what;
    }
}

// x and y are relative to the screen in the current view, so a window on another desk has a
// negative or large position. When moves is FALSE the offset still has to come back as zero.
struct FocusCase {
    const char *what;
    LONG viewX, viewY;
    LONG x, y, cx, cy;
    ULONG fl;
    BOOL moves;
    LONG dx, dy;
};

// The desk is chosen by the window's centre. From view 1024, a window at x = -1000 and 300 wide
// has its centre at -1000 + 150 + 1024 = 174 on the virtual desktop, which is column 0, so dx =
// 1024. The outer right and bottom edges still count as inside: centre 3072 gives column 3 and dx
// = -2048, one desk too far, which clampMove shortens to -1024. One pixel left of the desktop or
// below it gives FALSE.
TEST(FollowFocusOffset, AlignsToTheDeskOfTheCentre)
{
    const FocusCase cases[] = {
        {"on screen, view aligned", 1024, 768, 100, 200, 300, 200, 0, TRUE, 0, 0},
        {"desk to the left", 1024, 768, -1000, 200, 300, 200, 0, TRUE, 1024, 0},
        {"desk below", 1024, 768, 100, -600, 300, 200, 0, TRUE, 0, 768},
        {"view between desks", 512, 0, 0, 400, 100, 100, 0, TRUE, 512, 0},
        {"odd sizes halve toward zero", 0, 0, 973, 0, 101, 100, 0, TRUE, 0, 0},
        {"centre on the right edge", 1024, 768, 1998, 200, 100, 100, 0, TRUE, -2048, 0},
        {"centre one left of the desktop", 1024, 768, -1075, 200, 100, 100, 0, FALSE, 0, 0},
        {"centre below the desktop", 1024, 768, 100, -819, 100, 100, 0, FALSE, 0, 0},
        {"centre on the bottom edge", 1024, 768, 100, -818, 100, 100, 0, TRUE, 0, 1536},
        {"minimized", 1024, 768, -1000, 200, 300, 200, SWP_MINIMIZE, FALSE, 0, 0},
        {"hidden", 1024, 768, -1000, 200, 300, 200, SWP_HIDE, FALSE, 0, 0},
    };
    for (const FocusCase &c : cases) {
        standardScene();
        viewX = c.viewX;
        viewY = c.viewY;
        SWP swp{};
        swp.x = c.x;
        swp.y = c.y;
        swp.cx = c.cx;
        swp.cy = c.cy;
        swp.fl = c.fl;
        LONG dx = -7, dy = -7;
        EXPECT_EQ(followFocusOffset(&swp, &dx, &dy), c.moves) << c.what;
        EXPECT_EQ(dx, c.dx) << c.what;
        EXPECT_EQ(dy, c.dy) << c.what;
    }
}

// The pointer lands 2 pixels in from the opposite edge, at 1024 - 2 = 1022 after a left push. x =
// 1023 would already count as the right edge in edgePoll and begin a push back. If left and right
// are both set, left wins, as in commandOffset.
TEST(EdgePointerTarget, JumpsNextToTheOppositeEdge)
{
    struct {
        ULONG bits;
        LONG x, y;
    } cases[] = {
        {EDGE_LEFT, 1022, 300},
        {EDGE_RIGHT, 2, 300},
        {EDGE_TOP, 500, 2},
        {EDGE_BOTTOM, 500, 766},
        {EDGE_LEFT | EDGE_BOTTOM, 1022, 766},
        {EDGE_LEFT | EDGE_RIGHT, 1022, 300},
        {0, 500, 300},
    };
    for (const auto &c : cases) {
        standardScene();
        // The start point is off every edge, so an axis without a bit can be seen to keep its
        // value.
        POINTL ptl{500, 300};
        edgePointerTarget(c.bits, &ptl);
        EXPECT_EQ(ptl.x, c.x) << c.bits;
        EXPECT_EQ(ptl.y, c.y) << c.bits;
    }
}

// A pager point is scaled by the 50 by 40 cell pitch to the virtual desktop, then the view's
// lower-left corner is subtracted. For x = 149, 149 * 1024 / 50 is 3051 after truncation. For y =
// 119, 119 * 768 / 40 is 2284, less 1536 because the top row's lower edge lies two screens above
// the bottom of the desktop.
TEST(PagerPointToScreen, ScalesByCellsInTheCurrentView)
{
    struct {
        LONG viewX, viewY, px, py, x, y;
    } cases[] = {
        {0, 0, 5, 40, 102, 768 - 1536},
        {1024, 768, 75, 60, 512, 384},
        {1024, 768, 0, 0, -1024, -768},
        {0, 0, 149, 119, 3051, 2284 - 1536},
    };
    for (const auto &c : cases) {
        standardScene();
        viewX = c.viewX;
        viewY = c.viewY;
        POINTL ptl{};
        pagerPointToScreen(c.px, c.py, &ptl);
        EXPECT_EQ(ptl.x, c.x) << c.px << "," << c.py;
        EXPECT_EQ(ptl.y, c.y) << c.px << "," << c.py;
    }
}

// A poll sequence: each step is a pointer position and the bits it must give.
struct Poll {
    LONG x, y;
    ULONG bits;
};

// The counters carry over from one call to the next, so a sequence that must start at zero needs
// standardScene or resetEdgeCounts before it.
void expectPolls(const char *what, std::initializer_list<Poll> polls)
{
    int step = 0;
    for (const Poll &p : polls) {
        // Each edgePoll call advances the counters, so it is called exactly once per step.
        EXPECT_EQ(edgePoll(p.x, p.y, 1024, 768), p.bits) << what << ", poll " << step;
        step++;
    }
}

// An edge reports on its fifth poll in a row and then counts from zero again, so the sixth poll
// gives 0. Each edge has its own counter, which lets both edges of a corner report in the same
// poll.
TEST(EdgePoll, CountsConsecutivePollsPerEdge)
{
    standardScene();
    expectPolls("left edge, fifth poll", {{0, 300, 0}, {0, 300, 0}, {0, 300, 0}, {0, 300, 0},
                                          {0, 300, EDGE_LEFT}, {0, 300, 0}});
    standardScene();
    expectPolls("lower-left corner", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},
                                      {0, 0, EDGE_LEFT | EDGE_BOTTOM}});
    standardScene();
    expectPolls("w - 1 and beyond count as right", {{1023, 300, 0}, {1500, 300, 0}, {1023, 300, 0},
                                                    {1023, 300, 0}, {1023, 300, EDGE_RIGHT}});
    standardScene();
    expectPolls("x = 1 is no edge", {{1, 5, 0}, {1, 5, 0}, {1, 5, 0}, {1, 5, 0}, {1, 5, 0}, {1, 5, 0}});
    standardScene();
    expectPolls("one poll off the edge resets", {{0, 300, 0}, {0, 300, 0}, {0, 300, 0}, {0, 300, 0},
                                                 {5, 300, 0}, {0, 300, 0}, {0, 300, 0}, {0, 300, 0},
                                                 {0, 300, 0}, {0, 300, EDGE_LEFT}});
    standardScene();
    // Being at the right edge means being off the left one, so the four left polls are lost and
    // five new ones are needed.
    expectPolls("the opposite edge resets", {{0, 300, 0}, {0, 300, 0}, {0, 300, 0}, {0, 300, 0},
                                             {1023, 300, 0}, {0, 300, 0}, {0, 300, 0}, {0, 300, 0},
                                             {0, 300, 0}, {0, 300, EDGE_LEFT}});
    standardScene();
    expectPolls("upper-left corner", {{0, 767, 0}, {0, 767, 0}, {0, 767, 0}, {0, 767, 0},
                                      {0, 767, EDGE_LEFT | EDGE_TOP}});
    standardScene();
    Settings.PanAtTop = 0;
    expectPolls("top panning off", {{500, 767, 0}, {500, 767, 0}, {500, 767, 0}, {500, 767, 0},
                                    {500, 767, 0}, {500, 767, 0}, {500, 767, 0}});
    // The count passes the threshold of five and reaches 7 because it starts again only when the
    // edge reports, which a disabled edge does not do.
    EXPECT_EQ(edgeCount[EDGECOUNT_TOP], 7) << "a disabled edge keeps counting";
    standardScene();
    Settings.EdgePush = 1;
    // With a threshold of 1 the first poll already reports and the count starts again, so each
    // further poll at the edge reports too.
    expectPolls("EdgePush 1", {{500, 0, EDGE_BOTTOM}, {500, 0, EDGE_BOTTOM}, {500, 10, 0}});
    standardScene();
    expectPolls("a reset by the worker starts again", {{0, 300, 0}, {0, 300, 0}, {0, 300, 0}, {0, 300, 0}});
    // Four left polls are already counted here; without this reset the next poll would be the
    // fifth and report at once.
    resetEdgeCounts();
    expectPolls("after the reset", {{0, 300, 0}, {0, 300, 0}, {0, 300, 0}, {0, 300, 0}, {0, 300, EDGE_LEFT}});
}

}  // namespace
