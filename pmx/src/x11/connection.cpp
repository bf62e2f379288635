// connection.cpp - opening the connection to the X server: the screen, the atoms, the
// extensions pmx uses (XInput 2 raw events, SHAPE), the first picture of the top-level windows,
// and the pump thread that reads every event (see display.h; translate.cpp turns them into Events).
#include "x11/display.h"

#include "x11/clipboard.h"
#include "x11/keymap.h"
#include "x11/shared_image.h"
#include "x11/xcb_util.h"

#include <xcb/xcb.h>
#include <xcb/xinput.h>
#include <xcb/shape.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>

namespace pmx::x11 {

Display::Display() = default;

Display::~Display()
{
    if (!conn_) return;
    flushLater_.stop();
    stopPump();
    if (shared_) shared_->release(conn_);
    xcb_disconnect(conn_);
}

void Display::stopPump()
{
    if (!pump_.joinable()) return;
    stopping_ = true;
    // Closing our side of the socket ends the pump's wait; nothing reaches the server after.
    ::shutdown(xcb_get_file_descriptor(conn_), SHUT_RDWR);
    pump_.join();
}

bool Display::open(const char *name)
{
    const char *display = name ? name : std::getenv("DISPLAY");
    name_ = display ? display : "";
    int screenIndex = 0;
    conn_ = xcb_connect(display, &screenIndex);
    if (!conn_ || xcb_connection_has_error(conn_)) {
        error_ = "cannot open display \"" + name_ + "\"";
        if (conn_) xcb_disconnect(conn_);
        conn_ = nullptr;
        return false;
    }
    // A server that goes away must be a connection error pmx handles, not a SIGPIPE that kills
    // the program from whichever thread wrote last. A handler the program set stays.
    struct sigaction old {};
    if (sigaction(SIGPIPE, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) std::signal(SIGPIPE, SIG_IGN);
    const xcb_setup_t *setup = xcb_get_setup(conn_);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenIndex && it.rem; ++i) xcb_screen_next(&it);
    xcb_screen_t *screen = it.data;
    root_ = screen->root;
    rootVisual_ = screen->root_visual;
    rootDepth_ = screen->root_depth;
    screenWidth_ = screen->width_in_pixels;
    screenHeight_ = screen->height_in_pixels;
    maxRequestBytes_ = xcb_get_maximum_request_length(conn_) * 4;
    internAtoms();
    keymap_ = std::make_unique<Keymap>(conn_);
    clipboard_ = std::make_unique<Clipboard>(conn_, maxRequestBytes_);

    // The root's own properties (the published hooks) from the start; its substructure only
    // once the top-level cache is wanted (keepDesktop).
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(conn_, root_, XCB_CW_EVENT_MASK, &mask);
    selectRawEvents(false);
    return true;
}

void Display::keepDesktop()
{
    std::lock_guard lock(desktopInit_);
    if (desktopKept_.load(std::memory_order_relaxed)) return;
    // The server writes every change of any top-level window to each client that listens
    // here, which is why only a process that asks about other programs' windows does. Focus
    // changes on the root (to None, PointerRoot) and on every top-level window (see
    // selectForeignEvents) then reach this process too: the focus can be remembered.
    // What this connection selected already (a window manager's redirection) stays.
    uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_FOCUS_CHANGE;
    if (Reply a{xcb_get_window_attributes_reply(conn_, xcb_get_window_attributes(conn_, root_), nullptr)})
        mask |= a->your_event_mask;
    xcb_change_window_attributes(conn_, root_, XCB_CW_EVENT_MASK, &mask);
    // The pump waits (pumpWaitsForDesktop) with the root's events until the list is read, so
    // that none of them is overwritten by the older state read here.
    initTopLevels();
    focus_.enable(true);
    desktopKept_.store(true, std::memory_order_release);
}

void Display::pumpWaitsForDesktop()
{
    if (!desktopKept_.load(std::memory_order_acquire)) std::lock_guard lock(desktopInit_);
}

void Display::internAtoms()
{
    struct Want { uint32_t *slot; const char *name; };
    const Want wants[] = {
        {&atoms_.WM_NAME, "WM_NAME"}, {&atoms_.WM_CLASS, "WM_CLASS"}, {&atoms_.WM_STATE, "WM_STATE"},
        {&atoms_.WM_TRANSIENT_FOR, "WM_TRANSIENT_FOR"}, {&atoms_.WM_PROTOCOLS, "WM_PROTOCOLS"},
        {&atoms_.WM_DELETE_WINDOW, "WM_DELETE_WINDOW"}, {&atoms_.WM_CHANGE_STATE, "WM_CHANGE_STATE"},
        {&atoms_.UTF8_STRING, "UTF8_STRING"}, {&atoms_.STRING, "STRING"}, {&atoms_.CARDINAL, "CARDINAL"},
        {&atoms_.WINDOW, "WINDOW"}, {&atoms_.ATOM, "ATOM"}, {&atoms_.NET_WM_NAME, "_NET_WM_NAME"},
        {&atoms_.NET_WM_PID, "_NET_WM_PID"}, {&atoms_.NET_ACTIVE_WINDOW, "_NET_ACTIVE_WINDOW"},
        {&atoms_.NET_SUPPORTING_WM_CHECK, "_NET_SUPPORTING_WM_CHECK"},
        {&atoms_.NET_WM_STATE, "_NET_WM_STATE"}, {&atoms_.NET_WM_STATE_HIDDEN, "_NET_WM_STATE_HIDDEN"},
        {&atoms_.NET_WM_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE"}, {&atoms_.NET_FRAME_EXTENTS, "_NET_FRAME_EXTENTS"},
        {&atoms_.NET_CLIENT_LIST, "_NET_CLIENT_LIST"},
        {&atoms_.PMX_POST, "_PMX_POST"},
        {&atoms_.PMX_INFO, "_PMX_INFO"}, {&atoms_.PMX_CLASS, "_PMX_CLASS"},
        {&atoms_.PMX_SWITCH, "_PMX_SWITCH"}, {&atoms_.PMX_HOOKS, "_PMX_HOOKS"},
        {&atoms_.PMX_WAKE, "_PMX_WAKE"}, {&atoms_.PMX_FONTDROP, "_PMX_FONTDROP"},
        {&atoms_.PMX_LOCKUP, "_PMX_LOCKUP"}, {&atoms_.PMX_SETPOS, "_PMX_SETPOS"},
    };
    std::vector<xcb_intern_atom_cookie_t> cookies;
    for (const Want &w : wants)
        cookies.push_back(xcb_intern_atom(conn_, 0, static_cast<uint16_t>(std::strlen(w.name)), w.name));
    for (size_t i = 0; i < cookies.size(); ++i) {
        Reply r(xcb_intern_atom_reply(conn_, cookies[i], nullptr));
        *wants[i].slot = r ? r->atom : 0;
    }
}

uint32_t Display::atom(const char *name)
{
    {
        std::lock_guard guard(atomMutex_);
        auto found = atomCache_.find(name);
        if (found != atomCache_.end()) return found->second;
    }
    // An interned atom lives as long as the server: once known, it never changes.
    auto cookie = xcb_intern_atom(conn_, 0, static_cast<uint16_t>(std::strlen(name)), name);
    Reply r(xcb_intern_atom_reply(conn_, cookie, nullptr));
    if (!r || !r->atom) return 0;
    std::lock_guard guard(atomMutex_);
    atomCache_.emplace(name, r->atom);
    return r->atom;
}

void Display::selectRawEvents(bool motion)
{
    if (!motion) {
        const xcb_query_extension_reply_t *ext = xcb_get_extension_data(conn_, &xcb_input_id);
        if (!ext || !ext->present) return;
        Reply version(xcb_input_xi_query_version_reply(conn_, xcb_input_xi_query_version(conn_, 2, 2), nullptr));
        if (!version || (version->major_version < 2) ||
            (version->major_version == 2 && version->minor_version < 2))
            return;
        xinputOpcode_ = ext->major_opcode;
    } else if (xinputOpcode_ == 0) {
        return;
    }
    struct {
        xcb_input_event_mask_t head;
        uint32_t mask;
    } mask{};
    mask.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    mask.head.mask_len = 1;
    mask.mask = XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE |
                XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS;
    if (motion) mask.mask |= XCB_INPUT_XI_EVENT_MASK_RAW_MOTION;
    xcb_input_xi_select_events(conn_, root_, 1, &mask.head);
}

void Display::initTopLevels()
{
    Reply tree(xcb_query_tree_reply(conn_, xcb_query_tree(conn_, root_), nullptr));
    if (!tree) return;
    const xcb_window_t *kids = xcb_query_tree_children(tree.p);
    int n = xcb_query_tree_children_length(tree.p);
    std::vector<xcb_get_geometry_cookie_t> geo(n);
    std::vector<xcb_get_window_attributes_cookie_t> attr(n);
    for (int i = 0; i < n; ++i) {
        geo[i] = xcb_get_geometry(conn_, kids[i]);
        attr[i] = xcb_get_window_attributes(conn_, kids[i]);
        selectForeignEvents(kids[i]);
    }
    std::vector<TopLevelInfo> list;
    for (int i = 0; i < n; ++i) {
        Reply g(xcb_get_geometry_reply(conn_, geo[i], nullptr));
        Reply a(xcb_get_window_attributes_reply(conn_, attr[i], nullptr));
        if (!g || !a) continue;
        if (a->_class == XCB_WINDOW_CLASS_INPUT_ONLY) continue;
        TopLevelInfo info;
        info.id = kids[i];
        info.x = g->x;
        info.y = g->y;
        info.width = g->width;
        info.height = g->height;
        info.border = g->border_width;
        info.mapped = a->map_state != XCB_MAP_STATE_UNMAPPED;
        info.everMapped = info.mapped;
        info.overrideRedirect = a->override_redirect;
        list.push_back(info);
    }
    for (auto &info : list) {
        readProperties(info.id, info);
        if (info.iconic) info.everMapped = true;
    }
    adoptClients(list);
    topLevels_.reset(std::move(list));
}

bool Display::ownsId(uint32_t window) const
{
    const xcb_setup_t *setup = xcb_get_setup(conn_);
    return (window & ~setup->resource_id_mask) == setup->resource_id_base;
}

void Display::selectForeignEvents(uint32_t window)
{
    // Our own windows keep the full mask they were created with.
    if (ownsId(window)) return;
    uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_FOCUS_CHANGE;
    xcb_change_window_attributes(conn_, window, XCB_CW_EVENT_MASK, &mask);
}

bool Display::hasInputShapes()
{
    std::call_once(shapeChecked_, [this] {
        const xcb_query_extension_reply_t *ext = xcb_get_extension_data(conn_, &xcb_shape_id);
        if (!ext || !ext->present) return;
        Reply version(xcb_shape_query_version_reply(conn_, xcb_shape_query_version(conn_), nullptr));
        inputShapes_ = version && (version->major_version > 1 || version->minor_version >= 1);
    });
    return inputShapes_;
}

void Display::startPump(EventSink *sink)
{
    pump_ = std::thread([this, sink] {
        while (!stopping_) {
            xcb_generic_event_t *ev = xcb_wait_for_event(conn_);
            if (!ev) {
                if (xcb_connection_has_error(conn_)) {
                    if (!stopping_ && sink) sink->onDisplayLost();
                    break;
                }
                continue;
            }
            translate(ev, sink);
            std::free(ev);
        }
    });
}

} // namespace pmx::x11
