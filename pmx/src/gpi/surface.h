// surface.h - the pixel buffer every PM window and memory bitmap draws into.
//
// A Surface is a client-side backing store: 32-bit 0x00RRGGBB pixels, row 0 at
// the top (X order). PM coordinates (origin lower-left, y up) are converted by
// the GPI code, never by callers of this type.
#pragma once

#include <cstdint>
#include <vector>

namespace pmx {

struct Surface {
    int cx = 0;
    int cy = 0;
    std::vector<uint32_t> px;

    // The largest side of a pixel buffer: a window made bigger than any screen (anyone may
    // resize any X window) keeps the pixels of its top-left 8192 by 8192 only, not gigabytes.
    static constexpr int kMaxSide = 8192;

    void resize(int width, int height, uint32_t fill)
    {
        cx = width < 0 ? 0 : width > kMaxSide ? kMaxSide : width;
        cy = height < 0 ? 0 : height > kMaxSide ? kMaxSide : height;
        px.assign(static_cast<size_t>(cx) * static_cast<size_t>(cy), fill);
    }
    // Pixel at PM position (x, y) from the lower-left corner; nullptr outside.
    uint32_t *at(int x, int y)
    {
        if (x < 0 || y < 0 || x >= cx || y >= cy) return nullptr;
        return &px[static_cast<size_t>(cy - 1 - y) * static_cast<size_t>(cx) + static_cast<size_t>(x)];
    }
};

} // namespace pmx
