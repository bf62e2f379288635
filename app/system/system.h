/*
 * system.h - what the program asks of the system from more than one place:
 * its message boxes, the WPS desktop window by its title, and the priority
 * of the calling thread. Start-up makes these calls first; the pager makes
 * them again after the settings notebook and Load Configuration.
 */
#ifndef ZEVRINDO_SYSTEM_H
#define ZEVRINDO_SYSTEM_H

#include <os2.h>

#define PROGRAMTITLE    "Zevrindo"   /* message box title, pager class */
#define WORKERSTACKSIZE 32768        /* stack of every thread the program starts */
#define CCHWPSTEXT      100          /* window texts compared with WPSName */

/* Shows a message box titled "Zevrindo" with parent and owner HWND_DESKTOP
 * and window id 0; returns the MBID_* answer. */
ULONG showMessage(PCSZ text, ULONG style);

/* Reduces X-Desktops and Y-Desktops to what the screen allows and, when it
 * did, says so in a message box. Called after the configuration is read at
 * start-up, by Load Configuration and after the settings notebook. */
VOID capDesktopsAndTell(VOID);

/* Asks whether windows can be moved beyond the screen; where the window
 * manager keeps them on it, sets pagingBlocked and says so in a message box.
 * Called once at start-up, before any window is moved. */
VOID checkPaging(VOID);

/* Looks whether another program (in practice the window manager) holds the
 * hotkeys of the current hotkeyMask and, the first time for this mask, names
 * them in a message box with how to choose others. Called after the hooks
 * are bound, after the settings notebook and after Load Configuration. */
VOID tellHeldHotkeys(VOID);

/* The first top-level window, in z-order from the top, whose text equals
 * WPSName byte for byte; NULLHANDLE when there is none. */
HWND findWpsWindow(VOID);

/* The calling thread's priority, class and level, from its TIB2. */
ULONG queryThreadPriority(VOID);

#endif
