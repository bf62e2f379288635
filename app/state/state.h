/*
 * state.h - the program's run-wide state, in one place, grouped by the
 * thread that owns (writes) each value. Everything lives in static storage
 * for the whole run and is defined in state.cpp.
 *
 * Threads: the main thread (message loop, pager window, dialogs), the switch
 * worker (desk changes), the edge-push monitor, and short-lived recovery
 * threads. Lock order: hmtxSwitch, then hmtxWindowList.
 */
#ifndef ZEVRINDO_STATE_H
#define ZEVRINDO_STATE_H

#include <os2.h>

#include <atomic>

#include "shared/hookapi.h"
#include "state/records.h"

#define CCHMAXPROGRAMPATH 4096   /* room for any full path of this system */

/* ---- Set once by start-up on the main thread, before any other thread
 * runs; read by every thread afterwards. ---- */

/* Anchor block and main message queue of the main thread. */
extern HAB hab;
extern HMQ hmqMain;

/* Set when the window manager keeps windows on the screen: no desk change
 * then moves any window (checkPaging). */
extern BOOL pagingBlocked;

/* Screen size, read once before the first loadDefaults. */
extern LONG screenCx;
extern LONG screenCy;

/* The program's own full path, so that Load Configuration rebuilds the same
 * configPath. */
extern CHAR programPath[CCHMAXPROGRAMPATH];

/* Priority (class and level) of the main thread before start-up changed it. */
extern ULONG startPriority;

/* "\SEM32\ZEVRINDO": held around each desk move; its existence turns a second
 * instance away. */
extern HMTX hmtxSwitch;

/* "\SEM32\ZVRD_WNDLSTMTX": guards WindowTable and windowCount. */
extern HMTX hmtxWindowList;

/* "\QUEUES\ZEVRINDO": the switch queue of SwitchCommand words. */
extern HQUEUE hqSwitch;

/* The pager frame and its client; NULLHANDLE until they exist. */
extern HWND hwndFrame;
extern HWND hwndClient;

/* ---- Owned by the main thread. ---- */

/* The configuration. Worker threads read its 32-bit fields without a lock. */
extern SETTINGS Settings;

/* Pixels by which an edge push, cursor key or hotkey moves the view:
 * screenCx * X_EdgeScroll / 100 and screenCy * Y_EdgeScroll / 100. */
extern std::atomic<LONG> panStepX;
extern std::atomic<LONG> panStepY;

/* Set when the settings may differ from the file (notebook OK, a dropped
 * font, a moved pager at shutdown); cleared only by a successful writeConfig. */
extern BOOL configChanged;

/* Set when ShowTitlebar takes a new value; consumed by the pager's
 * UM_FRAMECONTROLS handling. */
extern BOOL titlebarChanged;

/* Full name of the configuration file: the directory of the path last given
 * to readConfig followed by "/ZEVRINDO.INI"; for an installed program (the
 * installed module directory ../lib/pmx beside its directory), and where that
 * directory is not writable and holds no such file, the same name in the
 * user's configuration directory, $XDG_CONFIG_HOME/zevrindo
 * ($HOME/.config/zevrindo). Empty before the first readConfig, and when that
 * directory does not fit. */
extern CHAR configPath[CCHMAXPROGRAMPATH + 16];

/* Nonzero while a screen lockup pauses the edge-push monitor (which reads
 * it); loadDefaults clears it. */
extern std::atomic<LONG> edgePaused;

/* The WPS desktop window found by findWpsWindow, or NULLHANDLE. */
extern HWND hwndWps;

/* Client size and the size of one desk cell in it. */
extern LONG pagerCx;
extern LONG pagerCy;
extern std::atomic<LONG> cellCx;
extern std::atomic<LONG> cellCy;

/* The frame's position and size as last recorded (after start-up and after
 * every Save Configuration). */
extern SWP savedFramePos;

/* The frame's window procedure before frameSubclassProc took over. */
extern PFNWP pfnFrameProc;

/* The hook library and its entry points; all NULL while it is not bound. */
extern HMODULE hmodHooks;
extern PFNINITHOOKS pfnInitHooks;
extern PFN pfnInputHook;
extern PFN pfnSendMsgHook;
extern PFN pfnLockupHook;
extern PFNHOOKVERSION pfnHookVersion;

/* ---- Owned by the switch worker. ---- */

/* The view: distance from the virtual desktop's left edge to the screen's
 * left edge, and from its top edge to the screen's top edge (growing down).
 * Placed once by start-up before the worker runs (placeView); atomic, as
 * the main thread reads it without a lock. */
extern std::atomic<LONG> viewX;
extern std::atomic<LONG> viewY;

/* ---- Shared by the edge-push monitor (counts) and the switch worker
 * (resets after a desk change). ---- */

/* Consecutive polls that found the pointer on each edge (EDGECOUNT_*);
 * atomic, as both threads use them without a lock. */
extern std::atomic<SHORT> edgeCount[4];

/* ---- Guarded by hmtxWindowList; changed on the main thread, read by the
 * switch worker and the recovery threads. ---- */

/* Entries 0 to windowCount - 1 are in use and contiguous. */
extern WINDOWENTRY WindowTable[MAX_WINDOWS];
extern USHORT windowCount;

#endif
