// The hook library called the way PM calls it, in this process: real windows of our own
// stand for the pager's frame and client, and what the hooks post arrives in our queue.
// Also the five exports by name and ordinal.
#include "harness.h"

#include <os2.h>

#include "shared/pagermsg.h"
#include "shared/switchcmd.h"

#include <tuple>
#include <vector>

namespace {

using Post = std::tuple<ULONG, ULONG, ULONG>;  // msg, mp1, mp2

// Going by the calls below, the arguments are the window that gets the posts, a value the tests
// leave at 0, the modifier mask, whether hotkeys still reach the window, whether activation is
// followed, and whether the grab key works.
typedef VOID(APIENTRY* InitHooks)(HWND, ULONG, ULONG, ULONG, ULONG, ULONG);
typedef BOOL(APIENTRY* InputHook)(HAB, PQMSG, ULONG);
typedef VOID(APIENTRY* SendMsgHook)(HAB, PSMHSTRUCT, BOOL);
typedef BOOL(APIENTRY* LockupHook)(HAB, HWND);
typedef ULONG(APIENTRY* HookVersion)(VOID);

MRESULT EXPENTRY plainProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class HooksTest : public ::testing::Test {
protected:
    // Runs once for the suite, so all tests share one queue and one loaded module. The anchor must
    // come first, as the queue and the class registration are made with it.
    static void SetUpTestSuite()
    {
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
        WinRegisterClass(hab, (PSZ) "HookTestWindow", plainProc, 0, 0);
        ASSERT_EQ(DosLoadModule(NULL, 0, "zevrindo", &hmod), NO_ERROR);
        PFN pfn[5] = {};
        // Ordinals start at 1 and the array at 0, hence the minus one: ordinal 5 lands in pfn[4].
        for (ULONG ordinal = 1; ordinal <= 5; ++ordinal)
            ASSERT_EQ(DosQueryProcAddr(hmod, ordinal, NULL, &pfn[ordinal - 1]), NO_ERROR) << ordinal;
        // The step through void (*)() matters to the compiler: GCC's -Wcast-function-type accepts
        // that type as a match for any function pointer, so the change of signature draws no
        // warning.
        init = reinterpret_cast<InitHooks>(reinterpret_cast<void (*)()>(pfn[0]));
        input = reinterpret_cast<InputHook>(reinterpret_cast<void (*)()>(pfn[1]));
        sendMsg = reinterpret_cast<SendMsgHook>(reinterpret_cast<void (*)()>(pfn[2]));
        lockup = reinterpret_cast<LockupHook>(reinterpret_cast<void (*)()>(pfn[3]));
        version = reinterpret_cast<HookVersion>(reinterpret_cast<void (*)()>(pfn[4]));
    }

    void SetUp() override
    {
        // Three windows cover the cases the hooks tell apart: the pager's own top-level frame, a
        // child of it with the id FID_CLIENT, and a foreign top-level window.
        frame = WinCreateWindow(HWND_DESKTOP, (PSZ) "HookTestWindow", (PSZ) "hook frame", 0, 0, 0, 50, 50,
                                NULLHANDLE, HWND_TOP, 1, NULL, NULL);
        clientWindow = WinCreateWindow(frame, (PSZ) "HookTestWindow", (PSZ) "", 0, 0, 0, 50, 50, frame,
                                       HWND_TOP, FID_CLIENT, NULL, NULL);
        other = WinCreateWindow(HWND_DESKTOP, (PSZ) "HookTestWindow", (PSZ) "other", 0, 60, 0, 50, 50,
                                NULLHANDLE, HWND_TOP, 2, NULL, NULL);
        ASSERT_TRUE(frame && clientWindow && other);
        // Every test starts from the same settings: Ctrl+Alt as mask, keystrokes returned,
        // following on, no grab. Tests that need others call init again.
        init(clientWindow, 0, KC_CTRL | KC_ALT, 1, 1, 0);
        // Throws away whatever creating the windows and starting the hooks posted, so a test sees
        // only what it causes itself.
        posts();
    }

    void TearDown() override
    {
        WinDestroyWindow(other);
        // The client is a child of the frame and is destroyed with it, so it needs no call of its
        // own.
        WinDestroyWindow(frame);
    }

    // Everything posted to the pager client since the last call, in order.
    std::vector<Post> posts()
    {
        std::vector<Post> out;
        QMSG q;
        // Only the pager's message range for this one window is taken; other messages stay queued.
        // PM_REMOVE is what lets the loop end.
        while (WinPeekMsg(hab, &q, clientWindow, UM_REDRAW, UM_SWITCHCMD, PM_REMOVE))
            out.emplace_back(q.msg, LONGFROMMP(q.mp1), LONGFROMMP(q.mp2));
        return out;
    }

    // Returns the hook's verdict: TRUE means the keystroke was swallowed. It is addressed to the
    // foreign window, as a hotkey must work wherever the focus is.
    BOOL key(ULONG flags, ULONG scan)
    {
        QMSG q{};
        q.hwnd = other;
        q.msg = WM_CHAR;
        // WM_CHAR packs the flags into the low 16 bits, a repeat count of 1 above them and the
        // scan code into the top byte. Ctrl+Alt with scan code 100 gives 0x64010036.
        q.mp1 = MPFROMLONG((scan << 24) | (1u << 16) | flags);
        return input(hab, &q, PM_REMOVE);
    }

    void sent(HWND hwnd, ULONG msg, ULONG mp1 = 0, ULONG mp2 = 0)
    {
        // SMHSTRUCT holds its members in reverse, mp2 first. Only the hook is called, so a
        // reported WM_DESTROY destroys nothing and the window can be used again.
        SMHSTRUCT smh{MPFROMLONG(mp2), MPFROMLONG(mp1), msg, hwnd, 0};
        sendMsg(hab, &smh, FALSE);
    }

    static inline HAB hab = 0;
    static inline HMQ hmq = 0;
    static inline HMODULE hmod = 0;
    static inline InitHooks init = nullptr;
    static inline InputHook input = nullptr;
    static inline SendMsgHook sendMsg = nullptr;
    static inline LockupHook lockup = nullptr;
    static inline HookVersion version = nullptr;
    HWND frame = 0, clientWindow = 0, other = 0;
};

constexpr ULONG kDown = KC_VIRTUALKEY | KC_SCANCODE;
constexpr ULONG kCtrlAlt = KC_CTRL | KC_ALT;

TEST_F(HooksTest, ExportsByNameAndOrdinal)
{
    EXPECT_EQ(version(), 6u);
    const char* names[] = {"INITHOOKS", "INPUTHOOK", "SENDMSGHOOK", "LOCKUPHOOK", "HOOKVERSION"};
    for (ULONG ordinal = 1; ordinal <= 5; ++ordinal) {
        PFN byName = nullptr, byOrdinal = nullptr;
        EXPECT_EQ(DosQueryProcAddr(hmod, 0, names[ordinal - 1], &byName), NO_ERROR);
        EXPECT_EQ(DosQueryProcAddr(hmod, ordinal, NULL, &byOrdinal), NO_ERROR);
        // Lookup by name and by ordinal must meet at one address, so a reordered export table
        // fails here.
        EXPECT_EQ(byName, byOrdinal) << names[ordinal - 1];
    }
    PFN none = nullptr;
    EXPECT_NE(DosQueryProcAddr(hmod, 6, NULL, &none), NO_ERROR);
}

struct KeyCase {
    const char* what;
    ULONG mask, returnKeystrokes, grabFocus, flags, scan;
    BOOL consumed;
    std::vector<Post> posted;
};

TEST_F(HooksTest, Hotkeys)
{
    // The scan code fills both halves of the command's parameter.
    const auto hotkey = [](ULONG scan) { return Post{UM_SWITCHCMD, MAKESWITCHCMD(SC_HOTKEY, scan, scan), 0}; };
    const KeyCase cases[] = {
        {"Ctrl+Alt+grey Right", kCtrlAlt, 1, 0, kDown | kCtrlAlt, 100, FALSE, {hotkey(100)}},
        {"consumed without ReturnKeystrokes", kCtrlAlt, 0, 0, kDown | kCtrlAlt, 99, TRUE, {hotkey(99)}},
        {"Shift held as well", kCtrlAlt, 1, 0, kDown | kCtrlAlt | KC_SHIFT, 97, FALSE, {hotkey(97)}},
        {"Ctrl alone", kCtrlAlt, 0, 0, kDown | KC_CTRL, 102, FALSE, {}},
        {"key up", kCtrlAlt, 0, 0, kDown | kCtrlAlt | KC_KEYUP, 102, FALSE, {}},
        {"empty mask: any grey cursor key", 0, 1, 0, kDown, 102, FALSE, {hotkey(102)}},
        {"no scan code", 0, 0, 0, KC_VIRTUALKEY, 102, FALSE, {}},
        {"scan code 98", kCtrlAlt, 0, 0, kDown | kCtrlAlt, 98, FALSE, {}},
        {"P without grab focus reaches the window", kCtrlAlt, 0, 0, KC_CHAR | KC_SCANCODE | kCtrlAlt, 25, FALSE, {}},
        {"P with grab focus", kCtrlAlt, 0, 1, KC_CHAR | KC_SCANCODE | kCtrlAlt, 25, TRUE, {}},
    };
    for (const KeyCase& c : cases) {
        // The hooks keep their settings between calls, so each row sets its own. Following stays
        // off here, so activation by the grab adds no post.
        init(clientWindow, 0, c.mask, c.returnKeystrokes, 0, c.grabFocus);
        EXPECT_EQ(key(c.flags, c.scan), c.consumed) << c.what;
        EXPECT_EQ(posts(), c.posted) << c.what;
    }
    // Only the last row has the grab on, so it is the one that brought the frame to the front.
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame) << "the grab activates the pager frame";
}

TEST_F(HooksTest, LockupPausesHotkeysUntilItsFrameIsDestroyed)
{
    EXPECT_TRUE(lockup(hab, other));
    EXPECT_EQ(posts(), (std::vector<Post>{{UM_LOCKUP, 1, 0}}));
    key(kDown | kCtrlAlt, 100);
    EXPECT_EQ(posts(), std::vector<Post>{});
    // The hook ties the pause to the window given to lockup. Its destruction is reported first as
    // a window event, then as the end of the lockup.
    sent(other, WM_DESTROY);
    EXPECT_EQ(posts(), (std::vector<Post>{{UM_WINDOWLIFE, other, 2}, {UM_LOCKUP, 0, 0}}));
    key(kDown | kCtrlAlt, 100);
    EXPECT_EQ(posts().size(), 1u);
}

TEST_F(HooksTest, WindowLifeMovesFocusAndActivation)
{
    const Post redraw{UM_REDRAW, 0, 0};
    // The switch command expected when a foreign top-level window becomes active.
    const Post follow{UM_SWITCHCMD, 0x50000000u, 0};
    struct {
        const char* what;
        HWND hwnd;
        ULONG msg, mp1, mp2;
        std::vector<Post> posted;
    } cases[] = {
        {"top-level created", other, WM_CREATE, 0, 0, {{UM_WINDOWLIFE, other, 1}}},
        {"child created", clientWindow, WM_CREATE, 0, 0, {}},
        {"top-level destroyed", other, WM_DESTROY, 0, 0, {{UM_WINDOWLIFE, other, 2}}},
        {"top-level moved", other, WM_WINDOWPOSCHANGED, 0, 0, {redraw}},
        {"child moved", clientWindow, WM_WINDOWPOSCHANGED, 0, 0, {}},
        {"top-level gains the focus", other, WM_SETFOCUS, 0, 1, {redraw}},
        {"top-level loses the focus", other, WM_SETFOCUS, 0, 0, {}},
        {"top-level activated", other, WM_ACTIVATE, 1, 0, {follow}},
        {"top-level deactivated", other, WM_ACTIVATE, 0, 0, {}},
        {"pager frame activated", frame, WM_ACTIVATE, 1, 0, {}},
        {"child activated", clientWindow, WM_ACTIVATE, 1, 0, {}},
    };
    for (const auto& c : cases) {
        sent(c.hwnd, c.msg, c.mp1, c.mp2);
        EXPECT_EQ(posts(), c.posted) << c.what;
    }
    // The fifth argument is now 0; the activation that posted a command in the table must post
    // nothing.
    init(clientWindow, 0, kCtrlAlt, 1, 0, 0);
    sent(other, WM_ACTIVATE, 1, 0);
    EXPECT_EQ(posts(), std::vector<Post>{}) << "follow-focus suspended";

    QMSG q{};
    q.hwnd = clientWindow;
    q.msg = WM_WINDOWPOSCHANGED;
    // The same message for the same child went unreported through the send hook above; here it
    // posts a redraw, and FALSE lets the message go on.
    EXPECT_FALSE(input(hab, &q, PM_REMOVE));
    EXPECT_EQ(posts(), std::vector<Post>{redraw}) << "the input hook reports a move of any window";
    q.hwnd = other;
    q.msg = WM_CREATE;
    input(hab, &q, PM_REMOVE);
    EXPECT_EQ(posts(), (std::vector<Post>{{UM_WINDOWLIFE, other, 1}}));
}

}  // namespace
