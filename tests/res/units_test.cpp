// units_test.cpp - the dialog-unit rule: 1/4 average character width, 1/8 character height.
#include "res/resources.h"

#include "gpi/fonts.h"

#include <gtest/gtest.h>

using namespace pmx::res;

// Checks the conversion between dialog units and pels in both directions. The first test ties the
// default scale to the default font; the others pass a fixed 6 by 16 scale, so their numbers don't
// depend on the font.
TEST(DialogUnits, ScaleIsTheDefaultFontsMetrics)
{
    DialogUnitScale s = dialogUnitScale();
    const pmx::gpi::Font *font = pmx::gpi::defaultFont();
    EXPECT_EQ(s.cxChar, font->aveCharWidth);
    EXPECT_EQ(s.cyChar, font->baselineExt());
    EXPECT_GT(s.cxChar, 0);
    EXPECT_GT(s.cyChar, 0);
    // 400 / 4 and 800 / 8 are both 100, so no rounding hides a wrong scale.
    POINTL px = dialogUnitsToPixels({400, 800});
    EXPECT_EQ(px.x, 100 * s.cxChar);
    EXPECT_EQ(px.y, 100 * s.cyChar);
}

TEST(DialogUnits, PointsFollowThePmRule)
{
    const DialogUnitScale vga{6, 16}; // PM's System Proportional on VGA: 1.5 by 2 pels a unit
    struct Case {
        POINTL du, px;
    };
    // Fractions are dropped: 1 * 6 / 4 = 1.5 gives 1, and 3 * 6 / 4 = 4.5 gives 4.
    const Case cases[] = {
        {{0, 0}, {0, 0}},       {{4, 8}, {6, 16}},         {{1, 1}, {1, 2}},      {{3, 3}, {4, 6}},
        {{200, 80}, {300, 160}}, {{426, 240}, {639, 480}}, {{-4, -8}, {-6, -16}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.du.x) + "," + std::to_string(c.du.y));
        POINTL px = dialogUnitsToPixels(c.du, vga);
        EXPECT_EQ(px.x, c.px.x);
        EXPECT_EQ(px.y, c.px.y);
    }
    POINTL back = pixelsToDialogUnits({300, 160}, vga);
    EXPECT_EQ(back.x, 200);
    EXPECT_EQ(back.y, 80);
}

TEST(DialogUnits, RectanglesConvertTheirCorners)
{
    const DialogUnitScale vga{6, 16};
    // Two controls side by side in units stay side by side in pels.
    RECTL left = dialogRectToPixels(1, 1, 1, 1, vga);
    RECTL right = dialogRectToPixels(2, 1, 1, 1, vga);
    // The shared edge is unit 2, pel 3 for both. Converting the width alone would give 1 + 1 = 2
    // and leave a gap.
    EXPECT_EQ(left.xRight, right.xLeft);
    RECTL ok = dialogRectToPixels(80, 8, 40, 16, vga);
    EXPECT_EQ(ok.xLeft, 120);
    EXPECT_EQ(ok.yBottom, 16);
    // The right edge is (80 + 40) * 6 / 4 = 180, and the top is (8 + 16) * 16 / 8 = 48.
    EXPECT_EQ(ok.xRight, 180);
    EXPECT_EQ(ok.yTop, 48);
}
