/*
 * recovery.h - window recovery: bringing windows that lie on other desks, or
 * partly off the screen, back onto the visible screen, each at the place it
 * had within its own desk. All eligible windows at once (the Recover windows
 * command, and at shutdown with RecoverOnShutdown), or one window chosen in
 * the Window Information dialog. Recovery never changes the view.
 */
#ifndef ZEVRINDO_RECOVERY_H
#define ZEVRINDO_RECOVERY_H

#include <os2.h>

#define RECOVERSTACKSIZE 16384   /* stack of a recoverWindow thread */

/* One window to recover and the place it goes to (PM screen coordinates of
 * its lower-left corner). */
typedef struct _RECOVERTARGET {
    HWND hwnd;
    LONG x;
    LONG y;
} RECOVERTARGET, *PRECOVERTARGET;

/* The home position of a window whose lower-left corner is at screen
 * position (x, y): the same place relative to the screen that it has
 * relative to the desk its corner lies on. A corner less than 5 pixels left
 * of (below) a desk boundary counts as lying just outside the desk to its
 * right (above) and keeps that small negative offset. */
POINTL homePosition(LONG x, LONG y);

/* Moves every visible, not minimized, not hidden desktop child other than
 * icon titles, the held WPS window and the pager to its home position, in
 * batches of MAX_WINDOWS windows (one batch call each) until none is left.
 * Takes no lock; reads only settings and start-up values. TRUE when every
 * batch call succeeded. */
BOOL recoverAllWindows(VOID);

/* Thread procedure around recoverAllWindows, for the Recover windows command
 * (DosCreateThread with WORKERSTACKSIZE, argument unused). */
VOID APIENTRY recoverAllWindowsThread(ULONG arg);

/* Thread procedure: moves the window of the target that startRecoverWindow
 * handed it (arg names the copy) to its place, without sizing or
 * restacking it, and ends. */
VOID APIENTRY recoverWindow(ULONG arg);

/* Starts recoverWindow on a thread of its own (RECOVERSTACKSIZE) with its
 * own copy of *target; the caller's record may change at once. FALSE when
 * no thread could be started (the window is then moved right here). */
BOOL startRecoverWindow(const RECOVERTARGET *target);

#endif
