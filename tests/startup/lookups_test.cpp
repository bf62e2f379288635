// The lookups of start-up against the windows of other processes: the WPS desktop window by
// its exact title, the upper one of two, and the calling thread's priority.
#include <os2.h>

#include "harness.h"
#include "program_pm.h"
#include "config/settings.h"
#include "state/state.h"
#include "system/system.h"

#include <optional>
#include <sstream>
#include <string.h>
#include <string>

using namespace pmx::testing;

namespace {

// A PM sample frame titled title; its frame handle from its "ready <frame> <client>" line.
struct Sample {
    Process process;
    HWND frame = NULLHANDLE;
};

Sample startSample(const std::string &title, int x)
{
    Sample s{Process::start({pmx::testing::programPath("pmsample"), title, "--pos", std::to_string(x), "100", "200",
                             "150"})};
    EXPECT_TRUE(waitUntil([&] { return s.process.stdoutText().find("ready") != std::string::npos; }))
        << s.process.stderrText();
    std::istringstream in(s.process.stdoutText());
    std::string word;
    in >> word >> s.frame;
    return s;
}

// True once the test process enumerates hwnd among the desktop's children.
bool enumerated(HWND hwnd)
{
    BOOL found = FALSE;
    HENUM henum = WinBeginEnumWindows(HWND_DESKTOP);
    for (HWND h; (h = WinGetNextWindow(henum)) != NULLHANDLE;)
        found = found || h == hwnd;
    WinEndEnumWindows(henum);
    return found;
}

TEST(FindWpsWindow, TakesTheUpperOfTwoWindowsWithTheExactTitle)
{
    initPm();
    Settings.stickyCount = 0;
    loadDefaults();
    strcpy(Settings.WPSName, "Desktop");
    EXPECT_EQ(findWpsWindow(), NULLHANDLE);

    Sample near = startSample("Desktop ", 10); // not the same text
    Sample lower = startSample("Desktop", 220);
    Sample upper = startSample("Desktop", 430);
    ASSERT_TRUE(waitUntil([&] { return enumerated(near.frame) && enumerated(lower.frame) && enumerated(upper.frame); }));

    EXPECT_TRUE(waitUntil([&] { return findWpsWindow() == upper.frame; }));

    ASSERT_TRUE(WinSetWindowPos(lower.frame, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER));
    EXPECT_TRUE(waitUntil([&] { return findWpsWindow() == lower.frame; }));

    strcpy(Settings.WPSName, "desktop");
    EXPECT_EQ(findWpsWindow(), NULLHANDLE);
    strcpy(Settings.WPSName, "Desktop ");
    EXPECT_EQ(findWpsWindow(), near.frame);
}

TEST(QueryThreadPriority, ReportsClassAndLevelOfTheCallingThread)
{
    initPm();
    const ULONG before = queryThreadPriority();
    EXPECT_EQ(before >> 8, PRTYC_REGULAR);
    ASSERT_EQ(DosSetPriority(PRTYS_THREAD, PRTYC_NOCHANGE, 3, 0), NO_ERROR);
    EXPECT_EQ(queryThreadPriority(), before + 3);
    ASSERT_EQ(DosSetPriority(PRTYS_THREAD, PRTYC_NOCHANGE, -3, 0), NO_ERROR);
    EXPECT_EQ(queryThreadPriority(), before);
}

} // namespace
