// Lines, boxes, mixes, fills and the current position, probed on a memory bitmap.
#include "fixture.h"

using gpitest::MemoryCanvas;

namespace {

// Draws single primitives on small white canvases and checks the result by counting coloured
// pixels, by the smallest rectangle around them and by probing chosen points. GpiBox and GpiLine
// include both of their corner or end points, while WinFillRect and WinDrawBorder leave out the
// top and right edges of their rectangle. Expected extents are always written with an exclusive
// top and right, so a box to (9, 9) has the extent (0, 0)-(10, 10).
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0xFF0000;

struct BoxCase {
    const char *name;
    LONG control;
    POINTL from, to;
    int painted;          // pixels in the colour afterwards
    RECTL extent;         // where they are (exclusive top/right)
    bool interiorPainted; // the pixel inside the boundary
};

class BoxForms : public ::testing::TestWithParam<BoxCase> {};

TEST_P(BoxForms, CoverBothCornersInclusive)
{
    const BoxCase &c = GetParam();
    MemoryCanvas canvas(20, 20);
    GpiSetColor(canvas.hps, CLR_RED);
    POINTL from = c.from, to = c.to;
    GpiMove(canvas.hps, &from);
    EXPECT_EQ(GpiBox(canvas.hps, c.control, &to, 0, 0), GPI_OK);
    EXPECT_EQ(canvas.count(kRed), c.painted);
    EXPECT_PRED2(gpitest::sameRect, canvas.extent(kWhite), c.extent) << gpitest::describe(canvas.extent(kWhite));
    // The middle of the extent, rounded down: 0 to 10 gives (0 + 10 - 1) / 2 = 4, which is inside
    // the outline. For the one-pixel box it gives 5, the painted pixel itself, hence true in that
    // case.
    const LONG midX = (c.extent.xLeft + c.extent.xRight - 1) / 2, midY = (c.extent.yBottom + c.extent.yTop - 1) / 2;
    EXPECT_EQ(canvas.pixel(midX, midY) == kRed, c.interiorPainted);

    // GpiBox leaves the current position at the starting corner, unlike GpiLine, which moves it to
    // the end point.
    POINTL position{};
    GpiQueryCurrentPosition(canvas.hps, &position);
    EXPECT_EQ(position.x, c.from.x);
    EXPECT_EQ(position.y, c.from.y);
}

// The counts follow from inclusive corners. A 10 by 10 outline has 4 * 10 - 4 = 36 pixels; the
// swapped corners span x 3 to 12 and y 2 to 7, so 10 * 6 = 60; the clipped box keeps x 0 to 19 and
// y 15 to 19, so 20 * 5 = 100.
INSTANTIATE_TEST_SUITE_P(Gpi, BoxForms,
    ::testing::Values(
        BoxCase{"Fill", DRO_FILL, {0, 0}, {9, 9}, 100, {0, 0, 10, 10}, true},
        BoxCase{"OutlineFill", DRO_OUTLINEFILL, {0, 0}, {9, 9}, 100, {0, 0, 10, 10}, true},
        BoxCase{"Outline", DRO_OUTLINE, {0, 0}, {9, 9}, 36, {0, 0, 10, 10}, false},
        BoxCase{"CornersSwapped", DRO_FILL, {12, 7}, {3, 2}, 60, {3, 2, 13, 8}, true},
        BoxCase{"OnePixel", DRO_OUTLINE, {5, 5}, {5, 5}, 1, {5, 5, 6, 6}, true},
        BoxCase{"ClippedAtTheEdges", DRO_OUTLINEFILL, {-5, 15}, {30, 40}, 100, {0, 15, 20, 20}, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(GpiLine, DrawsBothEndPointsAndMovesThePosition)
{
    MemoryCanvas canvas(20, 20);
    GpiSetColor(canvas.hps, CLR_RED);
    POINTL start{2, 3}, end{12, 8};
    GpiMove(canvas.hps, &start);
    EXPECT_EQ(GpiLine(canvas.hps, &end), GPI_OK);
    EXPECT_EQ(canvas.pixel(2, 3), kRed);
    EXPECT_EQ(canvas.pixel(12, 8), kRed);
    EXPECT_EQ(canvas.count(kRed), 11); // one pixel per column of a shallow line
    EXPECT_PRED2(gpitest::sameRect, canvas.extent(kWhite), (RECTL{2, 3, 13, 9}));
    POINTL position{};
    GpiQueryCurrentPosition(canvas.hps, &position);
    EXPECT_EQ(position.x, 12);
    EXPECT_EQ(position.y, 8);
}

TEST(GpiLine, VerticalDividerFromBottomToBeyondTheTop)
{
    // As a grid divider is drawn: from y 0 up to the height, clipped at the top.
    MemoryCanvas canvas(150, 120);
    GpiSetColor(canvas.hps, CLR_BLACK);
    POINTL a{50, 0}, b{50, 120};
    GpiMove(canvas.hps, &a);
    GpiLine(canvas.hps, &b);
    EXPECT_EQ(canvas.count(0x000000), 120);
    EXPECT_PRED2(gpitest::sameRect, canvas.extent(kWhite), (RECTL{50, 0, 51, 120}));
}

TEST(GpiMix, XorTwiceRestoresBoxesLinesAndPolylines)
{
    MemoryCanvas canvas(40, 30);
    GpiSetColor(canvas.hps, CLR_DARKCYAN);
    POINTL a{1, 1}, b{30, 20};
    GpiMove(canvas.hps, &a);
    GpiBox(canvas.hps, DRO_FILL, &b, 0, 0);
    // The snapshot holds both white and dark cyan, so the XOR is tried over two backgrounds.
    const std::vector<uint32_t> before = canvas.surface().px;

    GpiSetColor(canvas.hps, CLR_YELLOW);
    EXPECT_TRUE(GpiSetMix(canvas.hps, FM_XOR));
    EXPECT_EQ(GpiQueryMix(canvas.hps), FM_XOR);
    POINTL corner{35, 25}, outlineFrom{5, 4};
    // The polyline starts at the current position (5, 4), where GpiBox left it, and ends there
    // too, closing a triangle.
    POINTL poly[3] = {{20, 28}, {38, 2}, {5, 4}};
    // The second pass applies the same yellow again, and p ^ c ^ c gives p back. A pixel mixed
    // twice within one pass would already have cancelled out, which the probes after the first
    // pass would show.
    for (int pass = 0; pass < 2; ++pass) {
        GpiMove(canvas.hps, &outlineFrom);
        GpiBox(canvas.hps, DRO_OUTLINE, &corner, 0, 0);
        GpiPolyLine(canvas.hps, 3, poly);
        if (pass == 0) {
            // Outline pixels, corners included, are mixed exactly once.
            EXPECT_EQ(canvas.pixel(35, 25), 0xFFFF00u ^ kWhite);
            EXPECT_EQ(canvas.pixel(10, 25), 0xFFFF00u ^ kWhite);
            // On the left edge of the outline, over the dark cyan box: the result is 0xFF7F80.
            EXPECT_EQ(canvas.pixel(5, 10), 0xFFFF00u ^ 0x008080u);
            EXPECT_EQ(canvas.pixel(38, 2), 0xFFFF00u ^ kWhite); // a polyline vertex
        }
    }
    EXPECT_EQ(canvas.surface().px, before);
}

TEST(WinFillRect, ExcludesTopAndRight)
{
    MemoryCanvas canvas(20, 20);
    RECTL r{2, 3, 12, 8};
    EXPECT_TRUE(WinFillRect(canvas.hps, &r, CLR_RED));
    // Columns 2 to 11 and rows 3 to 7, so 10 * 5 pixels.
    EXPECT_EQ(canvas.count(kRed), 50);
    EXPECT_PRED2(gpitest::sameRect, canvas.extent(kWhite), r);
}

TEST(WinDrawBorder, FramesTheRectangleAndFillsTheInterior)
{
    MemoryCanvas canvas(20, 20);
    RECTL r{2, 2, 12, 10};
    EXPECT_TRUE(WinDrawBorder(canvas.hps, &r, 2, 1, CLR_RED, CLR_BLUE, DB_INTERIOR));
    // The frame is 2 pixels wide at the sides and 1 high at top and bottom, so the 10 by 8
    // rectangle keeps an interior of (10 - 4) by (8 - 2).
    EXPECT_EQ(canvas.count(kRed), 10 * 8 - 6 * 6);
    EXPECT_EQ(canvas.count(0x0000FF), 6 * 6);
    EXPECT_EQ(canvas.pixel(3, 5), kRed);
    EXPECT_EQ(canvas.pixel(4, 5), 0x0000FFu);
    EXPECT_PRED2(gpitest::sameRect, canvas.extent(kWhite), r);
}

TEST(GpiErase, PaintsTheResetColour)
{
    MemoryCanvas canvas(8, 8);
    RECTL all{0, 0, 8, 8};
    WinFillRect(canvas.hps, &all, CLR_BLUE);
    EXPECT_TRUE(GpiErase(canvas.hps));
    EXPECT_EQ(canvas.count(kWhite), 64);
}

TEST(GpiAttributes, InvalidValuesAreRefusedAndKeepTheOldOnes)
{
    MemoryCanvas canvas(4, 4);
    EXPECT_EQ(GpiQueryColor(canvas.hps), CLR_DEFAULT);
    EXPECT_TRUE(GpiSetColor(canvas.hps, CLR_PALEGRAY));
    EXPECT_FALSE(GpiSetColor(canvas.hps, 16)); // past the default table
    EXPECT_EQ(GpiQueryColor(canvas.hps), CLR_PALEGRAY);
    EXPECT_FALSE(GpiSetMix(canvas.hps, 99));
    // The refused call was the first to touch the mix, so the query still gives the initial
    // FM_DEFAULT.
    EXPECT_EQ(GpiQueryMix(canvas.hps), FM_DEFAULT);
    EXPECT_TRUE(GpiSetBackMix(canvas.hps, BM_OVERPAINT));
    EXPECT_EQ(GpiQueryBackMix(canvas.hps), BM_OVERPAINT);
    // A query on a value that is no PS handle reports CLR_ERROR instead of a colour.
    EXPECT_EQ(GpiQueryColor(0xDEAD), CLR_ERROR);
    POINTL p{1, 1};
    EXPECT_EQ(GpiBox(canvas.hps, 7, &p, 0, 0), GPI_ERROR);
}

} // namespace
