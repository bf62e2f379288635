/*
 * pagerframe.cpp - the pager's frame window: its creation, its placement
 * from the settings, its subclass procedure and the pager's cell size.
 */
#include "startup/startup.h"

#include "pager/pagerwnd.h"
#include "resources/resource.h"
#include "state/state.h"
#include "system/system.h"

// Creates the pager's frame and client, then subclasses the frame, keeping its former procedure in
// pfnFrameProc for the messages passed on. Placement and the cell size read Settings, so these
// must be filled in first, and the cell size also needs the client to exist.
BOOL createPagerWindow(VOID)
{
    CHAR title[CCHTITLE];
    ULONG flCreate = PAGERFRAMEFLAGS;

    WinRegisterClass(hab, (PSZ)PROGRAMTITLE, pagerWndProc, 0, 0);
    title[0] = '\0';
    WinLoadString(hab, NULLHANDLE, ID_PAGER, sizeof title, title);
    hwndFrame = WinCreateStdWindow(HWND_DESKTOP, 0, &flCreate, (PSZ)PROGRAMTITLE, title, 0,
                                   NULLHANDLE, ID_PAGER, &hwndClient);
    if (hwndFrame == NULLHANDLE)
        return FALSE;
    pfnFrameProc = WinSubclassWindow(hwndFrame, frameSubclassProc);
    return TRUE;
}

VOID placePagerFrame(HWND hwndFrame)
{
    ULONG fl = SWP_MOVE | SWP_SIZE;

    if (!Settings.Flash)
        fl |= SWP_SHOW;
    if (Settings.StartMinimized)
        fl |= SWP_MINIMIZE;
    WinSetWindowPos(hwndFrame, NULLHANDLE, Settings.Pager_X, Settings.Pager_Y,
                    Settings.Pager_X_Size, Settings.Pager_Y_Size, fl);
}

MRESULT EXPENTRY frameSubclassProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    PTRACKINFO pti;

    switch (msg) {
    case WM_QUERYTRACKINFO:
        // The former procedure runs first because it fills in the whole TRACKINFO; called
        // afterwards, it would overwrite the smaller minimum set here.
        pfnFrameProc(hwnd, msg, mp1, mp2);
        pti = (PTRACKINFO)PVOIDFROMMP(mp2);
        pti->ptlMinTrackSize.x = MINTRACKSIZE;
        pti->ptlMinTrackSize.y = MINTRACKSIZE;
        return (MRESULT)TRUE;
    }
    return pfnFrameProc(hwnd, msg, mp1, mp2);
}

VOID computePagerCells(VOID)
{
    SWP swp;

    if (!WinQueryWindowPos(hwndClient, &swp))
        swp.cx = swp.cy = 0;
    pagerCx = swp.cx;
    pagerCy = swp.cy;
    // N columns have N - 1 one-pixel dividers between them: 200 pixels and 3 columns give (200 - 3
    // + 1) / 3 = 66. A client size of 0 truncates to a cell of 0.
    cellCx = (pagerCx - Settings.X_Desktops + 1) / Settings.X_Desktops;
    cellCy = (pagerCy - Settings.Y_Desktops + 1) / Settings.Y_Desktops;
}
