// Client image reading: root window pixels through GetImage (ZPixmap), decoded with the root
// visual's masks, and PNG screenshots written with libpng.
#include "harness.h"

#include <png.h>
#include <xcb/xcb.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace pmx::testing {

namespace {

// Bits per pixel of ZPixmap images of the given depth.
int bitsPerPixel(const xcb_setup_t* setup, uint8_t depth)
{
    // The server lists one format for each depth, and the storage size can exceed the depth: depth
    // 24 is commonly stored in 32 bits.
    auto it = xcb_setup_pixmap_formats_iterator(setup);
    for (; it.rem; xcb_format_next(&it))
        if (it.data->depth == depth)
            return it.data->bits_per_pixel;
    // An unlisted depth gives 0, which pixels() turns down along with the other sizes it cannot
    // decode.
    return 0;
}

// Searches the visuals of every depth, since the screen names its root visual by id only. The
// result points into the connection's setup data, so it must not be freed and lives as long as the
// connection.
const xcb_visualtype_t* rootVisual(const xcb_screen_t* screen)
{
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d))
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->visual_id == screen->root_visual)
                return v.data;
    return nullptr;
}

// Scales the bits of value under mask to 0..255.
uint32_t channel(uint32_t value, uint32_t mask)
{
    // A zero mask would make the shift below 32 bits wide and the divisor 0.
    if (!mask)
        return 0;
    int shift = std::countr_zero(mask);
    uint32_t max = mask >> shift;
    // With mask 0xff00 and value 0x123456 this gives 0x34 unchanged. A 10-bit channel has max
    // 1023, so 512 becomes 127.
    return ((value & mask) >> shift) * 255 / max;
}

}  // namespace

// An empty result means failure. The rectangle has to lie inside the root window, or the server
// answers GetImage with an error and no reply.
std::vector<uint32_t> Client::pixels(int x, int y, int w, int h)
{
    const xcb_setup_t* setup = xcb_get_setup(conn_);
    // Starts with the first screen, then switches to the one whose root this client uses.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    for (auto it = xcb_setup_roots_iterator(setup); it.rem; xcb_screen_next(&it))
        if (it.data->root == root_)
            screen = it.data;
    const xcb_visualtype_t* visual = rootVisual(screen);
    xcb_generic_error_t* error = nullptr;
    auto* reply = xcb_get_image_reply(
        conn_,
        xcb_get_image(conn_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, static_cast<int16_t>(x),
                      static_cast<int16_t>(y), static_cast<uint16_t>(w), static_cast<uint16_t>(h),
                      0xffffffff),
        &error);
    std::free(error);
    if (!reply || !visual)
        return {};
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> guard(reply, &std::free);
    const int bpp = bitsPerPixel(setup, reply->depth);
    // The loop below assembles pixels from three or four whole bytes.
    if (bpp != 24 && bpp != 32)
        return {};
    const int bytes = bpp / 8;
    const int pad = setup->bitmap_format_scanline_pad;
    // Rows are padded to the server's scanline unit: 5 pixels of 24 bits with a pad of 32 fill 15
    // bytes but occupy 16.
    const int stride = ((w * bpp + pad - 1) / pad) * pad / 8;
    const uint8_t* data = xcb_get_image_data(reply);
    // Checked before any pixel is read, so the loops stay inside the reply.
    if (xcb_get_image_data_length(reply) < stride * h)
        return {};
    const bool msb = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    std::vector<uint32_t> result(static_cast<size_t>(w) * h);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const uint8_t* p = data + row * stride + col * bytes;
            uint32_t v = 0;
            // Least significant byte first, the bytes 56 34 12 00 become 0x00123456; in the other
            // order the first byte is shifted furthest.
            for (int b = 0; b < bytes; ++b)
                v |= uint32_t(p[b]) << (8 * (msb ? bytes - 1 - b : b));
            result[static_cast<size_t>(row) * w + col] =
                channel(v, visual->red_mask) << 16 | channel(v, visual->green_mask) << 8 |
                channel(v, visual->blue_mask);
        }
    return result;
}

uint32_t Client::pixel(int x, int y)
{
    auto p = pixels(x, y, 1, 1);
    // A failed read gives 0, the same value as a black pixel.
    return p.empty() ? 0 : p.front();
}

bool Client::screenshot(const std::string& path)
{
    const int w = width_, h = height_;
    // Read before the file is opened, so a failed capture leaves an existing file at path
    // untouched.
    auto image = pixels(0, 0, w, h);
    if (image.empty())
        return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_byte> row(static_cast<size_t>(w) * 3);
    volatile bool ok = false;  // survives png's longjmp
    // A libpng error jumps back here with a nonzero value, which skips the block and leaves ok
    // false. The vectors are built before this point, so the jump passes over no destructor.
    if (png && info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                uint32_t p = image[static_cast<size_t>(y) * w + x];
                row[x * 3] = static_cast<png_byte>(p >> 16);
                row[x * 3 + 1] = static_cast<png_byte>(p >> 8);
                row[x * 3 + 2] = static_cast<png_byte>(p);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    // Closing comes first in the condition so that it happens even after a PNG error. It also
    // flushes buffered data, so a full disk may show up only here.
    const bool written = (std::fclose(file) == 0) && ok;
    // No truncated PNG is left behind.
    if (!written)
        std::remove(path.c_str());
    return written;
}

}  // namespace pmx::testing
