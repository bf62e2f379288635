/*
 * edgemonitor.h - the edge-push monitor thread, which watches the pointer at
 * the screen edges and feeds edge commands to the switch worker.
 * edgeCount and edgePaused are run-wide state (state/state.h).
 */
#ifndef ZEVRINDO_EDGEMONITOR_H
#define ZEVRINDO_EDGEMONITOR_H

#include <os2.h>

#include "state/state.h"

/* Indexes into edgeCount. */
#define EDGECOUNT_LEFT   0
#define EDGECOUNT_RIGHT  1
#define EDGECOUNT_BOTTOM 2
#define EDGECOUNT_TOP    3

/* Thread procedure of the edge-push monitor; runs until the process ends. */
VOID APIENTRY edgeMonitor(ULONG arg);

/* One poll with the pointer at (x, y) on a screen of w by h: counts, and
 * returns the EDGE_* bits of the edges whose push is due (0 for none). */
ULONG edgePoll(LONG x, LONG y, LONG w, LONG h);

/* Sets the four counters to 0. */
VOID resetEdgeCounts(VOID);

#endif
