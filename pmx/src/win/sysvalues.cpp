// sysvalues.cpp - WinQuerySysValue and the system metrics of this platform.
//
// The frame metrics are fixed here (a 4-pixel sizing border, 3-pixel dialog
// border, 20-pixel title bar and buttons); the screen size is the X screen's.
#include <os2.h>

#include "win/runtime.h"

#include <map>
#include <mutex>

using namespace pmx::win;

namespace {

SysValueOverrides &overrides() { return Runtime::get().sysValueOverrides(); }

} // namespace

extern "C" {

LONG APIENTRY WinQuerySysValue(HWND, LONG iSysValue)
{
    {
        std::lock_guard lock(overrides().mutex);
        auto it = overrides().values.find(iSysValue);
        if (it != overrides().values.end()) return it->second;
    }
    Runtime &rt = Runtime::get();
    rt.ensureDisplay();
    const LONG cx = rt.connected() ? rt.screenCx() : 1024;
    const LONG cy = rt.connected() ? rt.screenCy() : 768;
    switch (iSysValue) {
    case SV_CXSCREEN: return cx;
    case SV_CYSCREEN: return cy;
    case SV_CXSIZEBORDER:
    case SV_CYSIZEBORDER: return 4;
    case SV_CXDLGFRAME:
    case SV_CYDLGFRAME: return 3;
    case SV_CXBORDER:
    case SV_CYBORDER: return 1;
    case SV_CYTITLEBAR: return 20;
    case SV_CXMINMAXBUTTON:
    case SV_CYMINMAXBUTTON: return 20;
    case SV_CYMENU: return 20;
    case SV_CXICON:
    case SV_CYICON:
    case SV_CXPOINTER:
    case SV_CYPOINTER: return 32;
    case SV_CXVSCROLL:
    case SV_CYHSCROLL: return 16;
    case SV_CXFULLSCREEN: return cx;
    case SV_CYFULLSCREEN: return cy - 20;
    case SV_DBLCLKTIME: return 500;
    case SV_CXDBLCLK:
    case SV_CYDBLCLK: return 6;
    case SV_CXMOTIONSTART:
    case SV_CYMOTIONSTART: return 4;
    case SV_SWAPBUTTON: return 0;
    case SV_CMOUSEBUTTONS: return 3;
    case SV_MOUSEPRESENT: return 1;
    default: return 0;
    }
}

BOOL APIENTRY WinSetSysValue(HWND, LONG iSysValue, LONG lValue)
{
    std::lock_guard lock(overrides().mutex);
    overrides().values[iSysValue] = lValue;
    return TRUE;
}

} // extern "C"
