// Client: the harness's own X connection; finding windows by title, reading their geometry and
// properties. Any window may vanish between two requests: a failed reply just means "gone".
#include "harness.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace pmx::testing {

namespace {

// xcb allocates replies with malloc, so they need free rather than delete.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// Takes the reply of a checked request; an error (e.g. BadWindow) gives null. The error is
// passed by address, read only after the reply call has filled it in.
template <typename T>
Reply<T> take(T* reply, xcb_generic_error_t** error)
{
    // Freeing null is harmless, so success needs no test. The reset lets callers use one error
    // variable for several replies in a row.
    std::free(*error);
    *error = nullptr;
    return Reply<T>(reply);
}

// A missing reply, an unset property (format 0) and one of 16 or 32 bit items all give an empty
// string, so callers can't tell these from an empty text. The value has no terminating NUL, hence
// the explicit length.
std::string propertyBytes(xcb_get_property_reply_t* reply)
{
    if (!reply || reply->format != 8)
        return {};
    auto* data = static_cast<const char*>(xcb_get_property_value(reply));
    return std::string(data, static_cast<size_t>(xcb_get_property_value_length(reply)));
}

xcb_get_property_cookie_t requestProperty(xcb_connection_t* c, uint32_t win, uint32_t atom)
{
    // Only sends the request; the caller collects the reply. The length is counted in 4-byte
    // units, so up to 4 MiB are returned and anything longer is cut off.
    return xcb_get_property(c, 0, win, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20);
}

}  // namespace

Client::Client(const std::string& display)
{
    // An empty name would make xcb fall back to $DISPLAY, which may be the user's desktop.
    if (display.empty())
        throw std::runtime_error("no X display to connect to");
    // Filled in by xcb with the screen that the display name selects.
    int screenNumber = 0;
    conn_ = xcb_connect(display.c_str(), &screenNumber);
    if (xcb_connection_has_error(conn_)) {
        // xcb_connect returns an object even on failure, and that must be released too. The
        // destructor doesn't run when the constructor throws, so it happens here.
        xcb_disconnect(conn_);
        conn_ = nullptr;
        throw std::runtime_error("cannot connect to X display '" + display + "'");
    }
    auto it = xcb_setup_roots_iterator(xcb_get_setup(conn_));
    // Screens are records of varying length, so they can't be indexed; screen 1 is reached by one
    // step.
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    root_ = it.data->root;
    width_ = it.data->width_in_pixels;
    height_ = it.data->height_in_pixels;
    loadKeyboardMapping();
}

Client::~Client()
{
    if (conn_)
        xcb_disconnect(conn_);
}

// Asks the server once per name and then answers from atoms_. The name is created when the server
// doesn't know it yet. A failure gives XCB_ATOM_NONE and isn't stored, so the next call asks
// again.
uint32_t Client::atom(const std::string& name)
{
    if (auto it = atoms_.find(name); it != atoms_.end())
        return it->second;
    xcb_generic_error_t* error = nullptr;
    auto reply = take(xcb_intern_atom_reply(conn_,
                                            xcb_intern_atom(conn_, 0, static_cast<uint16_t>(name.size()),
                                                            name.data()),
                                            &error),
                      &error);
    if (!reply)
        return XCB_ATOM_NONE;
    return atoms_[name] = reply->atom;
}

// Lists the viewable windows with exactly this title, topmost first, searching the whole tree and
// not just the top-levels, since a managed client sits inside a frame.
std::vector<uint32_t> Client::findWindows(const std::string& title)
{
    const uint32_t netWmName = atom("_NET_WM_NAME");
    const uint32_t utf8 = atom("UTF8_STRING");
    std::vector<uint32_t> bottomToTop;
    // Pre-order over the tree, children in stacking order, is bottom-to-top on the screen.
    std::function<void(uint32_t)> walk = [&](uint32_t parent) {
        xcb_generic_error_t* error = nullptr;
        auto tree = take(xcb_query_tree_reply(conn_, xcb_query_tree(conn_, parent), &error), &error);
        if (!tree)
            return;
        // Points into the tree reply, which therefore has to live until the loop and its recursive
        // calls are done.
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        const int count = xcb_query_tree_children_length(tree.get());
        // The requests for all children go out before any reply is read, so a level costs about
        // one round trip instead of three per child.
        struct Pending {
            xcb_get_window_attributes_cookie_t attrs;
            xcb_get_property_cookie_t netName;
            xcb_get_property_cookie_t wmName;
        };
        std::vector<Pending> pending;
        for (int i = 0; i < count; ++i)
            pending.push_back({xcb_get_window_attributes(conn_, children[i]),
                               requestProperty(conn_, children[i], netWmName),
                               requestProperty(conn_, children[i], XCB_ATOM_WM_NAME)});
        for (int i = 0; i < count; ++i) {
            // All three replies are taken before any child is skipped; otherwise the unread ones
            // would stay queued in the connection.
            auto attrs = take(xcb_get_window_attributes_reply(conn_, pending[i].attrs, &error), &error);
            auto netName = take(xcb_get_property_reply(conn_, pending[i].netName, &error), &error);
            auto wmName = take(xcb_get_property_reply(conn_, pending[i].wmName, &error), &error);
            // Skips the whole subtree: nothing below a window that isn't viewable can be viewable
            // itself.
            if (!attrs || attrs->map_state != XCB_MAP_STATE_VIEWABLE)
                continue;
            // Either property may match. _NET_WM_NAME counts only as UTF8_STRING, while WM_NAME is
            // compared byte for byte whatever its text type.
            const bool match = (netName && netName->type == utf8 && propertyBytes(netName.get()) == title) ||
                               (wmName && wmName->type != XCB_ATOM_NONE && propertyBytes(wmName.get()) == title);
            if (match)
                bottomToTop.push_back(children[i]);
            walk(children[i]);
        }
    };
    walk(root_);
    // With A below B and A1 inside A, the walk gives A, A1, B, and the result is B, A1, A.
    return {bottomToTop.rbegin(), bottomToTop.rend()};
}

// Gives the topmost match, or 0, which is never a window id, when none turned up in time.
uint32_t Client::waitForWindow(const std::string& title, int timeoutMs)
{
    uint32_t found = 0;
    waitUntil(
        [&] {
            auto windows = findWindows(title);
            // Set anew on each look, so a window that has vanished doesn't linger in the result.
            found = windows.empty() ? 0 : windows.front();
            return found != 0;
        },
        timeoutMs, 20);
    return found;
}

std::optional<Geometry> Client::geometry(uint32_t win)
{
    // Both requests are sent before waiting, which saves a round trip. The geometry's own x and y
    // are relative to the parent, possibly a frame, so the root position comes from translating
    // the window's origin.
    auto geomCookie = xcb_get_geometry(conn_, win);
    auto transCookie = xcb_translate_coordinates(conn_, win, root_, 0, 0);
    xcb_generic_error_t* error = nullptr;
    auto geom = take(xcb_get_geometry_reply(conn_, geomCookie, &error), &error);
    auto trans = take(xcb_translate_coordinates_reply(conn_, transCookie, &error), &error);
    if (!geom || !trans)
        return std::nullopt;
    return Geometry{trans->dst_x, trans->dst_y, geom->width, geom->height, height_};
}

// Viewable means that the window and all its ancestors are mapped, so a mapped client in an
// unmapped frame gives false, as does a window that is gone.
bool Client::viewable(uint32_t win)
{
    xcb_generic_error_t* error = nullptr;
    auto attrs = take(xcb_get_window_attributes_reply(conn_, xcb_get_window_attributes(conn_, win), &error),
                      &error);
    return attrs && attrs->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::string Client::name(uint32_t win)
{
    auto netCookie = requestProperty(conn_, win, atom("_NET_WM_NAME"));
    auto wmCookie = requestProperty(conn_, win, XCB_ATOM_WM_NAME);
    xcb_generic_error_t* error = nullptr;
    auto net = take(xcb_get_property_reply(conn_, netCookie, &error), &error);
    auto wm = take(xcb_get_property_reply(conn_, wmCookie, &error), &error);
    // _NET_WM_NAME wins as soon as it is set, even when its text is empty; WM_NAME is used only
    // when it is absent.
    if (net && net->type != XCB_ATOM_NONE)
        return propertyBytes(net.get());
    return propertyBytes(wm.get());
}

// Empty when the window is gone, the property is unset or it doesn't hold 8-bit data.
std::string Client::propertyString(uint32_t win, const std::string& atomName)
{
    xcb_generic_error_t* error = nullptr;
    auto reply = take(xcb_get_property_reply(conn_, requestProperty(conn_, win, atom(atomName)), &error),
                      &error);
    return propertyBytes(reply.get());
}

std::vector<uint32_t> Client::propertyCardinals(uint32_t win, const std::string& atomName)
{
    xcb_generic_error_t* error = nullptr;
    auto reply = take(xcb_get_property_reply(conn_, requestProperty(conn_, win, atom(atomName)), &error),
                      &error);
    if (!reply || reply->format != 32)
        return {};
    auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes, so 16 bytes make 4 values. They are copied out before the reply is
    // freed.
    return {data, data + xcb_get_property_value_length(reply.get()) / 4};
}

}  // namespace pmx::testing
