/*
 * pagerwnd.h - the pager client window's procedure, and the About dialog's.
 */
#ifndef ZEVRINDO_PAGERWND_H
#define ZEVRINDO_PAGERWND_H

#include <os2.h>

/* Window procedure of the class "Zevrindo", the pager client. */
MRESULT EXPENTRY pagerWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/* Dialog procedure of the About box (IDD_ABOUT): OK and Esc dismiss it. */
MRESULT EXPENTRY aboutDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

#endif
