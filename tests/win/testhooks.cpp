// A hook module for the hook tests: its hooks post what they see to the window set with SETTARGET:
//   WM_USER+1 (scan code, window) for a key-down WM_CHAR,
//   WM_USER+2 (window, 0) for WM_CREATE of a top-level window,
//   WM_USER+3 (window, 0) for WM_DESTROY of a top-level window,
//   WM_USER+4 (lockup frame, 0) when a lockup starts.
#define INCL_WIN
#include <os2.h>

PMX_SHARED static struct {
    HWND target;
    ULONG consume;
} state;

static BOOL isTopLevel(HWND hwnd) { return WinQueryWindow(hwnd, QW_PARENT) == WinQueryDesktopWindow(0, NULLHANDLE); }

extern "C" PMX_EXPORT VOID EXPENTRY SETTARGET(HWND hwnd, ULONG consume)
{
    state.target = hwnd;
    state.consume = consume;
}

extern "C" PMX_EXPORT BOOL EXPENTRY TESTINPUTHOOK(HAB, PQMSG pqmsg, ULONG)
{
    if (pqmsg->msg != WM_CHAR || (SHORT1FROMMP(pqmsg->mp1) & KC_KEYUP)) return FALSE;
    WinPostMsg(state.target, WM_USER + 1, MPFROMLONG(CHAR4FROMMP(pqmsg->mp1)), MPFROMHWND(pqmsg->hwnd));
    return state.consume ? TRUE : FALSE;
}

extern "C" PMX_EXPORT VOID EXPENTRY TESTSENDHOOK(HAB, PSMHSTRUCT psmh, BOOL)
{
    if ((psmh->msg == WM_CREATE || psmh->msg == WM_DESTROY) && isTopLevel(psmh->hwnd))
        WinPostMsg(state.target, WM_USER + (psmh->msg == WM_CREATE ? 2 : 3), MPFROMHWND(psmh->hwnd), 0);
}

extern "C" PMX_EXPORT BOOL EXPENTRY TESTLOCKUPHOOK(HAB, HWND hwndLockup)
{
    return WinPostMsg(state.target, WM_USER + 4, MPFROMHWND(hwndLockup), 0);
}
