// bell.h - the X display's bell, for DosBeep.
#pragma once

namespace pmx::x11 {

// Rings the bell of the X display named by $DISPLAY at pitch Hz for
// durationMs milliseconds (an XKB bell, seen by clients as XkbBellNotify),
// and leaves the server's default bell pitch and duration as they were.
// Returns once the server has taken the request; false when there is no
// usable display.
bool ringBell(int pitch, int durationMs);

} // namespace pmx::x11
