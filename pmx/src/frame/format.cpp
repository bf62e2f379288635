// format.cpp - the frame formatting protocol and frame/client rectangles.
//
// On WM_SIZE and WM_UPDATEFRAME the frame asks itself WM_QUERYFRAMECTLCOUNT,
// fills that many SWPs with WM_FORMATFRAME (the client first gets the chance
// to do it) and applies them with WinSetMultWindowPos. The default layout puts
// the system menu, title bar and min/max buttons in one row at the top, the
// menu under it, the scroll bars at the right and bottom and the client in the
// rest; SWPs come in FID order with the client last. Only controls that are
// children of the frame take part: one moved to HWND_OBJECT leaves its room to
// the client.
#include "frame/frame.h"

#include "win/managed.h"
#include "win/runtime.h"

#include <algorithm>

namespace pmx::frame {

namespace {

constexpr USHORT kControlIds[] = {FID_SYSMENU, FID_TITLEBAR, FID_MINMAX, FID_MENU,
                                  FID_VERTSCROLL, FID_HORZSCROLL, FID_CLIENT};

SWP placed(HWND hwnd, LONG left, LONG bottom, LONG right, LONG top)
{
    SWP s{};
    s.fl = SWP_MOVE | SWP_SIZE | SWP_SHOW;
    s.x = left;
    s.y = bottom;
    s.cx = std::max<LONG>(right - left, 0);
    s.cy = std::max<LONG>(top - bottom, 0);
    s.hwnd = hwnd;
    return s;
}

// The frame rectangle minus the border, as the frame passes it to WM_FORMATFRAME.
RECTL insideBorder(HWND frame, LONG left, LONG bottom, LONG right, LONG top)
{
    const POINTL b = borderSize(frame);
    return RECTL{left + b.x, bottom + b.y, right - b.x, top - b.y};
}

// Room for the SWPs WM_FORMATFRAME fills: WM_QUERYFRAMECTLCOUNT of them, and more as a
// guard against formatting code that writes one SWP too many.
std::vector<SWP> formatRoom(HWND frame)
{
    const LONG count = std::max<LONG>(SHORT1FROMMR(WinSendMsg(frame, WM_QUERYFRAMECTLCOUNT, nullptr, nullptr)), 0);
    return std::vector<SWP>(static_cast<size_t>(count) + 8, SWP{});
}

} // namespace

POINTL borderSize(HWND frame)
{
    POINTL b{0, 0};
    WinSendMsg(frame, WM_QUERYBORDERSIZE, MPFROMP(&b), nullptr);
    return b;
}

POINTL defaultBorderSize(HWND frame)
{
    auto f = pmx::win::Runtime::get().find(frame);
    if (f && f->borderSizeSet) return f->borderSize;
    const ULONG fcf = f ? f->frameFlags : 0;
    if (fcf & FCF_SIZEBORDER)
        return POINTL{WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER), WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER)};
    if (fcf & FCF_DLGBORDER)
        return POINTL{WinQuerySysValue(HWND_DESKTOP, SV_CXDLGFRAME), WinQuerySysValue(HWND_DESKTOP, SV_CYDLGFRAME)};
    if (fcf & FCF_BORDER)
        return POINTL{WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER), WinQuerySysValue(HWND_DESKTOP, SV_CYBORDER)};
    return POINTL{0, 0};
}

void setBorderSize(HWND frame, LONG cx, LONG cy)
{
    auto f = pmx::win::Runtime::get().find(frame);
    if (!f) return;
    f->borderSizeSet = true;
    f->borderSize = POINTL{std::max<LONG>(cx, 0), std::max<LONG>(cy, 0)};
}

LONG defaultControlCount(HWND frame)
{
    LONG n = 0;
    for (USHORT id : kControlIds)
        if (WinWindowFromID(frame, id)) ++n;
    return std::max<LONG>(n, 1);
}

ULONG defaultFormat(HWND frame, PSWP aswp, PRECTL prclClient)
{
    if (!aswp || !prclClient) return 0;
    RECTL r = *prclClient;
    const HWND sysMenu = WinWindowFromID(frame, FID_SYSMENU);
    const HWND titleBar = WinWindowFromID(frame, FID_TITLEBAR);
    const HWND minMax = WinWindowFromID(frame, FID_MINMAX);
    const HWND menu = WinWindowFromID(frame, FID_MENU);
    const HWND vert = WinWindowFromID(frame, FID_VERTSCROLL);
    const HWND horz = WinWindowFromID(frame, FID_HORZSCROLL);
    const HWND client = WinWindowFromID(frame, FID_CLIENT);
    const LONG cyTitle = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
    const LONG cxButton = WinQuerySysValue(HWND_DESKTOP, SV_CXMINMAXBUTTON);

    ULONG n = 0;
    if (sysMenu || titleBar || minMax) {
        const LONG rowBottom = r.yTop - cyTitle;
        const LONG sysRight = sysMenu ? std::min(r.xLeft + cyTitle, r.xRight) : r.xLeft;
        const LONG mmWidth = minMax ? cxButton * static_cast<LONG>(minMaxButtons(frame).size()) : 0;
        const LONG mmLeft = std::max(r.xRight - mmWidth, sysRight);
        if (sysMenu) aswp[n++] = placed(sysMenu, r.xLeft, rowBottom, sysRight, r.yTop);
        if (titleBar) aswp[n++] = placed(titleBar, sysRight, rowBottom, mmLeft, r.yTop);
        if (minMax) aswp[n++] = placed(minMax, mmLeft, rowBottom, r.xRight, r.yTop);
        r.yTop = rowBottom;
    }
    if (menu) {
        const LONG cyMenu = WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
        aswp[n++] = placed(menu, r.xLeft, r.yTop - cyMenu, r.xRight, r.yTop);
        r.yTop -= cyMenu;
    }
    const LONG cxV = vert ? WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL) : 0;
    const LONG cyH = horz ? WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL) : 0;
    if (vert) aswp[n++] = placed(vert, r.xRight - cxV, r.yBottom + cyH, r.xRight, r.yTop);
    if (horz) aswp[n++] = placed(horz, r.xLeft, r.yBottom, r.xRight - cxV, r.yBottom + cyH);
    r.xRight -= cxV;
    r.yBottom += cyH;
    if (r.xRight < r.xLeft) r.xRight = r.xLeft;
    if (r.yTop < r.yBottom) r.yTop = r.yBottom;
    if (client) aswp[n++] = placed(client, r.xLeft, r.yBottom, r.xRight, r.yTop);
    *prclClient = r;
    return n;
}

void format(HWND frame)
{
    pmx::win::Runtime &rt = pmx::win::Runtime::get();
    auto f = rt.find(frame);
    if (!f) return;
    if (f->minimized) {
        // An icon shows none of its controls.
        for (HWND child : std::vector<HWND>(f->children))
            if (WinIsWindowVisible(child)) WinShowWindow(child, FALSE);
        return;
    }
    std::vector<SWP> swps = formatRoom(frame);
    RECTL client = insideBorder(frame, 0, 0, f->cx, f->cy);
    ULONG filled = SHORT1FROMMR(WinSendMsg(frame, WM_FORMATFRAME, MPFROMP(swps.data()), MPFROMP(&client)));
    filled = std::min<ULONG>(filled, static_cast<ULONG>(swps.size()));
    std::vector<SWP> apply;
    for (ULONG i = 0; i < filled; ++i) {
        SWP s = swps[i];
        if (s.hwnd && s.hwnd == f->foreignClient) {
            // The X program in the frame of its window manager takes the client rectangle.
            pmx::win::managed::placeClient(frame, s);
            continue;
        }
        auto child = rt.find(s.hwnd);
        if (!child || child->parent != frame) continue; // detached controls are left where they are
        // Inside frame formatting an empty rectangle hides the control instead of sizing it.
        if ((s.fl & SWP_SIZE) && (s.cx <= 0 || s.cy <= 0)) s.fl = SWP_HIDE;
        apply.push_back(s);
    }
    WinSetMultWindowPos(WinQueryAnchorBlock(frame), apply.data(), static_cast<ULONG>(apply.size()));
    WinInvalidateRect(frame, nullptr, FALSE);
}

bool calcFrameRect(HWND frame, RECTL &rect, bool frameToClient)
{
    std::vector<SWP> scratch = formatRoom(frame);
    auto clientOf = [&](const RECTL &frameRect) {
        RECTL c = insideBorder(frame, frameRect.xLeft, frameRect.yBottom, frameRect.xRight, frameRect.yTop);
        WinSendMsg(frame, WM_FORMATFRAME, MPFROMP(scratch.data()), MPFROMP(&c));
        return c;
    };
    if (frameToClient) {
        rect = clientOf(rect);
        return true;
    }
    // The controls take the same room whatever the size: measure it on a large frame.
    const RECTL probe{0, 0, 4096, 4096};
    const RECTL c = clientOf(probe);
    rect = RECTL{rect.xLeft - c.xLeft, rect.yBottom - c.yBottom, rect.xRight + (probe.xRight - c.xRight),
                 rect.yTop + (probe.yTop - c.yTop)};
    return true;
}

} // namespace pmx::frame
