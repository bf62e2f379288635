// The default colour table, the system colours and RGB mode.
#include "fixture.h"

#include "gpi/color.h"

using gpitest::MemoryCanvas;

namespace {

// Checks that a colour index stands for the same RGB value in the colorToRgb lookup and in a pixel
// drawn with it, that system colours can be changed and put back, and that a PS can move between
// index mode and RGB mode. The table cases and the log colour table test each draw on a
// MemoryCanvas of their own, so their colour settings end with it. The system colour setters take
// no PS: what they change is shared by the tests, so the defaults have to be restored before the
// test ends.
struct ColorCase {
    LONG index;
    uint32_t rgb;
};

class DefaultColorTable : public ::testing::TestWithParam<ColorCase> {};

TEST_P(DefaultColorTable, IndexGivesItsRgbInTablesAndOnPixels)
{
    const ColorCase &c = GetParam();
    EXPECT_EQ(pmx::gpi::colorToRgb(c.index), c.rgb);
    MemoryCanvas canvas(2, 2);
    ASSERT_TRUE(GpiSetColor(canvas.hps, c.index));
    POINTL p{0, 0};
    // The current position and the opposite corner are both (0, 0), so the filled box covers
    // exactly one pixel.
    GpiMove(canvas.hps, &p);
    GpiBox(canvas.hps, DRO_FILL, &p, 0, 0);
    EXPECT_EQ(canvas.pixel(0, 0), c.rgb);
}

INSTANTIATE_TEST_SUITE_P(Gpi, DefaultColorTable,
    ::testing::Values(ColorCase{CLR_DEFAULT, 0x000000}, ColorCase{CLR_WHITE, 0xFFFFFF}, ColorCase{CLR_BLACK, 0x000000},
                      ColorCase{CLR_BACKGROUND, 0xFFFFFF}, ColorCase{CLR_BLUE, 0x0000FF}, ColorCase{CLR_RED, 0xFF0000},
                      ColorCase{CLR_PINK, 0xFF00FF}, ColorCase{CLR_GREEN, 0x00FF00}, ColorCase{CLR_CYAN, 0x00FFFF},
                      ColorCase{CLR_YELLOW, 0xFFFF00}, ColorCase{CLR_NEUTRAL, 0x000000}, ColorCase{CLR_DARKGRAY, 0x808080},
                      ColorCase{CLR_DARKBLUE, 0x000080}, ColorCase{CLR_DARKRED, 0x800000},
                      ColorCase{CLR_DARKPINK, 0x800080}, ColorCase{CLR_DARKGREEN, 0x008000},
                      ColorCase{CLR_DARKCYAN, 0x008080}, ColorCase{CLR_BROWN, 0x808000},
                      ColorCase{CLR_PALEGRAY, 0xCCCCCC}, ColorCase{SYSCLR_WINDOW, 0xFFFFFF},
                      ColorCase{SYSCLR_WINDOWTEXT, 0x000000}, ColorCase{SYSCLR_DIALOGBACKGROUND, 0xCCCCCC},
                      ColorCase{SYSCLR_ACTIVETITLE, 0x000080}, ColorCase{SYSCLR_ACTIVETITLETEXT, 0xFFFFFF},
                      ColorCase{SYSCLR_INACTIVETITLE, 0xCCCCCC}));

TEST(SysColors, QueryAndChange)
{
    EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, SYSCLR_ACTIVETITLE, 0), 0x000080);
    EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, CLR_PALEGRAY, 0), 0xCCCCCC);
    EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, -9, 0), CLR_ERROR);
    ASSERT_TRUE(pmx::gpi::setSysColor(SYSCLR_WINDOW, 0x102030));
    EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOW, 0), 0x102030);
    // White has to come back here, because the table cases expect SYSCLR_WINDOW to be 0xFFFFFF.
    EXPECT_TRUE(pmx::gpi::setSysColor(SYSCLR_WINDOW, 0xFFFFFF));
    EXPECT_FALSE(pmx::gpi::setSysColor(CLR_RED, 0));

    const LONG colors[2] = {0x00FF00, 0x800000}; // SYSCLR_BACKGROUND (-24), SYSCLR_ACTIVETITLE (-23)
    ASSERT_TRUE(pmx::gpi::setSysColors(0, LCOLF_CONSECRGB, SYSCLR_BACKGROUND, 2, colors));
    EXPECT_EQ(pmx::gpi::colorToRgb(SYSCLR_ACTIVETITLE), 0x800000u);
    EXPECT_EQ(pmx::gpi::colorToRgb(SYSCLR_BACKGROUND), 0x00FF00u);
    // With LCOLF_INDRGB the array holds index and RGB pairs; this one names CLR_RED, which
    // setSysColor refuses too.
    const LONG bad[2] = {CLR_RED, 0};
    // The call also asks for LCOL_RESET, so the title colour staying 0x800000 shows that the reset
    // is not carried out either.
    EXPECT_FALSE(pmx::gpi::setSysColors(LCOL_RESET, LCOLF_INDRGB, 0, 2, bad));
    EXPECT_EQ(pmx::gpi::colorToRgb(SYSCLR_ACTIVETITLE), 0x800000u); // a refused call changes nothing
    // A reset with no values restores the defaults, 0x000080 for the active title.
    ASSERT_TRUE(pmx::gpi::setSysColors(LCOL_RESET, LCOLF_CONSECRGB, 0, 0, nullptr));
    EXPECT_EQ(pmx::gpi::colorToRgb(SYSCLR_ACTIVETITLE), 0x000080u);
}

TEST(LogColorTable, RgbModeTakesRgbValuesAndResetReturnsToIndexes)
{
    MemoryCanvas canvas(4, 1);
    ASSERT_TRUE(GpiCreateLogColorTable(canvas.hps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr));
    EXPECT_TRUE(GpiSetColor(canvas.hps, 0x123456));
    RECTL r0{0, 0, 1, 1}, r1{1, 0, 2, 1}, r2{2, 0, 3, 1};
    POINTL p{3, 0};
    GpiMove(canvas.hps, &p);
    GpiBox(canvas.hps, DRO_FILL, &p, 0, 0);
    EXPECT_EQ(canvas.pixel(3, 0), 0x123456u);
    WinFillRect(canvas.hps, &r0, 0xABCDEF);
    WinFillRect(canvas.hps, &r1, CLR_BLACK); // negative values stay indexes
    EXPECT_EQ(canvas.pixel(0, 0), 0xABCDEFu);
    EXPECT_EQ(canvas.pixel(1, 0), 0x000000u);

    // A reset to consecutive mode with no entries leaves RGB mode, so CLR_RED is an index again.
    ASSERT_TRUE(GpiCreateLogColorTable(canvas.hps, LCOL_RESET, LCOLF_CONSECRGB, 0, 0, nullptr));
    WinFillRect(canvas.hps, &r2, CLR_RED);
    EXPECT_EQ(canvas.pixel(2, 0), 0xFF0000u);
    LONG entries[2] = {CLR_RED, 0x00AA00};
    // The count is in LONGs, so 2 means one pair. Without LCOL_RESET the pair is laid over the
    // existing table.
    ASSERT_TRUE(GpiCreateLogColorTable(canvas.hps, 0, LCOLF_INDRGB, 0, 2, entries));
    WinFillRect(canvas.hps, &r2, CLR_RED);
    EXPECT_EQ(canvas.pixel(2, 0), 0x00AA00u);
}

} // namespace
