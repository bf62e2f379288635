// track_math.h - the geometry of WinTrackRect, free of any window or input.
//
// Given the rectangle at the start of tracking and how far the pointer has
// moved since, these compute the tracked rectangle under the TRACKINFO rules:
// moved sides, grid, minimum and maximum size, and the boundary (the whole
// rectangle inside with TF_ALLINBOUNDARY, else at least cxBorder x cyBorder of
// it).
#pragma once

#include <os2.h>

namespace pmx::frame {

// The rectangle after the pointer moved by (dx, dy) from where tracking of start began.
// sides is the TF_LEFT/TOP/RIGHT/BOTTOM set being tracked (TF_MOVE: all of them).
RECTL trackedRect(const TRACKINFO &ti, const RECTL &start, ULONG sides, LONG dx, LONG dy);
// rclTrack made to obey the size limits and the boundary (TF_VALIDATETRACKRECT).
RECTL validatedRect(const TRACKINFO &ti, const RECTL &rect);
// The point where TF_SETPOINTERPOS puts the pointer for these sides of rect.
POINTL pointerAnchor(const RECTL &rect, ULONG sides);

} // namespace pmx::frame
