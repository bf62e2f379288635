/*
 * edgemonitor.cpp - the edge-push monitor thread.
 *
 * So far it only keeps its polling rhythm of SleepTime milliseconds; the
 * edge counting is still to come.
 */
#include "switching/edgemonitor.h"

#include "config/settings.h"

volatile LONG edgePaused;

VOID APIENTRY edgeMonitor(ULONG arg)
{
    (void)arg;
    for (;;)
        DosSleep((ULONG)Settings.SleepTime);
}
