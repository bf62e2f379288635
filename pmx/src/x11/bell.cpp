// bell.cpp - rings the X bell with a given pitch and duration (bell.h).
//
// It keeps its own small xcb connection, opened on first use and opened
// again if the server went away. With XKB the bell is an XkbBell request that
// carries the pitch and duration; without XKB the core bell settings are
// changed for one XBell. Either way the keyboard control's bell pitch and
// duration are read before and put back afterwards if they changed.
#include "x11/bell.h"

#include <cstdlib>
#include <mutex>
#include <xcb/xcb.h>
// xkb.h names a struct member "explicit", a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

namespace pmx::x11 {

namespace {

class BellConnection {
public:
    ~BellConnection()
    {
        if (connection_)
            xcb_disconnect(connection_);
    }

    bool ring(int pitch, int durationMs)
    {
        std::lock_guard lock(mutex_);
        if (!connect())
            return false;
        xcb_get_keyboard_control_reply_t* before =
            xcb_get_keyboard_control_reply(connection_, xcb_get_keyboard_control(connection_), nullptr);
        if (!before) {
            drop();
            return false;
        }
        int16_t p = static_cast<int16_t>(pitch), d = static_cast<int16_t>(durationMs);
        xcb_void_cookie_t rang;
        if (xkb_)
            rang = xcb_xkb_bell_checked(connection_, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_ID_DFLT_XI_CLASS,
                                        XCB_XKB_ID_DFLT_XI_ID, 0, 0, 0, p, d, XCB_ATOM_NONE, XCB_WINDOW_NONE);
        else {
            setBell(p, d);
            rang = xcb_bell_checked(connection_, 0);
        }
        xcb_generic_error_t* error = xcb_request_check(connection_, rang);
        std::free(error);
        restore(*before);
        std::free(before);
        return error == nullptr;
    }

private:
    bool connect()
    {
        if (connection_ && !xcb_connection_has_error(connection_))
            return true;
        drop();
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_)) {
            drop();
            return false;
        }
        const xcb_query_extension_reply_t* ext = xcb_get_extension_data(connection_, &xcb_xkb_id);
        xkb_ = false;
        if (ext && ext->present) {
            xcb_xkb_use_extension_reply_t* use = xcb_xkb_use_extension_reply(
                connection_, xcb_xkb_use_extension(connection_, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION),
                nullptr);
            xkb_ = use && use->supported;
            std::free(use);
        }
        return true;
    }

    void drop()
    {
        if (connection_)
            xcb_disconnect(connection_);
        connection_ = nullptr;
    }

    void setBell(int16_t pitch, int16_t duration)
    {
        uint32_t values[] = { static_cast<uint32_t>(pitch), static_cast<uint32_t>(duration) };
        xcb_change_keyboard_control(connection_, XCB_KB_BELL_PITCH | XCB_KB_BELL_DURATION, values);
    }

    // Puts the default bell back if ringing changed it.
    void restore(const xcb_get_keyboard_control_reply_t& before)
    {
        xcb_get_keyboard_control_reply_t* now =
            xcb_get_keyboard_control_reply(connection_, xcb_get_keyboard_control(connection_), nullptr);
        if (now && (now->bell_pitch != before.bell_pitch || now->bell_duration != before.bell_duration)) {
            setBell(static_cast<int16_t>(before.bell_pitch), static_cast<int16_t>(before.bell_duration));
            xcb_flush(connection_);
        }
        std::free(now);
    }

    std::mutex mutex_;
    xcb_connection_t* connection_ = nullptr;
    bool xkb_ = false;
};

} // namespace

bool ringBell(int pitch, int durationMs)
{
    static BellConnection bell;
    return bell.ring(pitch, durationMs);
}

} // namespace pmx::x11
