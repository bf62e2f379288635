// The window table against real top-level windows of other processes: PM windows with and
// without switch-list entries, foreign X windows, sticky patterns, the held WPS window, the
// pager frame, minimized and icon-title windows, and a desktop with more windows than the
// table holds.
#include <os2.h>

#include "harness.h"
#include "config/configfile.h"
#include "startup/startup.h"
#include "state/state.h"
#include "windows/windowtable.h"

#include <xcb/xcb.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace pmx::testing;

namespace {

// The text of a top-level window as the table would store it, cut to 29 characters.
std::string cut(const std::string &text)
{
    return text.substr(0, CCHWINDOWTEXT - 1);
}

// The topmost top-level window whose text (read with room for long texts) is title and, when
// cls is given, whose class is cls; 0 when there is none.
HWND findTopLevel(const std::string &title, const char *cls = nullptr)
{
    HWND found = NULLHANDLE;
    HENUM henum = WinBeginEnumWindows(HWND_DESKTOP);
    for (HWND h; (h = WinGetNextWindow(henum)) != NULLHANDLE;) {
        CHAR text[256] = "";
        CHAR className[64] = "";
        WinQueryWindowText(h, sizeof text, text);
        WinQueryClassName(h, sizeof className, className);
        if (title == text && (!cls || std::string(cls) == className)) {
            found = h;
            break;
        }
    }
    WinEndEnumWindows(henum);
    return found;
}

HWND waitForTopLevel(const std::string &title, const char *cls = nullptr)
{
    HWND hwnd = NULLHANDLE;
    waitUntil([&] { return (hwnd = findTopLevel(title, cls)) != NULLHANDLE; });
    return hwnd;
}

// The table entry of hwnd, or nullptr.
PWINDOWENTRY entryOf(HWND hwnd)
{
    for (USHORT i = 0; i < windowCount; ++i)
        if (WindowTable[i].hwnd == hwnd)
            return &WindowTable[i];
    return nullptr;
}

// Settings as start-up leaves them, with the given sticky patterns and HoldWPS.
void resetSettings(const std::vector<std::string> &sticky = {}, LONG holdWps = 0)
{
    Settings.stickyCount = 0;
    loadDefaults();
    for (const auto &pattern : sticky)
        parseSticky(pattern.c_str());
    Settings.HoldWPS = holdWps;
    hwndWps = NULLHANDLE;
    hwndFrame = NULLHANDLE;
}

const char *const kPlain = "Plain PM window";
const char *const kNoSwitch = "No switch entry";
const char *const kEditor = "Editor - notes.txt";
const char *const kEditorSwitch = "Notes switch title";
const char *const kIconTitle = "Icon title";
const char *const kLongText = "A window text that is longer than thirty";
const char *const kLongSwitch = "A switch title that is longer than thirty";
const char *const kLate = "Late switch entry";
const char *const kXterm = "Foreign xterm";
const char *const kIconic = "Iconic xterm";
const char *const kFrame = "Sample frame";
const char *const kUnlisted = "Unlisted frame";
const char *const kMinimized = "Minimized frame";

// The windows every test looks at, started once for the test binary: PM windows of one helper
// process and two xterms, one of them iconic.
struct Scene {
    std::optional<Process> pmWindows;
    std::optional<Process> xterm;
    std::optional<Process> iconic;
    std::optional<Process> frames[3];
};

void startScene(Scene &scene)
{
    hab = WinInitialize(0);
    ASSERT_NE(WinCreateMsgQueue(hab, 0), NULLHANDLE);
    screenCx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    screenCy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    ASSERT_EQ(DosCreateMutexSem(WINDOWLISTMUTEXNAME, &hmtxWindowList, 0, FALSE), NO_ERROR);

    scene.pmWindows.emplace(Process::start(
        {pmx::testing::programPath("tablewindows"), std::string(kPlain) + "|", kNoSwitch,
         std::string(kEditor) + "|" + kEditorSwitch, std::string(kIconTitle) + "||" ICONTITLECLASS,
         std::string(kLongText) + "|" + kLongSwitch, kLate}));
    ASSERT_TRUE(waitUntil([&] { return scene.pmWindows->stdoutText() == "ready\n"; }))
        << scene.pmWindows->stderrText();
    scene.xterm.emplace(Process::start({"xterm", "-T", kXterm, "-geometry", "20x4+500+100"}));
    scene.iconic.emplace(Process::start({"xterm", "-T", kIconic, "-geometry", "20x4+500+300"}));

    const std::vector<std::string> sample[3] = {{kFrame, "--pos", "100", "400", "200", "150"},
                                                {kUnlisted, "--pos", "320", "400", "200", "150", "--no-tasklist"},
                                                {kMinimized, "--minimized"}};
    for (int i = 0; i < 3; ++i) {
        std::vector<std::string> argv{pmx::testing::programPath("pmsample")};
        argv.insert(argv.end(), sample[i].begin(), sample[i].end());
        scene.frames[i].emplace(Process::start(argv));
    }

    // No window manager runs: the test marks the second xterm iconic the way one would.
    Client client;
    uint32_t win = client.waitForWindow(kIconic);
    ASSERT_NE(win, 0u);
    uint32_t state[2] = {3, 0};
    xcb_change_property(client.connection(), XCB_PROP_MODE_REPLACE, win, client.atom("WM_STATE"),
                        client.atom("WM_STATE"), 32, 2, state);
    xcb_flush(client.connection());
    for (const char *title :
         {kPlain, kNoSwitch, kEditor, kIconTitle, kLongText, kLate, kXterm, kIconic, kFrame, kUnlisted})
        ASSERT_NE(waitForTopLevel(title), NULLHANDLE) << title;
    ASSERT_NE(waitForTopLevel(kMinimized, "#1"), NULLHANDLE);
    ASSERT_NE(waitForTopLevel(kMinimized, ICONTITLECLASS), NULLHANDLE);
    // Each sample prints "ready" once its frame is placed and shown: until then the minimized
    // one may still raise its icon title above windows made later.
    for (auto &frame : scene.frames)
        ASSERT_TRUE(waitUntil([&] { return frame->stdoutText().rfind("ready ", 0) == 0; }, 60000))
            << frame->stderrText();
    // And this process has seen the icon title placed under the icon, where it stays.
    ASSERT_TRUE(waitUntil([] {
        SWP frame, title;
        return WinQueryWindowPos(findTopLevel(kMinimized, "#1"), &frame) &&
               WinQueryWindowPos(findTopLevel(kMinimized, ICONTITLECLASS), &title) &&
               title.y + title.cy + 1 == frame.y;
    }));
    ASSERT_TRUE(waitUntil([] {
        SWP swp;
        return WinQueryWindowPos(findTopLevel(kIconic), &swp) && (swp.fl & SWP_MINIMIZE);
    }));
}

class WindowTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static Scene scene;
        static bool started = false;
        if (!started) {
            started = true;
            startScene(scene);
        }
        ASSERT_NE(hmtxWindowList, NULLHANDLE);
        resetSettings();
    }
};

// One classification: the window, what the settings and the pager make of it, the result.
struct KindCase {
    const char *name;
    const char *title;               // the window, found by its text
    std::vector<std::string> sticky; // the sticky list
    LONG holdWps;                    // HoldWPS
    bool isWps;                      // the window is hwndWps
    bool isFrame;                    // the window is hwndFrame
    UCHAR kind;
    const char *switchTitle;         // expected switchTitle
    const char *cls = nullptr;       // the window's class, where the title is not enough
};

const KindCase kindCases[] = {
    {"PmWindowWithSwitchEntry", kPlain, {}, 0, false, false, WK_NORMAL, kPlain},
    {"PmWindowWithoutSwitchEntry", kNoSwitch, {}, 0, false, false, WK_RESCAN, ""},
    {"StickyPatternInText", kEditor, {"Clock", "notes"}, 0, false, false, WK_STICKY, kEditorSwitch},
    {"StickyPatternInSwitchTitleOnly", kEditor, {"Notes"}, 0, false, false, WK_STICKY, kEditorSwitch},
    {"StickyPatternsAreCaseSensitive", kEditor, {"NOTES", "editor"}, 0, false, false, WK_NORMAL, kEditorSwitch},
    {"EmptyPatternMatchesEveryWindow", kPlain, {""}, 0, false, false, WK_STICKY, kPlain},
    {"EmptyPatternLeavesWindowWithoutEntry", kNoSwitch, {""}, 0, false, false, WK_RESCAN, ""},
    {"IconTitleClassIsSpecial", kIconTitle, {}, 0, false, false, WK_SPECIAL, kIconTitle},
    {"LongTextsAreCut", kLongText, {}, 0, false, false, WK_NORMAL, "A switch title that is longer"},
    {"ForeignWindow", kXterm, {}, 0, false, false, WK_NORMAL, kXterm},
    {"ForeignWindowSticky", kXterm, {"xterm"}, 0, false, false, WK_STICKY, kXterm},
    {"HeldWps", kXterm, {}, 1, true, false, WK_WPS, kXterm},
    {"WpsNotHeldIsOrdinary", kXterm, {}, 0, true, false, WK_NORMAL, kXterm},
    {"HeldWpsBeforeSticky", kXterm, {"xterm"}, 1, true, false, WK_WPS, kXterm},
    {"PagerFrame", kPlain, {}, 0, false, true, WK_OWN, kPlain},
    {"PagerFrameBeforeHeldWps", kPlain, {""}, 1, true, true, WK_OWN, kPlain},
    {"MinimizedForeignWindow", kIconic, {}, 0, false, false, WK_MINIMIZED, kIconic},
    {"MinimizedStickyIsSticky", kIconic, {"Iconic"}, 0, false, false, WK_STICKY, kIconic},
    {"PmFrameWithSwitchEntry", kFrame, {}, 0, false, false, WK_NORMAL, kFrame},
    {"PmFrameLeftOutOfTheWindowList", kUnlisted, {}, 0, false, false, WK_RESCAN, ""},
    {"MinimizedPmFrame", kMinimized, {}, 0, false, false, WK_MINIMIZED, kMinimized, "#1"},
    // The icon title answers its frame's switch-list entry.
    {"IconTitleOfMinimizedFrame", kMinimized, {}, 0, false, false, WK_SPECIAL, kMinimized, ICONTITLECLASS},
    {"IconTitleStickyIsSticky", kMinimized, {"Minimized"}, 0, false, false, WK_STICKY, kMinimized, ICONTITLECLASS},
};

void PrintTo(const KindCase &c, std::ostream *os)
{
    *os << c.name;
}

class WindowKinds : public WindowTableTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(WindowKinds, ScanClassifiesTheWindow)
{
    const KindCase &c = GetParam();
    HWND hwnd = findTopLevel(c.title, c.cls);
    ASSERT_NE(hwnd, NULLHANDLE);
    resetSettings(c.sticky, c.holdWps);
    if (c.isWps)
        hwndWps = hwnd;
    if (c.isFrame)
        hwndFrame = hwnd;

    scanAllWindows();

    PWINDOWENTRY entry = entryOf(hwnd);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->kind, c.kind);
    EXPECT_STREQ(entry->windowText, cut(c.title).c_str());
    EXPECT_STREQ(entry->switchTitle, c.switchTitle);
    if (c.kind != WK_RESCAN) {
        SWP swp;
        ASSERT_TRUE(WinQueryWindowPos(hwnd, &swp));
        EXPECT_EQ(entry->swp.x, swp.x);
        EXPECT_EQ(entry->swp.y, swp.y);
        EXPECT_EQ(entry->swp.cx, swp.cx);
        EXPECT_EQ(entry->swp.cy, swp.cy);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowKinds, ::testing::ValuesIn(kindCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(WindowTableTest, ScanHoldsEveryDesktopChildOnceTopmostFirst)
{
    scanAllWindows();

    std::vector<HWND> desktop;
    HENUM henum = WinBeginEnumWindows(HWND_DESKTOP);
    for (HWND h; (h = WinGetNextWindow(henum)) != NULLHANDLE;)
        desktop.push_back(h);
    WinEndEnumWindows(henum);
    ASSERT_EQ(windowCount, desktop.size());
    for (USHORT i = 0; i < windowCount; ++i)
        EXPECT_EQ(WindowTable[i].hwnd, desktop[i]) << i;
    // The iconic xterm started last of all and is on top of the others.
    EXPECT_LT(entryOf(findTopLevel(kIconic)) - WindowTable, entryOf(findTopLevel(kPlain)) - WindowTable);
}

TEST_F(WindowTableTest, TrackingAddsOnceReclassifiesInPlaceAndRemovesByMovingTheLast)
{
    const HWND h[5] = {findTopLevel(kPlain), findTopLevel(kNoSwitch), findTopLevel(kEditor),
                       findTopLevel(kIconTitle), findTopLevel(kXterm)};
    windowCount = 0;
    for (HWND hwnd : h)
        trackWindow(hwnd);
    ASSERT_EQ(windowCount, 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(WindowTable[i].hwnd, h[i]);

    WindowTable[2].kind = WK_TEMPSTICKY;
    trackWindow(h[2]);
    EXPECT_EQ(windowCount, 5);
    EXPECT_EQ(WindowTable[2].hwnd, h[2]);
    EXPECT_EQ(WindowTable[2].kind, WK_NORMAL);

    untrackWindow(h[2]);
    ASSERT_EQ(windowCount, 4);
    EXPECT_EQ(WindowTable[2].hwnd, h[4]);
    EXPECT_EQ(WindowTable[2].kind, WK_NORMAL);
    EXPECT_STREQ(WindowTable[2].windowText, kXterm);

    untrackWindow(h[3]); // the last entry: nothing moves
    ASSERT_EQ(windowCount, 3);
    EXPECT_EQ(WindowTable[0].hwnd, h[0]);
    EXPECT_EQ(WindowTable[1].hwnd, h[1]);
    EXPECT_EQ(WindowTable[2].hwnd, h[4]);

    untrackWindow(h[3]); // no longer there
    untrackWindow(0x7FFFFFF0);
    EXPECT_EQ(windowCount, 3);
}

TEST_F(WindowTableTest, RescanGivesTheFinalKindOnceTheSwitchEntryExists)
{
    const HWND late = findTopLevel(kLate);
    ASSERT_NE(late, NULLHANDLE);
    scanAllWindows();
    ASSERT_NE(entryOf(late), nullptr);
    ASSERT_EQ(entryOf(late)->kind, WK_RESCAN);
    rescanWindows();
    EXPECT_EQ(entryOf(late)->kind, WK_RESCAN);
    const USHORT count = windowCount;

    ASSERT_TRUE(WinPostMsg(late, WM_USER, 0, 0)); // the helper adds the entry now
    EXPECT_TRUE(waitUntil([&] {
        rescanWindows();
        return entryOf(late)->kind == WK_NORMAL;
    }));
    EXPECT_STREQ(entryOf(late)->switchTitle, kLate);
    EXPECT_EQ(entryOf(findTopLevel(kNoSwitch))->kind, WK_RESCAN);
    EXPECT_EQ(windowCount, count);
}

TEST_F(WindowTableTest, MoreWindowsThanTheTableHoldsFillItFromTheTop)
{
    {
        Process many = Process::start({pmx::testing::programPath("tablewindows"), "--many", "300", "Many "});
        ASSERT_TRUE(waitUntil([&] { return many.stdoutText() == "ready\n"; })) << many.stderrText();
        ASSERT_NE(waitForTopLevel("Many 0"), NULLHANDLE);
        ASSERT_NE(waitForTopLevel("Many 299"), NULLHANDLE);

        scanAllWindows();
        ASSERT_EQ(windowCount, MAX_WINDOWS);
        // Created last, on top, first in the table.
        EXPECT_STREQ(WindowTable[0].windowText, "Many 299");
        EXPECT_STREQ(WindowTable[MAX_WINDOWS - 1].windowText, "Many 44");

        const HWND outside = findTopLevel(kPlain);
        ASSERT_EQ(entryOf(outside), nullptr);
        trackWindow(outside); // no room
        EXPECT_EQ(windowCount, MAX_WINDOWS);
        EXPECT_EQ(entryOf(outside), nullptr);

        untrackWindow(WindowTable[10].hwnd);
        trackWindow(outside);
        EXPECT_EQ(windowCount, MAX_WINDOWS);
        ASSERT_NE(entryOf(outside), nullptr);
        EXPECT_EQ(entryOf(outside)->kind, WK_NORMAL);
    }
    // The other tests find their windows in a table that holds all of them again.
    EXPECT_TRUE(waitUntil([] {
        for (int i = 0; i < 300; ++i)
            if (findTopLevel("Many " + std::to_string(i)) != NULLHANDLE)
                return false;
        return true;
    }));
}

} // namespace
