/*
 * windowtable.h - the pager's record of the top-level windows on the desktop,
 * each classified once into a window kind when first seen.
 *
 * Entries 0 to windowCount - 1 are in use and contiguous; after the start-up
 * scan they are in z-order, topmost first. hmtxWindowList guards the table:
 * trackWindow, untrackWindow and rescanWindows take it themselves, readers on
 * other threads take it around their reading.
 */
#ifndef ZEVRINDO_WINDOWTABLE_H
#define ZEVRINDO_WINDOWTABLE_H

#include <os2.h>

#define MAX_WINDOWS   256
#define CCHWINDOWTEXT 30   /* windowText, switchTitle, className: 29 characters + NUL */

/* Window kinds. */
#define WK_NORMAL     0   /* an ordinary application window; moves with the view */
#define WK_OWN        1   /* the pager frame or a window inside it */
#define WK_WPS        2   /* the held WPS desktop window */
#define WK_STICKY     3   /* its text or switch title matches the sticky list */
#define WK_TEMPSTICKY 4   /* made sticky for this run in the Window Information dialog */
#define WK_MINIMIZED  5   /* minimized when classified */
#define WK_SPECIAL    6   /* not a descendant of the desktop, or an icon title "#32765" */
#define WK_RESCAN     7   /* had no switch-list entry when classified */

#define ICONTITLECLASS "#32765"   /* the class of a minimized frame's icon title */

typedef struct _WINDOWENTRY {
    HWND hwnd;                          /* the tracked window; the key */
    UCHAR kind;                         /* WK_* */
    CHAR windowText[CCHWINDOWTEXT];     /* its own text */
    CHAR switchTitle[CCHWINDOWTEXT];    /* its switch-list title, "" without an entry */
    CHAR className[CCHWINDOWTEXT];      /* its PM class name */
    SWP swp;                            /* its position as last queried */
} WINDOWENTRY, *PWINDOWENTRY;

extern WINDOWENTRY WindowTable[MAX_WINDOWS];
extern USHORT windowCount;

/* Fills entry from the live window hwnd and sets its kind. A window without
 * a switch-list entry becomes WK_RESCAN with className and swp untouched. */
VOID classifyWindow(HWND hwnd, PWINDOWENTRY entry);

/* Empties the table and fills it with the desktop's children, topmost first,
 * up to MAX_WINDOWS; posts UM_REDRAW to hwndClient when the client exists. */
VOID scanAllWindows(VOID);

/* Adds hwnd (while there is room), or classifies its entry again in place. */
VOID trackWindow(HWND hwnd);

/* Removes hwnd's entry, moving the last entry into its place. */
VOID untrackWindow(HWND hwnd);

/* Classifies again every entry of kind WK_RESCAN. */
VOID rescanWindows(VOID);

/* TRUE when a sticky pattern occurs in windowText, or else in switchTitle
 * (case-sensitive substring search, patterns in list order). */
BOOL matchesStickyList(PCSZ windowText, PCSZ switchTitle);

/* TRUE when HoldWPS is on and hwnd is hwndWps. */
BOOL isHeldWps(HWND hwnd);

#endif
