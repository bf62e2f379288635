// ps.cpp - device contexts and presentation spaces: memory DCs, their
// capabilities, creating, associating and destroying PSs, window PSs and
// GpiErase.
#include "gpi/color.h"
#include "gpi/raster.h"
#include "gpi/state.h"
#include "gpi/window_ps.h"

#include <cstring>

namespace pmx::gpi {

namespace {

// 96 / 0.0254 gives 3779.5 pels per metre, rounded up here.
constexpr LONG kPelsPerMetre = 3780; // 96 dots per inch

// Detaches a memory PS from its DC, deselecting the DC's bitmap.
void dissociate(PresSpace &ps)
{
    // Call with the registry locked. A PS without a DC holds NULLHANDLE, which the registry never
    // hands out, so the lookup gives nullptr and the rest does nothing harmful.
    DeviceContext *dc = registry().get<DeviceContext>(ps.hdc);
    if (dc) {
        // The bitmap has to be reached through dc->bitmap before that link is cleared. A
        // selectedIn left behind would keep the bitmap marked as selected in a DC that no longer
        // uses it.
        if (Bitmap *bitmap = registry().get<Bitmap>(dc->bitmap)) bitmap->selectedIn = NULLHANDLE;
        dc->bitmap = NULLHANDLE;
        dc->ps = NULLHANDLE;
    }
    ps.hdc = NULLHANDLE;
}

} // namespace

HPS createWindowPS(HWND hwnd, std::shared_ptr<Surface> surface, const RECTL &clip)
{
    if (!surface) return NULLHANDLE;
    PresSpace ps;
    ps.hwnd = hwnd;
    ps.windowSurface = std::move(surface);
    ps.clip = clip;
    // The PS is a local object until add() moves it into the table, so the lock is needed from
    // here on.
    auto lock = registry().lock();
    return registry().add(std::move(ps));
}

std::shared_ptr<Surface> destroyWindowPS(HPS hps)
{
    auto lock = registry().lock();
    PresSpace *ps = registry().get<PresSpace>(hps);
    if (!ps || !ps->windowSurface) return nullptr;
    // The surface is moved out first because remove() destroys the PresSpace that ps points to.
    // The caller receives the reference the PS held.
    std::shared_ptr<Surface> surface = std::move(ps->windowSurface);
    registry().remove(hps);
    return surface;
}

HWND windowOfPS(HPS hps)
{
    auto lock = registry().lock();
    PresSpace *ps = registry().get<PresSpace>(hps);
    return ps && ps->windowSurface ? ps->hwnd : NULLHANDLE;
}

// Returns a borrowed pointer, and the lock ends with the call. The pointer stays good as long as
// something still holds the surface's shared_ptr, such as the window PS or the selected bitmap.
Surface *surfaceOfPS(HPS hps)
{
    auto lock = registry().lock();
    PresSpace *ps = registry().get<PresSpace>(hps);
    if (!ps) return nullptr;
    if (ps->windowSurface) return ps->windowSurface.get();
    Bitmap *bitmap = selectedBitmap(*ps);
    return bitmap ? bitmap->surface.get() : nullptr;
}

bool setWindowPSClip(HPS hps, const RECTL &clip)
{
    auto lock = registry().lock();
    PresSpace *ps = registry().get<PresSpace>(hps);
    if (!ps || !ps->windowSurface) return false;
    // The rectangle is stored as given. canvasOf() cuts it to the surface at drawing time, so it
    // may reach outside or be empty.
    ps->clip = clip;
    return true;
}

void setScreenSize(LONG cx, LONG cy)
{
    auto lock = registry().lock();
    registry().screen = SIZEL{cx, cy};
}

} // namespace pmx::gpi

using namespace pmx::gpi;

extern "C" {

PMX_EXPORT HDC APIENTRY DevOpenDC(HAB /*hab*/, LONG lType, PSZ /*pszToken*/, LONG /*lCount*/,
                                  PDEVOPENDATA /*pdopData*/, HDC /*hdcComp*/)
{
    // Only memory DCs draw here: the screen is reached through window PSs,
    // and there are no printers or metafiles.
    if (lType != OD_MEMORY) return DEV_ERROR;
    auto lock = registry().lock();
    // A new DC has no bitmap and no PS. Until both are linked to it, canvasOf() finds no surface
    // to draw into.
    return registry().add(DeviceContext{});
}

PMX_EXPORT HMF APIENTRY DevCloseDC(HDC hdc)
{
    auto lock = registry().lock();
    DeviceContext *dc = registry().get<DeviceContext>(hdc);
    if (!dc) return DEV_ERROR;
    // The PS outlives its DC and can be associated again. dissociate() also clears dc->bitmap, so
    // the next line finds a bitmap only when the DC had no PS.
    if (PresSpace *ps = registry().get<PresSpace>(dc->ps)) dissociate(*ps);
    if (Bitmap *bitmap = registry().get<Bitmap>(dc->bitmap)) bitmap->selectedIn = NULLHANDLE;
    registry().remove(hdc);
    return DEV_OK;
}

PMX_EXPORT BOOL APIENTRY DevQueryCaps(HDC hdc, LONG lStart, LONG lCount, PLONG alArray)
{
    auto lock = registry().lock();
    if (!registry().get<DeviceContext>(hdc) || lStart < 0 || lCount < 0 || (lCount && !alArray)) return FALSE;
    const SIZEL screen = registry().screen;
    // Element i answers capability lStart + i, and a capability without a case below reports 0. A
    // count of 0 succeeds without touching the array, which may then be null.
    for (LONG i = 0; i < lCount; ++i) {
        LONG value = 0;
        switch (lStart + i) {
        case CAPS_WIDTH: value = screen.cx; break;
        case CAPS_HEIGHT: value = screen.cy; break;
        case CAPS_HORIZONTAL_RESOLUTION:
        case CAPS_VERTICAL_RESOLUTION: value = kPelsPerMetre; break;
        case CAPS_COLORS: value = 1 << 24; break;
        case CAPS_COLOR_PLANES: value = 1; break;
        case CAPS_COLOR_BITCOUNT: value = 24; break;
        case CAPS_BITMAP_FORMATS: value = 1; break;
        default: break;
        }
        alArray[i] = value;
    }
    return TRUE;
}

PMX_EXPORT HPS APIENTRY GpiCreatePS(HAB /*hab*/, HDC hdc, PSIZEL /*psizlSize*/, ULONG flOptions)
{
    // Page units other than pels are taken as pels: pmx draws in device units.
    auto lock = registry().lock();
    const bool associate = (flOptions & GPIA_ASSOC) != 0;
    // A micro PS is refused unless it is associated with a DC at creation.
    if ((flOptions & GPIT_MICRO) && !associate) return GPI_ERROR;
    DeviceContext *dc = nullptr;
    if (associate) {
        dc = registry().get<DeviceContext>(hdc);
        // DC and PS are linked one to one, so a DC that already has a PS is refused.
        if (!dc || dc->ps != NULLHANDLE) return GPI_ERROR;
    }
    PresSpace ps;
    ps.hdc = associate ? hdc : NULLHANDLE;
    HPS hps = registry().add(std::move(ps));
    // The link back from the DC can be written only now, since add() has just produced the handle.
    if (dc) registry().get<DeviceContext>(hdc)->ps = hps;
    return hps;
}

PMX_EXPORT BOOL APIENTRY GpiDestroyPS(HPS hps)
{
    auto lock = registry().lock();
    PresSpace *ps = registry().get<PresSpace>(hps);
    if (!ps || ps->windowSurface) return FALSE; // window PSs go back through their window calls
    // Frees the DC for another PS and deselects its bitmap. The DC itself stays open until
    // DevCloseDC.
    dissociate(*ps);
    registry().remove(hps);
    return TRUE;
}

PMX_EXPORT BOOL APIENTRY GpiAssociate(HPS hps, HDC hdc)
{
    auto lock = registry().lock();
    PresSpace *ps = registry().get<PresSpace>(hps);
    if (!ps || ps->windowSurface) return FALSE;
    if (hdc == NULLHANDLE) {
        dissociate(*ps);
        return TRUE;
    }
    DeviceContext *dc = registry().get<DeviceContext>(hdc);
    // Both ends must be free. To move a PS to another DC, first call this with NULLHANDLE, which
    // succeeds even if the PS has no DC.
    if (!dc || ps->hdc != NULLHANDLE || dc->ps != NULLHANDLE) return FALSE;
    dc->ps = hps;
    ps->hdc = hdc;
    return TRUE;
}

PMX_EXPORT BOOL APIENTRY GpiErase(HPS hps)
{
    auto lock = registry().lock();
    PresSpace *ps = registry().get<PresSpace>(hps);
    if (!ps) return FALSE;
    // The reset colour: entry 0 of the colour table, white in RGB mode.
    uint32_t rgb = 0xFFFFFF;
    if (!ps->rgbColors) psColorToRgb(*ps, CLR_BACKGROUND, true, rgb);
    // A memory PS without a bitmap yields a null surface. fillRect() then draws nothing and the
    // call still reports success.
    Canvas canvas = canvasOf(*ps);
    fillRect(canvas, canvas.clip, rgb, FM_OVERPAINT);
    return TRUE;
}

} // extern "C"
