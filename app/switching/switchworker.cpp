/*
 * switchworker.cpp - the switch worker thread: reads SwitchCommand words from
 * the switch queue one at a time, turns each into a move offset, and changes
 * the desk in view by moving every movable tracked window by that offset
 * (moveView, moveWindows); the window under a pager point.
 */
#include "switching/switchworker.h"

#include "config/settings.h"
#include "shared/pagermsg.h"
#include "shared/switchcmd.h"
#include "state/state.h"
#include "switching/edgemonitor.h"
#include "switching/viewrecord.h"
#include "windows/windowtable.h"

/* The pointer jumps next to the opposite edge after an edge push, whether or
 * not the view can move. */
static VOID repositionPointer(ULONG bits)
{
    POINTL ptl;

    ptl.x = ptl.y = 0;
    WinQueryPointerPos(HWND_DESKTOP, &ptl);
    edgePointerTarget(bits, &ptl);
    WinSetPointerPos(HWND_DESKTOP, ptl.x, ptl.y);
}

/* The offset that aligns the view to the desk of the active window. */
static VOID followFocus(PLONG pdx, PLONG pdy)
{
    SWP swp;
    HWND hwnd = WinQueryActiveWindow(HWND_DESKTOP);

    *pdx = *pdy = 0;
    if (hwnd == NULLHANDLE || !WinQueryWindowPos(hwnd, &swp))
        return;
    followFocusOffset(&swp, pdx, pdy);
}

/* Shows the pager for FlashDelay milliseconds, then hides it. */
static VOID flashPager(VOID)
{
    WinSetWindowPos(hwndFrame, HWND_TOP, 0, 0, 0, 0, SWP_RESTORE | SWP_SHOW | SWP_ZORDER);
    DosSleep((ULONG)Settings.FlashDelay);
    WinShowWindow(hwndFrame, FALSE);
}

VOID APIENTRY switchWorker(ULONG arg)
{
    REQUESTDATA request;
    ULONG cbData;
    PVOID pvData;
    BYTE priority;
    ULONG word;
    LONG dx, dy;
    BOOL stop = FALSE;
    HWND hwnd;

    (void)arg;
    while (!stop) {
        if (DosReadQueue(hqSwitch, &request, &cbData, &pvData, 0, DCWW_WAIT, &priority,
                         NULLHANDLE) != NO_ERROR)
            return;
        word = request.ulData;
        commandOffset(word, &dx, &dy);
        switch (SWITCHCMDTYPE(word)) {
        case SC_QUIT:
            stop = TRUE;
            break;
        case SC_EDGE:
            if (Settings.RepositionMouse)
                repositionPointer(SWITCHCMDOP1(word));
            break;
        case SC_JUMP:
            if (Settings.ClickActivate) {
                hwnd = windowAtPagerPoint((LONG)SWITCHCMDOP1(word), (LONG)SWITCHCMDOP2(word));
                if (hwnd != NULLHANDLE)
                    WinPostMsg(hwndClient, UM_ACTIVATE, MPFROMHWND(hwnd), 0);
            }
            break;
        case SC_FOLLOWFOCUS:
            followFocus(&dx, &dy);
            break;
        }
        if (dx == 0 && dy == 0)
            continue;
        if (pagingBlocked) {
            /* The window manager keeps windows on the screen: a key that asks
             * for another desk gets the beep of a refused action. */
            if (SWITCHCMDTYPE(word) == SC_HOTKEY || SWITCHCMDTYPE(word) == SC_ARROW)
                DosBeep(500, 150);
            continue;
        }
        if (moveView(dx, dy)) {
            resetEdgeCounts();
            if (Settings.Flash)
                flashPager();
        }
    }
}

BOOL moveView(LONG dx, LONG dy)
{
    BOOL ok;

    /* Under a window manager that keeps windows on the screen a move would
     * pile them against an edge: nothing moves. */
    if (pagingBlocked)
        return FALSE;
    clampMove(&dx, &dy);
    DosRequestMutexSem(hmtxSwitch, SEM_INDEFINITE_WAIT);
    ok = moveWindows(dx, dy);
    if (ok) {
        viewX = viewX - dx;
        viewY = viewY + dy;
        WinPostMsg(hwndClient, UM_REDRAW, 0, 0);
    }
    if (dx != 0 || dy != 0)
        recordView();
    DosReleaseMutexSem(hmtxSwitch);
    return ok;
}

ULONG collectMovable(HWND *ahwnd)
{
    ULONG count = 0;
    ULONG i;
    PWINDOWENTRY entry;
    BOOL movable;

    DosRequestMutexSem(hmtxWindowList, SEM_INDEFINITE_WAIT);
    for (i = 0; i < windowCount && count < MAX_WINDOWS; i++) {
        entry = &WindowTable[i];
        WinQueryWindowPos(entry->hwnd, &entry->swp);
        if (entry->kind == WK_MINIMIZED && !(entry->swp.fl & SWP_MINIMIZE))
            entry->kind = WK_NORMAL;
        movable = (entry->kind == WK_NORMAL && !(entry->swp.fl & SWP_HIDE) &&
                   WinIsWindow(hab, entry->hwnd)) ||
                  entry->kind == WK_RESCAN;
        if (movable)
            ahwnd[count++] = entry->hwnd;
    }
    DosReleaseMutexSem(hmtxWindowList);
    return count;
}

/* After a batch that reported failure: a window that vanished during the
 * change is no failure, and a live one that is not at its place is moved
 * there once more. TRUE when a window of the batch now stands at its new
 * place, or none of them is left: the windows then agree with the view
 * moved by the batch's offset. */
static BOOL settleBatch(const SWP *aswp, ULONG count)
{
    ULONG i, alive = 0, placed = 0;
    SWP swp;

    for (i = 0; i < count; i++) {
        if (!WinIsWindow(hab, aswp[i].hwnd))
            continue;
        alive++;
        if (WinQueryWindowPos(aswp[i].hwnd, &swp) && swp.x == aswp[i].x && swp.y == aswp[i].y)
            placed++;
        else if (WinSetWindowPos(aswp[i].hwnd, NULLHANDLE, aswp[i].x, aswp[i].y, 0, 0,
                                 SWP_MOVE | SWP_NOADJUST))
            placed++;
    }
    return alive == 0 || placed > 0;
}

BOOL moveWindows(LONG dx, LONG dy)
{
    HWND ahwnd[MAX_WINDOWS];
    SWP aswp[MAX_WINDOWS];
    ULONG collected, count, i;
    BOOL ok;

    WinEnableWindowUpdate(hwndClient, FALSE);
    collected = collectMovable(ahwnd);
    /* The places before the move, of the windows still there; they are on
     * the display before the first window moves. */
    count = 0;
    for (i = 0; i < collected; i++)
        if (WinQueryWindowPos(ahwnd[i], &aswp[count])) {
            aswp[count].hwnd = ahwnd[i];
            count++;
        }
    if (dx != 0 || dy != 0)
        recordMove(dx, dy, aswp, count);
    for (i = 0; i < count; i++) {
        aswp[i].fl = SWP_MOVE | SWP_NOADJUST;
        aswp[i].x += dx;
        aswp[i].y += dy;
        aswp[i].hwndInsertBehind = HWND_TOP;
        WinSetWindowPos(aswp[i].hwnd, NULLHANDLE, aswp[i].x, aswp[i].y, 0, 0,
                        SWP_MOVE | SWP_NOADJUST);
    }
    ok = WinSetMultWindowPos(hab, aswp, count);
    if (!ok)
        ok = settleBatch(aswp, count);
    WinEnableWindowUpdate(hwndClient, TRUE);
    return ok;
}

HWND windowAtPagerPoint(LONG px, LONG py)
{
    POINTL ptl;
    SWP swp;
    HENUM henum;
    HWND hwnd;
    HWND found = NULLHANDLE;

    pagerPointToScreen(px, py, &ptl);
    henum = WinBeginEnumWindows(HWND_DESKTOP);
    while ((hwnd = WinGetNextWindow(henum)) != NULLHANDLE) {
        if (hwnd == hwndFrame || !WinQueryWindowPos(hwnd, &swp))
            continue;
        if (swp.x <= ptl.x && ptl.x <= swp.x + swp.cx && swp.y <= ptl.y &&
            ptl.y <= swp.y + swp.cy) {
            found = hwnd;
            break;
        }
    }
    WinEndEnumWindows(henum);
    return found;
}
