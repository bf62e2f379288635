/*
 * pagermsg.h - the private messages posted to the pager client window.
 *
 * The hook library (from inside other processes), the switch worker and the
 * pager itself tell the main thread about events by posting these to
 * hwndClient. mp1 and mp2 carry plain 32-bit values, never pointers.
 */
#ifndef ZEVRINDO_PAGERMSG_H
#define ZEVRINDO_PAGERMSG_H

#include <os2.h>

#define UM_REDRAW        (WM_USER + 0)  /* 0, 0: draw the miniature anew */
#define UM_FRAMECONTROLS (WM_USER + 1)  /* 0, 0: detach/attach the frame controls */
#define UM_LOCKUP        (WM_USER + 2)  /* 1 lockup begun / 0 ended, 0 */
#define UM_WINDOWLIFE    (WM_USER + 3)  /* HWND, 1 created / 2 destroyed */
#define UM_RESCAN        (WM_USER + 4)  /* 0, 0: classify WK_RESCAN entries again */
#define UM_ACTIVATE      (WM_USER + 5)  /* HWND, 0: activate that window */
#define UM_SWITCHCMD     (WM_USER + 6)  /* SwitchCommand word, 0: into the switch queue */

#endif
