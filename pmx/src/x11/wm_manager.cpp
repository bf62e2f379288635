// wm_manager.cpp - the X side of managing the display (see wm_manager.h).
#include "x11/wm_manager.h"

#include "x11/display.h"
#include "x11/xcb_util.h"

#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <cstdlib>
#include <cstring>

namespace pmx::x11 {

namespace {

// The request was sent by the caller and only its reply is awaited here, so many properties can be
// asked for before the first wait. A failed request, a missing property and one that is not in
// 32-bit units all come back empty, just like a property with no elements.
std::vector<uint32_t> words(xcb_connection_t *c, xcb_get_property_cookie_t cookie)
{
    Reply r(xcb_get_property_reply(c, cookie, nullptr));
    if (!r || r->type == XCB_NONE || r->format != 32) return {};
    const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(r.p));
    // The length is in bytes: a WM_STATE of two words reports 8, and 8 / 4 gives two elements.
    return {v, v + xcb_get_property_value_length(r.p) / 4};
}

// Counterpart of words() for 8-bit properties, with one difference: a property that is there but
// empty gives an empty string, not nullopt. readClient relies on that when it chooses between two
// titles. The property's type is not looked at, so the bytes are passed on in whatever encoding
// the client used.
std::optional<std::string> text(xcb_connection_t *c, xcb_get_property_cookie_t cookie)
{
    Reply r(xcb_get_property_reply(c, cookie, nullptr));
    if (!r || r->type == XCB_NONE || r->format != 8) return std::nullopt;
    return std::string(static_cast<const char *>(xcb_get_property_value(r.p)), xcb_get_property_value_length(r.p));
}

// A title from another client: up to the first NUL, no control characters, bounded.
std::string cleanTitle(std::string s)
{
    // Without a NUL, find gives npos and substr keeps the whole string.
    s = s.substr(0, s.find('\0'));
    if (s.size() > 255) s.resize(255);
    // The cast matters where char is signed: bytes from 0x80 up, which make up UTF-8 letters
    // beyond ASCII, would be negative there and be blanked as if they were control characters.
    for (char &ch : s)
        if (static_cast<unsigned char>(ch) < 0x20) ch = ' ';
    return s;
}

// Focus changes too: the display's remembered focus depends on seeing those on the root.
constexpr uint32_t kRootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE |
                               XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
// Selected on the client window itself, by readClient and again by adopt. Structure events then
// arrive with event equal to window, which is how filter tells the client's own copy from the one
// the root or a frame gets.
constexpr uint32_t kClientMask =
    XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_FOCUS_CHANGE;

} // namespace

Manager::Manager(Display &display) : display_(display) {}

uint32_t Manager::atom(const char *name) { return display_.atom(name); }

// True from the moment acquire holds both the selection and the redirection until resign. filter
// asks this first, so events are left alone outside that span.
bool Manager::active() const
{
    std::lock_guard lock(mutex_);
    return active_;
}

// Becomes the manager in steps that can each still fail: the selection must be free, then be won,
// then the root must grant substructure redirection. Only after that are the sink and active_ set,
// the properties published and the present windows reported. On false, the sink has not been kept
// and no check window remains. The sink is called from inside this method, on the caller's thread,
// for each window taken over.
bool Manager::acquire(ManagerSink *sink, const std::string &name)
{
    xcb_connection_t *c = display_.connection();
    const uint32_t root = display_.root();
    // The manager works from the top-level cache (which windows are PM's, where frames are):
    // started here, not first on the pump thread.
    display_.topLevels();
    // ICCCM names the manager selection after the screen, so this is the one for screen 0.
    selection_ = atom("WM_S0");
    Reply owner(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection_), nullptr));
    // No reply counts as taken: without an answer nothing shows that the selection is free.
    if (!owner || owner->owner != XCB_NONE) return false;

    // Interned before anything can arrive that needs them.
    a_.WM_TAKE_FOCUS = atom("WM_TAKE_FOCUS");
    a_.WM_NORMAL_HINTS = XCB_ATOM_WM_NORMAL_HINTS;
    a_.WM_HINTS = XCB_ATOM_WM_HINTS;
    a_.MANAGER = atom("MANAGER");
    a_.NET_SUPPORTED = atom("_NET_SUPPORTED");
    a_.NET_CLIENT_LIST = atom("_NET_CLIENT_LIST");
    a_.NET_CLIENT_LIST_STACKING = atom("_NET_CLIENT_LIST_STACKING");
    a_.NET_FRAME_EXTENTS = atom("_NET_FRAME_EXTENTS");
    a_.NET_REQUEST_FRAME_EXTENTS = atom("_NET_REQUEST_FRAME_EXTENTS");
    a_.NET_CLOSE_WINDOW = atom("_NET_CLOSE_WINDOW");
    a_.NET_MOVERESIZE_WINDOW = atom("_NET_MOVERESIZE_WINDOW");
    a_.NET_WM_MOVERESIZE = atom("_NET_WM_MOVERESIZE");
    a_.NET_WM_ICON = atom("_NET_WM_ICON");
    a_.MOTIF_WM_HINTS = atom("_MOTIF_WM_HINTS");
    a_.NET_WM_DESKTOP = atom("_NET_WM_DESKTOP");
    a_.NET_NUMBER_OF_DESKTOPS = atom("_NET_NUMBER_OF_DESKTOPS");
    a_.NET_CURRENT_DESKTOP = atom("_NET_CURRENT_DESKTOP");
    a_.NET_DESKTOP_GEOMETRY = atom("_NET_DESKTOP_GEOMETRY");
    a_.NET_DESKTOP_VIEWPORT = atom("_NET_DESKTOP_VIEWPORT");
    a_.NET_WORKAREA = atom("_NET_WORKAREA");
    states_.maxVert = atom("_NET_WM_STATE_MAXIMIZED_VERT");
    states_.maxHorz = atom("_NET_WM_STATE_MAXIMIZED_HORZ");
    states_.fullscreen = atom("_NET_WM_STATE_FULLSCREEN");
    states_.above = atom("_NET_WM_STATE_ABOVE");
    states_.hidden = display_.atoms().NET_WM_STATE_HIDDEN;
    states_.skipTaskbar = atom("_NET_WM_STATE_SKIP_TASKBAR");
    states_.sticky = atom("_NET_WM_STATE_STICKY");
    // Used in both directions: readClient looks a client's type atoms up here, and announce lists
    // each key as supported. Several atoms may share one WindowType, as the three menu kinds do;
    // those given as Other are recognised, so they do not fall back to Normal or Dialog.
    const std::pair<const char *, WindowType> types[] = {
        {"_NET_WM_WINDOW_TYPE_NORMAL", WindowType::Normal},
        {"_NET_WM_WINDOW_TYPE_DESKTOP", WindowType::Desktop},
        {"_NET_WM_WINDOW_TYPE_DOCK", WindowType::Dock},
        {"_NET_WM_WINDOW_TYPE_DIALOG", WindowType::Dialog},
        {"_NET_WM_WINDOW_TYPE_SPLASH", WindowType::Splash},
        {"_NET_WM_WINDOW_TYPE_NOTIFICATION", WindowType::Notification},
        {"_NET_WM_WINDOW_TYPE_UTILITY", WindowType::Utility},
        {"_NET_WM_WINDOW_TYPE_TOOLBAR", WindowType::Toolbar},
        {"_NET_WM_WINDOW_TYPE_MENU", WindowType::Menu},
        {"_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", WindowType::Menu},
        {"_NET_WM_WINDOW_TYPE_POPUP_MENU", WindowType::Menu},
        {"_NET_WM_WINDOW_TYPE_TOOLTIP", WindowType::Other},
        {"_NET_WM_WINDOW_TYPE_COMBO", WindowType::Other},
        {"_NET_WM_WINDOW_TYPE_DND", WindowType::Other},
    };
    for (const auto &[n, t] : types) a_.types[atom(n)] = t;

    // The check window owns the selection and carries the EWMH identity.
    checkWindow_ = xcb_generate_id(c);
    // X reads the values in rising order of their mask bits, so override-redirect comes before the
    // event mask.
    const uint32_t values[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};
    // The protocol wants depth 0 and border 0 for an input-only window; XCB_COPY_FROM_PARENT is 0
    // and serves as that depth. The window is not mapped: it only has to exist and hold
    // properties.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, checkWindow_, root, -100, -100, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                      XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    xcb_set_selection_owner(c, checkWindow_, selection_, XCB_CURRENT_TIME);
    // Taking a selection has no reply, and another program may have taken it since the first look.
    // Asking again is the only way to know who won.
    Reply now(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection_), nullptr));
    if (!now || now->owner != checkWindow_) {
        xcb_destroy_window(c, checkWindow_);
        checkWindow_ = 0;
        return false;
    }
    const uint32_t mask = kRootMask;
    // X lets one client at a time select substructure redirection on a window and answers a second
    // one with an error. The checked request brings that error back here rather than into the
    // event stream, and waits until the server has decided.
    if (auto *err = xcb_request_check(c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask))) {
        // Someone holds substructure redirection without the selection: that one manages.
        std::free(err);
        // Given back at once, so that the selection does not name a manager that manages nothing.
        xcb_set_selection_owner(c, XCB_NONE, selection_, XCB_CURRENT_TIME);
        xcb_destroy_window(c, checkWindow_);
        checkWindow_ = 0;
        xcb_flush(c);
        return false;
    }
    {
        // Set in one locked step, so another thread that finds active_ true finds the sink as
        // well.
        std::lock_guard lock(mutex_);
        sink_ = sink;
        active_ = true;
    }
    announce(name);

    // Windows already on the display are taken over as if they had just asked to be mapped.
    Reply tree(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    // The manager is in charge by now; without the window list it merely starts with no windows
    // taken over.
    if (!tree) return true;
    const xcb_window_t *kids = xcb_query_tree_children(tree.p);
    const int n = xcb_query_tree_children_length(tree.p);
    std::vector<uint32_t> existing(kids, kids + n);
    for (uint32_t w : existing) {
        if (w == checkWindow_) continue;
        Reply attr(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
        // No reply means the window went away after the tree was read. Override-redirect windows
        // ask not to be managed, and input-only ones have nothing to show in a frame.
        if (!attr || attr->override_redirect || attr->_class == XCB_WINDOW_CLASS_INPUT_ONLY) continue;
        // One word is enough, since only the presence of PMX_INFO counts: windows that carry it
        // are PM's own and get no second frame.
        auto info = words(c, xcb_get_property(c, 0, w, display_.atoms().PMX_INFO, XCB_GET_PROPERTY_TYPE_ANY, 0, 1));
        if (!info.empty()) continue;
        const auto state =
            words(c, xcb_get_property(c, 0, w, display_.atoms().WM_STATE, XCB_GET_PROPERTY_TYPE_ANY, 0, 2));
        // 3 is IconicState in ICCCM. An unmapped window with WM_STATE 3 was minimised under an
        // earlier manager and is taken over; an unmapped one with no WM_STATE has not been shown
        // yet and will send its own map request later.
        const bool iconic = !state.empty() && state[0] == 3;
        if (attr->map_state == XCB_MAP_STATE_UNMAPPED && !iconic) continue;
        ManagerEvent e;
        e.kind = ManagerEvent::Kind::Map;
        e.window = w;
        e.existing = true;
        sendToSink(e);
    }
    return true;
}

// Publishes the manager on the root and on the check window. Runs once the selection is held,
// since it names checkWindow_ and tells clients to trust what the root says from now on.
void Manager::announce(const std::string &name)
{
    xcb_connection_t *c = display_.connection();
    const uint32_t root = display_.root();
    const Atoms &at = display_.atoms();
    // EWMH wants the check window's id on the root and on the window itself. A client follows the
    // root's value and compares, which exposes an id left behind by a manager that has gone.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, checkWindow_, at.NET_SUPPORTING_WM_CHECK, XCB_ATOM_WINDOW, 32, 1,
                        &checkWindow_);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, checkWindow_, at.NET_WM_NAME, at.UTF8_STRING, 8,
                        static_cast<uint32_t>(name.size()), name.data());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, at.NET_SUPPORTING_WM_CHECK, XCB_ATOM_WINDOW, 32, 1,
                        &checkWindow_);
    std::vector<uint32_t> supported = {
        at.NET_ACTIVE_WINDOW, a_.NET_CLIENT_LIST, a_.NET_CLIENT_LIST_STACKING, at.NET_WM_STATE,
        states_.maxVert, states_.maxHorz, states_.fullscreen, states_.above, states_.hidden,
        a_.NET_FRAME_EXTENTS, a_.NET_REQUEST_FRAME_EXTENTS, at.NET_WM_WINDOW_TYPE, at.NET_WM_PID,
        a_.NET_CLOSE_WINDOW, a_.NET_MOVERESIZE_WINDOW, a_.NET_WM_MOVERESIZE, at.NET_WM_NAME, a_.NET_WM_ICON, at.NET_SUPPORTING_WM_CHECK,
        a_.NET_WM_DESKTOP, a_.NET_NUMBER_OF_DESKTOPS, a_.NET_CURRENT_DESKTOP, a_.NET_DESKTOP_GEOMETRY,
        a_.NET_DESKTOP_VIEWPORT, a_.NET_WORKAREA};
    // The types in the table are advertised from the same map readClient uses, so a type added
    // there is announced without a change here.
    for (const auto &[atomId, type] : a_.types) supported.push_back(atomId);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, a_.NET_SUPPORTED, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(supported.size()), supported.data());
    // One desktop the size of the screen: paging is done by moving windows.
    const uint32_t one = 1, zero = 0;
    // Geometry and work area both cover the whole screen: at 1920 x 1080 they are {1920, 1080} and
    // {0, 0, 1920, 1080}.
    const uint32_t geometry[2] = {static_cast<uint32_t>(display_.screenWidth()),
                                  static_cast<uint32_t>(display_.screenHeight())};
    const uint32_t viewport[2] = {0, 0};
    const uint32_t workarea[4] = {0, 0, geometry[0], geometry[1]};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, a_.NET_NUMBER_OF_DESKTOPS, XCB_ATOM_CARDINAL, 32, 1, &one);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, a_.NET_CURRENT_DESKTOP, XCB_ATOM_CARDINAL, 32, 1, &zero);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, a_.NET_DESKTOP_GEOMETRY, XCB_ATOM_CARDINAL, 32, 2, geometry);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, a_.NET_DESKTOP_VIEWPORT, XCB_ATOM_CARDINAL, 32, 2, viewport);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, a_.NET_WORKAREA, XCB_ATOM_CARDINAL, 32, 4, workarea);
    // Window 0 stands for no active window. This and the empty client lists also wipe what a
    // previous manager may have left on the root.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, at.NET_ACTIVE_WINDOW, XCB_ATOM_WINDOW, 32, 1, &zero);
    setClientLists({}, {});
    // ICCCM 2.8: tell every client that the screen has a manager now.
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = root;
    ev.type = a_.MANAGER;
    ev.data.data32[0] = XCB_CURRENT_TIME;
    ev.data.data32[1] = selection_;
    ev.data.data32[2] = checkWindow_;
    // Sent to the root with the StructureNotify mask, so it reaches the clients that selected
    // those events there, as ICCCM tells programs waiting for a manager to do.
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char *>(&ev));
    xcb_flush(c);
}

// The pointer is copied under the lock and called after it is let go, so the sink can call back
// into methods here that take mutex_. With no sink, as after resign, the event is dropped. resign
// does not wait for a call already under way.
void Manager::sendToSink(const ManagerEvent &e)
{
    ManagerSink *sink;
    {
        std::lock_guard lock(mutex_);
        sink = sink_;
    }
    if (sink) sink->onManagerEvent(e);
}

// Short form for events that need no more than a window and perhaps an atom. Call it without
// holding mutex_, as sendToSink takes it.
void Manager::tell(ManagerEvent::Kind kind, uint32_t window, uint32_t atom)
{
    ManagerEvent e;
    e.kind = kind;
    e.window = window;
    e.atom = atom;
    sendToSink(e);
}

// Does for a window what the server would have done had the request not been redirected. The
// values are packed without gaps in the order of the mask bits: a request for x -5 and width 300
// gives {0xFFFFFFFB, 300}. The caller flushes.
void Manager::carryOut(const void *request)
{
    const auto *r = static_cast<const xcb_configure_request_event_t *>(request);
    uint32_t values[7];
    int n = 0;
    // Bits other than these seven are dropped: the server counts the bits to know how many values
    // follow, and the array has room for seven.
    uint16_t mask = r->value_mask & (XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                     XCB_CONFIG_WINDOW_HEIGHT | XCB_CONFIG_WINDOW_BORDER_WIDTH |
                                     XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE);
    // x and y are signed 16-bit in the event and are sign-extended to fill the 32-bit slot, so
    // places left of or above the origin survive.
    if (mask & XCB_CONFIG_WINDOW_X) values[n++] = static_cast<uint32_t>(static_cast<int32_t>(r->x));
    if (mask & XCB_CONFIG_WINDOW_Y) values[n++] = static_cast<uint32_t>(static_cast<int32_t>(r->y));
    if (mask & XCB_CONFIG_WINDOW_WIDTH) values[n++] = r->width;
    if (mask & XCB_CONFIG_WINDOW_HEIGHT) values[n++] = r->height;
    if (mask & XCB_CONFIG_WINDOW_BORDER_WIDTH) values[n++] = r->border_width;
    if (mask & XCB_CONFIG_WINDOW_SIBLING) values[n++] = r->sibling;
    if (mask & XCB_CONFIG_WINDOW_STACK_MODE) values[n++] = r->stack_mode;
    if (mask) xcb_configure_window(display_.connection(), r->window, mask, values);
}

// Looks at each event while the manager is active. It returns true for events dealt with here, and
// false for those it has no part in or only watches, such as the root's ConfigureNotify and
// MapNotify. Decisions about clients go to the sink; only requests that need none are answered
// directly. The sink is told with mutex_ released.
bool Manager::filter(const void *event)
{
    const auto *ev = static_cast<const xcb_generic_event_t *>(event);
    // The top bit marks events sent by a program with SendEvent. It is masked off to find the kind
    // and kept apart because a sent UnmapNotify has a meaning of its own.
    const uint8_t type = ev->response_type & 0x7f;
    const bool synthetic = (ev->response_type & 0x80) != 0;
    if (!active()) return false;
    xcb_connection_t *c = display_.connection();
    switch (type) {
    case XCB_MAP_REQUEST: {
        const auto *m = reinterpret_cast<const xcb_map_request_event_t *>(ev);
        bool pm = false;
        // The cache answers without asking the server. Only a window it does not know as PM's
        // costs a round trip for the property.
        if (auto t = display_.topLevels().find(m->window)) pm = (t->pmFlags & PMINFO_PM) != 0;
        if (!pm) pm = !words(c, xcb_get_property(c, 0, m->window, display_.atoms().PMX_INFO,
                                                 XCB_GET_PROPERTY_TYPE_ANY, 0, 1))
                           .empty();
        if (pm) {
            // PM draws its own frames: they are shown at once, where they are.
            xcb_map_window(c, m->window);
            xcb_flush(c);
            return true;
        }
        // A redirected map has not happened: the window stays hidden until the sink acts, for
        // instance with adopt and map set.
        tell(ManagerEvent::Kind::Map, m->window);
        return true;
    }
    case XCB_CONFIGURE_REQUEST: {
        const auto *r = reinterpret_cast<const xcb_configure_request_event_t *>(ev);
        // A managed client only states a wish, which the sink judges. The mask goes along because
        // fields without their bit were not asked for.
        if (manages(r->window)) {
            ManagerEvent e;
            e.kind = ManagerEvent::Kind::Configure;
            e.window = r->window;
            e.mask = r->value_mask;
            e.x = r->x;
            e.y = r->y;
            e.width = r->width;
            e.height = r->height;
            e.sibling = r->sibling;
            e.stackMode = r->stack_mode;
            sendToSink(e);
            return true;
        }
        // PM windows and windows nobody manages get what they ask for, at once.
        carryOut(r);
        xcb_flush(c);
        return true;
    }
    case XCB_CONFIGURE_NOTIFY: {
        // One of our frames moved (by us, or by another process such as a pager: frames are
        // override-redirect, so moves of them are no requests): its client learns where it is.
        const auto *n = reinterpret_cast<const xcb_configure_notify_event_t *>(ev);
        // Clients and other windows may report the same change through their own event masks. Only
        // the root's copy is used, and its coordinates are root coordinates.
        if (n->event != display_.root()) return false;
        bool restackedBelowAbove = false;
        {
            std::lock_guard lock(mutex_);
            // A move keeps the sibling a window lies on; a change of it is a restack. The
            // window that lay on this one lies elsewhere then: its next restack may bring it back
            // onto this one, which must count as a change too.
            auto [seen, fresh] = below_.try_emplace(n->window, n->above_sibling);
            const bool restacked = fresh || seen->second != n->above_sibling;
            seen->second = n->above_sibling;
            if (restacked) std::erase_if(below_, [&](const auto &kv) { return kv.second == n->window; });
            // A frame in above_ causes no event itself, so raising such frames in answer to
            // Restacked does not set off another round. With none kept above, stacking is of no
            // interest and nothing is told.
            restackedBelowAbove = restacked && !above_.empty() && !above_.count(n->window);
        }
        if (restackedBelowAbove) tell(ManagerEvent::Kind::Restacked, n->window);
        // Locked anew because the sink was called in between and may have changed the maps.
        // tellPosition takes no lock, so it can be called with this one held.
        std::lock_guard lock(mutex_);
        auto f = frames_.find(n->window);
        if (f == frames_.end()) return false;
        auto it = clients_.find(f->second);
        if (it == clients_.end()) return false;
        // The client's place in the frame is added to the frame's place on the root: a frame at
        // 100,50 with its client at 4,24 is reported as 104,74.
        tellPosition(it->first, n->x + it->second.x, n->y + it->second.y, it->second.w, it->second.h);
        return false;
    }
    case XCB_CIRCULATE_REQUEST: {
        const auto *r = reinterpret_cast<const xcb_circulate_request_event_t *>(ev);
        const uint32_t mode = r->place == XCB_PLACE_ON_TOP ? XCB_STACK_MODE_ABOVE : XCB_STACK_MODE_BELOW;
        uint32_t target = r->window;
        {
            std::lock_guard lock(mutex_);
            // A managed client is restacked through its frame, since raising the client itself
            // would only move it among the frame's children.
            if (auto it = clients_.find(r->window); it != clients_.end()) target = it->second.frame;
        }
        xcb_configure_window(c, target, XCB_CONFIG_WINDOW_STACK_MODE, &mode);
        xcb_flush(c);
        return true;
    }
    case XCB_MAP_NOTIFY: {
        // A window shown goes on top of its siblings: maybe over a frame kept above.
        const auto *m = reinterpret_cast<const xcb_map_notify_event_t *>(ev);
        if (m->event != display_.root()) return false;
        bool tellIt;
        {
            std::lock_guard lock(mutex_);
            tellIt = !above_.empty() && !above_.count(m->window);
        }
        if (tellIt) tell(ManagerEvent::Kind::Restacked, m->window);
        return false;
    }
    case XCB_UNMAP_NOTIFY: {
        const auto *u = reinterpret_cast<const xcb_unmap_notify_event_t *>(ev);
        {
            std::lock_guard lock(mutex_);
            auto it = clients_.find(u->window);
            if (it == clients_.end()) return false;
            // A sent UnmapNotify is how ICCCM has a program withdraw a window, even one already
            // unmapped. It therefore goes past the counting below and always leads to Withdraw.
            if (!synthetic) {
                // The root's copy of the unmap that reparenting makes is not the client's.
                if (u->event != u->window) return false;
                // Unmaps caused by adopt or by show(client, false) were counted beforehand and are
                // used up here. After one show(client, false) the count is 1, its event brings it
                // to 0, and the next unmap is taken as the client's own wish.
                if (it->second.ignoreUnmaps > 0) {
                    --it->second.ignoreUnmaps;
                    return true;
                }
                // Kept in step with the server, so that a later show(client, true) maps the window
                // instead of returning early.
                it->second.mapped = false;
            }
        }
        tell(ManagerEvent::Kind::Withdraw, u->window);
        return true;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto *d = reinterpret_cast<const xcb_destroy_notify_event_t *>(ev);
        // The root's copy clears the stacking records, for frames and unmanaged windows alike. X
        // may hand out an id again, and a new window must not inherit them.
        if (d->event == display_.root()) {
            std::lock_guard lock(mutex_);
            below_.erase(d->window);
            above_.erase(d->window);
        }
        // The client's record is not dropped here: the sink still finds its frame through frameOf
        // and ends it with forget.
        if (!manages(d->window) || d->event != d->window) return false;
        tell(ManagerEvent::Kind::Destroyed, d->window);
        return true;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto *p = reinterpret_cast<const xcb_property_notify_event_t *>(ev);
        if (!manages(p->window)) return false;
        // Only what the manager reads; not the properties it sets itself.
        const Atoms &at = display_.atoms();
        const uint32_t a = p->atom;
        // Changes to other properties of a client, among them the state and extents written by
        // this class, end here without reaching the sink.
        if (a != at.WM_NAME && a != at.NET_WM_NAME && a != a_.WM_NORMAL_HINTS && a != a_.WM_HINTS &&
            a != at.WM_PROTOCOLS && a != at.WM_TRANSIENT_FOR && a != a_.NET_WM_ICON && a != at.WM_CLASS &&
            a != a_.MOTIF_WM_HINTS)
            return true;
        tell(ManagerEvent::Kind::Property, p->window, p->atom);
        return true;
    }
    case XCB_CLIENT_MESSAGE: {
        const auto *m = reinterpret_cast<const xcb_client_message_event_t *>(ev);
        const Atoms &at = display_.atoms();
        if (m->format != 32) return false;
        const uint32_t t = m->type;
        if (t != at.NET_ACTIVE_WINDOW && t != a_.NET_CLOSE_WINDOW && t != a_.NET_MOVERESIZE_WINDOW &&
            t != a_.NET_WM_MOVERESIZE && t != at.NET_WM_STATE && t != at.WM_CHANGE_STATE &&
            t != a_.NET_REQUEST_FRAME_EXTENTS)
            return false;
        // The window is not checked against clients_: a request for frame extents, for example,
        // comes from windows that are not mapped yet. The sink has to expect ids it does not know.
        ManagerEvent e;
        e.kind = ManagerEvent::Kind::Message;
        e.window = m->window;
        e.atom = t;
        for (int i = 0; i < 5; ++i) e.data[i] = m->data.data32[i];
        // The message carries unsigned words; the casts bring back negative root coordinates, so
        // 0xFFFFFFF6 becomes -10.
        if (t == a_.NET_WM_MOVERESIZE) {
            // A move or size the program begins (its own title bar): where the pointer was pressed.
            e.x = static_cast<int32_t>(e.data[0]);
            e.y = static_cast<int32_t>(e.data[1]);
        }
        sendToSink(e);
        return true;
    }
    case XCB_SELECTION_CLEAR: {
        const auto *s = reinterpret_cast<const xcb_selection_clear_event_t *>(ev);
        // Only the loss of the manager selection by the current check window counts. Nothing is
        // released here; the sink is left to hand over the clients and resign.
        if (s->selection != selection_ || s->owner != checkWindow_) return false;
        tell(ManagerEvent::Kind::Replaced, 0);
        return true;
    }
    default:
        return false;
    }
}

// Sends all requests first and collects the replies afterwards, so the whole set costs about one
// round trip. For a window that has gone away the result has exists false. With iconSize 0 no icon
// is fetched.
ClientProps Manager::readClient(uint32_t w, int iconSize)
{
    xcb_connection_t *c = display_.connection();
    const Atoms &at = display_.atoms();
    ClientProps p;
    // Changes from now on are reported: none made while the properties are read gets lost
    // (Xt programs set WM_PROTOCOLS only after asking to be mapped).
    xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &kClientMask);
    // Lengths are in 32-bit words, also for text: 256 allows 1024 bytes. Longer properties are cut
    // at that point.
    auto get = [&](uint32_t prop, uint32_t len) { return xcb_get_property(c, 0, w, prop, XCB_GET_PROPERTY_TYPE_ANY, 0, len); };
    auto cGeo = xcb_get_geometry(c, w);
    auto cAttr = xcb_get_window_attributes(c, w);
    auto cNetName = get(at.NET_WM_NAME, 256);
    auto cName = get(at.WM_NAME, 256);
    auto cClass = get(at.WM_CLASS, 128);
    auto cNormal = get(a_.WM_NORMAL_HINTS, 18);
    auto cHints = get(a_.WM_HINTS, 9);
    auto cTrans = get(at.WM_TRANSIENT_FOR, 1);
    auto cProto = get(at.WM_PROTOCOLS, 32);
    auto cType = get(at.NET_WM_WINDOW_TYPE, 16);
    auto cMotif = get(a_.MOTIF_WM_HINTS, 5);
    auto cPid = get(at.NET_WM_PID, 1);
    auto cState = get(at.WM_STATE, 2);
    auto cNetState = get(at.NET_WM_STATE, 32);
    auto cInfo = get(at.PMX_INFO, 1);
    // The icon only when asked for: it can be large.
    auto cIcon = get(a_.NET_WM_ICON, iconSize > 0 ? 256 * 1024 : 0);
    Reply g(xcb_get_geometry_reply(c, cGeo, nullptr));
    Reply a(xcb_get_window_attributes_reply(c, cAttr, nullptr));
    auto netName = text(c, cNetName);
    auto wmName = text(c, cName);
    auto cls = text(c, cClass);
    auto normal = words(c, cNormal);
    auto hints = words(c, cHints);
    auto trans = words(c, cTrans);
    auto proto = words(c, cProto);
    auto type = words(c, cType);
    auto motif = words(c, cMotif);
    auto pid = words(c, cPid);
    auto state = words(c, cState);
    p.netState = words(c, cNetState);
    auto info = words(c, cInfo);
    auto icon = words(c, cIcon);
    // Tested only after all replies are in: one that is never collected would stay queued in the
    // connection.
    if (!g || !a) return p;
    p.exists = true;
    p.overrideRedirect = a->override_redirect;
    p.mapped = a->map_state != XCB_MAP_STATE_UNMAPPED;
    p.pmWindow = !info.empty();
    p.x = g->x;
    p.y = g->y;
    p.width = std::max<int>(g->width, 1);
    p.height = std::max<int>(g->height, 1);
    p.border = g->border_width;
    // _NET_WM_NAME wins whenever it is set, even to an empty string. WM_NAME is used only without
    // it, and with neither the title is empty.
    p.title = cleanTitle(netName ? *netName : wmName.value_or(std::string()));
    if (cls) splitWmClass(*cls, p.instance, p.cls);
    p.sizeHints = decodeSizeHints(normal);
    p.wmHints = decodeWmHints(hints);
    p.transientFor = trans.empty() ? 0 : trans[0];
    // A window that names itself or the root has no owner to belong to. Cleared before the type is
    // chosen, so that it does not become a Dialog for that reason alone.
    if (p.transientFor == w || p.transientFor == display_.root()) p.transientFor = 0;
    for (uint32_t pr : proto) {
        if (pr == at.WM_DELETE_WINDOW) p.deleteWindow = true;
        if (pr == a_.WM_TAKE_FOCUS) p.takeFocus = true;
    }
    p.type = p.transientFor ? WindowType::Dialog : WindowType::Normal;
    // A client lists its types in order of preference, so the first known one wins: {unknown,
    // DOCK, NORMAL} gives Dock. If none is known, the default from transientFor stands.
    for (uint32_t t : type)
        if (auto it = a_.types.find(t); it != a_.types.end()) {
            p.type = it->second;
            break;
        }
    p.motifNoDecoration = motifNoDecoration(motif);
    p.pid = pid.empty() ? 0 : pid[0];
    if (!state.empty()) p.wmState = static_cast<int>(state[0]);
    if (p.netState.size() > 32) p.netState.resize(32);
    if (iconSize > 0) p.icon = pickIcon(icon, iconSize);
    return p;
}

// Puts a client into its frame; x and y are relative to the frame, whose window must exist
// already. The record is written before any request that causes events, because filter may see
// those events on another thread and needs the record to judge them.
void Manager::adopt(uint32_t client, uint32_t frame, int x, int y, int w, int h, bool map)
{
    xcb_connection_t *c = display_.connection();
    auto cClient = xcb_get_window_attributes(c, client);
    auto cFrame = xcb_get_window_attributes(c, frame);
    Reply a(xcb_get_window_attributes_reply(c, cClient, nullptr));
    Reply fa(xcb_get_window_attributes_reply(c, cFrame, nullptr));
    const bool wasMapped = a && a->map_state != XCB_MAP_STATE_UNMAPPED;
    {
        std::lock_guard lock(mutex_);
        Client &rec = clients_[client];
        rec.frame = frame;
        rec.x = x;
        rec.y = y;
        rec.w = w;
        rec.h = h;
        // Reparenting a mapped window makes the server unmap it and map it again. That one unmap
        // must not pass for a withdrawal; an unmapped window causes none, so its count starts at
        // 0.
        rec.ignoreUnmaps = wasMapped ? 1 : 0;
        rec.mapped = wasMapped;
        frames_[frame] = client;
    }
    // If this connection ends, the server puts the windows of the save set back on the root and
    // maps them. Otherwise they would be destroyed along with the frames around them.
    xcb_change_save_set(c, XCB_SET_MODE_INSERT, client);
    xcb_change_window_attributes(c, client, XCB_CW_EVENT_MASK, &kClientMask);
    // Inside the frame the client's own map and configure requests come here as they did on
    // the root: a program that sizes itself once it is mapped (GTK) never outgrows its frame
    // or its size hints. The frame keeps what PM selected on it.
    if (fa) {
        // Selecting events replaces this connection's whole mask on the window, so the present one
        // is read and extended.
        const uint32_t frameMask = fa->your_event_mask | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        xcb_change_window_attributes(c, frame, XCB_CW_EVENT_MASK, &frameMask);
    }
    // With no border the client's outer size equals w and h, and it fills the place the frame
    // keeps for it.
    const uint32_t border = 0;
    xcb_configure_window(c, client, XCB_CONFIG_WINDOW_BORDER_WIDTH, &border);
    xcb_reparent_window(c, client, frame, static_cast<int16_t>(x), static_cast<int16_t>(y));
    // X refuses a width or height of 0.
    const uint32_t size[2] = {static_cast<uint32_t>(std::max(w, 1)), static_cast<uint32_t>(std::max(h, 1))};
    xcb_configure_window(c, client, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    // For a client that was already mapped this does nothing, since the server maps it again after
    // reparenting. A new one is mapped here, inside its frame.
    if (map) show(client, true);
    // Desktop 0 is the single one that announce publishes.
    const uint32_t desktop = 0;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, client, a_.NET_WM_DESKTOP, XCB_ATOM_CARDINAL, 32, 1, &desktop);
    xcb_flush(c);
}

// Moves and sizes the client within its frame. The window is configured only if something differs,
// but the client is told its place either way: ICCCM has a manager answer a configure request that
// it does not grant, and programs may wait for that.
void Manager::place(uint32_t client, int x, int y, int w, int h)
{
    bool changed;
    {
        std::lock_guard lock(mutex_);
        auto it = clients_.find(client);
        if (it == clients_.end()) return;
        Client &rec = it->second;
        // Raised to 1 before comparing, so a repeated size of 0 matches the recorded 1 and sends
        // no new request.
        w = std::max(w, 1);
        h = std::max(h, 1);
        changed = rec.x != x || rec.y != y || rec.w != w || rec.h != h;
        rec.x = x;
        rec.y = y;
        rec.w = w;
        rec.h = h;
    }
    if (changed) {
        const uint32_t v[4] = {static_cast<uint32_t>(x), static_cast<uint32_t>(y), static_cast<uint32_t>(w),
                               static_cast<uint32_t>(h)};
        xcb_configure_window(display_.connection(), client,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT,
                             v);
    }
    notifyPosition(client);
}

// The top-level cache is tried first, as it needs no server call.
std::optional<std::pair<int, int>> Manager::frameRootPosition(uint32_t frame)
{
    if (auto t = display_.topLevels().find(frame)) return std::make_pair(t->x, t->y);
    return display_.rootPosition(frame);
}

// Works on a copy of the record, because finding the frame may ask the server and the lock should
// not be held meanwhile. Use this when the frame's place is not at hand; filter has it in the
// event and calls tellPosition directly.
void Manager::notifyPosition(uint32_t client)
{
    Client rec;
    {
        std::lock_guard lock(mutex_);
        auto it = clients_.find(client);
        if (it == clients_.end()) return;
        rec = it->second;
    }
    auto pos = frameRootPosition(rec.frame);
    if (!pos) return;
    tellPosition(client, pos->first + rec.x, pos->second + rec.y, rec.w, rec.h);
}

// Sends a ConfigureNotify made up here, with x and y in root coordinates. The real ones a framed
// client gets are relative to its frame, and programs that place menus by them would put these in
// the wrong spot. Touches no shared record and takes no lock.
void Manager::tellPosition(uint32_t client, int x, int y, int w, int h)
{
    xcb_configure_notify_event_t cn{};
    cn.response_type = XCB_CONFIGURE_NOTIFY;
    cn.event = client;
    cn.window = client;
    cn.above_sibling = XCB_NONE;
    cn.x = static_cast<int16_t>(x);
    cn.y = static_cast<int16_t>(y);
    cn.width = static_cast<uint16_t>(w);
    cn.height = static_cast<uint16_t>(h);
    xcb_send_event(display_.connection(), 0, client, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&cn));
    xcb_flush(display_.connection());
}

void Manager::show(uint32_t client, bool visible)
{
    {
        std::lock_guard lock(mutex_);
        auto it = clients_.find(client);
        // The early return also keeps the count right: unmapping a window that is already unmapped
        // causes no event, and a count left over would swallow the client's next own unmap.
        if (it == clients_.end() || it->second.mapped == visible) return;
        it->second.mapped = visible;
        // Counted before the request is sent, since the event may reach filter on another thread
        // right after.
        if (!visible) ++it->second.ignoreUnmaps;
    }
    if (visible)
        xcb_map_window(display_.connection(), client);
    else
        xcb_unmap_window(display_.connection(), client);
    xcb_flush(display_.connection());
}

// Gives a client back to the root at the spot where it is seen now. The record goes first, so
// filter no longer takes the events that follow for those of a managed client. The frame is not
// destroyed, and it should still exist at this call: its place is needed, and 0,0 is used if it
// cannot be found.
void Manager::release(uint32_t client, bool remap)
{
    Client rec;
    {
        std::lock_guard lock(mutex_);
        auto it = clients_.find(client);
        if (it == clients_.end()) return;
        rec = it->second;
        frames_.erase(rec.frame);
        clients_.erase(it);
    }
    xcb_connection_t *c = display_.connection();
    auto pos = frameRootPosition(rec.frame).value_or(std::make_pair(0, 0));
    xcb_change_save_set(c, XCB_SET_MODE_DELETE, client);
    const uint32_t none = 0;
    // Deselected before reparenting, so the unmap this causes is not reported through the client.
    xcb_change_window_attributes(c, client, XCB_CW_EVENT_MASK, &none);
    xcb_reparent_window(c, client, display_.root(), static_cast<int16_t>(pos.first + rec.x),
                        static_cast<int16_t>(pos.second + rec.y));
    // A mapped client comes back by itself after reparenting; this is for one that was hidden.
    // This connection's own map requests are not redirected, so the window appears at once.
    if (remap) xcb_map_window(c, client);
    xcb_flush(c);
}

void Manager::releaseAll()
{
    std::vector<uint32_t> all;
    {
        std::lock_guard lock(mutex_);
        // The ids are copied first, because release takes the lock itself and erases from
        // clients_. Hidden clients are shown too, so none is left out of reach when the manager
        // goes.
        for (auto &[client, rec] : clients_) all.push_back(client);
    }
    for (uint32_t client : all) release(client, true);
}

// Drops the records and sends nothing to the server. Meant for a client that is already destroyed,
// where the requests of release would only bring errors.
void Manager::forget(uint32_t client)
{
    std::lock_guard lock(mutex_);
    auto it = clients_.find(client);
    if (it == clients_.end()) return;
    frames_.erase(it->second.frame);
    clients_.erase(it);
}

// Stops event handling first, then gives up the redirection and the selection. Client records are
// left as they are, so releaseAll has to be called separately.
void Manager::resign()
{
    {
        std::lock_guard lock(mutex_);
        active_ = false;
        sink_ = nullptr;
    }
    xcb_connection_t *c = display_.connection();
    // Only the redirection bit goes; the other root events stay selected because the display uses
    // them as well.
    const uint32_t mask = kRootMask & ~static_cast<uint32_t>(XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT);
    xcb_change_window_attributes(c, display_.root(), XCB_CW_EVENT_MASK, &mask);
    // The server clears a selection whose owner window is destroyed, so this also frees it for the
    // next manager. The id is 0 if acquire failed or resign has run before.
    if (checkWindow_) xcb_destroy_window(c, checkWindow_);
    checkWindow_ = 0;
    xcb_flush(c);
}

bool Manager::manages(uint32_t client) const
{
    std::lock_guard lock(mutex_);
    return clients_.count(client) != 0;
}

// 0 for a client that is not managed; X does not use 0 as a window id.
uint32_t Manager::frameOf(uint32_t client) const
{
    std::lock_guard lock(mutex_);
    auto it = clients_.find(client);
    return it == clients_.end() ? 0 : it->second.frame;
}

uint32_t Manager::clientOf(uint32_t frame) const
{
    std::lock_guard lock(mutex_);
    auto it = frames_.find(frame);
    return it == frames_.end() ? 0 : it->second;
}

// Only notes the frame, without restacking it. filter reads the set to decide which stacking
// changes to report; frames that are destroyed leave it there.
void Manager::setAbove(uint32_t frame, bool above)
{
    std::lock_guard lock(mutex_);
    if (above)
        above_.insert(frame);
    else
        above_.erase(frame);
}

void Manager::setWmState(uint32_t client, int state)
{
    xcb_connection_t *c = display_.connection();
    const uint32_t wmState = display_.atoms().WM_STATE;
    // State 0 is WithdrawnState, for which the property is removed rather than written. Other
    // values stay on the window, and a later acquire reads them to find minimised clients.
    if (state == 0) {
        xcb_delete_property(c, client, wmState);
    } else {
        const uint32_t v[2] = {static_cast<uint32_t>(state), XCB_NONE};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, client, wmState, wmState, 32, 2, v);
    }
    xcb_flush(c);
}

// Replaces the whole list, so the caller passes all states that hold, not just a change. An empty
// list leaves an empty property.
void Manager::setNetWmState(uint32_t client, const std::vector<uint32_t> &atoms)
{
    xcb_change_property(display_.connection(), XCB_PROP_MODE_REPLACE, client, display_.atoms().NET_WM_STATE,
                        XCB_ATOM_ATOM, 32, static_cast<uint32_t>(atoms.size()), atoms.data());
    xcb_flush(display_.connection());
}

void Manager::setFrameExtents(uint32_t client, const Extents &e)
{
    // EWMH orders these left, right, top, bottom: sides and bottom of 4 with a title of 24 give
    // {4, 4, 24, 4}.
    const uint32_t v[4] = {static_cast<uint32_t>(e.left), static_cast<uint32_t>(e.right),
                           static_cast<uint32_t>(e.top), static_cast<uint32_t>(e.bottom)};
    xcb_change_property(display_.connection(), XCB_PROP_MODE_REPLACE, client, a_.NET_FRAME_EXTENTS,
                        XCB_ATOM_CARDINAL, 32, 4, v);
    xcb_flush(display_.connection());
}

// Writes both lists in the order given. EWMH readers expect the first from oldest to newest and
// the second from bottom to top.
void Manager::setClientLists(const std::vector<uint32_t> &mapping, const std::vector<uint32_t> &stacking)
{
    xcb_connection_t *c = display_.connection();
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, display_.root(), a_.NET_CLIENT_LIST, XCB_ATOM_WINDOW, 32,
                        static_cast<uint32_t>(mapping.size()), mapping.data());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, display_.root(), a_.NET_CLIENT_LIST_STACKING, XCB_ATOM_WINDOW,
                        32, static_cast<uint32_t>(stacking.size()), stacking.data());
    xcb_flush(c);
}

// The id of the client, not of its frame; 0 says that none is active.
void Manager::setActive(uint32_t client)
{
    xcb_change_property(display_.connection(), XCB_PROP_MODE_REPLACE, display_.root(),
                        display_.atoms().NET_ACTIVE_WINDOW, XCB_ATOM_WINDOW, 32, 1, &client);
    xcb_flush(display_.connection());
}

// The two flags cover the ICCCM input models: input alone sets the focus, takeFocus alone leaves
// it to the program, both do both, and neither changes nothing. They are expected to come from the
// client's WM_HINTS and WM_PROTOCOLS. If the focused window goes away, the focus reverts to the
// window under the pointer.
void Manager::focus(uint32_t client, bool input, bool takeFocus)
{
    xcb_connection_t *c = display_.connection();
    if (input) xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, client, XCB_CURRENT_TIME);
    if (takeFocus) {
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = client;
        ev.type = display_.atoms().WM_PROTOCOLS;
        ev.data.data32[0] = a_.WM_TAKE_FOCUS;
        ev.data.data32[1] = XCB_CURRENT_TIME;
        // With an empty event mask the server delivers the message to the client that created the
        // window, whatever events it selected.
        xcb_send_event(c, 0, client, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&ev));
    }
    xcb_flush(c);
}

// Only a request: the program may ask its user first or keep the window. It suits clients whose
// deleteWindow is set; others do not expect the message.
void Manager::askToClose(uint32_t client)
{
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = client;
    ev.type = display_.atoms().WM_PROTOCOLS;
    ev.data.data32[0] = display_.atoms().WM_DELETE_WINDOW;
    ev.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(display_.connection(), 0, client, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&ev));
    xcb_flush(display_.connection());
}

// Cuts the program's whole connection to the server, so its other windows normally go too, and it
// gets no chance to save. The records are cleaned up later, through the DestroyNotify that
// follows.
void Manager::kill(uint32_t client)
{
    xcb_kill_client(display_.connection(), client);
    xcb_flush(display_.connection());
}

} // namespace pmx::x11
