// offscreen_probe.h - whether the display's window manager lets a window go beyond the screen.
//
// Some window managers keep every window at least partly on the screen: a move beyond an edge
// ends at the edge. A pager cannot page under such a manager by moving windows. The probe asks
// the manager itself: a small window of its own, on a connection of its own (so that none of
// its events reach the process's pump), mapped as an ordinary undecorated window that takes no
// focus and is not listed, asked (a configure request, as any program moves its window) to go
// one screen width to the left, and watched until it is off the screen or comes to rest
// somewhere else. It is destroyed before the probe returns.
#pragma once

#include <optional>
#include <string>

namespace pmx::x11 {

// True when the probe window went off the screen as asked, false when the manager kept it on
// the screen (or put it elsewhere), nullopt when the display cannot be opened or the manager
// did not answer within timeoutMs.
std::optional<bool> probeOffScreenMoves(const std::string &display, int timeoutMs);

} // namespace pmx::x11
