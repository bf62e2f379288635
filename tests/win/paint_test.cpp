// The paint pipeline seen from another X client: a window that repaints many times without
// returning to its message loop shows its last picture once the loop runs again; one whose
// queue never empties still shows its pictures as they come; and the pixels travel through a
// shared-memory segment of this process that the X server has attached.
#include "harness.h"

#include <os2.h>

#include <unistd.h>

#include <atomic>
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

// A top-level window of this process at PM (100, 100), 300 by 200, with its own thread and loop.
struct BurstWindow {
    std::atomic<HWND> hwnd{0};
    std::thread thread;
    BurstWindow()
    {
        thread = std::thread([this] {
            HAB hab = WinInitialize(0);
            HMQ hmq = WinCreateMsgQueue(hab, 0);
            WinRegisterClass(hab, const_cast<PSZ>("PaintBurst"), burstProc, 0, 0);
            HWND w = WinCreateWindow(HWND_DESKTOP, const_cast<PSZ>("PaintBurst"), const_cast<PSZ>("paint burst"), WS_VISIBLE, 100, 100, 300, 200,
                                     NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
            hwnd = w;
            QMSG q;
            while (WinGetMsg(hab, &q, NULLHANDLE, 0, 0)) WinDispatchMsg(hab, &q);
            WinDestroyWindow(w);
            WinDestroyMsgQueue(hmq);
        });
    }
    ~BurstWindow()
    {
        while (!hwnd) std::this_thread::yield();
        WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr);
        thread.join();
    }
};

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
