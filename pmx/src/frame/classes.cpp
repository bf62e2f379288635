// classes.cpp - the preregistered frame classes, and activation of frames.
//
// WC_FRAME, WC_TITLEBAR, the icon-title class "#32765" and the frame's own
// button classes exist in every pmx process from the moment the library is
// loaded, as PM's public classes do.
#include "frame/frame.h"

#include "win/input.h"
#include "win/runtime.h"

#include <mutex>

namespace pmx::frame {

namespace {

void registerOne(const char *name, PFNWP proc, ULONG style, ULONG cbWindowData)
{
    pmx::win::WindowClass cls;
    cls.name = name;
    cls.proc = proc;
    cls.style = style;
    cls.cbWindowData = cbWindowData;
    pmx::win::Runtime::get().registerClass(cls);
}

// Registration at load time, so that WinCreateWindow(WC_FRAME) works before any frame call.
const bool registeredAtLoad = (registerClasses(), true);

} // namespace

void registerClasses()
{
    static std::once_flag once;
    std::call_once(once, [] {
        registerOne(kFrameClass, frameProc, CS_FRAME | CS_MOVENOTIFY, 0);
        registerOne(kTitleBarClass, titleBarProc, CS_SIZEREDRAW, 4);
        registerOne(kIconTitleClass, iconTitleProc, CS_SIZEREDRAW, 0);
        registerOne(kSysMenuButtonClass, sysMenuButtonProc, CS_SIZEREDRAW, 0);
        registerOne(kMinMaxClass, minMaxProc, CS_SIZEREDRAW, 4);
    });
    (void)registeredAtLoad;
}

void installMinMaxHandler()
{
    static std::once_flag once;
    std::call_once(once, [] { pmx::win::Runtime::get().minMaxHandler = minMaxChange; });
}

bool isFrame(HWND hwnd)
{
    auto w = pmx::win::Runtime::get().find(hwnd);
    return w && w->className == kFrameClass;
}

HWND frameOf(HWND control)
{
    auto w = pmx::win::Runtime::get().find(control);
    if (!w) return 0;
    if (isFrame(w->owner)) return w->owner;
    return isFrame(w->parent) ? w->parent : 0;
}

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
    if (focus && (focus == frame || WinIsChild(focus, frame))) return; // already active
    HWND target = frame;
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
