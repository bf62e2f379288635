// paint.cpp - update regions, WM_PAINT and presentation spaces of windows.
//
// A window draws into its backing store (a Surface) at once; WinEndPaint and
// WinReleasePS note the area drawn, and the owner thread copies the changed area
// to the X window when its queue has nothing waiting (msgqueue.cpp). An Expose is
// answered from the backing store the same way, without asking the program to
// paint again. The update region is kept as one bounding rectangle.
#include <os2.h>

#include "gpi/text.h"
#include "gpi/window_ps.h"
#include "win/ops.h"
#include "win/runtime.h"

#include <algorithm>
#include <map>

using namespace pmx::win;

namespace pmx::win {

namespace {

bool isEmpty(const RECTL &r) { return r.xRight <= r.xLeft || r.yTop <= r.yBottom; }

// A window's PS starts with the window's font presentation parameter, its own or inherited.
void selectWindowFont(HWND hwnd, HPS hps)
{
    char font[256] = {};
    if (WinQueryPresParam(hwnd, PP_FONTNAMESIZE, 0, nullptr, sizeof font - 1, font, 0) && font[0])
        pmx::gpi::selectFontNameSize(hps, font);
}

RECTL unite(const RECTL &a, const RECTL &b)
{
    if (isEmpty(a)) return b;
    if (isEmpty(b)) return a;
    return RECTL{std::min(a.xLeft, b.xLeft), std::min(a.yBottom, b.yBottom), std::max(a.xRight, b.xRight),
                 std::max(a.yTop, b.yTop)};
}

RECTL clipTo(const RECTL &r, LONG cx, LONG cy)
{
    return RECTL{std::max<LONG>(r.xLeft, 0), std::max<LONG>(r.yBottom, 0), std::min<LONG>(r.xRight, cx),
                 std::min<LONG>(r.yTop, cy)};
}

PaintSpaces &spaces() { return Runtime::get().paintSpaces(); }

} // namespace

void invalidate(HWND hwnd, const RECTL *rect, bool children)
{
    Runtime &rt = Runtime::get();
    auto w = rt.find(hwnd);
    if (!w) return;
    RECTL all{0, 0, w->cx, w->cy};
    RECTL r = rect ? clipTo(*rect, w->cx, w->cy) : all;
    if (!isEmpty(r)) {
        w->update = unite(w->update, r);
        if (w->queue) w->queue->needsPaint(hwnd);
    }
    if (children)
        for (HWND c : w->children) invalidate(c, nullptr, true);
}

bool paintable(HWND hwnd)
{
    Runtime &rt = Runtime::get();
    for (std::shared_ptr<Window> w = rt.find(hwnd); w; w = rt.find(w->parent)) {
        if (!(w->style & WS_VISIBLE)) return false;
        if (rt.isDesktop(w->parent)) break;
    }
    return true;
}

void repaintPending(HWND hwnd)
{
    auto w = Runtime::get().find(hwnd);
    if (!w) return;
    if (!isEmpty(w->update) && w->queue) w->queue->needsPaint(hwnd);
    for (HWND c : w->children) repaintPending(c);
}

void markDirty(Window &w, const RECTL *rect)
{
    std::shared_ptr<Surface> s = w.surface;
    if (!s) return;
    RECTL r = rect ? clipTo(*rect, s->cx, s->cy) : RECTL{0, 0, s->cx, s->cy};
    if (isEmpty(r)) return;
    // PM rectangle to surface rows: the top edge of the rectangle is row cy - yTop.
    const int x = r.xLeft, y = s->cy - r.yTop, width = r.xRight - r.xLeft, height = r.yTop - r.yBottom;
    if (w.queue && !w.queue->closed()) {
        w.queue->addDirty(w.hwnd, x, y, width, height);
        return;
    }
    // No message loop will ever run for it: copy now.
    sendPixels(w.hwnd, x, y, width, height);
    finishPixels();
}

void sendPixels(HWND hwnd, int x, int y, int width, int height)
{
    Runtime &rt = Runtime::get();
    auto w = rt.find(hwnd);
    if (!w || !w->surface) return;
    if (w->updateLocked) {
        w->heldBack = unite(w->heldBack, RECTL{x, y, x + width, y + height});
        return;
    }
    rt.display().putImage(w->hwnd, *w->surface, x, y, width, height);
}

void finishPixels() { Runtime::get().display().flush(); }

void pixelsIdle() { Runtime::get().display().trimSharedImages(); }

// WinEnableWindowUpdate(TRUE): what was drawn meanwhile goes out.
void releaseHeldBack(Window &w)
{
    const RECTL r = w.heldBack;
    w.heldBack = RECTL{0, 0, 0, 0};
    if (isEmpty(r)) return;
    if (w.queue && !w.queue->closed()) w.queue->addDirty(w.hwnd, r.xLeft, r.yBottom, r.xRight - r.xLeft, r.yTop - r.yBottom);
}

} // namespace pmx::win

extern "C" {

BOOL APIENTRY WinInvalidateRect(HWND hwnd, PRECTL prcl, BOOL fIncludeChildren)
{
    Runtime &rt = Runtime::get();
    if (rt.isDesktop(hwnd)) return TRUE;
    if (!rt.find(hwnd)) return FALSE;
    invalidate(hwnd, prcl, fIncludeChildren);
    return TRUE;
}

BOOL APIENTRY WinValidateRect(HWND hwnd, PRECTL, BOOL)
{
    auto w = Runtime::get().find(hwnd);
    if (!w) return FALSE;
    w->update = RECTL{0, 0, 0, 0};
    if (w->queue) w->queue->painted(hwnd);
    return TRUE;
}

BOOL APIENTRY WinQueryUpdateRect(HWND hwnd, PRECTL prcl)
{
    auto w = Runtime::get().find(hwnd);
    if (!w) return FALSE;
    if (prcl) *prcl = w->update;
    return isEmpty(w->update) ? FALSE : TRUE;
}

BOOL APIENTRY WinUpdateWindow(HWND hwnd)
{
    Runtime &rt = Runtime::get();
    auto w = rt.find(hwnd);
    if (!w) return FALSE;
    if (!isEmpty(w->update)) WinSendMsg(hwnd, WM_PAINT, nullptr, nullptr);
    for (HWND c : std::vector<HWND>(w->children)) WinUpdateWindow(c);
    return TRUE;
}

HPS APIENTRY WinBeginPaint(HWND hwnd, HPS, PRECTL prclPaint)
{
    Runtime &rt = Runtime::get();
    auto w = rt.find(hwnd);
    if (!w) return NULLHANDLE;
    RECTL clip = isEmpty(w->update) ? RECTL{0, 0, w->cx, w->cy} : w->update;
    w->update = RECTL{0, 0, 0, 0};
    if (w->queue) w->queue->painted(hwnd);
    if (prclPaint) *prclPaint = clip;
    HPS hps = pmx::gpi::createWindowPS(hwnd, w->surface, clip);
    selectWindowFont(hwnd, hps);
    std::lock_guard lock(spaces().mutex);
    spaces().open[hps] = clip;
    return hps;
}

BOOL APIENTRY WinEndPaint(HPS hps)
{
    RECTL clip{};
    {
        std::lock_guard lock(spaces().mutex);
        auto it = spaces().open.find(hps);
        if (it == spaces().open.end()) return FALSE;
        clip = it->second;
        spaces().open.erase(it);
    }
    HWND hwnd = pmx::gpi::windowOfPS(hps);
    pmx::gpi::destroyWindowPS(hps);
    if (auto w = Runtime::get().find(hwnd)) markDirty(*w, &clip);
    return TRUE;
}

HPS APIENTRY WinGetPS(HWND hwnd)
{
    Runtime &rt = Runtime::get();
    auto w = rt.find(hwnd);
    if (!w) return NULLHANDLE;
    RECTL all{0, 0, w->cx, w->cy};
    HPS hps = pmx::gpi::createWindowPS(hwnd, w->surface, all);
    selectWindowFont(hwnd, hps);
    std::lock_guard lock(spaces().mutex);
    spaces().open[hps] = all;
    return hps;
}

BOOL APIENTRY WinReleasePS(HPS hps) { return WinEndPaint(hps); }

BOOL APIENTRY WinLockWindowUpdate(HWND, HWND) { return TRUE; }

} // extern "C"
