// dialog_units.cpp - dialog units to pels and back.
//
// PM's rule: a horizontal dialog unit is a quarter of the default dialog
// font's average character width, a vertical unit an eighth of its height.
// The font is PM's 10-point System Proportional, whose metrics on a VGA-class
// display are an average width of 6 and a height of 16 pels; those are the
// values used, so that templates written for PM keep their PM size in pels
// whatever face stands in for System Proportional here.
#include "res/resources.h"

namespace pmx::res {

DialogUnitScale dialogUnitScale()
{
    return {6, 16};
}

POINTL dialogUnitsToPixels(POINTL du)
{
    DialogUnitScale s = dialogUnitScale();
    return {du.x * s.cxChar / 4, du.y * s.cyChar / 8};
}

POINTL pixelsToDialogUnits(POINTL px)
{
    DialogUnitScale s = dialogUnitScale();
    return {px.x * 4 / s.cxChar, px.y * 8 / s.cyChar};
}

RECTL dialogRectToPixels(LONG x, LONG y, LONG cx, LONG cy)
{
    POINTL ll = dialogUnitsToPixels({x, y});
    POINTL ur = dialogUnitsToPixels({x + cx, y + cy});
    return {ll.x, ll.y, ur.x, ur.y};
}

} // namespace pmx::res
