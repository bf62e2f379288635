/*
 * geometry.h - where things stand in the pager picture: the cell size, the
 * two scale factors between the virtual desktop and the client, the
 * highlighted part in view, the dividers, a window's rectangle, and the
 * screen place that a dragged rectangle stands for. Pure functions of the
 * shared values (pagerCx, pagerCy, cellCx, cellCy, viewX, viewY, the screen
 * size and the grid); they touch no window.
 *
 * Pager coordinates have their origin at the client's lower-left corner.
 * Every coordinate out of floating-point arithmetic is truncated toward zero.
 */
#ifndef ZEVRINDO_PAGERGEOMETRY_H
#define ZEVRINDO_PAGERGEOMETRY_H

#include <os2.h>

/* cellCx and cellCy from pagerCx, pagerCy and the grid. */
VOID computeCells(VOID);

/* scaleX and scaleY: virtual-desktop pixels per pager pixel, as single-
 * precision floats. FALSE (both 0) when the client has no width or height. */
BOOL pagerScales(float *pscaleX, float *pscaleY);

/* The highlighted part in view: lower-left and upper-right corner, both
 * included (xRight and yTop are the last pixels). */
VOID pagerHighlight(PRECTL prcl);

/* x of the i-th vertical divider (from 1) and y of the j-th horizontal one
 * (from 1, counted from the top). */
LONG dividerX(LONG i);
LONG dividerY(LONG j);

/* The rectangle of a window at *pswp (screen position and size): lower-left
 * and upper-right corner, both included. */
VOID pagerWindowRect(const SWP *pswp, float scaleX, float scaleY, PRECTL prcl);

/* The rectangle in which a window rectangle's title is drawn. */
VOID pagerTitleRect(const RECTL *prclWindow, PRECTL prclTitle);

/* The screen position for a window whose rectangle was dragged to lower-left
 * corner (left, bottom): x aligned down to 16 pixels (toward zero), less
 * cxDlgFrame. */
VOID pagerDragTarget(LONG left, LONG bottom, float scaleX, float scaleY, LONG cxDlgFrame,
                     PPOINTL pptl);

#endif
