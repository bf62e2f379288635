/*
 * switchcmd.h - the SwitchCommand word: one desk-change request as it
 * travels through the switch queue "\QUEUES\ZEVRINDO" (the request word of
 * an element without data) or as mp1 of UM_SWITCHCMD.
 *
 * Bits 28-31 type, 14-27 operand1, 0-13 operand2. Operands are below 16384.
 */
#ifndef ZEVRINDO_SWITCHCMD_H
#define ZEVRINDO_SWITCHCMD_H

#include <os2.h>

typedef ULONG SWITCHCOMMAND;

#define SC_QUIT        0   /* ends the switch worker */
#define SC_EDGE        1   /* edge bits, edge bits */
#define SC_JUMP        2   /* pager x, pager y */
#define SC_ARROW       3   /* virtual key, virtual key */
#define SC_HOTKEY      4   /* scan code, scan code */
#define SC_FOLLOWFOCUS 5   /* 0, 0 */

#define EDGE_LEFT   1
#define EDGE_RIGHT  2
#define EDGE_TOP    4
#define EDGE_BOTTOM 8

#define SWITCHQUEUENAME "\\QUEUES\\ZEVRINDO"

/* Composing and taking apart a word. */
#define MAKESWITCHCMD(type, op1, op2) \
    ((SWITCHCOMMAND)(((ULONG)(type) << 28) | ((ULONG)(op1) << 14) | (ULONG)(op2)))
#define SWITCHCMDTYPE(word) ((ULONG)(word) >> 28)
#define SWITCHCMDOP1(word)  (((ULONG)(word) & 0x0FFFFFFF) >> 14)
#define SWITCHCMDOP2(word)  ((ULONG)(word) & 0x3FFF)

#endif
