/*
 * edgemonitor.cpp - the edge-push monitor thread: polls the pointer every
 * SleepTime milliseconds, counts for each screen edge the consecutive polls
 * that found it there, and writes an SC_EDGE command when a count reaches
 * EdgePush for an edge whose panning is on. Paused while a lockup is active.
 */
#include "switching/edgemonitor.h"

#include "config/settings.h"
#include "shared/switchcmd.h"
#include "switching/switchqueue.h"

VOID resetEdgeCounts(VOID)
{
    edgeCount[EDGECOUNT_LEFT] = 0;
    edgeCount[EDGECOUNT_RIGHT] = 0;
    edgeCount[EDGECOUNT_BOTTOM] = 0;
    edgeCount[EDGECOUNT_TOP] = 0;
}

/* Counts a poll on one axis: the pointer at the low edge, the high edge or
 * neither. */
static VOID countAxis(BOOL atLow, BOOL atHigh, int low, int high)
{
    if (atLow) {
        edgeCount[high] = 0;
        edgeCount[low] = (SHORT)(edgeCount[low] + 1);
    } else if (atHigh) {
        edgeCount[low] = 0;
        edgeCount[high] = (SHORT)(edgeCount[high] + 1);
    } else {
        edgeCount[low] = 0;
        edgeCount[high] = 0;
    }
}

/* The edge's bit when its panning is on and its count is due; the count then
 * starts again. */
static ULONG dueEdge(LONG panAt, int index, ULONG bit)
{
    if (!panAt || edgeCount[index] < Settings.EdgePush)
        return 0;
    edgeCount[index] = 0;
    return bit;
}

ULONG edgePoll(LONG x, LONG y, LONG w, LONG h)
{
    ULONG bits = 0;

    countAxis(x == 0, x >= w - 1, EDGECOUNT_LEFT, EDGECOUNT_RIGHT);
    countAxis(y == 0, y >= h - 1, EDGECOUNT_BOTTOM, EDGECOUNT_TOP);
    bits |= dueEdge(Settings.PanAtLeft, EDGECOUNT_LEFT, EDGE_LEFT);
    bits |= dueEdge(Settings.PanAtRight, EDGECOUNT_RIGHT, EDGE_RIGHT);
    bits |= dueEdge(Settings.PanAtBottom, EDGECOUNT_BOTTOM, EDGE_BOTTOM);
    bits |= dueEdge(Settings.PanAtTop, EDGECOUNT_TOP, EDGE_TOP);
    return bits;
}

VOID APIENTRY edgeMonitor(ULONG arg)
{
    LONG w = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    LONG h = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    POINTL ptl;
    ULONG bits;

    (void)arg;
    resetEdgeCounts();
    for (;;) {
        if (edgePaused == 0) {
            ptl.x = ptl.y = -1;
            WinQueryPointerPos(HWND_DESKTOP, &ptl);
            bits = edgePoll(ptl.x, ptl.y, w, h);
            if (bits != 0)
                sendSwitchCommand(MAKESWITCHCMD(SC_EDGE, bits, bits));
        }
        DosSleep((ULONG)Settings.SleepTime);
    }
}
