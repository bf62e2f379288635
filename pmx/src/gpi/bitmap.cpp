// bitmap.cpp - bitmaps (creating, initialising, selecting into memory DCs,
// deleting) and GpiBitBlt with its raster operations.
#include "gpi/bitmap.h"
#include "gpi/color.h"
#include "gpi/raster.h"
#include "gpi/state.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace pmx::gpi {

namespace {

constexpr ULONG kMaxBitmapSide = 32768;
constexpr ULONG kShortHeader = 16; // cbFix of the form that ends after cBitCount

// Reads one pixel of a PM bitmap row: bottom-up rows padded to 4 bytes,
// 24-bit pixels as blue, green, red; fewer bits index the RGB2 palette.
uint32_t readPixel(const BYTE *rowData, ULONG x, USHORT bitCount, const BYTE *palette, ULONG paletteSize)
{
    auto fromPalette = [&](ULONG index) -> uint32_t {
        if (index >= paletteSize) return 0;
        const BYTE *e = palette + index * 4; // bBlue, bGreen, bRed, fcOptions
        return static_cast<uint32_t>(e[2]) << 16 | static_cast<uint32_t>(e[1]) << 8 | e[0];
    };
    switch (bitCount) {
    case 1: return fromPalette((rowData[x / 8] >> (7 - x % 8)) & 1);
    case 4: return fromPalette((rowData[x / 2] >> (x % 2 ? 0 : 4)) & 0xF);
    case 8: return fromPalette(rowData[x]);
    case 24: {
        const BYTE *p = rowData + x * 3;
        return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
    }
    case 32: {
        const BYTE *p = rowData + x * 4;
        return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
    }
    default: return 0;
    }
}

bool supportedBitCount(USHORT bitCount)
{
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24 || bitCount == 32;
}

// Copies lines [start, start + count) of PM bitmap data described by info into
// the surface. Returns the number of lines set, or -1 for a format it cannot read.
LONG setBits(Surface &surface, LONG start, LONG count, const BYTE *data, const BITMAPINFO2 *info)
{
    if (!data || !info || info->cbFix < kShortHeader) return -1;
    const USHORT bitCount = info->cBitCount;
    if (!supportedBitCount(bitCount) || (info->cbFix > kShortHeader && info->ulCompression != BCA_UNCOMP)) return -1;
    const ULONG width = info->cx;
    const size_t stride = ((static_cast<size_t>(bitCount) * width + 31) / 32) * 4;
    const BYTE *palette = reinterpret_cast<const BYTE *>(info) + info->cbFix;
    ULONG paletteSize = bitCount <= 8 ? (1u << bitCount) : 0;
    if (bitCount <= 8 && info->cbFix >= offsetof(BITMAPINFOHEADER2, cclrImportant) && info->cclrUsed)
        paletteSize = std::min<ULONG>(paletteSize, info->cclrUsed);
    LONG done = 0;
    for (LONG line = 0; line < count; ++line) {
        const LONG y = start + line;
        if (y < 0 || y >= surface.cy) break;
        const BYTE *rowData = data + stride * static_cast<size_t>(line);
        const LONG cx = std::min<LONG>(surface.cx, static_cast<LONG>(width));
        for (LONG x = 0; x < cx; ++x)
            *surface.at(x, y) = readPixel(rowData, static_cast<ULONG>(x), bitCount, palette, paletteSize);
        ++done;
    }
    return done;
}

// Reads a pixel of a canvas's surface by PM coordinates (no clip: a source is
// read wherever it has pixels).
bool sourcePixel(const Surface &s, LONG x, LONG y, uint32_t &out)
{
    if (x < 0 || y < 0 || x >= s.cx || y >= s.cy) return false;
    out = s.px[static_cast<size_t>(s.cy - 1 - y) * static_cast<size_t>(s.cx) + static_cast<size_t>(x)];
    return true;
}

// A straight copy: every pixel of the clip rectangle of to from the pixel of from that lies
// (dx, dy) away, where from has one (PM coordinates, rows copied whole).
void copyRows(Surface &to, const RECTL &clip, const Surface &from, LONG dx, LONG dy)
{
    const LONG x0 = std::max(clip.xLeft, -dx), x1 = std::min(clip.xRight, static_cast<LONG>(from.cx) - dx);
    if (x1 <= x0) return;
    for (LONG y = clip.yBottom; y < clip.yTop; ++y) {
        const LONG sy = y + dy;
        if (sy < 0 || sy >= from.cy) continue;
        uint32_t *out = &to.px[static_cast<size_t>(to.cy - 1 - y) * static_cast<size_t>(to.cx)];
        const uint32_t *in = &from.px[static_cast<size_t>(from.cy - 1 - sy) * static_cast<size_t>(from.cx)];
        for (LONG x = x0; x < x1; ++x) out[x] = in[x + dx] & 0xFFFFFF;
    }
}

bool ropUsesSource(ULONG rop) { return ((rop >> 2) & 0x33) != (rop & 0x33); }
bool ropUsesDest(ULONG rop) { return ((rop >> 1) & 0x55) != (rop & 0x55); }

// The body of GpiBitBlt and GpiWCBitBlt: from (a surface, or none for
// 2 points) into the target PS; points in device coordinates, exclusive
// top/right. The registry must be locked.
LONG blit(PresSpace &target, const pmx::Surface *from, LONG lCount, const POINTL *aptlPoints, ULONG rop)
{
    const bool usesSource = lCount >= 3 && ropUsesSource(rop);
    const bool usesDest = ropUsesDest(rop);
    Canvas to = canvasOf(target);
    if (!to.surface) return GPI_ERROR;
    if (usesSource && !from) return GPI_ERROR;
    uint32_t pattern = 0;
    psColorToRgb(target, target.color, false, pattern);

    // Target rectangle: lower-left and upper-right, top and right excluded.
    POINTL t0 = aptlPoints[0], t1 = aptlPoints[1];
    const bool flipX = t1.x < t0.x, flipY = t1.y < t0.y;
    const RECTL dest{std::min(t0.x, t1.x), std::min(t0.y, t1.y), std::max(t0.x, t1.x), std::max(t0.y, t1.y)};
    Canvas area = clipTo(to, dest);
    if (!area.surface) return GPI_OK;
    const LONG tw = dest.xRight - dest.xLeft, th = dest.yTop - dest.yBottom;

    // Source rectangle: same size (3 points) or stretched (4 points).
    RECTL src{0, 0, tw, th};
    bool srcFlipX = false, srcFlipY = false;
    if (lCount == 3) {
        src = RECTL{aptlPoints[2].x, aptlPoints[2].y, aptlPoints[2].x + tw, aptlPoints[2].y + th};
    } else if (lCount == 4) {
        const POINTL s0 = aptlPoints[2], s1 = aptlPoints[3];
        srcFlipX = s1.x < s0.x;
        srcFlipY = s1.y < s0.y;
        src = RECTL{std::min(s0.x, s1.x), std::min(s0.y, s1.y), std::max(s0.x, s1.x), std::max(s0.y, s1.y)};
    }
    const LONG sw = src.xRight - src.xLeft, sh = src.yTop - src.yBottom;
    if (usesSource && (sw <= 0 || sh <= 0)) return GPI_OK;
    const bool mirrorX = lCount == 4 && (flipX != srcFlipX);
    const bool mirrorY = lCount == 4 && (flipY != srcFlipY);

    // Which source column and row feed a target pixel (nearest neighbour).
    auto sourceCoord = [](LONG t, LONG tStart, LONG tLen, LONG sStart, LONG sLen, bool mirror) -> LONG {
        if (tLen == sLen) return sStart + (mirror ? sLen - 1 - (t - tStart) : t - tStart);
        long long pos = (2LL * (t - tStart) + 1) * sLen / (2LL * tLen);
        if (mirror) pos = sLen - 1 - pos;
        return sStart + static_cast<LONG>(pos);
    };

    // The same surface may be both source and target: read from a copy then.
    pmx::Surface snapshot;
    if (from && from == to.surface) {
        snapshot = *from;
        from = &snapshot;
    }

    const RECTL &c = area.clip;
    if (usesSource && (rop & 0xFF) == ROP_SRCCOPY && tw == sw && th == sh && !mirrorX && !mirrorY) {
        copyRows(*area.surface, c, *from, src.xLeft - dest.xLeft, src.yBottom - dest.yBottom);
        return GPI_OK;
    }
    for (LONG y = c.yBottom; y < c.yTop; ++y) {
        uint32_t *line = &area.surface->px[static_cast<size_t>(area.surface->cy - 1 - y) * static_cast<size_t>(area.surface->cx)];
        const LONG sy = usesSource ? sourceCoord(y, dest.yBottom, th, src.yBottom, sh, mirrorY) : 0;
        for (LONG x = c.xLeft; x < c.xRight; ++x) {
            uint32_t s = 0;
            if (usesSource) {
                const LONG sx = sourceCoord(x, dest.xLeft, tw, src.xLeft, sw, mirrorX);
                if (!sourcePixel(*from, sx, sy, s)) continue;
            }
            line[x] = ropPixel(rop, pattern, s, usesDest ? line[x] : 0);
        }
    }
    return GPI_OK;
}

// Checks the arguments of a bit-block call, finds the source (only when the
// raster operation reads it) and blits. inclusiveTarget: the target corners
// are both inside the rectangle, as with world coordinates. The registry must
// be locked.
template <class FindSource>
LONG blitCall(HPS hpsTarget, LONG lCount, const POINTL *aptlPoints, LONG lRop, bool inclusiveTarget, FindSource findSource)
{
    PresSpace *target = registry().get<PresSpace>(hpsTarget);
    if (!target || !aptlPoints || lCount < 2 || lCount > 4) return GPI_ERROR;
    const ULONG rop = static_cast<ULONG>(lRop) & 0xFF;
    const pmx::Surface *from = nullptr;
    if (lCount >= 3 && ropUsesSource(rop)) {
        from = findSource();
        if (!from) return GPI_ERROR;
    }
    POINTL points[4];
    std::copy(aptlPoints, aptlPoints + lCount, points);
    if (inclusiveTarget) {
        (points[1].x >= points[0].x ? points[1].x : points[0].x) += 1;
        (points[1].y >= points[0].y ? points[1].y : points[0].y) += 1;
    }
    return blit(*target, from, lCount, points, rop);
}

} // namespace

HBITMAP createBitmap(std::shared_ptr<Surface> pixels)
{
    if (!pixels) return NULLHANDLE;
    Bitmap bitmap;
    bitmap.surface = std::move(pixels);
    auto lock = registry().lock();
    return registry().add(std::move(bitmap));
}

std::shared_ptr<Surface> surfaceOfBitmap(HBITMAP hbm)
{
    auto lock = registry().lock();
    Bitmap *bitmap = registry().get<Bitmap>(hbm);
    return bitmap ? bitmap->surface : nullptr;
}

} // namespace pmx::gpi

using namespace pmx::gpi;

extern "C" {

PMX_EXPORT BOOL APIENTRY GpiQueryDeviceBitmapFormats(HPS hps, LONG lCount, PLONG alArray)
{
    auto lock = registry().lock();
    if (!registry().get<PresSpace>(hps) || lCount < 0 || (lCount && !alArray)) return FALSE;
    // One format: one plane of 24 bits. Further pairs repeat it.
    for (LONG i = 0; i < lCount; ++i) alArray[i] = i % 2 ? 24 : 1;
    return TRUE;
}

PMX_EXPORT HBITMAP APIENTRY GpiCreateBitmap(HPS hps, PBITMAPINFOHEADER2 pbmpNew, ULONG flOptions, PBYTE pbInitData,
                                            PBITMAPINFO2 pbmiInfoTable)
{
    auto lock = registry().lock();
    if (!registry().get<PresSpace>(hps) || !pbmpNew || pbmpNew->cbFix < kShortHeader) return GPI_ERROR;
    const ULONG cx = pbmpNew->cx, cy = pbmpNew->cy;
    if (cx == 0 || cy == 0 || cx > kMaxBitmapSide || cy > kMaxBitmapSide) return GPI_ERROR;
    Bitmap bitmap;
    try {
        bitmap.surface = std::make_shared<pmx::Surface>();
        bitmap.surface->resize(static_cast<int>(cx), static_cast<int>(cy), 0);
    } catch (const std::bad_alloc &) {
        return GPI_ERROR;
    }
    bitmap.planes = pbmpNew->cPlanes;
    bitmap.bitCount = pbmpNew->cBitCount;
    if ((flOptions & CBM_INIT) && pbInitData) {
        if (setBits(*bitmap.surface, 0, static_cast<LONG>(cy), pbInitData, pbmiInfoTable) < 0) return GPI_ERROR;
    }
    return registry().add(std::move(bitmap));
}

PMX_EXPORT HBITMAP APIENTRY GpiSetBitmap(HPS hps, HBITMAP hbm)
{
    auto lock = registry().lock();
    PresSpace *ps = registry().get<PresSpace>(hps);
    DeviceContext *dc = ps ? registry().get<DeviceContext>(ps->hdc) : nullptr;
    if (!dc) return HBM_ERROR;
    Bitmap *bitmap = nullptr;
    if (hbm != NULLHANDLE) {
        bitmap = registry().get<Bitmap>(hbm);
        if (!bitmap || (bitmap->selectedIn != NULLHANDLE && bitmap->selectedIn != ps->hdc)) return HBM_ERROR;
    }
    const HBITMAP previous = dc->bitmap;
    if (Bitmap *old = registry().get<Bitmap>(previous)) old->selectedIn = NULLHANDLE;
    dc->bitmap = hbm;
    if (bitmap) bitmap->selectedIn = ps->hdc;
    return previous;
}

PMX_EXPORT BOOL APIENTRY GpiDeleteBitmap(HBITMAP hbm)
{
    auto lock = registry().lock();
    Bitmap *bitmap = registry().get<Bitmap>(hbm);
    if (!bitmap || bitmap->selectedIn != NULLHANDLE) return FALSE;
    registry().remove(hbm);
    return TRUE;
}

PMX_EXPORT LONG APIENTRY GpiSetBitmapBits(HPS hps, LONG lScanStart, LONG lScans, PBYTE pbBuffer,
                                          PBITMAPINFO2 pbmiInfoTable)
{
    auto lock = registry().lock();
    PresSpace *ps = findPS(hps);
    Bitmap *bitmap = ps ? selectedBitmap(*ps) : nullptr;
    if (!bitmap || lScanStart < 0 || lScans < 0) return GPI_ALTERROR;
    const LONG done = setBits(*bitmap->surface, lScanStart, lScans, pbBuffer, pbmiInfoTable);
    return done < 0 ? GPI_ALTERROR : done;
}

PMX_EXPORT LONG APIENTRY GpiBitBlt(HPS hpsTarget, HPS hpsSource, LONG lCount, PPOINTL aptlPoints, LONG lRop,
                                   ULONG /*flOptions*/)
{
    auto lock = registry().lock();
    return blitCall(hpsTarget, lCount, aptlPoints, lRop, false, [&]() -> const pmx::Surface * {
        PresSpace *source = registry().get<PresSpace>(hpsSource);
        return source ? canvasOf(*source).surface : nullptr;
    });
}

PMX_EXPORT LONG APIENTRY GpiWCBitBlt(HPS hpsTarget, HBITMAP hbmSource, LONG lCount, PPOINTL aptlPoints, LONG lRop,
                                     ULONG /*flOptions*/)
{
    auto lock = registry().lock();
    return blitCall(hpsTarget, lCount, aptlPoints, lRop, true, [&]() -> const pmx::Surface * {
        Bitmap *bitmap = registry().get<Bitmap>(hbmSource);
        return bitmap ? bitmap->surface.get() : nullptr;
    });
}

} // extern "C"
