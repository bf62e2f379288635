/* pmsample - a small PM program: a standard frame window with a client that
 * shows one line of text.
 *
 *   pmsample [title] [--pos x y cx cy] [--minimized] [--no-tasklist]
 *            [--min-track cx cy] [--max-track cx cy]
 *
 * The title defaults to "PM Sample". --pos places the frame (lower-left corner
 * and size, PM screen coordinates); --minimized starts it minimized;
 * --no-tasklist leaves it out of the window list; --min-track / --max-track
 * subclass the frame so that WM_QUERYTRACKINFO answers those tracking limits.
 * Once the window is shown the program prints "ready <frame> <client>" on
 * standard output. Closing the window ends the program.
 */
#define INCL_WIN
#include <os2.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static CHAR szTitle[64] = "PM Sample";
static PFNWP pfnOldFrameProc = NULL;
static LONG minTrackCx = -1, minTrackCy = -1;
static LONG maxTrackCx = -1, maxTrackCy = -1;

static MRESULT EXPENTRY ClientWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_PAINT: {
        RECTL rcl;
        CHAR szLine[100];
        HPS hps = WinBeginPaint(hwnd, NULLHANDLE, NULL);
        WinQueryWindowRect(hwnd, &rcl);
        WinFillRect(hps, &rcl, SYSCLR_WINDOW);
        snprintf(szLine, sizeof szLine, "Hello from %s", szTitle);
        WinDrawText(hps, -1, szLine, &rcl, SYSCLR_WINDOWTEXT, SYSCLR_WINDOW, DT_CENTER | DT_VCENTER);
        WinEndPaint(hps);
        return 0;
    }
    case WM_ERASEBACKGROUND:
        return MRFROMLONG(TRUE);
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

static MRESULT EXPENTRY FrameSubclassProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_QUERYTRACKINFO) {
        PTRACKINFO pti = (PTRACKINFO)PVOIDFROMMP(mp2);
        pfnOldFrameProc(hwnd, msg, mp1, mp2);
        if (minTrackCx >= 0) {
            pti->ptlMinTrackSize.x = minTrackCx;
            pti->ptlMinTrackSize.y = minTrackCy;
        }
        if (maxTrackCx >= 0) {
            pti->ptlMaxTrackSize.x = maxTrackCx;
            pti->ptlMaxTrackSize.y = maxTrackCy;
        }
        return MRFROMLONG(TRUE);
    }
    return pfnOldFrameProc(hwnd, msg, mp1, mp2);
}

int main(int argc, char *argv[])
{
    HAB hab;
    HMQ hmq;
    QMSG qmsg;
    HWND hwndFrame, hwndClient;
    ULONG flFrame = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX | FCF_ICON | FCF_SHELLPOSITION |
                    FCF_TASKLIST;
    BOOL fPos = FALSE, fMinimized = FALSE;
    LONG x = 0, y = 0, cx = 0, cy = 0;
    ULONG fl;
    int i;

    for (i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--pos") == 0 && i + 4 < argc) {
            x = atol(argv[i + 1]);
            y = atol(argv[i + 2]);
            cx = atol(argv[i + 3]);
            cy = atol(argv[i + 4]);
            fPos = TRUE;
            i += 4;
        } else if (strcmp(argv[i], "--minimized") == 0) {
            fMinimized = TRUE;
        } else if (strcmp(argv[i], "--no-tasklist") == 0) {
            flFrame &= ~FCF_TASKLIST;
        } else if (strcmp(argv[i], "--min-track") == 0 && i + 2 < argc) {
            minTrackCx = atol(argv[i + 1]);
            minTrackCy = atol(argv[i + 2]);
            i += 2;
        } else if (strcmp(argv[i], "--max-track") == 0 && i + 2 < argc) {
            maxTrackCx = atol(argv[i + 1]);
            maxTrackCy = atol(argv[i + 2]);
            i += 2;
        } else if (argv[i][0] != '-') {
            strncpy(szTitle, argv[i], sizeof szTitle - 1);
        }
    }

    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    if (!hmq) {
        fprintf(stderr, "pmsample: no PM message queue (is DISPLAY set?)\n");
        return 1;
    }
    WinRegisterClass(hab, (PSZ) "PmSample", ClientWndProc, CS_SIZEREDRAW, 0);
    hwndFrame = WinCreateStdWindow(HWND_DESKTOP, 0, &flFrame, (PSZ) "PmSample", szTitle, 0, NULLHANDLE, 1,
                                   &hwndClient);
    if (!hwndFrame) {
        fprintf(stderr, "pmsample: cannot create the window\n");
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
        return 1;
    }
    if (minTrackCx >= 0 || maxTrackCx >= 0) pfnOldFrameProc = WinSubclassWindow(hwndFrame, FrameSubclassProc);

    fl = SWP_SHOW | SWP_ACTIVATE;
    if (fPos) fl |= SWP_MOVE | SWP_SIZE;
    if (fMinimized) fl |= SWP_MINIMIZE;
    WinSetWindowPos(hwndFrame, HWND_TOP, x, y, cx, cy, fl | SWP_ZORDER);
    printf("ready %lu %lu\n", (unsigned long)hwndFrame, (unsigned long)hwndClient);
    fflush(stdout);

    while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) WinDispatchMsg(hab, &qmsg);

    WinDestroyWindow(hwndFrame);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
