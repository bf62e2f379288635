// translate.cpp - X events to pmx Events, one small handler per family of events.
//
// The pump thread reads an xcb event and calls the handler its type names in a table; the
// handler fills an Event and says whether it goes on to the sink. Handlers keep the top-level
// cache and the keyboard map current (both have their own locks) and touch nothing else:
// what an event means to a window is decided by the window's owner thread.
#include "x11/display.h"

#include "x11/clipboard.h"
#include "x11/keymap.h"

#include <xcb/xcb.h>
#include <xcb/xinput.h>
#include <xcb/xproto.h>

#include <array>
#include <cstdlib>

namespace pmx::x11 {

namespace {

// Button, motion, key and crossing events share their layout: fills what they have in common.
template <typename T> void fillInput(Event &e, const T *p)
{
    e.window = p->event;
    e.x = p->event_x;
    e.y = p->event_y;
    e.rootX = p->root_x;
    e.rootY = p->root_y;
    e.state = p->state;
    e.time = p->time;
}

// PM numbers the mouse buttons by role: button 2 is the right button and button 3 the
// middle one, where X numbers them by place (2 middle, 3 right). The wheel stays as it is.
int pmButton(uint32_t xButton)
{
    switch (xButton) {
    case 2: return 3;
    case 3: return 2;
    default: return static_cast<int>(xButton);
    }
}

} // namespace

// The handlers; a friend of Display for the pump's private state.
class EventTranslator {
public:
    // Returns whether the event, filled into e, goes to the sink.
    using Handler = bool (*)(Display &, const xcb_generic_event_t *, Event &);

    static bool button(Display &, const xcb_generic_event_t *ev, Event &e)
    {
        auto *b = reinterpret_cast<const xcb_button_press_event_t *>(ev);
        e.kind = (ev->response_type & 0x7f) == XCB_BUTTON_PRESS ? EventKind::ButtonPress : EventKind::ButtonRelease;
        fillInput(e, b);
        e.button = pmButton(b->detail);
        return true;
    }

    static bool motion(Display &, const xcb_generic_event_t *ev, Event &e)
    {
        e.kind = EventKind::Motion;
        fillInput(e, reinterpret_cast<const xcb_motion_notify_event_t *>(ev));
        return true;
    }

    static bool key(Display &d, const xcb_generic_event_t *ev, Event &e)
    {
        auto *k = reinterpret_cast<const xcb_key_press_event_t *>(ev);
        e.kind = (ev->response_type & 0x7f) == XCB_KEY_PRESS ? EventKind::KeyPress : EventKind::KeyRelease;
        fillInput(e, k);
        e.keycode = k->detail;
        e.key = d.keymap().translate(k->detail, k->state);
        return true;
    }

    static bool crossing(Display &d, const xcb_generic_event_t *ev, Event &e)
    {
        auto *c = reinterpret_cast<const xcb_enter_notify_event_t *>(ev);
        e.kind = (ev->response_type & 0x7f) == XCB_ENTER_NOTIFY ? EventKind::Enter : EventKind::Leave;
        fillInput(e, c);
        // Entering a window (from anywhere, its inside too) puts the pointer in it, and so does
        // leaving it for one of its inferiors that reports nothing (another program's client);
        // any other leave takes it out. The innermost window entered is what stays.
        if (e.kind == EventKind::Enter || c->detail == XCB_NOTIFY_DETAIL_INFERIOR)
            d.pointerIn_ = c->event;
        else if (d.pointerIn_ == c->event)
            d.pointerIn_ = 0;
        return true;
    }

    static bool expose(Display &, const xcb_generic_event_t *ev, Event &e)
    {
        auto *x = reinterpret_cast<const xcb_expose_event_t *>(ev);
        e.kind = EventKind::Expose;
        e.window = x->window;
        e.x = x->x;
        e.y = x->y;
        e.width = x->width;
        e.height = x->height;
        return true;
    }

    static bool create(Display &d, const xcb_generic_event_t *ev, Event &e)
    {
        d.pumpWaitsForDesktop();
        auto *c = reinterpret_cast<const xcb_create_notify_event_t *>(ev);
        if (c->parent != d.root_) return false;
        TopLevelInfo info;
        info.id = c->window;
        info.x = c->x;
        info.y = c->y;
        info.width = c->width;
        info.height = c->height;
        info.border = c->border_width;
        info.overrideRedirect = c->override_redirect;
        d.selectForeignEvents(c->window);
        d.readProperties(c->window, info);
        d.topLevels_.created(info);
        e.kind = EventKind::Create;
        e.window = c->window;
        e.parent = c->parent;
        e.x = c->x;
        e.y = c->y;
        e.width = c->width;
        e.height = c->height;
        e.overrideRedirect = c->override_redirect;
        return true;
    }

    static bool destroy(Display &d, const xcb_generic_event_t *ev, Event &e)
    {
        d.pumpWaitsForDesktop();
        auto *x = reinterpret_cast<const xcb_destroy_notify_event_t *>(ev);
        e.window = x->window;
        if (x->event == d.root_) {
            // A manager's frame that goes takes the client it stood for off the desktop.
            const bool pm = pmInFrame(d, d.topLevels_.reportedId(x->window));
            if (uint32_t id = d.topLevels_.rootChildDestroyed(x->window); id && !pm) e.window = id;
        } else if (carriedByRoot(d, x->window)) {
            return false;
        }
        e.kind = EventKind::Destroy;
        e.parent = x->event;
        return true;
    }

    static bool configure(Display &d, const xcb_generic_event_t *ev, Event &e)
    {
        d.pumpWaitsForDesktop();
        auto *c = reinterpret_cast<const xcb_configure_notify_event_t *>(ev);
        e.window = c->window;
        if (c->event == d.root_) {
            // A manager's frame: the event is about the client in it, which is where the frame is.
            int oldX = 0, oldY = 0;
            const uint32_t id = d.topLevels_.reportedId(c->window);
            d.topLevels_.read(id, [&](const TopLevelInfo &t) {
                oldX = t.x;
                oldY = t.y;
            });
            d.topLevels_.configured(c->window, c->x, c->y, c->width, c->height, c->border_width, c->above_sibling, true);
            if (id != c->window) {
                if (!pmInFrame(d, id)) e.window = id;
                if (c->x != oldX || c->y != oldY) d.framedMoveSeen(id, c->x, c->y);
            }
        } else if (carriedByRoot(d, c->window)) {
            return false;
        }
        e.parent = c->event;
        e.kind = EventKind::Configure;
        e.x = c->x;
        e.y = c->y;
        if (c->event != d.root_ && !(ev->response_type & 0x80) && pmInFrame(d, c->window)) {
            // A PM frame in another manager's frame: the server gives its place in that frame,
            // its owner keeps it on the screen (the manager's synthetic events give that too).
            if (auto at = d.rootPosition(c->window)) {
                e.x = at->first;
                e.y = at->second;
            }
        }
        e.width = c->width;
        e.height = c->height;
        e.above = c->above_sibling;
        e.overrideRedirect = c->override_redirect;
        return true;
    }

    static bool map(Display &d, const xcb_generic_event_t *ev, Event &e)
    {
        d.pumpWaitsForDesktop();
        // Map and unmap events carry (event, window) at the same place.
        auto *m = reinterpret_cast<const xcb_map_notify_event_t *>(ev);
        const bool mapped = (ev->response_type & 0x7f) == XCB_MAP_NOTIFY;
        e.window = m->window;
        if (m->event == d.root_) {
            if (uint32_t id = d.topLevels_.mapped(m->window, mapped); id && !pmInFrame(d, id)) e.window = id;
        } else if (carriedByRoot(d, m->window)) {
            return false;
        }
        e.kind = mapped ? EventKind::Map : EventKind::Unmap;
        e.parent = m->event;
        return true;
    }

    static bool reparent(Display &d, const xcb_generic_event_t *ev, Event &e)
    {
        d.pumpWaitsForDesktop();
        auto *r = reinterpret_cast<const xcb_reparent_notify_event_t *>(ev);
        if (r->event == d.root_) {
            if (r->parent == d.root_) {
                TopLevelInfo info;
                info.id = r->window;
                info.x = r->x;
                info.y = r->y;
                if (auto g = d.geometry(r->window)) {
                    info.width = g->width;
                    info.height = g->height;
                    info.mapped = info.everMapped = g->mapped;
                }
                d.selectForeignEvents(r->window);
                d.readProperties(r->window, info);
                d.topLevels_.created(info);
            } else {
                // Into another window: the frame of another manager, or a PM frame of ours.
                d.reparentedAway(r->window, r->parent);
            }
        }
        e.kind = EventKind::Reparent;
        e.window = r->window;
        e.parent = r->parent;
        e.x = r->x;
        e.y = r->y;
        return true;
    }

    static bool property(Display &d, const xcb_generic_event_t *ev, Event &e)
    {
        d.pumpWaitsForDesktop();
        auto *p = reinterpret_cast<const xcb_property_notify_event_t *>(ev);
        if (p->window == d.root_ && p->atom == d.atoms_.NET_SUPPORTING_WM_CHECK) d.managerChanged();
        if (p->window == d.root_ && p->atom == d.atoms_.NET_CLIENT_LIST) d.clientListChanged();
        if (p->atom == d.atoms_.NET_FRAME_EXTENTS)
            d.topLevels_.update(p->window, [](TopLevelInfo &t) { t.insetsKnown = false; });
        if (p->window != d.root_ && d.topLevels_.contains(p->window) && isTopLevelProperty(d.atoms_, p->atom)) {
            TopLevelInfo fresh;
            d.readProperties(p->window, fresh);
            // Geometry, stacking, map state and the frame come from the structure events.
            d.topLevels_.update(p->window, [&](TopLevelInfo &t) { t.takeProperties(fresh); });
        }
        e.kind = EventKind::Property;
        e.window = p->window;
        e.atom = p->atom;
        return true;
    }

    static bool clientMessage(Display &d, const xcb_generic_event_t *ev, Event &e)
    {
        auto *c = reinterpret_cast<const xcb_client_message_event_t *>(ev);
        if (c->type == d.atoms_.PMX_WAKE) return false;
        e.kind = EventKind::ClientMessage;
        e.window = c->window;
        e.atom = c->type;
        for (int i = 0; i < 5; ++i) e.data[i] = c->data.data32[i];
        return true;
    }

    static bool focus(Display &d, const xcb_generic_event_t *ev, Event &e)
    {
        d.focus_.changed();
        auto *f = reinterpret_cast<const xcb_focus_in_event_t *>(ev);
        const bool in = (ev->response_type & 0x7f) == XCB_FOCUS_IN;
        if (f->mode == XCB_NOTIFY_MODE_GRAB && !in && f->event != d.root_)
            d.focusGrabbedAway_.store(true, std::memory_order_relaxed);
        else if ((f->mode == XCB_NOTIFY_MODE_UNGRAB && in) || f->mode == XCB_NOTIFY_MODE_NORMAL)
            d.focusGrabbedAway_.store(false, std::memory_order_relaxed);
        if (f->mode == XCB_NOTIFY_MODE_GRAB || f->mode == XCB_NOTIFY_MODE_UNGRAB) return false;
        if (f->detail == XCB_NOTIFY_DETAIL_POINTER) return false;
        e.kind = in ? EventKind::FocusIn : EventKind::FocusOut;
        e.window = f->event;
        return true;
    }

    static bool mapping(Display &d, const xcb_generic_event_t *, Event &)
    {
        d.keymap().reload();
        return false;
    }

    // XInput 2 raw events: keys and button presses anywhere on the display.
    static bool generic(Display &d, const xcb_generic_event_t *ev, Event &e)
    {
        auto *g = reinterpret_cast<const xcb_ge_generic_event_t *>(ev);
        if (d.xinputOpcode_ == 0 || g->extension != d.xinputOpcode_) return false;
        if (g->event_type == XCB_INPUT_RAW_MOTION) {
            d.pointer_.changed();
            return false;
        }
        if (g->event_type == XCB_INPUT_RAW_BUTTON_PRESS) {
            auto *raw = reinterpret_cast<const xcb_input_raw_button_press_event_t *>(ev);
            e.kind = EventKind::RawButtonPress;
            e.button = pmButton(raw->detail);
            e.time = raw->time;
            // Where the press happened, not where the pointer is by the time it is handled.
            e.window = d.pointerIn_;
            return true;
        }
        if (g->event_type != XCB_INPUT_RAW_KEY_PRESS && g->event_type != XCB_INPUT_RAW_KEY_RELEASE) return false;
        auto *raw = reinterpret_cast<const xcb_input_raw_key_press_event_t *>(ev);
        e.kind = g->event_type == XCB_INPUT_RAW_KEY_PRESS ? EventKind::RawKeyPress : EventKind::RawKeyRelease;
        e.keycode = static_cast<uint8_t>(raw->detail);
        e.time = raw->time;
        return true;
    }

    // The handler of each core event type; none for errors (type 0: a request on a window that
    // vanished, expected) and for events pmx does not use.
    static constexpr std::array<Handler, 128> table()
    {
        std::array<Handler, 128> t{};
        t[XCB_BUTTON_PRESS] = t[XCB_BUTTON_RELEASE] = button;
        t[XCB_MOTION_NOTIFY] = motion;
        t[XCB_KEY_PRESS] = t[XCB_KEY_RELEASE] = key;
        t[XCB_ENTER_NOTIFY] = t[XCB_LEAVE_NOTIFY] = crossing;
        t[XCB_EXPOSE] = expose;
        t[XCB_CREATE_NOTIFY] = create;
        t[XCB_DESTROY_NOTIFY] = destroy;
        t[XCB_CONFIGURE_NOTIFY] = configure;
        t[XCB_MAP_NOTIFY] = t[XCB_UNMAP_NOTIFY] = map;
        t[XCB_REPARENT_NOTIFY] = reparent;
        t[XCB_PROPERTY_NOTIFY] = property;
        t[XCB_CLIENT_MESSAGE] = clientMessage;
        t[XCB_FOCUS_IN] = t[XCB_FOCUS_OUT] = focus;
        t[XCB_MAPPING_NOTIFY] = mapping;
        t[XCB_GE_GENERIC] = generic;
        return t;
    }

private:
    // Whether id is a PM window in another manager's frame: its owner hears of it from its own
    // events, as of any other window of its own (the frame's events are not its own: the
    // frame may have a border, or be larger).
    static bool pmInFrame(Display &d, uint32_t id)
    {
        bool pm = false;
        d.topLevels_.read(id, [&](const TopLevelInfo &t) { pm = t.frame && (t.pmFlags & PMINFO_PM); });
        return pm;
    }
    // Whether the root's copy of a structure event of window carries it (a top-level window).
    static bool carriedByRoot(Display &d, uint32_t window)
    {
        return d.topLevels_.contains(window) && !pmInFrame(d, window);
    }
    // The properties the top-level cache keeps.
    static bool isTopLevelProperty(const Atoms &a, uint32_t atom)
    {
        return atom == a.WM_NAME || atom == a.NET_WM_NAME || atom == a.WM_CLASS || atom == a.WM_STATE ||
               atom == a.PMX_INFO || atom == a.PMX_CLASS || atom == a.PMX_SWITCH || atom == a.WM_TRANSIENT_FOR ||
               atom == a.NET_WM_PID;
    }
};

void Display::translate(void *generic, EventSink *sink)
{
    static constexpr auto handlers = EventTranslator::table();
    auto *ev = static_cast<const xcb_generic_event_t *>(generic);
    if (EventFilter *f = filter_; f && f->filter(ev)) return;
    EventTranslator::Handler handler = handlers[ev->response_type & 0x7f];
    if (!handler) {
        if (clipboard_) clipboard_->handleEvent(ev); // selection events are answered here
        return;
    }
    Event e;
    e.sendEvent = (ev->response_type & 0x80) != 0;
    if (handler(*this, ev, e) && sink) sink->onXEvent(e);
}

} // namespace pmx::x11
