// wm_hints.h - what PM windows tell a window manager that is not pmx's own.
//
// PM draws its own frames and places them itself: a top-level PM window asks the manager for
// no decoration (_MOTIF_WM_HINTS), gives the place it was put at as the program's and the
// user's choice (WM_NORMAL_HINTS with PPosition and USPosition, so managers honour it), and
// can carry an EWMH window type and states. Harmless where no manager runs.
#pragma once

#include "x11/display.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pmx::x11 {

// _MOTIF_WM_HINTS: decorations none.
void askNoDecoration(Display &display, uint32_t window);
// WM_NORMAL_HINTS with the window's place and size (X coordinates), NorthWest gravity.
void setPlacementHints(Display &display, uint32_t window, int x, int y, int width, int height);
// _NET_WM_WINDOW_TYPE, e.g. "_NET_WM_WINDOW_TYPE_DESKTOP".
void setWindowType(Display &display, uint32_t window, const char *type);
// _NET_WM_STATE before the window is mapped, e.g. {"_NET_WM_STATE_STICKY"}.
void setInitialStates(Display &display, uint32_t window, const std::vector<const char *> &states);
// _NET_WM_DESKTOP 0xFFFFFFFF: on every workspace of the manager.
void setOnAllDesktops(Display &display, uint32_t window);
// A pager's own window: on every workspace of the manager (sticky, _NET_WM_DESKTOP 0xFFFFFFFF),
// and in none of its task bars and pagers. Set as properties, and asked of the manager (EWMH
// client messages, source indication 2) once the window is mapped.
void keepAsPagersOwn(Display &display, uint32_t window, bool mapped);

} // namespace pmx::x11
