/*
 * commands.cpp - the pager's menu commands and its closing.
 *
 * Minimize and Quit work; the dialogs, recovery and the configuration
 * commands come with their own parts of the program. Closing lets the close
 * go on.
 */
#include "pager/pagerwnd.h"

#include "resources/resource.h"
#include "state/state.h"

VOID pagerCommand(MPARAM mp1)
{
    switch (SHORT1FROMMP(mp1)) {
    case IDM_MINIMIZE:
        WinSetWindowPos(hwndFrame, NULLHANDLE, 0, 0, 0, 0, SWP_MINIMIZE);
        break;
    case IDM_QUIT:
        WinPostMsg(hwndClient, WM_CLOSE, 0, 0);
        break;
    }
}

BOOL pagerClose(VOID)
{
    return TRUE;
}
