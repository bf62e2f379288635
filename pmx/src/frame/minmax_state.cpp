// minmax_state.cpp - minimizing, maximizing and restoring frames.
//
// pmx's WinSetWindowPos hands every SWP_MINIMIZE/SWP_MAXIMIZE/SWP_RESTORE of
// one of this process's windows to minMaxChange before applying it. For a
// frame it saves or uses the restore rectangle (QWS_*RESTORE), sends
// WM_MINMAXFRAME, sets the state and turns the SWP into the move and size the
// new state needs: the icon at its minimize position (the first free slot
// along the bottom of the screen the first time), the parent with the border
// off-screen, or the restore rectangle. A minimized frame is mirrored to
// WM_STATE Iconic and gets an icon-title window ("#32765") under it.
#include "frame/frame.h"

#include "win/ops.h"
#include "win/runtime.h"

#include <algorithm>

namespace pmx::frame {

namespace {

constexpr ULONG kStateFlags = SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE;

LONG iconTitleHeight() { return 16; }

bool overlaps(LONG x, LONG y, LONG cx, LONG cy, LONG ox, LONG oy, LONG ocx, LONG ocy)
{
    return x < ox + ocx && ox < x + cx && y < oy + ocy && oy < y + cy;
}

// Whether some minimized top-level window other than self already sits on this icon place.
bool slotTaken(HWND self, LONG x, LONG y, LONG cx, LONG cy)
{
    pmx::win::Runtime &rt = pmx::win::Runtime::get();
    for (const auto &t : rt.display().topLevels().topFirst()) {
        if (t.id == self) continue;
        bool minimized = t.iconic || (t.pmFlags & pmx::x11::PMINFO_MINIMIZED);
        LONG tx = t.x, ty = rt.screenCy() - t.y - t.height, tcx = t.width, tcy = t.height;
        if (auto own = rt.find(t.id)) {
            minimized = own->minimized;
            tx = own->x;
            ty = own->y;
            tcx = own->cx;
            tcy = own->cy;
        }
        if (minimized && t.mapped && overlaps(x, y, cx, cy, tx, ty, tcx, tcy)) return true;
    }
    return false;
}

// The first free icon place, left to right along the bottom of the screen, then the rows above.
POINTL freeIconSlot(HWND self)
{
    pmx::win::Runtime &rt = pmx::win::Runtime::get();
    const LONG cxIcon = WinQuerySysValue(HWND_DESKTOP, SV_CXICON), cyIcon = WinQuerySysValue(HWND_DESKTOP, SV_CYICON);
    const LONG slotCx = std::max<LONG>(cxIcon * 2 + 8, 72), slotCy = cyIcon + iconTitleHeight() + 8;
    const LONG perRow = std::max<LONG>(rt.screenCx() / slotCx, 1);
    for (LONG i = 0; i < perRow * 8; ++i) {
        const LONG x = (i % perRow) * slotCx + (slotCx - cxIcon) / 2;
        const LONG y = (i / perRow) * slotCy + iconTitleHeight() + 4;
        if (!slotTaken(self, x, y, cxIcon, cyIcon)) return POINTL{x, y};
    }
    return POINTL{(slotCx - cxIcon) / 2, iconTitleHeight() + 4};
}

// WM_MINMAXFRAME with the state about to be entered, through the message path (the caller
// may be another thread of this process, such as a worker that flashes a window).
void announce(const pmx::win::Window &w, const SWP &swp, ULONG state)
{
    SWP s = swp;
    s.fl = state;
    WinSendMsg(w.hwnd, WM_MINMAXFRAME, MPFROMP(&s), nullptr);
}

void saveRestore(pmx::win::Window &w, const SWP &swp)
{
    w.restoreX = swp.x;
    w.restoreY = swp.y;
    w.restoreCx = swp.cx;
    w.restoreCy = swp.cy;
}

void setPlace(SWP &swp, LONG x, LONG y, LONG cx, LONG cy)
{
    swp.x = x;
    swp.y = y;
    swp.cx = cx;
    swp.cy = cy;
    swp.fl |= SWP_MOVE | SWP_SIZE;
}

void setState(pmx::win::Window &w, bool minimized, bool maximized)
{
    const bool wasMinimized = w.minimized;
    w.minimized = minimized;
    w.maximized = maximized;
    w.style &= ~(WS_MINIMIZED | WS_MAXIMIZED);
    if (minimized) w.style |= WS_MINIMIZED;
    if (maximized) w.style |= WS_MAXIMIZED;
    if (wasMinimized != minimized) pmx::win::Runtime::get().display().setWmState(w.hwnd, minimized);
}

} // namespace

void minMaxChange(pmx::win::Window &w, SWP &swp)
{
    const ULONG request = swp.fl & kStateFlags;
    swp.fl &= ~kStateFlags;
    if (w.className != kFrameClass) return; // only frames have these states
    const LONG pcx = parentSize(w).x;
    const LONG pcy = pmx::win::parentHeight(w.parent);

    if (request & SWP_MINIMIZE) {
        if (w.minimized) return;
        if (!w.maximized) saveRestore(w, swp); // a maximized frame keeps the rectangle from before
        if (w.minX < 0 || w.minY < 0) {
            const POINTL slot = freeIconSlot(w.hwnd);
            w.minX = slot.x;
            w.minY = slot.y;
        }
        announce(w, swp, SWP_MINIMIZE);
        setState(w, true, false);
        // The controls go before the frame shrinks: the icon never shows a corner of its client,
        // nor takes a click for it.
        format(w.hwnd);
        setPlace(swp, w.minX, w.minY, WinQuerySysValue(HWND_DESKTOP, SV_CXICON),
                 WinQuerySysValue(HWND_DESKTOP, SV_CYICON));
        swp.fl |= SWP_MINIMIZE;
        return;
    }
    if (request & SWP_MAXIMIZE) {
        if (w.maximized) return;
        if (w.minimized) {
            w.minX = w.x;
            w.minY = w.y;
        } else {
            saveRestore(w, swp);
        }
        announce(w, swp, SWP_MAXIMIZE);
        setState(w, false, true);
        const POINTL b = borderSize(w.hwnd);
        setPlace(swp, -b.x, -b.y, pcx + 2 * b.x, pcy + 2 * b.y);
        swp.fl |= SWP_MAXIMIZE;
        return;
    }
    if (request & SWP_RESTORE) {
        if (!w.minimized && !w.maximized) return;
        if (w.minimized) {
            w.minX = w.x;
            w.minY = w.y;
        }
        // SWP_MOVE / SWP_SIZE given with the restore win over the saved rectangle.
        const LONG x = (swp.fl & SWP_MOVE) ? swp.x : w.restoreX;
        const LONG y = (swp.fl & SWP_MOVE) ? swp.y : w.restoreY;
        const LONG cx = (swp.fl & SWP_SIZE) ? swp.cx : w.restoreCx;
        const LONG cy = (swp.fl & SWP_SIZE) ? swp.cy : w.restoreCy;
        announce(w, swp, SWP_RESTORE);
        setState(w, false, false);
        setPlace(swp, x, y, cx, cy);
        swp.fl |= SWP_RESTORE;
    }
}

void syncIconTitle(HWND frame)
{
    pmx::win::Runtime &rt = pmx::win::Runtime::get();
    auto w = rt.find(frame);
    if (!w) return;
    if (w->thread != std::this_thread::get_id()) {
        WinPostMsg(frame, PMXFM_SYNC, nullptr, nullptr);
        return;
    }
    const bool wanted = w->minimized && (w->style & WS_VISIBLE) && rt.isDesktop(w->parent);
    if (!wanted) {
        if (w->iconTitle) {
            HWND title = w->iconTitle;
            w->iconTitle = 0;
            WinDestroyWindow(title);
        }
        return;
    }
    if (!w->iconTitle || !rt.find(w->iconTitle))
        w->iconTitle = WinCreateWindow(HWND_DESKTOP, const_cast<PSZ>(kIconTitleClass),
                                       const_cast<PSZ>(w->text.c_str()), 0, 0, 0, 1, iconTitleHeight(), frame,
                                       HWND_TOP, 0, nullptr, nullptr);
    if (!w->iconTitle) return;
    // As wide as its text, centred under the icon.
    const LONG cx = iconTitleWidth(w->iconTitle), cy = iconTitleHeight();
    const LONG x = std::clamp<LONG>(w->x + w->cx / 2 - cx / 2, 0, std::max<LONG>(rt.screenCx() - cx, 0));
    WinSetWindowPos(w->iconTitle, HWND_TOP, x, w->y - cy - 1, cx, cy, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);
}

void syncFrame(HWND frame)
{
    auto w = pmx::win::Runtime::get().find(frame);
    if (!w) return;
    if (w->thread != std::this_thread::get_id()) {
        WinPostMsg(frame, PMXFM_SYNC, nullptr, nullptr);
        return;
    }
    format(frame);
    syncIconTitle(frame);
}

} // namespace pmx::frame
