// msgqueue.h - a PM message queue: one per thread that calls WinCreateMsgQueue.
//
// Holds the posted messages of the thread's windows, what the X event pump made of
// the X server's events for them (the input: pointer and keys, and the server's
// reports of moves, maps, focus and the like), the messages and calls other
// threads send to them (the sender waits), the windows that need WM_PAINT, the
// areas of backing stores not yet copied to X, and the thread's timers.
// WinGetMsg/WinPeekMsg take from it in PM's order: sent messages are handled at
// once, then posted messages, then the input in the order the server reported it,
// then WM_PAINT, then WM_TIMER. So a WM_COMMAND that a button posts when it is let
// go is handled before the clicks and keys that followed, as in PM. The changed pixels go
// to the X server when the thread has nothing waiting, and at least once every
// frame interval while messages keep coming. Every member is under the queue's
// own mutex; the queue is shared by its thread and the records of its windows.
#pragma once

#include <os2.h>

#include <chrono>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace pmx::win {

class MessageQueue {
public:
    MessageQueue(HAB hab, HMQ handle);
    ~MessageQueue();
    MessageQueue(const MessageQueue &) = delete;
    MessageQueue &operator=(const MessageQueue &) = delete;

    HAB hab() const { return hab_; }
    HMQ handle() const { return handle_; }
    std::thread::id thread() const { return thread_; }

    // Queues a posted message (any thread).
    void post(const QMSG &msg);
    // Queues what the X event pump made of an X event (pump thread): taken after the posted
    // messages, in the order the server reported the events.
    void postInput(const QMSG &msg);
    // Delivers a message to a window of this queue from another thread and waits for the
    // result; while waiting, the sender still handles messages sent to its own queue.
    MRESULT sendAndWait(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, MessageQueue *senderQueue);
    // Runs call on the owner thread of this queue and returns its result; the caller waits as
    // in sendAndWait. Returns nullptr at once when the queue was destroyed.
    MRESULT callAndWait(std::function<MRESULT()> call, MessageQueue *senderQueue);
    // Runs call on the owner thread of this queue in turn with what other threads send to it,
    // before the posted messages, without waiting for it. Dropped when the queue was destroyed.
    void callLater(std::function<void()> call);
    // Handles every message that other threads have sent to this queue (owner thread only).
    void processSent();
    // The queue's thread has destroyed it: senders no longer wait for it.
    void close();
    bool closed() const { return closed_; }

    // A rectangle of a window's backing store (top-left origin, as the surface stores it) that
    // the X window does not show yet. Any thread; the owner copies it when idle.
    void addDirty(HWND hwnd, int x, int y, int width, int height);
    // Copies every area noted by addDirty to the X server now (owner thread only).
    void sendDirty();

    // Takes the next message for hwndFilter (0 = any) in msgFirst..msgLast (0,0 = all).
    // With wait, blocks until there is one. False when none (only without wait).
    bool next(QMSG *out, HWND hwndFilter, ULONG msgFirst, ULONG msgLast, bool remove, bool wait);

    // A window of this queue has a non-empty update region / no longer has one.
    void needsPaint(HWND hwnd);
    void painted(HWND hwnd);
    // Drops everything that refers to a destroyed window.
    void forget(HWND hwnd);

    ULONG startTimer(HWND hwnd, ULONG id, ULONG ms);
    bool stopTimer(HWND hwnd, ULONG id);

    // Wakes a thread blocked in next() or sendAndWait().
    void wake();

private:
    struct Sent {
        HWND hwnd;
        ULONG msg;
        MPARAM mp1, mp2;
        MRESULT result = nullptr;
        bool done = false;
        std::function<MRESULT()> call; // set: a call to run instead of a message
        bool owned = false;            // callLater's: the queue deletes it once run
    };
    // Deletes the callLater calls not run yet (under mutex_).
    void dropOwnedLocked();
    struct Box {
        int left, top, right, bottom;
    };
    struct Timer {
        HWND hwnd;
        ULONG id;
        std::chrono::milliseconds period;
        std::chrono::steady_clock::time_point due;
        bool pending = false;
    };
    bool matches(const QMSG &m, HWND hwndFilter, ULONG first, ULONG last) const;
    bool takeLocked(QMSG *out, HWND hwndFilter, ULONG first, ULONG last, bool remove);
    MRESULT waitFor(Sent &sent, MessageQueue *senderQueue);

    HAB hab_;
    HMQ handle_;
    std::thread::id thread_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<QMSG> posted_;
    std::deque<QMSG> input_;
    std::deque<Sent *> sent_;
    std::set<HWND> paint_;
    std::vector<Timer> timers_;
    std::map<HWND, Box> dirty_;
    std::chrono::steady_clock::time_point lastSent_{};
    bool sentSinceIdle_ = false; // pixels went out since the thread last went idle
    std::atomic<bool> closed_{false};
};

// How often changed pixels reach the X server at the least while messages keep coming.
inline constexpr std::chrono::milliseconds kFrameInterval{16};

} // namespace pmx::win
