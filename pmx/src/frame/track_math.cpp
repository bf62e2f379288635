// track_math.cpp - the geometry of WinTrackRect (see track_math.h).
#include "frame/track_math.h"

#include <algorithm>

namespace pmx::frame {

namespace {

// Works out where a tracked rectangle goes, from its arguments alone and with no state kept
// between calls. Dragging snaps the offset to the grid, applies it to the whole rectangle or to
// the chosen sides, then enforces the boundary and, when sizing, the length limits. Validation
// limits the lengths first and then shifts the result into the boundary. Both axes use the same
// one-dimensional helpers.
LONG snap(LONG d, LONG grid) { return grid > 1 ? d / grid * grid : d; }

// Limits a length to [min, max]; a max of 0 or less means no upper limit.
LONG clampLength(LONG len, LONG min, LONG max)
{
    // The minimum is applied last, so it wins over a smaller maximum: min 50 with max 30 gives 50.
    // A negative length becomes at least 0.
    if (max > 0) len = std::min(len, max);
    return std::max(len, std::max<LONG>(min, 0));
}

// Shifts [lo, hi) so that it lies inside [bLo, bHi) (all of it), or overlaps it by at least keep.
void keepInside(LONG &lo, LONG &hi, LONG bLo, LONG bHi, bool all, LONG keep)
{
    LONG shift = 0;
    if (all) {
        // The low side is checked last and wins when the range is too long: [50, 200) in [0, 100)
        // becomes [0, 150).
        if (hi > bHi) shift = bHi - hi;
        if (lo + shift < bLo) shift = bLo - lo;
    } else {
        // At least one pixel must overlap. With keep 4 and bounds [0, 100), a low end of 98 moves
        // back to 96.
        keep = std::max<LONG>(keep, 1);
        if (lo > bHi - keep) shift = bHi - keep - lo;
        if (hi + shift < bLo + keep) shift = bLo + keep - hi;
    }
    lo += shift;
    hi += shift;
}

// A moving edge stays inside the boundary (all) or keeps keep pixels of the rectangle in it.
LONG clampLowEdge(LONG edge, LONG bLo, LONG bHi, bool all, LONG keep)
{
    // The inner max keeps the limits in order, which std::clamp requires. Without all, the edge
    // may leave on the low side freely.
    return all ? std::clamp(edge, bLo, std::max(bLo, bHi)) : std::min(edge, bHi - std::max<LONG>(keep, 1));
}

LONG clampHighEdge(LONG edge, LONG bLo, LONG bHi, bool all, LONG keep)
{
    return all ? std::clamp(edge, std::min(bLo, bHi), bHi) : std::max(edge, bLo + std::max<LONG>(keep, 1));
}

// An empty or inverted boundary means no limit.
bool hasBoundary(const RECTL &b) { return b.xRight > b.xLeft && b.yTop > b.yBottom; }

} // namespace

RECTL trackedRect(const TRACKINFO &ti, const RECTL &start, ULONG sides, LONG dx, LONG dy)
{
    // Division truncates toward zero: with grid 8, both 17 and -17 lose one pixel, giving 16 and
    // -16.
    if (ti.fs & TF_GRID) {
        dx = snap(dx, ti.cxGrid);
        dy = snap(dy, ti.cyGrid);
    }
    const bool all = (ti.fs & TF_ALLINBOUNDARY) != 0;
    const RECTL &b = ti.rclBoundary;
    RECTL r = start;
    // TF_MOVE shares its bits with the single sides, so only the full set means a move.
    if ((sides & TF_MOVE) == TF_MOVE) {
        r.xLeft += dx;
        r.xRight += dx;
        r.yBottom += dy;
        r.yTop += dy;
        if (hasBoundary(b)) {
            keepInside(r.xLeft, r.xRight, b.xLeft, b.xRight, all, ti.cxBorder);
            keepInside(r.yBottom, r.yTop, b.yBottom, b.yTop, all, ti.cyBorder);
        }
        return r;
    }
    if (sides & TF_LEFT) r.xLeft += dx;
    if (sides & TF_RIGHT) r.xRight += dx;
    if (sides & TF_BOTTOM) r.yBottom += dy;
    if (sides & TF_TOP) r.yTop += dy;
    if (hasBoundary(b)) {
        if (sides & TF_LEFT) r.xLeft = clampLowEdge(r.xLeft, b.xLeft, b.xRight, all, ti.cxBorder);
        if (sides & TF_RIGHT) r.xRight = clampHighEdge(r.xRight, b.xLeft, b.xRight, all, ti.cxBorder);
        if (sides & TF_BOTTOM) r.yBottom = clampLowEdge(r.yBottom, b.yBottom, b.yTop, all, ti.cyBorder);
        if (sides & TF_TOP) r.yTop = clampHighEdge(r.yTop, b.yBottom, b.yTop, all, ti.cyBorder);
    }
    // Length limits come after the boundary, so a minimum size can push the dragged edge back
    // outside it.
    const LONG cx = clampLength(r.xRight - r.xLeft, ti.ptlMinTrackSize.x, ti.ptlMaxTrackSize.x);
    const LONG cy = clampLength(r.yTop - r.yBottom, ti.ptlMinTrackSize.y, ti.ptlMaxTrackSize.y);
    // The edge opposite the dragged one stays put: right 100, left dragged to 80 and minimum 50
    // put left at 50.
    if (sides & TF_LEFT)
        r.xLeft = r.xRight - cx;
    else
        r.xRight = r.xLeft + cx;
    if (sides & TF_BOTTOM)
        r.yBottom = r.yTop - cy;
    else
        r.yTop = r.yBottom + cy;
    return r;
}

RECTL validatedRect(const TRACKINFO &ti, const RECTL &rect)
{
    RECTL r = rect;
    // The lower left corner is fixed while the lengths change; the shift below then keeps those
    // lengths.
    r.xRight = r.xLeft + clampLength(r.xRight - r.xLeft, ti.ptlMinTrackSize.x, ti.ptlMaxTrackSize.x);
    r.yTop = r.yBottom + clampLength(r.yTop - r.yBottom, ti.ptlMinTrackSize.y, ti.ptlMaxTrackSize.y);
    if (hasBoundary(ti.rclBoundary)) {
        const bool all = (ti.fs & TF_ALLINBOUNDARY) != 0;
        keepInside(r.xLeft, r.xRight, ti.rclBoundary.xLeft, ti.rclBoundary.xRight, all, ti.cxBorder);
        keepInside(r.yBottom, r.yTop, ti.rclBoundary.yBottom, ti.rclBoundary.yTop, all, ti.cyBorder);
    }
    return r;
}

POINTL pointerAnchor(const RECTL &r, ULONG sides)
{
    POINTL p{(r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2};
    if ((sides & TF_MOVE) == TF_MOVE) return p;
    if (sides & TF_LEFT) p.x = r.xLeft;
    // Right and top are exclusive, so the last pixel inside is one less: x 100..300 sized by its
    // right side gives 299.
    if (sides & TF_RIGHT) p.x = r.xRight - 1;
    if (sides & TF_BOTTOM) p.y = r.yBottom;
    if (sides & TF_TOP) p.y = r.yTop - 1;
    return p;
}

} // namespace pmx::frame
