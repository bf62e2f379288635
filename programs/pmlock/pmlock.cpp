// pmlock: locks the PM session (WinLockupSystem) until Enter or Esc is pressed, a given number
// of milliseconds has passed, or the program is told to end (SIGTERM).
//   pmlock [milliseconds]
#define INCL_WIN
#define INCL_DOS
#include <os2.h>

#include <csignal>
#include <cstdlib>

static HAB hab;
static volatile sig_atomic_t stopRequested = 0;

static void onTerm(int) { stopRequested = 1; }

int main(int argc, char **argv)
{
    hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    if (!hmq) return 1;
    std::signal(SIGTERM, onTerm);
    if (!WinLockupSystem(hab)) return 1;
    ULONG deadline = argc > 1 ? (ULONG)std::atol(argv[1]) : 0;
    ULONG waited = 0;
    QMSG qmsg;
    for (;;) {
        if (stopRequested || (deadline && waited >= deadline)) break;
        if (!WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) {
            DosSleep(20);
            waited += 20;
            continue;
        }
        if (qmsg.msg == WM_QUIT) break;
        if (qmsg.msg == WM_CHAR && !(SHORT1FROMMP(qmsg.mp1) & KC_KEYUP) &&
            (SHORT2FROMMP(qmsg.mp2) == VK_ESC || SHORT2FROMMP(qmsg.mp2) == VK_NEWLINE ||
             SHORT2FROMMP(qmsg.mp2) == VK_ENTER))
            break;
        WinDispatchMsg(hab, &qmsg);
    }
    WinUnlockSystem(hab, (PSZ) "");
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
