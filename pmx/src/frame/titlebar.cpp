// titlebar.cpp - the title bar control (WC_TITLEBAR, "#9").
//
// Shows its frame's text, highlighted while the frame is active (TBM_SETHILITE,
// which the frame sends on WM_ACTIVATE). Button 1 down activates the frame and
// asks it to move itself (WM_TRACKFRAME TF_MOVE); a double click maximizes or
// restores. The text lives in the frame only, so that the frame alone carries
// the title on the X side.
#include "frame/frame.h"

#include "win/runtime.h"

#include <cstring>

namespace pmx::frame {

namespace {

constexpr LONG kHiliteWord = 0; // QWL_USER: TRUE while highlighted

std::string frameText(HWND titleBar) { return recordText(frameOf(titleBar)); }

void paint(HWND hwnd)
{
    const bool hilite = WinQueryWindowULong(hwnd, kHiliteWord) != 0;
    RECTL r;
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    WinQueryWindowRect(hwnd, &r);
    WinFillRect(hps, &r, hilite ? SYSCLR_ACTIVETITLE : SYSCLR_INACTIVETITLE);
    // A light top and a dark bottom edge, as PM's title bar has.
    fillBox(hps, r.xLeft, r.yTop - 1, r.xRight, r.yTop, SYSCLR_BUTTONLIGHT);
    fillBox(hps, r.xLeft, r.yBottom, r.xRight, r.yBottom + 1, SYSCLR_BUTTONDARK);
    std::string text = frameText(hwnd);
    RECTL t{r.xLeft + 2, r.yBottom + 1, r.xRight - 2, r.yTop - 1};
    WinDrawText(hps, static_cast<LONG>(text.size()), text.data(), &t,
                hilite ? SYSCLR_ACTIVETITLETEXT : SYSCLR_INACTIVETITLETEXT, 0, DT_CENTER | DT_VCENTER);
    WinEndPaint(hps);
}

} // namespace

MRESULT EXPENTRY titleBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CREATE:
        WinSetWindowULong(hwnd, kHiliteWord, FALSE);
        return nullptr;
    case WM_PAINT:
        paint(hwnd);
        return nullptr;
    case TBM_SETHILITE: {
        const ULONG on = SHORT1FROMMP(mp1) ? TRUE : FALSE;
        if (WinQueryWindowULong(hwnd, kHiliteWord) != on) {
            WinSetWindowULong(hwnd, kHiliteWord, on);
            WinInvalidateRect(hwnd, nullptr, FALSE);
        }
        return MRFROMLONG(TRUE);
    }
    case TBM_QUERYHILITE:
        return MRFROMLONG(WinQueryWindowULong(hwnd, kHiliteWord));
    case WM_BUTTON1DOWN:
        if (HWND frame = frameOf(hwnd)) {
            activate(frame);
            WinSendMsg(frame, WM_TRACKFRAME, MPFROMSHORT(TF_MOVE), nullptr);
        }
        return MRFROMLONG(TRUE);
    case WM_BUTTON1DBLCLK:
        if (HWND frame = frameOf(hwnd)) {
            auto f = pmx::win::Runtime::get().find(frame);
            const bool canMax = f && (f->frameFlags & FCF_MAXBUTTON);
            if (f && (f->maximized || canMax))
                WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(f->maximized ? SC_RESTORE : SC_MAXIMIZE),
                           MPFROM2SHORT(CMDSRC_OTHER, TRUE));
        }
        return MRFROMLONG(TRUE);
    case WM_SETWINDOWPARAMS: {
        // The title bar's text is its frame's.
        auto *wp = static_cast<PWNDPARAMS>(PVOIDFROMMP(mp1));
        if (wp && (wp->fsStatus & WPM_TEXT)) WinSetWindowText(frameOf(hwnd), wp->pszText);
        return MRFROMLONG(TRUE);
    }
    case WM_QUERYWINDOWPARAMS: {
        auto *wp = static_cast<PWNDPARAMS>(PVOIDFROMMP(mp1));
        if (!wp) return MRFROMLONG(FALSE);
        const std::string text = frameText(hwnd);
        if (wp->fsStatus & WPM_CCHTEXT) wp->cchText = static_cast<ULONG>(text.size());
        if (wp->fsStatus & WPM_TEXT && wp->pszText && wp->cchText) {
            const size_t n = std::min<size_t>(text.size(), wp->cchText - 1);
            std::memcpy(wp->pszText, text.data(), n);
            wp->pszText[n] = '\0';
        }
        return MRFROMLONG(TRUE);
    }
    default:
        return controlDefault(hwnd, msg, mp1, mp2);
    }
}

} // namespace pmx::frame
