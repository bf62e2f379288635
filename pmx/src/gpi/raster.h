// raster.h - pixel operations on a canvas: foreground mixes, raster
// operations, rectangles, lines and coverage blending. Everything is clipped
// to the canvas; coordinates are PM pixels (origin lower-left, y up).
#pragma once

#include "gpi/state.h"

#include <cstdint>

namespace pmx::gpi {

// A foreground mix (FM_*) of colour src onto pixel dst. FM_DEFAULT overpaints.
uint32_t mixPixel(LONG mix, uint32_t src, uint32_t dst);

// A raster operation (ROP_*: a truth table over pattern, source and
// destination bits) applied to one pixel.
uint32_t ropPixel(ULONG rop, uint32_t pattern, uint32_t source, uint32_t dest);

// The canvas narrowed to r (exclusive top/right); surface becomes nullptr if
// nothing is left.
Canvas clipTo(const Canvas &canvas, const RECTL &r);

// Fills r (exclusive top/right) with rgb under mix.
void fillRect(const Canvas &canvas, const RECTL &r, uint32_t rgb, LONG mix);

// One pixel under mix.
void plot(const Canvas &canvas, LONG x, LONG y, uint32_t rgb, LONG mix);

// A one-pixel line from a to b, both end points drawn unless skipFirst (which
// keeps a shared vertex of a polyline from being mixed twice).
void drawLine(const Canvas &canvas, POINTL a, POINTL b, uint32_t rgb, LONG mix, bool skipFirst);

// The outline of the box between two corners, both included, each pixel once.
void drawBoxOutline(const Canvas &canvas, POINTL a, POINTL b, uint32_t rgb, LONG mix);

// Paints rgb onto the pixel at coverage/255: blended under overpaint, mixed
// where the coverage is at least half under any other mix.
void blendPixel(const Canvas &canvas, LONG x, LONG y, uint32_t rgb, unsigned coverage, LONG mix);

} // namespace pmx::gpi
