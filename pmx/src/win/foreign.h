// foreign.h - calling the system-wide hooks on behalf of foreign X programs.
//
// A foreign program never loads a hook library, so the process that installed
// system-wide hooks calls them for it, from what the X server reports: window
// creation, destruction, moves, showing and hiding, focus changes, and key
// presses while the keyboard focus is in a foreign window (XInput2 raw events,
// translated to WM_CHAR). Such a keystroke cannot be consumed: the X server has
// already delivered it. The end of the top-level windows of a PM process that
// has itself ended (killed, say) is reported here too: nothing in it did. The hooks run on a thread of their own, never on the
// pump thread, so that a hook that waits for the main thread cannot stop X events.
#pragma once

#include <os2.h>

#include "x11/events.h"

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace pmx::win::foreign {

// One hook call to make: a sent message (WM_CREATE...) or an input message (WM_CHAR).
struct Call {
    bool input = false;
    HWND hwnd = 0;
    ULONG msg = 0;
    MPARAM mp1 = nullptr, mp2 = nullptr;
    SWP swp[2]{};
    bool withSwp = false;
};

// Calls the hooks for foreign programs on a thread of its own, in the order events came.
class Caller {
public:
    void push(const Call &call)
    {
        {
            std::lock_guard lock(mutex_);
            if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
            calls_.push_back(call);
        }
        cv_.notify_one();
    }

    // Foreign top-level windows reported to the hooks as created.
    std::mutex known;
    std::set<HWND> windows;
    uint16_t modifiers = 0; // X modifier mask from raw key events
    bool seeded = false;    // windows that existed before the hooks were installed are known
    std::deque<HWND> destroyed; // the last few destroyed ones
    // PM frames known to hold an X program of pmx's window manager (true) or not (false).
    std::map<HWND, bool> holdsXProgram;
    // Windows known to be PM windows of some process (true) or not (false).
    std::map<HWND, bool> pmWindows;
    // Key combinations (X modifiers << 8 | keycode) found held by another client's passive
    // grab (true) or free (false), and when that was asked.
    std::map<uint32_t, std::pair<bool, std::chrono::steady_clock::time_point>> heldKeys;
    // Top-level PM windows of other processes that have been shown, with their process: one
    // that is killed destroys none of them itself, so nothing in it reports their end.
    std::map<HWND, uint32_t> otherPm;

    // A PM window of another process destroyed while that process still ran: its WM_DESTROY is
    // reported once the process has ended within two seconds (it was ending, killed, say), and
    // not at all when it runs on (it destroyed the window itself, and reports it itself).
    void watchEnd(HWND window, pid_t pid);

private:
    struct End {
        HWND window;
        pid_t pid;
        std::chrono::steady_clock::time_point until;
    };
    void run();
    // The watched windows whose process has ended, taken off the watch (mutex_ held).
    std::vector<HWND> takeEnded();

    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<Call> calls_;
    std::vector<End> ends_;
    std::thread thread_;
};



// An event about a window of another client, or a raw key event (pump thread).
void observe(const x11::Event &event);
// True for a foreign top-level window destroyed a moment ago: while its WM_DESTROY is
// reported to the hooks it still counts as a child of the desktop, as in PM.
bool recentlyDestroyed(uint32_t window);

// Click-to-activate for foreign windows where no window manager does it: a button press on a
// foreign top-level window raises it and gives it the keyboard focus, as PM does for its frames.
// One PM process on the display (the first that can take the name) does this for all.
void clickToActivate(const x11::Event &event);

} // namespace pmx::win::foreign
