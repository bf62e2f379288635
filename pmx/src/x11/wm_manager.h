// wm_manager.h - pmx as the X window manager of the display (ICCCM 2.0, EWMH).
//
// Manager owns the X side of managing: the WM_S0 manager selection, substructure
// redirection on the root, the EWMH supporting window and root properties, and
// the record of each managed client (the PM frame it lives in, where in it, how
// many of its unmaps are the manager's own). On the pump thread it filters the
// events only a manager gets: map and configure requests of PM windows (other
// processes' frames, which PM draws itself) are carried out at once; everything
// about X programs goes to the ManagerSink (the managing thread), which decides
// and calls back the request methods below. A client's properties are untrusted
// input: readClient decodes any value without failing.
#pragma once

#include "x11/display.h"
#include "x11/wm_props.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pmx::x11 {

// The fields of a configure request (the X protocol's value-mask bits).
enum ConfigMask : uint16_t {
    CONFIG_X = 1, CONFIG_Y = 2, CONFIG_WIDTH = 4, CONFIG_HEIGHT = 8, CONFIG_BORDER = 16, CONFIG_SIBLING = 32,
    CONFIG_STACK = 64,
};

// An event for the managing thread.
struct ManagerEvent {
    enum class Kind {
        Map,        // a client asks to be mapped (or was mapped before the manager started)
        Configure,  // a managed client asks for a geometry or stacking
        Withdraw,   // a managed client withdrew (unmapped itself)
        Destroyed,  // a managed client's window is gone
        Property,   // a property of a managed client changed (atom)
        Message,    // a client message to the root about window (atom = type, data)
        Replaced,   // another manager took the selection: let every client go
        Restacked,  // a top-level that is no "above" frame changed its place in the stack
    };
    Kind kind = Kind::Map;
    uint32_t window = 0;
    bool existing = false; // Map: the window was on the display before the manager started
    // Configure: the fields the client set (X value mask) and their values. Message
    // _NET_WM_MOVERESIZE: x, y are the root point where the pointer was pressed.
    uint16_t mask = 0;
    int x = 0, y = 0, width = 0, height = 0;
    uint32_t sibling = 0;
    int stackMode = 0;
    uint32_t atom = 0;
    uint32_t data[5] = {};
};

class ManagerSink {
public:
    virtual ~ManagerSink() = default;
    // Called on the pump thread; must only queue the event for the managing thread.
    virtual void onManagerEvent(const ManagerEvent &event) = 0;
};

// Everything the manager reads from a client before framing it.
struct ClientProps {
    bool exists = false;
    bool overrideRedirect = false;
    bool mapped = false;
    bool pmWindow = false;       // carries _PMX_INFO: a PM window, never framed
    int x = 0, y = 0, width = 1, height = 1, border = 0; // as the client set them (root coordinates)
    std::string title;           // _NET_WM_NAME, else WM_NAME
    std::string instance, cls;   // WM_CLASS
    SizeHints sizeHints;
    WmHints wmHints;
    uint32_t transientFor = 0;
    bool deleteWindow = false;   // WM_PROTOCOLS holds WM_DELETE_WINDOW
    bool takeFocus = false;      // ... WM_TAKE_FOCUS
    WindowType type = WindowType::Normal;
    bool motifNoDecoration = false;
    uint32_t pid = 0;
    int wmState = -1;            // WM_STATE of a previous manager (-1: none)
    std::vector<uint32_t> netState; // _NET_WM_STATE atoms
    IconImage icon;              // _NET_WM_ICON nearest to the size asked for
};

// The _NET_WM_STATE atoms the manager acts on.
struct NetStates { uint32_t maxVert = 0, maxHorz = 0, fullscreen = 0, above = 0, hidden = 0, skipTaskbar = 0, sticky = 0; };

class Manager final : public EventFilter {
public:
    explicit Manager(Display &display);
    Manager(const Manager &) = delete;
    Manager &operator=(const Manager &) = delete;

    // Becomes the manager of the display: false (nothing changed) when another client holds
    // WM_S0 or substructure redirection. On success every mapped client already on the
    // display is handed to the sink as an existing Map, and so are iconic ones.
    bool acquire(ManagerSink *sink, const std::string &name);
    bool active() const;

    // Pump thread: handles an xcb event a manager gets. True when it was consumed.
    bool filter(const void *xcbEvent) override;

    // Managing thread: requests on clients.
    ClientProps readClient(uint32_t window, int iconSize);
    // Takes the client into frame at (x, y) of the frame with size (w, h), border 0, into the
    // save-set, mapped unless iconic.
    void adopt(uint32_t client, uint32_t frame, int x, int y, int w, int h, bool map);
    // Moves and sizes a client inside its frame, and tells it where it is on the screen.
    void place(uint32_t client, int x, int y, int w, int h);
    // The synthetic ConfigureNotify of ICCCM 4.1.5 with the client's root position.
    void notifyPosition(uint32_t client);
    void show(uint32_t client, bool visible);
    // Lets a client go: back to the root at its place on the screen (remap: mapped again, as
    // when the manager ends); withdrawn ones lose WM_STATE.
    void release(uint32_t client, bool remap);
    void releaseAll();
    // Drops the record of a client whose window is gone.
    void forget(uint32_t client);
    // Stops managing (another manager took over): substructure redirection is given up.
    void resign();
    bool manages(uint32_t client) const;
    uint32_t frameOf(uint32_t client) const;
    uint32_t clientOf(uint32_t frame) const;

    // Frames of programs in _NET_WM_STATE_ABOVE: while there is one, every change in the
    // stacking order of the other top-levels is told (Restacked), so they can be kept on top.
    void setAbove(uint32_t frame, bool above);
    void setWmState(uint32_t client, int state); // 1 Normal, 3 Iconic, 0 Withdrawn (removed)
    void setNetWmState(uint32_t client, const std::vector<uint32_t> &atoms);
    void setFrameExtents(uint32_t client, const Extents &e);
    void setClientLists(const std::vector<uint32_t> &mapping, const std::vector<uint32_t> &stacking);
    void setActive(uint32_t client);
    // Gives the client the keyboard focus as its input model says (ICCCM 4.1.7).
    void focus(uint32_t client, bool input, bool takeFocus);
    // Asks the client to close (WM_DELETE_WINDOW), or ends its connection.
    void askToClose(uint32_t client);
    void kill(uint32_t client);
    // The frame's _NET_WM_NAME and class mirror the client's, for xprop and for other pagers.
    const NetStates &netStates() const { return states_; }
    uint32_t atom(const char *name);

private:
    struct Client {
        uint32_t frame = 0;
        int x = 0, y = 0, w = 1, h = 1; // in the frame
        int ignoreUnmaps = 0;
        bool mapped = false;
    };
    void sendToSink(const ManagerEvent &e);
    void tell(ManagerEvent::Kind kind, uint32_t window, uint32_t atom = 0);
    void announce(const std::string &name);
    void carryOut(const void *configureRequest);
    std::optional<std::pair<int, int>> frameRootPosition(uint32_t frame);
    // Sends the client a synthetic ConfigureNotify with its root rectangle.
    void tellPosition(uint32_t client, int x, int y, int w, int h);

    Display &display_;
    ManagerSink *sink_ = nullptr;
    uint32_t checkWindow_ = 0;
    uint32_t selection_ = 0;
    mutable std::mutex mutex_;
    std::map<uint32_t, Client> clients_;
    std::map<uint32_t, uint32_t> frames_; // frame -> client
    std::set<uint32_t> above_;            // frames kept above the others
    std::map<uint32_t, uint32_t> below_;  // top-level -> the sibling it was last seen on
    bool active_ = false;
    NetStates states_;
    struct {
        uint32_t WM_TAKE_FOCUS = 0, WM_NORMAL_HINTS = 0, WM_HINTS = 0, MANAGER = 0, NET_SUPPORTED = 0,
                 NET_CLIENT_LIST = 0, NET_CLIENT_LIST_STACKING = 0, NET_FRAME_EXTENTS = 0,
                 NET_REQUEST_FRAME_EXTENTS = 0, NET_CLOSE_WINDOW = 0, NET_MOVERESIZE_WINDOW = 0, NET_WM_MOVERESIZE = 0,
                 NET_WM_ICON = 0, MOTIF_WM_HINTS = 0, NET_WM_DESKTOP = 0, NET_NUMBER_OF_DESKTOPS = 0,
                 NET_CURRENT_DESKTOP = 0, NET_DESKTOP_GEOMETRY = 0, NET_DESKTOP_VIEWPORT = 0,
                 NET_WORKAREA = 0;
        std::map<uint32_t, WindowType> types;
    } a_;
};

} // namespace pmx::x11
