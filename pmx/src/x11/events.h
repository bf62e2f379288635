// events.h - X events as the window code sees them.
//
// The x11 layer turns every xcb event into one of these plain records, so that
// no xcb type crosses into the window manager code. Coordinates are X's (origin
// top-left); the window code converts them to PM's.
#pragma once

#include <cstdint>

namespace pmx::x11 {

enum class EventKind {
    ButtonPress,
    ButtonRelease,
    Motion,
    KeyPress,
    KeyRelease,
    Enter,
    Leave,
    Expose,
    Configure,     // geometry or stacking of a window changed
    Create,        // a child of the root was created
    Destroy,
    Map,
    Unmap,
    Reparent,
    Property,      // a property of a top-level window changed
    ClientMessage, // a message posted by another process
    FocusIn,
    FocusOut,
    RawKeyPress,   // a key pressed anywhere (XInput2 raw event), for global hooks
    RawKeyRelease,
    RawButtonPress, // a pointer button pressed anywhere (XInput2 raw event); window: the innermost
                    // window of this process the pointer was in then, 0 when in none
    ScreenChange,
};

// A key as PM reports it in WM_CHAR.
struct PmKey {
    uint16_t flags = 0;  // KC_* except KC_KEYUP/KC_PREVDOWN, which the window code adds
    uint8_t scan = 0;    // PM hardware scan code
    uint16_t chr = 0;    // character code, 0 when none
    uint16_t vkey = 0;   // VK_* virtual key, 0 when none
};

struct Event {
    EventKind kind{};
    uint32_t window = 0;      // the window the event is about
    uint32_t parent = 0;      // Create/Reparent: the new parent
    int x = 0, y = 0;         // window-relative, or the new position for Configure/Create
    int width = 0, height = 0;
    int rootX = 0, rootY = 0; // pointer position on the screen
    uint32_t above = 0;       // Configure: the sibling below this window (0 = bottom)
    int button = 0;           // PM's numbering: 1 left, 2 right, 3 middle; 4/5 wheel
    uint16_t state = 0;       // X modifier and button mask
    uint32_t time = 0;
    bool overrideRedirect = false;
    bool sendEvent = false;
    uint32_t atom = 0;        // Property: which property; ClientMessage: the message type
    uint32_t data[5] = {};    // ClientMessage payload
    PmKey key;                // key events
    uint8_t keycode = 0;
};

// Receives the events read by the pump thread. Called on the pump thread.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void onXEvent(const Event &event) = 0;
    // The connection to the X server broke (the server ended). Called once, on the pump thread.
    virtual void onDisplayLost() {}
};

} // namespace pmx::x11
