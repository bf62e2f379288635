/* pmmany - many PM windows in one process, for measuring desk changes.
 *
 *   pmmany count [columns rows]
 *
 * Creates count standard frames titled "Window 1" to "Window <count>", with
 * switch-list entries, spread round-robin over the desks of a columns by rows
 * (default 3 by 3) virtual desktop whose top-left desk is on screen: the first
 * window on the screen, the second on the desk to its right, and so on.
 * Prints "ready <count>" on standard output once all are shown; ends when
 * it is terminated or its last window is closed.
 */
#define INCL_WIN
#include <os2.h>

#include <stdio.h>
#include <stdlib.h>

#define MAX_FRAMES  256
#define FRAME_CX    200
#define FRAME_CY    120
#define LEFT_MARGIN 240   /* keeps the windows of the screen clear of the pager */

static ULONG openFrames = 0;

static MRESULT EXPENTRY ManyWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_PAINT: {
        RECTL rcl;
        HPS hps = WinBeginPaint(hwnd, NULLHANDLE, NULL);
        WinQueryWindowRect(hwnd, &rcl);
        WinFillRect(hps, &rcl, SYSCLR_WINDOW);
        WinEndPaint(hps);
        return 0;
    }
    case WM_ERASEBACKGROUND:
        return MRFROMLONG(TRUE);
    case WM_CLOSE:
        WinDestroyWindow(WinQueryWindow(hwnd, QW_PARENT));
        if (--openFrames == 0)
            WinPostMsg(hwnd, WM_QUIT, 0, 0);
        return 0;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

int main(int argc, char *argv[])
{
    HAB hab;
    HMQ hmq;
    QMSG qmsg;
    HWND hwndClient;
    HWND hwndFrame;
    ULONG flFrame;
    LONG count, columns = 3, rows = 3;
    LONG screenCx, screenCy;
    LONG i, desk, slot, x, y;
    CHAR title[32];

    count = argc > 1 ? atol(argv[1]) : 0;
    if (argc > 3) {
        columns = atol(argv[2]);
        rows = atol(argv[3]);
    }
    if (count < 1 || count > MAX_FRAMES || columns < 1 || rows < 1) {
        fprintf(stderr, "usage: pmmany count [columns rows], count 1 to %d\n", MAX_FRAMES);
        return 2;
    }

    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    if (hmq == NULLHANDLE) {
        fprintf(stderr, "pmmany: no PM message queue (is DISPLAY set?)\n");
        return 1;
    }
    screenCx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    screenCy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    WinRegisterClass(hab, (PSZ) "PmMany", ManyWndProc, CS_SIZEREDRAW, 0);

    for (i = 0; i < count; i++) {
        desk = i % (columns * rows);
        slot = i / (columns * rows);
        /* Lower-left corner in PM screen coordinates: desk columns to the
         * right of the screen, desk rows below it. */
        x = (desk % columns) * screenCx + LEFT_MARGIN + (slot % 5) * (FRAME_CX / 2);
        y = screenCy - (desk / columns) * screenCy - FRAME_CY - 40 - (slot / 5 % 5) * (FRAME_CY);
        snprintf(title, sizeof title, "Window %ld", (long)(i + 1));
        flFrame = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_TASKLIST;
        hwndFrame = WinCreateStdWindow(HWND_DESKTOP, 0, &flFrame, (PSZ) "PmMany", title, 0,
                                       NULLHANDLE, 0, &hwndClient);
        if (hwndFrame == NULLHANDLE) {
            fprintf(stderr, "pmmany: cannot create window %ld\n", (long)(i + 1));
            continue;
        }
        WinSetWindowPos(hwndFrame, HWND_TOP, x, y, FRAME_CX, FRAME_CY,
                        SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);
        openFrames++;
    }
    printf("ready %lu\n", (unsigned long)openFrames);
    fflush(stdout);

    while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0))
        WinDispatchMsg(hab, &qmsg);

    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
