// outline.h - the rectangle WinTrackRect shows while the user tracks.
//
// Four thin override-redirect windows of pmx's own (never listed, never moved
// by anyone) form the outline on top of everything, drawn in a black and white
// halftone that shows on any background. PM draws this frame with XOR into the
// screen; X gives a client no such access to other windows, so the outline is
// a set of windows instead. The top edge also serves as the window that holds
// the pointer and keyboard grabs during tracking.
#pragma once

#include <os2.h>

namespace pmx::frame {

class TrackOutline {
public:
    // Edges of cx x cy pixels; created hidden, on the calling thread's queue.
    TrackOutline(LONG cx, LONG cy);
    ~TrackOutline();
    TrackOutline(const TrackOutline &) = delete;
    TrackOutline &operator=(const TrackOutline &) = delete;

    // Shows the outline around r (PM screen coordinates).
    void show(const RECTL &r);
    // The window that takes the grabs (0 when the outline could not be created).
    HWND grabWindow() const { return edges_[0]; }

private:
    LONG cx_, cy_;
    HWND edges_[4] = {};
};

} // namespace pmx::frame
