// requests.cpp - the requests pmx makes of the X server for windows, messages between
// processes, the pointer, the keyboard focus and grabs (see display.h).
#include "x11/display.h"

#include "x11/xcb_util.h"

#include <xcb/xcb.h>
#include <xcb/shape.h>
#include <xcb/xproto.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace pmx::x11 {

namespace {

constexpr uint32_t kPmEventMask = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS |
                                  XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
                                  XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                                  XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW |
                                  XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_FOCUS_CHANGE |
                                  XCB_EVENT_MASK_PROPERTY_CHANGE;


xcb_client_message_event_t clientMessage(uint32_t window, uint32_t type, const uint32_t (&words)[5])
{
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = window;
    ev.type = type;
    for (int i = 0; i < 5; ++i) ev.data.data32[i] = words[i];
    return ev;
}

} // namespace

uint32_t Display::createWindow(uint32_t parent, int x, int y, int width, int height, bool overrideRedirect)
{
    uint32_t id = xcb_generate_id(conn_);
    // No background: every pixel comes from the window's backing store, without flicker.
    uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 0, static_cast<uint32_t>(overrideRedirect), kPmEventMask};
    xcb_create_window(conn_, XCB_COPY_FROM_PARENT, id, parent ? parent : root_, static_cast<int16_t>(x),
                      static_cast<int16_t>(y), static_cast<uint16_t>(std::max(width, 1)),
                      static_cast<uint16_t>(std::max(height, 1)), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT,
                      XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK,
                      values);
    uint32_t pid = static_cast<uint32_t>(getpid());
    xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, id, atoms_.NET_WM_PID, XCB_ATOM_CARDINAL, 32, 1, &pid);
    return id;
}

void Display::destroyWindow(uint32_t window)
{
    // Our own top-level leaves the cache now, not when its DestroyNotify comes back: an
    // enumeration right after WinDestroyWindow must not list it.
    topLevels_.destroyed(window);
    xcb_destroy_window(conn_, window);
}

bool Display::watchDestroy(uint32_t window)
{
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    Reply error(xcb_request_check(conn_, xcb_change_window_attributes_checked(conn_, window, XCB_CW_EVENT_MASK, &mask)));
    return !error;
}

void Display::passPointerThrough(uint32_t window)
{
    if (!hasInputShapes()) return;
    xcb_shape_rectangles(conn_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, window, 0, 0, 0,
                         nullptr);
}

void Display::mapWindow(uint32_t window) { xcb_map_window(conn_, window); }
void Display::unmapWindow(uint32_t window) { xcb_unmap_window(conn_, window); }

void Display::configure(uint32_t window, std::optional<int> x, std::optional<int> y,
                        std::optional<int> width, std::optional<int> height, Stack stack, uint32_t sibling)
{
    uint16_t mask = 0;
    uint32_t values[6];
    int n = 0;
    if (x) { mask |= XCB_CONFIG_WINDOW_X; values[n++] = static_cast<uint32_t>(static_cast<int32_t>(*x)); }
    if (y) { mask |= XCB_CONFIG_WINDOW_Y; values[n++] = static_cast<uint32_t>(static_cast<int32_t>(*y)); }
    if (width) { mask |= XCB_CONFIG_WINDOW_WIDTH; values[n++] = static_cast<uint32_t>(std::max(*width, 1)); }
    if (height) { mask |= XCB_CONFIG_WINDOW_HEIGHT; values[n++] = static_cast<uint32_t>(std::max(*height, 1)); }
    switch (stack) {
    case Stack::Unchanged: break;
    case Stack::Top:
        mask |= XCB_CONFIG_WINDOW_STACK_MODE;
        values[n++] = XCB_STACK_MODE_ABOVE;
        break;
    case Stack::Bottom:
        mask |= XCB_CONFIG_WINDOW_STACK_MODE;
        values[n++] = XCB_STACK_MODE_BELOW;
        break;
    case Stack::Above:
    case Stack::Below:
        mask |= XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE;
        values[n++] = sibling;
        values[n++] = stack == Stack::Above ? XCB_STACK_MODE_ABOVE : XCB_STACK_MODE_BELOW;
        break;
    }
    if (mask) xcb_configure_window(conn_, window, mask, values);
}

void Display::setOverrideRedirect(uint32_t window, bool on)
{
    const uint32_t value = on ? 1 : 0;
    xcb_change_window_attributes(conn_, window, XCB_CW_OVERRIDE_REDIRECT, &value);
}

void Display::reparent(uint32_t window, uint32_t parent, int x, int y)
{
    xcb_reparent_window(conn_, window, parent ? parent : root_, static_cast<int16_t>(x), static_cast<int16_t>(y));
}

std::optional<Display::Geometry> Display::geometry(uint32_t window)
{
    auto gc = xcb_get_geometry(conn_, window);
    auto tc = xcb_query_tree(conn_, window);
    auto ac = xcb_get_window_attributes(conn_, window);
    Reply g(xcb_get_geometry_reply(conn_, gc, nullptr));
    Reply t(xcb_query_tree_reply(conn_, tc, nullptr));
    Reply a(xcb_get_window_attributes_reply(conn_, ac, nullptr));
    if (!g || !t || !a) return std::nullopt;
    return Geometry{g->x, g->y, g->width, g->height, t->parent, a->map_state != XCB_MAP_STATE_UNMAPPED};
}

std::vector<uint32_t> Display::children(uint32_t window)
{
    Reply t(xcb_query_tree_reply(conn_, xcb_query_tree(conn_, window), nullptr));
    if (!t) return {};
    const xcb_window_t *kids = xcb_query_tree_children(t.p);
    return {kids, kids + xcb_query_tree_children_length(t.p)};
}

std::optional<std::pair<int, int>> Display::rootPosition(uint32_t window)
{
    auto cookie = xcb_translate_coordinates(conn_, window, root_, 0, 0);
    Reply r(xcb_translate_coordinates_reply(conn_, cookie, nullptr));
    if (!r) return std::nullopt;
    return std::make_pair(static_cast<int>(r->dst_x), static_cast<int>(r->dst_y));
}

bool Display::exists(uint32_t window)
{
    Reply g(xcb_get_geometry_reply(conn_, xcb_get_geometry(conn_, window), nullptr));
    return static_cast<bool>(g);
}

bool Display::postMessage(uint32_t window, uint32_t type, const uint32_t (&words)[5])
{
    xcb_client_message_event_t ev = clientMessage(window, type, words);
    // An empty event mask delivers the event to the client that created the window.
    xcb_send_event(conn_, 0, window, 0, reinterpret_cast<const char *>(&ev));
    xcb_flush(conn_);
    return true;
}

void Display::sendRootRequest(uint32_t window, uint32_t type, const uint32_t (&words)[5])
{
    xcb_client_message_event_t ev = clientMessage(window, type, words);
    xcb_send_event(conn_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&ev));
}

std::optional<std::pair<int, int>> Display::pointer()
{
    // From the first question on, raw motion events tell when the answer is out of date (only
    // this process is woken by every motion, and only once it asks where the pointer is).
    std::call_once(pointerWatched_, [this] {
        selectRawEvents(true);
        pointer_.enable(xinputOpcode_ != 0);
    });
    if (auto known = pointer_.get()) return known;
    const uint64_t generation = pointer_.generation();
    Reply r(xcb_query_pointer_reply(conn_, xcb_query_pointer(conn_, root_), nullptr));
    if (!r) return std::nullopt;
    const auto at = std::make_pair(static_cast<int>(r->root_x), static_cast<int>(r->root_y));
    pointer_.learnt(generation, at);
    return at;
}

uint32_t Display::topLevelUnderPointer()
{
    Reply r(xcb_query_pointer_reply(conn_, xcb_query_pointer(conn_, root_), nullptr));
    return r && r->child ? topLevels_.reportedId(r->child) : 0;
}

bool Display::pointerButtonDown()
{
    Reply r(xcb_query_pointer_reply(conn_, xcb_query_pointer(conn_, root_), nullptr));
    constexpr uint16_t buttons = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3;
    return r && (r->mask & buttons) != 0;
}

void Display::warpPointer(int x, int y)
{
    pointer_.changed();
    xcb_warp_pointer(conn_, XCB_NONE, root_, 0, 0, 0, 0, static_cast<int16_t>(x), static_cast<int16_t>(y));
    xcb_flush(conn_);
}

void Display::setFocus(uint32_t window)
{
    focus_.changed();
    xcb_set_input_focus(conn_, XCB_INPUT_FOCUS_POINTER_ROOT, window ? window : root_, XCB_CURRENT_TIME);
}

Display::FocusState Display::focusState()
{
    if (auto known = focus_.get()) return *known;
    const uint64_t generation = focus_.generation();
    FocusState state;
    Reply r(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr));
    if (!r) return state;
    state.window = r->focus;
    uint32_t w = r->focus;
    for (int depth = 0; w > kPointerRoot && w != root_ && depth < 64; ++depth) {
        Reply t(xcb_query_tree_reply(conn_, xcb_query_tree(conn_, w), nullptr));
        if (!t) return state; // gone meanwhile: a focus event follows
        if (t->parent == root_) {
            state.topLevel = topLevels_.reportedId(w); // another manager's frame: its client
            break;
        }
        w = t->parent;
    }
    focus_.learnt(generation, state);
    return state;
}

uint32_t Display::focus() { return focusState().window; }

uint32_t Display::focusTopLevel() { return focusState().topLevel; }

namespace {

// Another client's grab (a menu of its own, a screenshot tool, a test's probe) holds the device
// only for a moment: a grab refused for that reason is asked again for a while, as toolkits do,
// instead of leaving a menu open without the pointer or keyboard.
constexpr int kGrabTries = 40;
constexpr auto kGrabRetryPause = std::chrono::milliseconds(5);

template <typename Request>
bool grabRetrying(Request request)
{
    for (int attempt = 0;; ++attempt) {
        const uint8_t status = request();
        if (status == XCB_GRAB_STATUS_SUCCESS) return true;
        const bool busy = status == XCB_GRAB_STATUS_ALREADY_GRABBED || status == XCB_GRAB_STATUS_FROZEN;
        if (!busy || attempt + 1 >= kGrabTries) return false;
        std::this_thread::sleep_for(kGrabRetryPause);
    }
}

} // namespace

bool Display::grabPointer(uint32_t window)
{
    // Owner events: a press over one of our own windows still names that window, so that a
    // press queued while the grab was being taken goes where it was made once the capture has
    // ended (the capture is applied when the program reads the message).
    return grabRetrying([&]() -> uint8_t {
        auto cookie = xcb_grab_pointer(conn_, 1, window,
                                       XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                           XCB_EVENT_MASK_POINTER_MOTION,
                                       XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME);
        Reply r(xcb_grab_pointer_reply(conn_, cookie, nullptr));
        return r ? r->status : static_cast<uint8_t>(XCB_GRAB_STATUS_NOT_VIEWABLE);
    });
}

void Display::ungrabPointer()
{
    xcb_ungrab_pointer(conn_, XCB_CURRENT_TIME);
    xcb_flush(conn_);
}

bool Display::grabKeyboard(uint32_t window)
{
    return grabRetrying([&]() -> uint8_t {
        auto cookie = xcb_grab_keyboard(conn_, 0, window, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        Reply r(xcb_grab_keyboard_reply(conn_, cookie, nullptr));
        return r ? r->status : static_cast<uint8_t>(XCB_GRAB_STATUS_NOT_VIEWABLE);
    });
}

void Display::ungrabKeyboard()
{
    xcb_ungrab_keyboard(conn_, XCB_CURRENT_TIME);
    xcb_flush(conn_);
}

bool Display::keyHeldElsewhere(uint16_t state, uint8_t keycode)
{
    xcb_void_cookie_t cookie = xcb_grab_key_checked(conn_, 1, root_, state, keycode, XCB_GRAB_MODE_ASYNC,
                                                    XCB_GRAB_MODE_ASYNC);
    xcb_generic_error_t *error = xcb_request_check(conn_, cookie);
    if (error) {
        const bool held = error->error_code == XCB_ACCESS;
        std::free(error);
        return held;
    }
    xcb_ungrab_key(conn_, keycode, root_, state);
    xcb_flush(conn_);
    return false;
}

std::optional<std::string> Display::windowManagerName()
{
    auto check = getCardinals(root_, atoms_.NET_SUPPORTING_WM_CHECK);
    if (!check || check->empty() || !exists((*check)[0])) return std::nullopt;
    return getString((*check)[0], atoms_.NET_WM_NAME).value_or(std::string());
}

bool Display::windowManagerRunning()
{
    auto check = getCardinals(root_, atoms_.NET_SUPPORTING_WM_CHECK);
    return check && !check->empty() && exists((*check)[0]);
}

void Display::flushSoonGrabbed()
{
    // Measured: the desk change of X programs in PM frames of the desktop about halves with
    // it (the frames' owner no longer interleaves its work with the moves), no change otherwise.
    // A move on its own is no run: the grab begins with the second move before the send, so
    // that other clients never wait for a single move.
    if (burstMoves_.fetch_add(1) >= 1 && !burstGrabbed_.exchange(true)) xcb_grab_server(conn_);
    flushLater_.soon();
}

void Display::endBurst()
{
    burstMoves_ = 0;
    if (burstGrabbed_.exchange(false)) xcb_ungrab_server(conn_);
    flush();
}

void Display::flush() { xcb_flush(conn_); }

void Display::sync()
{
    Reply r(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr));
    (void)r;
}

} // namespace pmx::x11

