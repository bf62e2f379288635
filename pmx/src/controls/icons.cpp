// icons.cpp - icon drawing (alpha-blended into a PS's pixels) and the system icons, which are
// drawn here once per process: a blue disc with "i", a blue disc with "?", a yellow
// triangle with "!" and a red disc with "X".
#include "controls/icons.h"

#include "gpi/fonts.h"
#include "gpi/window_ps.h"
#include "res/resources.h"

#include <cmath>
#include <functional>
#include <mutex>

namespace pmx::controls {

namespace {

// Mixes src into dst channel by channel, with alpha from 0 to 255 as the weight of src. The top
// byte of the result is zero, so put sets its own alpha afterwards. Example: a channel of 0 under
// one of 255 at alpha 127 gives 127.
uint32_t blend(uint32_t dst, uint32_t src, unsigned alpha)
{
    // The mask also strips the alpha byte that drawIcon leaves in src.
    if (alpha >= 255) return src & 0xFFFFFF;
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const unsigned d = (dst >> shift) & 0xFF, s = (src >> shift) & 0xFF;
        out |= ((s * alpha + d * (255 - alpha)) / 255) << shift;
    }
    return out;
}

// An ARGB image being drawn, top row first.
struct Canvas {
    int size;
    std::vector<uint32_t> px;
    explicit Canvas(int n) : size(n), px(static_cast<size_t>(n) * static_cast<size_t>(n), 0) {}

    // Paints every pixel by the coverage of a shape (4x4 samples per pixel).
    void shape(const std::function<bool(double, double)> &inside, uint32_t rgb)
    {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // The samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel each way. 8 hits of 16
                // become alpha 127 and 16 hits become 255, which smooths round and slanted edges.
                int hits = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        if (inside(x + (sx + 0.5) / 4.0, y + (sy + 0.5) / 4.0)) ++hits;
                if (hits) put(x, y, rgb, static_cast<unsigned>(hits * 255 / 16));
            }
    }

    // Lays a colour over one pixel without a range check: x and y must lie in 0 to size - 1, which
    // the loops of shape ensure and character tests first.
    void put(int x, int y, uint32_t rgb, unsigned alpha)
    {
        uint32_t &p = px[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)];
        const unsigned a = p >> 24;
        // An untouched pixel takes the colour whole. Mixing it with the zero pixel would darken
        // the rim, and the coverage already goes into the alpha.
        const uint32_t color = a ? blend(p, rgb, alpha) : (rgb & 0xFFFFFF);
        // Layers add up without passing 255: alpha 127 over 127 gives 127 + 63 = 190.
        const unsigned outA = a + alpha * (255 - a) / 255;
        p = (static_cast<uint32_t>(std::min(outA, 255u)) << 24) | color;
    }

    // One bold character centred on the image, its centre moved down by dy pels.
    void character(char32_t c, uint32_t rgb, int lineHeight, int dy)
    {
        gpi::FontSpec want;
        want.face = "Helv";
        want.maxBaselineExt = lineHeight;
        want.bold = true;
        const gpi::Font *font = gpi::findFont(want);
        std::u32string text(1, c);
        auto glyphs = font->glyphs(text);
        if (glyphs.empty() || !glyphs[0]) return;
        const gpi::Glyph &g = *glyphs[0];
        const int x0 = (size - g.width) / 2, y0 = (size - g.height) / 2 + dy;
        for (int r = 0; r < g.height; ++r)
            for (int col = 0; col < g.width; ++col) {
                const int x = x0 + col, y = y0 + r;
                const unsigned a = g.coverage[static_cast<size_t>(r) * static_cast<size_t>(g.width) + static_cast<size_t>(col)];
                if (a && x >= 0 && y >= 0 && x < size && y < size) put(x, y, rgb, a);
            }
    }
};

// Paints back to front: a dark shape, the same shape 1.5 pels smaller in the main colour, which
// leaves the dark rim as an outline, then the character. Another sptr gives a fully transparent
// image.
res::IconImage makeIcon(LONG sptr, int n)
{
    Canvas c(n);
    const double mid = n / 2.0, radius = n / 2.0 - 1.0;
    auto disc = [&](double r) { return [=](double x, double y) { return std::hypot(x - mid, y - mid) <= r; }; };
    switch (sptr) {
    case SPTR_ICONINFORMATION:
    case SPTR_ICONQUESTION:
        c.shape(disc(radius), 0x103C90);
        c.shape(disc(radius - 1.5), 0x2E6FD6);
        c.character(sptr == SPTR_ICONINFORMATION ? U'i' : U'?', 0xFFFFFF, n * 3 / 4, 0);
        break;
    case SPTR_ICONWARNING: {
        // A triangle standing on its base: apex at the top middle.
        auto triangle = [&](double inset) {
            return [=](double x, double y) {
                // The apex moves in by more than the base, since the slanted sides meet there at a
                // sharp angle. For n = 32, inset 0 spans 2 to 30 and inset 1.5 spans 4.7 to 28.5.
                const double top = 2.0 + inset * 1.8, bottom = n - 2.0 - inset;
                if (y < top || y > bottom) return false;
                const double half = (y - top) / (bottom - top) * (n / 2.0 - 1.5 - inset);
                return std::abs(x - mid) <= half;
            };
        };
        c.shape(triangle(0), 0x000000);
        c.shape(triangle(1.5), 0xF4D21E);
        c.character(U'!', 0x000000, n * 5 / 8, n / 10);
        break;
    }
    case SPTR_ICONERROR:
        c.shape(disc(radius), 0x800000);
        c.shape(disc(radius - 1.5), 0xD42020);
        c.character(U'X', 0xFFFFFF, n * 2 / 3, 0);
        break;
    default:
        break;
    }
    res::IconImage image;
    image.cx = n;
    image.cy = n;
    image.pixels = std::move(c.px);
    return image;
}

// The four system icons of the process, made on first use.
class SystemIcons {
public:
    HPOINTER get(LONG sptr)
    {
        // Relies on the four ids being consecutive from SPTR_ICONINFORMATION on.
        const int slot = sptr - SPTR_ICONINFORMATION;
        if (slot < 0 || slot >= 4) return NULLHANDLE;
        // Held while the icon is made, so two threads can't both create the same one.
        std::lock_guard lock(mutex_);
        if (!icons_[slot]) {
            LONG n = WinQuerySysValue(HWND_DESKTOP, SV_CXICON);
            icons_[slot] = res::createPointer(makeIcon(sptr, n > 0 ? static_cast<int>(n) : 32));
        }
        return icons_[slot];
    }

private:
    std::mutex mutex_;
    HPOINTER icons_[4] = {};
};

SystemIcons &systemIcons()
{
    // Never deleted, so the icons and the mutex outlast the destruction of static objects at exit.
    static SystemIcons *icons = new SystemIcons;
    return *icons;
}

} // namespace

HPOINTER systemIcon(LONG sptr) { return systemIcons().get(sptr); }

SIZEL iconSize(HPOINTER hptr)
{
    auto image = res::iconPixels(hptr);
    if (!image) return SIZEL{0, 0};
    return SIZEL{image->cx, image->cy};
}

bool drawIcon(HPS hps, HPOINTER hptr, LONG x, LONG y)
{
    auto image = res::iconPixels(hptr);
    Surface *surface = gpi::surfaceOfPS(hps);
    if (!image || !surface) return false;
    for (LONG row = 0; row < image->cy; ++row) {
        // With y = 10 and cy = 32, row 0 lands at 41 and row 31 at 10.
        const LONG py = y + image->cy - 1 - row; // top row first in the image
        for (LONG col = 0; col < image->cx; ++col) {
            const uint32_t argb = image->pixels[static_cast<size_t>(row * image->cx + col)];
            const unsigned alpha = argb >> 24;
            if (!alpha) continue;
            // A null from at skips just this pixel, so the rest of the icon is still drawn.
            if (uint32_t *p = surface->at(static_cast<int>(x + col), static_cast<int>(py))) *p = blend(*p, argb, alpha);
        }
    }
    return true;
}

} // namespace pmx::controls
