/*
 * viewmath.h - the arithmetic of the view: where the screen stands in the
 * virtual desktop (viewX, viewY), the move offset that each switch command
 * asks for, the clamping and wrapping of a move at the ends of the virtual
 * desktop, the pointer's place after an edge push, and the screen point that
 * a pager point stands for. Pure functions of the shared values: they touch
 * no window.
 */
#ifndef ZEVRINDO_VIEWMATH_H
#define ZEVRINDO_VIEWMATH_H

#include <os2.h>

#include "state/state.h"

/* The offset (*pdx, *pdy) that an SC_EDGE, SC_JUMP, SC_ARROW or SC_HOTKEY
 * word asks for; (0, 0) for every other word and for unknown codes. Side
 * effects of a command (pointer jump, click activation) are not made here. */
VOID commandOffset(ULONG word, PLONG pdx, PLONG pdy);

/* The offset that aligns the view to the desk holding the centre of a window
 * at *pswp; FALSE (and no offset) when the window is minimized or hidden or
 * its centre lies outside the virtual desktop. */
BOOL followFocusOffset(const SWP *pswp, PLONG pdx, PLONG pdy);

/* Clamps or wraps the offset at the ends of the virtual desktop, as moveView
 * applies it. */
VOID clampMove(PLONG pdx, PLONG pdy);

/* Where an edge push with the EDGE_* bits puts the pointer at *pptl: next to
 * the opposite edge for each pushed edge, unchanged otherwise. */
VOID edgePointerTarget(ULONG bits, PPOINTL pptl);

/* The screen point that pager point (px, py) stands for in the current view. */
VOID pagerPointToScreen(LONG px, LONG py, PPOINTL pptl);

#endif
