// foreign.cpp - system-wide hooks on behalf of foreign X programs (see foreign.h).
#include <os2.h>

#include "win/foreign.h"
#include "win/hooklist.h"
#include "win/hooks.h"
#include "win/runtime.h"
#include "x11/keymap.h"

#include <unistd.h>


#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace pmx::win::foreign {

namespace {

Caller &caller() { return Runtime::get().foreignCaller(); }

void send(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    Call c;
    c.hwnd = hwnd;
    c.msg = msg;
    c.mp1 = mp1;
    c.mp2 = mp2;
    caller().push(c);
}

void posChanged(HWND hwnd, ULONG fl, const x11::TopLevelInfo &t, int screenCy)
{
    Call c;
    c.hwnd = hwnd;
    c.msg = WM_WINDOWPOSCHANGED;
    c.withSwp = true;
    c.swp[0] = SWP{fl, t.height, t.width, screenCy - t.y - t.height, t.x, 0, hwnd, 0, 0};
    c.swp[1] = c.swp[0];
    caller().push(c);
}

// Notes a window whose WM_DESTROY is about to be reported (see recentlyDestroyed).
void markDestroyed(HWND window)
{
    Caller &c = caller();
    std::lock_guard lock(c.known);
    c.destroyed.push_back(window);
    if (c.destroyed.size() > 64) c.destroyed.pop_front();
}

bool isForeignTopLevel(const x11::TopLevelInfo &t)
{
    return !(t.pmFlags & x11::PMINFO_PM) && !t.overrideRedirect;
}

bool isOtherPmTopLevel(const x11::TopLevelInfo &t)
{
    return (t.pmFlags & x11::PMINFO_PM) && !(t.pmFlags & x11::PMINFO_INTERNAL) && !t.overrideRedirect && t.pid &&
           t.pid != static_cast<uint32_t>(getpid());
}


// Where a keystroke that reached no PM window went: the foreign top-level window that holds the
// X keyboard focus or, with the focus at PointerRoot (X's own start, no window manager) or on the
// root, the one under the pointer; the desktop when the keys went to no window at all. 0 when a PM
// window got the keystroke: its own process reports it.
// The PM frame in which pmx's window manager holds an X program (its _PMX_CLIENT) stands for
// that program when the focus is in it.
bool isOwnWindow(Runtime &rt, HWND h) { return rt.find(h) != nullptr; }

// Whether window carries the property, asked once: the answer of a window is kept (a window
// says what it is when it is made).
bool hasCardinals(Runtime &rt, HWND window, uint32_t property, std::map<HWND, bool> Caller::*known)
{
    Caller &c = rt.foreignCaller();
    {
        std::lock_guard lock(c.known);
        auto &map = c.*known;
        if (auto it = map.find(window); it != map.end()) return it->second;
    }
    auto value = rt.display().getCardinals(window, property);
    const bool has = value && !value->empty();
    std::lock_guard lock(c.known);
    auto &map = c.*known;
    if (map.size() > 4096) map.clear();
    map[window] = has;
    return has;
}

// Whether a PM frame is one in which pmx's window manager holds an X program (its _PMX_CLIENT).
bool holdsXProgram(Runtime &rt, HWND frame)
{
    return hasCardinals(rt, frame, rt.display().atom("_PMX_CLIENT"), &Caller::holdsXProgram);
}

// Whether a window is a PM window of any process (its _PMX_INFO).
bool isPmWindow(Runtime &rt, HWND window)
{
    return isOwnWindow(rt, window) || hasCardinals(rt, window, rt.display().atoms().PMX_INFO, &Caller::pmWindows);
}

// Whether another client (a window manager's key binding) holds the key of keycode with the
// modifiers state for itself: its grab takes the keystroke, which then reaches no window, and
// a PM program's hooks would not see it either. Asked again after a while, as the manager may
// change its bindings.
bool heldElsewhere(Runtime &rt, uint16_t state, uint8_t keycode)
{
    constexpr auto kFresh = std::chrono::seconds(5);
    Caller &c = rt.foreignCaller();
    const uint32_t key = static_cast<uint32_t>(state) << 8 | keycode;
    const auto now = std::chrono::steady_clock::now();
    {
        std::lock_guard lock(c.known);
        if (auto it = c.heldKeys.find(key); it != c.heldKeys.end() && now - it->second.second < kFresh)
            return it->second.first;
    }
    const bool held = rt.display().keyHeldElsewhere(state, keycode);
    std::lock_guard lock(c.known);
    if (c.heldKeys.size() > 1024) c.heldKeys.clear();
    c.heldKeys[key] = {held, now};
    return held;
}

HWND foreignFocus(Runtime &rt)
{
    HWND top = 0;
    const HWND h = rt.display().focus();
    if (h == 0) return rt.desktop();
    if (h == x11::Display::kPointerRoot || h == rt.desktop()) {
        top = rt.display().topLevelUnderPointer();
        if (!top) return rt.desktop();
    } else {
        top = rt.display().focusTopLevel();
    }
    bool foreign = false, pm = false;
    rt.display().topLevels().read(top, [&](const x11::TopLevelInfo &t) {
        foreign = isForeignTopLevel(t);
        pm = (t.pmFlags & x11::PMINFO_PM) != 0;
    });
    // Beside another window manager the top-level is its frame: a PM window in it reports its
    // own keys, an X program's keys are reported here, also where the frame is override-redirect.
    const bool inside = h != top && h != x11::Display::kPointerRoot && h != rt.desktop();
    // (The manager's own window, that stands for no program, stands for the desktop.)
    if (!pm && inside) return isPmWindow(rt, h) ? 0 : top ? top : rt.desktop();
    if (foreign) return top;
    // A window of another manager's own (the window it gives the focus to when no program has
    // it, a menu of its own) is no program's: the keys went to no window.
    if (!pm && rt.display().besideManager()) return rt.desktop();
    if (!pm || h == top || h == x11::Display::kPointerRoot || h == rt.desktop() || isOwnWindow(rt, h)) return 0;
    // A grab of the keyboard holds the keys away from the X program: its window manager's
    // (moving or sizing the frame, its system menu), whose own hooks see them, once.
    if (rt.display().focusGrabbedAway()) return 0;
    return holdsXProgram(rt, top) ? top : 0;
}

} // namespace

void Caller::watchEnd(HWND window, pid_t pid)
{
    {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        ends_.push_back(End{window, pid, std::chrono::steady_clock::now() + std::chrono::seconds(2)});
    }
    cv_.notify_one();
}

std::vector<HWND> Caller::takeEnded()
{
    std::vector<HWND> ended;
    const auto now = std::chrono::steady_clock::now();
    std::erase_if(ends_, [&](const End &e) {
        if (!hooklist::processStart(e.pid)) {
            ended.push_back(e.window);
            return true;
        }
        return now > e.until; // the process runs on: it destroyed the window itself
    });
    return ended;
}

void Caller::run()
{
    for (;;) {
        Call c;
        bool have = false;
        std::vector<HWND> ended;
        {
            std::unique_lock lock(mutex_);
            // While processes are watched for their end, they are looked at every 10 ms.
            if (ends_.empty())
                cv_.wait(lock, [&] { return !calls_.empty() || !ends_.empty(); });
            else
                cv_.wait_for(lock, std::chrono::milliseconds(10), [&] { return !calls_.empty(); });
            ended = takeEnded();
            if (!calls_.empty()) {
                c = calls_.front();
                calls_.pop_front();
                have = true;
            }
        }
        for (HWND window : ended) {
            markDestroyed(window);
            SMHSTRUCT smh{MPVOID, MPVOID, WM_DESTROY, window, PM_MODEL_2X};
            hooks::sendMsg(1, &smh, TRUE);
        }
        if (!have) continue;
        if (c.input) {
            QMSG q{};
            q.hwnd = c.hwnd;
            q.msg = c.msg;
            q.mp1 = c.mp1;
            q.mp2 = c.mp2;
            hooks::input(1, &q, PM_REMOVE);
        } else {
            SMHSTRUCT smh{c.withSwp ? MPVOID : c.mp2, c.withSwp ? MPFROMP(c.swp) : c.mp1, c.msg, c.hwnd,
                          PM_MODEL_2X};
            hooks::sendMsg(1, &smh, TRUE);
        }
    }
}

void observe(const x11::Event &e)
{
    using x11::EventKind;
    if (!hooks::installsSystemHooks()) return;
    Runtime &rt = Runtime::get();
    Caller &c = caller();
    {
        std::lock_guard lock(c.known);
        if (!c.seeded) {
            c.seeded = true;
            for (const auto &t : rt.display().topLevels().topFirst()) {
                if (isForeignTopLevel(t) && (t.mapped || t.everMapped)) c.windows.insert(t.id);
                if (isOtherPmTopLevel(t) && (t.mapped || t.everMapped)) c.otherPm[t.id] = t.pid;
            }
        }
    }
    switch (e.kind) {
    case EventKind::RawKeyPress:
    case EventKind::RawKeyRelease: {
        const uint32_t sym = rt.display().keymap().keysym(e.keycode);
        if (uint16_t bit = x11::modifierMask(sym)) {
            std::lock_guard lock(c.known);
            if (e.kind == EventKind::RawKeyPress)
                c.modifiers |= bit;
            else
                c.modifiers &= static_cast<uint16_t>(~bit);
        }
        HWND focus = foreignFocus(rt);
        if (!focus) return;
        uint16_t state;
        {
            std::lock_guard lock(c.known);
            state = c.modifiers;
        }
        // A combination with a modifier that another client holds went to that client alone.
        if (state && e.kind == EventKind::RawKeyPress && !x11::modifierMask(sym) &&
            heldElsewhere(rt, state, e.keycode))
            return;
        x11::PmKey key = rt.display().keymap().translate(e.keycode, state);
        USHORT fs = key.flags;
        if (e.kind == EventKind::RawKeyRelease) fs |= KC_KEYUP;
        Call call;
        call.input = true;
        call.hwnd = focus;
        call.msg = WM_CHAR;
        call.mp1 = MPFROMSH2CH(fs, 1, key.scan);
        call.mp2 = MPFROM2SHORT(key.chr, key.vkey);
        c.push(call);
        return;
    }
    case EventKind::Create:
        // Reported when first mapped: by then a PM window of another process has published
        // that it is one, and a window that is never shown was never a desktop child.
        return;
    case EventKind::Destroy: {
        pid_t ending = 0;
        {
            std::lock_guard lock(c.known);
            if (!c.windows.erase(e.window)) {
                // A PM window of another process: its own process reports its end, unless it
                // has ended (killed, say) or is ending: then the caller thread does, once it
                // sees that process gone.
                auto pm = c.otherPm.find(e.window);
                if (pm == c.otherPm.end()) return;
                ending = static_cast<pid_t>(pm->second);
                c.otherPm.erase(pm);
            }
        }
        if (ending) {
            c.watchEnd(e.window, ending);
            return;
        }
        markDestroyed(e.window);
        send(e.window, WM_DESTROY, nullptr, nullptr);
        return;
    }
    case EventKind::Configure:
    case EventKind::Map:
    case EventKind::Unmap: {
        auto t = rt.display().topLevels().find(e.window);
        if (t && isOtherPmTopLevel(*t) && e.kind == EventKind::Map) {
            std::lock_guard lock(c.known);
            c.otherPm[e.window] = t->pid;
        }
        if (!t || !isForeignTopLevel(*t)) return;
        bool fresh;
        {
            std::lock_guard lock(c.known);
            fresh = !c.windows.count(e.window);
            if (fresh && e.kind != EventKind::Map) return;
            c.windows.insert(e.window);
        }
        if (fresh) send(e.window, WM_CREATE, nullptr, nullptr);
        ULONG fl = e.kind == EventKind::Configure ? (SWP_MOVE | SWP_SIZE)
                   : e.kind == EventKind::Map     ? SWP_SHOW
                                                  : SWP_HIDE;
        posChanged(e.window, fl, *t, rt.screenCy());
        return;
    }
    case EventKind::FocusIn:
    case EventKind::FocusOut: {
        auto t = rt.display().topLevels().find(e.window);
        if (!t || !isForeignTopLevel(*t)) return;
        const bool in = e.kind == EventKind::FocusIn;
        if (in) send(e.window, WM_ACTIVATE, MPFROMSHORT(TRUE), MPFROMHWND(e.window));
        send(e.window, WM_SETFOCUS, MPFROMHWND(0), MPFROMSHORT(in ? TRUE : FALSE));
        if (!in) send(e.window, WM_ACTIVATE, MPFROMSHORT(FALSE), MPFROMHWND(e.window));
        return;
    }
    default:
        return;
    }
}

void clickToActivate(const x11::Event &e)
{
    if (e.button < 1 || e.button > 3) return;
    static const bool responsible = [] {
        HMTX hmtx = 0;
        return DosCreateMutexSem("\\SEM32\\PMX\\CLICKTOACTIVATE", &hmtx, 0, FALSE) == NO_ERROR;
    }();
    Runtime &rt = Runtime::get();
    if (!responsible || rt.display().windowManagerRunning()) return;
    HWND top = rt.display().topLevelUnderPointer();
    auto t = top ? rt.display().topLevels().find(top) : std::nullopt;
    if (!t || !isForeignTopLevel(*t) || !t->mapped) return;
    rt.display().configure(top, {}, {}, {}, {}, x11::Stack::Top);
    rt.display().topLevels().raiseLocally(top, true);
    rt.display().setFocus(top);
    rt.display().flush();
}

bool recentlyDestroyed(uint32_t window)
{
    Caller &c = caller();
    std::lock_guard lock(c.known);
    return std::find(c.destroyed.begin(), c.destroyed.end(), window) != c.destroyed.end();
}

} // namespace pmx::win::foreign
