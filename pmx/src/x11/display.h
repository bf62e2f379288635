// display.h - the process's one connection to the X server.
//
// Display owns the xcb connection, the interned atoms, the pump thread that
// reads events, and every request the rest of pmx makes of the X server. Other
// pmx code never calls xcb: it calls these methods, which take and return plain
// values. Requests are sent without waiting unless a reply is needed; errors of
// requests on windows that vanished are expected and dropped in the pump.
//
// Its parts live in one file each: connection.cpp (open, atoms, extensions, the
// pump), translate.cpp (X events to Events), requests.cpp (windows, pointer,
// focus, messages), properties.cpp and image.cpp (pixels to windows).
#pragma once

#include "x11/events.h"
#include "x11/flusher.h"
#include "x11/remembered.h"
#include "x11/toplevels.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct xcb_connection_t;

namespace pmx {
struct Surface;
}

namespace pmx::x11 {

class Keymap;
class Clipboard;
class EventTranslator;
struct SharedImage;

// Sees every X event on the pump thread before it is translated (the window manager's
// requests and notifications); returns true for an event it consumed.
class EventFilter {
public:
    virtual ~EventFilter() = default;
    virtual bool filter(const void *xcbEvent) = 0;
};

// Atoms pmx uses; interned once at open.
struct Atoms {
    uint32_t WM_NAME = 0, WM_CLASS = 0, WM_STATE = 0, WM_TRANSIENT_FOR = 0, WM_PROTOCOLS = 0,
             WM_DELETE_WINDOW = 0, WM_CHANGE_STATE = 0, UTF8_STRING = 0, STRING = 0, CARDINAL = 0,
             WINDOW = 0, ATOM = 0, NET_WM_NAME = 0, NET_WM_PID = 0, NET_ACTIVE_WINDOW = 0,
             NET_SUPPORTING_WM_CHECK = 0, NET_WM_STATE = 0, NET_WM_STATE_HIDDEN = 0,
             NET_WM_WINDOW_TYPE = 0, NET_FRAME_EXTENTS = 0, NET_CLIENT_LIST = 0, PMX_POST = 0, PMX_INFO = 0, PMX_CLASS = 0, PMX_SWITCH = 0,
             PMX_HOOKS = 0, PMX_WAKE = 0, PMX_FONTDROP = 0, PMX_LOCKUP = 0, PMX_SETPOS = 0;
};

// How a window is stacked by configure().
enum class Stack { Unchanged, Top, Bottom, Above, Below };

class Display {
public:
    Display();
    ~Display();
    Display(const Display &) = delete;
    Display &operator=(const Display &) = delete;

    // Connects to the named display (nullptr: $DISPLAY). False, with error() set, when it cannot.
    bool open(const char *name);
    const std::string &error() const { return error_; }
    const std::string &name() const { return name_; }

    // Starts the pump thread that delivers every event to sink. Call once.
    void startPump(EventSink *sink);
    // Ends the pump thread and waits for it (at exit); the connection is closed after it.
    void stopPump();

    uint32_t root() const { return root_; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    const Atoms &atoms() const { return atoms_; }
    // The atom for name: interned at the first call (a round trip), from a cache afterwards.
    // 0 when the server refuses.
    uint32_t atom(const char *name);
    // The cache of every top-level window on the display, started on first use: from then on
    // this process listens to the root's substructure (keepDesktop).
    TopLevels &topLevels()
    {
        if (!desktopKept_.load(std::memory_order_acquire)) keepDesktop();
        return topLevels_;
    }
    // The same cache for bookkeeping of this process's own top-level windows, not started
    // by it: without it, changes go nowhere.
    TopLevels &keptTopLevels() { return topLevels_; }
    bool desktopKept() const { return desktopKept_.load(std::memory_order_acquire); }
    Keymap &keymap() { return *keymap_; }

    // Windows. Coordinates are X's: relative to the parent's top-left corner.
    uint32_t createWindow(uint32_t parent, int x, int y, int width, int height, bool overrideRedirect);
    void destroyWindow(uint32_t window);
    // Asks for the DestroyNotify of a window of another client: its end tells that the client's
    // connection to the display has ended (the server destroys its windows then). False when
    // the window has gone already, so that no DestroyNotify will come.
    bool watchDestroy(uint32_t window);
    // Gives the window an empty input shape: the pointer acts on whatever is beneath it, as if
    // it were only drawn on the screen. Without the SHAPE extension (1.1) nothing changes.
    void passPointerThrough(uint32_t window);
    void mapWindow(uint32_t window);
    void unmapWindow(uint32_t window);
    void configure(uint32_t window, std::optional<int> x, std::optional<int> y,
                   std::optional<int> width, std::optional<int> height,
                   Stack stack = Stack::Unchanged, uint32_t sibling = 0);
    void reparent(uint32_t window, uint32_t parent, int x, int y);
    // Whether the window manager leaves the window alone (menus); takes effect at the next map.
    void setOverrideRedirect(uint32_t window, bool on);
    void selectForeignEvents(uint32_t window);
    // Whether a window id was allocated by this connection.
    bool ownsId(uint32_t window) const;

    // Properties.
    void setTitle(uint32_t window, const std::string &text);
    void setString(uint32_t window, uint32_t property, const std::string &value);
    void setCardinals(uint32_t window, uint32_t property, const std::vector<uint32_t> &values);
    void setWmClass(uint32_t window, const std::string &instance, const std::string &cls);
    void setWmState(uint32_t window, bool iconic);
    void deleteProperty(uint32_t window, uint32_t property);
    std::optional<std::string> getString(uint32_t window, uint32_t property);
    std::optional<std::vector<uint32_t>> getCardinals(uint32_t window, uint32_t property);
    // Arbitrary bytes as an 8-bit property of the given type; no reply is awaited.
    void setBytes(uint32_t window, uint32_t property, uint32_t type, const void *data, size_t size);
    // The bytes of an 8-bit property of the given type (round trip); nullopt when it is unset,
    // of another type or format, longer than maxSize, or the window is gone.
    std::optional<std::string> getBytes(uint32_t window, uint32_t property, uint32_t type, size_t maxSize);
    // Reads the name, class and PM properties of a window into info (round trips).
    void readProperties(uint32_t window, TopLevelInfo &info);

    // Geometry of any window, relative to its parent, in X coordinates. nullopt if it is gone.
    struct Geometry { int x, y, width, height; uint32_t parent; bool mapped; };
    std::optional<Geometry> geometry(uint32_t window);
    std::vector<uint32_t> children(uint32_t window); // bottom to top
    // Position of the window's top-left corner on the screen (round trip).
    std::optional<std::pair<int, int>> rootPosition(uint32_t window);
    bool exists(uint32_t window);

    // Drawing: copies the rectangle (X coordinates) of the surface to the window, through
    // shared memory where the server has MIT-SHM.
    void putImage(uint32_t window, const Surface &surface, int x, int y, int width, int height);
    // A thread that put pixels has nothing more to do: the shared memory a burst of puts
    // touched beyond what one picture needs is given back (after the server read it).
    void trimSharedImages();
    // Whether pixels go through shared memory (asks the server the first time).
    bool usesSharedImages();

    // Messages between processes: a ClientMessage of type PMX_POST with up to five words.
    bool postMessage(uint32_t window, uint32_t type, const uint32_t (&words)[5]);
    // A ClientMessage to the root, as EWMH requests are sent.
    void sendRootRequest(uint32_t window, uint32_t type, const uint32_t (&words)[5]);

    // Pointer, keyboard focus and grabs.
    std::optional<std::pair<int, int>> pointer(); // root coordinates
    // Whether any pointer button is held down now (round trip); false when it cannot be asked.
    bool pointerButtonDown();
    void warpPointer(int x, int y);
    // The top-level window under the pointer: the child of the root, or the client in it when it
    // is another manager's frame (0: none).
    uint32_t topLevelUnderPointer();
    void setFocus(uint32_t window);
    // The X focus window: 0 for None, kPointerRoot when the focus follows the pointer.
    uint32_t focus();
    static constexpr uint32_t kPointerRoot = 1;
    // The top-level window that holds the X focus (the child of the root, or the client in it
    // when it is another manager's frame); 0 for None, PointerRoot and the root.
    // Both answer without a round trip while no focus event came since the last time.
    uint32_t focusTopLevel();
    // True while another client's keyboard grab holds the keys away from the focus (seen by the
    // focus events of a top-level this process watches: out for a grab, in again at its end).
    bool focusGrabbedAway() const { return focusGrabbedAway_.load(std::memory_order_relaxed); }
    bool grabPointer(uint32_t window);
    void ungrabPointer();
    bool grabKeyboard(uint32_t window);
    void ungrabKeyboard();
    // Whether another client holds the key of keycode with exactly the X modifiers state for
    // itself (a passive grab, as window managers take their key bindings): asked by taking that
    // grab on the root, which the server then refuses, and letting it go at once (round trips).
    bool keyHeldElsewhere(uint16_t state, uint8_t keycode);
    // Whether an EWMH window manager runs (it then does stacking and activation).
    bool windowManagerRunning();
    // Whether another window manager than pmx's runs (remembered until the root's
    // _NET_SUPPORTING_WM_CHECK changes): its clients are the top-level windows.
    bool besideManager();
    // Moves the client in another manager's frame (a cached top-level whose frame is set) so that
    // the frame stands at x, y and, when given, has that size (X coordinates, the frame's outer
    // rectangle), by a configure request on the client, as ICCCM has pagers do. Managers differ
    // in what the position of such a request means (the frame's corner, or the client's): a frame
    // that lands off by just the client's place in it says which, and is sent on at once.
    void moveFramed(uint32_t client, int x, int y, std::optional<int> width, std::optional<int> height);
    // The _NET_WM_NAME of the running EWMH window manager ("pmx" for ours); nullopt when none runs.
    std::optional<std::string> windowManagerName();

    // The clipboard (the CLIPBOARD selection) as UTF-8 text. The selection window is made an
    // unmapped child of holder, a window of this process that is never shown.
    void setClipboardText(uint32_t holder, const std::string &utf8);
    std::optional<std::string> clipboardText(uint32_t holder);

    // Makes sure every request so far has been sent / processed by the server.
    void flush();
    // Sends the requests so far within a millisecond, together with those that follow.
    void flushSoon() { flushLater_.soon(); }
    // The same inside a server grab that lasts until that send, from the second move of a run
    // on: other clients' requests (their redraws) wait until the run of moves is done.
    void flushSoonGrabbed();
    // Sends the requests so far now, ending such a grab at once (the run of moves is done).
    void flushBurst() { endBurst(); }
    void sync();

    // The raw connection, for the other files of pmx/src/x11 (the window manager).
    xcb_connection_t *connection() const { return conn_; }
    // Installs the filter the pump calls first (nullptr: none).
    void setFilter(EventFilter *filter) { filter_ = filter; }

private:
    friend class EventTranslator;
    void internAtoms();
    void translate(void *generic, EventSink *sink);
    void initTopLevels();
    bool hasInputShapes();
    // The pump's part of another manager's frames (framed.cpp): a window that left the root for
    // the window parent; a frame that moved to x, y (from elsewhere) while a move asked of it was
    // under way.
    void reparentedAway(uint32_t window, uint32_t parent);
    void framedMoveSeen(uint32_t client, int x, int y);
    void managerChanged()
    {
        besideManager_.store(-1, std::memory_order_relaxed);
        requestMeans_.store(0, std::memory_order_relaxed);
    }
    // The clients of another manager at start-up: each takes its frame's record in list.
    void adoptClients(std::vector<TopLevelInfo> &list);
    // The manager's list of its clients changed: a client framed unseen takes its frame's record.
    void clientListChanged();
    // The manager's clients (_NET_CLIENT_LIST_STACKING, else _NET_CLIENT_LIST).
    std::vector<uint32_t> managedClients();
    // A client's record read anew (properties, its events selected); nullopt for a menu or gone.
    std::optional<TopLevelInfo> readClient(uint32_t client);
    // The root's child that holds window (window itself when it is one); 0 when it is gone.
    uint32_t rootChildOf(uint32_t window);
    std::atomic<int> besideManager_{-1}; // -1 not known, 0 no, 1 yes
    // What the position of a configure request on a framed client means to the manager: 0 not
    // known yet (taken as the frame's corner, as ICCCM says for NorthWest gravity), 1 the
    // frame's corner, 2 the client's own.
    std::atomic<int> requestMeans_{0};

    xcb_connection_t *conn_ = nullptr;
    std::atomic<EventFilter *> filter_{nullptr}; // the window manager's, when this process is one
    std::once_flag shapeChecked_;
    bool inputShapes_ = false;
    std::string name_;
    std::string error_;
    uint32_t root_ = 0;
    uint32_t rootVisual_ = 0;
    uint8_t rootDepth_ = 24;
    int screenWidth_ = 0, screenHeight_ = 0;
    uint32_t maxRequestBytes_ = 0;
    Atoms atoms_;
    TopLevels topLevels_;
    std::unique_ptr<Keymap> keymap_;
    std::unique_ptr<Clipboard> clipboard_;
    std::thread pump_;
    std::atomic<bool> stopping_{false};
    uint8_t xinputOpcode_ = 0;
    std::mutex putMutex_;
    std::unique_ptr<SharedImage> shared_; // under putMutex_
    SharedImage *sharedImages();          // nullptr when shared memory cannot be used
    struct FocusState {
        uint32_t window = 0;   // as GetInputFocus reports it (0 None, 1 PointerRoot)
        uint32_t topLevel = 0; // the child of the root that holds it; 0 for None, PointerRoot, the root
    };
    FocusState focusState();
    Remembered<FocusState> focus_;
    std::atomic<bool> focusGrabbedAway_{false};
    // The pointer's root position: raw motion events say when it moved; a warp by another client
    // says nothing, hence the age limit.
    Remembered<std::pair<int, int>> pointer_{std::chrono::seconds(5)};
    std::once_flag pointerWatched_;
    // The window of this process the pointer is in as far as the events read so far tell
    // (crossing events); 0 when outside them all. The pump's alone.
    uint32_t pointerIn_ = 0;
    void selectRawEvents(bool motion);
    std::mutex atomMutex_;
    std::map<std::string, uint32_t> atomCache_;
    // Starts the top-level cache (see topLevels).
    void keepDesktop();
    // The pump's part: events about the desktop wait until the cache is read.
    void pumpWaitsForDesktop();
    std::mutex desktopInit_;
    std::atomic<bool> desktopKept_{false};
    std::atomic<bool> burstGrabbed_{false};
    std::atomic<int> burstMoves_{0}; // moves asked since the last send
    Flusher flushLater_{[this] { endBurst(); }, std::chrono::milliseconds(1)};
    void endBurst();
};

} // namespace pmx::x11
