// icontitle.cpp - the icon-title window ("#32765") under a minimized frame.
//
// A top-level PM window of the frame's process, owned by the frame, showing
// the frame's title in the icon-text colour over the desktop colour, as wide as
// its text. A click activates the frame, a double click
// restores it.
#include "frame/frame.h"

#include "win/runtime.h"

#include <algorithm>

namespace pmx::frame {

LONG iconTitleWidth(HWND title)
{
    const std::string text = recordText(title);
    LONG width = 8;
    if (HPS hps = WinGetPS(title)) {
        RECTL r{0, 0, 4096, 64};
        WinDrawText(hps, static_cast<LONG>(text.size()), const_cast<char *>(text.data()), &r, 0, 0,
                    DT_QUERYEXTENT | DT_LEFT);
        width = r.xRight - r.xLeft + 6;
        WinReleasePS(hps);
    }
    return std::clamp<LONG>(width, 8, 320);
}

MRESULT EXPENTRY iconTitleProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_PAINT: {
        RECTL r;
        HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
        WinQueryWindowRect(hwnd, &r);
        WinFillRect(hps, &r, SYSCLR_BACKGROUND);
        std::string text = recordText(hwnd);
        WinDrawText(hps, static_cast<LONG>(text.size()), text.data(), &r, SYSCLR_ICONTEXT, 0, DT_CENTER | DT_VCENTER);
        WinEndPaint(hps);
        return nullptr;
    }
    case WM_SETWINDOWPARAMS: {
        MRESULT r = WinDefWindowProc(hwnd, msg, mp1, mp2);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return r;
    }
    case WM_BUTTON1DOWN:
    case WM_BUTTON2DOWN:
    case WM_BUTTON3DOWN:
        if (auto w = pmx::win::Runtime::get().find(hwnd); w && isFrame(w->owner)) activate(w->owner);
        return MRFROMLONG(TRUE);
    case WM_BUTTON1DBLCLK:
        if (auto w = pmx::win::Runtime::get().find(hwnd); w && isFrame(w->owner))
            WinPostMsg(w->owner, WM_SYSCOMMAND, MPFROMSHORT(SC_RESTORE), MPFROM2SHORT(CMDSRC_OTHER, TRUE));
        return MRFROMLONG(TRUE);
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pmx::frame
