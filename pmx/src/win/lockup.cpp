// lockup.cpp - WinLockupSystem and WinUnlockSystem.
//
// A lockup is a full-screen top-level window in the calling process that grabs
// the pointer and keyboard; starting it calls the HK_LOCKUP hooks with it, and
// destroying it ends the lockup (the send-message hooks see its WM_DESTROY).
// pmx keeps no lockup password: only the process that locked can unlock, so a
// password given to WinUnlockSystem is not checked against anything.
#include <os2.h>

#include "win/hooks.h"
#include "win/runtime.h"

#include <atomic>

using namespace pmx::win;

namespace {


MRESULT EXPENTRY lockupWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_PAINT: {
        HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
        RECTL rcl;
        WinQueryWindowRect(hwnd, &rcl);
        WinFillRect(hps, &rcl, CLR_BLACK);
        RECTL text = rcl;
        WinDrawText(hps, -1, const_cast<PCH>("The system is locked"), &text, CLR_WHITE, CLR_BLACK,
                    DT_CENTER | DT_VCENTER);
        WinEndPaint(hps);
        return nullptr;
    }
    case WM_DESTROY:
        Runtime::get().lockupWindow() = 0;
        Runtime::get().display().ungrabPointer();
        Runtime::get().display().ungrabKeyboard();
        return nullptr;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace

extern "C" {

BOOL APIENTRY WinLockupSystem(HAB hab)
{
    Runtime &rt = Runtime::get();
    if (!rt.currentQueue() || rt.lockupWindow()) return FALSE;
    static bool registered = WinRegisterClass(hab, const_cast<PSZ>("PmxLockup"), lockupWndProc, 0, 0);
    (void)registered;
    HWND hwnd = WinCreateWindow(HWND_DESKTOP, const_cast<PSZ>("PmxLockup"), const_cast<PSZ>("Lockup"),
                                WS_VISIBLE, 0, 0, rt.screenCx(), rt.screenCy(), NULLHANDLE, HWND_TOP, 0, nullptr,
                                nullptr);
    if (!hwnd) return FALSE;
    rt.lockupWindow() = hwnd;
    rt.display().sync();
    rt.display().grabPointer(hwnd);
    rt.display().grabKeyboard(hwnd);
    WinSetFocus(HWND_DESKTOP, hwnd);
    hooks::lockup(hab, hwnd);
    return TRUE;
}

BOOL APIENTRY WinUnlockSystem(HAB, PSZ)
{
    HWND hwnd = Runtime::get().lockupWindow();
    if (!hwnd || !Runtime::get().find(hwnd)) return FALSE;
    return WinDestroyWindow(hwnd);
}

} // extern "C"
