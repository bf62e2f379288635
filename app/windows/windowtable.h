/*
 * windowtable.h - the pager's record of the top-level windows on the desktop,
 * each classified once into a window kind when first seen.
 *
 * The table itself (WindowTable, windowCount) and its records are run-wide
 * state (state/state.h). Entries 0 to windowCount - 1 are in use and
 * contiguous; after the start-up scan they are in z-order, topmost first.
 * hmtxWindowList guards the table:
 * trackWindow, untrackWindow and rescanWindows take it themselves, readers on
 * other threads take it around their reading.
 */
#ifndef ZEVRINDO_WINDOWTABLE_H
#define ZEVRINDO_WINDOWTABLE_H

#include <os2.h>

#include "state/state.h"

#define ICONTITLECLASS "#32765"   /* the class of a minimized frame's icon title */

/* Fills entry from the live window hwnd and sets its kind. A window without
 * a switch-list entry becomes WK_RESCAN with className and swp untouched. */
VOID classifyWindow(HWND hwnd, PWINDOWENTRY entry);

/* Empties the table and fills it with the desktop's children, topmost first,
 * up to MAX_WINDOWS; posts UM_REDRAW to hwndClient when the client exists. */
VOID scanAllWindows(VOID);

/* Adds hwnd (while there is room), or classifies its entry again in place. */
VOID trackWindow(HWND hwnd);

/* TRUE when hwnd is a live top-level window of another program: the only
 * windows that a report of a window's creation may bring into the table. */
BOOL isOtherProgramsWindow(HWND hwnd);

/* Index of hwnd's entry, or -1; hmtxWindowList is held by the caller. A
 * handle has one entry at most, so this is the first entry with it. */
LONG findWindowEntry(HWND hwnd);

/* TRUE when hwnd has an entry in the table. */
BOOL isTracked(HWND hwnd);

/* Removes hwnd's entry, moving the last entry into its place. */
VOID untrackWindow(HWND hwnd);

/* A report that hwnd was destroyed: removes its entry when the window is
 * gone. A window that still exists keeps its entry (anyone can post the
 * report, and a true one comes while the window is being destroyed); TRUE
 * then: checkReportedDestroyed is to look at it again. Main thread. */
BOOL windowReportedDestroyed(HWND hwnd);

/* Looks again at the windows reported destroyed while they existed: removes
 * the entries of those now gone (and sets *pfDropped), forgets those found
 * alive too often. TRUE while some are still to be looked at. Main thread. */
BOOL checkReportedDestroyed(BOOL *pfDropped);

/* Classifies again every entry of kind WK_RESCAN. */
VOID rescanWindows(VOID);

/* TRUE when a sticky pattern occurs in windowText, or else in switchTitle
 * (case-sensitive substring search, patterns in list order). */
BOOL matchesStickyList(PCSZ windowText, PCSZ switchTitle);

/* TRUE when HoldWPS is on and hwnd is hwndWps. */
BOOL isHeldWps(HWND hwnd);

#endif
