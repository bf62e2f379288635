/*
 * switchworker.cpp - the switch worker thread and the view position.
 *
 * So far the worker only takes the words from the switch queue, in arrival
 * order, until SC_QUIT or until the queue is closed at shutdown; the desk
 * moves are still to come.
 */
#include "switching/switchworker.h"

#include "shared/switchcmd.h"
#include "startup/startup.h"

volatile LONG viewX;
volatile LONG viewY;

VOID APIENTRY switchWorker(ULONG arg)
{
    REQUESTDATA request;
    ULONG cbData;
    PVOID pvData;
    BYTE priority;

    (void)arg;
    for (;;) {
        if (DosReadQueue(hqSwitch, &request, &cbData, &pvData, 0, DCWW_WAIT, &priority,
                         NULLHANDLE) != NO_ERROR)
            break;
        if (SWITCHCMDTYPE(request.ulData) == SC_QUIT)
            break;
    }
}
