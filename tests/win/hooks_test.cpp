// System-wide hooks: installed by one process, called in every PM process and, for foreign X
// programs, by the installing process from what the X server reports.
#define INCL_WIN
#define INCL_DOS
#include <os2.h>

#include "harness.h"

#include <X11/keysym.h>

#include <sstream>

using namespace pmx::testing;

namespace {

struct Probe {
    Process process;
    HWND hwnd = 0;
};

Probe startProbe(const std::string &title, int x, int y)
{
    Probe p{Process::start({programPath("pmwinprobe"), title, std::to_string(x), std::to_string(y), "150", "100"})};
    EXPECT_TRUE(waitUntil([&] { return p.process.stdoutText().find("ready") != std::string::npos; }));
    std::istringstream in(p.process.stdoutText());
    std::string word;
    in >> word >> p.hwnd;
    return p;
}

bool printed(Probe &p, const std::string &line)
{
    return waitUntil([&] { return p.process.stdoutText().find(line + "\n") != std::string::npos; });
}

struct Installed {
    HMODULE hmod = 0;
    PFN input = nullptr, send = nullptr, lockup = nullptr;
    HAB hab = 0;

    Installed(HWND target, bool consume)
    {
        hab = WinInitialize(0);
        char fail[260];
        EXPECT_EQ(DosLoadModule(fail, sizeof fail, programPath("testhooks.so").c_str(), &hmod), 0u);
        PFN set = nullptr;
        EXPECT_EQ(DosQueryProcAddr(hmod, 0, "SETTARGET", &set), 0u);
        reinterpret_cast<VOID (*)(HWND, ULONG)>(reinterpret_cast<void (*)()>(set))(target, consume);
        EXPECT_EQ(DosQueryProcAddr(hmod, 0, "TESTINPUTHOOK", &input), 0u);
        EXPECT_EQ(DosQueryProcAddr(hmod, 0, "TESTSENDHOOK", &send), 0u);
        EXPECT_TRUE(WinSetHook(hab, NULLHANDLE, HK_INPUT, input, hmod));
        EXPECT_TRUE(WinSetHook(hab, NULLHANDLE, HK_SENDMSG, send, hmod));
        EXPECT_EQ(DosQueryProcAddr(hmod, 0, "TESTLOCKUPHOOK", &lockup), 0u);
        EXPECT_TRUE(WinSetHook(hab, NULLHANDLE, HK_LOCKUP, lockup, hmod));
    }
    ~Installed()
    {
        WinReleaseHook(hab, NULLHANDLE, HK_INPUT, input, hmod);
        WinReleaseHook(hab, NULLHANDLE, HK_SENDMSG, send, hmod);
        WinReleaseHook(hab, NULLHANDLE, HK_LOCKUP, lockup, hmod);
        DosFreeModule(hmod);
    }
};

std::string line(ULONG msg, ULONG mp1, ULONG mp2)
{
    return "user " + std::to_string(msg) + " " + std::to_string(mp1) + " " + std::to_string(mp2);
}

} // namespace

TEST(SystemHooks, RunInOtherPmProcessesAndForForeignPrograms)
{
    Probe sink = startProbe("hook sink", 700, 500);
    Probe early = startProbe("started before", 100, 100);
    Installed hooks(sink.hwnd, false);
    Client client;

    // A key typed into a PM window reaches the input hook in that window's process.
    client.click(100 + 75, 768 - 100 - 50);
    ASSERT_TRUE(client.key(XK_Right, {XK_Control_L, XK_Alt_L}));
    EXPECT_TRUE(printed(sink, line(WM_USER + 1, 100, early.hwnd))) << sink.process.stdoutText();
    EXPECT_TRUE(printed(early, "char " + std::to_string(KC_CTRL | KC_ALT | KC_SCANCODE | KC_VIRTUALKEY) + " 100 0 " +
                                   std::to_string(VK_RIGHT)));

    // A PM program started later loads the hooks and reports its window's creation.
    Probe late = startProbe("started after", 300, 100);
    EXPECT_TRUE(printed(sink, line(WM_USER + 2, late.hwnd, 0))) << sink.process.stdoutText();

    // A foreign program: creation and keys are reported by the installing process.
    Process xterm = Process::start({"xterm", "-bw", "0", "-geometry", "30x5+500+100", "-T", "foreign keys"});
    ASSERT_NE(client.waitForWindow("foreign keys"), 0u);
    HWND xwin = 0;
    ASSERT_TRUE(waitUntil([&] {
        HENUM henum = WinBeginEnumWindows(HWND_DESKTOP);
        for (HWND h; (h = WinGetNextWindow(henum)) != NULLHANDLE;) {
            char text[64];
            WinQueryWindowText(h, sizeof text, text);
            if (std::string(text) == "foreign keys" && !xwin) xwin = h;
        }
        WinEndEnumWindows(henum);
        return xwin != 0;
    }));
    EXPECT_TRUE(printed(sink, line(WM_USER + 2, xwin, 0))) << xwin << "\n" << sink.process.stdoutText();
    // No window manager runs: the keyboard focus moves only when someone sets it.
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, xwin));
    ASSERT_TRUE(client.key(XK_Up, {XK_Control_L, XK_Alt_L}));
    EXPECT_TRUE(printed(sink, line(WM_USER + 1, 97, xwin))) << sink.process.stdoutText();

    xterm.kill(SIGKILL);
    EXPECT_TRUE(printed(sink, line(WM_USER + 3, xwin, 0))) << sink.process.stdoutText();
}

TEST(SystemHooks, AConsumingInputHookKeepsTheKeyFromThePmWindow)
{
    Probe sink = startProbe("hook sink 2", 700, 500);
    Probe target = startProbe("consumer", 100, 300);
    Installed hooks(sink.hwnd, true);
    Client client;
    client.click(100 + 75, 768 - 300 - 50);
    ASSERT_TRUE(client.key(XK_Left, {XK_Control_L, XK_Alt_L}));
    ASSERT_TRUE(printed(sink, line(WM_USER + 1, 99, target.hwnd)));
    // The key-up is not consumed by this hook, so the window sees only that.
    const ULONG down = KC_CTRL | KC_ALT | KC_SCANCODE | KC_VIRTUALKEY;
    ASSERT_TRUE(printed(target, "char " + std::to_string(down | KC_KEYUP) + " 99 0 " + std::to_string(VK_LEFT)));
    EXPECT_EQ(target.process.stdoutText().find("char " + std::to_string(down) + " 99 "), std::string::npos);
}

TEST(SystemHooks, ALockupCallsTheLockupHooksAndEndsWithItsFrame)
{
    Probe sink = startProbe("hook sink 3", 700, 500);
    Installed hooks(sink.hwnd, false);
    Client client;
    Process lock = Process::start({programPath("pmlock")});
    uint32_t frame = client.waitForWindow("Lockup");
    ASSERT_NE(frame, 0u);
    auto g = client.geometry(frame);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->width, 1024);
    EXPECT_EQ(g->height, 768);
    EXPECT_TRUE(printed(sink, line(WM_USER + 4, frame, 0))) << sink.process.stdoutText();
    ASSERT_TRUE(client.key(XK_Escape));
    EXPECT_EQ(lock.wait(10000), std::optional<int>(0));
    EXPECT_TRUE(printed(sink, line(WM_USER + 3, frame, 0))) << sink.process.stdoutText();
}
