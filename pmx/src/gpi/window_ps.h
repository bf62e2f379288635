// window_ps.h - presentation spaces on window surfaces, for the window code.
//
// WinBeginPaint, WinGetPS and friends create such a PS over the window's
// backing store. It has PM coordinates with (0,0) at the lower-left pixel of
// the surface and draws only inside its clip rectangle.
#pragma once

#include "os2.h"
#include "gpi/surface.h"

#include <memory>

namespace pmx::gpi {

// A new PS that draws into surface, limited to clip (exclusive top/right),
// with default attributes and the system default font. Never NULLHANDLE
// unless surface is null.
HPS createWindowPS(HWND hwnd, std::shared_ptr<Surface> surface, const RECTL &clip);

// Destroys a window PS and hands back its surface so that the caller can
// copy it to the screen; nullptr if hps is not a window PS.
std::shared_ptr<Surface> destroyWindowPS(HPS hps);

// The window of a window PS; NULLHANDLE for any other handle.
HWND windowOfPS(HPS hps);

// The surface a PS draws into (a window's, or a memory PS's bitmap); nullptr if
// none. Valid only while the PS and its bitmap exist.
Surface *surfaceOfPS(HPS hps);

// Changes the clip rectangle of a window PS (e.g. a new update region).
bool setWindowPSClip(HPS hps, const RECTL &clip);

// Sets the screen size that DevQueryCaps reports (CAPS_WIDTH, CAPS_HEIGHT).
void setScreenSize(LONG cx, LONG cy);

} // namespace pmx::gpi
