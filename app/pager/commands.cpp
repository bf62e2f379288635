/*
 * commands.cpp - the pager's menu commands and its closing: the About box,
 * the settings notebook and what it puts into force afterwards, the Window
 * Information dialog, recovering all windows, loading and saving the
 * configuration, minimizing and quitting; and on closing the question
 * whether to save, and the recovery of all windows when RecoverOnShutdown
 * is on.
 */
#include "pager/pagerwnd.h"

#include "config/configfile.h"
#include "dialogs/dialogs.h"
#include "pager/geometry.h"
#include "resources/resource.h"
#include "shared/pagermsg.h"
#include "state/state.h"
#include "switching/recovery.h"
#include "switching/viewrecord.h"
#include "system/system.h"

#define WPSWARNING  "Warning:  WPS not found, please change settings in notebook"
#define SAVEQUESTION "Warning:  configuration may have changed!\nSave configuration file?"

/* Looks for the WPS desktop window again; warns when it is held but gone. */
static VOID lookUpWps(BOOL bracket)
{
    hwndWps = findWpsWindow();
    if (hwndWps != NULLHANDLE || Settings.HoldWPS != 1)
        return;
    if (bracket)
        suspendFollowFocus();
    showMessage(WPSWARNING, MB_OK | MB_WARNING);
    if (bracket)
        resumeFollowFocus();
}

static VOID showDialog(PFNWP proc, ULONG id)
{
    suspendFollowFocus();
    WinDlgBox(HWND_DESKTOP, hwndClient, proc, NULLHANDLE, id, NULL);
    resumeFollowFocus();
}

/* The notebook, then what its settings change elsewhere, after OK and after
 * Cancel alike: the priority, the frame controls, the WPS window and (by
 * resumeFollowFocus) the hook library's parameters. */
static VOID configure(VOID)
{
    LONG delta;

    suspendFollowFocus();
    delta = (LONG)queryThreadPriority() - (LONG)startPriority;
    WinDlgBox(HWND_DESKTOP, hwndClient, settingsDlgProc, NULLHANDLE, IDD_SETTINGS, NULL);
    capDesktopsAndTell();
    if (Settings.Priority != delta)
        DosSetPriority(PRTYS_PROCESS, PRTYC_NOCHANGE, Settings.Priority - delta, 0);
    WinSendMsg(hwndClient, UM_FRAMECONTROLS, 0, 0);
    lookUpWps(FALSE);
    tellHeldHotkeys();
    resumeFollowFocus();
    /* The grid and the colours may have changed: the picture is drawn anew. */
    computeCells();
    WinPostMsg(hwndClient, UM_REDRAW, 0, 0);
}

static VOID loadConfiguration(VOID)
{
    LONG showTitlebar = Settings.ShowTitlebar;

    readConfig(programPath);
    suspendFollowFocus();
    capDesktopsAndTell();
    resumeFollowFocus();
    if (Settings.ShowTitlebar != showTitlebar)
        titlebarChanged = TRUE;
    WinSendMsg(hwndClient, UM_FRAMECONTROLS, 0, 0);
    lookUpWps(TRUE);
    suspendFollowFocus();
    tellHeldHotkeys();
    resumeFollowFocus();
    computeCells();
    WinPostMsg(hwndClient, UM_REDRAW, 0, 0);
}

VOID pagerCommand(MPARAM mp1)
{
    TID tid;

    switch (SHORT1FROMMP(mp1)) {
    case IDM_ABOUT:
        showDialog(aboutDlgProc, IDD_ABOUT);
        break;
    case IDM_CONFIGURE:
        configure();
        break;
    case IDM_WINDOWINFO:
        showDialog(windowInfoDlgProc, IDD_WINDOWINFO);
        break;
    case IDM_RECOVER:
        DosCreateThread(&tid, recoverAllWindowsThread, 0, CREATE_READY, WORKERSTACKSIZE);
        break;
    case IDM_LOADCONFIG:
        loadConfiguration();
        break;
    case IDM_SAVECONFIG:
        writeConfig();
        WinQueryWindowPos(hwndFrame, &savedFramePos);
        break;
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
    SWP swp;
    ULONG answer;

    if (WinQueryWindowPos(hwndFrame, &swp) &&
        (swp.x != savedFramePos.x || swp.y != savedFramePos.y || swp.cx != savedFramePos.cx ||
         swp.cy != savedFramePos.cy))
        configChanged = TRUE;

    if (configChanged) {
        suspendFollowFocus();
        answer = showMessage(SAVEQUESTION, MB_YESNOCANCEL | MB_WARNING);
        resumeFollowFocus();
        if (answer == MBID_YES)
            writeConfig();
        else if (answer != MBID_NO)
            return FALSE;
    }

    if (Settings.RecoverOnShutdown != 0) {
        recoverAllWindows();
        forgetView();
    }
    return TRUE;
}
