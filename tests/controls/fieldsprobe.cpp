// A PM program for the controls tests: the dialog IDD_CONTROLS run modally, printing what its
// controls tell it, one line each:
//   "ready", then "hwnd <id> <window>" for the controls the test looks at (the combo boxes'
//       lists as "hwnd <id>.list <window>")
//   "check <id> <code> <state>"       BN_CLICKED (1) / BN_DBLCLICKED (2) and the check state
//   "text <id> <text>"                EN_CHANGE with the field's text
//   "overflow <id>"                   EN_OVERFLOW
//   "focus <id>"                      EN_SETFOCUS, LN_SETFOCUS
//   "select <id> <index> <text>"      LN_SELECT with the selection
//   "enter <id>" / "scroll <id>"      LN_ENTER / LN_SCROLL
//   "combotext <id> <text>"           CBN_EFCHANGE with the combo box's text
//   "comboselect <id> <index> <text>" CBN_LBSELECT
//   "showlist <id>"                   CBN_SHOWLIST
//   "result <n>"                      when the dialog ends
#define INCL_WIN
#include <os2.h>

#include "fields.h"

#include <cstdarg>
#include <cstdio>
#include <initializer_list>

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

static const char *const listItems[] = {"Delta", "alpha", "Charlie", "bravo", "Echo", "Foxtrot", "Golf",
                                        "Hotel", "India", "Juliett", "Kilo", "Lima", "Mike", "November"};
static const char *const colorNames[] = {"White", "Black", "Blue", "Red", "Pink", "Green", "Cyan", "Yellow",
                                         "Dark Gray", "Dark Blue", "Dark Red", "Dark Pink", "Dark Green",
                                         "Dark Cyan", "Brown", "Pale Gray"};

static void showSelection(HWND hwnd, USHORT id, const char *what)
{
    char text[64] = "";
    const SHORT sel = SHORT1FROMMR(WinSendDlgItemMsg(hwnd, id, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0));
    if (sel >= 0) WinSendDlgItemMsg(hwnd, id, LM_QUERYITEMTEXT, MPFROM2SHORT(sel, sizeof text), MPFROMP(text));
    say("%s %u %d %s", what, id, sel, text);
}

static MRESULT EXPENTRY probeDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG: {
        for (const char *item : listItems)
            WinSendDlgItemMsg(hwnd, IDC_LIST, LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING), MPFROMP(item));
        for (const char *title : {"xclock", "Clock", "Notes"})
            WinSendDlgItemMsg(hwnd, IDC_STICKY, LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING), MPFROMP(title));
        for (const char *name : colorNames)
            WinSendDlgItemMsg(hwnd, IDC_COLOR, LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING), MPFROMP(name));
        const SHORT blue = SHORT1FROMMR(WinSendDlgItemMsg(hwnd, IDC_COLOR, LM_SEARCHSTRING,
                                                          MPFROM2SHORT(LSS_CASESENSITIVE, LIT_FIRST), MPFROMP("Blue")));
        WinSendDlgItemMsg(hwnd, IDC_COLOR, LM_SELECTITEM, MPFROMSHORT(blue), MPFROMSHORT(TRUE));
        WinEnableWindow(WinWindowFromID(hwnd, IDC_OFF), FALSE);
        for (USHORT id : {IDC_CHECK, IDC_OFF, IDC_AFTER, IDC_NAME, IDC_SHOWN, IDC_LIST, IDC_STICKY, IDC_COLOR})
            say("hwnd %u %lu", id, (unsigned long)WinWindowFromID(hwnd, id));
        for (USHORT id : {IDC_STICKY, IDC_COLOR})
            say("hwnd %u.list %lu", id, (unsigned long)WinWindowFromID(WinWindowFromID(hwnd, id), CBID_LIST));
        say("ready");
        return (MRESULT)FALSE;
    }
    case WM_CONTROL: {
        const USHORT id = SHORT1FROMMP(mp1), code = SHORT2FROMMP(mp1);
        char text[128] = "";
        switch (id) {
        case IDC_CHECK:
        case IDC_OFF:
        case IDC_AFTER:
            say("check %u %u %lu", id, code, (unsigned long)WinQueryButtonCheckstate(hwnd, id));
            break;
        case IDC_NAME:
        case IDC_SHOWN:
            if (code == EN_CHANGE) {
                WinQueryDlgItemText(hwnd, id, sizeof text, text);
                say("text %u %s", id, text);
            } else if (code == EN_OVERFLOW) {
                say("overflow %u", id);
            } else if (code == EN_SETFOCUS) {
                say("focus %u", id);
            }
            break;
        case IDC_LIST:
            if (code == LN_SELECT) showSelection(hwnd, id, "select");
            else if (code == LN_ENTER) say("enter %u", id);
            else if (code == LN_SCROLL) say("scroll %u", id);
            else if (code == LN_SETFOCUS) say("focus %u", id);
            break;
        case IDC_STICKY:
        case IDC_COLOR:
            if (code == CBN_EFCHANGE) {
                WinQueryDlgItemText(hwnd, id, sizeof text, text);
                say("combotext %u %s", id, text);
            } else if (code == CBN_LBSELECT) {
                showSelection(hwnd, id, "comboselect");
            } else if (code == CBN_SHOWLIST) {
                say("showlist %u", id);
            } else if (code == CBN_ENTER) {
                say("comboenter %u", id);
            }
            break;
        default:
            break;
        }
        return 0;
    }
    default:
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

int main()
{
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    if (!hmq) return 3;
    const ULONG result = WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, probeDlgProc, NULLHANDLE, IDD_CONTROLS, NULL);
    say("result %lu", (unsigned long)result);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
