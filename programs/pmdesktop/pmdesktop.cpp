/* pmdesktop - the desktop of a session: a frameless full-screen window titled
 * "Desktop", painted in the desktop colour, with no window-list entry.
 *
 * It stays at the bottom of the z-order: it lowers itself whenever it becomes
 * active, and a timer puts it back at the bottom when another program raised
 * it. Prints "ready <frame>" on standard output once shown.
 *
 * As the shell of the session it is also the window manager of the display
 * when no other one runs: every X program then gets a PM frame of this
 * process (WinManageDisplay). It prints "managing" or "beside" after "ready"
 * to say which. With --no-manage it leaves the display alone.
 */
#define INCL_WIN
#include <os2.h>

#include <stdio.h>
#include <string.h>

#define ID_DESKTOP 1
#define TID_BOTTOM 1
#define BOTTOM_CHECK_MS 300

static HWND hwndFrame = NULLHANDLE;

/* Back to the bottom, unless some listed window is already below the desktop. */
static void KeepAtBottom(void)
{
    if (hwndFrame && WinQueryWindow(hwndFrame, QW_NEXT) != NULLHANDLE)
        WinSetWindowPos(hwndFrame, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER);
}

static MRESULT EXPENTRY DesktopWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_PAINT: {
        RECTL rcl;
        HPS hps = WinBeginPaint(hwnd, NULLHANDLE, NULL);
        WinQueryWindowRect(hwnd, &rcl);
        WinFillRect(hps, &rcl, SYSCLR_BACKGROUND);
        WinEndPaint(hps);
        return 0;
    }
    case WM_ERASEBACKGROUND:
        return MRFROMLONG(TRUE);
    case WM_TIMER:
        if (SHORT1FROMMP(mp1) == TID_BOTTOM) {
            KeepAtBottom();
            return 0;
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_BUTTON1DOWN:
    case WM_BUTTON2DOWN:
    case WM_BUTTON3DOWN: {
        MRESULT mr = WinDefWindowProc(hwnd, msg, mp1, mp2);
        KeepAtBottom();
        return mr;
    }
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

/* The frame lowers itself again as soon as it is activated. */
static PFNWP pfnFrameProc = NULL;

static MRESULT EXPENTRY FrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    MRESULT mr = pfnFrameProc(hwnd, msg, mp1, mp2);
    if (msg == WM_ACTIVATE && SHORT1FROMMP(mp1)) KeepAtBottom();
    return mr;
}

int main(int argc, char **argv)
{
    ULONG managed = PMXWM_NONE;
    BOOL manage = !(argc > 1 && strcmp(argv[1], "--no-manage") == 0);
    HAB hab;
    HMQ hmq;
    QMSG qmsg;
    HWND hwndClient;
    ULONG flFrame = FCF_TASKLIST; /* the desktop is in the Window List, as the WPS desktop is */

    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    if (!hmq) {
        fprintf(stderr, "pmdesktop: no PM message queue (is DISPLAY set?)\n");
        return 1;
    }
    WinRegisterClass(hab, (PSZ) "PmDesktop", DesktopWndProc, CS_SIZEREDRAW, 0);
    hwndFrame = WinCreateStdWindow(HWND_DESKTOP, 0, &flFrame, (PSZ) "PmDesktop", (PSZ) "Desktop", 0, NULLHANDLE,
                                   ID_DESKTOP, &hwndClient);
    if (!hwndFrame) {
        fprintf(stderr, "pmdesktop: cannot create the window\n");
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
        return 1;
    }
    pfnFrameProc = WinSubclassWindow(hwndFrame, FrameProc);
    if (manage) managed = WinManageDisplay(hab, hwndFrame);
    WinSetWindowPos(hwndFrame, HWND_BOTTOM, 0, 0, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN),
                    WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);
    WinStartTimer(hab, hwndClient, TID_BOTTOM, BOTTOM_CHECK_MS);
    printf("ready %lu %s\n", (unsigned long)hwndFrame,
           managed == PMXWM_MANAGING ? "managing" : managed == PMXWM_BESIDE ? "beside" : "unmanaged");
    fflush(stdout);

    while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) WinDispatchMsg(hab, &qmsg);

    WinDestroyWindow(hwndFrame);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
