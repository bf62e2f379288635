// image.cpp - copying pixels of a window's backing store to its X window (see display.h).
#include "x11/display.h"

#include "gpi/surface.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace pmx::x11 {

void Display::putImage(uint32_t window, const Surface &surface, int x, int y, int width, int height)
{
    x = std::max(x, 0);
    y = std::max(y, 0);
    width = std::min(width, surface.cx - x);
    height = std::min(height, surface.cy - y);
    if (width <= 0 || height <= 0) return;
    std::lock_guard lock(putMutex_);
    xcb_gcontext_t gc = xcb_generate_id(conn_);
    xcb_create_gc(conn_, gc, window, 0, nullptr);
    // Split into bands that fit one request.
    const uint32_t rowBytes = static_cast<uint32_t>(width) * 4;
    const uint32_t budget = maxRequestBytes_ > 1024 ? maxRequestBytes_ - 1024 : 65536;
    int bandRows = std::max<int>(1, static_cast<int>(budget / rowBytes));
    std::vector<uint32_t> band;
    for (int row = y; row < y + height; row += bandRows) {
        int rows = std::min(bandRows, y + height - row);
        band.resize(static_cast<size_t>(rows) * width);
        for (int r = 0; r < rows; ++r)
            std::memcpy(&band[static_cast<size_t>(r) * width],
                        &surface.px[static_cast<size_t>(row + r) * surface.cx + x], rowBytes);
        xcb_put_image(conn_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc, static_cast<uint16_t>(width),
                      static_cast<uint16_t>(rows), static_cast<int16_t>(x), static_cast<int16_t>(row), 0,
                      rootDepth_, static_cast<uint32_t>(band.size() * 4),
                      reinterpret_cast<const uint8_t *>(band.data()));
    }
    xcb_free_gc(conn_, gc);
}

} // namespace pmx::x11
