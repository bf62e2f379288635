/*
 * recovery.cpp - window recovery: the home position of a window, gathering
 * all eligible desktop children onto the screen in batches, and the thread
 * that recovers one window for the Window Information dialog.
 */
#include "switching/recovery.h"

#include <string.h>

#include "state/state.h"
#include "windows/windowtable.h"

#define RECOVERSLOTS 16   /* targets on their way to a recoverWindow thread */

/* The copies handed to recoverWindow threads. A slot is taken by
 * startRecoverWindow and given back by the thread once it has copied its
 * target. */
static RECOVERTARGET recoverSlots[RECOVERSLOTS];
static LONG recoverSlotBusy[RECOVERSLOTS];

POINTL homePosition(LONG x, LONG y)
{
    POINTL ptl;

    /* The remainder of a division truncating toward zero: negative for a
     * corner further left (lower) than the whole virtual desktop. */
    ptl.x = (Settings.X_Desktops * screenCx + x) % screenCx;
    ptl.y = (Settings.Y_Desktops * screenCy + y) % screenCy;
    if (ptl.x > screenCx - 5)
        ptl.x = ptl.x - screenCx;
    if (ptl.y > screenCy - 5)
        ptl.y = ptl.y - screenCy;
    return ptl;
}

/* TRUE when recovery leaves hwnd where it is. */
static BOOL skipWindow(HWND hwnd)
{
    SWP swp;
    CHAR className[CCHWINDOWTEXT];

    memset(&swp, 0, sizeof swp);
    WinQueryWindowPos(hwnd, &swp);
    className[0] = '\0';
    WinQueryClassName(hwnd, sizeof className, className);
    return !WinIsWindowVisible(hwnd) || (swp.fl & SWP_MINIMIZE) || (swp.fl & SWP_HIDE) ||
           !WinIsChild(hwnd, HWND_DESKTOP) || strcmp(className, ICONTITLECLASS) == 0 ||
           isHeldWps(hwnd) || (hwndFrame != NULLHANDLE && WinIsChild(hwnd, hwndFrame));
}

/* Moves the count windows of ahwnd to their home positions in one batch
 * call; its result. */
static BOOL moveHome(const HWND *ahwnd, ULONG count, SWP *aswp)
{
    ULONG i;
    POINTL home;

    for (i = 0; i < count; i++) {
        memset(&aswp[i], 0, sizeof aswp[i]);
        WinQueryWindowPos(ahwnd[i], &aswp[i]);
        home = homePosition(aswp[i].x, aswp[i].y);
        aswp[i].fl = SWP_MOVE;
        aswp[i].x = home.x;
        aswp[i].y = home.y;
        aswp[i].hwnd = ahwnd[i];
        aswp[i].hwndInsertBehind = HWND_TOP;
    }
    return WinSetMultWindowPos(hab, aswp, count);
}

BOOL recoverAllWindows(VOID)
{
    HWND ahwnd[MAX_WINDOWS];
    SWP aswp[MAX_WINDOWS];
    ULONG count = 0;
    BOOL ok = TRUE;
    HENUM henum;
    HWND hwnd;

    /* A batch holds MAX_WINDOWS windows; a full one is moved and the
     * enumeration goes on, so that no eligible window is left behind. */
    henum = WinBeginEnumWindows(HWND_DESKTOP);
    while ((hwnd = WinGetNextWindow(henum)) != NULLHANDLE) {
        if (skipWindow(hwnd))
            continue;
        ahwnd[count++] = hwnd;
        if (count == MAX_WINDOWS) {
            if (!moveHome(ahwnd, count, aswp))
                ok = FALSE;
            count = 0;
        }
    }
    WinEndEnumWindows(henum);
    if (!moveHome(ahwnd, count, aswp))
        ok = FALSE;
    return ok;
}

VOID APIENTRY recoverAllWindowsThread(ULONG arg)
{
    (void)arg;
    recoverAllWindows();
}

VOID APIENTRY recoverWindow(ULONG arg)
{
    RECOVERTARGET target;

    if (arg >= RECOVERSLOTS)
        return;
    target = recoverSlots[arg];
    __atomic_store_n(&recoverSlotBusy[arg], 0, __ATOMIC_RELEASE);
    WinSetWindowPos(target.hwnd, NULLHANDLE, target.x, target.y, 0, 0, SWP_MOVE);
}

BOOL startRecoverWindow(const RECOVERTARGET *target)
{
    TID tid;
    ULONG slot;
    LONG expected;

    for (slot = 0; slot < RECOVERSLOTS; slot++) {
        expected = 0;
        if (__atomic_compare_exchange_n(&recoverSlotBusy[slot], &expected, 1, FALSE,
                                        __ATOMIC_ACQUIRE, __ATOMIC_RELAXED))
            break;
    }
    if (slot < RECOVERSLOTS) {
        recoverSlots[slot] = *target;
        if (DosCreateThread(&tid, recoverWindow, slot, CREATE_READY, RECOVERSTACKSIZE) == NO_ERROR)
            return TRUE;
        __atomic_store_n(&recoverSlotBusy[slot], 0, __ATOMIC_RELEASE);
    }
    WinSetWindowPos(target->hwnd, NULLHANDLE, target->x, target->y, 0, 0, SWP_MOVE);
    return FALSE;
}
