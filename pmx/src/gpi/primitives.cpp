// primitives.cpp - drawing attributes (colours, mixes, current position) and
// the primitives: lines, polylines, boxes, WinFillRect and WinDrawBorder.
#include "gpi/color.h"
#include "gpi/raster.h"
#include "gpi/state.h"

#include <algorithm>

namespace pmx::gpi {

namespace {

// FM_DEFAULT is resolved only when drawing, so GpiQueryMix still returns the value the program
// set.
LONG foregroundMix(const PresSpace &ps) { return ps.mix == FM_DEFAULT ? FM_OVERPAINT : ps.mix; }

uint32_t foreground(const PresSpace &ps)
{
    // The conversion result goes unchecked because GpiSetColor stores a colour only after this
    // same conversion has accepted it for the PS.
    uint32_t rgb = 0;
    psColorToRgb(ps, ps.color, false, rgb);
    return rgb;
}

bool validMix(LONG mix) { return mix >= FM_DEFAULT && mix <= FM_ONE; }

// Far fewer mixes are accepted than for the foreground, so they are compared one by one instead of
// as a range.
bool validBackMix(LONG mix)
{
    return mix == BM_DEFAULT || mix == BM_OR || mix == BM_OVERPAINT || mix == BM_XOR || mix == BM_LEAVEALONE;
}

// Sets one LONG attribute of a PS if valid(ps, value) accepts it.
template <class Valid> BOOL setAttribute(HPS hps, LONG PresSpace::*field, LONG value, Valid valid)
{
    // The lock is held from the lookup through the store, so the value is checked against the same
    // PS state it is written to. A rejected value leaves the field as it was.
    auto lock = registry().lock();
    PresSpace *ps = findPS(hps);
    if (!ps || !valid(*ps, value)) return FALSE;
    ps->*field = value;
    return TRUE;
}

LONG queryAttribute(HPS hps, LONG PresSpace::*field, LONG error)
{
    auto lock = registry().lock();
    PresSpace *ps = findPS(hps);
    return ps ? ps->*field : error;
}

} // namespace

} // namespace pmx::gpi

using namespace pmx::gpi;

extern "C" {

PMX_EXPORT BOOL APIENTRY GpiSetColor(HPS hps, LONG lColor)
{
    // The colour is stored as passed, not as RGB. The conversion here only tests that this PS can
    // resolve it, and foreground() repeats it for each drawing call.
    return setAttribute(hps, &PresSpace::color, lColor, [](const PresSpace &ps, LONG v) {
        uint32_t rgb;
        return psColorToRgb(ps, v, false, rgb);
    });
}

PMX_EXPORT LONG APIENTRY GpiQueryColor(HPS hps) { return queryAttribute(hps, &PresSpace::color, CLR_ERROR); }

PMX_EXPORT BOOL APIENTRY GpiSetBackColor(HPS hps, LONG lColor)
{
    return setAttribute(hps, &PresSpace::backColor, lColor, [](const PresSpace &ps, LONG v) {
        uint32_t rgb;
        return psColorToRgb(ps, v, true, rgb);
    });
}

PMX_EXPORT LONG APIENTRY GpiQueryBackColor(HPS hps) { return queryAttribute(hps, &PresSpace::backColor, CLR_ERROR); }

PMX_EXPORT BOOL APIENTRY GpiSetMix(HPS hps, LONG lMixMode)
{
    return setAttribute(hps, &PresSpace::mix, lMixMode, [](const PresSpace &, LONG v) { return validMix(v); });
}

PMX_EXPORT LONG APIENTRY GpiQueryMix(HPS hps) { return queryAttribute(hps, &PresSpace::mix, FM_ERROR); }

PMX_EXPORT BOOL APIENTRY GpiSetBackMix(HPS hps, LONG lMixMode)
{
    return setAttribute(hps, &PresSpace::backMix, lMixMode, [](const PresSpace &, LONG v) { return validBackMix(v); });
}

PMX_EXPORT LONG APIENTRY GpiQueryBackMix(HPS hps) { return queryAttribute(hps, &PresSpace::backMix, BM_ERROR); }

PMX_EXPORT BOOL APIENTRY GpiMove(HPS hps, PPOINTL pptlPoint)
{
    auto lock = registry().lock();
    PresSpace *ps = findPS(hps);
    if (!ps || !pptlPoint) return FALSE;
    ps->position = *pptlPoint;
    return TRUE;
}

PMX_EXPORT BOOL APIENTRY GpiSetCurrentPosition(HPS hps, PPOINTL pptlPoint) { return GpiMove(hps, pptlPoint); }

PMX_EXPORT BOOL APIENTRY GpiQueryCurrentPosition(HPS hps, PPOINTL pptlPoint)
{
    auto lock = registry().lock();
    PresSpace *ps = findPS(hps);
    if (!ps || !pptlPoint) return FALSE;
    *pptlPoint = ps->position;
    return TRUE;
}

PMX_EXPORT LONG APIENTRY GpiLine(HPS hps, PPOINTL pptlEndPoint)
{
    auto lock = registry().lock();
    PresSpace *ps = findPS(hps);
    if (!ps || !pptlEndPoint) return GPI_ERROR;
    // The start is read from the current position, so the position may move only after the line is
    // drawn. Passing false draws the start point too, unlike the later segments in GpiPolyLine.
    drawLine(canvasOf(*ps), ps->position, *pptlEndPoint, foreground(*ps), foregroundMix(*ps), false);
    ps->position = *pptlEndPoint;
    return GPI_OK;
}

PMX_EXPORT LONG APIENTRY GpiPolyLine(HPS hps, LONG lCount, PPOINTL aptlPoints)
{
    auto lock = registry().lock();
    PresSpace *ps = findPS(hps);
    // A count of zero is valid even with a null array: nothing is drawn and the position stays
    // put.
    if (!ps || lCount < 0 || (lCount > 0 && !aptlPoints)) return GPI_ERROR;
    // These hold for the whole polyline, since the registry lock is kept until the loop ends.
    const Canvas canvas = canvasOf(*ps);
    const uint32_t rgb = foreground(*ps);
    const LONG mix = foregroundMix(*ps);
    for (LONG i = 0; i < lCount; ++i) {
        // Every vertex after the first is drawn once only, as the end of a segment.
        drawLine(canvas, ps->position, aptlPoints[i], rgb, mix, i > 0);
        // Each vertex becomes the start of the next segment. From (0,0) with points (5,0) and
        // (5,5), the second segment leaves out (5,0), which matters for mixes such as XOR, and the
        // position ends at (5,5).
        ps->position = aptlPoints[i];
    }
    return GPI_OK;
}

PMX_EXPORT LONG APIENTRY GpiBox(HPS hps, LONG lControl, PPOINTL pptlPoint, LONG /*lHRound*/, LONG /*lVRound*/)
{
    // Corner rounding is not drawn: boxes always have square corners.
    auto lock = registry().lock();
    PresSpace *ps = findPS(hps);
    if (!ps || !pptlPoint || lControl < DRO_FILL || lControl > DRO_OUTLINEFILL) return GPI_ERROR;
    const Canvas canvas = canvasOf(*ps);
    const uint32_t rgb = foreground(*ps);
    const LONG mix = foregroundMix(*ps);
    // Any two opposite corners will do. The current position is only read, so it is the same after
    // the call.
    const POINTL a = ps->position, b = *pptlPoint;
    if (lControl & DRO_FILL) {
        // Fill and outline share one colour, so filling the whole box, its
        // boundary included, is the outlined and filled box too.
        const RECTL r{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
        // The right and top edges of a RECTL are exclusive, hence the added 1: corners (2,3) and
        // (6,5) give 2,3,7,6, which covers x 2 to 6 and y 3 to 5.
        fillRect(canvas, r, rgb, mix);
    } else {
        drawBoxOutline(canvas, a, b, rgb, mix);
    }
    return GPI_OK;
}

PMX_EXPORT BOOL APIENTRY WinFillRect(HPS hps, PRECTL prcl, LONG lColor)
{
    auto lock = registry().lock();
    PresSpace *ps = findPS(hps);
    uint32_t rgb;
    // An unresolvable colour fails the call before any pixel changes. The PS mix plays no part, as
    // the fill always overpaints.
    if (!ps || !prcl || !psColorToRgb(*ps, lColor, true, rgb)) return FALSE;
    fillRect(canvasOf(*ps), *prcl, rgb, FM_OVERPAINT);
    return TRUE;
}

PMX_EXPORT BOOL APIENTRY WinDrawBorder(HPS hps, PRECTL prcl, LONG cx, LONG cy, LONG clrFore, LONG clrBack,
                                       ULONG flCmd)
{
    auto lock = registry().lock();
    PresSpace *ps = findPS(hps);
    if (!ps || !prcl || cx < 0 || cy < 0) return FALSE;
    // The PS colours replace the arguments before conversion, so the passed colours are then not
    // checked at all.
    if (flCmd & DB_AREAATTRS) {
        clrFore = ps->color;
        clrBack = ps->backColor;
    }
    uint32_t fore = 0, back = 0;
    // Both colours must resolve, even when DB_INTERIOR is absent and the background is not used.
    if (!psColorToRgb(*ps, clrFore, false, fore) || !psColorToRgb(*ps, clrBack, true, back)) return FALSE;
    LONG mix = FM_OVERPAINT;
    switch (flCmd & DB_ROP) {
    case DB_PATINVERT: mix = FM_XOR; break;
    case DB_DESTINVERT: mix = FM_INVERT; break;
    case DB_AREAMIXMODE: mix = foregroundMix(*ps); break;
    default: break;
    }
    const Canvas canvas = canvasOf(*ps);
    const RECTL r = *prcl;
    // An empty rectangle counts as success, but only after the handle, widths and colours have
    // passed their checks.
    if (r.xRight <= r.xLeft || r.yTop <= r.yBottom) return TRUE;
    cx = std::min(cx, (r.xRight - r.xLeft + 1) / 2);
    cy = std::min(cy, (r.yTop - r.yBottom + 1) / 2);
    // Bottom and top bands in full width, then the side bands between them.
    fillRect(canvas, RECTL{r.xLeft, r.yBottom, r.xRight, r.yBottom + cy}, fore, mix);
    fillRect(canvas, RECTL{r.xLeft, r.yTop - cy, r.xRight, r.yTop}, fore, mix);
    // The side bands leave out the corners, which a second XOR or invert would restore. For
    // 0,0,10,8 with cx 2 and cy 1, the sides are 0,1,2,7 and 8,1,10,7, and the interior is
    // 2,1,8,7.
    fillRect(canvas, RECTL{r.xLeft, r.yBottom + cy, r.xLeft + cx, r.yTop - cy}, fore, mix);
    fillRect(canvas, RECTL{r.xRight - cx, r.yBottom + cy, r.xRight, r.yTop - cy}, fore, mix);
    if (flCmd & DB_INTERIOR)
        fillRect(canvas, RECTL{r.xLeft + cx, r.yBottom + cy, r.xRight - cx, r.yTop - cy}, back, mix);
    return TRUE;
}

} // extern "C"
