/*
 * settings.h - the Settings record: everything the user can configure, its
 * defaults, the table of colour names, the pan steps derived from the edge
 * scroll percentages, and the two flags of the configuration's life cycle.
 *
 * Every field is named after its key in ZEVRINDO.INI; a "-" in a key becomes
 * "_" in the field name (X-Desktops -> X_Desktops, Hotkey-GrabFocus ->
 * Hotkey_GrabFocus). The record is written only on the main thread; the
 * worker threads read its 32-bit fields without a lock, so every numeric
 * field is one aligned LONG that is always written whole.
 */
#ifndef ZEVRINDO_SETTINGS_H
#define ZEVRINDO_SETTINGS_H

#include <os2.h>

#define MAX_STICKY     50   /* capacity of StickyList */
#define CCHTEXTFIELD   30   /* WPSName, Facename, sticky patterns: 29 characters + NUL */
#define CCHCOLORNAME   20   /* colour names: 19 characters + NUL */
#define COLORNAMECOUNT 16   /* entries of colorNames */

/* The configuration record. Flags hold 0 or 1 when set by the program; a
 * number read from the file is kept as read and any nonzero value is on. */
typedef struct _SETTINGS {
    /* grid and start desk */
    LONG X_Desktops;         /* desk columns, 1 to 9 */
    LONG Y_Desktops;         /* desk rows, 1 to 9 */
    LONG X_Start;            /* start column from the left, 1 to X_Desktops */
    LONG Y_Start;            /* start row from the bottom, 1 to Y_Desktops */
    /* edge pushing and panning */
    LONG X_EdgeScroll;       /* horizontal pan step, percent of the screen width, at most 100 */
    LONG Y_EdgeScroll;       /* vertical pan step, percent of the screen height, at most 100 */
    LONG EdgePush;           /* polls against an edge before the view pans, 1 to 9 */
    LONG SleepTime;          /* edge-monitor poll interval in milliseconds, 10 to 500 */
    LONG RepositionMouse;    /* flag: after an edge push the pointer goes next to the opposite edge */
    LONG ClickActivate;      /* flag: a click in the pager activates the window under it */
    /* keyboard and focus, handed to the hook library */
    LONG hotkeyMask;         /* KC_CTRL, KC_SHIFT, KC_ALT bits that a global hotkey needs */
    LONG ReturnKeystrokes;   /* flag: a hotkey keystroke also reaches the focus window */
    LONG Hotkey_GrabFocus;   /* flag: hotkey modifiers + P activate the pager */
    /* process and shutdown */
    LONG Priority;           /* priority levels added at start-up, 0 to 31 */
    LONG RecoverOnShutdown;  /* flag: gather all windows onto the screen at shutdown */
    LONG SwitchToFocus;      /* flag: the view follows a newly activated window */
    /* pager window */
    LONG StartMinimized;     /* flag: the pager frame starts minimized */
    LONG Flash;              /* flag: the pager is hidden and only flashes after a desk change */
    LONG FlashDelay;         /* milliseconds the pager is shown when it flashes */
    LONG ShowTitlebar;       /* flag: title bar, system menu and min/max buttons attached */
    LONG Float;              /* flag: the pager floats above other windows */
    LONG HoldWPS;            /* flag: the WPS desktop window never moves */
    CHAR WPSName[CCHTEXTFIELD];   /* exact title of the WPS desktop window */
    LONG ShowWindows;        /* flag: tracked windows drawn as rectangles */
    LONG ShowWindowText;     /* flag: window titles drawn inside the rectangles */
    LONG PanAtTop;           /* flag: pushing against the top edge pans */
    LONG PanAtBottom;        /* flag: pushing against the bottom edge pans */
    LONG PanAtLeft;          /* flag: pushing against the left edge pans */
    LONG PanAtRight;         /* flag: pushing against the right edge pans */
    LONG WrapAround;         /* flag: moving past the last desk continues at the first */
    LONG Pager_X;            /* pager frame's lower-left corner, screen pixels */
    LONG Pager_Y;
    LONG Pager_X_Size;       /* pager frame's width and height in pixels */
    LONG Pager_Y_Size;
    /* colours: the name as written in the file, and the PM colour index drawn with */
    CHAR ColorNormal[CCHCOLORNAME];      /* desk cells */
    CHAR ColorCurrent[CCHCOLORNAME];     /* the current desk's cell */
    CHAR ColorDivider[CCHCOLORNAME];     /* lines between the cells */
    CHAR ColorNormalApp[CCHCOLORNAME];   /* filling of a window rectangle */
    CHAR ColorCurrentApp[CCHCOLORNAME];  /* filling of the active window's rectangle */
    CHAR ColorAppBorder[CCHCOLORNAME];   /* outline of every window rectangle */
    LONG colorNormalIndex;
    LONG colorCurrentIndex;
    LONG colorDividerIndex;
    LONG colorNormalAppIndex;
    LONG colorCurrentAppIndex;
    LONG colorAppBorderIndex;
    CHAR Facename[CCHTEXTFIELD];  /* pager font, "<points>.<face name>" */
    /* sticky windows: a window whose title contains an entry is never moved */
    CHAR StickyList[MAX_STICKY][CCHTEXTFIELD];
    SHORT stickyCount;       /* used entries of StickyList, 0 to MAX_STICKY */
} SETTINGS, *PSETTINGS;

/* One entry of the colour-name table. */
typedef struct _COLORNAME {
    CHAR name[CCHCOLORNAME];
    LONG index;              /* PM colour index (CLR_*) */
} COLORNAME;

/* The process-wide settings, in static storage for the whole run. */
extern SETTINGS Settings;

/* The sixteen colour names in table order with their PM colour indexes;
 * CLR_BACKGROUND (0) and CLR_NEUTRAL (7) have no name. */
extern const COLORNAME colorNames[COLORNAMECOUNT];

/* Pixels by which an edge push, cursor key or hotkey moves the view:
 * screenCx * X_EdgeScroll / 100 and screenCy * Y_EdgeScroll / 100. Set by
 * loadDefaults, by the reader when it reads the key, and by the notebook's
 * OK (through panStep). */
extern LONG panStepX;
extern LONG panStepY;

/* Set when the settings may differ from the file (notebook OK, a dropped
 * font, a moved pager at shutdown); cleared only by a successful writeConfig. */
extern BOOL configChanged;

/* Set when ShowTitlebar takes a new value; consumed by the pager's
 * UM_FRAMECONTROLS handling. */
extern BOOL titlebarChanged;

/* Screen size read once at start-up, before the first loadDefaults.
 * Defined by start-up. */
extern LONG screenCx;
extern LONG screenCy;

/* Nonzero while a screen lockup pauses the edge-push monitor; loadDefaults
 * clears it. Defined by the edge-push monitor. */
extern volatile LONG edgePaused;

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

#endif
