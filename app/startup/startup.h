/*
 * startup.h - the pieces of start-up and shutdown: creating, placing and
 * subclassing the pager frame, and binding and releasing the hook library.
 * The values start-up creates for the whole run are in state/state.h.
 */
#ifndef ZEVRINDO_STARTUP_H
#define ZEVRINDO_STARTUP_H

#include <os2.h>

#define SWITCHMUTEXNAME     "\\SEM32\\ZEVRINDO"    /* also the single-instance guard */
#define WINDOWLISTMUTEXNAME "\\SEM32\\ZVRD_WNDLSTMTX"
#define CCHTITLE            64                     /* the pager title buffer */
#define MINTRACKSIZE        10                     /* the pager can shrink to 10 by 10 */

/* Registers the class "Zevrindo" and creates the invisible pager frame and
 * its client (hwndFrame, hwndClient); subclasses the frame. FALSE when the
 * window could not be created. */
BOOL createPagerWindow(VOID);

/* Positions, sizes and (unless Flash is on) shows the frame from the
 * settings; minimized when StartMinimized is on. */
VOID placePagerFrame(HWND hwndFrame);

/* The frame's subclass procedure: lets the frame be tracked down to 10 by 10
 * pixels, passes everything else on. */
MRESULT EXPENTRY frameSubclassProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/* Reads the client size into pagerCx/pagerCy and works out cellCx/cellCy. */
VOID computePagerCells(VOID);

/* Results of bindHooks. */
#define HOOKS_BOUND     0   /* the hooks are installed */
#define HOOKS_NOLIBRARY 1   /* the library could not be loaded; nothing to undo */
#define HOOKS_REFUSED   2   /* loaded but wrong version or incomplete; freed again */

/* Loads the hook library, checks its version, initialises it with hwndClient
 * and the settings and installs its three hooks system-wide. Shows the
 * message boxes of the failures. */
ULONG bindHooks(VOID);

/* Releases the installed hooks in reverse order, waits 250 ms and frees the
 * library. Nothing to do when bindHooks did not succeed. */
VOID releaseHooks(VOID);

#endif
