// System-wide hooks: installed by one process, called in every PM process and, for foreign X
// programs, by the installing process from what the X server reports.
#define INCL_WIN
#define INCL_DOS
#include <os2.h>

#include "harness.h"

#include <X11/keysym.h>
#include <dlfcn.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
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

namespace {

// The start time of a process as /proc/<pid>/stat gives it (field 22), or 0.
unsigned long long startTime(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    std::istringstream fields(stat.substr(stat.rfind(')') + 1));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field;) ++i;
    return std::strtoull(field.c_str(), nullptr, 10);
}

std::string realPath(const std::string &path)
{
    char real[PATH_MAX];
    return realpath(path.c_str(), real) ? real : path;
}

void writeHookList(Client &client, const std::string &text)
{
    xcb_change_property(client.connection(), XCB_PROP_MODE_REPLACE, client.root(), client.atom("_PMX_HOOKS"),
                        XCB_ATOM_STRING, 8, static_cast<uint32_t>(text.size()), text.data());
    xcb_flush(client.connection());
}

std::string hookList(Client &client) { return client.propertyString(client.root(), "_PMX_HOOKS"); }

bool mapsModule(pid_t pid, const std::string &name)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.find(name) != std::string::npos;
}

size_t count(const std::string &text, const std::string &what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

} // namespace

// Any client of the display can write the hook list. Lines that name a system library, a hook
// that its publisher never registered, a publisher that is gone or whose pid now belongs to
// another process, or that are no lines of the list at all, load nothing and call nothing in a
// PM program, which goes on; the malformed lines and those of gone publishers are taken off.
TEST(SystemHooks, HostileLinesLoadAndCallNothing)
{
    Probe sink = startProbe("hostile sink", 700, 500);
    Probe target = startProbe("hostile target", 100, 300);
    Client client;
    // The test hooks report to the sink as soon as anyone loads and calls them.
    HMODULE hmod = 0;
    char fail[260];
    ASSERT_EQ(DosLoadModule(fail, sizeof fail, programPath("testhooks.so").c_str(), &hmod), 0u);
    PFN set = nullptr;
    ASSERT_EQ(DosQueryProcAddr(hmod, 0, "SETTARGET", &set), 0u);
    reinterpret_cast<VOID (*)(HWND, ULONG)>(reinterpret_cast<void (*)()>(set))(sink.hwnd, 0);

    Dl_info libc{};
    ASSERT_TRUE(dladdr(reinterpret_cast<void *>(&abort), &libc));
    const std::string hooks = realPath(programPath("testhooks.so"));
    const std::string pid = std::to_string(target.process.pid());
    const std::string start = std::to_string(startTime(target.process.pid()));
    const std::string self = std::to_string(getpid()) + " " + std::to_string(startTime(getpid()));
    const std::vector<std::string> kept = {
        "1 " + pid + " " + start + " abort " + realPath(libc.dli_fname), // a live publisher, never registered
        "0 " + pid + " " + start + " exit " + realPath(libc.dli_fname),
        "1 " + self + " TESTINPUTHOOK " + hooks, // this process loaded it but never published it
    };
    const std::vector<std::string> removed = {
        "1 999999 12345 TESTINPUTHOOK " + hooks,                      // no such process
        "1 " + pid + " " + std::to_string(startTime(target.process.pid()) + 1) + " TESTINPUTHOOK " + hooks, // pid reused
        "1 " + pid + " " + start + " TESTINPUTHOOK testhooks.so",    // not an absolute path
        "1 " + pid + " TESTINPUTHOOK " + hooks,                       // a field missing
        "-1 " + pid + " " + start + " TESTINPUTHOOK " + hooks,
        "1 " + pid + " " + start + " abort;rm " + hooks,
        "1 -" + pid + " " + start + " TESTINPUTHOOK " + hooks,
        "99999999999999999999999 " + pid + " " + start + " TESTINPUTHOOK " + hooks,
        std::string(5000, 'x'),
        std::string("1 \x01\x02\xff ") + pid,
        "",
    };
    std::string text;
    for (const auto &l : kept) text += l + "\n";
    for (const auto &l : removed) text += l + "\n";
    text += "1 " + pid + " " + start + " TESTSENDHOOK " + hooks; // no line end
    writeHookList(client, text);

    // Every PM process reads the list now; the target takes keys and stays up.
    ASSERT_TRUE(waitUntil([&] { return hookList(client).find(std::string(5000, 'x')) == std::string::npos; }))
        << "malformed lines are taken off";
    client.click(100 + 75, 768 - 300 - 50);
    ASSERT_TRUE(client.key(XK_Right, {XK_Control_L, XK_Alt_L}));
    ASSERT_TRUE(printed(target, "char " + std::to_string(KC_CTRL | KC_ALT | KC_SCANCODE | KC_VIRTUALKEY) + " 100 0 " +
                                    std::to_string(VK_RIGHT)));
    EXPECT_TRUE(target.process.running());
    EXPECT_TRUE(sink.process.running());
    EXPECT_FALSE(mapsModule(target.process.pid(), "testhooks.so"));
    EXPECT_FALSE(mapsModule(sink.process.pid(), "testhooks.so"));
    EXPECT_EQ(sink.process.stdoutText().find("user " + std::to_string(WM_USER + 1)), std::string::npos);

    const std::string after = hookList(client);
    for (const auto &l : kept) EXPECT_NE(after.find(l + "\n"), std::string::npos) << l;
    for (const auto &l : removed)
        if (!l.empty()) {
            EXPECT_EQ(after.find(l + "\n"), std::string::npos) << l;
        }
    writeHookList(client, "");
    DosFreeModule(hmod);
}

// Publishers killed with SIGKILL leave their lines behind; the next process that installs the
// hook takes them off, and every PM program calls the hook once per message, not once per line.
TEST(SystemHooks, KilledPublishersLinesGoAndTheHookIsCalledOnce)
{
    Probe sink = startProbe("once sink", 700, 500);
    Probe target = startProbe("once target", 100, 300);
    Client client;
    std::vector<pid_t> dead;
    for (int i = 0; i < 3; ++i) {
        Probe publisher{Process::start({programPath("pmwinprobe"), "publisher " + std::to_string(i), "400", "100",
                                        "100", "80", "install", std::to_string(sink.hwnd)})};
        ASSERT_TRUE(waitUntil([&] { return publisher.process.stdoutText().find("ready") != std::string::npos; }))
            << publisher.process.stderrText();
        ASSERT_TRUE(waitUntil([&] { return hookList(client).find(" " + std::to_string(publisher.process.pid()) + " ") !=
                                           std::string::npos; }));
        dead.push_back(publisher.process.pid());
        publisher.process.kill(SIGKILL);
        ASSERT_TRUE(publisher.process.wait(10000));
    }

    Installed hooks(sink.hwnd, false);
    const std::string after = hookList(client);
    for (pid_t pid : dead) EXPECT_EQ(after.find(" " + std::to_string(pid) + " "), std::string::npos) << after;
    EXPECT_NE(after.find(" " + std::to_string(getpid()) + " "), std::string::npos) << after;

    client.click(100 + 75, 768 - 300 - 50);
    ASSERT_TRUE(client.key(XK_Left, {XK_Control_L, XK_Alt_L}));
    ASSERT_TRUE(client.key(XK_Right, {XK_Control_L, XK_Alt_L}));
    const std::string left = line(WM_USER + 1, 99, target.hwnd), right = line(WM_USER + 1, 100, target.hwnd);
    ASSERT_TRUE(printed(sink, right)) << sink.process.stdoutText();
    EXPECT_EQ(count(sink.process.stdoutText(), left + "\n"), 1u) << sink.process.stdoutText();
}

// A publisher killed with SIGKILL is noticed at once by the programs that call its hook: with no
// one changing the list, its line goes from it and its module from the programs that loaded it.
TEST(SystemHooks, AKilledPublisherIsNoticedAtOnce)
{
    Probe sink = startProbe("gone sink", 700, 500);
    Probe target = startProbe("gone target", 100, 300);
    Client client;
    Probe publisher{Process::start({programPath("pmwinprobe"), "gone publisher", "400", "100", "100", "80", "install",
                                    std::to_string(sink.hwnd)})};
    ASSERT_TRUE(waitUntil([&] { return publisher.process.stdoutText().find("ready") != std::string::npos; }))
        << publisher.process.stderrText();
    const std::string pid = " " + std::to_string(publisher.process.pid()) + " ";
    ASSERT_TRUE(waitUntil([&] { return hookList(client).find(pid) != std::string::npos; }));
    ASSERT_TRUE(waitUntil([&] { return mapsModule(target.process.pid(), "testhooks.so"); })) << "the hook is loaded";

    publisher.process.kill(SIGKILL); // not reaped yet: it ends as a zombie
    EXPECT_TRUE(waitUntil([&] { return hookList(client).find(pid) == std::string::npos; })) << hookList(client);
    EXPECT_TRUE(waitUntil([&] { return !mapsModule(target.process.pid(), "testhooks.so"); }));
    EXPECT_TRUE(waitUntil([&] { return !mapsModule(sink.process.pid(), "testhooks.so"); }));
}

// A PM program killed with SIGKILL destroys none of its windows itself: the installing process
// reports the end of its frame to the hooks, as it does a foreign program's.
TEST(SystemHooks, TheFrameOfAKilledPmProgramIsReportedDestroyed)
{
    Probe sink = startProbe("killed sink", 700, 500);
    Installed hooks(sink.hwnd, false);
    Probe victim = startProbe("killed victim", 100, 100);
    ASSERT_TRUE(printed(sink, line(WM_USER + 2, victim.hwnd, 0))) << sink.process.stdoutText();
    victim.process.kill(SIGKILL); // not reaped yet: it ends as a zombie
    EXPECT_TRUE(printed(sink, line(WM_USER + 3, victim.hwnd, 0))) << sink.process.stdoutText();
}
