// remembered.h - a value the X server was asked for, kept until an event says it may have
// changed (or, for values that can change without any event reaching this process, until it is
// older than a given age), so that asking again costs no round trip while it stays.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>

namespace pmx::x11 {

template <typename T> class Remembered {
public:
    using Clock = std::chrono::steady_clock;
    // maxAge zero: kept until changed().
    explicit Remembered(Clock::duration maxAge = Clock::duration::zero()) : maxAge_(maxAge) {}

    // The value learnt since the last change, if any.
    std::optional<T> get() const
    {
        std::lock_guard lock(mutex_);
        if (!valid_ || (maxAge_ != Clock::duration::zero() && Clock::now() - learntAt_ > maxAge_))
            return std::nullopt;
        return value_;
    }
    // Before asking the server: the generation to hand to learnt().
    uint64_t generation() const
    {
        std::lock_guard lock(mutex_);
        return generation_;
    }
    // The server's answer, kept only when enabled and nothing changed since generation().
    void learnt(uint64_t generation, const T &value)
    {
        std::lock_guard lock(mutex_);
        if (generation != generation_ || !enabled_) return;
        value_ = value;
        valid_ = true;
        learntAt_ = Clock::now();
    }
    // An event says the value may have changed, or a request changes it: forget.
    void changed()
    {
        std::lock_guard lock(mutex_);
        ++generation_;
        valid_ = false;
    }
    // Whether every change reaches this process as an event (until then nothing is kept).
    void enable(bool on)
    {
        std::lock_guard lock(mutex_);
        enabled_ = on;
        ++generation_;
        valid_ = false;
    }
    bool enabled() const
    {
        std::lock_guard lock(mutex_);
        return enabled_;
    }

private:
    mutable std::mutex mutex_;
    const Clock::duration maxAge_;
    uint64_t generation_ = 0;
    bool valid_ = false;
    bool enabled_ = false;
    Clock::time_point learntAt_{};
    T value_{};
};

} // namespace pmx::x11
