/*
 * switchworker.h - the switch worker thread, which takes SwitchCommand words
 * from the switch queue and changes the visible desk by moving every movable
 * tracked window by one offset; the window under a pager point.
 */
#ifndef ZEVRINDO_SWITCHWORKER_H
#define ZEVRINDO_SWITCHWORKER_H

#include <os2.h>

#include "switching/viewmath.h"

/* Thread procedure of the switch worker; ends with SC_QUIT or when the
 * switch queue is closed. */
VOID APIENTRY switchWorker(ULONG arg);

/* Clamps or wraps (dx, dy), moves the windows under hmtxSwitch and, when
 * they moved, updates viewX/viewY and posts UM_REDRAW; the view is recorded
 * on the display after every change. */
BOOL moveView(LONG dx, LONG dy);

/* Moves every movable tracked window by (dx, dy): records the change on the
 * display, moves each window at once, then all of them again in one batch.
 * TRUE when the windows agree with the view moved by (dx, dy): the batch
 * succeeded, or it failed only for windows that vanished during the change.
 * hmtxSwitch is held by the caller; the window table is read under
 * hmtxWindowList. */
BOOL moveWindows(LONG dx, LONG dy);

/* Fills ahwnd (MAX_WINDOWS entries) with the movable tracked windows, in
 * table order, and returns their number; a window restored since it was
 * classified as minimized becomes WK_NORMAL. Takes hmtxWindowList. */
ULONG collectMovable(HWND *ahwnd);

/* The topmost desktop child other than the pager frame whose rectangle
 * (edges included) holds the screen point that pager point (px, py) stands
 * for; NULLHANDLE when there is none. */
HWND windowAtPagerPoint(LONG px, LONG py);

#endif
