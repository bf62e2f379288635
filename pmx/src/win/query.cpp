// query.cpp - relations between windows, enumeration, identity and coordinates.
//
// The desktop's children are the top-level windows of every PM process and the
// foreign top-level windows that are or were mapped and are not
// override-redirect, in z-order from the top; they come from the top-level
// cache. pmx's own infrastructure windows are never listed.
#include <os2.h>

#include "win/foreign.h"
#include "win/input.h"
#include "win/ops.h"
#include "win/runtime.h"

#include <algorithm>
#include <map>
#include <mutex>

using namespace pmx::win;

namespace pmx::win {

// Whether a top-level window counts as a desktop child in PM terms.
bool listedTopLevel(const pmx::x11::TopLevelInfo &t)
{
    // The internal flag is tested first because the object holder carries both it and the PM flag;
    // the other way round it would show up as a desktop child.
    if (t.pmFlags & pmx::x11::PMINFO_INTERNAL) return false;
    // A PM window counts even when it is unmapped or override-redirect, so hidden PM windows can
    // still be enumerated.
    if (t.pmFlags & pmx::x11::PMINFO_PM) return true;
    if (t.overrideRedirect) return false;
    return t.mapped || t.everMapped || t.iconic;
}

std::vector<HWND> desktopChildrenTopFirst()
{
    return Runtime::get().display().topLevels().idsTopFirst(listedTopLevel);
}

std::vector<HWND> childrenTopFirst(HWND parent)
{
    Runtime &rt = Runtime::get();
    if (rt.isDesktop(parent)) return desktopChildrenTopFirst();
    // The children vector runs from bottom to top, so it is copied in reverse. Callers get a
    // snapshot that later changes to the window do not touch.
    if (auto w = rt.find(parent)) return {w->children.rbegin(), w->children.rend()};
    if (parent == rt.objectHolder()) return {};
    // The X server also lists children bottom first, hence the same reversal.
    auto kids = rt.display().children(parent);
    return {kids.rbegin(), kids.rend()};
}

HWND parentOf(HWND hwnd)
{
    Runtime &rt = Runtime::get();
    // Goes from cheap to costly: the process's own record, then the top-level cache, then a
    // question to the server. A cached top-level window reports the desktop, whatever parent the
    // server would name for it.
    if (auto w = rt.find(hwnd)) return w->parent;
    if (rt.display().topLevels().contains(hwnd)) return rt.desktop();
    auto g = rt.display().geometry(hwnd);
    // A window that has only just been destroyed still answers with the desktop instead of 0.
    if (!g && foreign::recentlyDestroyed(hwnd)) return rt.desktop();
    return g ? g->parent : 0;
}

// Screen position (PM coordinates) of a window's lower-left corner.
bool screenOrigin(HWND hwnd, POINTL &out)
{
    Runtime &rt = Runtime::get();
    if (hwnd == 0 || rt.isDesktop(hwnd)) {
        out = {0, 0};
        return true;
    }
    if (auto w = rt.find(hwnd)) {
        // The recursion ends here, as the position of a top-level or object window is already
        // relative to the screen. A child at (10,20) in a top-level window at (100,200) comes out
        // at (110,220).
        if (rt.isDesktop(w->parent) || w->parent == rt.objectHolder()) {
            out = {w->x, w->y};
            return true;
        }
        POINTL p;
        if (!screenOrigin(w->parent, p)) return false;
        out = {p.x + w->x, p.y + w->y};
        return true;
    }
    TopGeometry g{};
    if (topLevelGeometry(hwnd, g)) {
        out = {g.x, g.y};
        return true;
    }
    auto pos = rt.display().rootPosition(hwnd);
    auto geo = rt.display().geometry(hwnd);
    if (!pos || !geo) return false;
    // X measures down to the upper edge, PM up to the lower one. With a screen 1080 high, a window
    // 200 high whose top is at 100 gets y = 1080 - 100 - 200 = 780.
    out = {pos->first, rt.screenCy() - pos->second - geo->height};
    return true;
}

} // namespace pmx::win

namespace {

Enumerations &enumerations() { return Runtime::get().enumerations(); }

HWND sibling(HWND hwnd, bool next)
{
    HWND parent = parentOf(hwnd);
    if (!parent) return 0;
    auto kids = childrenTopFirst(parent);
    auto it = std::find(kids.begin(), kids.end(), hwnd);
    // A window can have the desktop as parent and still be missing from the list, for example a
    // foreign override-redirect one; it has no siblings.
    if (it == kids.end()) return 0;
    // The list is top first, so the next window is the one just below in z-order.
    if (next) return (it + 1) == kids.end() ? 0 : *(it + 1);
    return it == kids.begin() ? 0 : *(it - 1);
}

} // namespace

extern "C" {

HWND APIENTRY WinQueryDesktopWindow(HAB, HDC)
{
    Runtime &rt = Runtime::get();
    rt.ensureDisplay();
    return rt.desktop();
}

HWND APIENTRY WinQueryObjectWindow(HWND) { return Runtime::get().objectHolder(); }

HENUM APIENTRY WinBeginEnumWindows(HWND hwnd)
{
    Runtime &rt = Runtime::get();
    if (!rt.connected()) return NULLHANDLE;
    // The list is built before the lock is taken, so no display request runs under the enumeration
    // mutex. It is fixed from then on: a window created later is not returned, and one destroyed
    // later still is.
    auto kids = childrenTopFirst(rt.resolve(hwnd));
    auto &e = enumerations();
    std::lock_guard lock(e.mutex);
    HENUM h = e.next++;
    e.open[h] = {std::move(kids), 0};
    return h;
}

HWND APIENTRY WinGetNextWindow(HENUM henum)
{
    auto &e = enumerations();
    std::lock_guard lock(e.mutex);
    auto it = e.open.find(henum);
    if (it == e.open.end()) return NULLHANDLE;
    // Bound by reference, so advancing pos moves the stored enumeration. At the end pos stays put
    // and further calls keep returning NULLHANDLE until the enumeration is closed.
    auto &[list, pos] = it->second;
    return pos < list.size() ? list[pos++] : NULLHANDLE;
}

BOOL APIENTRY WinEndEnumWindows(HENUM henum)
{
    auto &e = enumerations();
    std::lock_guard lock(e.mutex);
    return e.open.erase(henum) ? TRUE : FALSE;
}

HWND APIENTRY WinQueryWindow(HWND hwnd, LONG cmd)
{
    Runtime &rt = Runtime::get();
    if (!rt.connected()) return NULLHANDLE;
    hwnd = rt.resolve(hwnd);
    switch (cmd) {
    case QW_PARENT: return parentOf(hwnd);
    case QW_OWNER:
    case QW_FRAMEOWNER: {
        if (auto w = rt.find(hwnd)) return w->owner;
        HWND owner = NULLHANDLE;
        // The owner of another process's window comes from the top-level cache; without an entry
        // there it stays NULLHANDLE.
        rt.display().topLevels().read(hwnd, [&](const pmx::x11::TopLevelInfo &t) { owner = t.pmOwner; });
        return owner;
    }
    case QW_TOP: {
        auto kids = childrenTopFirst(hwnd);
        return kids.empty() ? NULLHANDLE : kids.front();
    }
    case QW_BOTTOM: {
        auto kids = childrenTopFirst(hwnd);
        return kids.empty() ? NULLHANDLE : kids.back();
    }
    case QW_NEXT:
    case QW_NEXTTOP: return sibling(hwnd, true);
    case QW_PREV:
    case QW_PREVTOP: return sibling(hwnd, false);
    default: return NULLHANDLE;
    }
}

HWND APIENTRY WinWindowFromID(HWND hwndParent, ULONG id)
{
    Runtime &rt = Runtime::get();
    HWND parent = rt.resolve(hwndParent);
    if (auto w = rt.find(parent)) {
        // A foreign client takes precedence over any child that has the id FID_CLIENT.
        if (id == FID_CLIENT && w->foreignClient) return w->foreignClient;
        // Only direct children are searched, from the bottom up, so of two with the same id the
        // lower one is found.
        for (HWND c : w->children)
            if (auto child = rt.find(c); child && child->id == id) return c;
        return NULLHANDLE;
    }
    // This search runs from the top, so here a duplicate id gives the upper window. A child
    // without a cache entry never matches, not even for id 0.
    for (HWND c : childrenTopFirst(parent)) {
        bool match = false;
        rt.display().topLevels().read(c, [&](const pmx::x11::TopLevelInfo &t) { match = t.pmId == id; });
        if (match) return c;
    }
    return NULLHANDLE;
}

BOOL APIENTRY WinIsWindow(HAB, HWND hwnd)
{
    Runtime &rt = Runtime::get();
    if (hwnd == 0 || !rt.connected()) return FALSE;
    if (rt.find(hwnd) || rt.isDesktop(hwnd)) return TRUE;
    if (rt.display().topLevels().contains(hwnd)) return TRUE;
    return rt.display().exists(hwnd) ? TRUE : FALSE;
}

BOOL APIENTRY WinIsWindowVisible(HWND hwnd)
{
    Runtime &rt = Runtime::get();
    // Climbs towards the desktop, since a window is visible only if its ancestors are too.
    for (HWND h = hwnd; h && !rt.isDesktop(h);) {
        if (auto w = rt.find(h)) {
            if (!(w->style & WS_VISIBLE) || w->isObjectWindow) return FALSE;
            h = w->parent;
            continue;
        }
        bool mapped = false;
        // For a cached top-level window the mapped flag settles the answer without climbing
        // further.
        if (rt.display().topLevels().read(h, [&](const pmx::x11::TopLevelInfo &t) { mapped = t.mapped; }))
            return mapped ? TRUE : FALSE;
        auto g = rt.display().geometry(h);
        if (!g || !g->mapped) return FALSE;
        h = g->parent;
    }
    return TRUE;
}

BOOL APIENTRY WinIsChild(HWND hwnd, HWND hwndParent)
{
    Runtime &rt = Runtime::get();
    hwndParent = rt.resolve(hwndParent);
    for (HWND h = hwnd; h; h = parentOf(h)) {
        // Compared before climbing, so a window counts as its own child, and before the desktop
        // test, so the desktop matches as a parent.
        if (h == hwndParent) return TRUE;
        if (rt.isDesktop(h)) break;
    }
    return FALSE;
}

BOOL APIENTRY WinQueryWindowProcess(HWND hwnd, PPID ppid, PTID ptid)
{
    Runtime &rt = Runtime::get();
    ULONG pid = 0, tid = 0;
    if (rt.find(hwnd)) {
        pid = static_cast<ULONG>(getpid());
        tid = 1;
    } else if (!rt.display().topLevels().read(hwnd, [&](const pmx::x11::TopLevelInfo &t) {
                   pid = t.pid;
                   // A window that gives no thread id is reported as thread 1, like the windows of
                   // this process.
                   tid = t.pmTid ? t.pmTid : 1;
               })) {
        return FALSE;
    }
    if (ppid) *ppid = pid;
    if (ptid) *ptid = tid;
    // The outputs are written even when the process id is unknown (0), but the result is then
    // FALSE.
    return pid ? TRUE : FALSE;
}

BOOL APIENTRY WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt)
{
    if (!prgptl || cwpt < 0) return FALSE;
    POINTL from, to;
    // Both origins are found before a point is changed, so a failure leaves the array untouched.
    if (!screenOrigin(Runtime::get().resolve(hwndFrom), from) || !screenOrigin(Runtime::get().resolve(hwndTo), to))
        return FALSE;
    for (LONG i = 0; i < cwpt; ++i) {
        // With origins (100,50) and (30,10), the point (5,5) becomes (75,45).
        prgptl[i].x += from.x - to.x;
        prgptl[i].y += from.y - to.y;
    }
    return TRUE;
}

HWND APIENTRY WinWindowFromPoint(HWND hwndParent, PPOINTL pptl, BOOL fChildren)
{
    if (!pptl) return NULLHANDLE;
    Runtime &rt = Runtime::get();
    HWND parent = rt.resolve(hwndParent);
    POINTL origin;
    if (!screenOrigin(parent, origin)) return NULLHANDLE;
    const POINTL screen{pptl->x + origin.x, pptl->y + origin.y};
    // Top first, so where windows overlap the upper one wins.
    for (HWND c : childrenTopFirst(parent)) {
        if (!WinIsWindowVisible(c)) continue;
        SWP swp;
        if (!WinQueryWindowPos(c, &swp)) continue;
        POINTL o;
        if (!screenOrigin(c, o)) continue;
        // The right and upper edges are exclusive: at o.x = 100 and cx = 50, columns 100 to 149
        // are inside.
        if (screen.x >= o.x && screen.x < o.x + swp.cx && screen.y >= o.y && screen.y < o.y + swp.cy) {
            if (!fChildren) return c;
            // The recursive call expects a point relative to its parent, so the screen point is
            // converted to c's coordinates. If nothing deeper is hit, c is the answer.
            POINTL inner{screen.x - o.x, screen.y - o.y};
            HWND deeper = WinWindowFromPoint(c, &inner, TRUE);
            return deeper ? deeper : c;
        }
    }
    return NULLHANDLE;
}

BOOL APIENTRY WinQueryPointerPos(HWND, PPOINTL pptl)
{
    Runtime &rt = Runtime::get();
    if (!pptl || !rt.connected()) return FALSE;
    auto p = rt.display().pointer();
    if (!p) return FALSE;
    pptl->x = p->first;
    // A pixel row is flipped here, not an edge, hence the extra 1: with height 1080, X row 0 is PM
    // row 1079 and X row 1079 is PM row 0.
    pptl->y = rt.screenCy() - 1 - p->second;
    return TRUE;
}

BOOL APIENTRY WinSetPointerPos(HWND, LONG x, LONG y)
{
    Runtime &rt = Runtime::get();
    if (!rt.connected()) return FALSE;
    rt.display().warpPointer(x, rt.screenCy() - 1 - y);
    // The remembered position is in PM coordinates, so y goes in unflipped.
    input::setLastPointer(x, y);
    return TRUE;
}

} // extern "C"
