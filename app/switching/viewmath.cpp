/*
 * viewmath.cpp - the view position and its arithmetic: command offsets,
 * follow-focus alignment, clamping and wrapping, the pointer after an edge
 * push, and pager points on the screen.
 */
#include "switching/viewmath.h"

#include "config/settings.h"
#include "shared/switchcmd.h"

/* The offset of one step in a direction given as a virtual key. */
static VOID stepOffset(ULONG vkey, PLONG pdx, PLONG pdy)
{
    switch (vkey) {
    case VK_LEFT:
        *pdx = panStepX;
        break;
    case VK_UP:
        *pdy = -panStepY;
        break;
    case VK_RIGHT:
        *pdx = -panStepX;
        break;
    case VK_DOWN:
        *pdy = panStepY;
        break;
    }
}

VOID commandOffset(ULONG word, PLONG pdx, PLONG pdy)
{
    ULONG op1 = SWITCHCMDOP1(word);
    ULONG op2 = SWITCHCMDOP2(word);
    ULONG column, rowsUp;

    *pdx = *pdy = 0;
    switch (SWITCHCMDTYPE(word)) {
    case SC_EDGE:
        if (op1 & EDGE_LEFT)
            *pdx = panStepX;
        else if (op1 & EDGE_RIGHT)
            *pdx = -panStepX;
        if (op1 & EDGE_TOP)
            *pdy = -panStepY;
        else if (op1 & EDGE_BOTTOM)
            *pdy = panStepY;
        break;
    case SC_JUMP:
        column = op1 / (ULONG)(cellCx + 1);
        rowsUp = op2 / (ULONG)(cellCy + 1);
        *pdx = viewX - (LONG)column * screenCx;
        *pdy = (Settings.Y_Desktops - 1 - (LONG)rowsUp) * screenCy - viewY;
        break;
    case SC_ARROW:
        stepOffset(op1, pdx, pdy);
        break;
    case SC_HOTKEY:
        switch (op1) {
        case 97:
            stepOffset(VK_UP, pdx, pdy);
            break;
        case 99:
            stepOffset(VK_LEFT, pdx, pdy);
            break;
        case 100:
            stepOffset(VK_RIGHT, pdx, pdy);
            break;
        case 102:
            stepOffset(VK_DOWN, pdx, pdy);
            break;
        }
        break;
    }
}

BOOL followFocusOffset(const SWP *pswp, PLONG pdx, PLONG pdy)
{
    LONG u, v;

    *pdx = *pdy = 0;
    if (pswp->fl & (SWP_MINIMIZE | SWP_HIDE))
        return FALSE;
    u = pswp->x + pswp->cx / 2 + viewX;
    v = viewY + screenCy - (pswp->y + pswp->cy / 2);
    if (u < 0 || u > Settings.X_Desktops * screenCx || v < 0 ||
        v > Settings.Y_Desktops * screenCy)
        return FALSE;
    *pdx = viewX - (u / screenCx) * screenCx;
    *pdy = (v / screenCy) * screenCy - viewY;
    return TRUE;
}

/* One axis of clampMove: the view position view moves to view - d; it may go
 * from 0 to max, and end is max plus the screen's extent. */
static LONG clampAxis(LONG d, LONG view, LONG extent, LONG end)
{
    LONG max = end - extent;
    LONG n = view - d;

    if (n < 0) {
        if (view != 0)
            return view;
        return Settings.WrapAround ? -max : 0;
    }
    if (n + extent < end)
        return d;
    if (view + extent == end)
        return Settings.WrapAround ? max : 0;
    return view - max;
}

VOID clampMove(PLONG pdx, PLONG pdy)
{
    /* Vertically the view grows downward while windows move up: the axis is
     * the same with the sign of the offset turned. */
    if (*pdx != 0)
        *pdx = clampAxis(*pdx, viewX, screenCx, Settings.X_Desktops * screenCx);
    if (*pdy != 0)
        *pdy = -clampAxis(-*pdy, viewY, screenCy, Settings.Y_Desktops * screenCy);
}

VOID edgePointerTarget(ULONG bits, PPOINTL pptl)
{
    if (bits & EDGE_LEFT)
        pptl->x = screenCx - 2;
    else if (bits & EDGE_RIGHT)
        pptl->x = 2;
    if (bits & EDGE_TOP)
        pptl->y = 2;
    else if (bits & EDGE_BOTTOM)
        pptl->y = screenCy - 2;
}

VOID pagerPointToScreen(LONG px, LONG py, PPOINTL pptl)
{
    float fx = (float)screenCx * ((float)px / (float)(cellCx + 1));
    float fy = (float)screenCy * ((float)py / (float)(cellCy + 1));

    pptl->x = (LONG)fx - viewX;
    pptl->y = (LONG)fy - ((Settings.Y_Desktops - 1) * screenCy - viewY);
}
