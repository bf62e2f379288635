// properties.cpp - reading and writing window properties (see display.h).
#include "x11/display.h"

#include "x11/xcb_util.h"

#include <xcb/xcb.h>

#include <cstdio>

namespace pmx::x11 {

// Writes and reads window properties over the Display's connection. The setters queue an unchecked
// replace request and return without flushing, so a failure is not reported to their caller. The
// getters block until the server replies. readProperties fills a whole TopLevelInfo and sends all
// its requests before it waits for the first reply, so that the reads share one wait instead of
// taking a round trip each.
void Display::setTitle(uint32_t window, const std::string &text)
{
    xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, window, atoms_.NET_WM_NAME, atoms_.UTF8_STRING, 8,
                        static_cast<uint32_t>(text.size()), text.data());
    xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<uint32_t>(text.size()), text.data());
}

void Display::setString(uint32_t window, uint32_t property, const std::string &value)
{
    xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_STRING, 8,
                        static_cast<uint32_t>(value.size()), value.data());
}

void Display::setCardinals(uint32_t window, uint32_t property, const std::vector<uint32_t> &values)
{
    xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_CARDINAL, 32,
                        static_cast<uint32_t>(values.size()), values.data());
}

void Display::setWmClass(uint32_t window, const std::string &instance, const std::string &cls)
{
    // Both NULs belong to the value: "pmx" and "Pmx" give 8 bytes. readProperties finds the class
    // by the first NUL.
    std::string value = instance + '\0' + cls + '\0';
    xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        static_cast<uint32_t>(value.size()), value.data());
}

void Display::setWmState(uint32_t window, bool iconic)
{
    // ICCCM states: 3 is iconic, 1 is normal. The second word is the icon window, here none.
    uint32_t state[2] = {iconic ? 3u : 1u, 0};
    xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, window, atoms_.WM_STATE, atoms_.WM_STATE, 32, 2, state);
}

void Display::deleteProperty(uint32_t window, uint32_t property) { xcb_delete_property(conn_, window, property); }

std::optional<std::string> Display::getString(uint32_t window, uint32_t property)
{
    // The length counts 32-bit units, so at most 4096 bytes of the value are asked for.
    return replyText(conn_, xcb_get_property(conn_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024));
}

std::optional<std::vector<uint32_t>> Display::getCardinals(uint32_t window, uint32_t property)
{
    return replyWords(conn_, xcb_get_property(conn_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024));
}

// Format 8 keeps the bytes in the order given. getBytes finds the value again only when asked with
// the same type.
void Display::setBytes(uint32_t window, uint32_t property, uint32_t type, const void *data, size_t size)
{
    xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, window, property, type, 8, static_cast<uint32_t>(size), data);
}

// All or nothing: a missing property, another type or format, or a value over maxSize gives
// nullopt, never a shortened string.
std::optional<std::string> Display::getBytes(uint32_t window, uint32_t property, uint32_t type, size_t maxSize)
{
    // One long more than allowed: a value that does not fit shows as bytes left over.
    const uint32_t longs = static_cast<uint32_t>(maxSize / 4 + 1);
    Reply r(xcb_get_property_reply(conn_, xcb_get_property(conn_, 0, window, property, type, 0, longs), nullptr));
    if (!r || r->type != type || r->format != 8 || r->bytes_after != 0) return std::nullopt;
    const int length = xcb_get_property_value_length(r.p);
    // Rounding to longs can let a few bytes too many through: with maxSize 10, 3 longs are asked
    // for, and an 11-byte value arrives whole with nothing left over.
    if (length < 0 || static_cast<size_t>(length) > maxSize) return std::nullopt;
    return std::string(static_cast<const char *>(xcb_get_property_value(r.p)), static_cast<size_t>(length));
}

void Display::readProperties(uint32_t window, TopLevelInfo &info)
{
    auto get = [&](uint32_t prop, uint32_t type, uint32_t len) {
        return xcb_get_property(conn_, 0, window, prop, type, 0, len);
    };
    // Every cookie taken here is redeemed below, whatever the other replies hold; an unclaimed
    // reply would stay queued in the connection.
    auto cNetName = get(atoms_.NET_WM_NAME, atoms_.UTF8_STRING, 256);
    auto cName = get(atoms_.WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 256);
    auto cClass = get(atoms_.WM_CLASS, XCB_GET_PROPERTY_TYPE_ANY, 256);
    auto cState = get(atoms_.WM_STATE, XCB_GET_PROPERTY_TYPE_ANY, 2);
    auto cTrans = get(atoms_.WM_TRANSIENT_FOR, XCB_GET_PROPERTY_TYPE_ANY, 1);
    auto cPid = get(atoms_.NET_WM_PID, XCB_GET_PROPERTY_TYPE_ANY, 1);
    auto cInfo = get(atoms_.PMX_INFO, XCB_GET_PROPERTY_TYPE_ANY, 8);
    auto cPmClass = get(atoms_.PMX_CLASS, XCB_GET_PROPERTY_TYPE_ANY, 64);
    auto cSwitch = get(atoms_.PMX_SWITCH, XCB_GET_PROPERTY_TYPE_ANY, 64);

    auto text = [&](xcb_get_property_cookie_t c) { return replyText(conn_, c); };
    // No value becomes an empty vector, so the size checks below also cover absent properties.
    auto words = [&](xcb_get_property_cookie_t c) { return replyWords(conn_, c).value_or(std::vector<uint32_t>()); };

    auto netName = text(cNetName);
    auto wmName = text(cName);
    info.name = netName ? *netName : (wmName ? *wmName : std::string());
    if (auto cls = text(cClass)) {
        // For "pmx\0Pmx\0" nul is 3 and rest is "Pmx\0", cut at its own NUL to "Pmx". Without a
        // first NUL the class is empty; without a last one the rest is taken whole.
        size_t nul = cls->find('\0');
        std::string rest = nul == std::string::npos ? std::string() : cls->substr(nul + 1);
        size_t end = rest.find('\0');
        info.resClass = rest.substr(0, end);
    } else {
        info.resClass.clear();
    }
    auto state = words(cState);
    info.iconic = !state.empty() && state[0] == 3;
    // The property's presence decides; its value is not looked at.
    info.transient = !words(cTrans).empty();
    auto pid = words(cPid);
    info.pid = pid.empty() ? 0 : pid[0];
    auto pm = words(cInfo);
    info.pmFlags = pm.size() > 0 ? pm[0] : 0;
    // Must follow the _NET_WM_PID read above: the pid in PMX_INFO wins over it. A shorter PMX_INFO
    // leaves the fields it lacks at 0.
    if (pm.size() > 1) info.pid = pm[1];
    info.pmTid = pm.size() > 2 ? pm[2] : 0;
    info.pmStyle = pm.size() > 3 ? pm[3] : 0;
    info.pmId = pm.size() > 4 ? pm[4] : 0;
    info.pmOwner = pm.size() > 5 ? pm[5] : 0;
    info.pmClass = text(cPmClass).value_or(std::string());
    // _PMX_SWITCH: "visibility jump title" as one string.
    if (auto sw = text(cSwitch)) {
        info.hasSwitchEntry = true;
        unsigned vis = 0, jump = 0;
        int used = 0;
        // %n is not counted in the result, so 2 means both numbers were read. For "1 2 Mail" used
        // is 4 and the title is "Mail"; spaces inside the title survive.
        if (std::sscanf(sw->c_str(), "%u %u %n", &vis, &jump, &used) >= 2) {
            info.switchVisibility = vis;
            info.switchJump = jump;
            info.switchTitle = sw->substr(static_cast<size_t>(used));
        }
    } else {
        info.hasSwitchEntry = false;
        info.switchTitle.clear();
    }
    info.propsRead = true;
}

} // namespace pmx::x11
