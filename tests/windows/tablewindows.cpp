// A PM program that puts top-level windows of its own on the desktop for the window-table
// tests. Each argument is one window, "text", "text|switch title" or "text|switch title|class";
// a window gets a switch-list entry only when a switch title is given (an empty one takes the
// text). "--many N PREFIX" adds N small windows "PREFIX0" ... in creation order. Prints
// "ready" once all exist. WM_USER posted to a window gives it a switch-list entry titled as
// its text.
#include <os2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

static HSWITCH addSwitchEntry(HWND hwnd, const char *title)
{
    SWCNTRL swctl;
    std::memset(&swctl, 0, sizeof swctl);
    swctl.hwnd = hwnd;
    swctl.uchVisibility = SWL_VISIBLE;
    swctl.fbJump = SWL_JUMPABLE;
    std::snprintf(swctl.szSwtitle, sizeof swctl.szSwtitle, "%s", title);
    return WinAddSwitchEntry(&swctl);
}

static MRESULT EXPENTRY tableWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_USER) {
        char text[64] = "";
        WinQueryWindowText(hwnd, sizeof text, text);
        addSwitchEntry(hwnd, text);
        return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

static HWND createWindow(HAB hab, const std::string &cls, const std::string &text, int n)
{
    static std::vector<std::string> registered;
    bool known = false;
    for (const auto &c : registered)
        known = known || c == cls;
    if (!known) {
        WinRegisterClass(hab, const_cast<PSZ>(cls.c_str()), tableWndProc, 0, 0);
        registered.push_back(cls);
    }
    return WinCreateWindow(HWND_DESKTOP, const_cast<PSZ>(cls.c_str()), const_cast<PSZ>(text.c_str()),
                           WS_VISIBLE, 20 + (n % 30) * 30, 20 + (n / 30) * 25, 60, 40, NULLHANDLE,
                           HWND_TOP, 1, NULL, NULL);
}

int main(int argc, char **argv)
{
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    if (!hmq)
        return 3;
    int n = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--many") == 0 && i + 2 < argc) {
            int count = std::atoi(argv[i + 1]);
            std::string prefix = argv[i + 2];
            for (int k = 0; k < count; ++k)
                if (!createWindow(hab, "TableMany", prefix + std::to_string(k), n++))
                    return 4;
            i += 2;
            continue;
        }
        std::string arg = argv[i];
        size_t bar = arg.find('|');
        std::string text = arg.substr(0, bar);
        std::string rest = bar == std::string::npos ? "" : arg.substr(bar + 1);
        size_t bar2 = rest.find('|');
        std::string title = rest.substr(0, bar2);
        std::string cls = bar2 == std::string::npos ? "TableWindow" : rest.substr(bar2 + 1);
        HWND hwnd = createWindow(hab, cls, text, n++);
        if (!hwnd)
            return 4;
        if (bar != std::string::npos)
            addSwitchEntry(hwnd, title.empty() ? text.c_str() : title.c_str());
    }
    std::printf("ready\n");
    std::fflush(stdout);
    QMSG qmsg;
    while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0))
        WinDispatchMsg(hab, &qmsg);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
