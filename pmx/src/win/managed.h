// managed.h - X programs in PM frames, when this process manages the display.
//
// The PM side of the window manager: the managing thread (the one that called
// WinManageDisplay) gives every ordinary X program's top-level window a
// WC_FRAME of its own whose FID_CLIENT is that X window, and keeps the ICCCM/EWMH
// state of it. x11::Manager does the X side; its events arrive here as
// PMXM_MANAGER queue messages. Other parts of pmx call in through these functions,
// which do nothing in a process that does not manage the display.
#pragma once

#include <os2.h>

#include "x11/events.h"

#include <cstdint>

namespace pmx::win::managed {

// WinManageDisplay's work on the calling thread: PMXWM_MANAGING, PMXWM_BESIDE or PMXWM_NONE.
ULONG start(HWND desktop);
// Handles a PMXM_MANAGER message on the managing thread.
void handle(const QMSG &msg);
// Frame formatting: puts the frame's X client at the rectangle of swp (PM coordinates in the frame).
void placeClient(HWND frame, const SWP &swp);
// The own frame that holds the X window xfocus (a managed client or a window inside one), else 0.
HWND frameHolding(uint32_t xwindow);
// A pointer button went down somewhere (pump thread): a press in an X program's frame
// activates that frame, as PM's click-to-activate does for its own windows.
void rawButton(const x11::Event &event);

} // namespace pmx::win::managed
