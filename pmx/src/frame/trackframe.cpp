// trackframe.cpp - moving and sizing a frame: WM_QUERYTRACKINFO, WM_TRACKFRAME
// and the sizing border.
//
// The frame's default track information: an outline as thick as its border,
// the frame rectangle, the parent as the boundary, a minimum size that leaves
// room for the frame controls and a maximum of the parent plus the border (the
// maximized size). The client sees the filled-in record next and may change it.
#include "frame/frame.h"

#include "win/runtime.h"

#include <algorithm>

namespace pmx::frame {

namespace {

} // namespace

bool defaultQueryTrackInfo(HWND frame, ULONG fs, TRACKINFO &ti)
{
    auto w = pmx::win::Runtime::get().find(frame);
    if (!w) return false;
    const POINTL b = borderSize(frame);
    const POINTL parent = parentSize(*w);
    const LONG cyTitle = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
    ti.cxBorder = std::max<LONG>(b.x, 1);
    ti.cyBorder = std::max<LONG>(b.y, 1);
    ti.cxGrid = ti.cyGrid = 1;
    ti.cxKeyboard = ti.cyKeyboard = 8;
    ti.rclTrack = RECTL{w->x, w->y, w->x + w->cx, w->y + w->cy};
    ti.rclBoundary = RECTL{0, 0, parent.x, parent.y};
    if (w->minimized) {
        ti.ptlMinTrackSize = ti.ptlMaxTrackSize = POINTL{w->cx, w->cy};
    } else {
        LONG cx = 2 * b.x, cy = 2 * b.y;
        const bool row = WinWindowFromID(frame, FID_SYSMENU) || WinWindowFromID(frame, FID_TITLEBAR) ||
                         WinWindowFromID(frame, FID_MINMAX);
        if (WinWindowFromID(frame, FID_SYSMENU)) cx += cyTitle;
        if (WinWindowFromID(frame, FID_TITLEBAR)) cx += cyTitle;
        if (WinWindowFromID(frame, FID_MINMAX))
            cx += WinQuerySysValue(HWND_DESKTOP, SV_CXMINMAXBUTTON) * static_cast<LONG>(minMaxButtons(frame).size());
        if (row) cy += cyTitle;
        if (WinWindowFromID(frame, FID_MENU)) cy += WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
        ti.ptlMinTrackSize = POINTL{std::max<LONG>(cx, 1), std::max<LONG>(cy, 1)};
        ti.ptlMaxTrackSize = POINTL{parent.x + 2 * b.x, parent.y + 2 * b.y};
    }
    ti.fs = fs;
    if (HWND client = WinWindowFromID(frame, FID_CLIENT))
        WinSendMsg(client, WM_QUERYTRACKINFO, MPFROMSHORT(fs), MPFROMP(&ti));
    return true;
}

bool trackFrame(HWND frame, ULONG fs)
{
    pmx::win::Runtime &rt = pmx::win::Runtime::get();
    auto w = rt.find(frame);
    if (!w || w->maximized) return false;
    if (w->minimized && (fs & TF_MOVE) != TF_MOVE) return false; // an icon only moves
    TRACKINFO ti{};
    if (!WinSendMsg(frame, WM_QUERYTRACKINFO, MPFROMSHORT(fs), MPFROMP(&ti))) return false;
    const RECTL before = ti.rclTrack;
    if (!WinTrackRect(w->parent, NULLHANDLE, &ti)) return false;
    const RECTL &r = ti.rclTrack;
    if (r.xLeft == before.xLeft && r.yBottom == before.yBottom && r.xRight == before.xRight && r.yTop == before.yTop)
        return true;
    WinSetWindowPos(frame, NULLHANDLE, r.xLeft, r.yBottom, r.xRight - r.xLeft, r.yTop - r.yBottom,
                    SWP_MOVE | SWP_SIZE);
    if (w->minimized) {
        w->minX = r.xLeft;
        w->minY = r.yBottom;
    }
    return true;
}

ULONG borderHit(HWND frame, POINTL pt)
{
    auto w = pmx::win::Runtime::get().find(frame);
    if (!w || !(w->frameFlags & FCF_SIZEBORDER) || w->minimized || w->maximized) return 0;
    const POINTL b = borderSize(frame);
    const LONG corner = std::max<LONG>(WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR), std::max(b.x, b.y));
    const bool left = pt.x < b.x, right = pt.x >= w->cx - b.x;
    const bool bottom = pt.y < b.y, top = pt.y >= w->cy - b.y;
    if (!(left || right || bottom || top)) return 0;
    ULONG sides = 0;
    if (left) sides |= TF_LEFT;
    if (right) sides |= TF_RIGHT;
    if (bottom) sides |= TF_BOTTOM;
    if (top) sides |= TF_TOP;
    // Near a corner the border sizes both edges.
    if (left || right) {
        if (pt.y < corner) sides |= TF_BOTTOM;
        if (pt.y >= w->cy - corner) sides |= TF_TOP;
    }
    if (top || bottom) {
        if (pt.x < corner) sides |= TF_LEFT;
        if (pt.x >= w->cx - corner) sides |= TF_RIGHT;
    }
    return sides;
}

} // namespace pmx::frame
