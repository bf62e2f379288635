// flusher.h - sends a connection's queued requests a moment after they were asked to go, so
// that a run of requests made in quick succession (a desk change moving every window through
// separate calls) reaches the server in a few writes instead of one write and one server
// wake-up each. A thread of its own does it; it sleeps while nothing is pending.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace pmx::x11 {

class Flusher {
public:
    Flusher(std::function<void()> flush, std::chrono::microseconds delay) : flush_(std::move(flush)), delay_(delay) {}
    ~Flusher() { stop(); }
    Flusher(const Flusher &) = delete;
    Flusher &operator=(const Flusher &) = delete;

    // Everything queued so far goes out within the delay.
    void soon()
    {
        {
            std::lock_guard lock(mutex_);
            if (stopping_ || pending_) return;
            pending_ = true;
            if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        }
        cv_.notify_one();
    }

    // Sends what is pending and ends the thread (before the connection closes).
    void stop()
    {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            stopping_ = true;
        }
        cv_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

private:
    void run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            cv_.wait(lock, [&] { return pending_ || stopping_; });
            if (!stopping_) cv_.wait_for(lock, delay_, [&] { return stopping_; });
            // Cleared before the flush: a request queued after this point asks again.
            const bool flush = pending_;
            pending_ = false;
            lock.unlock();
            if (flush) flush_();
            lock.lock();
            if (stopping_) return;
        }
    }

    const std::function<void()> flush_;
    const std::chrono::microseconds delay_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool pending_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace pmx::x11
