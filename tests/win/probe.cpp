// A plain PM program for the window-manager tests: one top-level window of its own class at the
// PM position given on the command line; it prints what it receives, one line each:
//   "user <msg> <mp1> <mp2>" for WM_USER messages, "char <fs> <scan> <chr> <vkey>" for WM_CHAR.
// With "install <hwnd>" after the geometry it also installs the input and send-message hooks
// of testhooks.so system-wide, reporting to that window.
#define INCL_WIN
#define INCL_DOS
#include <os2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

static MRESULT EXPENTRY probeWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CHAR:
        std::printf("char %u %u %u %u\n", SHORT1FROMMP(mp1), CHAR4FROMMP(mp1), SHORT1FROMMP(mp2), SHORT2FROMMP(mp2));
        std::fflush(stdout);
        return MRFROMLONG(TRUE);
    case WM_PAINT: {
        HPS hps = WinBeginPaint(hwnd, NULLHANDLE, NULL);
        RECTL rcl;
        WinQueryWindowRect(hwnd, &rcl);
        WinFillRect(hps, &rcl, CLR_DARKCYAN);
        WinEndPaint(hps);
        return 0;
    }
    default:
        if (msg >= WM_USER && msg < WM_USER + 0x100) {
            std::printf("user %lu %lu %lu\n", (unsigned long)msg, (unsigned long)LONGFROMMP(mp1),
                        (unsigned long)LONGFROMMP(mp2));
            std::fflush(stdout);
            return 0;
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

int main(int argc, char **argv)
{
    if (argc < 6) return 2;
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    if (!hmq) return 3;
    WinRegisterClass(hab, (PSZ) "ProbeWin", probeWndProc, 0, 0);
    HWND hwnd = WinCreateWindow(HWND_DESKTOP, (PSZ) "ProbeWin", argv[1], WS_VISIBLE, std::atol(argv[2]),
                                std::atol(argv[3]), std::atol(argv[4]), std::atol(argv[5]), NULLHANDLE, HWND_TOP,
                                1, NULL, NULL);
    if (!hwnd) return 4;
    WinSetFocus(HWND_DESKTOP, hwnd);
    if (argc >= 8 && std::strcmp(argv[6], "install") == 0) {
        HMODULE hmod = NULLHANDLE;
        PFN set = NULL, input = NULL, send = NULL;
        CHAR fail[260];
        if (DosLoadModule(fail, sizeof fail, "testhooks", &hmod) != NO_ERROR ||
            DosQueryProcAddr(hmod, 0, "SETTARGET", &set) != NO_ERROR ||
            DosQueryProcAddr(hmod, 0, "TESTINPUTHOOK", &input) != NO_ERROR ||
            DosQueryProcAddr(hmod, 0, "TESTSENDHOOK", &send) != NO_ERROR)
            return 5;
        ((VOID (*)(HWND, ULONG))(void (*)())set)(std::strtoul(argv[7], NULL, 10), 0);
        if (!WinSetHook(hab, NULLHANDLE, HK_INPUT, input, hmod) || !WinSetHook(hab, NULLHANDLE, HK_SENDMSG, send, hmod))
            return 6;
    }
    std::printf("ready %lu\n", (unsigned long)hwnd);
    std::fflush(stdout);
    QMSG qmsg;
    while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) WinDispatchMsg(hab, &qmsg);
    WinDestroyWindow(hwnd);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
