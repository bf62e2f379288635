// outline.cpp - the tracking outline windows (see outline.h).
#include "frame/outline.h"

#include "win/ops.h"
#include "win/runtime.h"

#include <algorithm>

namespace pmx::frame {

namespace {

// Draws a rectangle's outline with four thin windows, one per edge. The constructor creates them
// at 1 x 1 pixel outside the screen, show() stretches and raises them around the rectangle on each
// call, and the destructor destroys them. Painting writes a checkerboard straight into the
// window's surface at whatever size it has then, so the pattern needs no drawing calls.
MRESULT EXPENTRY outlineProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg != WM_PAINT) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    if (auto w = pmx::win::Runtime::get().find(hwnd); w && w->surface) {
        for (int y = 0; y < w->surface->cy; ++y)
            for (int x = 0; x < w->surface->cx; ++x) *w->surface->at(x, y) = ((x + y) & 1) ? 0xFFFFFF : 0x000000;
    }
    WinEndPaint(hps);
    return nullptr;
}

// A top-level override-redirect window with a record of its own, marked as pmx infrastructure.
HWND createEdge()
{
    pmx::win::Runtime &rt = pmx::win::Runtime::get();
    auto w = std::make_shared<pmx::win::Window>();
    w->parent = rt.desktop();
    w->className = "PmxTrackOutline";
    w->proc = outlineProc;
    w->queue = rt.currentQueueShared();
    w->thread = std::this_thread::get_id();
    w->internal = true;
    w->cx = w->cy = 1;
    // Parked just outside the screen until show() moves it. PM counts y from the bottom, so y =
    // screenCy + 10 with height 1 is row -11 for X, the value passed to createWindow below.
    w->y = rt.screenCy() + 10;
    w->x = -10;
    w->surface = std::make_shared<pmx::Surface>();
    w->surface->resize(1, 1, 0);
    w->hwnd = rt.display().createWindow(rt.desktop(), w->x, -11, 1, 1, true);
    // PM only draws the outline: a click on it is a click on what lies beneath.
    rt.display().passPointerThrough(w->hwnd);
    // The handle must be set by now, because outlineProc finds the record through it.
    rt.add(w);
    pmx::win::publishInfo(*w);
    return w->hwnd;
}

} // namespace

TrackOutline::TrackOutline(LONG cx, LONG cy) : cx_(std::max<LONG>(cx, 1)), cy_(std::max<LONG>(cy, 1))
{
    for (HWND &e : edges_) e = createEdge();
}

TrackOutline::~TrackOutline()
{
    for (HWND e : edges_)
        if (e) WinDestroyWindow(e);
}

void TrackOutline::show(const RECTL &r)
{
    // An empty or inverted rectangle counts as one pixel, and no strip gets thicker than the
    // rectangle itself.
    const LONG w = std::max<LONG>(r.xRight - r.xLeft, 1), h = std::max<LONG>(r.yTop - r.yBottom, 1);
    const LONG tx = std::min(cx_, w), ty = std::min(cy_, h);
    // For x 100..300, y 50..150 and 4-pixel borders, the top strip is x 100..300, y 146..150. The
    // side strips run the full height, so the corners overlap.
    const RECTL parts[4] = {
        {r.xLeft, r.yTop - ty, r.xLeft + w, r.yTop},      // top
        {r.xLeft, r.yBottom, r.xLeft + w, r.yBottom + ty}, // bottom
        {r.xLeft, r.yBottom, r.xLeft + tx, r.yTop},        // left
        {r.xLeft + w - tx, r.yBottom, r.xLeft + w, r.yTop} // right
    };
    for (int i = 0; i < 4; ++i)
        if (edges_[i])
            WinSetWindowPos(edges_[i], HWND_TOP, parts[i].xLeft, parts[i].yBottom, parts[i].xRight - parts[i].xLeft,
                            parts[i].yTop - parts[i].yBottom, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);
}

} // namespace pmx::frame
