/*
 * viewrecord.h - the view recorded on the display, so that a pager that
 * ends without warning loses no window.
 *
 * The record is a value of the user profile (application "Zevrindo", key
 * "View"), which the session keeps on its display for as long as the
 * display runs. Before a desk change moves any window, the switch worker
 * records the view, the offset and every window of the change at its place
 * before the move; once the change is done it records the new view alone.
 * A pager that starts takes the view up from the record and finishes a
 * change that was torn: the windows of the change that still stand at their
 * old places are moved by its offset, so that every window agrees with the
 * view again. Anything on the display may have written the record: it is
 * believed only when it fits the screen and the desk grid of the settings.
 */
#ifndef ZEVRINDO_VIEWRECORD_H
#define ZEVRINDO_VIEWRECORD_H

#include <os2.h>

#include "state/state.h"

#define VIEWPROFILEAPP    "Zevrindo"
#define VIEWPROFILEKEY    "View"
#define VIEWRECORDVERSION 1

#define VIEW_STEADY 0   /* the view is where the windows are */
#define VIEW_MOVING 1   /* a change by (dx, dy) from the view may be under way */

/* One window of a change, at its place before the change. */
typedef struct _VIEWWINDOW {
    HWND hwnd;
    LONG x;
    LONG y;
} VIEWWINDOW;

/* The record as stored; only the first count entries of windows are. */
typedef struct _VIEWRECORD {
    ULONG version;              /* VIEWRECORDVERSION */
    ULONG state;                /* VIEW_STEADY or VIEW_MOVING */
    LONG screenCx;              /* the screen it was made on */
    LONG screenCy;
    LONG viewX;                 /* the view; before the change when VIEW_MOVING */
    LONG viewY;
    LONG dx;                    /* the change's offset; 0 when VIEW_STEADY */
    LONG dy;
    ULONG count;                /* windows of the change; 0 when VIEW_STEADY */
    VIEWWINDOW windows[MAX_WINDOWS];
} VIEWRECORD, *PVIEWRECORD;

#define VIEWRECORDHEADER (sizeof(VIEWRECORD) - MAX_WINDOWS * sizeof(VIEWWINDOW))

/* Records the current view as steady. */
VOID recordView(VOID);

/* Records that the count windows of aswp (handle and position before the
 * move) are about to move by (dx, dy) from the current view. */
VOID recordMove(LONG dx, LONG dy, const SWP *aswp, ULONG count);

/* Reads the record into *record; FALSE when there is none or it does not
 * hold together: wrong size, version or state, another screen size, more
 * windows than a change has, or a view outside the virtual desktop of the
 * settings before or after its change. */
BOOL readViewRecord(PVIEWRECORD record);

/* Removes the record once every window was gathered onto the screen at
 * shutdown: any view agrees with the windows then, and the next pager starts
 * on its start desk. Called on the main thread at shutdown. */
VOID forgetView(VOID);

/* Places the view at start-up, before the switch worker runs and after the
 * window table is filled: where a valid record has it (finishing a torn
 * change first), at the start desk otherwise; then records it. */
VOID placeView(VOID);

#endif
