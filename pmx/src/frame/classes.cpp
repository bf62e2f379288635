// classes.cpp - what the frame classes share: finding frames, activation of frames, and the
// frame's part in WinSetWindowPos. (The classes themselves are in win/classes.cpp's table.)
#include "frame/frame.h"

#include "win/input.h"
#include "win/runtime.h"

#include <mutex>

namespace pmx::frame {

void installMinMaxHandler()
{
    // The handler slot belongs to the single Runtime, so repeated calls from any thread set it
    // just once.
    static std::once_flag once;
    std::call_once(once, [] { pmx::win::Runtime::get().minMaxHandler = minMaxChange; });
}

bool isFrame(HWND hwnd)
{
    auto w = pmx::win::Runtime::get().find(hwnd);
    return w && w->className == kFrameClass;
}

// The owner is tried before the parent, so a control reparented to HWND_OBJECT still finds the
// frame that owns it; 0 means neither is a frame.
HWND frameOf(HWND control)
{
    auto w = pmx::win::Runtime::get().find(control);
    if (!w) return 0;
    if (isFrame(w->owner)) return w->owner;
    return isFrame(w->parent) ? w->parent : 0;
}

// Compares top-level windows, so frames nested under the same top-level window all count as active
// together.
bool isActive(HWND frame)
{
    HWND focus = pmx::win::input::focus();
    return focus && pmx::win::input::topLevelOf(focus) == pmx::win::input::topLevelOf(frame);
}

void activate(HWND frame)
{
    pmx::win::Runtime &rt = pmx::win::Runtime::get();
    auto f = rt.find(frame);
    if (!f) return;
    HWND focus = pmx::win::input::focus();
    // Narrower than isActive: focus in a sibling frame under the same top-level window does not
    // stop the change.
    if (focus && (focus == frame || WinIsChild(focus, frame))) return; // already active
    HWND target = frame;
    // The saved window may have been destroyed or moved elsewhere since, so it must still exist
    // inside this frame; otherwise the client, then the frame itself, gets the focus.
    if (f->focusSave && rt.find(f->focusSave) && WinIsChild(f->focusSave, frame))
        target = f->focusSave;
    else if (HWND client = WinWindowFromID(frame, FID_CLIENT))
        target = client;
    pmx::win::input::setFocus(target);
}

std::string recordText(HWND hwnd)
{
    auto w = pmx::win::Runtime::get().find(hwnd);
    return w ? w->text : std::string();
}

POINTL parentSize(const pmx::win::Window &w)
{
    pmx::win::Runtime &rt = pmx::win::Runtime::get();
    if (auto p = rt.find(w.parent)) return POINTL{p->cx, p->cy};
    return POINTL{rt.screenCx(), rt.screenCy()};
}

MRESULT controlDefault(HWND control, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_BUTTON2DOWN || msg == WM_BUTTON3DOWN) {
        if (HWND frame = frameOf(control)) activate(frame);
        return MRFROMLONG(TRUE);
    }
    return WinDefWindowProc(control, msg, mp1, mp2);
}

} // namespace pmx::frame
