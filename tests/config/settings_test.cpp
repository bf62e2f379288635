// The settings record: defaults, colour names both ways, pan steps.
#include "config_test_support.h"

#include <vector>

namespace {

TEST_F(ConfigTest, EveryNumberHasItsDefault)
{
    // Each row pairs a label for the failure message with a pointer to the member, so one loop can
    // spoil and check fields of the record by name.
    const std::vector<NumberCase> cases = {
        {"X-Desktops", &SETTINGS::X_Desktops, 3},
        {"Y-Desktops", &SETTINGS::Y_Desktops, 3},
        {"X-Start", &SETTINGS::X_Start, 1},
        {"Y-Start", &SETTINGS::Y_Start, 3},
        {"X-EdgeScroll", &SETTINGS::X_EdgeScroll, 100},
        {"Y-EdgeScroll", &SETTINGS::Y_EdgeScroll, 100},
        {"EdgePush", &SETTINGS::EdgePush, 5},
        {"SleepTime", &SETTINGS::SleepTime, 100},
        {"PanAtTop", &SETTINGS::PanAtTop, 1},
        {"PanAtBottom", &SETTINGS::PanAtBottom, 1},
        {"PanAtLeft", &SETTINGS::PanAtLeft, 1},
        {"PanAtRight", &SETTINGS::PanAtRight, 1},
        {"WrapAround", &SETTINGS::WrapAround, 0},
        {"RepositionMouse", &SETTINGS::RepositionMouse, 1},
        {"ClickActivate", &SETTINGS::ClickActivate, 1},
        {"hotkeyMask", &SETTINGS::hotkeyMask, 0x30},
        {"ReturnKeystrokes", &SETTINGS::ReturnKeystrokes, 1},
        {"Hotkey-GrabFocus", &SETTINGS::Hotkey_GrabFocus, 1},
        {"SwitchToFocus", &SETTINGS::SwitchToFocus, 0},
        {"Float", &SETTINGS::Float, 0},
        {"Priority", &SETTINGS::Priority, 0},
        {"RecoverOnShutdown", &SETTINGS::RecoverOnShutdown, 1},
        {"HoldWPS", &SETTINGS::HoldWPS, 1},
        {"StartMinimized", &SETTINGS::StartMinimized, 0},
        {"ShowTitlebar", &SETTINGS::ShowTitlebar, 1},
        {"Flash", &SETTINGS::Flash, 0},
        {"FlashDelay", &SETTINGS::FlashDelay, 500},
        {"ShowWindows", &SETTINGS::ShowWindows, 1},
        {"ShowWindowText", &SETTINGS::ShowWindowText, 1},
        {"colorNormalIndex", &SETTINGS::colorNormalIndex, 9},
        {"colorCurrentIndex", &SETTINGS::colorCurrentIndex, 1},
        {"colorDividerIndex", &SETTINGS::colorDividerIndex, 15},
        {"colorNormalAppIndex", &SETTINGS::colorNormalAppIndex, -2},
        {"colorCurrentAppIndex", &SETTINGS::colorCurrentAppIndex, 4},
        {"colorAppBorderIndex", &SETTINGS::colorAppBorderIndex, -1},
    };
    for (const auto &c : cases) {
        // 12345 is no field's default, so a member that loadDefaults forgets to set keeps it and
        // fails the check.
        Settings.*c.member = 12345;
        loadDefaults();
        EXPECT_EQ(Settings.*c.member, c.expected) << c.text;
    }
}

TEST_F(ConfigTest, EveryTextHasItsDefault)
{
    // The first of each pair points into Settings itself, not at a copy, so the loop below sees
    // what loadDefaults writes there.
    const std::vector<std::pair<const char *, const char *>> cases = {
        {Settings.WPSName, "Desktop"},
        {Settings.Facename, "2.System VIO"},
        {Settings.ColorNormal, "Dark Blue"},
        {Settings.ColorCurrent, "Blue"},
        {Settings.ColorDivider, "Pale Gray"},
        {Settings.ColorNormalApp, "White"},
        {Settings.ColorCurrentApp, "Green"},
        {Settings.ColorAppBorder, "Black"},
    };
    for (const auto &c : cases) {
        // The cast only undoes the const of the pair's type; the buffer belongs to the writable
        // Settings record. The new text differs from each expected default, so a text left alone
        // is noticed.
        strcpy(const_cast<char *>(c.first), "changed");
        loadDefaults();
        EXPECT_STREQ(c.first, c.second);
    }
}

struct PagerDefault {
    LONG cx, cy;
    LONG extraX, extraY; // screen * 0.18 and * 0.26, truncated after adding the border
};

TEST_F(ConfigTest, PagerFrameDefaultsToAShareOfTheScreenBesideTheBorder)
{
    const LONG bx = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
    const LONG by = WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER);
    // The fractions are cut, not rounded: 768 * 0.26 is 199.68 and must give 199.
    const std::vector<PagerDefault> cases = {
        {1024, 768, 184, 199}, // 184.32, 199.68
        {640, 480, 115, 124},  // 115.2, 124.8
        {1920, 1080, 345, 280}, // 345.6, 280.8
    };
    for (const auto &c : cases) {
        screenCx = c.cx;
        screenCy = c.cy;
        loadDefaults();
        EXPECT_EQ(Settings.Pager_X, bx);
        EXPECT_EQ(Settings.Pager_Y, by);
        // The border is added before the cast truncates. With a border of 4, 1024 * 0.18 + 4 is
        // 188.32 and becomes 188; taking the 4 off again below leaves the 184 of the table. A
        // whole border therefore never changes the share.
        EXPECT_EQ(Settings.Pager_X_Size, (LONG)(c.cx * 0.18 + bx)) << c.cx;
        EXPECT_EQ(Settings.Pager_Y_Size, (LONG)(c.cy * 0.26 + by)) << c.cy;
        EXPECT_EQ(Settings.Pager_X_Size - bx, c.extraX) << c.cx;
        EXPECT_EQ(Settings.Pager_Y_Size - by, c.extraY) << c.cy;
    }
}

TEST_F(ConfigTest, DefaultsResetPanStepsAndEdgePauseButKeepTheStickyList)
{
    // None of these values is what loadDefaults should leave, so the checks can tell a reset from
    // an untouched variable.
    panStepX = 7;
    panStepY = 9;
    edgePaused = 1;
    strcpy(Settings.StickyList[0], "Clock");
    strcpy(Settings.StickyList[1], "Notes");
    Settings.stickyCount = 2;

    loadDefaults();

    // The default scroll of 100 percent makes a pan step one whole screen, here 1024 by 768.
    EXPECT_EQ(panStepX, 1024);
    EXPECT_EQ(panStepY, 768);
    EXPECT_EQ(edgePaused, 0);
    // The count and the entries must survive together. Recreating a deleted configuration file
    // relies on this, since it writes the default numbers along with the sticky names still in
    // memory.
    EXPECT_EQ(Settings.stickyCount, 2);
    EXPECT_STREQ(Settings.StickyList[0], "Clock");
    EXPECT_STREQ(Settings.StickyList[1], "Notes");
}

TEST(ColorNames, NameGivesIndex)
{
    // The table name must be a prefix of the input, not the reverse: "Blueberry" matches Blue, but
    // "Dark" is shorter than the dark names and falls back to Blue. Leading blanks are not
    // skipped, so " White" falls back too.
    const std::vector<std::pair<const char *, LONG>> cases = {
        {"White", CLR_WHITE}, {"Black", CLR_BLACK}, {"Blue", CLR_BLUE},
        {"Red", CLR_RED}, {"Pink", CLR_PINK}, {"Green", CLR_GREEN},
        {"Cyan", CLR_CYAN}, {"Yellow", CLR_YELLOW}, {"Dark Gray", CLR_DARKGRAY},
        {"Dark Blue", CLR_DARKBLUE}, {"Dark Red", CLR_DARKRED}, {"Dark Pink", CLR_DARKPINK},
        {"Dark Green", CLR_DARKGREEN}, {"Dark Cyan", CLR_DARKCYAN}, {"Brown", CLR_BROWN},
        {"Pale Gray", CLR_PALEGRAY},
        // a known name as a prefix is enough
        {"Blueberry", CLR_BLUE}, {"Greenish", CLR_GREEN}, {"Dark Greenery", CLR_DARKGREEN},
        // case-sensitive, and unknown names give Blue
        {"blue", CLR_BLUE}, {"dark gray", CLR_BLUE}, {"Magenta", CLR_BLUE},
        {"Dark", CLR_BLUE}, {"", CLR_BLUE}, {" White", CLR_BLUE},
    };
    for (const auto &c : cases)
        EXPECT_EQ(colorIndexFromName(c.first), c.second) << '"' << c.first << '"';
}

TEST(ColorNames, IndexGivesNameOrLeavesTheBuffer)
{
    // The indexes run from -2 to 15 with gaps at 0 and 7, so a range check alone would not be
    // enough to decide whether a name exists.
    const std::vector<std::pair<LONG, const char *>> cases = {
        {-2, "White"}, {-1, "Black"}, {1, "Blue"}, {2, "Red"}, {3, "Pink"},
        {4, "Green"}, {5, "Cyan"}, {6, "Yellow"}, {8, "Dark Gray"}, {9, "Dark Blue"},
        {10, "Dark Red"}, {11, "Dark Pink"}, {12, "Dark Green"}, {13, "Dark Cyan"},
        {14, "Brown"}, {15, "Pale Gray"},
        // no name: the buffer stays as it was
        {0, "untouched"}, {7, "untouched"}, {16, "untouched"}, {-3, "untouched"},
        {-255, "untouched"}, {100, "untouched"},
    };
    for (const auto &c : cases) {
        // Filled afresh for each case, so a name written by the case before cannot pass for this
        // one's result.
        char buffer[CCHCOLORNAME] = "untouched";
        colorNameFromIndex(c.first, buffer);
        EXPECT_STREQ(buffer, c.second) << c.first;
    }
}

TEST(ColorNames, TableHoldsSixteenNamesInOrder)
{
    // Position in the table is not the colour index: Red stands at position 3 but has index 2. If
    // COLORNAMECOUNT grew without a new name here, the last entries would be null and the
    // comparison would fail.
    const char *order[COLORNAMECOUNT] = {
        "White", "Black", "Blue", "Red", "Pink", "Green", "Cyan", "Yellow", "Dark Gray",
        "Dark Blue", "Dark Red", "Dark Pink", "Dark Green", "Dark Cyan", "Brown", "Pale Gray"};
    for (int i = 0; i < COLORNAMECOUNT; i++)
        EXPECT_STREQ(colorNames[i].name, order[i]) << i;
}

TEST(PanStep, IsAShareOfTheScreenTruncatedTowardZero)
{
    struct Case { LONG screen, percent, step; };
    // 640 * 33 / 100 is 211.2 and gives 211; with -33 the result is -211, where rounding down
    // would give -212. The extreme percentages yield a step too large for 32 bits, which must stop
    // at the limit instead of wrapping.
    const std::vector<Case> cases = {
        {1024, 100, 1024}, {1024, 50, 512}, {640, 33, 211}, {640, 1, 6},
        {1000, -20, -200}, {640, -33, -211}, {1024, 0, 0},
        {1024, INT32_MIN, INT32_MIN}, {1024, INT32_MAX, INT32_MAX},
    };
    for (const auto &c : cases)
        EXPECT_EQ(panStep(c.screen, c.percent), c.step) << c.screen << " " << c.percent;
}

} // namespace

// Desks beyond the window system's 16-bit coordinates could never be reached: the desk counts
// stop at what the screen allows, and the start desk stays on the desktop.
TEST_F(ConfigTest, DeskCountsStopAtWhatTheScreenAllows)
{
    // The inputs come first, then the expected return value and the four settings afterwards.
    struct Case {
        LONG cx, cy, xDesks, yDesks, xStart, yStart;
        BOOL capped;
        LONG xAfter, yAfter, xStartAfter, yStartAfter;
    } cases[] = {
        {1024, 768, 9, 9, 9, 9, FALSE, 9, 9, 9, 9},
        {4096, 4096, 9, 9, 9, 2, TRUE, 8, 8, 8, 2},
        {4096, 1024, 3, 9, 1, 1, FALSE, 3, 9, 1, 1},
        {8192, 5000, 9, 9, 5, 7, TRUE, 4, 6, 4, 6},
        {20000, 768, 2, 3, 2, 1, TRUE, 1, 3, 1, 1},
    };
    // The screen size is global, so it is kept here and put back after the loop. The checks inside
    // are EXPECTs, which carry on after a failure, so the restore is still reached.
    const LONG savedCx = screenCx, savedCy = screenCy;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.cx) + "x" + std::to_string(c.cy));
        screenCx = c.cx;
        screenCy = c.cy;
        Settings.X_Desktops = c.xDesks;
        Settings.Y_Desktops = c.yDesks;
        Settings.X_Start = c.xStart;
        Settings.Y_Start = c.yStart;
        // The limit is 32768 divided by the screen size, rounded down, for each axis by itself. A
        // height of 5000 allows 6 desks, as 6 * 5000 is 30000 and 7 would need 35000; start desk 7
        // then moves to 6. A start desk already within the new count stays, like the 2 in the 4096
        // row. The result is TRUE if either count was lowered.
        EXPECT_EQ(capDesktopsToScreen(), c.capped);
        EXPECT_EQ(Settings.X_Desktops, c.xAfter);
        EXPECT_EQ(Settings.Y_Desktops, c.yAfter);
        EXPECT_EQ(Settings.X_Start, c.xStartAfter);
        EXPECT_EQ(Settings.Y_Start, c.yStartAfter);
        // The last desk's far corner is one that X can still express.
        EXPECT_LE(Settings.X_Desktops * screenCx, 32768);
        // Equality is allowed: 8 desks of 4096 end at exactly 32768.
        EXPECT_LE(Settings.Y_Desktops * screenCy, 32768);
    }
    screenCx = savedCx;
    screenCy = savedCy;
}
