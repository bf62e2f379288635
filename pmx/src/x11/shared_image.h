// shared_image.h - the MIT-SHM segment through which a Display sends pixels (image.cpp).
// Private to pmx/src/x11.
#pragma once

#include <cstddef>
#include <cstdint>

struct xcb_connection_t;

namespace pmx::x11 {

// One segment shared with the X server, and whether the server may still be reading it.
// Used under the Display's put lock.
struct SharedImage {
    bool checked = false;   // whether the server's MIT-SHM was looked at
    bool available = false; // it can be used
    uint32_t seg = 0;
    void *addr = nullptr;
    size_t size = 0;
    bool pending = false;   // a put from the segment may still be in progress
    unsigned int fence = 0; // sequence of the round trip after it

    // Makes the segment at least bytes large; false when shared memory cannot be used.
    bool reserve(xcb_connection_t *conn, size_t bytes);
    // Waits until the server has read what was last put from the segment.
    void settle(xcb_connection_t *conn);
    // Detaches and frees the segment.
    void release(xcb_connection_t *conn);
};

} // namespace pmx::x11
