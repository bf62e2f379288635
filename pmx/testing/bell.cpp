// Client bell watch: XkbBellNotify events selected on the harness's connection and read back
// as pitch, duration and volume.
#include "harness.h"

#include <poll.h>
#include <xcb/xcb.h>
// xkb.h names a struct member 'explicit'.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace pmx::testing {

// Must succeed before waitForBell is called; calling it again does nothing. The state is set only
// at the end, so after a throw the watch is still off and can be tried again.
void Client::startBellWatch()
{
    if (bellWatch_)
        return;
    // This data belongs to the connection's cache and must not be freed, unlike the replies below.
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(conn_, &xcb_xkb_id);
    if (!ext || !ext->present)
        throw std::runtime_error("the X server has no XKEYBOARD extension");
    xcb_generic_error_t* error = nullptr;
    auto* use = xcb_xkb_use_extension_reply(conn_, xcb_xkb_use_extension(conn_, 1, 0), &error);
    std::free(error);
    const bool supported = use && use->supported;
    std::free(use);
    if (!supported)
        throw std::runtime_error("XKEYBOARD 1.0 not supported");
    // The checked form waits for the server's answer, so a refused selection is reported here and
    // not as a later stray event.
    error = xcb_request_check(
        conn_, xcb_xkb_select_events_checked(conn_, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_EVENT_TYPE_BELL_NOTIFY, 0,
                                             XCB_XKB_EVENT_TYPE_BELL_NOTIFY, 0, 0, nullptr));
    if (error) {
        std::free(error);
        throw std::runtime_error("XkbSelectEvents for bells failed");
    }
    xkbFirstEvent_ = ext->first_event;
    bellWatch_ = true;
}

// Returns the first bell read before the deadline, or nullopt on timeout or a lost connection.
// Other events read on the way are freed, so nobody else sees them.
std::optional<Bell> Client::waitForBell(int timeoutMs)
{
    if (!bellWatch_)
        throw std::logic_error("waitForBell without startBellWatch");
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // The queue is emptied before sleeping, because xcb may already have read events into
        // memory, and poll on the socket would not wake for those.
        while (xcb_generic_event_t* event = xcb_poll_for_event(conn_)) {
            std::optional<Bell> bell;
            // The mask drops the SendEvent bit. XKB events share one event code and carry their
            // kind in the second byte, which the generic struct calls pad0.
            if ((event->response_type & 0x7f) == xkbFirstEvent_ && event->pad0 == XCB_XKB_BELL_NOTIFY) {
                auto* b = reinterpret_cast<xcb_xkb_bell_notify_event_t*>(event);
                bell = Bell{b->pitch, b->duration, b->percent};
            }
            std::free(event);
            if (bell)
                return bell;
        }
        if (xcb_connection_has_error(conn_))
            return std::nullopt;
        int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        // Checked after the queue, so even a timeout of 0 picks up a waiting bell. It also keeps a
        // negative value from poll, which would wait forever.
        if (left <= 0)
            return std::nullopt;
        // The result of poll isn't needed: after data, a signal or a timeout the loop looks again
        // with the time left, say 300 ms if an unrelated event came 200 ms into 500.
        pollfd pfd{xcb_get_file_descriptor(conn_), POLLIN, 0};
        ::poll(&pfd, 1, left);
    }
}

}  // namespace pmx::testing
