/*
 * switchworker.h - the switch worker thread, which takes SwitchCommand words
 * from the switch queue and changes the visible desk; the view position.
 */
#ifndef ZEVRINDO_SWITCHWORKER_H
#define ZEVRINDO_SWITCHWORKER_H

#include <os2.h>

/* The view: distance from the virtual desktop's left edge to the screen's
 * left edge, and from its top edge to the screen's top edge (growing down).
 * Written by the switch worker (and placed once when the pager is created). */
extern volatile LONG viewX;
extern volatile LONG viewY;

/* Thread procedure of the switch worker; ends with SC_QUIT or when the
 * switch queue is closed. */
VOID APIENTRY switchWorker(ULONG arg);

#endif
