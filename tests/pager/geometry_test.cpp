// The pager picture's layout as functions: cells, scales, the highlight, the
// dividers, window and title rectangles, and a dragged rectangle's place on
// the screen. The scene is a 1024 by 768 screen with a 3 by 3 grid and a 150
// by 120 client.
#include <gtest/gtest.h>

#include "config/settings.h"
#include "pager/geometry.h"
#include "state/state.h"
#include "switching/viewmath.h"

namespace {

// Resets the globals the layout functions share, so that no case inherits the grid or view of the
// one before. The grid is written after loadDefaults, which would otherwise replace it, and
// computeCells comes last because the cells follow from the grid and client size.
void scene(LONG cx = 150, LONG cy = 120, LONG columns = 3, LONG rows = 3)
{
    screenCx = 1024;
    screenCy = 768;
    loadDefaults();
    Settings.X_Desktops = columns;
    Settings.Y_Desktops = rows;
    pagerCx = cx;
    pagerCy = cy;
    viewX = 0;
    viewY = 0;
    computeCells();
}

// Moves only the view; cells and scales from the last scene call still hold.
void placeView(LONG x, LONG y)
{
    viewX = x;
    viewY = y;
}

void expectRect(const RECTL &r, LONG x0, LONG y0, LONG x1, LONG y1, const char *what)
{
    EXPECT_EQ(r.xLeft, x0) << what;
    EXPECT_EQ(r.yBottom, y0) << what;
    EXPECT_EQ(r.xRight, x1) << what;
    EXPECT_EQ(r.yTop, y1) << what;
}

TEST(PagerGeometry, CellsDividersAndScales)
{
    scene();
    EXPECT_EQ(cellCx, 49);
    EXPECT_EQ(cellCy, 39);
    EXPECT_EQ(dividerX(1), 50);
    EXPECT_EQ(dividerX(2), 100);
    // y grows upward but rows are counted from the top, so the first divider is the higher one:
    // 120 - 40 = 80.
    EXPECT_EQ(dividerY(1), 80);
    EXPECT_EQ(dividerY(2), 40);
    float sx = 0, sy = 0;
    ASSERT_TRUE(pagerScales(&sx, &sy));
    EXPECT_EQ(sx, 20.48f);
    EXPECT_EQ(sy, 19.2f);
    EXPECT_FLOAT_EQ(sx, 20.4799995f);
    EXPECT_FLOAT_EQ(sy, 19.2000008f);

    // Dividers take one pixel each before the cells share the rest: (154 - 2) / 3 gives 50, and
    // (10 - 8) / 9 gives 0.
    struct {
        LONG cx, cy, columns, rows, cellCx, cellCy;
    } cells[] = {{150, 120, 1, 1, 150, 120}, {10, 10, 9, 9, 0, 0}, {0, 0, 3, 3, 0, 0}, {154, 124, 3, 3, 50, 40}};
    for (const auto &c : cells) {
        scene(c.cx, c.cy, c.columns, c.rows);
        EXPECT_EQ(cellCx, c.cellCx) << c.cx << " / " << c.columns;
        EXPECT_EQ(cellCy, c.cellCy) << c.cy << " / " << c.rows;
    }
    // A client with no width or no height has no scale, and the function reports that by its
    // result.
    scene(0, 120);
    EXPECT_FALSE(pagerScales(&sx, &sy));
    scene(150, 0);
    EXPECT_FALSE(pagerScales(&sx, &sy));
}

// Between desks, 512 / 20.48 = 25 puts the left edge at 26, and a cell of 49 pixels then ends at
// 74.
TEST(PagerGeometry, Highlight)
{
    struct {
        const char *what;
        LONG columns, rows, viewX, viewY, x0, y0, x1, y1;
    } cases[] = {
        {"top-left desk", 3, 3, 0, 0, 1, 82, 49, 120},
        {"centre desk", 3, 3, 1024, 768, 51, 42, 99, 80},
        {"bottom-right desk", 3, 3, 2048, 1536, 101, 2, 149, 40},
        {"between desks", 3, 3, 512, 0, 26, 82, 74, 120},
        {"1 by 1 grid", 1, 1, 0, 0, 1, 2, 150, 121},
    };
    for (const auto &c : cases) {
        scene(150, 120, c.columns, c.rows);
        // Set after scene, which puts the view back to 0, 0.
        viewX = c.viewX;
        viewY = c.viewY;
        RECTL r{};
        pagerHighlight(&r);
        expectRect(r, c.x0, c.y0, c.x1, c.y1, c.what);
    }
}

// In the worked example the right edge is (100 + 300) / 20.48, cut to 19, less 1 = 18. The bottom
// is (1536 + 200) / 19.2, cut to 90, where 1536 is the two desk rows below the view.
TEST(PagerGeometry, WindowAndTitleRectangles)
{
    struct {
        const char *what;
        LONG viewX, viewY, x, y, cx, cy, x0, y0, x1, y1;
    } cases[] = {
        {"worked example", 0, 0, 100, 200, 300, 200, 4, 90, 18, 99},
        {"same window seen from the centre desk", 1024, 768, -924, 968, 300, 200, 4, 90, 18, 99},
        {"stored single-precision scales", 0, 0, 1024, 0, 1024, 768, 50, 79, 99, 118},
        {"partly left of the desktop truncates toward zero", 0, 0, -300, 200, 200, 200, -14, 90, -5, 99},
        {"below the desktop", 0, 0, 0, -2000, 100, 100, 0, -24, 3, -19},
    };
    scene();
    float sx = 0, sy = 0;
    // The stored y scale is slightly above 19.2, so 1536 divided by it falls just short of 80 and
    // the third case expects 79.
    ASSERT_TRUE(pagerScales(&sx, &sy));
    for (const auto &c : cases) {
        placeView(c.viewX, c.viewY);
        SWP swp{};
        swp.x = c.x;
        swp.y = c.y;
        swp.cx = c.cx;
        swp.cy = c.cy;
        RECTL r{};
        pagerWindowRect(&swp, sx, sy, &r);
        expectRect(r, c.x0, c.y0, c.x1, c.y1, c.what);
    }
    RECTL window{4, 90, 18, 99}, title{};
    pagerTitleRect(&window, &title);
    expectRect(title, 5, 91, 17, 95, "title of the worked example");
}

// Left 4 scales to 81, drops to the multiple 80, then loses the 3 passed in. From the centre desk,
// 81.92 - 1024 is about -942, whose remainder of -14 gives -928; rounding down would give -944.
// Only x is aligned.
TEST(PagerGeometry, DragTargetAlignsX)
{
    struct {
        const char *what;
        LONG viewX, viewY, left, bottom, x, y;
    } cases[] = {
        {"top-left desk in view", 0, 0, 4, 90, 80 - 3, 192},
        {"onto the next desk", 0, 0, 54, 90, 1104 - 3, 192},
        {"from the centre desk", 1024, 768, 4, 90, -928 - 3, 960},
        {"negative x keeps the sign of the remainder", 1024, 0, 4, 90, -928 - 3, 192},
        {"already aligned", 0, 0, 0, 0, -3, -1536},
    };
    scene();
    float sx = 0, sy = 0;
    ASSERT_TRUE(pagerScales(&sx, &sy));
    for (const auto &c : cases) {
        placeView(c.viewX, c.viewY);
        POINTL ptl{};
        pagerDragTarget(c.left, c.bottom, sx, sy, 3, &ptl);
        EXPECT_EQ(ptl.x, c.x) << c.what;
        EXPECT_EQ(ptl.y, c.y) << c.what;
    }
}

}  // namespace
