// input.cpp - X input to PM input messages; focus, activation and capture.
//
// Pointer events become WM_BUTTONn*/WM_MOUSEMOVE in the receiving window's PM
// coordinates, with PM's semantic messages (CLICK, MOTIONSTART, MOTIONEND,
// DBLCLK) derived from the press point, time and the system values. Key events
// become WM_CHAR to this process's focus window. The pump thread posts; the
// owner thread changes focus and sends WM_SETFOCUS/WM_ACTIVATE in PM's order.
#include <os2.h>

#include "win/dispatch.h"
#include "win/input.h"
#include "win/internal.h"
#include "win/ops.h"
#include "win/runtime.h"
#include "x11/keymap.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>

namespace pmx::win::input {

namespace {

InputState &state() { return Runtime::get().inputState(); }

USHORT kcFromState(uint16_t xstate) { return pmx::x11::pmShiftState(xstate); }

void post(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, ULONG reserved = 0)
{
    auto w = Runtime::get().find(hwnd);
    if (!w || !w->queue) return;
    QMSG q{};
    q.reserved = reserved;
    q.hwnd = hwnd;
    q.msg = msg;
    q.mp1 = mp1;
    q.mp2 = mp2;
    q.time = state().time;
    q.ptl = lastPointer();
    w->queue->postInput(q);
}

ULONG buttonMsg(int button, ULONG base1, ULONG base2, ULONG base3)
{
    return button == 1 ? base1 : button == 2 ? base2 : base3;
}

// True when hwnd is an own window that takes pointer input: a disabled window (a modal
// dialog's owner) and the windows inside it take none.
bool takesPointer(HWND hwnd)
{
    Runtime &rt = Runtime::get();
    auto w = rt.find(hwnd);
    if (!w) return false;
    for (auto a = w; a; a = rt.find(a->parent))
        if (a->style & WS_DISABLED) return false;
    return true;
}

// A pointer message's mp1 when the point is known only on the screen (QMSG.ptl).
const MPARAM kScreenPointOnly = MPFROM2SHORT(0x8000, 0x8000);

// The window whose queue gets a pointer event, and mp1 for it (pump thread): the window the X
// server delivered it to, with the point in that window's X coordinates, unless the capture
// window reads another queue; then the capture window, with the point on the screen only.
// Which window takes it, and the point in its PM coordinates, is settled when the program reads
// the message (retargetPointerInput): the pump reads no window's state.
HWND pointerTarget(const pmx::x11::Event &e, MPARAM &mp1)
{
    Runtime &rt = Runtime::get();
    const HWND cap = capture();
    auto w = rt.find(e.window);
    auto c = cap ? rt.find(cap) : nullptr;
    if (w && (!c || c->queue == w->queue)) {
        mp1 = MPFROM2SHORT(e.x, e.y);
        return e.window;
    }
    mp1 = kScreenPointOnly;
    return c ? cap : 0;
}

} // namespace

POINTL lastPointer() { return POINTL{state().pointerX, state().pointerY}; }

void setLastPointer(LONG x, LONG y)
{
    state().pointerX = x;
    state().pointerY = y;
}

ULONG lastTime() { return state().time; }

HWND focus() { return state().focus; }
HWND capture() { return state().capture; }

bool setCapture(HWND hwnd)
{
    Runtime &rt = Runtime::get();
    HWND old = state().capture.exchange(hwnd);
    if (hwnd && !old) rt.display().grabPointer(input::topLevelOf(hwnd));
    if (!hwnd && old) rt.display().ungrabPointer();
    return true;
}

HWND keyCapture() { return state().keyCapture; }

bool setKeyCapture(HWND hwnd)
{
    Runtime &rt = Runtime::get();
    HWND old = state().keyCapture.exchange(hwnd);
    if (hwnd) return rt.display().grabKeyboard(input::topLevelOf(hwnd));
    if (old) rt.display().ungrabKeyboard();
    return true;
}

HWND topLevelOf(HWND hwnd)
{
    Runtime &rt = Runtime::get();
    for (int depth = 0; hwnd && depth < 64; ++depth) {
        auto w = rt.find(hwnd);
        if (!w) return rt.display().topLevels().contains(hwnd) ? hwnd : 0;
        if (rt.isDesktop(w->parent) || w->parent == rt.objectHolder()) return hwnd;
        hwnd = w->parent;
    }
    return 0;
}

bool setFocus(HWND hwnd)
{
    Runtime &rt = Runtime::get();
    const HWND old = state().focus;
    if (hwnd && !rt.find(hwnd)) {
        // Another process's window: give it the X focus and raise its top-level window.
        HWND top = rt.display().topLevels().contains(hwnd) ? hwnd : 0;
        if (top) rt.display().configure(top, {}, {}, {}, {}, pmx::x11::Stack::Top);
        if (top) rt.display().topLevels().raiseLocally(top, true);
        if (rt.display().windowManagerRunning()) {
            const uint32_t words[5] = {2, 0, 0, 0, 0};
            rt.display().sendRootRequest(hwnd, rt.display().atoms().NET_ACTIVE_WINDOW, words);
        }
        rt.display().setFocus(hwnd);
        rt.display().flush();
        hwnd = 0;
    }
    if (old == hwnd) {
        if (hwnd) rt.display().setFocus(hwnd);
        return true;
    }
    const HWND oldTop = topLevelOf(old);
    const HWND newTop = topLevelOf(hwnd);
    state().focus = hwnd;
    // X first: whoever the messages below make look (the hooks, a pager) sees the new state.
    const bool raise = newTop && oldTop != newTop;
    if (raise) {
        rt.display().configure(newTop, {}, {}, {}, {}, pmx::x11::Stack::Top);
        rt.display().keptTopLevels().raiseLocally(newTop, true);
        if (auto t = rt.find(newTop))
            expectCurrentGeometry(*t);
    }
    if (hwnd && rt.find(hwnd)) rt.display().setFocus(hwnd);
    rt.display().flush();

    if (old && rt.find(old)) {
        deliverSent(old, WM_SETFOCUS, MPFROMHWND(hwnd), MPFROMSHORT(FALSE));
        deliverSent(old, WM_SETSELECTION, MPFROMSHORT(FALSE), nullptr);
    }
    if (oldTop != newTop && oldTop && rt.find(oldTop))
        deliverSent(oldTop, WM_ACTIVATE, MPFROMSHORT(FALSE), MPFROMHWND(oldTop));
    if (raise) deliverSent(newTop, WM_ACTIVATE, MPFROMSHORT(TRUE), MPFROMHWND(newTop));
    if (newTop)
        if (auto t = rt.find(newTop)) t->focusSave = hwnd;
    if (hwnd && rt.find(hwnd)) {
        deliverSent(hwnd, WM_SETSELECTION, MPFROMSHORT(TRUE), nullptr);
        deliverSent(hwnd, WM_SETFOCUS, MPFROMHWND(old), MPFROMSHORT(TRUE));
    }
    if (raise) {
        // Activation brings the frame to the top, which PM reports as a position change.
        if (auto t = rt.find(newTop)) {
            SWP pair[2]{};
            pair[0] = SWP{SWP_ZORDER | SWP_ACTIVATE, t->cy, t->cx, t->y, t->x, HWND_TOP, newTop, 0, 0};
            pair[1] = pair[0];
            pair[1].fl = 0;
            deliverSent(newTop, WM_WINDOWPOSCHANGED, MPFROMP(pair), nullptr);
        }
    }
    rt.display().flush();
    return true;
}

void defaultButtonDown(HWND hwnd)
{
    auto w = Runtime::get().find(hwnd);
    if (!w) return;
    if (focus() != hwnd) setFocus(hwnd);
}

void handle(const pmx::x11::Event &e)
{
    using pmx::x11::EventKind;
    Runtime &rt = Runtime::get();
    InputState &s = state();
    switch (e.kind) {
    case EventKind::ButtonPress:
    case EventKind::ButtonRelease:
    case EventKind::Motion:
        setLastPointer(e.rootX, rt.screenCy() - 1 - e.rootY);
        if (e.time) s.time = e.time;
        break;
    case EventKind::KeyPress:
    case EventKind::KeyRelease:
        if (e.time) s.time = e.time;
        break;
    default:
        break;
    }

    switch (e.kind) {
    case EventKind::ButtonPress: {
        if (e.button == 4 || e.button == 5) {
            // The wheel scrolls the window under the pointer a line at a time, as PM's wheel
            // mouse drivers do with WM_VSCROLL.
            MPARAM pt;
            const HWND target = pointerTarget(e, pt);
            if (target)
                post(target, WM_VSCROLL, MPFROMSHORT(WinQueryWindowUShort(target, QWS_ID)),
                     MPFROM2SHORT(0, e.button == 4 ? SB_LINEUP : SB_LINEDOWN));
            return;
        }
        if (e.button < 1 || e.button > 3) return;
        MPARAM pt;
        HWND target = pointerTarget(e, pt);
        if (!target) return;
        const USHORT kc = kcFromState(e.state);
        bool dbl = false;
        {
            std::lock_guard lock(s.mutex);
            const ULONG dt = e.time - s.lastPressTime;
            dbl = !s.lastWasDouble && s.lastButton == e.button &&
                  dt <= static_cast<ULONG>(WinQuerySysValue(HWND_DESKTOP, SV_DBLCLKTIME)) &&
                  std::abs(e.rootX - s.lastRootX) <= WinQuerySysValue(HWND_DESKTOP, SV_CXDBLCLK) / 2 + 1 &&
                  std::abs(e.rootY - s.lastRootY) <= WinQuerySysValue(HWND_DESKTOP, SV_CYDBLCLK) / 2 + 1;
            s.lastWasDouble = dbl;
            s.lastButton = e.button;
            s.lastPressTime = e.time;
            s.lastRootX = e.rootX;
            s.lastRootY = e.rootY;
            s.button = e.button;
            s.pressWindow = target;
            s.pressPoint = pt;
            s.pressRootX = e.rootX;
            s.pressRootY = e.rootY;
            s.motionStarted = false;
        }
        ULONG msg = dbl ? buttonMsg(e.button, WM_BUTTON1DBLCLK, WM_BUTTON2DBLCLK, WM_BUTTON3DBLCLK)
                        : buttonMsg(e.button, WM_BUTTON1DOWN, WM_BUTTON2DOWN, WM_BUTTON3DOWN);
        post(target, msg, pt, MPFROM2SHORT(HT_NORMAL, kc), PMX_POINTER_INPUT);
        return;
    }
    case EventKind::ButtonRelease: {
        if (e.button < 1 || e.button > 3) return;
        MPARAM pt;
        HWND target = pointerTarget(e, pt);
        if (!target) return;
        const USHORT kc = kcFromState(e.state);
        post(target, buttonMsg(e.button, WM_BUTTON1UP, WM_BUTTON2UP, WM_BUTTON3UP), pt,
             MPFROM2SHORT(HT_NORMAL, kc), PMX_POINTER_INPUT);
        bool started, same;
        {
            std::lock_guard lock(s.mutex);
            started = s.motionStarted;
            same = s.button == e.button;
            if (same) s.button = 0;
        }
        if (!same) return;
        if (started)
            post(target, buttonMsg(e.button, WM_BUTTON1MOTIONEND, WM_BUTTON2MOTIONEND, WM_BUTTON3MOTIONEND), pt,
                 MPFROM2SHORT(HT_NORMAL, kc), PMX_POINTER_INPUT);
        else
            post(target, buttonMsg(e.button, WM_BUTTON1CLICK, WM_BUTTON2CLICK, WM_BUTTON3CLICK), pt,
                 MPFROM2SHORT(HT_NORMAL, kc), PMX_POINTER_INPUT);
        return;
    }
    case EventKind::Motion: {
        MPARAM pt;
        HWND target = pointerTarget(e, pt);
        if (!target) return;
        const USHORT kc = kcFromState(e.state);
        post(target, WM_MOUSEMOVE, pt, MPFROM2SHORT(HT_NORMAL, kc), PMX_POINTER_INPUT);
        int button = 0;
        HWND pressWindow = 0;
        MPARAM pressPoint = nullptr;
        {
            std::lock_guard lock(s.mutex);
            if (s.button && !s.motionStarted &&
                (std::abs(e.rootX - s.pressRootX) > WinQuerySysValue(HWND_DESKTOP, SV_CXMOTIONSTART) ||
                 std::abs(e.rootY - s.pressRootY) > WinQuerySysValue(HWND_DESKTOP, SV_CYMOTIONSTART))) {
                s.motionStarted = true;
                button = s.button;
                pressWindow = s.pressWindow;
                pressPoint = s.pressPoint;
            }
        }
        if (button)
            post(pressWindow,
                 buttonMsg(button, WM_BUTTON1MOTIONSTART, WM_BUTTON2MOTIONSTART, WM_BUTTON3MOTIONSTART),
                 pressPoint, MPFROM2SHORT(HT_NORMAL, kc), PMX_POINTER_INPUT);
        return;
    }
    case EventKind::KeyPress:
    case EventKind::KeyRelease: {
        HWND target = keyCapture() ? keyCapture() : focus();
        if (!target || !rt.find(target)) target = e.window;
        const bool up = e.kind == EventKind::KeyRelease;
        USHORT fs = e.key.flags;
        {
            std::lock_guard lock(s.mutex);
            if (up) {
                fs |= KC_KEYUP;
                s.keysDown.erase(e.keycode);
            } else if (!s.keysDown.insert(e.keycode).second) {
                fs |= KC_PREVDOWN;
            }
        }
        post(target, WM_CHAR, MPFROMSH2CH(fs, 1, e.key.scan), MPFROM2SHORT(e.key.chr, e.key.vkey), PMX_KEYBOARD_INPUT);
        return;
    }
    case EventKind::FocusIn: {
        auto w = rt.find(e.window);
        if (!w) return;
        if (topLevelOf(focus()) == topLevelOf(e.window)) return;
        QMSG q{};
        q.hwnd = e.window;
        q.msg = PMXM_FOCUSIN;
        if (w->queue) w->queue->postInput(q);
        return;
    }
    case EventKind::FocusOut: {
        auto w = rt.find(e.window);
        if (!w || !w->queue) return;
        {
            // A click elsewhere in between breaks a double click, as PM sees every click.
            std::lock_guard lock(s.mutex);
            s.lastButton = 0;
        }
        QMSG q{};
        q.hwnd = e.window;
        q.msg = PMXM_FOCUSOUT;
        w->queue->postInput(q);
        return;
    }
    default:
        return;
    }
}

} // namespace pmx::win::input

namespace pmx::win {

void retargetKeyboardInput(QMSG &msg, const MessageQueue *queue)
{
    if (msg.msg != WM_CHAR || msg.reserved != PMX_KEYBOARD_INPUT) return;
    msg.reserved = 0;
    // An open menu holds the keyboard: its keys stay with it.
    const HWND focus = input::keyCapture() ? input::keyCapture() : input::focus();
    if (auto w = Runtime::get().find(focus); w && w->queue.get() == queue) msg.hwnd = focus;
}

void retargetPointerInput(QMSG &msg, const MessageQueue *queue)
{
    if (msg.reserved != PMX_POINTER_INPUT) return;
    msg.reserved = 0;
    Runtime &rt = Runtime::get();
    // The capture as it is now decides, as when PM reads its input queue: a press queued before
    // a drag took the capture goes to the capture window, one queued before the capture was
    // released goes to the window it was made in.
    const HWND cap = input::capture();
    auto c = cap ? rt.find(cap) : nullptr;
    POINTL origin{};
    if (c && c->queue.get() == queue && screenOrigin(cap, origin)) {
        msg.hwnd = cap;
        msg.mp1 = MPFROM2SHORT(msg.ptl.x - origin.x, msg.ptl.y - origin.y);
        return;
    }
    // A disabled window (a modal dialog's owner), and the windows inside it, take no pointer
    // input: the message becomes a WM_NULL of no window.
    auto w = rt.find(msg.hwnd);
    if (!w || !input::takesPointer(msg.hwnd)) {
        msg = QMSG{0, WM_NULL, nullptr, nullptr, msg.time, msg.ptl, 0};
        return;
    }
    if (msg.mp1 == input::kScreenPointOnly) {
        if (!screenOrigin(msg.hwnd, origin)) origin = POINTL{0, 0};
        msg.mp1 = MPFROM2SHORT(msg.ptl.x - origin.x, msg.ptl.y - origin.y);
        return;
    }
    // X coordinates in the window (origin top-left) to PM's (origin lower-left).
    const SHORT x = static_cast<SHORT>(SHORT1FROMMP(msg.mp1)), y = static_cast<SHORT>(SHORT2FROMMP(msg.mp1));
    msg.mp1 = MPFROM2SHORT(x, w->cy - 1 - y);
}

} // namespace pmx::win

using namespace pmx::win;

extern "C" {

HWND APIENTRY WinQueryFocus(HWND) { return input::focus(); }

namespace {

// A focus change asked for on a thread that does not own the window is done by the owner.
bool focusOnOwnerThread(HWND hwnd)
{
    auto w = Runtime::get().find(hwnd);
    if (!w || !w->queue || w->thread == std::this_thread::get_id()) return false;
    QMSG q{};
    q.hwnd = hwnd;
    q.msg = PMXM_SETFOCUS;
    w->queue->post(q);
    return true;
}

} // namespace

BOOL APIENTRY WinSetFocus(HWND, HWND hwndSetFocus)
{
    Runtime &rt = Runtime::get();
    if (rt.isDesktop(hwndSetFocus)) hwndSetFocus = 0;
    if (focusOnOwnerThread(hwndSetFocus)) return TRUE;
    return input::setFocus(hwndSetFocus) ? TRUE : FALSE;
}

BOOL APIENTRY WinFocusChange(HWND, HWND hwndSetFocus, ULONG) { return WinSetFocus(HWND_DESKTOP, hwndSetFocus); }

HWND APIENTRY WinQueryActiveWindow(HWND)
{
    Runtime &rt = Runtime::get();
    if (!rt.connected()) return NULLHANDLE;
    if (HWND f = input::focus()) return input::topLevelOf(f);
    // Another process has the focus: its top-level window is the active one.
    // A process that keeps no top-level cache takes the root's child as it is.
    HWND top = rt.display().focusTopLevel();
    if (!rt.display().desktopKept()) return top;
    return top && rt.display().topLevels().contains(top) ? top : NULLHANDLE;
}

BOOL APIENTRY WinSetActiveWindow(HWND, HWND hwnd)
{
    Runtime &rt = Runtime::get();
    if (focusOnOwnerThread(hwnd)) return TRUE;
    if (auto w = rt.find(hwnd)) {
        HWND target = w->focusSave && rt.find(w->focusSave) ? w->focusSave : hwnd;
        return input::setFocus(target) ? TRUE : FALSE;
    }
    return input::setFocus(hwnd) ? TRUE : FALSE;
}

BOOL APIENTRY WinSetCapture(HWND, HWND hwnd)
{
    Runtime &rt = Runtime::get();
    if (rt.isDesktop(hwnd)) hwnd = 0;
    return input::setCapture(hwnd) ? TRUE : FALSE;
}

HWND APIENTRY WinQueryCapture(HWND) { return input::capture(); }

} // extern "C"
