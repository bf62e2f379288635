// events.cpp - what the pump thread does with each X event, and the owner-side
// handling of the state changes it reports.
//
// The pump reads no window's state: it posts what an event reports to the queue of
// the window's owner (the queue pointer of a record never changes), and the owner
// thread compares it with its records when it takes the message.
#include <os2.h>

#include "win/dispatch.h"
#include "win/input.h"
#include "win/internal.h"
#include "win/foreign.h"
#include "win/hooks.h"
#include "win/managed.h"
#include "win/ops.h"
#include "win/runtime.h"
#include "win/wire.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>

namespace pmx::win {

namespace {

// What an X event means for an own window, queued behind the events before it.
void postInternal(Window &w, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (!w.queue) return;
    QMSG q{};
    q.hwnd = w.hwnd;
    q.msg = msg;
    q.mp1 = mp1;
    q.mp2 = mp2;
    w.queue->postInput(q);
}

// A ConfigureNotify of an own window (X geometry): ours if it matches a request we made.
// Owner thread.
bool isExpected(Window &w, int ex, int ey, int ew, int eh)
{
    auto &list = w.expectedConfigures;
    for (size_t i = 0; i < list.size(); ++i) {
        const auto &x = list[i];
        if (x.x == ex && x.y == ey && x.w == ew && x.h == eh) {
            list.erase(list.begin(), list.begin() + static_cast<long>(i) + 1);
            return true;
        }
    }
    // A restack or a no-op configure reports the geometry we already have.
    const int xy = flipY(parentHeight(w.parent), w.y, w.cy);
    return list.empty() && ex == w.x && ey == xy && ew == std::max<int>(w.cx, 1) && eh == std::max<int>(w.cy, 1);
}

} // namespace

void Runtime::onXEvent(const x11::Event &e)
{
    using x11::EventKind;
    if (e.kind == EventKind::Property && e.window == desktop()) {
        if (e.atom == display_.atoms().PMX_HOOKS) hooks::refreshSystemHooks();
        if (e.atom == display_.atoms().NET_SUPPORTING_WM_CHECK) pmxManages_ = -1;
        return;
    }
    if (e.kind == EventKind::RawButtonPress) {
        managed::rawButton(e);
        foreign::clickToActivate(e);
        return;
    }
    if (e.kind == EventKind::RawKeyPress || e.kind == EventKind::RawKeyRelease) {
        foreign::observe(e);
        return;
    }
    auto w = find(e.window);
    if (!w) {
        if (e.kind == EventKind::Destroy && hooks::publisherGone(e.window)) return;
        // A key that reaches us after the window it was sent to has gone (a tracking outline
        // that held the keyboard) still goes to the focus window, as PM routes keys when read.
        if ((e.kind == EventKind::KeyPress || e.kind == EventKind::KeyRelease) && input::focus()) {
            input::handle(e);
            return;
        }
        foreign::observe(e);
        return;
    }
    switch (e.kind) {
    case EventKind::ClientMessage:
        if (e.atom == display_.atoms().PMX_POST) {
            if (!wire::acceptsPost(e.data[0])) {
                wire::refuse(w->hwnd);
                return;
            }
            QMSG q{};
            q.hwnd = w->hwnd;
            q.msg = e.data[0];
            q.mp1 = MPFROMLONG(e.data[1]);
            q.mp2 = MPFROMLONG(e.data[2]);
            q.ptl = input::lastPointer();
            q.time = input::lastTime();
            if (w->queue) w->queue->post(q);
        } else if (e.atom == display_.atoms().PMX_FONTDROP) {
            // The dropped font is in the window's _PMX_FONTDROP property.
            auto font = display_.getString(w->hwnd, display_.atoms().PMX_FONTDROP);
            if (!font || font->empty() || font->size() > 255) return;
            char *copy = new char[font->size() + 1];
            std::memcpy(copy, font->c_str(), font->size() + 1);
            postInternal(*w, PMXM_FONTDROP, MPFROMP(copy), nullptr);
        } else if (e.atom == display_.atoms().PMX_SETPOS) {
            if (!wire::acceptsSetPos(e.data[0], isDesktop(w->parent))) {
                wire::refuse(w->hwnd);
                return;
            }
            auto *swp = new SWP{};
            swp->fl = e.data[0];
            swp->x = static_cast<LONG>(e.data[1]);
            swp->y = static_cast<LONG>(e.data[2]);
            swp->cx = static_cast<LONG>(e.data[3]);
            swp->cy = static_cast<LONG>(e.data[4]);
            swp->hwnd = w->hwnd;
            postInternal(*w, PMXM_SETPOS, MPFROMP(swp), nullptr);
        }
        return;
    case EventKind::Expose:
        // Answered from the backing store by the owner, when it is idle.
        if (w->queue) w->queue->addDirty(w->hwnd, e.x, e.y, e.width, e.height);
        return;
    case EventKind::Configure:
        postInternal(*w, PMXM_EXTCONFIGURE, MPFROM2SHORT(e.x, e.y), MPFROM2SHORT(e.width, e.height));
        return;
    case EventKind::Map:
    case EventKind::Unmap:
        if (!w->isObjectWindow) postInternal(*w, PMXM_EXTMAP, MPFROMLONG(e.kind == EventKind::Map), nullptr);
        return;
    case EventKind::Destroy:
        postInternal(*w, PMXM_EXTDESTROY, nullptr, nullptr);
        return;
    default:
        input::handle(e);
        return;
    }
}

bool handleInternal(const QMSG &q)
{
    if (q.msg < PMXM_FIRST || q.msg > PMXM_LAST) return false;
    Runtime &rt = Runtime::get();
    auto w = rt.find(q.hwnd);
    if (q.msg == PMXM_MANAGER) {
        managed::handle(q);
        return true;
    }
    if (q.msg == PMXM_SETPOS) {
        std::unique_ptr<SWP> swp(static_cast<PSWP>(PVOIDFROMMP(q.mp1)));
        if (w) WinSetWindowPos(swp->hwnd, swp->hwndInsertBehind, swp->x, swp->y, swp->cx, swp->cy, swp->fl);
        return true;
    }
    if (!w) return true;
    switch (q.msg) {
    case PMXM_EXTCONFIGURE: {
        LONG nx = static_cast<SHORT>(SHORT1FROMMP(q.mp1));
        LONG xy = static_cast<SHORT>(SHORT2FROMMP(q.mp1));
        LONG ncx = SHORT1FROMMP(q.mp2);
        LONG ncy = SHORT2FROMMP(q.mp2);
        if (isExpected(*w, nx, xy, ncx, ncy)) return true;
        if (!w->expectedConfigures.empty()) {
            // Someone else's change, made before the server had our requests still on their way
            // (a restack by another client while we resize): the notification shows the window
            // as it was then, and ours follow. Believe only what the window is now. (A window
            // that another window manager holds in a frame of its own learns where it is from
            // the manager's notifications, in root coordinates, and is left to them.)
            auto g = rt.display().geometry(w->hwnd);
            if (!g) return true;
            if (g->parent == (rt.isDesktop(w->parent) ? rt.display().root() : w->parent)) {
                nx = g->x;
                xy = g->y;
                ncx = g->width;
                ncy = g->height;
                if (nx == w->x && xy == flipY(parentHeight(w->parent), w->y, w->cy) &&
                    ncx == std::max<LONG>(w->cx, 1) && ncy == std::max<LONG>(w->cy, 1))
                    return true;
            }
        }
        const LONG ny = flipY(parentHeight(w->parent), xy, ncy);
        if (nx == w->x && ny == w->y && ncx == w->cx && ncy == w->cy) return true;
        SWP pair[2]{};
        pair[1].x = w->x;
        pair[1].y = w->y;
        pair[1].cx = w->cx;
        pair[1].cy = w->cy;
        pair[1].hwnd = w->hwnd;
        ULONG fl = 0;
        if (nx != w->x || ny != w->y) fl |= SWP_MOVE;
        if (ncx != w->cx || ncy != w->cy) fl |= SWP_SIZE;
        w->x = nx;
        w->y = ny;
        if (fl & SWP_SIZE) {
            w->cx = ncx;
            w->cy = ncy;
            auto fresh = std::make_shared<pmx::Surface>();
            fresh->resize(ncx, ncy, 0xFFFFFF);
            w->surface = fresh;
            invalidate(w->hwnd, nullptr, true);
        }
        pair[0] = SWP{fl, w->cy, w->cx, w->y, w->x, 0, w->hwnd, 0, 0};
        deliverSent(w->hwnd, WM_WINDOWPOSCHANGED, MPFROMP(pair), nullptr);
        return true;
    }
    case PMXM_EXTMAP: {
        bool mapped = LONGFROMMP(q.mp1) != 0;
        if (mapped == ((w->style & WS_VISIBLE) != 0)) return true;
        // A late notification of our own hide-then-show (or show-then-hide) is no change by
        // someone else: believe only what the window is now.
        if (auto g = rt.display().geometry(w->hwnd); !g || g->mapped != mapped) return true;
        if (mapped)
            w->style |= WS_VISIBLE;
        else
            w->style &= ~WS_VISIBLE;
        publishInfo(*w);
        SWP pair[2]{};
        pair[0] = SWP{mapped ? static_cast<ULONG>(SWP_SHOW) : static_cast<ULONG>(SWP_HIDE), w->cy, w->cx, w->y,
                      w->x, 0, w->hwnd, 0, 0};
        pair[1] = pair[0];
        deliverSent(w->hwnd, WM_WINDOWPOSCHANGED, MPFROMP(pair), nullptr);
        if (mapped) invalidate(w->hwnd, nullptr, true);
        return true;
    }
    case PMXM_EXTDESTROY:
        if (rt.display().exists(w->hwnd)) return true;
        WinDestroyWindow(w->hwnd);
        return true;
    case PMXM_FOCUSIN:
        // The X focus came here from outside, unless it has moved on since (a late FocusIn of a
        // focus change of ours, already followed by activating another program's window):
        // believe only where the focus is now.
        if (input::topLevelOf(input::focus()) != input::topLevelOf(w->hwnd) &&
            input::topLevelOf(rt.display().focus()) == input::topLevelOf(w->hwnd)) {
            HWND top = input::topLevelOf(w->hwnd);
            auto t = rt.find(top);
            HWND target = t && t->focusSave && rt.find(t->focusSave) ? t->focusSave : w->hwnd;
            input::setFocus(target);
        }
        return true;
    case PMXM_SETFOCUS:
        WinSetActiveWindow(HWND_DESKTOP, w->hwnd);
        return true;
    case PMXM_FONTDROP: {
        std::unique_ptr<char[]> font(static_cast<char *>(PVOIDFROMMP(q.mp1)));
        WinSetPresParam(w->hwnd, PP_FONTNAMESIZE, static_cast<ULONG>(std::strlen(font.get()) + 1), font.get());
        return true;
    }
    case PMXM_FOCUSOUT:
        if (input::focus()) {
            uint32_t xfocus = rt.display().focus();
            // The focus inside an X program in one of our frames is that frame's.
            if (!rt.find(xfocus) && !managed::frameHolding(xfocus)) input::setFocus(0);
        }
        return true;
    default:
        return true;
    }
}

} // namespace pmx::win
