// foreign.h - calling the system-wide hooks on behalf of foreign X programs.
//
// A foreign program never loads a hook library, so the process that installed
// system-wide hooks calls them for it, from what the X server reports: window
// creation, destruction, moves, showing and hiding, focus changes, and key
// presses while the keyboard focus is in a foreign window (XInput2 raw events,
// translated to WM_CHAR). Such a keystroke cannot be consumed: the X server has
// already delivered it. The hooks run on a thread of their own, never on the
// pump thread, so that a hook that waits for the main thread cannot stop X events.
#pragma once

#include "x11/events.h"

namespace pmx::win::foreign {

// An event about a window of another client, or a raw key event (pump thread).
void observe(const x11::Event &event);
// True for a foreign top-level window destroyed a moment ago: while its WM_DESTROY is
// reported to the hooks it still counts as a child of the desktop, as in PM.
bool recentlyDestroyed(uint32_t window);

// Click-to-activate for foreign windows where no window manager does it: a button press on a
// foreign top-level window raises it and gives it the keyboard focus, as PM does for its frames.
// One PM process on the display (the first that can take the name) does this for all.
void clickToActivate(const x11::Event &event);

} // namespace pmx::win::foreign
