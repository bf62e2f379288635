// A PM program for the dialog tests. It prints what happens, one line each, and ends.
//   dialogprobe msgbox <style> <title> <text>
//       a message box with parent and owner HWND_DESKTOP as the process's only window;
//       prints "result <MBID>".
//   dialogprobe dialog
//       an owner window "Probe Owner", then the template dialog IDD_PROBE run modally with
//       WinDlgBox, with the dialog IDD_PAGE inside it as a notebook page would be; prints
//       "initdlg <create param> <id of mp1>", "control <id> <code> <check>" (and "page control"
//       for the inner dialog),
//       "command <id> <source>", "owner enabled <0|1>" (a message posted to the owner while the
//       dialog runs), "owner click" (button 1 on the owner), "result <n>" and, after the dialog,
//       "after enabled <0|1>".
//   dialogprobe quit
//       the same dialog with a WM_QUIT posted while it runs; prints "result <n>" and then
//       "quit kept" when the program's own WinGetMsg still sees the WM_QUIT.
#define INCL_WIN
#include <os2.h>

#include "probe.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static HWND hwndOwner;

static void say(const char *format, ...) __attribute__((format(printf, 1, 2)));
static void say(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::printf("\n");
    std::fflush(stdout);
}

static MRESULT EXPENTRY pageDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CONTROL) {
        say("page control %u %u %lu", SHORT1FROMMP(mp1), SHORT2FROMMP(mp1),
            (unsigned long)WinQueryButtonCheckstate(hwnd, SHORT1FROMMP(mp1)));
        return 0;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

static MRESULT EXPENTRY probeDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        say("initdlg %d %u", mp2 ? *(int *)PVOIDFROMMP(mp2) : -1, WinQueryWindowUShort(HWNDFROMMP(mp1), QWS_ID));
        WinPostMsg(hwndOwner, WM_USER, 0, 0);
        WinLoadDlg(hwnd, hwnd, pageDlgProc, NULLHANDLE, IDD_PAGE, NULL);
        return (MRESULT)FALSE;
    case WM_CONTROL:
        say("control %u %u %lu", SHORT1FROMMP(mp1), SHORT2FROMMP(mp1),
            (unsigned long)WinQueryButtonCheckstate(hwnd, SHORT1FROMMP(mp1)));
        return 0;
    case WM_COMMAND:
        say("command %u %u", SHORT1FROMMP(mp1), SHORT1FROMMP(mp2));
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    default:
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

static MRESULT EXPENTRY quitDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_INITDLG) WinPostQueueMsg(HMQ_CURRENT, WM_QUIT, 0, 0);
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

static MRESULT EXPENTRY ownerWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_USER:
        say("owner enabled %d", WinIsWindowEnabled(hwnd) ? 1 : 0);
        return 0;
    case WM_BUTTON1DOWN:
        say("owner click");
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_PAINT: {
        RECTL rcl;
        HPS hps = WinBeginPaint(hwnd, NULLHANDLE, NULL);
        WinQueryWindowRect(hwnd, &rcl);
        WinFillRect(hps, &rcl, CLR_DARKCYAN);
        WinEndPaint(hps);
        return 0;
    }
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

int main(int argc, char **argv)
{
    if (argc < 2) return 2;
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    if (!hmq) return 3;
    if (!std::strcmp(argv[1], "msgbox") && argc >= 5) {
        ULONG result = WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, argv[4], argv[3], 0, std::strtoul(argv[2], NULL, 0));
        say("result %lu", (unsigned long)result);
    } else if (!std::strcmp(argv[1], "dialog")) {
        WinRegisterClass(hab, (PSZ) "ProbeOwner", ownerWndProc, 0, 0);
        hwndOwner = WinCreateWindow(HWND_DESKTOP, (PSZ) "ProbeOwner", (PSZ) "Probe Owner", WS_VISIBLE, 20, 20, 200, 100,
                                    NULLHANDLE, HWND_TOP, 1, NULL, NULL);
        int param = 42;
        ULONG result = WinDlgBox(HWND_DESKTOP, hwndOwner, probeDlgProc, NULLHANDLE, IDD_PROBE, &param);
        say("result %lu", (unsigned long)result);
        say("after enabled %d", WinIsWindowEnabled(hwndOwner) ? 1 : 0);
        WinDestroyWindow(hwndOwner);
    } else if (!std::strcmp(argv[1], "quit")) {
        say("result %lu", (unsigned long)WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, quitDlgProc, NULLHANDLE, IDD_PROBE, NULL));
        QMSG qmsg;
        if (WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE) && qmsg.msg == WM_QUIT) say("quit kept");
    } else {
        return 2;
    }
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
