// keyboard.cpp - the dialog keyboard interface: Tab and Shift+Tab between tab stops, the
// arrow keys inside a WS_GROUP group (checking auto radio buttons), Enter for the focus or
// default push button, Esc as DID_CANCEL, and mnemonics through WM_MATCHMNEMONIC.
#include "dialog/dialog.h"
#include "dialog/items.h"

#include "win/ops.h"
#include "win/runtime.h"

#include <algorithm>

namespace pmx::dialog {

namespace {

bool isAutoRadio(HWND hwnd)
{
    char cls[16];
    WinQueryClassName(hwnd, sizeof cls, cls);
    return std::string(cls) == "#3" && (WinQueryWindowULong(hwnd, QWL_STYLE) & BS_PRIMARYSTYLES) == BS_AUTORADIOBUTTON;
}

bool isNested(HWND hwndDlg) { return !win::Runtime::get().isDesktop(WinQueryWindow(hwndDlg, QW_PARENT)); }

// True when moving the focus from item to next (backwards with back) goes round the end.
bool wrapsAround(HWND hwndDlg, HWND item, HWND next, bool back)
{
    const std::vector<HWND> all = items(hwndDlg);
    const long from = indexIn(all, item), to = indexIn(all, next);
    if (from < 0 || to < 0) return false;
    return back ? to >= from : to <= from;
}

void focusItem(HWND item)
{
    if (item) WinSetFocus(HWND_DESKTOP, item);
}

// The push button Enter presses: the focus one, else the default one.
HWND enterButton(HWND hwndDlg, HWND focusItemHwnd)
{
    if (focusItemHwnd && (queryDlgCode(focusItemHwnd) & DLGC_PUSHBUTTON) && canFocus(focusItemHwnd)) return focusItemHwnd;
    for (HWND h : items(hwndDlg))
        if ((queryDlgCode(h) & DLGC_DEFAULT) && canFocus(h)) return h;
    return NULLHANDLE;
}

// A mnemonic: the first item after the focus (wrapping) that matches it.
bool matchMnemonic(HWND hwndDlg, HWND focusItemHwnd, USHORT chr)
{
    const std::vector<HWND> all = items(hwndDlg);
    if (all.empty()) return false;
    ULONG code = 0; // the dialog code of the item found
    const HWND h = nextAccepted(all, indexIn(all, focusItemHwnd), +1, [&](HWND candidate) {
        if (!WinSendMsg(candidate, WM_MATCHMNEMONIC, MPFROMSHORT(chr), nullptr)) return false;
        code = queryDlgCode(candidate);
        return (code & DLGC_STATIC) || canFocus(candidate);
    });
    if (!h) return false;
    if (code & DLGC_STATIC) {
        // A label gives the focus to the control after it.
        focusItem(WinEnumDlgItem(hwndDlg, h, EDI_NEXTTABITEM));
        return true;
    }
    const bool hadFocus = h == focusItemHwnd;
    if (!hadFocus) focusItem(h);
    if ((code & DLGC_PUSHBUTTON) || hadFocus) WinSendMsg(h, BM_CLICK, MPFROMSHORT(FALSE), nullptr);
    return true;
}

} // namespace

bool handleDialogKey(HWND hwndDlg, MPARAM mp1, MPARAM mp2)
{
    const USHORT fs = SHORT1FROMMP(mp1);
    if (fs & KC_KEYUP) return false;
    const HWND focus = WinQueryFocus(HWND_DESKTOP);
    const HWND item = itemOf(hwndDlg, focus);
    const bool shift = (fs & KC_SHIFT) != 0;
    if (fs & KC_VIRTUALKEY) {
        switch (SHORT2FROMMP(mp2)) {
        case VK_TAB:
        case VK_BACKTAB: {
            const bool back = SHORT2FROMMP(mp2) == VK_BACKTAB || shift;
            const HWND next = WinEnumDlgItem(hwndDlg, item, back ? EDI_PREVTABITEM : EDI_NEXTTABITEM);
            // A dialog inside another window (a notebook page) lets the focus leave it at its
            // last tab stop rather than wrap: the key goes on to its owner.
            if (isNested(hwndDlg) && wrapsAround(hwndDlg, item, next, back)) return false;
            focusItem(next);
            return true;
        }
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if (!item) return false;
            const bool back = SHORT2FROMMP(mp2) == VK_LEFT || SHORT2FROMMP(mp2) == VK_UP;
            const HWND next = WinEnumDlgItem(hwndDlg, item, back ? EDI_PREVGROUPITEM : EDI_NEXTGROUPITEM);
            if (next && next != item) {
                focusItem(next);
                if (isAutoRadio(next)) WinSendMsg(next, BM_CLICK, MPFROMSHORT(FALSE), nullptr);
            }
            return true;
        }
        case VK_NEWLINE:
        case VK_ENTER: {
            const HWND button = enterButton(hwndDlg, item);
            if (button) WinSendMsg(button, BM_CLICK, MPFROMSHORT(FALSE), nullptr);
            return button != NULLHANDLE;
        }
        case VK_ESC:
            // A dialog inside another window (a notebook page) leaves Esc to the dialog around
            // it, which it would otherwise hide from inside.
            if (isNested(hwndDlg)) return false;
            WinPostMsg(hwndDlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
            return true;
        default:
            break;
        }
    }
    const USHORT chr = SHORT1FROMMP(mp2);
    if (((fs & KC_CHAR) || (fs & KC_ALT)) && chr > ' ' && !(fs & KC_CTRL)) {
        // Without Alt, a control that takes typed text keeps its letters.
        if (!(fs & KC_ALT) && (queryDlgCode(item) & (DLGC_ENTRYFIELD | DLGC_MLE))) return false;
        return matchMnemonic(hwndDlg, item, chr);
    }
    return false;
}

} // namespace pmx::dialog

using namespace pmx::dialog;

extern "C" {

MRESULT APIENTRY WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    auto state = stateOf(hwndDlg);
    PFNWP frameProc = state && state->frameProc ? state->frameProc : WinDefWindowProc;
    switch (msg) {
    case WM_INITDLG:
        return MRFROMLONG(FALSE);
    case WM_COMMAND:
        WinDismissDlg(hwndDlg, SHORT1FROMMP(mp1));
        return 0;
    case WM_CLOSE:
        WinDismissDlg(hwndDlg, DID_CANCEL);
        return 0;
    case WM_CHAR:
        if (handleDialogKey(hwndDlg, mp1, mp2)) return MRFROMLONG(TRUE);
        return frameProc(hwndDlg, msg, mp1, mp2);
    case WM_DESTROY: {
        MRESULT r = frameProc(hwndDlg, msg, mp1, mp2);
        forget(hwndDlg);
        return r;
    }
    default:
        return frameProc(hwndDlg, msg, mp1, mp2);
    }
}

} // extern "C"
