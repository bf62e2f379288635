/*
 * switchqueue.h - writing SwitchCommand words into the switch queue
 * "\QUEUES\ZEVRINDO" (hqSwitch), the only way to ask the switch worker for a
 * desk change.
 */
#ifndef ZEVRINDO_SWITCHQUEUE_H
#define ZEVRINDO_SWITCHQUEUE_H

#include <os2.h>

/* Writes word as the request word of an element without data, priority 0.
 * A failed write is lost; the result is the queue's return code. */
APIRET sendSwitchCommand(ULONG word);

#endif
