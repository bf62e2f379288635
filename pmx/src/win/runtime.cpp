// runtime.cpp - the process-wide window manager state (see runtime.h).
#include "win/runtime.h"

#include "gpi/window_ps.h"
#include "win/classes.h"
#include "win/hooks.h"

#include <cstdlib>
#include <unistd.h>

namespace pmx::win {

Runtime::Runtime()
{
    for (const PreregisteredClass &c : preregisteredClasses())
        classes_[c.name] = WindowClass{c.name, c.proc, c.style, c.cbWindowData};
}

Runtime &Runtime::get()
{
    static Runtime *runtime = new Runtime(); // lives until the process ends; threads may still use it
    return *runtime;
}

bool Runtime::ensureDisplay()
{
    // Held throughout, so a second thread waits for the outcome instead of using a half-opened
    // display. The outcome is kept: after a failed attempt later calls return false without trying
    // again.
    std::lock_guard guard(mutex_);
    if (triedDisplay_) return connected_;
    triedDisplay_ = true;
    connected_ = display_.open(nullptr);
    if (!connected_) return false;
    gpi::setScreenSize(display_.screenWidth(), display_.screenHeight());
    display_.startPump(this);
    // A program that ends without WinTerminate still has its last requests carried out.
    std::atexit([] {
        // Registered only once the display is open, so a process that never connected has nothing
        // to do at exit. The handler captures nothing, as atexit takes a plain function, and so
        // reaches the state through get().
        Runtime::get().display().sync();
        Runtime::get().display().stopPump();
    });
    // System-wide hooks installed before this process started.
    hooks::refreshSystemHooks();
    return true;
}

bool Runtime::pmxManagesDisplay()
{
    if (!connected_) return false;
    if (managed_.load()) return true;
    // A negative value means the window manager has not been asked for its name yet. The answer is
    // then kept, so a change after a 0 shows only through managed_.
    int known = pmxManages_.load();
    if (known < 0) {
        known = display_.windowManagerName() == std::optional<std::string>("pmx") ? 1 : 0;
        pmxManages_ = known;
    }
    return known == 1;
}

HWND Runtime::objectHolder()
{
    std::lock_guard guard(mutex_);
    if (objectHolder_ || !connected_) return objectHolder_;
    // Created on first use and under the lock, so threads asking together share one window. It
    // sits outside the visible screen.
    objectHolder_ = display_.createWindow(0, -100, -100, 1, 1, true);
    // The PM and internal flags together let listedTopLevel leave this window out of the desktop's
    // children.
    display_.setCardinals(objectHolder_, display_.atoms().PMX_INFO,
                          {x11::PMINFO_PM | x11::PMINFO_INTERNAL, static_cast<uint32_t>(getpid()), 0, 0, 0, 0});
    display_.setTitle(objectHolder_, "pmx object windows");
    display_.flush();
    return objectHolder_;
}

std::shared_ptr<Window> Runtime::find(HWND hwnd)
{
    std::lock_guard guard(mutex_);
    auto it = windows_.find(hwnd);
    // The caller shares ownership, so the record stays valid even if another thread removes the
    // window meanwhile.
    return it == windows_.end() ? nullptr : it->second;
}

void Runtime::add(const std::shared_ptr<Window> &window)
{
    std::lock_guard guard(mutex_);
    windows_[window->hwnd] = window;
}

void Runtime::remove(HWND hwnd)
{
    std::lock_guard guard(mutex_);
    windows_.erase(hwnd);
}

std::vector<std::shared_ptr<Window>> Runtime::windowsOfQueue(const MessageQueue *queue)
{
    std::lock_guard guard(mutex_);
    std::vector<std::shared_ptr<Window>> result;
    for (auto &[hwnd, w] : windows_)
        if (w->queue.get() == queue) result.push_back(w);
    return result;
}

bool Runtime::registerClass(const WindowClass &cls)
{
    std::lock_guard guard(mutex_);
    // Registering a name again replaces the earlier class, a preregistered one included.
    classes_[cls.name] = cls;
    return true;
}

std::optional<WindowClass> Runtime::findClass(const std::string &name)
{
    std::lock_guard guard(mutex_);
    auto it = classes_.find(name);
    if (it == classes_.end()) return std::nullopt;
    // Returned as a copy, so a later registration does not change what the caller holds.
    return it->second;
}

MessageQueue *Runtime::createQueue(HAB hab)
{
    std::lock_guard guard(mutex_);
    auto &slot = queues_[std::this_thread::get_id()];
    // Each thread has one queue. A second call returns the existing one, ignores hab and uses up
    // no handle.
    if (!slot) slot = std::make_shared<MessageQueue>(hab, nextQueueHandle_++);
    return slot.get();
}

void Runtime::destroyQueue(MessageQueue *queue)
{
    // Keeps the queue alive after it leaves the map, so that the last steps can run without the
    // runtime lock.
    std::shared_ptr<MessageQueue> gone;
    {
        std::lock_guard guard(mutex_);
        for (auto it = queues_.begin(); it != queues_.end(); ++it)
            if (it->second.get() == queue) {
                gone = it->second;
                queues_.erase(it);
                break;
            }
    }
    if (!gone) return;
    // What was drawn last still reaches the screen; senders stop waiting for this thread.
    gone->sendDirty();
    gone->close();
}

MessageQueue *Runtime::currentQueue()
{
    std::lock_guard guard(mutex_);
    auto it = queues_.find(std::this_thread::get_id());
    // A plain pointer does not keep the queue alive; currentQueueShared is for callers that must
    // hold on to it.
    return it == queues_.end() ? nullptr : it->second.get();
}

std::shared_ptr<MessageQueue> Runtime::currentQueueShared()
{
    std::lock_guard guard(mutex_);
    auto it = queues_.find(std::this_thread::get_id());
    return it == queues_.end() ? nullptr : it->second;
}

MessageQueue *Runtime::queueOf(HWND hwnd)
{
    auto w = find(hwnd);
    return w ? w->queue.get() : nullptr;
}

HWND Runtime::resolve(HWND hwnd)
{
    if (hwnd == HWND_DESKTOP) return desktop();
    if (hwnd == HWND_OBJECT) return objectHolder();
    return hwnd;
}

void Runtime::onDisplayLost()
{
    std::lock_guard guard(mutex_);
    // Every thread's queue gets WM_QUIT, so message loops end once the display is gone.
    for (auto &[thread, queue] : queues_) {
        QMSG quit{};
        quit.msg = WM_QUIT;
        queue->post(quit);
    }
}

LONG parentHeight(HWND parent)
{
    Runtime &rt = Runtime::get();
    // The screen height stands in for no parent, for the desktop and, at the end, for a parent
    // whose size cannot be found.
    if (parent == 0 || rt.isDesktop(parent)) return rt.screenCy();
    if (auto w = rt.find(parent)) return w->cy;
    if (auto g = rt.display().geometry(parent)) return g->height;
    return rt.screenCy();
}

} // namespace pmx::win
