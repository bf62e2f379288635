// dialog_units.cpp - dialog units to pels and back.
//
// PM's rule: a horizontal dialog unit is a quarter of the system default
// font's average character width, a vertical unit an eighth of its height
// (max baseline extent). The font is 10-point System Proportional as the GPI
// renders it, so templates grow and shrink with the face that stands in for
// it and their texts keep fitting.
#include "res/resources.h"

#include "gpi/fonts.h"

namespace pmx::res {

DialogUnitScale dialogUnitScale()
{
    const gpi::Font *font = gpi::defaultFont();
    LONG cx = font->aveCharWidth, cy = font->baselineExt();
    // PM's own values for the font on a VGA-class display, should the GPI
    // ever report nothing usable.
    return {cx > 0 ? cx : 6, cy > 0 ? cy : 16};
}

POINTL dialogUnitsToPixels(POINTL du, DialogUnitScale s)
{
    return {du.x * s.cxChar / 4, du.y * s.cyChar / 8};
}

POINTL pixelsToDialogUnits(POINTL px, DialogUnitScale s)
{
    return {px.x * 4 / s.cxChar, px.y * 8 / s.cyChar};
}

RECTL dialogRectToPixels(LONG x, LONG y, LONG cx, LONG cy, DialogUnitScale s)
{
    POINTL ll = dialogUnitsToPixels({x, y}, s);
    POINTL ur = dialogUnitsToPixels({x + cx, y + cy}, s);
    return {ll.x, ll.y, ur.x, ur.y};
}

} // namespace pmx::res
