// minmax_buttons.cpp - the min/max control (FID_MINMAX): the frame's buttons
// for SC_HIDE, SC_MINIMIZE, SC_MAXIMIZE/SC_RESTORE and SC_CLOSE.
//
// A button acts when button 1 goes up over the button it went down on: it posts
// WM_SYSCOMMAND to the frame, which does the rest. The maximize button turns
// into a restore button while the frame is maximized, the minimize button while
// it is minimized.
#include "frame/frame.h"

#include "win/runtime.h"

namespace pmx::frame {

namespace {

constexpr LONG kPressedWord = 0; // QWL_USER: index of the pressed button + 1, 0 = none

LONG buttonAt(HWND hwnd, LONG x)
{
    const LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXMINMAXBUTTON);
    const LONG n = static_cast<LONG>(minMaxButtons(frameOf(hwnd)).size());
    const LONG i = cx > 0 ? x / cx : -1;
    return x >= 0 && i < n ? i : -1;
}

void drawGlyph(HPS hps, USHORT sc, const RECTL &r, LONG shift)
{
    const LONG w = r.xRight - r.xLeft, h = r.yTop - r.yBottom;
    const LONG l = r.xLeft + w / 4 + shift, b = r.yBottom + h / 4 - shift;
    const LONG rr = r.xRight - w / 4 + shift, t = r.yTop - h / 4 - shift;
    const LONG ink = SYSCLR_BUTTONDEFAULT;
    auto frameBox = [&](LONG x0, LONG y0, LONG x1, LONG y1) {
        fillBox(hps, x0, y0, x1, y0 + 1, ink);
        fillBox(hps, x0, y1 - 1, x1, y1, ink);
        fillBox(hps, x0, y0, x0 + 1, y1, ink);
        fillBox(hps, x1 - 1, y0, x1, y1, ink);
    };
    switch (sc) {
    case SC_MINIMIZE: // a small square at the bottom
        frameBox(l + (rr - l) / 3, b, rr - (rr - l) / 3, b + (t - b) / 3);
        break;
    case SC_MAXIMIZE: // a large square with a thick top
        frameBox(l, b, rr, t);
        fillBox(hps, l, t - 3, rr, t, ink);
        break;
    case SC_RESTORE: // two overlapping squares
        frameBox(l + 3, b + 3, rr, t);
        frameBox(l, b, rr - 3, t - 3);
        break;
    case SC_HIDE: // a bar at the bottom
        fillBox(hps, l, b, rr, b + 2, ink);
        break;
    case SC_CLOSE: // a cross
        for (LONG i = 0; i < rr - l && i < t - b; ++i) {
            fillBox(hps, l + i, b + i, l + i + 2, b + i + 1, ink);
            fillBox(hps, rr - i - 2, b + i, rr - i, b + i + 1, ink);
        }
        break;
    default:
        break;
    }
}

void paint(HWND hwnd)
{
    const LONG cxButton = WinQuerySysValue(HWND_DESKTOP, SV_CXMINMAXBUTTON);
    const LONG pressed = static_cast<LONG>(WinQueryWindowULong(hwnd, kPressedWord)) - 1;
    RECTL all;
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    WinQueryWindowRect(hwnd, &all);
    WinFillRect(hps, &all, SYSCLR_BUTTONMIDDLE);
    const auto buttons = minMaxButtons(frameOf(hwnd));
    for (size_t i = 0; i < buttons.size(); ++i) {
        RECTL r{static_cast<LONG>(i) * cxButton, all.yBottom, static_cast<LONG>(i + 1) * cxButton, all.yTop};
        const bool down = static_cast<LONG>(i) == pressed;
        drawButtonFace(hps, r, down);
        drawGlyph(hps, buttons[i], r, down ? 1 : 0);
    }
    WinEndPaint(hps);
}

} // namespace

std::vector<USHORT> minMaxButtons(HWND frame)
{
    auto f = pmx::win::Runtime::get().find(frame);
    if (!f) return {};
    const ULONG fcf = f->frameFlags;
    std::vector<USHORT> out;
    if ((fcf & FCF_HIDEBUTTON) == FCF_HIDEBUTTON) out.push_back(SC_HIDE);
    if (fcf & FCF_MINBUTTON) out.push_back(f->minimized ? SC_RESTORE : SC_MINIMIZE);
    if (fcf & FCF_MAXBUTTON) out.push_back(f->maximized ? SC_RESTORE : SC_MAXIMIZE);
    if ((fcf & FCF_CLOSEBUTTON) == FCF_CLOSEBUTTON) out.push_back(SC_CLOSE);
    return out;
}

MRESULT EXPENTRY minMaxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_PAINT:
        paint(hwnd);
        return nullptr;
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK: {
        HWND frame = frameOf(hwnd);
        if (frame) activate(frame);
        const LONG i = buttonAt(hwnd, static_cast<SHORT>(SHORT1FROMMP(mp1)));
        WinSetWindowULong(hwnd, kPressedWord, static_cast<ULONG>(i + 1));
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return MRFROMLONG(TRUE);
    }
    case WM_BUTTON1UP: {
        const LONG pressed = static_cast<LONG>(WinQueryWindowULong(hwnd, kPressedWord)) - 1;
        if (pressed < 0) return MRFROMLONG(TRUE);
        WinSetWindowULong(hwnd, kPressedWord, 0);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        const SHORT y = static_cast<SHORT>(SHORT2FROMMP(mp1));
        SWP swp;
        WinQueryWindowPos(hwnd, &swp);
        if (buttonAt(hwnd, static_cast<SHORT>(SHORT1FROMMP(mp1))) != pressed || y < 0 || y >= swp.cy)
            return MRFROMLONG(TRUE);
        HWND frame = frameOf(hwnd);
        const auto buttons = minMaxButtons(frame);
        if (frame && pressed < static_cast<LONG>(buttons.size()))
            WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(buttons[static_cast<size_t>(pressed)]),
                       MPFROM2SHORT(CMDSRC_MENU, TRUE));
        return MRFROMLONG(TRUE);
    }
    default:
        return controlDefault(hwnd, msg, mp1, mp2);
    }
}

} // namespace pmx::frame
