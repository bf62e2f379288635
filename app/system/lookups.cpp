/*
 * lookups.cpp - the two queries that start-up makes and the pager makes
 * again later: the WPS desktop window by its title, and the priority of the
 * calling thread.
 */
#include "system/system.h"

#include "state/state.h"

#include <string.h>

HWND findWpsWindow(VOID)
{
    CHAR text[CCHWPSTEXT];
    HWND hwndFound = NULLHANDLE;
    HENUM henum = WinBeginEnumWindows(HWND_DESKTOP);
    HWND hwnd;

    while ((hwnd = WinGetNextWindow(henum)) != NULLHANDLE) {
        text[0] = '\0';
        WinQueryWindowText(hwnd, sizeof text, text);
        if (strcmp(text, Settings.WPSName) == 0) {
            hwndFound = hwnd;
            break;
        }
    }
    WinEndEnumWindows(henum);
    return hwndFound;
}

ULONG queryThreadPriority(VOID)
{
    PTIB ptib = NULL;
    PPIB ppib = NULL;

    DosGetInfoBlocks(&ptib, &ppib);
    if (ptib == NULL || ptib->tib_ptib2 == NULL)
        return 0;
    return ptib->tib_ptib2->tib2_ulpri;
}
