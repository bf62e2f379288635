/*
 * startup.h - the handles and values that start-up creates and keeps for the
 * whole run, and the pieces of start-up that other parts of the program call
 * again: the WPS window lookup, the thread priority query, the pager frame's
 * placement and subclass procedure, and the binding of the hook library.
 *
 * hwndFrame, programPath, screenCx and screenCy are declared with the
 * configuration (config/configfile.h, config/settings.h) and defined here.
 */
#ifndef ZEVRINDO_STARTUP_H
#define ZEVRINDO_STARTUP_H

#include <os2.h>

#include "config/configfile.h"
#include "config/settings.h"

#define PROGRAMTITLE     "Zevrindo"               /* message box title, pager class */
#define SWITCHMUTEXNAME  "\\SEM32\\ZEVRINDO"       /* also the single-instance guard */
#define WINDOWLISTMUTEXNAME "\\SEM32\\ZVRD_WNDLSTMTX"
#define HOOKMODULENAME   "zevrindo"
#define HOOKINTERFACEVERSION 6
#define WORKERSTACKSIZE  32768
#define CCHTITLE         64                        /* the pager title buffer */
#define CCHWPSTEXT       100                       /* window texts compared with WPSName */
#define PAGERFRAMEFLAGS  (FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON | \
                          FCF_TASKLIST | FCF_ICON)  /* 0x481B */
#define MINTRACKSIZE     10                        /* the pager can shrink to 10 by 10 */

/* The hook library's five exports. */
typedef VOID (APIENTRY *PFNINITHOOKS)(HWND hwndClient, ULONG floatOnTop, ULONG hotkeyMask,
                                      ULONG returnKeystrokes, ULONG switchToFocus,
                                      ULONG grabFocus);
typedef ULONG (APIENTRY *PFNHOOKVERSION)(VOID);

/* Anchor block and main message queue of the main thread. */
extern HAB hab;
extern HMQ hmqMain;

/* The pager client window; hwndFrame (configfile.h) is its frame. */
extern HWND hwndClient;

/* The WPS desktop window found by findWpsWindow, or NULLHANDLE. */
extern HWND hwndWps;

/* "\SEM32\ZEVRINDO": held around each desk move; its existence turns a second
 * instance away. */
extern HMTX hmtxSwitch;

/* "\SEM32\ZVRD_WNDLSTMTX": guards the window table. */
extern HMTX hmtxWindowList;

/* "\QUEUES\ZEVRINDO": the switch queue of SwitchCommand words. */
extern HQUEUE hqSwitch;

/* Priority (class and level) of the main thread before start-up changed it. */
extern ULONG startPriority;

/* Client size and the size of one desk cell in it. */
extern LONG pagerCx;
extern LONG pagerCy;
extern LONG cellCx;
extern LONG cellCy;

/* The hook library and its entry points; all NULL while it is not bound. */
extern HMODULE hmodHooks;
extern PFNINITHOOKS pfnInitHooks;
extern PFN pfnInputHook;
extern PFN pfnSendMsgHook;
extern PFN pfnLockupHook;
extern PFNHOOKVERSION pfnHookVersion;

/* The frame's window procedure before frameSubclassProc took over. */
extern PFNWP pfnFrameProc;

/* The first top-level window, in z-order from the top, whose text equals
 * WPSName byte for byte; NULLHANDLE when there is none. */
HWND findWpsWindow(VOID);

/* The calling thread's priority, class and level, from its TIB2. */
ULONG queryThreadPriority(VOID);

/* Shows a message box titled "Zevrindo" with parent and owner HWND_DESKTOP
 * and window id 0; returns the MBID_* answer. */
ULONG showMessage(PCSZ text, ULONG style);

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
