// units_test.cpp - the dialog-unit rule: 1/4 average character width, 1/8 character height.
#include "res/resources.h"

#include <gtest/gtest.h>

using namespace pmx::res;

TEST(DialogUnits, PointsFollowThePmRule)
{
    DialogUnitScale s = dialogUnitScale();
    EXPECT_EQ(s.cxChar, 6); // 10-point System Proportional
    EXPECT_EQ(s.cyChar, 16);
    struct Case {
        POINTL du, px;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}},     {{4, 8}, {6, 16}},        {{1, 1}, {1, 2}},      {{3, 3}, {4, 6}},
        {{200, 80}, {300, 160}}, {{426, 240}, {639, 480}}, {{-4, -8}, {-6, -16}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.du.x) + "," + std::to_string(c.du.y));
        POINTL px = dialogUnitsToPixels(c.du);
        EXPECT_EQ(px.x, c.px.x);
        EXPECT_EQ(px.y, c.px.y);
    }
    POINTL back = pixelsToDialogUnits({300, 160});
    EXPECT_EQ(back.x, 200);
    EXPECT_EQ(back.y, 80);
}

TEST(DialogUnits, RectanglesConvertTheirCorners)
{
    // Two controls side by side in units stay side by side in pels.
    RECTL left = dialogRectToPixels(1, 1, 1, 1);
    RECTL right = dialogRectToPixels(2, 1, 1, 1);
    EXPECT_EQ(left.xRight, right.xLeft);
    RECTL about = dialogRectToPixels(80, 8, 40, 16);
    EXPECT_EQ(about.xLeft, 120);
    EXPECT_EQ(about.yBottom, 16);
    EXPECT_EQ(about.xRight, 180);
    EXPECT_EQ(about.yTop, 48);
}
