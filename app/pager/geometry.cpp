/*
 * geometry.cpp - the pager picture's layout: cells, scales, highlight,
 * dividers, window rectangles and the inverse for a dragged rectangle.
 */
#include "pager/geometry.h"

#include "config/settings.h"
#include "state/state.h"
#include "switching/viewmath.h"

/* The distance from the virtual desktop's bottom edge to the screen's. */
static LONG viewBottom(VOID)
{
    // viewY grows downward, while window coordinates grow upward. With 3 rows of 768 and viewY 0,
    // the result is 1536.
    return (Settings.Y_Desktops - 1) * screenCy - viewY;
}

VOID computeCells(VOID)
{
    // Leaves one pixel per divider: 302 pixels and 3 desktops give 300 / 3 = 100. The grid counts
    // must not be 0.
    cellCx = (pagerCx - Settings.X_Desktops + 1) / Settings.X_Desktops;
    cellCy = (pagerCy - Settings.Y_Desktops + 1) / Settings.Y_Desktops;
}

BOOL pagerScales(float *pscaleX, float *pscaleY)
{
    *pscaleX = *pscaleY = 0.0f;
    // The scales are already 0 here, so a caller must not divide by them after FALSE.
    if (pagerCx <= 0 || pagerCy <= 0)
        return FALSE;
    *pscaleX = (float)((double)(Settings.X_Desktops * screenCx) / pagerCx);
    *pscaleY = (float)((double)(Settings.Y_Desktops * screenCy) / pagerCy);
    return TRUE;
}

VOID pagerHighlight(PRECTL prcl)
{
    // Multiplying by the cell plus its divider keeps whole desktops in step with dividerX.
    prcl->xLeft = (LONG)((double)viewX / screenCx * (cellCx + 1) + 1);
    prcl->yBottom = (LONG)((double)viewBottom() / screenCy * (cellCy + 1) + 2);
    prcl->xRight = prcl->xLeft + cellCx - 1;
    prcl->yTop = prcl->yBottom + cellCy - 1;
}

LONG dividerX(LONG i)
{
    return i * (cellCx + 1);
}

LONG dividerY(LONG j)
{
    return pagerCy - j * (cellCy + 1);
}

VOID pagerWindowRect(const SWP *pswp, float scaleX, float scaleY, PRECTL prcl)
{
    LONG vx = pswp->x + viewX;
    LONG vy = pswp->y + viewBottom();

    prcl->xLeft = (LONG)(vx / (double)scaleX);
    prcl->yBottom = (LONG)(vy / (double)scaleY);
    // The 1 is taken off because the corner is included: 1000 plus width 200 at scale 10 gives
    // 119.
    prcl->xRight = (LONG)((vx + pswp->cx) / (double)scaleX - 1);
    prcl->yTop = (LONG)((vy + pswp->cy) / (double)scaleY - 1);
}

VOID pagerTitleRect(const RECTL *prclWindow, PRECTL prclTitle)
{
    prclTitle->xLeft = prclWindow->xLeft + 1;
    prclTitle->yBottom = prclWindow->yBottom + 1;
    prclTitle->xRight = prclWindow->xRight - 1;
    prclTitle->yTop = prclWindow->yTop - 4;
}

VOID pagerDragTarget(LONG left, LONG bottom, float scaleX, float scaleY, LONG cxDlgFrame,
                     PPOINTL pptl)
{
    LONG x = (LONG)(left * (double)scaleX - viewX);

    // For x = 1000 the remainder is 8, giving 992 before the frame is subtracted; -20 gives -16.
    pptl->x = x - x % 16 - cxDlgFrame;
    pptl->y = (LONG)(bottom * (double)scaleY - viewBottom());
}
