// handles.h - the table that turns a Control Program handle (HMTX, HQUEUE,
// HMODULE) into the object behind it. Each kind of object has its own table
// with its own tag in the high bits, so a handle of one kind passed where
// another is expected is simply not found.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace pmx::dos {

template <typename T>
class HandleTable {
public:
    // tag: the value of the handle's top byte for this kind of object.
    explicit HandleTable(uint32_t tag) : tag_(tag << 24) {}

    // Enters an object and returns its new handle (never 0).
    uint32_t add(std::shared_ptr<T> object)
    {
        std::lock_guard lock(mutex_);
        uint32_t handle = tag_ | (next_++ & 0x00FFFFFF);
        if (next_ > 0x00FFFFFF)
            next_ = 1;
        objects_[handle] = std::move(object);
        return handle;
    }

    // The object of a handle, or nullptr when the handle is not (or no longer) valid.
    std::shared_ptr<T> find(uint32_t handle) const
    {
        std::lock_guard lock(mutex_);
        auto it = objects_.find(handle);
        return it == objects_.end() ? nullptr : it->second;
    }

    // Forgets a handle; holders of the object keep it alive until they let go.
    void remove(uint32_t handle)
    {
        std::lock_guard lock(mutex_);
        if (objects_.erase(handle))
            removals_.fetch_add(1, std::memory_order_release);
    }

    // Counts the handles forgotten so far: an object found while it had the same count is
    // still the object of its handle.
    uint64_t removals() const { return removals_.load(std::memory_order_acquire); }

private:
    uint32_t tag_;
    mutable std::mutex mutex_;
    uint32_t next_ = 1;
    std::map<uint32_t, std::shared_ptr<T>> objects_;
    std::atomic<uint64_t> removals_ { 0 };
};

} // namespace pmx::dos
