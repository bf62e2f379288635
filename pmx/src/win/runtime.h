// runtime.h - the process-wide state of pmx's window manager.
//
// One Runtime per process (reached through Runtime::get()) owns the X display
// connection, the records of this process's windows, the registered classes,
// the message queues of its threads and the object-window holder. It receives
// every X event from the pump thread and turns it into PM state changes and
// messages (input.cpp, events.cpp).
#pragma once

#include <os2.h>

#include "win/foreign.h"
#include "win/hooks.h"
#include "win/input.h"
#include "win/msgqueue.h"
#include "win/window.h"
#include "win/wire.h"
#include "x11/display.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace pmx::win {

namespace managed {
class State;
}

// Presentation spaces handed out by WinBeginPaint (with the rectangle to copy) and WinGetPS.
struct PaintSpaces {
    std::mutex mutex;
    std::map<HPS, RECTL> open;
};

// Open window enumerations (WinBeginEnumWindows): the list taken and how far it was read.
struct Enumerations {
    std::mutex mutex;
    std::map<HENUM, std::pair<std::vector<HWND>, size_t>> open;
    HENUM next = 1;
};

// System values set with WinSetSysValue.
struct SysValueOverrides {
    std::mutex mutex;
    std::map<LONG, LONG> values;
};

class Runtime final : public x11::EventSink {
public:
    static Runtime &get();

    // Connects to the X server once per process. False when no display can be opened.
    bool ensureDisplay();
    bool connected() const { return connected_; }
    x11::Display &display() { return display_; }
    int screenCx() const { return display_.screenWidth(); }
    int screenCy() const { return display_.screenHeight(); }
    HWND desktop() const { return display_.root(); }
    HWND objectHolder();

    // Windows of this process.
    std::shared_ptr<Window> find(HWND hwnd);
    void add(const std::shared_ptr<Window> &window);
    void remove(HWND hwnd);
    std::vector<std::shared_ptr<Window>> windowsOfQueue(const MessageQueue *queue);
    std::recursive_mutex &lock() { return mutex_; }

    // Classes.
    bool registerClass(const WindowClass &cls);
    std::optional<WindowClass> findClass(const std::string &name);

    // Queues.
    MessageQueue *createQueue(HAB hab);
    // The queue leaves the table and its senders stop waiting; the object goes with the last
    // window record that refers to it.
    void destroyQueue(MessageQueue *queue);
    MessageQueue *currentQueue();
    // This thread's queue, shared with the records of the windows it creates.
    std::shared_ptr<MessageQueue> currentQueueShared();
    MessageQueue *queueOf(HWND hwnd);

    // Resolves PM pseudo handles (HWND_DESKTOP, HWND_OBJECT) to real windows.
    HWND resolve(HWND hwnd);
    bool isDesktop(HWND hwnd) { return hwnd == HWND_DESKTOP || hwnd == desktop(); }

    // Extension points for other parts of pmx: set once at start-up.
    // Frames handle SWP_MINIMIZE/SWP_MAXIMIZE/SWP_RESTORE; returns true when it changed swp for it.
    std::function<void(Window &, SWP &)> minMaxHandler;

    // The state of the other parts of the window manager, one of each per process.
    input::InputState &inputState() { return input_; }
    hooks::HookTable &hookTable() { return hooks_; }
    foreign::Caller &foreignCaller() { return foreign_; }
    PaintSpaces &paintSpaces() { return paintSpaces_; }
    Enumerations &enumerations() { return enumerations_; }
    SysValueOverrides &sysValueOverrides() { return sysValues_; }
    std::atomic<HWND> &lockupWindow() { return lockupWindow_; }
    wire::Refusals &refusals() { return refusals_; }
    // The window manager's state when this process manages the display (managed.cpp), else null.
    std::atomic<managed::State *> &managedState() { return managed_; }
    // Whether pmx's own window manager manages the display (any process of the session). PM
    // windows then need none of its help: top-level ones are override-redirect, so they are
    // mapped, moved and focused at once, as PM does it.
    bool pmxManagesDisplay();

    void onXEvent(const x11::Event &event) override;
    // The X server is gone: every message loop of this process ends (WM_QUIT), as at shutdown.
    void onDisplayLost() override;

private:
    Runtime();

    std::recursive_mutex mutex_;
    x11::Display display_;
    bool connected_ = false;
    bool triedDisplay_ = false;
    HWND objectHolder_ = 0;
    std::map<HWND, std::shared_ptr<Window>> windows_;
    std::map<std::string, WindowClass> classes_;
    std::map<std::thread::id, std::shared_ptr<MessageQueue>> queues_;
    ULONG nextQueueHandle_ = 0x100;
    input::InputState input_;
    hooks::HookTable hooks_;
    foreign::Caller foreign_;
    PaintSpaces paintSpaces_;
    Enumerations enumerations_;
    SysValueOverrides sysValues_;
    std::atomic<HWND> lockupWindow_{0};
    wire::Refusals refusals_;
    std::atomic<managed::State *> managed_{nullptr};
    std::atomic<int> pmxManages_{-1}; // -1: not known since the root's check window last changed
};

// Converts between PM positions (lower-left origin) and X positions (top-left origin)
// inside a parent of height parentCy.
inline LONG flipY(LONG parentCy, LONG y, LONG cy) { return parentCy - y - cy; }

// The PM height of a window's parent: the screen for top-level windows.
LONG parentHeight(HWND parent);

} // namespace pmx::win
