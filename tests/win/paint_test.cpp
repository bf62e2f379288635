// The paint pipeline seen from another X client: a window that repaints many times without
// returning to its message loop shows its last picture once the loop runs again; one whose
// queue never empties still shows its pictures as they come; the pixels travel through a
// shared-memory segment of this process that the X server has attached, and many windows
// painted together (more than the segment holds at once) each show their own picture; a window
// that is not showing is not asked to paint until it is shown or its updates are enabled again.
#include "harness.h"

#include <os2.h>

#include <unistd.h>

#include <atomic>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

using namespace pmx::testing;

namespace {

// What the window paints, as 0x00RRGGBB, and what the test asks of it.
std::atomic<ULONG> paintColour{0xFFFFFF};
std::atomic<bool> streaming{false};
std::atomic<ULONG> streamed{0};

constexpr ULONG UM_STREAM = WM_USER + 1;
constexpr ULONG UM_BURST = WM_USER + 2;
constexpr ULONG kLastOfBurst = 0x3366CC;
constexpr ULONG kStreamColours[] = {0xC02020, 0x20C020, 0x2020C0};

MRESULT EXPENTRY burstProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_PAINT: {
        RECTL r{};
        HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &r);
        WinQueryWindowRect(hwnd, &r);
        GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
        WinFillRect(hps, &r, static_cast<LONG>(paintColour.load()));
        WinEndPaint(hps);
        return 0;
    }
    case UM_BURST:
        // 300 repaints in one go, each drawn into the backing store at once, before the loop
        // runs again: the last one is what must reach the screen.
        for (int i = 0; i < 300; ++i) {
            paintColour = i == 299 ? kLastOfBurst : kStreamColours[i % 3];
            WinInvalidateRect(hwnd, nullptr, FALSE);
            WinUpdateWindow(hwnd);
        }
        return 0;
    case UM_STREAM:
        // A new picture, and the next message already waiting: the queue is never empty.
        if (!streaming) return 0;
        paintColour = kStreamColours[streamed++ % 3];
        WinInvalidateRect(hwnd, nullptr, FALSE);
        WinUpdateWindow(hwnd);
        WinPostMsg(hwnd, UM_STREAM, nullptr, nullptr);
        return 0;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// A thread of its own with a message queue: create makes its window, then the loop runs until
// WM_QUIT is posted to that window.
struct PmThread {
    std::atomic<HWND> hwnd{0};
    std::thread thread;
    explicit PmThread(std::function<HWND(HAB)> create)
    {
        thread = std::thread([this, create] {
            HAB hab = WinInitialize(0);
            HMQ hmq = WinCreateMsgQueue(hab, 0);
            HWND w = create(hab);
            hwnd = w;
            QMSG q;
            while (WinGetMsg(hab, &q, NULLHANDLE, 0, 0)) WinDispatchMsg(hab, &q);
            WinDestroyWindow(w);
            WinDestroyMsgQueue(hmq);
        });
    }
    ~PmThread()
    {
        while (!hwnd) std::this_thread::yield();
        WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr);
        thread.join();
    }
};

// A top-level window of this process at PM (100, 100), 300 by 200, with its own thread and loop.
struct BurstWindow : PmThread {
    BurstWindow()
        : PmThread([](HAB hab) {
              WinRegisterClass(hab, const_cast<PSZ>("PaintBurst"), burstProc, 0, 0);
              return WinCreateWindow(HWND_DESKTOP, const_cast<PSZ>("PaintBurst"), const_cast<PSZ>("paint burst"),
                                     WS_VISIBLE, 100, 100, 300, 200, NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
          })
    {
    }
};

// Fills the window with the colour in its window word 0 (0x00RRGGBB) and counts its paints in
// the atomic counter its word 4 points to.
MRESULT EXPENTRY colourProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg != WM_PAINT) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    RECTL r{};
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &r);
    WinQueryWindowRect(hwnd, &r);
    GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
    WinFillRect(hps, &r, static_cast<LONG>(WinQueryWindowULong(hwnd, 0)));
    WinEndPaint(hps);
    if (auto *count = reinterpret_cast<std::atomic<int> *>(WinQueryWindowPtr(hwnd, 4))) ++*count;
    return 0;
}

HWND colourWindow(HWND parent, PCSZ title, ULONG style, LONG x, LONG y, LONG cx, LONG cy, ULONG colour,
                  std::atomic<int> *paints = nullptr)
{
    HWND w = WinCreateWindow(parent, const_cast<PSZ>("PaintColour"), const_cast<PSZ>(title), style & ~WS_VISIBLE, x, y,
                             cx, cy, NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
    WinSetWindowULong(w, 0, colour);
    WinSetWindowPtr(w, 4, paints);
    if (style & WS_VISIBLE) WinShowWindow(w, TRUE);
    return w;
}

void registerColourClass(HAB hab) { WinRegisterClass(hab, const_cast<PSZ>("PaintColour"), colourProc, 0, 4 + sizeof(void *)); }

// Whether a System V shared-memory segment created by this process is attached twice (here and
// by the X server).
bool sharedSegmentAttachedByServer()
{
    std::ifstream in("/proc/sysvipc/shm");
    std::string line;
    std::getline(in, line); // header: key shmid perms size cpid lpid nattch ...
    while (std::getline(in, line)) {
        std::istringstream f(line);
        long key, shmid, perms, size, cpid, lpid, nattch;
        if (f >> key >> shmid >> perms >> size >> cpid >> lpid >> nattch && cpid == getpid() && nattch >= 2)
            return true;
    }
    return false;
}

constexpr int kCentreX = 250, kCentreY = 768 - 100 - 100; // the window's middle, X coordinates

} // namespace

TEST(Painting, TheLastOfABurstOfRepaintsReachesTheServer)
{
    BurstWindow w;
    Client c;
    ASSERT_NE(c.waitForWindow("paint burst"), 0u);
    ASSERT_TRUE(waitUntil([&] { return c.pixel(kCentreX, kCentreY) == 0xFFFFFF; }));
    WinPostMsg(w.hwnd, UM_BURST, nullptr, nullptr);
    const struct {
        int x, y;
    } spots[] = {{kCentreX, kCentreY}, {101, 469}, {398, 469}, {101, 666}, {398, 666}};
    for (const auto &p : spots)
        EXPECT_TRUE(waitUntil([&] { return c.pixel(p.x, p.y) == kLastOfBurst; })) << p.x << "," << p.y;
    EXPECT_TRUE(sharedSegmentAttachedByServer());
    c.screenshot(::testing::TempDir() + "paint_burst.png");
}

TEST(Painting, AWindowWhoseQueueNeverEmptiesStillShowsItsPictures)
{
    BurstWindow w;
    Client c;
    ASSERT_NE(c.waitForWindow("paint burst"), 0u);
    ASSERT_TRUE(waitUntil([&] { return c.pixel(kCentreX, kCentreY) == 0xFFFFFF; }));
    streaming = true;
    WinPostMsg(w.hwnd, UM_STREAM, nullptr, nullptr);
    // Every colour of the stream shows in turn, though the window's queue is never idle.
    for (ULONG colour : kStreamColours)
        EXPECT_TRUE(waitUntil([&] { return c.pixel(kCentreX, kCentreY) == colour; }, 30000, 1)) << std::hex << colour;
    EXPECT_GT(streamed.load(), 3u);
    streaming = false;
}

TEST(Painting, ManyWindowsPaintedTogetherEachShowTheirOwnPicture)
{
    // 24 windows of 160 by 120 (77 kB of pixels each) repainted in one go, three times over:
    // more than the shared segment holds, so its parts are used again while earlier puts may
    // still be in flight.
    constexpr int kColumns = 6, kRows = 4, kCx = 160, kCy = 120;
    constexpr ULONG UM_RECOLOUR = WM_USER + 3;
    static std::atomic<ULONG> round{0};
    static const auto colourOf = [](int i, ULONG r) { return ((i * 37 + 11) << 16 | (r * 71 + 5) << 8 | i * 9) & 0xFFFFFF; };
    static const PFNWP hostProc = [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
        if (msg != UM_RECOLOUR) return WinDefWindowProc(hwnd, msg, mp1, mp2);
        HENUM e = WinBeginEnumWindows(hwnd);
        for (HWND child; (child = WinGetNextWindow(e));) {
            WinSetWindowULong(child, 0, colourOf(WinQueryWindowUShort(child, QWS_ID), round));
            WinInvalidateRect(child, nullptr, FALSE);
        }
        WinEndEnumWindows(e);
        return 0;
    };
    PmThread scene([](HAB hab) {
        registerColourClass(hab);
        WinRegisterClass(hab, const_cast<PSZ>("PaintHost"), hostProc, 0, 0);
        HWND host = WinCreateWindow(HWND_DESKTOP, const_cast<PSZ>("PaintHost"), const_cast<PSZ>("paint many"), 0, 0, 0,
                                    kColumns * kCx, kRows * kCy, NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
        for (int i = 0; i < kColumns * kRows; ++i) {
            HWND w = colourWindow(host, "", WS_VISIBLE, i % kColumns * kCx, i / kColumns * kCy, kCx, kCy, 0xFFFFFF);
            WinSetWindowUShort(w, QWS_ID, static_cast<USHORT>(i));
        }
        WinShowWindow(host, TRUE);
        return host;
    });
    Client c;
    ASSERT_NE(c.waitForWindow("paint many"), 0u);
    for (ULONG r = 1; r <= 3; ++r) {
        round = r;
        WinPostMsg(scene.hwnd, UM_RECOLOUR, nullptr, nullptr);
        for (int i = 0; i < kColumns * kRows; ++i) {
            // The window's middle in X coordinates (the host's bottom edge is at the screen's).
            const int x = i % kColumns * kCx + kCx / 2, y = c.screenHeight() - (i / kColumns * kCy + kCy / 2);
            ASSERT_TRUE(waitUntil([&] { return c.pixel(x, y) == colourOf(i, r); }, 20000))
                << "window " << i << " round " << r << ": " << std::hex << c.pixel(x, y);
        }
    }
}

TEST(Painting, AWindowNotShowingIsAskedToPaintOnceItShows)
{
    // A visible child of a hidden window; then the child with its updates disabled over a turn
    // of the loop while it is given a new colour.
    constexpr ULONG UM_PROBE = WM_USER + 3, UM_SHOW = WM_USER + 4, UM_RECOLOUR = WM_USER + 5;
    constexpr ULONG kFirst = 0x2E8B57, kSecond = 0xCD5C5C;
    static std::atomic<int> kidPaints{0};
    static std::atomic<int> paintsSeen{-1};
    static const PFNWP hostProc = [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
        HWND kid = WinWindowFromID(hwnd, 7);
        switch (msg) {
        case UM_PROBE:  // WM_TIMER comes after any WM_PAINT waiting
            WinStartTimer(WinQueryAnchorBlock(hwnd), hwnd, 1, 20);
            return 0;
        case UM_SHOW:
            WinShowWindow(hwnd, TRUE);
            return 0;
        case UM_RECOLOUR:
            WinEnableWindowUpdate(kid, FALSE);
            WinSetWindowULong(kid, 0, kSecond);
            WinInvalidateRect(kid, nullptr, FALSE);
            WinStartTimer(WinQueryAnchorBlock(hwnd), hwnd, 2, 20);
            return 0;
        case WM_TIMER:
            WinStopTimer(WinQueryAnchorBlock(hwnd), hwnd, SHORT1FROMMP(mp1));
            if (SHORT1FROMMP(mp1) == 1) paintsSeen = kidPaints.load();
            if (SHORT1FROMMP(mp1) == 2) WinEnableWindowUpdate(kid, TRUE);
            return 0;
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    };
    PmThread scene([](HAB hab) {
        registerColourClass(hab);
        WinRegisterClass(hab, const_cast<PSZ>("PaintHidden"), hostProc, 0, 0);
        HWND host = WinCreateWindow(HWND_DESKTOP, const_cast<PSZ>("PaintHidden"), const_cast<PSZ>("paint hidden"), 0,
                                    100, 100, 300, 200, NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
        HWND kid = colourWindow(host, "", WS_VISIBLE, 0, 0, 300, 200, kFirst, &kidPaints);
        WinSetWindowUShort(kid, QWS_ID, 7);
        return host;
    });
    while (!scene.hwnd) std::this_thread::yield();
    WinPostMsg(scene.hwnd, UM_PROBE, nullptr, nullptr);
    ASSERT_TRUE(waitUntil([] { return paintsSeen >= 0; }, 20000));
    EXPECT_EQ(paintsSeen.load(), 0) << "painted while its parent is hidden";

    Client c;
    WinPostMsg(scene.hwnd, UM_SHOW, nullptr, nullptr);
    ASSERT_NE(c.waitForWindow("paint hidden", 20000), 0u);
    EXPECT_TRUE(waitUntil([&] { return c.pixel(kCentreX, kCentreY) == kFirst; }, 20000));

    WinPostMsg(scene.hwnd, UM_RECOLOUR, nullptr, nullptr);
    EXPECT_TRUE(waitUntil([&] { return c.pixel(kCentreX, kCentreY) == kSecond; }, 20000))
        << std::hex << c.pixel(kCentreX, kCentreY);
}
