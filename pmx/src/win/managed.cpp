// managed.cpp - X programs in PM frames (see managed.h).
//
// Each managed X program has a record here, touched only on the managing thread: its
// properties as last read, the extents of its frame, and its state. The frame is an
// ordinary WC_FRAME of this process, subclassed by ClientFrameProc, which turns PM's
// frame behaviour into the protocol: Close asks the program, minimize and restore
// change WM_STATE, activation gives the program the keyboard focus by its input model,
// sizes keep to its size hints.
#include <os2.h>

#include "win/managed.h"

#include "res/resources.h"
#include "win/input.h"
#include "win/internal.h"
#include "win/msgqueue.h"
#include "win/ops.h"
#include "win/runtime.h"
#include "x11/wm_hints.h"
#include "x11/wm_manager.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace pmx::win::managed {

namespace {

using x11::ManagerEvent;

struct Client {
    uint32_t xid = 0;
    HWND frame = 0;
    x11::ClientProps props;
    x11::Extents ext;
    bool iconic = false;
    bool fullscreen = false;
    bool above = false;
    SWP beforeFullscreen{};
};

} // namespace

class State final : public x11::ManagerSink {
public:
    explicit State(x11::Display &d) : x(d) {}

    void onManagerEvent(const ManagerEvent &e) override
    {
        QMSG q{};
        q.msg = PMXM_MANAGER;
        q.mp1 = MPFROMP(new ManagerEvent(e));
        queue->postInput(q);
    }

    x11::Manager x;
    MessageQueue *queue = nullptr;
    PFNWP frameProc = nullptr;
    std::map<uint32_t, Client> clients; // by X window; managing thread only
    std::vector<uint32_t> mapping;      // the managed clients in the order they were mapped
    int cascade = 0;
};

namespace {

State *state() { return Runtime::get().managedState().load(); }

Client *byFrame(State &s, HWND frame)
{
    uint32_t xid = s.x.clientOf(frame);
    auto it = s.clients.find(xid);
    return it == s.clients.end() ? nullptr : &it->second;
}

Client *byWindow(State &s, uint32_t window)
{
    auto it = s.clients.find(window);
    if (it != s.clients.end()) return &it->second;
    return byFrame(s, window);
}

LONG screenCy() { return Runtime::get().screenCy(); }

// The client's size inside a frame of size (cx, cy).
void clientSize(const Client &c, LONG cx, LONG cy, int &w, int &h)
{
    w = std::max<int>(static_cast<int>(cx) - c.ext.left - c.ext.right, 1);
    h = std::max<int>(static_cast<int>(cy) - c.ext.top - c.ext.bottom, 1);
}

void updateLists(State &s)
{
    std::vector<uint32_t> stacking;
    auto &cache = Runtime::get().display().topLevels();
    auto tops = cache.idsTopFirst();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it)
        if (uint32_t xid = s.x.clientOf(*it)) stacking.push_back(xid);
    // The cache learns of a frame made a moment ago only from the server's events; until then
    // that frame is where it was shown, on top.
    for (uint32_t xid : s.mapping)
        if (std::find(stacking.begin(), stacking.end(), xid) == stacking.end()) stacking.push_back(xid);
    s.x.setClientLists(s.mapping, stacking);
}

void publishNetState(State &s, const Client &c)
{
    const auto &ns = s.x.netStates();
    std::vector<uint32_t> atoms;
    auto w = Runtime::get().find(c.frame);
    if (w && w->maximized) {
        atoms.push_back(ns.maxVert);
        atoms.push_back(ns.maxHorz);
    }
    if (c.fullscreen) atoms.push_back(ns.fullscreen);
    if (c.above) atoms.push_back(ns.above);
    if (c.iconic) atoms.push_back(ns.hidden);
    s.x.setNetWmState(c.xid, atoms);
}

std::string titleOf(const Client &c)
{
    if (!c.props.title.empty()) return c.props.title;
    if (!c.props.cls.empty()) return c.props.cls;
    return c.props.instance;
}

void setTitle(Client &c)
{
    std::string title = titleOf(c);
    WinSetWindowText(c.frame, const_cast<PSZ>(title.c_str()));
    if (HSWITCH h = WinQuerySwitchHandle(c.frame, 0)) {
        SWCNTRL sw{};
        if (WinQuerySwitchEntry(h, &sw) == 0) {
            std::strncpy(sw.szSwtitle, title.c_str(), MAXNAMEL);
            sw.szSwtitle[MAXNAMEL] = '\0';
            WinChangeSwitchEntry(h, &sw);
        }
    }
}

void setIcon(Client &c)
{
    if (c.props.icon.argb.empty()) return;
    res::IconImage image;
    image.cx = c.props.icon.width;
    image.cy = c.props.icon.height;
    image.pixels = c.props.icon.argb;
    HPOINTER icon = res::createPointer(std::move(image));
    WinSendMsg(c.frame, WM_SETICON, MPFROMLONG(icon), nullptr);
}

// The usual question before a program that cannot be asked to close is ended.
void closeClient(State &s, Client &c)
{
    if (c.props.deleteWindow) {
        s.x.askToClose(c.xid);
        return;
    }
    const uint32_t xid = c.xid;
    const HWND frame = c.frame;
    std::string text = "\"" + titleOf(c) +
                       "\" cannot be asked to close. End the program? Anything not saved in it is lost.";
    ULONG answer = WinMessageBox(HWND_DESKTOP, frame, const_cast<PSZ>(text.c_str()), const_cast<PSZ>("Close"), 0,
                                 MB_YESNO | MB_WARNING | MB_MOVEABLE);
    // The program may have gone while the question was open.
    if (answer == MBID_YES && s.clients.count(xid)) s.x.kill(xid);
}

void raiseTransients(State &s, uint32_t owner, int depth = 0)
{
    if (depth > 8) return;
    for (auto &[xid, t] : s.clients)
        if (t.props.transientFor == owner && t.frame && !t.iconic) {
            WinSetWindowPos(t.frame, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
            raiseTransients(s, xid, depth + 1);
        }
}

// Frames of programs in _NET_WM_STATE_ABOVE stay above the ordinary windows (PM frames, those
// with a window-list entry, every X program's): when one of those was raised or shown, the
// frames kept above are raised again. Menus and other windows without an entry may still open
// above them.
void keepAbove(State &s, uint32_t restacked)
{
    Runtime &rt = Runtime::get();
    bool ordinary = byFrame(s, restacked) != nullptr;
    if (!ordinary && !rt.display().topLevels().read(restacked, [&](const x11::TopLevelInfo &t) {
            ordinary = t.hasSwitchEntry || t.pmClass == "#1";
        }))
        return;
    // The cache may not have read the class of a window made a moment ago: ask the server.
    if (!ordinary)
        ordinary = rt.display().getString(restacked, rt.display().atoms().PMX_CLASS).value_or(std::string()) == "#1";
    if (!ordinary) return;
    // In their own order, the lowest first.
    auto tops = rt.display().topLevels().idsTopFirst();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it)
        if (Client *c = byFrame(s, *it); c && c->above && *it != restacked)
            WinSetWindowPos(c->frame, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
}

void setAbove(State &s, Client &c, bool on)
{
    c.above = on;
    s.x.setAbove(c.frame, on);
    if (on) WinSetWindowPos(c.frame, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
}

void setFullscreen(State &s, Client &c, bool on)
{
    if (on == c.fullscreen) return;
    if (on) {
        WinQueryWindowPos(c.frame, &c.beforeFullscreen);
        c.fullscreen = true;
        const LONG cx = Runtime::get().screenCx(), cy = screenCy();
        WinSetWindowPos(c.frame, HWND_TOP, -c.ext.left, -c.ext.bottom, cx + c.ext.left + c.ext.right,
                        cy + c.ext.top + c.ext.bottom, SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_NOADJUST);
    } else {
        c.fullscreen = false;
        const SWP &b = c.beforeFullscreen;
        WinSetWindowPos(c.frame, NULLHANDLE, b.x, b.y, b.cx, b.cy, SWP_MOVE | SWP_SIZE);
    }
    publishNetState(s, c);
}

MRESULT EXPENTRY ClientFrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    State *s = state();
    if (!s) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    Client *c = byFrame(*s, hwnd);
    const PFNWP base = s->frameProc;
    if (!c) return base(hwnd, msg, mp1, mp2);
    switch (msg) {
    case WM_CLOSE:
        closeClient(*s, *c);
        return nullptr;
    case WM_SETFOCUS:
        if (SHORT1FROMMP(mp2)) {
            s->x.focus(c->xid, c->props.wmHints.input, c->props.takeFocus);
            s->x.setActive(c->xid);
        }
        return nullptr;
    case WM_ACTIVATE: {
        MRESULT r = base(hwnd, msg, mp1, mp2);
        if (SHORT1FROMMP(mp1)) {
            raiseTransients(*s, c->xid);
        } else {
            s->x.setActive(0);
        }
        updateLists(*s);
        return r;
    }
    case WM_ADJUSTWINDOWPOS: {
        MRESULT r = base(hwnd, msg, mp1, mp2);
        auto *swp = static_cast<PSWP>(PVOIDFROMMP(mp1));
        if (!swp || !(swp->fl & SWP_SIZE) || (swp->fl & SWP_MINIMIZE) || c->fullscreen) return r;
        auto w = Runtime::get().find(hwnd);
        if (w && w->minimized && !(swp->fl & (SWP_RESTORE | SWP_MAXIMIZE))) return r;
        int cw, ch;
        clientSize(*c, swp->cx, swp->cy, cw, ch);
        x11::constrainSize(c->props.sizeHints, cw, ch);
        const LONG ncy = ch + c->ext.top + c->ext.bottom;
        swp->y += swp->cy - ncy; // the top edge stays where it was put
        swp->cx = cw + c->ext.left + c->ext.right;
        swp->cy = ncy;
        return r;
    }
    case WM_QUERYTRACKINFO: {
        MRESULT r = base(hwnd, msg, mp1, mp2);
        auto *ti = static_cast<PTRACKINFO>(PVOIDFROMMP(mp2));
        if (!ti) return r;
        const auto &h = c->props.sizeHints;
        const LONG ex = c->ext.left + c->ext.right, ey = c->ext.top + c->ext.bottom;
        ti->ptlMinTrackSize.x = std::max<LONG>(ti->ptlMinTrackSize.x, h.minW + ex);
        ti->ptlMinTrackSize.y = std::max<LONG>(ti->ptlMinTrackSize.y, h.minH + ey);
        ti->ptlMaxTrackSize.x = std::min<LONG>(ti->ptlMaxTrackSize.x, h.maxW + ex);
        ti->ptlMaxTrackSize.y = std::min<LONG>(ti->ptlMaxTrackSize.y, h.maxH + ey);
        if ((SHORT1FROMMP(mp1) & TF_MOVE) != TF_MOVE && (h.incW > 1 || h.incH > 1)) {
            ti->fs |= TF_GRID;
            ti->cxGrid = h.incW;
            ti->cyGrid = h.incH;
        }
        return r;
    }
    case WM_WINDOWPOSCHANGED: {
        MRESULT r = base(hwnd, msg, mp1, mp2);
        auto *swp = static_cast<PSWP>(PVOIDFROMMP(mp1));
        c = byFrame(*s, hwnd);
        if (!swp || !c) return r;
        const ULONG fl = swp[0].fl;
        if (fl & SWP_MINIMIZE) {
            c->iconic = true;
            s->x.show(c->xid, false);
            s->x.setWmState(c->xid, 3);
            publishNetState(*s, *c);
        } else if (fl & (SWP_RESTORE | SWP_MAXIMIZE)) {
            if (c->iconic) {
                c->iconic = false;
                s->x.show(c->xid, true);
                s->x.setWmState(c->xid, 1);
            }
            publishNetState(*s, *c);
        }
        if (fl & SWP_ZORDER) updateLists(*s);
        return r;
    }
    case WM_DESTROY:
        // A frame never takes its program with it: the program goes back to the root.
        s->x.release(c->xid, true);
        return base(hwnd, msg, mp1, mp2);
    default:
        return base(hwnd, msg, mp1, mp2);
    }
}

void unmanage(State &s, uint32_t xid, bool gone)
{
    auto it = s.clients.find(xid);
    if (it == s.clients.end()) return;
    const HWND frame = it->second.frame;
    if (gone) {
        s.x.forget(xid);
    } else {
        s.x.release(xid, false);
        s.x.setWmState(xid, 0);
    }
    s.clients.erase(it);
    std::erase(s.mapping, xid);
    s.x.setAbove(frame, false);
    if (frame) WinDestroyWindow(frame);
    updateLists(s);
}

// Where a new frame goes when the program did not say.
void placeNew(State &s, const Client &c, int fw, int fh, int &fx, int &fy)
{
    if (c.props.transientFor) {
        auto owner = s.clients.find(c.props.transientFor);
        SWP o{};
        if (owner != s.clients.end() && WinQueryWindowPos(owner->second.frame, &o)) {
            fx = o.x + (o.cx - fw) / 2;
            fy = (screenCy() - o.y - o.cy) + (o.cy - fh) / 2;
            return;
        }
    }
    const int n = s.cascade++ % 10;
    fx = 32 + 24 * n;
    fy = 32 + 24 * n;
}

void propertyChanged(State &s, Client &c, uint32_t atom);

void manage(State &s, uint32_t xid, bool existing)
{
    Runtime &rt = Runtime::get();
    if (auto it = s.clients.find(xid); it != s.clients.end()) {
        // A map request of an iconic program restores it (ICCCM 4.1.4).
        if (it->second.iconic) WinSetWindowPos(it->second.frame, HWND_TOP, 0, 0, 0, 0, SWP_RESTORE | SWP_ZORDER);
        return;
    }
    Client c;
    c.xid = xid;
    c.props = s.x.readClient(xid, static_cast<int>(WinQuerySysValue(HWND_DESKTOP, SV_CXICON)));
    if (!c.props.exists || c.props.overrideRedirect) return;
    if (c.props.pmWindow || x11::undecorated(c.props.type)) {
        // PM draws its own frames; desktops, docks, splashes and notifications have none.
        rt.display().mapWindow(xid);
        if (!c.props.pmWindow) s.x.setWmState(xid, 1);
        rt.display().flush();
        return;
    }
    const bool iconic = existing ? c.props.wmState == 3 : c.props.wmHints.initialState == 3;
    const auto &hints = c.props.sizeHints;
    const bool fixed = x11::fixedSize(hints);
    const bool transient = c.props.transientFor != 0;
    ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU | (fixed ? FCF_DLGBORDER : FCF_SIZEBORDER);
    if (!transient) fcf |= FCF_TASKLIST | FCF_MINBUTTON | (fixed ? 0 : FCF_MAXBUTTON);
    if (c.props.motifNoDecoration) fcf = transient ? 0 : FCF_TASKLIST;
    std::string title = titleOf(c);
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, nullptr, const_cast<PSZ>(title.c_str()), 0, NULLHANDLE,
                                    0, nullptr);
    if (!frame) return;
    c.frame = frame;
    auto w = rt.find(frame);
    if (!w) return;
    w->foreignClient = xid;
    w->foreignClass = c.props.cls.empty() ? c.props.instance : c.props.cls;
    rt.display().setString(frame, rt.display().atoms().PMX_CLASS, w->foreignClass);
    rt.display().setWmClass(frame, c.props.instance, c.props.cls);
    rt.display().setCardinals(frame, rt.display().atom("_PMX_CLIENT"), {xid});
    if (!s.frameProc) s.frameProc = WinSubclassWindow(frame, ClientFrameProc);
    else WinSubclassWindow(frame, ClientFrameProc);

    // The frame's extents: what it adds around the client.
    const int cw = c.props.width, ch = c.props.height;
    RECTL r{0, 0, cw, ch};
    WinCalcFrameRect(frame, &r, FALSE);
    c.ext.left = static_cast<int>(-r.xLeft);
    c.ext.bottom = static_cast<int>(-r.yBottom);
    c.ext.right = static_cast<int>(r.xRight - cw);
    c.ext.top = static_cast<int>(r.yTop - ch);
    const int fw = cw + c.ext.left + c.ext.right, fh = ch + c.ext.top + c.ext.bottom;
    int fx = c.props.x, fy = c.props.y;
    if (existing)
        x11::gravitate(10, c.ext, cw, ch, fx, fy); // it stays where it is on the screen
    else if (hints.userPosition() || hints.programPosition())
        x11::gravitate(hints.gravity, c.ext, cw, ch, fx, fy);
    else
        placeNew(s, c, fw, fh, fx, fy);

    if (transient)
        if (auto owner = s.clients.find(c.props.transientFor); owner != s.clients.end())
            WinSetOwner(frame, owner->second.frame);
    auto &rec = s.clients[xid] = c;
    s.mapping.push_back(xid);
    s.x.adopt(xid, frame, rec.ext.left, rec.ext.top, cw, ch, !iconic);
    // Programs go on setting properties after they asked to be mapped (Xt programs such as
    // xclock set WM_PROTOCOLS only then): what changed before adopt selected the client's
    // property changes is read again; every later change comes as a notification.
    propertyChanged(s, rec, 0);
    s.x.setFrameExtents(xid, rec.ext);
    WinSetWindowPos(frame, HWND_TOP, fx, screenCy() - fy - fh, fw, fh, SWP_MOVE | SWP_SIZE | SWP_ZORDER);
    setIcon(rec);
    s.x.setWmState(xid, iconic ? 3 : 1);
    if (iconic) {
        WinSetWindowPos(frame, NULLHANDLE, 0, 0, 0, 0, SWP_MINIMIZE);
        WinShowWindow(frame, TRUE);
    } else {
        WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0,
                        SWP_SHOW | SWP_ZORDER | (existing ? 0 : static_cast<ULONG>(SWP_ACTIVATE)));
    }
    const auto &ns = s.x.netStates();
    const auto &st = rec.props.netState;
    if (std::count(st.begin(), st.end(), ns.maxVert) && std::count(st.begin(), st.end(), ns.maxHorz))
        WinSetWindowPos(frame, NULLHANDLE, 0, 0, 0, 0, SWP_MAXIMIZE);
    if (std::count(st.begin(), st.end(), ns.fullscreen)) setFullscreen(s, rec, true);
    if (std::count(st.begin(), st.end(), ns.above)) setAbove(s, rec, true);
    publishNetState(s, rec);
    updateLists(s);
}

void propertyChanged(State &s, Client &c, uint32_t atom)
{
    const bool icon = atom == s.x.atom("_NET_WM_ICON");
    x11::ClientProps fresh =
        s.x.readClient(c.xid, icon ? static_cast<int>(WinQuerySysValue(HWND_DESKTOP, SV_CXICON)) : 0);
    if (!fresh.exists) return;
    if (!icon) fresh.icon = std::move(c.props.icon);
    const bool retitle = fresh.title != c.props.title;
    c.props = std::move(fresh);
    if (retitle) setTitle(c);
    if (icon) setIcon(c);
}

// A configure request of a managed client, or _NET_MOVERESIZE_WINDOW (gravity given).
void configureClient(State &s, Client &c, const ManagerEvent &e, int gravity)
{
    SWP f{};
    if (!WinQueryWindowPos(c.frame, &f)) return;
    int cw, ch;
    clientSize(c, f.cx, f.cy, cw, ch);
    const LONG frameTop = screenCy() - f.y - f.cy; // X coordinate of the frame's top edge
    int cx = static_cast<int>(f.x) + c.ext.left, cy = static_cast<int>(frameTop) + c.ext.top;
    if (e.mask & x11::CONFIG_WIDTH) cw = e.width;
    if (e.mask & x11::CONFIG_HEIGHT) ch = e.height;
    x11::constrainSize(c.props.sizeHints, cw, ch);
    int fx = static_cast<int>(f.x), fy = static_cast<int>(frameTop);
    if (e.mask & (x11::CONFIG_X | x11::CONFIG_Y)) {
        if (e.mask & x11::CONFIG_X) cx = e.x;
        if (e.mask & x11::CONFIG_Y) cy = e.y;
        fx = cx;
        fy = cy;
        x11::gravitate(gravity, c.ext, cw, ch, fx, fy);
    }
    const LONG fcx = cw + c.ext.left + c.ext.right, fcy = ch + c.ext.top + c.ext.bottom;
    ULONG fl = 0;
    if (!c.iconic && !c.fullscreen) fl |= SWP_MOVE | SWP_SIZE;
    HWND behind = NULLHANDLE;
    if ((e.mask & x11::CONFIG_STACK) && e.stackMode == 0 /* Above */ && !e.sibling) {
        fl |= SWP_ZORDER;
        behind = HWND_TOP;
    }
    if (fl) WinSetWindowPos(c.frame, behind, fx, screenCy() - fy - fcy, fcx, fcy, fl | SWP_NOADJUST);
    // ICCCM 4.1.5: the client hears where it is even when nothing changed.
    s.x.notifyPosition(c.xid);
}

// _NET_WM_MOVERESIZE: the program's own title bar or border began a move or size (the button
// still held), or its menu asked for one by the keyboard. PM's tracking of the frame does it.
void moveResize(State &s, const Client &c, const ManagerEvent &e)
{
    const uint32_t direction = e.data[2];
    // The sides of the frame for the directions 0 to 7: top-left, top, top-right, right,
    // bottom-right, bottom, bottom-left, left.
    static const ULONG sides[8] = {TF_TOP | TF_LEFT, TF_TOP,    TF_TOP | TF_RIGHT,   TF_RIGHT,
                                   TF_BOTTOM | TF_RIGHT, TF_BOTTOM, TF_BOTTOM | TF_LEFT, TF_LEFT};
    ULONG fs;
    if (direction < 8) fs = sides[direction];
    else if (direction == 8) fs = TF_MOVE;
    else if (direction == 9) fs = TF_SETPOINTERPOS;           // size by the keyboard
    else if (direction == 10) fs = TF_MOVE | TF_SETPOINTERPOS; // move by the keyboard
    else return; // 11, cancel: a tracking ends with its button anyway
    if (c.iconic || c.fullscreen) return;
    // By the pointer only while its button is held: a press already released has nothing to
    // drag, and a tracking begun then would take the next click.
    if (direction <= 8 && !Runtime::get().display().pointerButtonDown()) return;
    // Posted with the point of the press, where the tracking starts from (WinQueryMsgPos).
    QMSG q{};
    q.hwnd = c.frame;
    q.msg = WM_TRACKFRAME;
    q.mp1 = MPFROMSHORT(fs);
    q.ptl = POINTL{e.x, screenCy() - 1 - e.y};
    s.queue->post(q);
}

void message(State &s, const ManagerEvent &e)
{
    Runtime &rt = Runtime::get();
    const auto &at = rt.display().atoms();
    Client *c = byWindow(s, e.window);
    if (e.atom == s.x.atom("_NET_REQUEST_FRAME_EXTENTS")) {
        // What a sizable frame with a title bar would add.
        x11::Extents ext;
        const LONG bx = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
        const LONG by = WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER);
        ext.left = ext.right = static_cast<int>(bx);
        ext.bottom = static_cast<int>(by);
        ext.top = static_cast<int>(by + WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR));
        s.x.setFrameExtents(e.window, c ? c->ext : ext);
        rt.display().flush();
        return;
    }
    if (!c || !c->frame) return;
    const HWND frame = c->frame;
    if (e.atom == at.NET_ACTIVE_WINDOW) {
        if (c->iconic) WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_RESTORE | SWP_ZORDER);
        WinSetActiveWindow(HWND_DESKTOP, frame);
    } else if (e.atom == s.x.atom("_NET_CLOSE_WINDOW")) {
        closeClient(s, *c);
    } else if (e.atom == s.x.atom("_NET_MOVERESIZE_WINDOW")) {
        ManagerEvent req = e;
        req.mask = 0;
        const uint32_t flags = e.data[0];
        if (flags & (1u << 8)) req.mask |= x11::CONFIG_X;
        if (flags & (1u << 9)) req.mask |= x11::CONFIG_Y;
        if (flags & (1u << 10)) req.mask |= x11::CONFIG_WIDTH;
        if (flags & (1u << 11)) req.mask |= x11::CONFIG_HEIGHT;
        req.x = static_cast<int32_t>(e.data[1]);
        req.y = static_cast<int32_t>(e.data[2]);
        req.width = std::clamp<int>(static_cast<int32_t>(e.data[3]), 1, 32767);
        req.height = std::clamp<int>(static_cast<int32_t>(e.data[4]), 1, 32767);
        int gravity = static_cast<int>(flags & 0xFF);
        if (gravity == 0 || gravity > 10) gravity = c->props.sizeHints.gravity;
        configureClient(s, *c, req, gravity);
    } else if (e.atom == s.x.atom("_NET_WM_MOVERESIZE")) {
        moveResize(s, *c, e);
    } else if (e.atom == at.WM_CHANGE_STATE) {
        if (e.data[0] == 3 && !c->iconic) WinSetWindowPos(frame, NULLHANDLE, 0, 0, 0, 0, SWP_MINIMIZE);
    } else if (e.atom == at.NET_WM_STATE) {
        const auto &ns = s.x.netStates();
        auto w = rt.find(frame);
        for (int i = 1; i <= 2; ++i) {
            const uint32_t a = e.data[i];
            if (!a) continue;
            auto want = [&](bool now) { return e.data[0] == 1 || (e.data[0] == 2 && !now); };
            if (a == ns.maxVert || a == ns.maxHorz) {
                const bool now = w && w->maximized;
                if (want(now) != now)
                    WinSetWindowPos(frame, NULLHANDLE, 0, 0, 0, 0, want(now) ? SWP_MAXIMIZE : SWP_RESTORE);
                if (i == 1 && (e.data[2] == ns.maxVert || e.data[2] == ns.maxHorz)) break;
            } else if (a == ns.fullscreen) {
                setFullscreen(s, *c, want(c->fullscreen));
            } else if (a == ns.above) {
                setAbove(s, *c, want(c->above));
            } else if (a == ns.hidden) {
                const bool hide = want(c->iconic);
                if (hide != c->iconic)
                    WinSetWindowPos(frame, NULLHANDLE, 0, 0, 0, 0, hide ? SWP_MINIMIZE : SWP_RESTORE);
            }
        }
        publishNetState(s, *c);
    }
}

} // namespace

ULONG start(HWND desktop)
{
    Runtime &rt = Runtime::get();
    if (!rt.ensureDisplay()) return PMXWM_NONE;
    if (desktop && rt.find(desktop)) {
        // Any manager keeps it at the bottom, undecorated, on every workspace.
        x11::setWindowType(rt.display(), desktop, "_NET_WM_WINDOW_TYPE_DESKTOP");
        x11::setOnAllDesktops(rt.display(), desktop);
        rt.display().flush();
    }
    if (state()) return PMXWM_MANAGING;
    MessageQueue *queue = rt.currentQueue();
    if (!queue) return PMXWM_NONE;
    auto *s = new State(rt.display()); // lives as long as the process manages the display
    s->queue = queue;
    rt.display().setFilter(&s->x);
    rt.managedState() = s;
    if (!s->x.acquire(s, "pmx")) {
        rt.display().setFilter(nullptr);
        rt.managedState() = nullptr;
        // The pump may still be looking at the filter: the state stays allocated.
        return PMXWM_BESIDE;
    }
    return PMXWM_MANAGING;
}

void handle(const QMSG &q)
{
    std::unique_ptr<ManagerEvent> e(static_cast<ManagerEvent *>(PVOIDFROMMP(q.mp1)));
    State *s = state();
    if (!s || !e) return;
    using K = ManagerEvent::Kind;
    switch (e->kind) {
    case K::Map:
        manage(*s, e->window, e->existing);
        return;
    case K::Configure:
        if (auto it = s->clients.find(e->window); it != s->clients.end())
            configureClient(*s, it->second, *e, it->second.props.sizeHints.gravity);
        return;
    case K::Withdraw:
        unmanage(*s, e->window, false);
        return;
    case K::Destroyed:
        unmanage(*s, e->window, true);
        return;
    case K::Property:
        if (auto it = s->clients.find(e->window); it != s->clients.end()) propertyChanged(*s, it->second, e->atom);
        return;
    case K::Message:
        message(*s, *e);
        return;
    case K::Restacked:
        keepAbove(*s, e->window);
        return;
    case K::Replaced: {
        std::vector<uint32_t> all;
        for (auto &[xid, c] : s->clients) all.push_back(xid);
        for (uint32_t xid : all) {
            auto it = s->clients.find(xid);
            const HWND frame = it->second.frame;
            s->x.release(xid, true);
            s->clients.erase(it);
            if (frame) WinDestroyWindow(frame);
        }
        s->mapping.clear();
        s->x.resign();
        return;
    }
    }
}

void placeClient(HWND frame, const SWP &swp)
{
    State *s = state();
    if (!s) return;
    Client *c = byFrame(*s, frame);
    auto w = Runtime::get().find(frame);
    if (!c || !w) return;
    if (swp.fl & SWP_HIDE) return;
    const int xy = static_cast<int>(w->cy - swp.y - swp.cy);
    s->x.place(c->xid, static_cast<int>(swp.x), xy, static_cast<int>(swp.cx), static_cast<int>(swp.cy));
}

HWND frameHolding(uint32_t xwindow)
{
    State *s = state();
    if (!s || !xwindow) return 0;
    Runtime &rt = Runtime::get();
    uint32_t h = xwindow;
    for (int depth = 0; h && depth < 16; ++depth) {
        if (uint32_t frame = s->x.frameOf(h)) return frame;
        if (rt.find(h) || rt.isDesktop(h)) return 0;
        auto g = rt.display().geometry(h);
        if (!g) return 0;
        h = g->parent;
    }
    return 0;
}

void rawButton(const x11::Event &e)
{
    State *s = state();
    if (!s || e.button < 1 || e.button > 3) return;
    Runtime &rt = Runtime::get();
    // The frame pressed in: asking the server now would name the one the pointer has moved
    // to since.
    const HWND top = e.window ? input::topLevelOf(e.window) : 0;
    if (!top || !s->x.clientOf(top)) return;
    if (input::topLevelOf(input::focus()) == top) return;
    auto w = rt.find(top);
    if (!w || !w->queue) return;
    QMSG q{};
    q.hwnd = top;
    q.msg = PMXM_SETFOCUS;
    w->queue->postInput(q);
}

} // namespace pmx::win::managed

extern "C" {

ULONG APIENTRY WinManageDisplay(HAB, HWND hwndDesktop) { return pmx::win::managed::start(hwndDesktop); }

} // extern "C"
