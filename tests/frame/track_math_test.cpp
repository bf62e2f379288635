// The geometry of WinTrackRect: moved sides, grid, size limits and boundary rules.
#include "frame/track_math.h"

#include <gtest/gtest.h>

using pmx::frame::pointerAnchor;
using pmx::frame::trackedRect;
using pmx::frame::validatedRect;

namespace {

// Sizes may run from 50 x 40 to 600 x 500 inside a 1000 x 800 boundary. The expected rectangles
// below follow from these numbers.
TRACKINFO info(ULONG fs)
{
    TRACKINFO ti{};
    ti.cxBorder = ti.cyBorder = 4;
    ti.cxGrid = ti.cyGrid = 1;
    ti.rclBoundary = RECTL{0, 0, 1000, 800};
    ti.ptlMinTrackSize = POINTL{50, 40};
    ti.ptlMaxTrackSize = POINTL{600, 500};
    ti.fs = fs;
    return ti;
}

bool same(const RECTL &a, const RECTL &b)
{
    return a.xLeft == b.xLeft && a.yBottom == b.yBottom && a.xRight == b.xRight && a.yTop == b.yTop;
}

// Sides holds the TF_ flags of the edges being moved, kept apart from fs, which carries the option
// flags. Positive dy is up, as in PM.
struct Case {
    const char *name;
    ULONG fs;
    ULONG sides;
    LONG dx, dy;
    RECTL expected;
};

} // namespace

TEST(TrackMath, TrackedRectangleFollowsTheRules)
{
    const RECTL start{100, 100, 300, 250};
    const Case cases[] = {
        {"move", TF_MOVE, TF_MOVE, 30, -20, {130, 80, 330, 230}},
        {"move partly out keeps cxBorder inside", TF_MOVE, TF_MOVE, -500, 0, {-196, 100, 4, 250}},
        {"move all in boundary", TF_MOVE | TF_ALLINBOUNDARY, TF_MOVE, -500, 900, {0, 650, 200, 800}},
        {"right edge", 0, TF_RIGHT, 40, 99, {100, 100, 340, 250}},
        {"right edge to minimum", 0, TF_RIGHT, -190, 0, {100, 100, 150, 250}},
        {"right edge to maximum", 0, TF_RIGHT, 700, 0, {100, 100, 700, 250}},
        {"left edge to minimum", 0, TF_LEFT, 300, 0, {250, 100, 300, 250}},
        {"top edge to maximum", 0, TF_TOP, 0, 600, {100, 100, 300, 600}},
        {"bottom edge", 0, TF_BOTTOM, 0, -50, {100, 50, 300, 250}},
        {"lower-left corner", 0, TF_LEFT | TF_BOTTOM, -20, -30, {80, 70, 300, 250}},
        {"edge stays in boundary", TF_ALLINBOUNDARY, TF_LEFT, -200, 0, {0, 100, 300, 250}},
        {"grid", TF_MOVE | TF_GRID, TF_MOVE, 27, -13, {120, 90, 320, 240}},
    };
    for (const Case &k : cases) {
        TRACKINFO ti = info(k.fs);
        // A grid of 10 is set for all cases. The grid case shows steps cut towards zero: 27 gives
        // 20 and -13 gives -10.
        ti.cxGrid = ti.cyGrid = 10;
        // When a limit stops an edge, the opposite edge stays: the right edge moved by -190 would
        // leave a width of 10, so it stops at 100 + 50 = 150. A delta across an untracked axis,
        // such as the 99 for the right edge, is ignored.
        const RECTL r = trackedRect(ti, start, k.sides, k.dx, k.dy);
        EXPECT_TRUE(same(r, k.expected)) << k.name << ": " << r.xLeft << "," << r.yBottom << " " << r.xRight << ","
                                         << r.yTop;
    }
}

TEST(TrackMath, ValidationClampsSizeAndBoundary)
{
    TRACKINFO ti = info(TF_ALLINBOUNDARY);
    // Size comes first, then place: 800 x 20 becomes 600 x 40 from the lower left corner, and the
    // right edge at 1500 is then pushed back to 1000.
    EXPECT_TRUE(same(validatedRect(ti, RECTL{900, 10, 1700, 30}), RECTL{400, 10, 1000, 50}));
    ti.fs = 0;
    // Without TF_ALLINBOUNDARY it is enough that cxBorder (4) stays inside, so the right edge
    // moves from -200 to 4.
    EXPECT_TRUE(same(validatedRect(ti, RECTL{-300, 100, -200, 200}), RECTL{-96, 100, 4, 200}));
}

TEST(TrackMath, PointerAnchorIsOnTheTrackedEdgeOrTheCentre)
{
    const RECTL r{100, 100, 300, 250};
    EXPECT_EQ(pointerAnchor(r, TF_MOVE).x, 200);
    EXPECT_EQ(pointerAnchor(r, TF_MOVE).y, 175);
    // The right and top sides of a RECTL are exclusive, so the last point inside is one less: 299
    // and 249. Left is inclusive and stays 100.
    EXPECT_EQ(pointerAnchor(r, TF_RIGHT).x, 299);
    EXPECT_EQ(pointerAnchor(r, TF_LEFT | TF_TOP).y, 249);
    EXPECT_EQ(pointerAnchor(r, TF_LEFT | TF_TOP).x, 100);
}
