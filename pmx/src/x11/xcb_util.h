// xcb_util.h - small helpers the x11 files share for replies and property values.
//
// Private to pmx/src/x11: the only place besides the .cpp files where xcb types appear.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace pmx::x11 {

// Owns a reply of xcb (malloc'ed) and frees it.
template <typename T> struct Reply {
    T *p = nullptr;
    explicit Reply(T *r) : p(r) {}
    ~Reply() { std::free(p); }
    Reply(const Reply &) = delete;
    Reply &operator=(const Reply &) = delete;
    T *operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

// The value of a property reply as text (8-bit) or words (32-bit); nullopt when unset or of the other format.
inline std::optional<std::string> replyText(xcb_connection_t *conn, xcb_get_property_cookie_t cookie)
{
    Reply r(xcb_get_property_reply(conn, cookie, nullptr));
    if (!r || r->type == XCB_NONE || r->format != 8) return std::nullopt;
    return std::string(static_cast<const char *>(xcb_get_property_value(r.p)), xcb_get_property_value_length(r.p));
}

inline std::optional<std::vector<uint32_t>> replyWords(xcb_connection_t *conn, xcb_get_property_cookie_t cookie)
{
    Reply r(xcb_get_property_reply(conn, cookie, nullptr));
    if (!r || r->type == XCB_NONE || r->format != 32) return std::nullopt;
    const uint32_t *v = static_cast<const uint32_t *>(xcb_get_property_value(r.p));
    return std::vector<uint32_t>(v, v + xcb_get_property_value_length(r.p) / 4);
}

} // namespace pmx::x11
