/*
 * render.h - the pager picture: drawn in full into an off-screen bitmap on
 * every UM_REDRAW and copied to the client on WM_PAINT; the drawing
 * resources and the pager font. The pager window procedure hands these
 * messages over; all of it runs on the main thread.
 */
#ifndef ZEVRINDO_RENDER_H
#define ZEVRINDO_RENDER_H

#include <os2.h>

/* WM_CREATE: memory DC, presentation space, bitmap header, and the font
 * presentation parameter from Facename. */
VOID createPagerGraphics(HWND hwnd);

/* WM_SIZE (mp2: new width, new height): geometry and a new bitmap. */
VOID sizePager(MPARAM mp2);

/* WM_PAINT: one bit-block copy of the bitmap. */
VOID paintPager(HWND hwnd);

/* WM_PRESPARAMCHANGED (mp1: the parameter): a changed pager font. */
VOID pagerPresParamChanged(MPARAM mp1);

/* UM_REDRAW: renderPager into the bitmap, then paint at once. */
VOID redrawPager(VOID);

/* WM_DESTROY: releases the bitmap, the presentation space and the DC. */
VOID destroyPagerGraphics(VOID);

/* Draws the whole picture into hps (the memory presentation space). */
VOID renderPager(HPS hps);

#endif
