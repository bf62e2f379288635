/*
 * settings.h - the defaults of the Settings record (state/records.h), the
 * table of colour names, and the pan steps derived from the edge scroll
 * percentages. The record itself, the pan steps and the two flags of the
 * configuration's life cycle are run-wide state (state/state.h).
 */
#ifndef ZEVRINDO_SETTINGS_H
#define ZEVRINDO_SETTINGS_H

#include <os2.h>

#include "state/state.h"

/* One entry of the colour-name table. */
typedef struct _COLORNAME {
    CHAR name[CCHCOLORNAME];
    LONG index;              /* PM colour index (CLR_*) */
} COLORNAME;

/* The sixteen colour names in table order with their PM colour indexes;
 * CLR_BACKGROUND (0) and CLR_NEUTRAL (7) have no name. */
extern const COLORNAME colorNames[COLORNAMECOUNT];

/* Sets every field to its default: the grid 3 by 3 starting top-left, the
 * pager frame at the sizing-border offset with 18% by 26% of the screen, the
 * default colours, hotkeyMask KC_CTRL | KC_ALT, panStepX = screenCx and
 * panStepY = screenCy; clears edgePaused. StickyList and stickyCount keep
 * what they hold. Needs screenCx and screenCy to be set. */
void loadDefaults(void);

/* PM colour index of a colour name: the first entry of colorNames whose name
 * is a prefix of name (case-sensitive, so "Greenish" gives CLR_GREEN); a name
 * that matches none gives CLR_BLUE. */
LONG colorIndexFromName(PCSZ name);

/* Copies the name of a PM colour index, with its NUL, into buffer (at least
 * 11 bytes); leaves buffer unchanged for an index without a name (0, 7 and
 * anything outside -2 to 15). */
VOID colorNameFromIndex(LONG index, CHAR *buffer);

/* screen * percent / 100 in signed arithmetic truncating toward zero, kept
 * within the range of a LONG; the pan step for an edge scroll percentage. */
LONG panStep(LONG screen, LONG percent);

/* The most desks along one axis of the screen, size pixels long: windows are
 * moved by up to that many screens' worth, and every window position must be
 * one that the window system can express (less than 32768 pixels from the
 * screen's corner either way). At least 1, at most 9. */
LONG maxDesktops(LONG size);

/* Reduces X-Desktops and Y-Desktops to what the screen allows (maxDesktops
 * of screenCx and screenCy) and keeps the start desk within them. TRUE when
 * either count was reduced; the caller tells the user. */
BOOL capDesktopsToScreen(VOID);

#endif
