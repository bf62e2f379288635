/*
 * main.cpp - the program's entry point: start-up, the message loop and the
 * orderly shutdown, all on the main thread.
 */
#include <stdio.h>
#include <string.h>

#include "pager/pagerwnd.h"
#include "resources/resource.h"
#include "startup/startup.h"
#include "state/state.h"
#include "config/configfile.h"
#include "system/system.h"
#include "switching/edgemonitor.h"
#include "switching/switchworker.h"
#include "switching/viewrecord.h"
#include "windows/windowtable.h"
#include "shared/switchcmd.h"

/* The program's own full path: the first string of the process's command
 * block (the system puts the executable's full path there, however the
 * program was started), argument 0 when there is none. */
static VOID copyProgramPath(PCSZ arg0)
{
    PTIB ptib = NULL;
    PPIB ppib = NULL;
    PCSZ path = arg0;

    DosGetInfoBlocks(&ptib, &ppib);
    if (ppib != NULL && ppib->pib_pchcmd != NULL && ppib->pib_pchcmd[0] != '\0')
        path = ppib->pib_pchcmd;
    strncpy(programPath, path != NULL ? path : "", sizeof programPath - 1);
    programPath[sizeof programPath - 1] = '\0';
}

/* The value of an environment variable from the process's environment block,
 * or NULL. */
static PCSZ environmentValue(PCSZ name)
{
    PTIB ptib = NULL;
    PPIB ppib = NULL;
    size_t cchName = strlen(name);
    PCSZ entry;

    DosGetInfoBlocks(&ptib, &ppib);
    if (ppib == NULL || ppib->pib_pchenv == NULL)
        return NULL;
    for (entry = ppib->pib_pchenv; *entry != '\0'; entry += strlen(entry) + 1)
        if (strncmp(entry, name, cchName) == 0 && entry[cchName] == '=')
            return entry + cchName + 1;
    return NULL;
}

/* Without a PM session there is nothing to show a window on: say so on the
 * terminal, the way the program answers any system it cannot run on. */
static int noSession(VOID)
{
    PCSZ display = environmentValue("DISPLAY");

    printf("Get a real OS!\n");
    printf("Zevrindo needs OS/2 2.x and up.\n");
    if (display != NULL && display[0] != '\0')
        printf("Could not open the X display \"%s\".\n", display);
    else
        printf("Could not open an X display: DISPLAY is not set.\n");
    fflush(stdout);
    return 1;
}

/* Gives back the message queue and the anchor block and ends with status. */
static int endProgram(int status)
{
    WinDestroyMsgQueue(hmqMain);
    WinTerminate(hab);
    return status;
}

int main(int argc, char *argv[])
{
    QMSG qmsg;
    TID tid;
    int configResult;
    APIRET rc;
    BOOL openNotebook = FALSE;

    (void)argc;

    startPriority = queryThreadPriority();
    hab = WinInitialize(0);
    hmqMain = WinCreateMsgQueue(hab, 100);
    if (hab == NULLHANDLE || hmqMain == NULLHANDLE)
        return noSession();

    screenCx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    screenCy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    copyProgramPath(argv[0]);

    configResult = readConfig(programPath);
    if (configResult == CONFIG_CREATED) {
        WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, aboutDlgProc, NULLHANDLE, IDD_ABOUT, NULL);
        showMessage("New INI file created\nConfigure settings through the notebook",
                    MB_OK | MB_INFORMATION);
        openNotebook = TRUE;
    } else if (configResult == CONFIG_FAILED) {
        showMessage("Problems reading/creating INI file", MB_OK | MB_WARNING);
        return endProgram(1);
    }

    capDesktopsAndTell();

    rc = DosCreateMutexSem(SWITCHMUTEXNAME, &hmtxSwitch, 0, FALSE);
    if (rc == ERROR_DUPLICATE_NAME) {
        showMessage("Zevrindo is already running...", MB_OK | MB_WARNING);
        return endProgram(1);
    }
    if (rc != NO_ERROR) {
        /* Without its name the program cannot tell whether another instance
         * runs: it does not start rather than run twice. */
        CHAR text[160];

        snprintf(text, sizeof text,
                 "Cannot create the semaphore %s (error %lu)\n"
                 "Zevrindo cannot make sure that it runs only once and does not start",
                 SWITCHMUTEXNAME, (unsigned long)rc);
        showMessage(text, MB_OK | MB_WARNING);
        return endProgram(1);
    }
    DosCreateMutexSem(WINDOWLISTMUTEXNAME, &hmtxWindowList, 0, FALSE);

    if (Settings.Priority != 0)
        DosSetPriority(PRTYS_PROCESS, PRTYC_NOCHANGE, Settings.Priority, 0);

    hwndWps = findWpsWindow();
    if (hwndWps == NULLHANDLE && Settings.HoldWPS == 1)
        showMessage("Warning:  WPS not found, please change settings in notebook",
                    MB_OK | MB_WARNING);

    checkPaging();
    windowCount = 0;
    scanAllWindows();
    placeView();

    DosCreateQueue(&hqSwitch, QUE_FIFO | QUE_NOCONVERT_ADDRESS, SWITCHQUEUENAME);
    DosCreateThread(&tid, switchWorker, 0, CREATE_READY, WORKERSTACKSIZE);
    DosCreateThread(&tid, edgeMonitor, 0, CREATE_READY, WORKERSTACKSIZE);

    if (createPagerWindow()) {
        placePagerFrame(hwndFrame);
        computePagerCells();
    }

    if (bindHooks() == HOOKS_BOUND) {
        tellHeldHotkeys();
        /* Posted only now, so that the message box of a missing hook library
         * does not open the notebook on its way out. */
        if (openNotebook && hwndClient != NULLHANDLE)
            WinPostMsg(hwndClient, WM_COMMAND, MPFROMSHORT(IDM_CONFIGURE), 0);
        while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0))
            WinDispatchMsg(hab, &qmsg);
        releaseHooks();
    }

    DosCloseQueue(hqSwitch);
    DosCloseMutexSem(hmtxWindowList);
    DosCloseMutexSem(hmtxSwitch);
    WinDestroyWindow(hwndFrame);
    return endProgram(0);
}
