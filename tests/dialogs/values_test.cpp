// The pure pieces of the dialogs: the Window Information dialog's list line and kind labels, and
// the spin-button positions and slider arms the notebook pages derive from the settings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dialogs/dialogs.h"

namespace {

// Builds the input for formatInfoLine(). The zero fill comes first because strncpy writes no
// terminator when the text fills the whole count; at most CCHWINDOWTEXT - 1 characters are copied,
// so longer text is cut.
WINDOWENTRY entry(const char *text, const char *title)
{
    WINDOWENTRY e;
    std::memset(&e, 0, sizeof e);
    std::strncpy(e.windowText, text, CCHWINDOWTEXT - 1);
    std::strncpy(e.switchTitle, title, CCHWINDOWTEXT - 1);
    return e;
}

// text padded with blanks to 30 columns.
std::string col(const std::string &text) { return text + std::string(30 - text.size(), ' '); }

TEST(WindowInfoLine, IndexTextAndTitleInFixedColumns)
{
    // The index is right-aligned in two columns, then come two blanks, 30 columns of text, two
    // blanks and 30 columns of title. Index 255 needs a third column and pushes the rest one to
    // the right. Text given to col() must not exceed 30 characters, since 30 - text.size() is
    // unsigned and would wrap.
    struct Case {
        unsigned index;
        const char *text, *title;
        std::string expected;
    } cases[] = {
        {7, "Clock", "", " 7  " + col("Clock") + "  " + col("")},
        {12, "Alpha", "Alpha - pmsample", "12  " + col("Alpha") + "  " + col("Alpha - pmsample")},
        {255, "", "", "255  " + col("") + "  " + col("")},
        {3, "12345678901234567890123456789", "abcdefghijklmnopqrstuvwxyzABC",
         " 3  12345678901234567890123456789   abcdefghijklmnopqrstuvwxyzABC "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        WINDOWENTRY e = entry(c.text, c.title);
        char line[CCHINFOLINE];
        formatInfoLine(line, sizeof line, c.index, &e);
        EXPECT_EQ(std::string(line), c.expected);
    }
    // The case of a list line for entry 7 "Clock" with an empty switch title, spelled out.
    WINDOWENTRY clock = entry("Clock", "");
    char line[CCHINFOLINE];
    formatInfoLine(line, sizeof line, 7, &clock);
    EXPECT_EQ(std::strncmp(line, " 7  Clock ", 10), 0);
    // 2 + 2 + 30 + 2 + 30 = 66: an empty title is still padded to its full width.
    EXPECT_EQ(std::strlen(line), 66u);
}

TEST(WindowInfoLine, KindLabels)
{
    // Indexed by the kind value itself, so the labels must stand in the order of the WK_
    // constants.
    const char *expected[] = {"Normal", "Zevrindo", "WPS", "Sticky - Permanent", "Sticky - Temporary",
                              "Minimized", "Special", "Needs Rescan", "Unknown"};
    // Runs one past WK_RESCAN so that the first value without a kind of its own is checked against
    // the last label, "Unknown".
    for (ULONG kind = WK_NORMAL; kind <= WK_RESCAN + 1; kind++)
        EXPECT_STREQ(kindLabel(kind), expected[kind]) << kind;
    EXPECT_STREQ(kindLabel(255), "Unknown");
}

TEST(PageValues, SpinPositions)
{
    // Positions count from 0, so desk 3 is at position 2. A value between two entries takes the
    // lower one: 105 falls to 100, the tenth sleep time, at position 9. Values below the first
    // entry or past the last give 0, so desk 10 does not stop at position 8.
    struct Case {
        const char *what;
        const SPINARRAY *array;
        LONG value, position;
    } cases[] = {
        {"desk count 3", &deskNumbers, 3, 2},
        {"desk 9", &deskNumbers, 9, 8},
        {"edge push 9 from the file", &edgePushCounts, 9, 8},
        {"sleep time 10 is the first entry", &sleepTimes, 10, 0},
        {"sleep time 500 is the last entry", &sleepTimes, 500, 49},
        {"sleep time 105 shows as 100", &sleepTimes, 105, 9},
        {"edge scroll 100 percent", &percentages, 100, 99},
        {"edge scroll 0 percent keeps position 0", &percentages, 0, 0},
        {"edge scroll below 0 keeps position 0", &percentages, -20, 0},
        {"a value past the array keeps position 0", &deskNumbers, 10, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(spinPosition(c.array, c.value), c.position) << c.what;
}

TEST(PageValues, SliderArms)
{
    // The flash delay arm moves one step per full hundred and stops at 30: 250 gives 2, and 9000
    // gives 30 rather than 90. The priority arm equals the priority at both ends of its scale, 0
    // and 31.
    struct Case {
        const char *what;
        LONG (*arm)(LONG);
        LONG value, expected;
    } cases[] = {
        {"flash delay 0", flashDelayArm, 0, 0},
        {"flash delay 99 stands at the hundred below", flashDelayArm, 99, 0},
        {"flash delay 250 stands at 2", flashDelayArm, 250, 2},
        {"flash delay 3000 is the right end", flashDelayArm, 3000, 30},
        {"flash delay past the scale stays at its end", flashDelayArm, 9000, 30},
        {"priority 0", priorityArm, 0, 0},
        {"priority 31 is the right end", priorityArm, 31, 31},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.arm(c.value), c.expected) << c.what;
}

}  // namespace
