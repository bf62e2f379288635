// raster.cpp - pixel operations on a canvas (see raster.h).
#include "gpi/raster.h"

#include <algorithm>
#include <cstdlib>

namespace pmx::gpi {

namespace {

// Pixels keep their top byte zero. The complementing operations below set those bits, so results
// are masked before they are stored.
constexpr uint32_t kRgbMask = 0xFFFFFF;

// Converts y-up PM rows to the top-down buffer: with cy 10, y 0 is buffer row 9 and y 9 is row 0.
// The surface must exist and y must lie in 0 to cy - 1, because nothing is checked here.
uint32_t *row(const Canvas &canvas, LONG y)
{
    return &canvas.surface->px[static_cast<size_t>(canvas.surface->cy - 1 - y) * static_cast<size_t>(canvas.surface->cx)];
}

// Right and top edges are exclusive. For a canvas from canvasOf() the clip lies within the
// surface, so a point that passes can be indexed without another check.
bool inside(const Canvas &canvas, LONG x, LONG y)
{
    const RECTL &c = canvas.clip;
    return canvas.surface && x >= c.xLeft && x < c.xRight && y >= c.yBottom && y < c.yTop;
}

} // namespace

// Works on whole pixels bit by bit: FM_OR of 0xFF0000 onto 0x0000FF gives 0xFF00FF. An unlisted
// mix value overpaints.
uint32_t mixPixel(LONG mix, uint32_t s, uint32_t d)
{
    uint32_t r;
    switch (mix) {
    case FM_OR: r = s | d; break;
    case FM_XOR: r = s ^ d; break;
    case FM_LEAVEALONE: r = d; break;
    case FM_AND: r = s & d; break;
    case FM_SUBTRACT: r = ~s & d; break;
    case FM_MASKSRCNOT: r = s & ~d; break;
    case FM_ZERO: r = 0; break;
    case FM_NOTMERGESRC: r = ~(s | d); break;
    case FM_NOTXORSRC: r = ~(s ^ d); break;
    case FM_INVERT: r = ~d; break;
    case FM_MERGESRCNOT: r = s | ~d; break;
    case FM_NOTCOPYSRC: r = ~s; break;
    case FM_MERGENOTSRC: r = ~s | d; break;
    case FM_NOTMASKSRC: r = ~(s & d); break;
    case FM_ONE: r = kRgbMask; break;
    default: r = s; break; // FM_DEFAULT, FM_OVERPAINT
    }
    return r & kRgbMask;
}

uint32_t ropPixel(ULONG rop, uint32_t p, uint32_t s, uint32_t d)
{
    switch (rop & 0xFF) {
    case ROP_SRCCOPY: return s & kRgbMask;
    case ROP_PATCOPY: return p & kRgbMask;
    case ROP_ZERO: return 0;
    case ROP_ONE: return kRgbMask;
    default: break;
    }
    // Bit n of the code is the result for pattern, source and destination bits
    // (n >> 2) & 1, (n >> 1) & 1 and n & 1.
    uint32_t r = 0;
    // ORs together one term per set bit of the code, each selecting the positions where p, s and d
    // have that combination. Code 0x66 has bits 1, 2, 5 and 6 set: the pattern drops out and the
    // result is s ^ d.
    for (unsigned n = 0; n < 8; ++n) {
        if (!(rop & (1u << n))) continue;
        r |= ((n & 4) ? p : ~p) & ((n & 2) ? s : ~s) & ((n & 1) ? d : ~d);
    }
    return r & kRgbMask;
}

Canvas clipTo(const Canvas &canvas, const RECTL &r)
{
    Canvas out = canvas;
    if (!out.surface) return out;
    RECTL &c = out.clip;
    c.xLeft = std::max(c.xLeft, r.xLeft);
    c.yBottom = std::max(c.yBottom, r.yBottom);
    c.xRight = std::min(c.xRight, r.xRight);
    c.yTop = std::min(c.yTop, r.yTop);
    // An empty intersection is reported through the null surface, so callers need to test just
    // that and not the rectangle.
    if (c.xRight <= c.xLeft || c.yTop <= c.yBottom) out.surface = nullptr;
    return out;
}

void fillRect(const Canvas &canvas, const RECTL &r, uint32_t rgb, LONG mix)
{
    Canvas area = clipTo(canvas, r);
    if (!area.surface || mix == FM_LEAVEALONE) return;
    const RECTL &c = area.clip;
    for (LONG y = c.yBottom; y < c.yTop; ++y) {
        uint32_t *line = row(area, y);
        if (mix == FM_OVERPAINT || mix == FM_DEFAULT) {
            // Overpainting does not depend on the old pixels, so the row is filled without reading
            // them.
            std::fill(line + c.xLeft, line + c.xRight, rgb & kRgbMask);
        } else {
            for (LONG x = c.xLeft; x < c.xRight; ++x) line[x] = mixPixel(mix, rgb, line[x]);
        }
    }
}

void plot(const Canvas &canvas, LONG x, LONG y, uint32_t rgb, LONG mix)
{
    if (!inside(canvas, x, y)) return;
    uint32_t &px = row(canvas, y)[x];
    px = mixPixel(mix, rgb, px);
}

void drawLine(const Canvas &canvas, POINTL a, POINTL b, uint32_t rgb, LONG mix, bool skipFirst)
{
    if (!canvas.surface) return;
    // Bresenham over 64-bit values, so far-away end points cannot overflow.
    long long x = a.x, y = a.y;
    const long long dx = std::llabs(static_cast<long long>(b.x) - a.x);
    const long long dy = -std::llabs(static_cast<long long>(b.y) - a.y);
    const int sx = a.x < b.x ? 1 : -1;
    const int sy = a.y < b.y ? 1 : -1;
    // dx is positive or zero and dy negative or zero; err tells which axis is due a step. From
    // (0,0) to (3,1), err starts at 2 and the pixels are (0,0), (1,0), (2,1) and (3,1).
    long long err = dx + dy;
    bool first = true;
    for (;;) {
        // x and y stay between the end points, so the casts back to LONG lose nothing. Clipping is
        // done by plot() pixel by pixel, which means the loop also walks the part of a line
        // outside the clip.
        if (!(first && skipFirst)) plot(canvas, static_cast<LONG>(x), static_cast<LONG>(y), rgb, mix);
        first = false;
        if (x == b.x && y == b.y) break;
        const long long e2 = 2 * err;
        if (e2 >= dy) { err += dy; x += sx; }
        if (e2 <= dx) { err += dx; y += sy; }
    }
}

void drawBoxOutline(const Canvas &canvas, POINTL a, POINTL b, uint32_t rgb, LONG mix)
{
    // The + 1 terms below turn inclusive corners into fillRect()'s exclusive edges. The early
    // returns and the last test keep one-row, two-row and one-column boxes from mixing a pixel
    // twice, which under FM_XOR would erase it again.
    const LONG left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const LONG bottom = std::min(a.y, b.y), top = std::max(a.y, b.y);
    // Bottom and top rows in full, then the two sides between them.
    fillRect(canvas, RECTL{left, bottom, right + 1, bottom + 1}, rgb, mix);
    if (top == bottom) return;
    fillRect(canvas, RECTL{left, top, right + 1, top + 1}, rgb, mix);
    if (top - bottom < 2) return;
    fillRect(canvas, RECTL{left, bottom + 1, left + 1, top}, rgb, mix);
    if (right != left) fillRect(canvas, RECTL{right, bottom + 1, right + 1, top}, rgb, mix);
}

void blendPixel(const Canvas &canvas, LONG x, LONG y, uint32_t rgb, unsigned coverage, LONG mix)
{
    if (coverage == 0 || !inside(canvas, x, y)) return;
    uint32_t &px = row(canvas, y)[x];
    // Bitwise mixes have no halfway result, so partial coverage becomes a yes or no at 128.
    if (mix != FM_OVERPAINT && mix != FM_DEFAULT) {
        if (coverage >= 128) px = mixPixel(mix, rgb, px);
        return;
    }
    if (coverage >= 255) {
        px = rgb & kRgbMask;
        return;
    }
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const unsigned s = (rgb >> shift) & 0xFF, d = (px >> shift) & 0xFF;
        // Weights sum to 255 and 127 rounds to nearest: s 255 over d 0 at coverage 128 gives 32767
        // / 255 = 128. The result cannot exceed 255, so no channel spills into the next. Coverage
        // is below 255 here, which keeps 255 - coverage from wrapping.
        const unsigned v = (s * coverage + d * (255 - coverage) + 127) / 255;
        out |= v << shift;
    }
    px = out;
}

} // namespace pmx::gpi
