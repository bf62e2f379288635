/*
 * about.cpp - the About dialog's procedure.
 */
#include "pager/pagerwnd.h"

// Dismisses the box with TRUE on OK or Cancel and leaves other commands and messages to
// WinDefDlgProc.
MRESULT EXPENTRY aboutDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
        case DID_CANCEL:
            WinDismissDlg(hwnd, TRUE);
            return 0;
        }
        break;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
