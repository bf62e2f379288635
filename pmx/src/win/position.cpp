// position.cpp - moving, sizing, showing and stacking windows, and reading positions.
//
// For this process's windows WinSetWindowPos sends the messages PM sends
// (WM_ADJUSTWINDOWPOS before, WM_WINDOWPOSCHANGED after, which brings WM_SIZE,
// WM_MOVE and WM_SHOW) and pushes the change to X. Windows of other processes and
// foreign X programs are moved straight through X, without waiting; their
// owners learn of it from the X events. Positions of top-level windows are
// answered from the top-level cache, without a round trip.
#include <os2.h>

#include "win/dispatch.h"
#include "win/input.h"
#include "win/internal.h"
#include "win/ops.h"
#include "win/runtime.h"

#include <algorithm>
#include <cstdint>

using namespace pmx::win;

namespace pmx::win {

bool topLevelGeometry(HWND hwnd, TopGeometry &out)
{
    Runtime &rt = Runtime::get();
    const int screenCy = rt.screenCy();
    return rt.display().topLevels().read(hwnd, [&](const pmx::x11::TopLevelInfo &t) {
        out.x = t.x;
        out.y = screenCy - t.y - t.height;
        out.cx = t.width;
        out.cy = t.height;
        out.minimized = t.iconic || (t.pmFlags & pmx::x11::PMINFO_MINIMIZED);
        out.visible = t.mapped;
    });
}

void expectCurrentGeometry(Window &w)
{
    w.expectConfigure(w.x, flipY(parentHeight(w.parent), w.y, w.cy), w.cx, w.cy);
}

} // namespace pmx::win

namespace {

pmx::x11::Stack stackFor(HWND insertBehind, HWND &sibling)
{
    sibling = 0;
    if (insertBehind == HWND_TOP) return pmx::x11::Stack::Top;
    if (insertBehind == HWND_BOTTOM) return pmx::x11::Stack::Bottom;
    sibling = insertBehind;
    return pmx::x11::Stack::Below;
}

void restackRecord(Window &w, HWND insertBehind)
{
    auto p = Runtime::get().find(w.parent);
    if (!p) return;
    std::lock_guard guard(Runtime::get().lock());
    auto &kids = p->children;
    std::erase(kids, w.hwnd);
    if (insertBehind == HWND_BOTTOM) {
        kids.insert(kids.begin(), w.hwnd);
        return;
    }
    auto it = std::find(kids.begin(), kids.end(), insertBehind);
    if (insertBehind != HWND_TOP && it != kids.end())
        kids.insert(it, w.hwnd);
    else
        kids.push_back(w.hwnd);
}

void resizeSurface(Window &w)
{
    auto fresh = std::make_shared<pmx::Surface>();
    fresh->resize(std::max<LONG>(w.cx, 0), std::max<LONG>(w.cy, 0), 0xFFFFFF);
    // Keep what was drawn, anchored at the lower-left corner as PM keeps a window's origin.
    const pmx::Surface &old = *w.surface;
    int rows = std::min(old.cy, fresh->cy), cols = std::min(old.cx, fresh->cx);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) *fresh->at(x, y) = *const_cast<pmx::Surface &>(old).at(x, y);
    w.surface = fresh;
}

// Keeps children at their PM position (distance from the parent's bottom) after the parent's height changed.
void keepChildrenAnchored(Window &w, LONG oldCy)
{
    if (w.cy == oldCy) return;
    Runtime &rt = Runtime::get();
    for (HWND c : w.children)
        if (auto child = rt.find(c)) {
            const int xy = flipY(w.cy, child->y, child->cy);
            rt.display().configure(c, {}, xy, {}, {});
            // Ours, not a move by someone else: its ConfigureNotify must not reset the record.
            child->expectConfigure(child->x, xy, child->cx, child->cy);
        }
}

// The X protocol carries a window's position as 16-bit signed and its size as 16-bit
// unsigned numbers: anything beyond would wrap to the other side of the screen. A window sent
// farther stops at the last position that X can express, and no window grows beyond 32767
// pixels, so that where it is always is what it reports. parentCy: the PM height of its parent.
void keepWithinX(LONG parentCy, LONG &x, LONG &y, LONG &cx, LONG &cy)
{
    constexpr int64_t kMin = -32768, kMax = 32767;
    cx = static_cast<LONG>(std::clamp<int64_t>(cx, 0, kMax));
    cy = static_cast<LONG>(std::clamp<int64_t>(cy, 0, kMax));
    x = static_cast<LONG>(std::clamp<int64_t>(x, kMin, kMax));
    const int64_t top = std::clamp<int64_t>(int64_t(parentCy) - y - cy, kMin, kMax); // X's y
    y = static_cast<LONG>(int64_t(parentCy) - top - cy);
}

BOOL setOwnWindowPos(const std::shared_ptr<Window> &w, HWND insertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl)
{
    Runtime &rt = Runtime::get();
    SWP swp{};
    swp.fl = fl;
    swp.x = (fl & SWP_MOVE) ? x : w->x;
    swp.y = (fl & SWP_MOVE) ? y : w->y;
    swp.cx = (fl & SWP_SIZE) ? cx : w->cx;
    swp.cy = (fl & SWP_SIZE) ? cy : w->cy;
    swp.hwndInsertBehind = insertBehind;
    swp.hwnd = w->hwnd;

    if (fl & (SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE) && rt.minMaxHandler) rt.minMaxHandler(*w, swp);

    ULONG awp = 0;
    if (!(swp.fl & SWP_NOADJUST) && (swp.fl & (SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_SHOW | SWP_HIDE |
                                                SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE)))
        awp = LONGFROMMR(deliverSent(w->hwnd, WM_ADJUSTWINDOWPOS, MPFROMP(&swp), nullptr));
    if (!rt.find(w->hwnd)) return FALSE;
    if (swp.fl & (SWP_MOVE | SWP_SIZE)) keepWithinX(parentHeight(w->parent), swp.x, swp.y, swp.cx, swp.cy);

    SWP old{};
    old.fl = 0;
    old.x = w->x;
    old.y = w->y;
    old.cx = w->cx;
    old.cy = w->cy;
    old.hwnd = w->hwnd;
    const LONG oldCy = w->cy;

    ULONG changed = 0;
    if (swp.fl & (SWP_MOVE | SWP_SIZE)) {
        bool moved = swp.x != w->x || swp.y != w->y;
        bool sized = swp.cx != w->cx || swp.cy != w->cy;
        w->x = swp.x;
        w->y = swp.y;
        w->cx = std::max<LONG>(swp.cx, 0);
        w->cy = std::max<LONG>(swp.cy, 0);
        if (moved) changed |= SWP_MOVE;
        if (sized) changed |= SWP_SIZE;
        if (moved || sized) {
            const int xy = flipY(parentHeight(w->parent), w->y, w->cy);
            rt.display().configure(w->hwnd, w->x, xy, sized ? std::optional<int>(w->cx) : std::nullopt,
                                   sized ? std::optional<int>(w->cy) : std::nullopt);
            // X never has an empty window: a 0 size comes back as 1.
            w->expectConfigure(w->x, xy, w->cx, w->cy);
            if (rt.isDesktop(w->parent))
                rt.display().keptTopLevels().moveLocally(w->hwnd, w->x, xy, w->cx, w->cy);
        }
        if (sized) {
            resizeSurface(*w);
            keepChildrenAnchored(*w, oldCy);
            invalidate(w->hwnd, nullptr, false);
        }
    }
    if (swp.fl & SWP_ZORDER) {
        HWND sibling = 0;
        pmx::x11::Stack stack = stackFor(swp.hwndInsertBehind, sibling);
        rt.display().configure(w->hwnd, {}, {}, {}, {}, stack, sibling);
        // Its ConfigureNotify carries the current geometry, which is ours.
        expectCurrentGeometry(*w);
        restackRecord(*w, swp.hwndInsertBehind);
        if (rt.isDesktop(w->parent) && (stack == pmx::x11::Stack::Top || stack == pmx::x11::Stack::Bottom))
            rt.display().keptTopLevels().raiseLocally(w->hwnd, stack == pmx::x11::Stack::Top);
        changed |= SWP_ZORDER;
    }
    if (swp.fl & SWP_SHOW && !(w->style & WS_VISIBLE)) {
        w->style |= WS_VISIBLE;
        publishPlacement(*w);
        if (!w->isObjectWindow) rt.display().mapWindow(w->hwnd);
        invalidate(w->hwnd, nullptr, true);
        changed |= SWP_SHOW;
    }
    if (swp.fl & SWP_HIDE && (w->style & WS_VISIBLE)) {
        w->style &= ~WS_VISIBLE;
        rt.display().unmapWindow(w->hwnd);
        changed |= SWP_HIDE;
    }
    changed |= swp.fl & (SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE);
    if (changed & (SWP_SHOW | SWP_HIDE | SWP_MINIMIZE | SWP_RESTORE | SWP_MAXIMIZE)) publishInfo(*w);
    rt.display().flush();

    if (swp.fl & SWP_ACTIVATE) {
        HWND target = w->focusSave && rt.find(w->focusSave) ? w->focusSave : w->hwnd;
        input::setFocus(target);
    } else if (swp.fl & SWP_DEACTIVATE && input::topLevelOf(input::focus()) == w->hwnd) {
        input::setFocus(0);
    }

    if (changed) {
        SWP pair[2] = {swp, old};
        pair[0].fl = changed | (swp.fl & (SWP_NOADJUST | SWP_NOREDRAW | SWP_ACTIVATE | SWP_DEACTIVATE));
        deliverSent(w->hwnd, WM_WINDOWPOSCHANGED, MPFROMP(pair), MPFROMLONG(awp));
    }
    return TRUE;
}

// What setOtherWindowPos needs of a cached top-level window.
struct OtherTop {
    int x = 0, y = 0, width = 0, height = 0;
    uint32_t pmFlags = 0;
    bool framed = false; // a client in another manager's frame
};

// flush: send the requests (within a millisecond; a batch sends them when it ends).
BOOL setOtherWindowPos(HWND hwnd, HWND insertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl, bool flush = true)
{
    Runtime &rt = Runtime::get();
    pmx::x11::Display &d = rt.display();
    std::optional<OtherTop> top;
    d.topLevels().read(hwnd, [&](const pmx::x11::TopLevelInfo &t) {
        top = OtherTop{t.x, t.y, t.width, t.height, t.pmFlags, t.frame != 0};
    });
    LONG curX = 0, curY = 0, curCx = 0, curCy = 0;
    LONG pcy = rt.screenCy();
    if (top) {
        curX = top->x;
        curCx = top->width;
        curCy = top->height;
        curY = pcy - top->y - top->height;
    } else {
        auto g = d.geometry(hwnd);
        if (!g) return FALSE;
        pcy = parentHeight(g->parent);
        curX = g->x;
        curCx = g->width;
        curCy = g->height;
        curY = pcy - g->y - g->height;
    }
    if (fl & (SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE) && top && (top->pmFlags & pmx::x11::PMINFO_PM)) {
        // The owning PM process keeps a frame's minimized state: ask it to do this itself.
        const uint32_t words[5] = {fl, static_cast<uint32_t>(x), static_cast<uint32_t>(y), static_cast<uint32_t>(cx),
                                   static_cast<uint32_t>(cy)};
        d.postMessage(hwnd, d.atoms().PMX_SETPOS, words);
        fl &= ~(SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE | SWP_ACTIVATE);
    }
    if (fl & (SWP_MOVE | SWP_SIZE)) {
        LONG nx = (fl & SWP_MOVE) ? x : curX;
        LONG ny = (fl & SWP_MOVE) ? y : curY;
        LONG ncx = (fl & SWP_SIZE) ? cx : curCx;
        LONG ncy = (fl & SWP_SIZE) ? cy : curCy;
        keepWithinX(pcy, nx, ny, ncx, ncy);
        int xy = flipY(pcy, ny, ncy);
        // A top-level window already where it is to go (as the last event or our own last
        // request put it) is left alone: the server would only do the same nothing.
        const bool already = top && nx == curX && ny == curY && ncx == curCx && ncy == curCy;
        if (!already) {
            const auto w = (fl & SWP_SIZE) ? std::optional<int>(ncx) : std::nullopt;
            const auto h = (fl & SWP_SIZE) ? std::optional<int>(ncy) : std::nullopt;
            if (top && top->framed)
                d.moveFramed(hwnd, nx, xy, w, h); // the manager moves its frame
            else
                d.configure(hwnd, nx, xy, w, h);
            if (top) d.topLevels().moveLocally(hwnd, nx, xy, ncx, ncy);
        }
    }
    if (fl & SWP_ZORDER) {
        HWND sibling = 0;
        pmx::x11::Stack stack = stackFor(insertBehind, sibling);
        d.configure(hwnd, {}, {}, {}, {}, stack, sibling);
        if (top && (stack == pmx::x11::Stack::Top || stack == pmx::x11::Stack::Bottom))
            d.topLevels().raiseLocally(hwnd, stack == pmx::x11::Stack::Top);
    }
    if (fl & SWP_SHOW) d.mapWindow(hwnd);
    if (fl & SWP_HIDE) d.unmapWindow(hwnd);
    if (fl & SWP_MINIMIZE && top && !(top->pmFlags & pmx::x11::PMINFO_PM)) {
        const uint32_t words[5] = {3, 0, 0, 0, 0}; // ICCCM: IconicState, for a window manager to act on
        d.sendRootRequest(hwnd, d.atoms().WM_CHANGE_STATE, words);
    }
    if (fl & SWP_ACTIVATE) input::setFocus(hwnd);
    // The owner learns of it from X anyway: moves made one after another go out together, in a
    // server grab that ends when they are sent.
    if (flush) d.flushSoonGrabbed();
    return TRUE;
}

} // namespace

namespace pmx::win {

BOOL setWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl, bool flush)
{
    Runtime &rt = Runtime::get();
    if (!rt.connected() || hwnd == 0 || rt.isDesktop(hwnd)) return FALSE;
    if (auto w = rt.find(hwnd)) {
        if (w->thread != std::this_thread::get_id() && w->queue) {
            // Another thread of this process (the switch worker): PM runs it for the owner. The
            // move goes straight to X; the owner's records follow from the ConfigureNotify.
            if (!(fl & (SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE | SWP_ACTIVATE | SWP_DEACTIVATE)))
                return setOtherWindowPos(hwnd, hwndInsertBehind, x, y, cx, cy, fl, flush);
            // Minimizing, restoring and activating run on the owner thread, which sends the messages.
            auto *swp = new SWP{fl, cy, cx, y, x, hwndInsertBehind, hwnd, 0, 0};
            QMSG q{};
            q.hwnd = hwnd;
            q.msg = PMXM_SETPOS;
            q.mp1 = MPFROMP(swp);
            w->queue->post(q);
            return TRUE;
        }
        return setOwnWindowPos(w, hwndInsertBehind, x, y, cx, cy, fl);
    }
    return setOtherWindowPos(hwnd, hwndInsertBehind, x, y, cx, cy, fl, flush);
}

} // namespace pmx::win

extern "C" {

BOOL APIENTRY WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl)
{
    return setWindowPos(hwnd, hwndInsertBehind, x, y, cx, cy, fl, true);
}

BOOL APIENTRY WinSetMultWindowPos(HAB, PSWP pswp, ULONG cswp)
{
    if (!pswp) return FALSE;
    Runtime &rt = Runtime::get();
    if (!rt.connected()) return FALSE;
    // The moves of other programs' windows go to the server together, at the end, and the
    // server grab around the moves made before the batch (if any) ends with them: other
    // clients wait no longer than the server takes for the moves.
    BOOL ok = TRUE;
    for (ULONG i = 0; i < cswp; ++i) {
        const SWP &s = pswp[i];
        if (!s.hwnd) continue;
        if (!setWindowPos(s.hwnd, s.hwndInsertBehind, s.x, s.y, s.cx, s.cy, s.fl, false)) ok = FALSE;
    }
    rt.display().flushBurst();
    return ok;
}

BOOL APIENTRY WinQueryWindowPos(HWND hwnd, PSWP pswp)
{
    if (!pswp) return FALSE;
    Runtime &rt = Runtime::get();
    *pswp = SWP{};
    pswp->hwnd = hwnd;
    // Another thread sees a window of this process as another process does: through the
    // top-level cache and the X server, not the record its owner is changing.
    if (auto w = rt.find(hwnd); w && (w->thread == std::this_thread::get_id() || !w->queue)) {
        pswp->x = w->x;
        pswp->y = w->y;
        pswp->cx = w->cx;
        pswp->cy = w->cy;
        if (w->minimized) pswp->fl |= SWP_MINIMIZE;
        if (w->maximized) pswp->fl |= SWP_MAXIMIZE;
        if (!(w->style & WS_VISIBLE)) pswp->fl |= SWP_HIDE;
        return TRUE;
    }
    TopGeometry g{};
    if (topLevelGeometry(hwnd, g)) {
        pswp->x = g.x;
        pswp->y = g.y;
        pswp->cx = g.cx;
        pswp->cy = g.cy;
        if (g.minimized) pswp->fl |= SWP_MINIMIZE;
        if (!g.visible) pswp->fl |= SWP_HIDE;
        return TRUE;
    }
    if (!rt.connected()) return FALSE;
    auto geo = rt.display().geometry(hwnd);
    if (!geo) return FALSE;
    pswp->x = geo->x;
    pswp->cx = geo->width;
    pswp->cy = geo->height;
    pswp->y = flipY(parentHeight(geo->parent), geo->y, geo->height);
    if (!geo->mapped) pswp->fl |= SWP_HIDE;
    return TRUE;
}

BOOL APIENTRY WinQueryWindowRect(HWND hwnd, PRECTL prcl)
{
    if (!prcl) return FALSE;
    SWP swp;
    Runtime &rt = Runtime::get();
    if (rt.isDesktop(hwnd)) {
        *prcl = RECTL{0, 0, rt.screenCx(), rt.screenCy()};
        return TRUE;
    }
    if (!WinQueryWindowPos(hwnd, &swp)) return FALSE;
    *prcl = RECTL{0, 0, swp.cx, swp.cy};
    return TRUE;
}

BOOL APIENTRY WinShowWindow(HWND hwnd, BOOL fShow)
{
    return WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, fShow ? SWP_SHOW : SWP_HIDE);
}

BOOL APIENTRY WinEnableWindowUpdate(HWND hwnd, BOOL fEnable)
{
    Runtime &rt = Runtime::get();
    auto w = rt.find(hwnd);
    if (!w) return FALSE;
    if (w->queue && w->thread != std::this_thread::get_id()) {
        // Another thread (the switch worker around a desk change) does not wait for the owner:
        // the owner makes the change before it takes its next posted message.
        w->queue->callLater([hwnd, fEnable] { WinEnableWindowUpdate(hwnd, fEnable); });
        return TRUE;
    }
    // The window stays on the screen as it is; only later drawing is held back.
    bool visible = (w->style & WS_VISIBLE) != 0;
    if (static_cast<bool>(fEnable) == visible) return FALSE;
    if (fEnable) {
        w->style |= WS_VISIBLE;
        w->updateLocked = false;
        releaseHeldBack(*w);
        repaintPending(hwnd);
    } else {
        w->style &= ~WS_VISIBLE;
        w->updateLocked = true;
    }
    publishInfo(*w);
    deliverSent(hwnd, WM_SHOW, MPFROMSHORT(fEnable ? TRUE : FALSE), nullptr);
    return TRUE;
}

BOOL APIENTRY WinEnableWindow(HWND hwnd, BOOL fEnable)
{
    auto w = Runtime::get().find(hwnd);
    if (!w) return FALSE;
    bool was = !(w->style & WS_DISABLED);
    if (fEnable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    if (was != static_cast<bool>(fEnable)) {
        deliverSent(hwnd, WM_ENABLE, MPFROMSHORT(fEnable ? TRUE : FALSE), nullptr);
        invalidate(hwnd, nullptr, true);
    }
    return TRUE;
}

BOOL APIENTRY WinIsWindowEnabled(HWND hwnd)
{
    auto w = Runtime::get().find(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

} // extern "C"
