// shared_image.h - the MIT-SHM segment through which a Display sends pixels (image.cpp).
// Private to pmx/src/x11.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

struct xcb_connection_t;

namespace pmx::x11 {

// One segment shared with the X server, used as a ring: each put takes the bytes after the
// previous one, so that a burst of puts (a dialog painting its controls) goes out without a
// round trip between them. Before bytes the server may still be reading are written again,
// a round trip sent after the put that used them makes sure it has read them.
// Used under the Display's put lock.
struct SharedImage {
    bool checked = false;   // whether the server's MIT-SHM was looked at
    bool available = false; // it can be used
    uint32_t seg = 0;
    void *addr = nullptr;
    size_t size = 0;

    // Makes the segment at least bytes large; false when shared memory cannot be used.
    bool reserve(xcb_connection_t *conn, size_t bytes);
    // The offset of bytes in the segment that the server no longer reads, waiting for it
    // where needed; nullopt when the segment cannot be made that large.
    std::optional<size_t> take(xcb_connection_t *conn, size_t bytes);
    // Records that [offset, offset + bytes) is being put, with fence the sequence of a round
    // trip sent after the put.
    void sent(size_t offset, size_t bytes, unsigned int fence);
    // Waits until the server has read everything put from the segment.
    void settle(xcb_connection_t *conn);
    // When a burst of puts touched more than keep bytes: waits until the server has read
    // them and gives the segment's pages back (the next put takes them again).
    void trim(xcb_connection_t *conn, size_t keep);
    // Detaches and frees the segment.
    void release(xcb_connection_t *conn);

private:
    struct InFlight {
        size_t begin;
        size_t end;
        unsigned int fence;
    };
    std::deque<InFlight> inFlight_; // oldest first
    size_t head_ = 0;               // where the next put goes when it fits before the end
    size_t touched_ = 0;            // the segment's first bytes up to here may hold pages

    // Waits for the fence of inFlight_[last]; the replies of the older fences are dropped
    // (the server answers in order, so they are done too).
    void waitThrough(xcb_connection_t *conn, size_t last);
    // Drops the fences at the front the server has already answered.
    void forgetAnswered(xcb_connection_t *conn);
};

} // namespace pmx::x11
