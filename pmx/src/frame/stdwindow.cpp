// stdwindow.cpp - WinCreateStdWindow and WinCalcFrameRect.
//
// A standard window is a WC_FRAME (its id idResources, its controls from the
// FCF_* flags, created at (0,0) with no size unless FCF_SHELLPOSITION) and a
// client of the program's class with id FID_CLIENT, owned by the frame.
#include "frame/frame.h"

#include "win/ops.h"
#include "win/runtime.h"

#include <atomic>
#include <cstring>

namespace {

// The shell's place for a new FCF_SHELLPOSITION frame: cascaded from the upper left.
void shellPosition(HWND frame)
{
    static std::atomic<int> count{0};
    const int n = count++ % 10;
    const LONG scx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG scy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    const LONG cx = scx * 5 / 8, cy = scy * 5 / 8;
    const LONG x = 32 + 24 * n, y = scy - cy - 32 - 24 * n;
    WinSetWindowPos(frame, NULLHANDLE, x, y, cx, cy, SWP_MOVE | SWP_SIZE);
}

} // namespace

extern "C" {

HWND APIENTRY WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PSZ pszClientClass,
                                 PSZ pszTitle, ULONG styleClient, HMODULE hmod, ULONG idResources,
                                 PHWND phwndClient)
{
    using namespace pmx::frame;
    installMinMaxHandler();
    if (phwndClient) *phwndClient = NULLHANDLE;
    const ULONG fcf = pflCreateFlags ? *pflCreateFlags : 0;
    FRAMECDATA fcd{};
    fcd.cb = sizeof fcd;
    fcd.flCreateFlags = fcf;
    fcd.hmodResources = static_cast<USHORT>(hmod);
    fcd.idResources = static_cast<USHORT>(idResources);
    // Shown only when complete, after the controls and the client are in place.
    HWND frame = WinCreateWindow(hwndParent, WC_FRAME, pszTitle, flStyle & ~WS_VISIBLE, 0, 0, 0, 0, NULLHANDLE,
                                 HWND_TOP, idResources, &fcd, nullptr);
    if (!frame) return NULLHANDLE;
    HWND client = NULLHANDLE;
    if (!pmx::win::classNameOf(pszClientClass).empty()) {
        client = WinCreateWindow(frame, pszClientClass, nullptr, styleClient, 0, 0, 0, 0, frame, HWND_BOTTOM,
                                 FID_CLIENT, nullptr, nullptr);
        if (!client) {
            WinDestroyWindow(frame);
            return NULLHANDLE;
        }
        if (auto f = pmx::win::Runtime::get().find(frame)) f->focusSave = client;
    }
    if (phwndClient) *phwndClient = client;
    if (fcf & FCF_TASKLIST) {
        SWCNTRL sw{};
        sw.hwnd = frame;
        sw.uchVisibility = SWL_VISIBLE;
        sw.fbJump = SWL_JUMPABLE;
        if (pszTitle) std::strncpy(sw.szSwtitle, pszTitle, MAXNAMEL);
        WinAddSwitchEntry(&sw);
    }
    if (fcf & FCF_SHELLPOSITION)
        shellPosition(frame);
    else
        format(frame);
    if (flStyle & WS_VISIBLE) WinShowWindow(frame, TRUE);
    return frame;
}

BOOL APIENTRY WinCalcFrameRect(HWND hwndFrame, PRECTL prcl, BOOL fClient)
{
    if (!prcl || !pmx::frame::isFrame(hwndFrame)) return FALSE;
    return WinSendMsg(hwndFrame, WM_CALCFRAMERECT, MPFROMP(prcl), MPFROMLONG(fClient)) ? TRUE : FALSE;
}

} // extern "C"
