/*
 * edgemonitor.h - the edge-push monitor thread, which watches the pointer at
 * the screen edges and feeds edge commands to the switch worker.
 * edgePaused is declared with the settings (config/settings.h).
 */
#ifndef ZEVRINDO_EDGEMONITOR_H
#define ZEVRINDO_EDGEMONITOR_H

#include <os2.h>

/* Thread procedure of the edge-push monitor; runs until the process ends. */
VOID APIENTRY edgeMonitor(ULONG arg);

#endif
