/*
 * zevrindo.cpp - the hook library: three system-wide hooks that run inside
 * every PM process and report to the pager by posting the pager messages to
 * its client window, the call that hands the hooks their settings, and the
 * interface version.
 *
 * All state lives in HookState, in the module's shared data segment: one copy
 * for every process that has the library loaded, all zeros at first. Every
 * field is one aligned 32-bit word, read and written whole (atomically, as
 * the pager's own process also runs the hooks on other threads); nothing is
 * allocated and no lock is taken, because the input and send-message hooks
 * sit in the path of every message of every program.
 */
#include <os2.h>

#include "shared/hookapi.h"
#include "shared/pagermsg.h"
#include "shared/switchcmd.h"

#include <atomic>

#define SCAN_P 25                         /* the 'P' key: hotkey that grabs the pager */

/* The state shared by all processes. */
typedef struct _HOOKSTATE {
    std::atomic<HWND> hwndClient;        /* the pager client: target of every post */
    std::atomic<HWND> hwndFrame;         /* its frame: raised, grabbed, never followed */
    std::atomic<ULONG> floatOnTop;       /* Float */
    std::atomic<ULONG> hotkeyMask;       /* KC_* flags a hotkey needs, all of them */
    std::atomic<ULONG> returnKeystrokes; /* ReturnKeystrokes */
    std::atomic<ULONG> switchToFocus;    /* SwitchToFocus */
    std::atomic<ULONG> grabFocus;        /* Hotkey-GrabFocus */
    std::atomic<HWND> hwndLockup;        /* the lockup frame while a lockup is in force */
} HOOKSTATE;

PMX_SHARED static HOOKSTATE HookState;

/* Index i names the entry of ordinal i + 1. */
extern "C" PMX_EXPORT const char* const pmx_ordinals[] = {
    HOOKEXPORTNAMES, NULL
};

/* TRUE when hwnd's parent is the desktop window. */
static BOOL isTopLevel(HAB hab, HWND hwnd)
{
    return WinQueryWindow(hwnd, QW_PARENT) == WinQueryDesktopWindow(hab, NULLHANDLE);
}

static BOOL post(ULONG msg, ULONG mp1, ULONG mp2)
{
    return WinPostMsg(HookState.hwndClient, msg, MPFROMLONG(mp1), MPFROMLONG(mp2));
}

/* Keeps the pager frame above the others (and shows it). */
static VOID raisePager(VOID)
{
    WinSetWindowPos(HookState.hwndFrame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER);
}

/* Brings the pager frame up, restored, and activates it. */
static VOID grabPager(VOID)
{
    WinSetWindowPos(HookState.hwndFrame, HWND_TOP, 0, 0, 0, 0,
                    SWP_RESTORE | SWP_SHOW | SWP_ZORDER);
    WinSetActiveWindow(HWND_DESKTOP, HookState.hwndFrame);
}

/* The hotkey check of the input hook; TRUE when the keystroke was acted on. */
static BOOL hotkey(MPARAM mp1)
{
    ULONG flags = SHORT1FROMMP(mp1);
    ULONG scan = CHAR4FROMMP(mp1);
    ULONG need = HookState.hotkeyMask | KC_SCANCODE;

    if ((flags & KC_KEYUP) || HookState.hwndLockup != NULLHANDLE || (flags & need) != need)
        return FALSE;
    switch (scan) {
    case 97:    /* grey Up */
    case 99:    /* grey Left */
    case 100:   /* grey Right */
    case 102:   /* grey Down */
        post(UM_SWITCHCMD, MAKESWITCHCMD(SC_HOTKEY, scan, scan), 0);
        return TRUE;
    case SCAN_P:
        if (HookState.grabFocus == 0)
            return FALSE;
        grabPager();
        return TRUE;
    }
    return FALSE;
}

extern "C" {

/* The exports, with the types the program binds them by. */
PMX_EXPORT FNINITHOOKS INITHOOKS;
PMX_EXPORT FNINPUTHOOK INPUTHOOK;
PMX_EXPORT FNSENDMSGHOOK SENDMSGHOOK;
PMX_EXPORT FNLOCKUPHOOK LOCKUPHOOK;
PMX_EXPORT FNHOOKVERSION HOOKVERSION;

/* Hands the hooks the pager client and five settings; keeps hwndLockup. */
PMX_EXPORT VOID APIENTRY INITHOOKS(HWND hwndClient, ULONG floatOnTop, ULONG hotkeyMask,
                                   ULONG returnKeystrokes, ULONG switchToFocus, ULONG grabFocus)
{
    HookState.hwndClient = hwndClient;
    HookState.floatOnTop = floatOnTop;
    HookState.hotkeyMask = hotkeyMask;
    HookState.returnKeystrokes = returnKeystrokes;
    HookState.switchToFocus = switchToFocus;
    HookState.grabFocus = grabFocus;
    HookState.hwndFrame = WinQueryWindow(hwndClient, QW_PARENT);
}

/* HK_INPUT: a message about to be returned by WinGetMsg/WinPeekMsg. TRUE
 * consumes it: only an acted-on hotkey while ReturnKeystrokes is off. */
PMX_EXPORT BOOL APIENTRY INPUTHOOK(HAB hab, PQMSG pqmsg, ULONG fs)
{
    HWND hwnd = pqmsg->hwnd;
    ULONG msg = pqmsg->msg;
    BOOL acted = FALSE;

    (void)fs;
    if (msg == WM_CHAR)
        acted = hotkey(pqmsg->mp1);
    if (msg == WM_WINDOWPOSCHANGED)
        post(UM_REDRAW, 0, 0);
    if (HookState.floatOnTop != 0 && msg == WM_ADJUSTWINDOWPOS)
        raisePager();
    if ((msg == WM_CREATE || msg == WM_DESTROY) && isTopLevel(hab, hwnd))
        post(UM_WINDOWLIFE, hwnd, msg);
    return acted && HookState.returnKeystrokes == 0;
}

/* HK_SENDMSG: a message sent to a window of this process. */
PMX_EXPORT VOID APIENTRY SENDMSGHOOK(HAB hab, PSMHSTRUCT psmh, BOOL fInterTask)
{
    HWND hwnd = psmh->hwnd;
    ULONG msg = psmh->msg;
    BOOL topLevel = isTopLevel(hab, hwnd);

    (void)fInterTask;
    if ((msg == WM_CREATE || msg == WM_DESTROY) && topLevel)
        post(UM_WINDOWLIFE, hwnd, msg);
    if (topLevel && (msg == WM_WINDOWPOSCHANGED || (msg == WM_SETFOCUS && psmh->mp2 != 0)))
        post(UM_REDRAW, 0, 0);
    if (HookState.floatOnTop != 0 && topLevel &&
        (msg == WM_SIZE || msg == WM_SETFOCUS || msg == WM_TRACKFRAME || msg == WM_MINMAXFRAME))
        raisePager();
    if (HookState.switchToFocus != 0 && msg == WM_ACTIVATE && psmh->mp1 != 0 && topLevel &&
        hwnd != HookState.hwndFrame)
        post(UM_SWITCHCMD, MAKESWITCHCMD(SC_FOLLOWFOCUS, 0, 0), 0);
    if (msg == WM_DESTROY && hwnd == HookState.hwndLockup) {
        HookState.hwndLockup = NULLHANDLE;
        post(UM_LOCKUP, 0, 0);
    }
}

/* HK_LOCKUP: a screen lockup starts with the lockup frame hwnd. */
PMX_EXPORT BOOL APIENTRY LOCKUPHOOK(HAB hab, HWND hwnd)
{
    (void)hab;
    HookState.hwndLockup = hwnd;
    return post(UM_LOCKUP, 1, 0);
}

/* The interface version the program checks. */
PMX_EXPORT ULONG APIENTRY HOOKVERSION(VOID)
{
    return HOOKINTERFACEVERSION;
}

}
