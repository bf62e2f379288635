/*
 * switchqueue.cpp - the writer side of the switch queue.
 */
#include "switching/switchqueue.h"

#include "state/state.h"

APIRET sendSwitchCommand(ULONG word)
{
    return DosWriteQueue(hqSwitch, word, 0, NULL, 0);
}
