// peers.cpp - what a program may ask about the other clients of the X display that PM has no
// counterpart for: whether another client holds a key combination for itself, and whether the
// window manager lets windows go beyond the screen (PmxQueryKeyHeld, PmxQueryOffScreenMoves).
#include <os2.h>

#include "win/runtime.h"
#include "x11/keymap.h"
#include "x11/offscreen_probe.h"

using namespace pmx::win;

namespace {

constexpr int kProbeTimeoutMs = 4000; // a manager that has not answered by then is not waited for

} // namespace

extern "C" {

BOOL APIENTRY PmxQueryKeyHeld(HWND, ULONG fsModifiers, ULONG ulScan)
{
    Runtime &rt = Runtime::get();
    if (ulScan == 0 || ulScan > 0xFF || !rt.ensureDisplay()) return FALSE;
    const uint16_t state = pmx::x11::xModifierState(fsModifiers);
    for (uint8_t keycode : rt.display().keymap().keycodesOfScan(static_cast<uint8_t>(ulScan)))
        if (rt.display().keyHeldElsewhere(state, keycode)) return TRUE;
    return FALSE;
}

ULONG APIENTRY PmxQueryOffScreenMoves(HWND)
{
    Runtime &rt = Runtime::get();
    if (!rt.ensureDisplay()) return PMXOFFSCREEN_UNKNOWN;
    if (rt.pmxManagesDisplay()) return PMXOFFSCREEN_YES;
    auto moves = pmx::x11::probeOffScreenMoves(rt.display().name(), kProbeTimeoutMs);
    if (!moves) return PMXOFFSCREEN_UNKNOWN;
    return *moves ? PMXOFFSCREEN_YES : PMXOFFSCREEN_NO;
}

} // extern "C"
