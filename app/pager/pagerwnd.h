/*
 * pagerwnd.h - the pager client window: its procedure, the follow-focus
 * bracket around everything the pager does itself, the command and closing
 * handling, and the About dialog's procedure.
 */
#ifndef ZEVRINDO_PAGERWND_H
#define ZEVRINDO_PAGERWND_H

#include <os2.h>

#define PAGERFRAMEFLAGS (FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON | \
                         FCF_TASKLIST | FCF_ICON)  /* 0x481B */

/* Window procedure of the class "Zevrindo", the pager client. */
MRESULT EXPENTRY pagerWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/* Dialog procedure of the About box (IDD_ABOUT): OK and Esc dismiss it. */
MRESULT EXPENTRY aboutDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/* INITHOOKS with the current settings but follow-focus off, and with all
 * current settings again; nothing while the hook library is not bound. */
VOID suspendFollowFocus(VOID);
VOID resumeFollowFocus(VOID);

/* WM_COMMAND of the popup and system menus (command in the low 16 bits of
 * mp1); unknown commands are ignored. */
VOID pagerCommand(MPARAM mp1);

/* WM_CLOSE: TRUE when the close goes on (the caller then passes it to
 * WinDefWindowProc). */
BOOL pagerClose(VOID);

#endif
