/*
 * windowtable.cpp - the window table: classification of a window into its
 * kind, the full scan at start-up, and keeping the table up to date as
 * windows are created and destroyed.
 */
#include "windows/windowtable.h"

#include <string.h>

#include "shared/pagermsg.h"

/* Copies text into a field of CCHWINDOWTEXT bytes, cut to 29 characters. */
static VOID copyField(CHAR *field, PCSZ text)
{
    size_t cch = strnlen(text, CCHWINDOWTEXT - 1);

    memcpy(field, text, cch);
    field[cch] = '\0';
}

BOOL isHeldWps(HWND hwnd)
{
    return Settings.HoldWPS != 0 && hwnd == hwndWps;
}

BOOL matchesStickyList(PCSZ windowText, PCSZ switchTitle)
{
    SHORT i;

    for (i = 0; i < Settings.stickyCount; i++)
        if (strstr(windowText, Settings.StickyList[i]) != NULL)
            return TRUE;
    for (i = 0; i < Settings.stickyCount; i++)
        if (strstr(switchTitle, Settings.StickyList[i]) != NULL)
            return TRUE;
    return FALSE;
}

VOID classifyWindow(HWND hwnd, PWINDOWENTRY entry)
{
    SWCNTRL swctl;
    HSWITCH hswitch;

    entry->hwnd = hwnd;
    entry->windowText[0] = '\0';
    WinQueryWindowText(hwnd, CCHWINDOWTEXT, entry->windowText);

    hswitch = WinQuerySwitchHandle(hwnd, 0);
    if (hswitch == NULLHANDLE) {
        entry->switchTitle[0] = '\0';
        entry->kind = WK_RESCAN;
        return;
    }
    memset(&swctl, 0, sizeof swctl);
    WinQuerySwitchEntry(hswitch, &swctl);
    copyField(entry->switchTitle, swctl.szSwtitle);

    entry->className[0] = '\0';
    WinQueryClassName(hwnd, CCHWINDOWTEXT, entry->className);
    WinQueryWindowPos(hwnd, &entry->swp);

    if (hwndFrame != NULLHANDLE && WinIsChild(hwnd, hwndFrame))
        entry->kind = WK_OWN;
    else if (isHeldWps(hwnd))
        entry->kind = WK_WPS;
    else if (matchesStickyList(entry->windowText, entry->switchTitle))
        entry->kind = WK_STICKY;
    else if (!WinIsChild(hwnd, HWND_DESKTOP))
        entry->kind = WK_SPECIAL;
    else if (strcmp(entry->className, ICONTITLECLASS) == 0)
        entry->kind = WK_SPECIAL;
    else if (entry->swp.fl & SWP_MINIMIZE)
        entry->kind = WK_MINIMIZED;
    else
        entry->kind = WK_NORMAL;
}

VOID scanAllWindows(VOID)
{
    HENUM henum;
    HWND hwnd;

    windowCount = 0;
    henum = WinBeginEnumWindows(HWND_DESKTOP);
    while ((hwnd = WinGetNextWindow(henum)) != NULLHANDLE) {
        if (windowCount >= MAX_WINDOWS)
            break;
        classifyWindow(hwnd, &WindowTable[windowCount]);
        windowCount++;
    }
    WinEndEnumWindows(henum);
    if (hwndClient != NULLHANDLE)
        WinPostMsg(hwndClient, UM_REDRAW, 0, 0);
}

/* Where the search for a handle last found it (index + 1, 0 for none yet), by
 * a hash of the handle: a hint only, checked against the table before use,
 * so the search finds the same entry as a search from the first one. Guarded
 * by hmtxWindowList like the table. */
#define ENTRYHINTS 1024
static USHORT entryHint[ENTRYHINTS];

static ULONG hintSlot(HWND hwnd)
{
    return (ULONG)(((ULONG)hwnd * 2654435761u) >> 22) % ENTRYHINTS;
}

LONG findWindowEntry(HWND hwnd)
{
    ULONG slot = hintSlot(hwnd);
    LONG i = (LONG)entryHint[slot] - 1;

    if (i >= 0 && i < windowCount && WindowTable[i].hwnd == hwnd)
        return i;
    for (i = 0; i < windowCount; i++)
        if (WindowTable[i].hwnd == hwnd) {
            entryHint[slot] = (USHORT)(i + 1);
            return i;
        }
    return -1;
}

VOID trackWindow(HWND hwnd)
{
    LONG i;

    DosRequestMutexSem(hmtxWindowList, SEM_INDEFINITE_WAIT);
    i = findWindowEntry(hwnd);
    if (i >= 0)
        classifyWindow(hwnd, &WindowTable[i]);
    else if (windowCount < MAX_WINDOWS) {
        classifyWindow(hwnd, &WindowTable[windowCount]);
        windowCount++;
    }
    DosReleaseMutexSem(hmtxWindowList);
}

BOOL isOtherProgramsWindow(HWND hwnd)
{
    PTIB ptib = NULL;
    PPIB ppib = NULL;
    PID pid = 0;
    TID tid = 0;

    if (hwnd == NULLHANDLE || !WinIsWindow(hab, hwnd) ||
        WinQueryWindow(hwnd, QW_PARENT) != WinQueryDesktopWindow(hab, NULLHANDLE))
        return FALSE;
    DosGetInfoBlocks(&ptib, &ppib);
    /* A window whose program is not known (an X program that does not say) counts as another's. */
    return !(WinQueryWindowProcess(hwnd, &pid, &tid) && ppib != NULL && pid == ppib->pib_ulpid);
}

BOOL isTracked(HWND hwnd)
{
    LONG i;

    DosRequestMutexSem(hmtxWindowList, SEM_INDEFINITE_WAIT);
    i = findWindowEntry(hwnd);
    DosReleaseMutexSem(hmtxWindowList);
    return i >= 0;
}

VOID untrackWindow(HWND hwnd)
{
    LONG i;

    DosRequestMutexSem(hmtxWindowList, SEM_INDEFINITE_WAIT);
    i = findWindowEntry(hwnd);
    if (i >= 0) {
        windowCount--;
        if (i != windowCount)
            WindowTable[i] = WindowTable[windowCount];
    }
    DosReleaseMutexSem(hmtxWindowList);
}

/* Windows reported destroyed that still existed when the report was read:
 * anyone can post that report, and a true one comes while the window is
 * being destroyed. Each is looked at again until it is gone, or has been
 * found alive GOINGCHECKS times. Main thread only. */
#define GOINGCHECKS 600
static HWND goingWindows[MAX_WINDOWS];
static USHORT goingChecks[MAX_WINDOWS];
static USHORT goingCount;

BOOL windowReportedDestroyed(HWND hwnd)
{
    USHORT i;

    if (!WinIsWindow(hab, hwnd)) {
        untrackWindow(hwnd);
        return FALSE;
    }
    if (!isTracked(hwnd))
        return FALSE;
    for (i = 0; i < goingCount; i++)
        if (goingWindows[i] == hwnd)
            break;
    if (i == goingCount) {
        if (goingCount >= MAX_WINDOWS)
            return TRUE;
        goingWindows[goingCount++] = hwnd;
    }
    goingChecks[i] = GOINGCHECKS;
    return TRUE;
}

BOOL checkReportedDestroyed(BOOL *pfDropped)
{
    USHORT i = 0;
    BOOL gone;

    while (i < goingCount) {
        gone = !WinIsWindow(hab, goingWindows[i]);
        if (gone) {
            untrackWindow(goingWindows[i]);
            *pfDropped = TRUE;
        }
        if (gone || --goingChecks[i] == 0) {
            goingCount--;
            goingWindows[i] = goingWindows[goingCount];
            goingChecks[i] = goingChecks[goingCount];
        } else {
            i++;
        }
    }
    return goingCount > 0;
}

VOID rescanWindows(VOID)
{
    USHORT i;

    DosRequestMutexSem(hmtxWindowList, SEM_INDEFINITE_WAIT);
    for (i = 0; i < windowCount; i++)
        if (WindowTable[i].kind == WK_RESCAN)
            classifyWindow(WindowTable[i].hwnd, &WindowTable[i]);
    DosReleaseMutexSem(hmtxWindowList);
}
