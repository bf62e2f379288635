// msgqueue.cpp - PM message queues (see msgqueue.h).
#include "win/msgqueue.h"

#include "win/dispatch.h"
#include "win/ops.h"

#include <algorithm>

namespace pmx::win {

// Carries messages, calls, repaint requests, changed pixel areas and timers from other threads to
// the thread that constructs the queue, whose id is captured here. Producers change one container
// under mutex_ and then notify cv_; the owner loops in next(), which runs sent entries first, then
// picks a message or pushes pixels out, and sleeps when there is neither. Senders wait on the same
// cv_ for their entry to be marked done. Window procedures, calls and pixel copies run with mutex_
// released, since they may come back into the queue.
MessageQueue::MessageQueue(HAB hab, HMQ handle) : hab_(hab), handle_(handle), thread_(std::this_thread::get_id()) {}

void MessageQueue::post(const QMSG &msg)
{
    {
        std::lock_guard lock(mutex_);
        posted_.push_back(msg);
    }
    // notify_all, because the owner and waiting senders share cv_: notify_one could wake a sender
    // and leave the owner asleep.
    cv_.notify_all();
}

void MessageQueue::postInput(const QMSG &msg)
{
    {
        std::lock_guard lock(mutex_);
        input_.push_back(msg);
    }
    cv_.notify_all();
}

void MessageQueue::wake() { cv_.notify_all(); }

MRESULT MessageQueue::sendAndWait(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, MessageQueue *senderQueue)
{
    Sent sent{hwnd, msg, mp1, mp2, nullptr, false, {}};
    return waitFor(sent, senderQueue);
}

MRESULT MessageQueue::callAndWait(std::function<MRESULT()> call, MessageQueue *senderQueue)
{
    Sent sent{};
    sent.call = std::move(call);
    return waitFor(sent, senderQueue);
}

void MessageQueue::callLater(std::function<void()> call)
{
    auto *sent = new Sent{};
    sent->owned = true;
    // The wrapper gives a void call the signature of Sent::call; processSent discards the null
    // result because the entry is owned.
    sent->call = [call = std::move(call)] {
        call();
        return MRESULT(nullptr);
    };
    {
        std::lock_guard lock(mutex_);
        // Tested under the mutex that close() holds while setting closed_, so a call is either
        // dropped here or seen by dropOwnedLocked, and does not leak.
        if (closed_) {
            delete sent;
            return;
        }
        sent_.push_back(sent);
    }
    cv_.notify_all();
}

void MessageQueue::dropOwnedLocked()
{
    std::erase_if(sent_, [](Sent *s) {
        // Entries that are not owned live on the stack of a sender in waitFor, which takes them
        // out itself.
        if (!s->owned) return false;
        delete s;
        return true;
    });
}

MessageQueue::~MessageQueue()
{
    std::lock_guard lock(mutex_);
    dropOwnedLocked();
}

// The receiver writes through a pointer to the caller's stack, so once queued, this returns only
// when the entry is done or has been taken back out of sent_.
MRESULT MessageQueue::waitFor(Sent &sent, MessageQueue *senderQueue)
{
    {
        std::lock_guard lock(mutex_);
        if (closed_) return nullptr;
        sent_.push_back(&sent);
    }
    cv_.notify_all();
    // Wait for the receiver, handling what is sent to us meanwhile so that two threads sending
    // to each other do not deadlock, and showing what we drew.
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            if (sent.done) return sent.result;
        }
        if (senderQueue) {
            senderQueue->processSent();
            senderQueue->sendDirty();
        }
        std::unique_lock lock(mutex_);
        if (sent.done) return sent.result;
        if (closed_) {
            // Destroyed before it took our message: nobody will answer.
            if (auto it = std::find(sent_.begin(), sent_.end(), &sent); it != sent_.end()) {
                sent_.erase(it);
                return nullptr;
            }
        }
        // This is the receiver's cv_, which a message sent to senderQueue does not notify; hence
        // the 5 ms poll. Without a queue of its own the sender only has to notice closing, which
        // the predicate ignores, so 50 ms is enough.
        cv_.wait_for(lock, std::chrono::milliseconds(senderQueue ? 5 : 50), [&] { return sent.done; });
        if (sent.done) return sent.result;
    }
}

void MessageQueue::close()
{
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        dropOwnedLocked();
    }
    cv_.notify_all();
}

void MessageQueue::addDirty(HWND hwnd, int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0) return;
    {
        std::lock_guard lock(mutex_);
        auto [it, fresh] = dirty_.try_emplace(hwnd, Box{x, y, x + width, y + height});
        if (!fresh) {
            Box &b = it->second;
            // One bounding box per window: 10,10..20,20 joined with a 10x10 area at 30,5 gives
            // 10,5..40,20, including pixels between them that did not change.
            b = Box{std::min(b.left, x), std::min(b.top, y), std::max(b.right, x + width),
                    std::max(b.bottom, y + height)};
        }
    }
    cv_.notify_all();
}

void MessageQueue::sendDirty()
{
    std::map<HWND, Box> batch;
    {
        std::lock_guard lock(mutex_);
        if (dirty_.empty()) return;
        // Swapping empties dirty_ in one step, so areas added during the copying below start a new
        // batch.
        batch.swap(dirty_);
        lastSent_ = std::chrono::steady_clock::now();
        sentSinceIdle_ = true;
    }
    for (const auto &[hwnd, b] : batch) sendPixels(hwnd, b.left, b.top, b.right - b.left, b.bottom - b.top);
    finishPixels();
}

void MessageQueue::processSent()
{
    for (;;) {
        Sent *s = nullptr;
        {
            std::lock_guard lock(mutex_);
            if (sent_.empty()) return;
            s = sent_.front();
            // Popped before it runs, so a nested processSent from inside the handler goes on with
            // the next entry instead of repeating this one.
            sent_.pop_front();
        }
        MRESULT result = s->call ? s->call() : deliverSent(s->hwnd, s->msg, s->mp1, s->mp2);
        if (s->owned) {
            delete s;
            continue;
        }
        {
            std::lock_guard lock(mutex_);
            s->result = result;
            // Set after the result and under the mutex. Once the lock is released the sender may
            // return and its Sent vanish, so s must not be touched afterwards.
            s->done = true;
        }
        cv_.notify_all();
    }
}

bool MessageQueue::matches(const QMSG &m, HWND hwndFilter, ULONG first, ULONG last) const
{
    if (hwndFilter && m.hwnd != hwndFilter) return false;
    if (first == 0 && last == 0) return true;
    if (first <= last) return m.msg >= first && m.msg <= last;
    // For example first 0x20 and last 0x10 accept 0x10 and 0x20 but reject 0x11 to 0x1F.
    return m.msg >= first || m.msg <= last; // PM: a reversed range excludes the middle
}

// Needs mutex_ held. Messages that fail the filter are skipped in place, so they keep their order
// for a later call.
bool MessageQueue::takeLocked(QMSG *out, HWND hwndFilter, ULONG first, ULONG last, bool remove)
{
    for (std::deque<QMSG> *fifo : {&posted_, &input_})
        for (auto it = fifo->begin(); it != fifo->end(); ++it) {
            if (!matches(*it, hwndFilter, first, last)) continue;
            *out = *it;
            if (remove) fifo->erase(it);
            return true;
        }
    // Goes by handle order, not by the time of the request, and ignores remove.
    for (HWND hwnd : paint_) {
        QMSG m{};
        m.hwnd = hwnd;
        m.msg = WM_PAINT;
        if (!matches(m, hwndFilter, first, last)) continue;
        *out = m;
        return true; // stays until the window is validated
    }
    const auto now = std::chrono::steady_clock::now();
    for (Timer &t : timers_) {
        if (t.due > now) continue;
        QMSG m{};
        m.hwnd = t.hwnd;
        m.msg = WM_TIMER;
        m.mp1 = MPFROMSHORT(t.id);
        if (!matches(m, hwndFilter, first, last)) continue;
        *out = m;
        if (remove) {
            // Counted from now, not from the old due time, so missed periods merge: a 100 ms timer
            // found 350 ms late gives one WM_TIMER and is next due 100 ms from now. A peek leaves
            // it due.
            t.due = now + t.period;
        }
        return true;
    }
    return false;
}

bool MessageQueue::next(QMSG *out, HWND hwndFilter, ULONG msgFirst, ULONG msgLast, bool remove, bool wait)
{
    for (;;) {
        processSent();
        std::unique_lock lock(mutex_);
        // Another thread may have sent something between processSent and taking the lock.
        if (!sent_.empty()) continue;
        // Changed pixels go out when nothing is waiting, and once a frame under a stream.
        const auto now = std::chrono::steady_clock::now();
        const bool frameDue = !dirty_.empty() && now - lastSent_ >= kFrameInterval;
        // With pixels waiting, a message still goes first until kFrameInterval has passed since
        // the last batch; then the pixels go first, and the next round takes the message.
        if (!frameDue && takeLocked(out, hwndFilter, msgFirst, msgLast, remove)) return true;
        if (!dirty_.empty()) {
            // sendDirty locks mutex_ itself, and the mutex is not recursive.
            lock.unlock();
            sendDirty();
            continue;
        }
        if (!wait) return false;
        if (sentSinceIdle_) {
            // Cleared first, so pixelsIdle runs once per burst; the loop then looks again for what
            // arrived while unlocked.
            sentSinceIdle_ = false;
            lock.unlock();
            pixelsIdle();
            continue;
        }
        // Nothing to do: sleep until something arrives or the next timer is due (an idle
        // program is not woken otherwise).
        const auto arrived = [&] {
            return !posted_.empty() || !input_.empty() || !sent_.empty() || !paint_.empty() || !dirty_.empty();
        };
        if (timers_.empty()) {
            cv_.wait(lock, [&] { return arrived() || !timers_.empty(); });
            continue;
        }
        auto due = timers_.front().due;
        // timers_ is not sorted by due time, so the earliest has to be searched for.
        for (const Timer &t : timers_) due = std::min(due, t.due);
        cv_.wait_until(lock, due, arrived);
    }
}

void MessageQueue::needsPaint(HWND hwnd)
{
    {
        std::lock_guard lock(mutex_);
        // A set, so repeated invalidations of a window before it paints leave a single entry.
        paint_.insert(hwnd);
    }
    cv_.notify_all();
}

void MessageQueue::painted(HWND hwnd)
{
    std::lock_guard lock(mutex_);
    paint_.erase(hwnd);
}

void MessageQueue::forget(HWND hwnd)
{
    std::lock_guard lock(mutex_);
    paint_.erase(hwnd);
    dirty_.erase(hwnd);
    std::erase_if(timers_, [hwnd](const Timer &t) { return t.hwnd == hwnd; });
    // WM_QUIT stays even when it was posted to the destroyed window, so the message loop can still
    // end. sent_ is not filtered, as a sender whose entry vanished would wait on.
    std::erase_if(posted_, [hwnd](const QMSG &m) { return m.hwnd == hwnd && m.msg != WM_QUIT; });
    std::erase_if(input_, [hwnd](const QMSG &m) { return m.hwnd == hwnd; });
}

ULONG MessageQueue::startTimer(HWND hwnd, ULONG id, ULONG ms)
{
    {
        std::lock_guard lock(mutex_);
        // A period of 0 becomes 1 ms; otherwise the timer would be due again the moment it was
        // taken.
        auto period = std::chrono::milliseconds(std::max<ULONG>(ms, 1));
        for (Timer &t : timers_)
            if (t.hwnd == hwnd && t.id == id) {
                // Starting a running timer again restarts its countdown with the new period
                // instead of adding a second one.
                t.period = period;
                t.due = std::chrono::steady_clock::now() + period;
                return id;
            }
        timers_.push_back({hwnd, id, period, std::chrono::steady_clock::now() + period});
    }
    cv_.notify_all();
    return id;
}

bool MessageQueue::stopTimer(HWND hwnd, ULONG id)
{
    std::lock_guard lock(mutex_);
    auto before = timers_.size();
    std::erase_if(timers_, [&](const Timer &t) { return t.hwnd == hwnd && t.id == id; });
    // False when the window had no timer with this id.
    return timers_.size() != before;
}

} // namespace pmx::win
