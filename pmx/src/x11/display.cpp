// display.cpp - the xcb connection, requests and the event pump (see display.h).
#include "x11/display.h"

#include "gpi/surface.h"
#include "x11/keymap.h"

#include <xcb/xcb.h>
#include <xcb/xinput.h>
#include <xcb/shape.h>
#include <xcb/xproto.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace pmx::x11 {

namespace {

// Owns one reply that xcb allocated with malloc and frees it at the end of the scope. A failed
// request gives a null pointer, so callers test the object before using ->. Copying is deleted
// because two owners would free the same reply twice.
template <typename T> struct Reply {
    T *p = nullptr;
    explicit Reply(T *r) : p(r) {}
    ~Reply() { std::free(p); }
    Reply(const Reply &) = delete;
    Reply &operator=(const Reply &) = delete;
    T *operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

// Selected by createWindow on its windows. STRUCTURE_NOTIFY makes a window report its own map,
// configure and destroy events, so a top-level window is reported twice, here and through the
// root; translate sorts the two copies out.
constexpr uint32_t kPmEventMask = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS |
                                  XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
                                  XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                                  XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW |
                                  XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_FOCUS_CHANGE |
                                  XCB_EVENT_MASK_PROPERTY_CHANGE;

// Button, motion, key and crossing events share their layout: fills what they have in common.
template <typename T> void fillInput(Event &e, const T *p)
{
    // The window the event is reported on, to which event_x and event_y are relative; root_x and
    // root_y are relative to the root instead.
    e.window = p->event;
    e.x = p->event_x;
    e.y = p->event_y;
    e.rootX = p->root_x;
    e.rootY = p->root_y;
    e.state = p->state;
    e.time = p->time;
}

// Builds the event that postMessage and sendRootRequest send. Format 32 declares the data as five
// 32-bit words, which lets the server swap bytes for a client of the other byte order.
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

// The value of a property reply as text (8-bit) or words (32-bit); nullopt when unset or of the other format.
std::optional<std::string> replyText(xcb_connection_t *conn, xcb_get_property_cookie_t cookie)
{
    Reply r(xcb_get_property_reply(conn, cookie, nullptr));
    if (!r || r->type == XCB_NONE || r->format != 8) return std::nullopt;
    // Built from pointer and length, not as a C string: the value need not end in a NUL and may
    // hold some inside, as WM_CLASS does.
    return std::string(static_cast<const char *>(xcb_get_property_value(r.p)), xcb_get_property_value_length(r.p));
}

std::optional<std::vector<uint32_t>> replyWords(xcb_connection_t *conn, xcb_get_property_cookie_t cookie)
{
    Reply r(xcb_get_property_reply(conn, cookie, nullptr));
    if (!r || r->type == XCB_NONE || r->format != 32) return std::nullopt;
    const uint32_t *v = static_cast<const uint32_t *>(xcb_get_property_value(r.p));
    // The length is in bytes whatever the format, hence the division: a reply of 12 bytes gives 3
    // words.
    return std::vector<uint32_t>(v, v + xcb_get_property_value_length(r.p) / 4);
}

} // namespace

Display::Display() = default;

Display::~Display()
{
    // A failed open leaves conn_ null, and then there is neither a pump nor a connection to end.
    if (!conn_) return;
    stopping_ = true;
    if (pump_.joinable()) {
        // Wake the pump with an event to ourselves, then let it end.
        uint32_t words[5] = {};
        postMessage(root_, atoms_.PMX_WAKE, words);
        flush();
        pump_.join();
    }
    xcb_disconnect(conn_);
}

bool Display::open(const char *name)
{
    // A null name falls back to DISPLAY. If that is unset too, xcb_connect still gets the null
    // pointer, while name_ becomes an empty string for the error text.
    const char *display = name ? name : std::getenv("DISPLAY");
    name_ = display ? display : "";
    int screenIndex = 0;
    conn_ = xcb_connect(display, &screenIndex);
    // xcb_connect reports failure through an error state on the object it returns, and that object
    // still has to be given to xcb_disconnect to be freed.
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
    // The index comes from the display name: ":0.1" gives 1, so the iterator moves one screen on.
    // The test of rem stops it at the end of the server's list.
    for (int i = 0; i < screenIndex && it.rem; ++i) xcb_screen_next(&it);
    xcb_screen_t *screen = it.data;
    root_ = screen->root;
    rootVisual_ = screen->root_visual;
    rootDepth_ = screen->root_depth;
    screenWidth_ = screen->width_in_pixels;
    screenHeight_ = screen->height_in_pixels;
    // The limit is counted in units of 4 bytes: 65535 units make 262140 bytes. putImage sizes its
    // bands by it.
    maxRequestBytes_ = xcb_get_maximum_request_length(conn_) * 4;
    // Must come before initTopLevels, whose readProperties asks for properties by these atoms.
    internAtoms();
    keymap_ = std::make_unique<Keymap>(conn_);

    // Selected before the list of windows is read, so that a window created while initTopLevels
    // runs still sends a CreateNotify, which stays queued until the pump starts.
    uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(conn_, root_, XCB_CW_EVENT_MASK, &mask);
    initTopLevels();
    selectRawKeys();
    return true;
}

// Works in two passes, first sending a request for each name and then collecting the replies, so
// that the whole table costs about one round trip to the server instead of one per atom.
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
        {&atoms_.NET_WM_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE"}, {&atoms_.PMX_POST, "_PMX_POST"},
        {&atoms_.PMX_INFO, "_PMX_INFO"}, {&atoms_.PMX_CLASS, "_PMX_CLASS"},
        {&atoms_.PMX_SWITCH, "_PMX_SWITCH"}, {&atoms_.PMX_HOOKS, "_PMX_HOOKS"},
        {&atoms_.PMX_WAKE, "_PMX_WAKE"}, {&atoms_.PMX_FONTDROP, "_PMX_FONTDROP"},
        {&atoms_.PMX_LOCKUP, "_PMX_LOCKUP"}, {&atoms_.PMX_SETPOS, "_PMX_SETPOS"},
    };
    std::vector<xcb_intern_atom_cookie_t> cookies;
    // The 0 is only_if_exists: a name the server does not know yet is created.
    for (const Want &w : wants)
        cookies.push_back(xcb_intern_atom(conn_, 0, static_cast<uint16_t>(std::strlen(w.name)), w.name));
    // Replies are matched to names by index, so cookies must stay in the order of wants. A request
    // that failed leaves its slot at 0, which is no atom.
    for (size_t i = 0; i < cookies.size(); ++i) {
        Reply r(xcb_intern_atom_reply(conn_, cookies[i], nullptr));
        *wants[i].slot = r ? r->atom : 0;
    }
}

// Creates the atom if the server lacks it and gives 0 when the request fails. A call waits for a
// round trip, so the names used often are kept in atoms_ by internAtoms.
uint32_t Display::atom(const char *name)
{
    auto cookie = xcb_intern_atom(conn_, 0, static_cast<uint16_t>(std::strlen(name)), name);
    Reply r(xcb_intern_atom_reply(conn_, cookie, nullptr));
    return r ? r->atom : 0;
}

// Asks for key and button presses wherever they happen, also in other programs' windows. If XInput
// 2.2 is not there it returns before setting xinputOpcode_, and translate drops generic events
// while that is 0.
void Display::selectRawKeys()
{
    const xcb_query_extension_reply_t *ext = xcb_get_extension_data(conn_, &xcb_input_id);
    if (!ext || !ext->present) return;
    // XInput 2 expects a client to announce its version before it uses the other requests, so this
    // exchange is needed even apart from the check below.
    Reply version(xcb_input_xi_query_version_reply(conn_, xcb_input_xi_query_version(conn_, 2, 2), nullptr));
    // Versions 1.x, 2.0 and 2.1 are turned down; 2.2 and anything later, such as 3.0, pass.
    if (!version || (version->major_version < 2) ||
        (version->major_version == 2 && version->minor_version < 2))
        return;
    // The server assigns extension opcodes at run time, so translate has to compare generic events
    // with this value and not with a constant.
    xinputOpcode_ = ext->major_opcode;
    // The request takes a pointer to the header and reads the mask words directly behind it, so
    // the two must stay adjacent and in this order. mask_len counts those words, here one.
    struct {
        xcb_input_event_mask_t head;
        uint32_t mask;
    } mask{};
    // Master devices only, so that one key press is not reported again for the physical device
    // behind the master keyboard.
    mask.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    mask.head.mask_len = 1;
    mask.mask = XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE |
                XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS;
    xcb_input_xi_select_events(conn_, root_, 1, &mask.head);
}

// Fills the cache with the root's present children. Geometry and attributes are requested for all
// windows before the first reply is awaited, so they share a round trip; the properties then cost
// about one more per window.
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
        // Selected before the properties are read further down: a change made after the read then
        // still arrives as a PropertyNotify, and the cache does not stay stale.
        selectForeignEvents(kids[i]);
    }
    std::vector<TopLevelInfo> list;
    for (int i = 0; i < n; ++i) {
        Reply g(xcb_get_geometry_reply(conn_, geo[i], nullptr));
        Reply a(xcb_get_window_attributes_reply(conn_, attr[i], nullptr));
        // The window went away between the tree query and its own request; it is left out of the
        // list.
        if (!g || !a) continue;
        // Input-only windows have no pixels to show and are not listed.
        if (a->_class == XCB_WINDOW_CLASS_INPUT_ONLY) continue;
        TopLevelInfo info;
        info.id = kids[i];
        info.x = g->x;
        info.y = g->y;
        info.width = g->width;
        info.height = g->height;
        // A window that is mapped under an unmapped ancestor (unviewable) counts as mapped too.
        info.mapped = a->map_state != XCB_MAP_STATE_UNMAPPED;
        info.everMapped = info.mapped;
        info.overrideRedirect = a->override_redirect;
        list.push_back(info);
    }
    for (auto &info : list) {
        readProperties(info.id, info);
        // An iconic window is usually unmapped now but has been managed as a window before, so it
        // counts as one that was shown.
        if (info.iconic) info.everMapped = true;
    }
    // The list keeps the order of the tree query, which is the stacking order from bottom to top.
    topLevels_.reset(std::move(list));
}

// The server gives each client a range of ids: the base holds the fixed bits, the mask those the
// client may choose. With base 0x03a00000 and mask 0x001fffff, 0x03a00007 without its mask bits is
// 0x03a00000, so it is ours.
bool Display::ownsId(uint32_t window) const
{
    const xcb_setup_t *setup = xcb_get_setup(conn_);
    return (window & ~setup->resource_id_mask) == setup->resource_id_base;
}

void Display::selectForeignEvents(uint32_t window)
{
    // Our own windows keep the full mask they were created with.
    if (ownsId(window)) return;
    // An event mask belongs to one client, so this replaces what this connection selected on the
    // window and leaves the owner's and the window manager's own selections as they are.
    uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_FOCUS_CHANGE;
    xcb_change_window_attributes(conn_, window, XCB_CW_EVENT_MASK, &mask);
}

// Fills the fields that come from properties and leaves id, geometry and map state alone, which is
// why translate merges those back from the cache. The requests all go out before the first reply
// is read, so a call waits about one round trip.
void Display::readProperties(uint32_t window, TopLevelInfo &info)
{
    // The length is in units of 4 bytes: 256 reads up to 1024 bytes, and a longer title is cut
    // there.
    auto get = [&](uint32_t prop, uint32_t type, uint32_t len) {
        return xcb_get_property(conn_, 0, window, prop, type, 0, len);
    };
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
    auto words = [&](xcb_get_property_cookie_t c) { return replyWords(conn_, c).value_or(std::vector<uint32_t>()); };

    auto netName = text(cNetName);
    auto wmName = text(cName);
    // The UTF-8 title wins whenever it can be read, even if it is empty; WM_NAME is used only when
    // it is missing.
    info.name = netName ? *netName : (wmName ? *wmName : std::string());
    if (auto cls = text(cClass)) {
        // WM_CLASS holds two strings, instance and class, each ended by a NUL. From
        // "xterm\0XTerm\0" the part after the first NUL is "XTerm\0", and cutting at the next one
        // leaves "XTerm". Without any NUL the class is empty.
        size_t nul = cls->find('\0');
        std::string rest = nul == std::string::npos ? std::string() : cls->substr(nul + 1);
        size_t end = rest.find('\0');
        info.resClass = rest.substr(0, end);
    } else {
        info.resClass.clear();
    }
    auto state = words(cState);
    // 3 is IconicState, the value setWmState writes for an iconic window.
    info.iconic = !state.empty() && state[0] == 3;
    // Only the presence of the property counts here; which window it names is not kept.
    info.transient = !words(cTrans).empty();
    auto pid = words(cPid);
    info.pid = pid.empty() ? 0 : pid[0];
    auto pm = words(cInfo);
    // The words of _PMX_INFO are taken as far as the property reaches, and a shorter one leaves
    // zeros in the later fields. Word 1 replaces the process id from _NET_WM_PID only if it is
    // there.
    info.pmFlags = pm.size() > 0 ? pm[0] : 0;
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
        // %n stores how many characters were read and is not counted in the result, hence the test
        // for 2. "1 0 My title" gives 1, 0 and used = 4, so the title starts at "My". The blank
        // before %n skips all white space, so a title's leading spaces are lost.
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

// The pump thread calls the sink directly, so the sink must outlive the thread and be ready for
// calls from it. A null sink is allowed: the cache is then still kept up to date.
void Display::startPump(EventSink *sink)
{
    pump_ = std::thread([this, sink] {
        while (!stopping_) {
            // Blocks until an event comes and returns null when the connection is broken.
            xcb_generic_event_t *ev = xcb_wait_for_event(conn_);
            if (!ev) {
                if (xcb_connection_has_error(conn_)) {
                    // A connection that ends while the program is stopping is expected and is not
                    // reported as lost.
                    if (!stopping_ && sink) sink->onDisplayLost();
                    break;
                }
                continue;
            }
            translate(ev, sink);
            // The event is freed as soon as translate returns, so an Event must carry copies of
            // its values and no pointers into it.
            std::free(ev);
        }
    });
}

// Turns one xcb event into an Event. The cache of top-level windows is changed first and the sink
// called last, so a sink that looks a window up finds the state after the event. A return inside
// the switch drops the event.
void Display::translate(void *generic, EventSink *sink)
{
    auto *ev = static_cast<xcb_generic_event_t *>(generic);
    // The top bit marks an event sent by a client with SendEvent: 0xa1 is such an event of type
    // 0x21, a ClientMessage.
    const uint8_t type = ev->response_type & 0x7f;
    Event e;
    e.sendEvent = (ev->response_type & 0x80) != 0;
    switch (type) {
    case 0:
        return; // an error of a request on a window that vanished: expected
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE: {
        auto *b = reinterpret_cast<xcb_button_press_event_t *>(ev);
        e.kind = type == XCB_BUTTON_PRESS ? EventKind::ButtonPress : EventKind::ButtonRelease;
        fillInput(e, b);
        e.button = b->detail;
        break;
    }
    case XCB_MOTION_NOTIFY: {
        auto *m = reinterpret_cast<xcb_motion_notify_event_t *>(ev);
        e.kind = EventKind::Motion;
        fillInput(e, m);
        break;
    }
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: {
        auto *k = reinterpret_cast<xcb_key_press_event_t *>(ev);
        e.kind = type == XCB_KEY_PRESS ? EventKind::KeyPress : EventKind::KeyRelease;
        fillInput(e, k);
        e.keycode = k->detail;
        // The modifiers held at the press take part, so the same keycode can give different keys.
        // The raw keycode is passed on beside it.
        e.key = keymap_->translate(k->detail, k->state);
        break;
    }
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY: {
        auto *n = reinterpret_cast<xcb_enter_notify_event_t *>(ev);
        e.kind = type == XCB_ENTER_NOTIFY ? EventKind::Enter : EventKind::Leave;
        fillInput(e, n);
        break;
    }
    case XCB_EXPOSE: {
        auto *x = reinterpret_cast<xcb_expose_event_t *>(ev);
        e.kind = EventKind::Expose;
        e.window = x->window;
        e.x = x->x;
        e.y = x->y;
        e.width = x->width;
        e.height = x->height;
        break;
    }
    case XCB_CREATE_NOTIFY: {
        auto *c = reinterpret_cast<xcb_create_notify_event_t *>(ev);
        if (c->parent != root_) return;
        TopLevelInfo info;
        info.id = c->window;
        info.x = c->x;
        info.y = c->y;
        info.width = c->width;
        info.height = c->height;
        info.overrideRedirect = c->override_redirect;
        // Before readProperties for the same reason as in initTopLevels: a property set between
        // the two must still send an event.
        selectForeignEvents(c->window);
        // Waits for replies on the pump thread. Events that arrive meanwhile stay queued in xcb
        // and keep their order.
        readProperties(c->window, info);
        topLevels_.created(info);
        e.kind = EventKind::Create;
        e.window = c->window;
        e.parent = c->parent;
        e.x = c->x;
        e.y = c->y;
        e.width = c->width;
        e.height = c->height;
        e.overrideRedirect = c->override_redirect;
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        auto *d = reinterpret_cast<xcb_destroy_notify_event_t *>(ev);
        // The root's copy takes the window out of the cache. The window's own copy is dropped
        // while the cache still lists it; a child window is never in the cache, and its own copy
        // passes.
        if (d->event == root_) topLevels_.destroyed(d->window);
        else if (topLevels_.contains(d->window)) return;
        e.kind = EventKind::Destroy;
        e.window = d->window;
        e.parent = d->event;
        break;
    }
    case XCB_CONFIGURE_NOTIFY: {
        auto *c = reinterpret_cast<xcb_configure_notify_event_t *>(ev);
        if (c->event == root_)
            topLevels_.configured(c->window, c->x, c->y, c->width, c->height, c->above_sibling, true);
        else if (topLevels_.contains(c->window))
            return; // the root's copy of the event carries it
        // Here, as for destroy and map events, parent is the window that reported the event: the
        // root for a top-level window, the window itself for a child.
        e.parent = c->event;
        e.kind = EventKind::Configure;
        e.window = c->window;
        e.x = c->x;
        e.y = c->y;
        e.width = c->width;
        e.height = c->height;
        // The sibling directly beneath the window, or 0 when it is at the bottom of the stack.
        e.above = c->above_sibling;
        e.overrideRedirect = c->override_redirect;
        break;
    }
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY: {
        // Both events carry (event, window) at the same place.
        auto *m = reinterpret_cast<xcb_map_notify_event_t *>(ev);
        const bool mapped = type == XCB_MAP_NOTIFY;
        // The same choice between the two copies as for configure events: the root's is used for
        // top-level windows, the window's own for children.
        if (m->event == root_) topLevels_.mapped(m->window, mapped);
        else if (topLevels_.contains(m->window)) return;
        e.kind = mapped ? EventKind::Map : EventKind::Unmap;
        e.window = m->window;
        e.parent = m->event;
        break;
    }
    case XCB_REPARENT_NOTIFY: {
        auto *r = reinterpret_cast<xcb_reparent_notify_event_t *>(ev);
        if (r->event == root_) {
            // A window moved to the root becomes a top-level window; one moved away, for example
            // into a window manager's frame, stops being one and leaves the cache.
            if (r->parent == root_) {
                TopLevelInfo info;
                info.id = r->window;
                info.x = r->x;
                info.y = r->y;
                // A ReparentNotify carries no size or map state, so they are asked for. If the
                // window has already gone, these fields keep their defaults.
                if (auto g = geometry(r->window)) {
                    info.width = g->width;
                    info.height = g->height;
                    info.mapped = info.everMapped = g->mapped;
                }
                readProperties(r->window, info);
                topLevels_.created(info);
            } else {
                topLevels_.destroyed(r->window);
            }
        }
        e.kind = EventKind::Reparent;
        e.window = r->window;
        e.parent = r->parent;
        e.x = r->x;
        e.y = r->y;
        break;
    }
    case XCB_PROPERTY_NOTIFY: {
        auto *p = reinterpret_cast<xcb_property_notify_event_t *>(ev);
        // Only the properties readProperties takes into a TopLevelInfo cause a new read. Other
        // changes, and those of the root or of child windows, go to the sink without a round trip.
        if (p->window != root_ && topLevels_.contains(p->window)) {
            const Atoms &a = atoms_;
            if (p->atom == a.WM_NAME || p->atom == a.NET_WM_NAME || p->atom == a.WM_CLASS ||
                p->atom == a.WM_STATE || p->atom == a.PMX_INFO || p->atom == a.PMX_CLASS ||
                p->atom == a.PMX_SWITCH || p->atom == a.WM_TRANSIENT_FOR || p->atom == a.NET_WM_PID) {
                TopLevelInfo fresh;
                // Read into a separate object first, so that the wait for the server does not
                // happen inside the update callback.
                readProperties(p->window, fresh);
                topLevels_.update(p->window, [&](TopLevelInfo &t) {
                    // Geometry and map state come from the structure events, the rest is new.
                    TopLevelInfo merged = fresh;
                    merged.id = t.id;
                    merged.x = t.x;
                    merged.y = t.y;
                    merged.width = t.width;
                    merged.height = t.height;
                    merged.mapped = t.mapped;
                    // Once set, everMapped stays set; becoming iconic sets it too, as in
                    // initTopLevels.
                    merged.everMapped = t.everMapped || fresh.iconic;
                    merged.overrideRedirect = t.overrideRedirect;
                    t = merged;
                });
            }
        }
        e.kind = EventKind::Property;
        e.window = p->window;
        e.atom = p->atom;
        break;
    }
    case XCB_CLIENT_MESSAGE: {
        auto *c = reinterpret_cast<xcb_client_message_event_t *>(ev);
        // A wake message only serves to end the wait in the pump; the sink never sees it.
        if (c->type == atoms_.PMX_WAKE) return;
        e.kind = EventKind::ClientMessage;
        e.window = c->window;
        e.atom = c->type;
        for (int i = 0; i < 5; ++i) e.data[i] = c->data.data32[i];
        break;
    }
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT: {
        auto *f = reinterpret_cast<xcb_focus_in_event_t *>(ev);
        // A keyboard grab by any client sends focus events with these modes although the focus
        // window itself has not changed. Passing them on would look like a loss of focus.
        if (f->mode == XCB_NOTIFY_MODE_GRAB || f->mode == XCB_NOTIFY_MODE_UNGRAB) return;
        // Sent to the window under the pointer when the focus lies elsewhere, so it does not mean
        // that this window has the focus.
        if (f->detail == XCB_NOTIFY_DETAIL_POINTER) return;
        e.kind = type == XCB_FOCUS_IN ? EventKind::FocusIn : EventKind::FocusOut;
        e.window = f->event;
        break;
    }
    case XCB_MAPPING_NOTIFY:
        // The keyboard mapping changed: without a reload, later key presses would be translated by
        // the old layout.
        keymap_->reload();
        return;
    case XCB_GE_GENERIC: {
        auto *g = reinterpret_cast<xcb_ge_generic_event_t *>(ev);
        // Generic events share one type number among extensions; only the opcode tells those of
        // XInput.
        if (xinputOpcode_ == 0 || g->extension != xinputOpcode_) return;
        if (g->event_type == XCB_INPUT_RAW_BUTTON_PRESS) {
            auto *raw = reinterpret_cast<xcb_input_raw_button_press_event_t *>(ev);
            e.kind = EventKind::RawButtonPress;
            // Raw events name no window and set no position here: button or keycode and time are
            // all the sink gets.
            e.button = static_cast<int>(raw->detail);
            e.time = raw->time;
            break;
        }
        if (g->event_type != XCB_INPUT_RAW_KEY_PRESS && g->event_type != XCB_INPUT_RAW_KEY_RELEASE) return;
        auto *raw = reinterpret_cast<xcb_input_raw_key_press_event_t *>(ev);
        e.kind = g->event_type == XCB_INPUT_RAW_KEY_PRESS ? EventKind::RawKeyPress : EventKind::RawKeyRelease;
        e.keycode = static_cast<uint8_t>(raw->detail);
        e.time = raw->time;
        break;
    }
    default:
        return;
    }
    if (sink) sink->onXEvent(e);
}

// A parent of 0 means the root. The id is chosen on the client's side, so it can be used at once
// in further requests, before the server has created the window.
uint32_t Display::createWindow(uint32_t parent, int x, int y, int width, int height, bool overrideRedirect)
{
    uint32_t id = xcb_generate_id(conn_);
    // No background: every pixel comes from the window's backing store, without flicker.
    uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 0, static_cast<uint32_t>(overrideRedirect), kPmEventMask};
    // The values must stand in the order of their mask bits, lowest bit first, whatever the order
    // of the names in the mask. Width and height are raised to 1 because the server refuses a
    // window without area.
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
// Input shapes need SHAPE 1.1: 1.0 fails the test, 1.1 and 2.0 pass. The server is asked once, and
// a second thread calling meanwhile waits for the result.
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

void Display::passPointerThrough(uint32_t window)
{
    if (!hasInputShapes()) return;
    // Setting zero rectangles makes the input region empty, so the pointer reaches what lies
    // beneath while the window is still drawn. Clearing the shape would do the opposite and
    // restore the full region.
    xcb_shape_rectangles(conn_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, window, 0, 0, 0,
                         nullptr);
}

// Like most requests here this is only queued: it reaches the server with the next flush or with a
// request that waits for a reply.
void Display::mapWindow(uint32_t window) { xcb_map_window(conn_, window); }
void Display::unmapWindow(uint32_t window) { xcb_unmap_window(conn_, window); }

// Changes only what is given. X wants the values packed in the order of the mask bits: x, y,
// width, height, sibling, stack mode. For x = 10 and Stack::Above, values holds 10, the sibling
// and ABOVE, with no gaps for what was left out.
void Display::configure(uint32_t window, std::optional<int> x, std::optional<int> y,
                        std::optional<int> width, std::optional<int> height, Stack stack, uint32_t sibling)
{
    uint16_t mask = 0;
    // Six is the most that can be set: four for the geometry, then sibling and stack mode.
    uint32_t values[6];
    int n = 0;
    // A negative position travels as its two's complement: -5 becomes 0xfffffffb, which the server
    // reads back as signed.
    if (x) { mask |= XCB_CONFIG_WINDOW_X; values[n++] = static_cast<uint32_t>(static_cast<int32_t>(*x)); }
    if (y) { mask |= XCB_CONFIG_WINDOW_Y; values[n++] = static_cast<uint32_t>(static_cast<int32_t>(*y)); }
    if (width) { mask |= XCB_CONFIG_WINDOW_WIDTH; values[n++] = static_cast<uint32_t>(std::max(*width, 1)); }
    if (height) { mask |= XCB_CONFIG_WINDOW_HEIGHT; values[n++] = static_cast<uint32_t>(std::max(*height, 1)); }
    switch (stack) {
    case Stack::Unchanged: break;
    case Stack::Top:
        // A stack mode without a sibling is relative to all siblings, so the window goes to the
        // very top or, below, to the very bottom.
        mask |= XCB_CONFIG_WINDOW_STACK_MODE;
        values[n++] = XCB_STACK_MODE_ABOVE;
        break;
    case Stack::Bottom:
        mask |= XCB_CONFIG_WINDOW_STACK_MODE;
        values[n++] = XCB_STACK_MODE_BELOW;
        break;
    case Stack::Above:
    case Stack::Below:
        // The sibling must have the same parent as the window, otherwise the server refuses the
        // whole request, including any new position or size.
        mask |= XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE;
        values[n++] = sibling;
        values[n++] = stack == Stack::Above ? XCB_STACK_MODE_ABOVE : XCB_STACK_MODE_BELOW;
        break;
    }
    if (mask) xcb_configure_window(conn_, window, mask, values);
}

// A window manager looks at this flag when a window is mapped, so a window that is mapped already
// has to be mapped again for a change to count there.
void Display::setOverrideRedirect(uint32_t window, bool on)
{
    const uint32_t value = on ? 1 : 0;
    xcb_change_window_attributes(conn_, window, XCB_CW_OVERRIDE_REDIRECT, &value);
}

void Display::reparent(uint32_t window, uint32_t parent, int x, int y)
{
    // A parent of 0 means the root; x and y are positions inside the new parent. The server unmaps
    // a mapped window, moves it and maps it again, so unmap and map events come with the reparent
    // event.
    xcb_reparent_window(conn_, window, parent ? parent : root_, static_cast<int16_t>(x), static_cast<int16_t>(y));
}

void Display::setTitle(uint32_t window, const std::string &text)
{
    // Written under both names, since some programs read only WM_NAME. readProperties prefers this
    // one.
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
    // With format 32 the length counts words, not bytes.
    xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_CARDINAL, 32,
                        static_cast<uint32_t>(values.size()), values.data());
}

void Display::setWmClass(uint32_t window, const std::string &instance, const std::string &cls)
{
    // The NULs are appended as characters so that they are part of the string's size: "app" and
    // "App" make 8 bytes. readProperties splits the value at the same places.
    std::string value = instance + '\0' + cls + '\0';
    xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        static_cast<uint32_t>(value.size()), value.data());
}

void Display::setWmState(uint32_t window, bool iconic)
{
    // 3 is iconic and 1 normal; the second word would name an icon window and 0 means none.
    // readProperties tests the first word for 3.
    uint32_t state[2] = {iconic ? 3u : 1u, 0};
    xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, window, atoms_.WM_STATE, atoms_.WM_STATE, 32, 2, state);
}

void Display::deleteProperty(uint32_t window, uint32_t property) { xcb_delete_property(conn_, window, property); }

std::optional<std::string> Display::getString(uint32_t window, uint32_t property)
{
    // Reads at most 1024 units of 4 bytes, that is 4096 bytes, and a longer value is cut. Any type
    // is accepted as long as its format is 8-bit.
    return replyText(conn_, xcb_get_property(conn_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024));
}

std::optional<std::vector<uint32_t>> Display::getCardinals(uint32_t window, uint32_t property)
{
    return replyWords(conn_, xcb_get_property(conn_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024));
}

// The three requests go out together and cost one round trip. If any of them fails, usually
// because the window has gone, there is no result at all rather than a partial one. The position
// is relative to the parent.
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

// Listed from the bottom of the stack to the top. An empty result can mean a window without
// children or one that no longer exists.
std::vector<uint32_t> Display::children(uint32_t window)
{
    Reply t(xcb_query_tree_reply(conn_, xcb_query_tree(conn_, window), nullptr));
    if (!t) return {};
    const xcb_window_t *kids = xcb_query_tree_children(t.p);
    return {kids, kids + xcb_query_tree_children_length(t.p)};
}

std::optional<std::pair<int, int>> Display::rootPosition(uint32_t window)
{
    // The server translates the window's own origin (0, 0) to root coordinates, which is right
    // however deeply the window is nested.
    auto cookie = xcb_translate_coordinates(conn_, window, root_, 0, 0);
    Reply r(xcb_translate_coordinates_reply(conn_, cookie, nullptr));
    if (!r) return std::nullopt;
    return std::make_pair(static_cast<int>(r->dst_x), static_cast<int>(r->dst_y));
}

// Waits for a round trip, and the answer is true only for the moment the server gave it: another
// client may destroy the window right after.
bool Display::exists(uint32_t window)
{
    Reply g(xcb_get_geometry_reply(conn_, xcb_get_geometry(conn_, window), nullptr));
    return static_cast<bool>(g);
}

void Display::putImage(uint32_t window, const Surface &surface, int x, int y, int width, int height)
{
    x = std::max(x, 0);
    y = std::max(y, 0);
    // Cut to the surface's edge: with cx = 640, x = 600 and width = 100, 40 columns are left. An x
    // beyond the edge gives a negative width, which the test below catches.
    width = std::min(width, surface.cx - x);
    height = std::min(height, surface.cy - y);
    if (width <= 0 || height <= 0) return;
    // Held over all bands, so that two threads drawing at once cannot mix their bands.
    std::lock_guard lock(putMutex_);
    xcb_gcontext_t gc = xcb_generate_id(conn_);
    xcb_create_gc(conn_, gc, window, 0, nullptr);
    // Split into bands that fit one request.
    const uint32_t rowBytes = static_cast<uint32_t>(width) * 4;
    // The 1024 bytes leave room for the request's header. With a limit of 262140 the budget is
    // 261116; an area 800 pixels wide needs 3200 bytes per row, so a band has 81 rows.
    const uint32_t budget = maxRequestBytes_ > 1024 ? maxRequestBytes_ - 1024 : 65536;
    // At least one row, since a step of 0 would keep the loop from ending.
    int bandRows = std::max<int>(1, static_cast<int>(budget / rowBytes));
    std::vector<uint32_t> band;
    for (int row = y; row < y + height; row += bandRows) {
        int rows = std::min(bandRows, y + height - row);
        band.resize(static_cast<size_t>(rows) * width);
        // The rows are packed without gaps because the request expects exactly width pixels per
        // row, while rows in the surface lie cx pixels apart.
        for (int r = 0; r < rows; ++r)
            std::memcpy(&band[static_cast<size_t>(r) * width],
                        &surface.px[static_cast<size_t>(row + r) * surface.cx + x], rowBytes);
        // The picture is drawn at the coordinates it has in the surface. xcb is done with the data
        // when the call returns, so band can be filled again for the next part.
        xcb_put_image(conn_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc, static_cast<uint16_t>(width),
                      static_cast<uint16_t>(rows), static_cast<int16_t>(x), static_cast<int16_t>(row), 0,
                      rootDepth_, static_cast<uint32_t>(band.size() * 4),
                      reinterpret_cast<const uint8_t *>(band.data()));
    }
    xcb_free_gc(conn_, gc);
}

bool Display::postMessage(uint32_t window, uint32_t type, const uint32_t (&words)[5])
{
    xcb_client_message_event_t ev = clientMessage(window, type, words);
    // An empty event mask delivers the event to the client that created the window.
    xcb_send_event(conn_, 0, window, 0, reinterpret_cast<const char *>(&ev));
    // Flushed at once: the receiver may be waiting for this message. The result true does not
    // confirm delivery; an error for a window that has gone comes back later as an event of type
    // 0, which translate drops.
    xcb_flush(conn_);
    return true;
}

void Display::sendRootRequest(uint32_t window, uint32_t type, const uint32_t (&words)[5])
{
    xcb_client_message_event_t ev = clientMessage(window, type, words);
    // Requests to a window manager go to the root with these masks, which the manager listens for,
    // while the event's window field names the window meant.
    xcb_send_event(conn_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&ev));
}

std::optional<std::pair<int, int>> Display::pointer()
{
    Reply r(xcb_query_pointer_reply(conn_, xcb_query_pointer(conn_, root_), nullptr));
    if (!r) return std::nullopt;
    return std::make_pair(static_cast<int>(r->root_x), static_cast<int>(r->root_y));
}

// The root's child that contains the pointer, which may be a window manager's frame around a
// program's window. 0 means the bare root or a failed query.
uint32_t Display::topLevelUnderPointer()
{
    Reply r(xcb_query_pointer_reply(conn_, xcb_query_pointer(conn_, root_), nullptr));
    return r ? r->child : 0;
}

bool Display::pointerButtonDown()
{
    Reply r(xcb_query_pointer_reply(conn_, xcb_query_pointer(conn_, root_), nullptr));
    // Buttons 4 and 5, by which X reports the wheel, do not count as held.
    constexpr uint16_t buttons = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3;
    return r && (r->mask & buttons) != 0;
}

void Display::warpPointer(int x, int y)
{
    // With no source window and zero source sizes the pointer moves from wherever it is, to x and
    // y on the root.
    xcb_warp_pointer(conn_, XCB_NONE, root_, 0, 0, 0, 0, static_cast<int16_t>(x), static_cast<int16_t>(y));
    xcb_flush(conn_);
}

void Display::setFocus(uint32_t window)
{
    // If the window later stops being viewable, the server lets the focus follow the pointer. A
    // window that is not viewable now is refused, so it must be mapped first.
    xcb_set_input_focus(conn_, XCB_INPUT_FOCUS_POINTER_ROOT, window ? window : root_, XCB_CURRENT_TIME);
}

uint32_t Display::focus()
{
    Reply r(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr));
    // Besides a window this can be 1, PointerRoot, where the focus follows the pointer. 0 means no
    // focus or a failed query.
    return r ? r->focus : 0;
}

bool Display::grabPointer(uint32_t window)
{
    // Owner events: a press over one of our own windows still names that window, so that a
    // press queued while the grab was being taken goes where it was made once the capture has
    // ended (the capture is applied when the program reads the message).
    auto cookie = xcb_grab_pointer(conn_, 1, window,
                                   XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                       XCB_EVENT_MASK_POINTER_MOTION,
                                   XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME);
    Reply r(xcb_grab_pointer_reply(conn_, cookie, nullptr));
    // The request can be answered and still fail, for example because another client holds the
    // pointer or the window is not viewable, so the status has to be checked.
    return r && r->status == XCB_GRAB_STATUS_SUCCESS;
}

void Display::ungrabPointer()
{
    xcb_ungrab_pointer(conn_, XCB_CURRENT_TIME);
    // Flushed at once, since until the server gets the request the pointer stays captured for all
    // programs.
    xcb_flush(conn_);
}

bool Display::grabKeyboard(uint32_t window)
{
    // Owner events are off here, unlike in grabPointer: all keys are reported to the given window,
    // even when another of our windows has the focus.
    auto cookie = xcb_grab_keyboard(conn_, 0, window, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    Reply r(xcb_grab_keyboard_reply(conn_, cookie, nullptr));
    return r && r->status == XCB_GRAB_STATUS_SUCCESS;
}

void Display::ungrabKeyboard()
{
    xcb_ungrab_keyboard(conn_, XCB_CURRENT_TIME);
    xcb_flush(conn_);
}

bool Display::windowManagerRunning()
{
    auto check = getCardinals(root_, atoms_.NET_SUPPORTING_WM_CHECK);
    // A window manager that ended without cleaning up leaves its property on the root, so the
    // window it names must still exist.
    return check && !check->empty() && exists((*check)[0]);
}

void Display::flush() { xcb_flush(conn_); }

// The server handles a connection's requests in order, so when this cheap one is answered all
// earlier ones have been carried out. Merely flushing sends them without waiting.
void Display::sync()
{
    Reply r(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr));
    (void)r;
}

} // namespace pmx::x11
