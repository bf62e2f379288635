// msgqueue.cpp - PM message queues (see msgqueue.h).
#include "win/msgqueue.h"

#include "win/dispatch.h"

#include <algorithm>

namespace pmx::win {

MessageQueue::MessageQueue(HAB hab, HMQ handle) : hab_(hab), handle_(handle), thread_(std::this_thread::get_id()) {}

void MessageQueue::post(const QMSG &msg)
{
    {
        std::lock_guard lock(mutex_);
        posted_.push_back(msg);
    }
    cv_.notify_all();
}

void MessageQueue::wake() { cv_.notify_all(); }

MRESULT MessageQueue::sendAndWait(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, MessageQueue *senderQueue)
{
    Sent sent{hwnd, msg, mp1, mp2};
    {
        std::lock_guard lock(mutex_);
        sent_.push_back(&sent);
    }
    cv_.notify_all();
    // Wait for the receiver, handling what is sent to us meanwhile so that two threads sending
    // to each other do not deadlock.
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            if (sent.done) return sent.result;
        }
        if (senderQueue) senderQueue->processSent();
        std::unique_lock lock(mutex_);
        if (sent.done) return sent.result;
        cv_.wait_for(lock, std::chrono::milliseconds(senderQueue ? 5 : 50), [&] { return sent.done; });
        if (sent.done) return sent.result;
    }
}

void MessageQueue::processSent()
{
    for (;;) {
        Sent *s = nullptr;
        {
            std::lock_guard lock(mutex_);
            if (sent_.empty()) return;
            s = sent_.front();
            sent_.pop_front();
        }
        MRESULT result = deliverSent(s->hwnd, s->msg, s->mp1, s->mp2);
        {
            std::lock_guard lock(mutex_);
            s->result = result;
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
    return m.msg >= first || m.msg <= last; // PM: a reversed range excludes the middle
}

bool MessageQueue::takeLocked(QMSG *out, HWND hwndFilter, ULONG first, ULONG last, bool remove)
{
    for (auto it = posted_.begin(); it != posted_.end(); ++it) {
        if (!matches(*it, hwndFilter, first, last)) continue;
        *out = *it;
        if (remove) posted_.erase(it);
        return true;
    }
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
        if (!sent_.empty()) continue;
        if (takeLocked(out, hwndFilter, msgFirst, msgLast, remove)) return true;
        if (!wait) return false;
        auto due = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        for (const Timer &t : timers_) due = std::min(due, t.due);
        cv_.wait_until(lock, due, [&] { return !posted_.empty() || !sent_.empty() || !paint_.empty(); });
    }
}

void MessageQueue::needsPaint(HWND hwnd)
{
    {
        std::lock_guard lock(mutex_);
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
    std::erase_if(timers_, [hwnd](const Timer &t) { return t.hwnd == hwnd; });
    std::erase_if(posted_, [hwnd](const QMSG &m) { return m.hwnd == hwnd && m.msg != WM_QUIT; });
}

ULONG MessageQueue::startTimer(HWND hwnd, ULONG id, ULONG ms)
{
    {
        std::lock_guard lock(mutex_);
        auto period = std::chrono::milliseconds(std::max<ULONG>(ms, 1));
        for (Timer &t : timers_)
            if (t.hwnd == hwnd && t.id == id) {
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
    return timers_.size() != before;
}

} // namespace pmx::win
