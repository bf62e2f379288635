// focus.h - the display's keyboard focus as last asked, kept until a focus event says it may
// have changed, so that asking again (the active window, on every repaint of a pager) costs no
// round trip while the focus stays where it is.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>

namespace pmx::x11 {

class FocusCache {
public:
    struct State {
        uint32_t window = 0;   // as GetInputFocus reports it (0 None, 1 PointerRoot)
        uint32_t topLevel = 0; // the child of the root that holds it; 0 for None, PointerRoot, the root
    };

    // The state learnt since the last change, if any.
    std::optional<State> get() const
    {
        std::lock_guard lock(mutex_);
        if (!valid_) return std::nullopt;
        return state_;
    }
    // Before asking the server: the generation to hand to learnt().
    uint64_t generation() const
    {
        std::lock_guard lock(mutex_);
        return generation_;
    }
    // The server's answer, kept only when nothing changed since generation() was taken.
    void learnt(uint64_t generation, const State &state)
    {
        std::lock_guard lock(mutex_);
        if (generation != generation_ || !enabled_) return;
        state_ = state;
        valid_ = true;
    }
    // A focus event arrived or a focus change was asked for: forget.
    void changed()
    {
        std::lock_guard lock(mutex_);
        ++generation_;
        valid_ = false;
    }
    // Whether every focus change reaches this process as an event (else nothing is kept).
    void enable(bool on)
    {
        std::lock_guard lock(mutex_);
        enabled_ = on;
        ++generation_;
        valid_ = false;
    }

private:
    mutable std::mutex mutex_;
    uint64_t generation_ = 0;
    bool valid_ = false;
    bool enabled_ = false;
    State state_;
};

} // namespace pmx::x11
