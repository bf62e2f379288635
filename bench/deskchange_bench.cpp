// deskchange_bench - Google Benchmarks of the pieces of a desk change in Zevrindo's own code.
//
// Without an X server:
//   HotkeyOffset       the offset of a hotkey word and its clamping at the ends of the desktop
//   PagerRects/N       the pager rectangles of N windows (scales and rectangle arithmetic)
// On a private Xvfb, with a PM process (pmmany) holding N windows that the window table tracks:
//   MoveView/N         moveView over the table: the position queries, N single moves and the
//                      batch move, as the switch worker does them (the X server works on the
//                      requests meanwhile; nothing waits for it)
//   RedrawPager/N      the UM_REDRAW work: renderPager of the table into the pager's memory
//                      bitmap (the client here is an object window, so there is no blit)
//   HookCost/hooks:H   one message posted to and read from the queue (post) and one message sent
//                      (send), without (H=0) and with (H=1) Zevrindo's system-wide hooks bound as
//                      the program binds them: the difference is what the hooks cost a message
// Without an X server again:
//   MutexPair/named:N  DosRequestMutexSem + DosReleaseMutexSem of an anonymous (N=0) and a named
//                      (N=1) mutex semaphore nobody else wants (no system call either way)
// The X benchmarks are skipped when no Xvfb can be started.
#include <benchmark/benchmark.h>

#include "harness.h"

#include "config/settings.h"
#include "pager/geometry.h"
#include "pager/render.h"
#include "shared/pagermsg.h"
#include "shared/switchcmd.h"
#include "startup/startup.h"
#include "state/state.h"
#include "switching/switchworker.h"
#include "switching/viewmath.h"
#include "windows/windowtable.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace {

const LONG kScreenCx = 1024;
const LONG kScreenCy = 768;

// Settings as a fresh start has them, for a 1024 by 768 screen and a 184 by 200 pager client.
void defaultSettings()
{
    screenCx = kScreenCx;
    screenCy = kScreenCy;
    loadDefaults();
    Settings.HoldWPS = 0;
    pagerCx = 184;
    pagerCy = 200;
    computeCells();
    viewX = 0;
    viewY = 0;
}

void HotkeyOffset(benchmark::State& state)
{
    defaultSettings();
    const ULONG right = MAKESWITCHCMD(SC_HOTKEY, 100, 100);
    const ULONG left = MAKESWITCHCMD(SC_HOTKEY, 99, 99);
    LONG dx = 0, dy = 0;
    bool toRight = true;
    for (auto _ : state) {
        commandOffset(toRight ? right : left, &dx, &dy);
        clampMove(&dx, &dy);
        viewX = viewX - dx;
        viewY = viewY + dy;
        toRight = !toRight;
        benchmark::DoNotOptimize(dx);
    }
}
BENCHMARK(HotkeyOffset);

void PagerRects(benchmark::State& state)
{
    defaultSettings();
    const int n = static_cast<int>(state.range(0));
    std::unique_ptr<SWP[]> swps(new SWP[static_cast<size_t>(n)]());
    for (int i = 0; i < n; ++i) {
        swps[static_cast<size_t>(i)].x = (i % 3) * kScreenCx + 240 + i % 5 * 100;
        swps[static_cast<size_t>(i)].y = kScreenCy - (i / 3 % 3) * kScreenCy - 200;
        swps[static_cast<size_t>(i)].cx = 200;
        swps[static_cast<size_t>(i)].cy = 120;
    }
    RECTL rcl;
    for (auto _ : state) {
        float scaleX, scaleY;
        pagerScales(&scaleX, &scaleY);
        for (int i = 0; i < n; ++i) {
            pagerWindowRect(&swps[static_cast<size_t>(i)], scaleX, scaleY, &rcl);
            benchmark::DoNotOptimize(rcl);
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(PagerRects)->Arg(50)->Arg(200);

// The pager's side of a desk change on a private X server: the program's globals set up as
// start-up sets them, the pager client an object window, and a PM process with N windows.
class Desk {
public:
    // The desk with windows windows in the table; nullptr without an X server.
    static Desk* get(int windows);

    Desk()
    {
        defaultSettings();
        hab = WinInitialize(0);
        hmqMain = WinCreateMsgQueue(hab, 0);
        if (hmqMain == NULLHANDLE)
            throw std::runtime_error("no message queue");
        DosCreateMutexSem(SWITCHMUTEXNAME, &hmtxSwitch, 0, FALSE);
        DosCreateMutexSem(WINDOWLISTMUTEXNAME, &hmtxWindowList, 0, FALSE);
        WinRegisterClass(hab, (PSZ) "BenchPager", clientProc, 0, 0);
        hwndClient = WinCreateWindow(HWND_OBJECT, (PSZ) "BenchPager", (PSZ) "", 0, 0, 0, pagerCx, pagerCy,
                                     NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
        createPagerGraphics(hwndClient);
        sizePager(MPFROM2SHORT(pagerCx, pagerCy));
        drain();
    }

    // Moves the view back to the first desk.
    void home()
    {
        if (viewX != 0 || viewY != 0)
            moveView(viewX, -viewY);
        drain();
    }

    // Drops the pager messages that moves and redraws post to the client; dispatches the rest.
    static void drain()
    {
        QMSG qmsg;
        while (WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE))
            if (qmsg.msg < UM_REDRAW || qmsg.msg > UM_SWITCHCMD)
                WinDispatchMsg(hab, &qmsg);
    }

private:
    static MRESULT EXPENTRY clientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
    {
        if (msg == WM_PRESPARAMCHANGED) {
            pagerPresParamChanged(mp1);
            return 0;
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }

    // A PM process with windows windows, all of them in the window table.
    void populate(int windows)
    {
        if (windows == windows_)
            return;
        many_.reset();
        windowCount = 0;
        many_.emplace(pmx::testing::Process::start({pmx::testing::programPath("pmmany"), std::to_string(windows)}));
        if (!pmx::testing::waitUntil([&] { return many_->stdoutText().find("ready") != std::string::npos; }, 60000))
            throw std::runtime_error("pmmany did not come up");
        if (!pmx::testing::waitUntil([&] {
                scanAllWindows();
                ULONG normal = 0;
                for (ULONG i = 0; i < windowCount; ++i)
                    normal += WindowTable[i].kind == WK_NORMAL;
                return normal >= static_cast<ULONG>(windows);
            }, 20000, 50))
            throw std::runtime_error("the windows are not all in the table");
        windows_ = windows;
        home();
    }

    std::optional<pmx::testing::Process> many_;
    int windows_ = 0;
};

// The private X server, started before anything talks to pmx, and the desk on it.
std::optional<pmx::testing::XServer> server;
std::optional<Desk> desk;

Desk* Desk::get(int windows)
{
    static bool failed = false;
    if (!server || failed)
        return nullptr;
    try {
        if (!desk)
            desk.emplace();
        desk->populate(windows);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "deskchange_bench: %s\n", e.what());
        failed = true;
        return nullptr;
    }
    return &*desk;
}

void MoveView(benchmark::State& state)
{
    Desk* desk = Desk::get(static_cast<int>(state.range(0)));
    if (!desk) {
        state.SkipWithError("no private X server");
        return;
    }
    bool toRight = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(moveView(toRight ? -panStepX.load() : panStepX.load(), 0));
        toRight = !toRight;
        Desk::drain();
    }
    desk->home();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(MoveView)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

void RedrawPager(benchmark::State& state)
{
    Desk* desk = Desk::get(static_cast<int>(state.range(0)));
    if (!desk) {
        state.SkipWithError("no private X server");
        return;
    }
    for (auto _ : state) {
        redrawPager();
        Desk::drain();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(RedrawPager)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// A message the hooks look at but do not act on, posted and read back, and sent.
void HookCost(benchmark::State& state)
{
    Desk* desk = Desk::get(50);
    if (!desk) {
        state.SkipWithError("no private X server");
        return;
    }
    const bool hooks = state.range(0) != 0;
    if (hooks && bindHooks() != HOOKS_BOUND) {
        state.SkipWithError("the hook library could not be bound");
        return;
    }
    const bool send = state.range(1) != 0;
    QMSG qmsg;
    for (auto _ : state) {
        if (send) {
            benchmark::DoNotOptimize(WinSendMsg(hwndClient, WM_USER + 77, MPFROMLONG(1), MPFROMLONG(2)));
        } else {
            WinPostMsg(hwndClient, WM_USER + 77, MPFROMLONG(1), MPFROMLONG(2));
            benchmark::DoNotOptimize(WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE));
        }
    }
    if (hooks)
        releaseHooks();
    Desk::drain();
}
BENCHMARK(HookCost)->ArgNames({"hooks", "send"})->ArgsProduct({{0, 1}, {0, 1}});

void MutexPair(benchmark::State& state)
{
    HMTX hmtx = NULLHANDLE;
    if (DosCreateMutexSem(state.range(0) ? "\\SEM32\\BENCH\\MUTEXPAIR" : nullptr, &hmtx, 0, FALSE) != NO_ERROR) {
        state.SkipWithError("no mutex semaphore");
        return;
    }
    for (auto _ : state) {
        DosRequestMutexSem(hmtx, SEM_INDEFINITE_WAIT);
        DosReleaseMutexSem(hmtx);
    }
    DosCloseMutexSem(hmtx);
}
BENCHMARK(MutexPair)->ArgName("named")->Arg(0)->Arg(1);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try {
        server.emplace();
        setenv("DISPLAY", server->display().c_str(), 1);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "deskchange_bench: no private X server: %s\n", e.what());
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    desk.reset();
    return 0;
}
