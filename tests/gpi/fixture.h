// fixture.h - a memory DC, PS and bitmap to draw into and probe, for the GPI tests.
#pragma once

#include "os2.h"
#include "gpi/surface.h"
#include "gpi/window_ps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace gpitest {

// A bitmap header for cx by cy pixels of one plane and bitCount bits.
inline BITMAPINFOHEADER2 bitmapHeader(ULONG cx, ULONG cy, USHORT bitCount = 24, ULONG cbFix = sizeof(BITMAPINFOHEADER2))
{
    BITMAPINFOHEADER2 header{};
    header.cbFix = cbFix;
    header.cx = cx;
    header.cy = cy;
    header.cPlanes = 1;
    header.cBitCount = bitCount;
    return header;
}

// A white memory bitmap of cx by cy pixels selected into a PS, as a PM
// program sets one up.
class MemoryCanvas {
public:
    MemoryCanvas(LONG cx, LONG cy)
    {
        hdc = DevOpenDC(0, OD_MEMORY, const_cast<PSZ>("*"), 0, nullptr, NULLHANDLE);
        SIZEL size{0, 0};
        hps = GpiCreatePS(0, hdc, &size, PU_PELS | GPIF_DEFAULT | GPIT_MICRO | GPIA_ASSOC);
        BITMAPINFOHEADER2 header = bitmapHeader(static_cast<ULONG>(cx), static_cast<ULONG>(cy));
        hbm = GpiCreateBitmap(hps, &header, 0, nullptr, nullptr);
        GpiSetBitmap(hps, hbm);
        GpiErase(hps);
    }
    ~MemoryCanvas()
    {
        GpiSetBitmap(hps, NULLHANDLE);
        GpiDeleteBitmap(hbm);
        GpiDestroyPS(hps);
        DevCloseDC(hdc);
    }
    MemoryCanvas(const MemoryCanvas &) = delete;
    MemoryCanvas &operator=(const MemoryCanvas &) = delete;

    pmx::Surface &surface() const { return *pmx::gpi::surfaceOfPS(hps); }
    // The pixel at PM position (x, y); 0xFF000000 outside the bitmap.
    uint32_t pixel(LONG x, LONG y) const
    {
        uint32_t *p = surface().at(x, y);
        return p ? *p : 0xFF000000u;
    }
    // How many pixels of the bitmap have this colour.
    int count(uint32_t rgb) const
    {
        int n = 0;
        for (uint32_t p : surface().px) n += p == rgb;
        return n;
    }
    // The smallest rectangle (exclusive top/right) holding every pixel that is
    // not `background`; all zero if there is none.
    RECTL extent(uint32_t background) const
    {
        RECTL r{0, 0, 0, 0};
        bool any = false;
        for (LONG y = 0; y < surface().cy; ++y)
            for (LONG x = 0; x < surface().cx; ++x) {
                if (pixel(x, y) == background) continue;
                if (!any) r = RECTL{x, y, x + 1, y + 1};
                r.xLeft = std::min(r.xLeft, x);
                r.yBottom = std::min(r.yBottom, y);
                r.xRight = std::max(r.xRight, x + 1);
                r.yTop = std::max(r.yTop, y + 1);
                any = true;
            }
        return r;
    }

    HDC hdc = NULLHANDLE;
    HPS hps = NULLHANDLE;
    HBITMAP hbm = NULLHANDLE;
};

inline std::string describe(const RECTL &r)
{
    return "(" + std::to_string(r.xLeft) + "," + std::to_string(r.yBottom) + ")-(" + std::to_string(r.xRight) + "," +
           std::to_string(r.yTop) + ")";
}

inline bool sameRect(const RECTL &a, const RECTL &b)
{
    return a.xLeft == b.xLeft && a.yBottom == b.yBottom && a.xRight == b.xRight && a.yTop == b.yTop;
}

} // namespace gpitest
