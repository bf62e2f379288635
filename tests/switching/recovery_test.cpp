// Home positions of window recovery as a function: every window goes to the place within the
// screen that it had within the desk its lower-left corner lies on.
#include <gtest/gtest.h>

#include "config/settings.h"
#include "state/state.h"
#include "switching/recovery.h"

namespace {

struct HomeCase {
    const char *what;
    LONG x, y;
    LONG homeX, homeY;
};

// A 640 by 480 screen with the default 3 by 3 desks.
TEST(HomePosition, EveryPlaceOfACorner)
{
    screenCx = 640;
    screenCy = 480;
    loadDefaults();
    ASSERT_EQ(Settings.X_Desktops, 3);
    ASSERT_EQ(Settings.Y_Desktops, 3);
    const HomeCase cases[] = {
        {"desk to the left", -540, 100, 100, 100},
        {"one desk right, one below", 740, -380, 100, 100},
        {"maximized look stays", -4, -4, -4, -4},
        {"corner just on the desk to the left", -50, 0, 590, 0},
        {"less than 5 from the right edge", 636, 400, -4, 400},
        {"less than 5 from the top edge", 100, 477, 100, -3},
        {"exactly 5 from the right and top edges stays", 635, 475, 635, 475},
        {"on the screen already", 100, 100, 100, 100},
        {"two desks right, two up", 1380, 1060, 100, 100},
        {"corner on a desk boundary", 1280, 960, 0, 0},
        {"far corner of the virtual desktop", -1280, -960, 0, 0},
        // Further left (lower) than the whole virtual desktop: the remainder of a negative
        // dividend is negative, the window lands partly or wholly off the screen.
        {"left of the whole virtual desktop", -2000, 100, -80, 100},
        {"below the whole virtual desktop", 100, -1500, 100, -60},
        {"far beyond, wholly left", -2500, -1900, -580, -460},
    };
    for (const HomeCase &c : cases) {
        const POINTL home = homePosition(c.x, c.y);
        EXPECT_EQ(home.x, c.homeX) << c.what;
        EXPECT_EQ(home.y, c.homeY) << c.what;
    }
}

// The grid of the settings, not a fixed one, sets where the remainder turns negative.
TEST(HomePosition, FollowsTheDeskCounts)
{
    screenCx = 640;
    screenCy = 480;
    loadDefaults();
    Settings.X_Desktops = 1;
    Settings.Y_Desktops = 5;
    EXPECT_EQ(homePosition(-700, -2000).x, -60);
    EXPECT_EQ(homePosition(-700, -2000).y, 400);
}

}  // namespace
