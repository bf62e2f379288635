/*
 * records.h - the program's two records and their capacities: SETTINGS,
 * everything the user can configure, and WINDOWENTRY, one tracked top-level
 * window with its window kind. The variables that hold them are declared in
 * state/state.h; the operations on them are in config/ and windows/.
 */
#ifndef ZEVRINDO_RECORDS_H
#define ZEVRINDO_RECORDS_H

#include <os2.h>

#include <atomic>

#define MAX_STICKY     50   /* capacity of StickyList */
#define CCHTEXTFIELD   30   /* WPSName, Facename, sticky patterns: 29 characters + NUL */
#define CCHCOLORNAME   20   /* colour names: 19 characters + NUL */
#define COLORNAMECOUNT 16   /* entries of colorNames */

/* The configuration record. Every field is named after its key in
 * ZEVRINDO.INI; a "-" in a key becomes "_" in the field name (X-Desktops ->
 * X_Desktops, Hotkey-GrabFocus -> Hotkey_GrabFocus). Flags hold 0 or 1 when
 * set by the program; a number read from the file is kept as read and any
 * nonzero value is on. Every numeric field is one aligned LONG that is always
 * written whole, so that the worker threads can read it without a lock. */
/* A 32-bit field of the Settings record. The main thread alone writes the
 * record; the worker threads read these fields without a lock, so every
 * access is one atomic 32-bit load or store. Reads and writes look like those
 * of a LONG. */
struct SETTINGLONG {
    std::atomic<LONG> value;
    SETTINGLONG(LONG v = 0) : value(v) {}
    SETTINGLONG(const SETTINGLONG &other) : value(other.get()) {}
    SETTINGLONG &operator=(const SETTINGLONG &other) { set(other.get()); return *this; }
    SETTINGLONG &operator=(LONG v) { set(v); return *this; }
    SETTINGLONG &operator|=(LONG bits) { set(get() | bits); return *this; }
    SETTINGLONG &operator&=(LONG bits) { set(get() & bits); return *this; }
    operator LONG() const { return get(); }
    LONG get() const { return value.load(std::memory_order_relaxed); }
    void set(LONG v) { value.store(v, std::memory_order_relaxed); }
};

typedef struct _SETTINGS {
    /* grid and start desk */
    SETTINGLONG X_Desktops;         /* desk columns, 1 to 9 */
    SETTINGLONG Y_Desktops;         /* desk rows, 1 to 9 */
    SETTINGLONG X_Start;            /* start column from the left, 1 to X_Desktops */
    SETTINGLONG Y_Start;            /* start row from the bottom, 1 to Y_Desktops */
    /* edge pushing and panning */
    SETTINGLONG X_EdgeScroll;       /* horizontal pan step, percent of the screen width, at most 100 */
    SETTINGLONG Y_EdgeScroll;       /* vertical pan step, percent of the screen height, at most 100 */
    SETTINGLONG EdgePush;           /* polls against an edge before the view pans, 1 to 9 */
    SETTINGLONG SleepTime;          /* edge-monitor poll interval in milliseconds, 10 to 500 */
    SETTINGLONG RepositionMouse;    /* flag: after an edge push the pointer goes next to the opposite edge */
    SETTINGLONG ClickActivate;      /* flag: a click in the pager activates the window under it */
    /* keyboard and focus, handed to the hook library */
    SETTINGLONG hotkeyMask;         /* KC_CTRL, KC_SHIFT, KC_ALT bits that a global hotkey needs */
    SETTINGLONG ReturnKeystrokes;   /* flag: a hotkey keystroke also reaches the focus window */
    SETTINGLONG Hotkey_GrabFocus;   /* flag: hotkey modifiers + P activate the pager */
    /* process and shutdown */
    SETTINGLONG Priority;           /* priority levels added at start-up, 0 to 31 */
    SETTINGLONG RecoverOnShutdown;  /* flag: gather all windows onto the screen at shutdown */
    SETTINGLONG SwitchToFocus;      /* flag: the view follows a newly activated window */
    /* pager window */
    SETTINGLONG StartMinimized;     /* flag: the pager frame starts minimized */
    SETTINGLONG Flash;              /* flag: the pager is hidden and only flashes after a desk change */
    SETTINGLONG FlashDelay;         /* milliseconds the pager is shown when it flashes */
    SETTINGLONG ShowTitlebar;       /* flag: title bar, system menu and min/max buttons attached */
    SETTINGLONG Float;              /* flag: the pager floats above other windows */
    SETTINGLONG HoldWPS;            /* flag: the WPS desktop window never moves */
    CHAR WPSName[CCHTEXTFIELD];   /* exact title of the WPS desktop window */
    SETTINGLONG ShowWindows;        /* flag: tracked windows drawn as rectangles */
    SETTINGLONG ShowWindowText;     /* flag: window titles drawn inside the rectangles */
    SETTINGLONG PanAtTop;           /* flag: pushing against the top edge pans */
    SETTINGLONG PanAtBottom;        /* flag: pushing against the bottom edge pans */
    SETTINGLONG PanAtLeft;          /* flag: pushing against the left edge pans */
    SETTINGLONG PanAtRight;         /* flag: pushing against the right edge pans */
    SETTINGLONG WrapAround;         /* flag: moving past the last desk continues at the first */
    SETTINGLONG Pager_X;            /* pager frame's lower-left corner, screen pixels */
    SETTINGLONG Pager_Y;
    SETTINGLONG Pager_X_Size;       /* pager frame's width and height in pixels */
    SETTINGLONG Pager_Y_Size;
    /* colours: the name as written in the file, and the PM colour index drawn with */
    CHAR ColorNormal[CCHCOLORNAME];      /* desk cells */
    CHAR ColorCurrent[CCHCOLORNAME];     /* the current desk's cell */
    CHAR ColorDivider[CCHCOLORNAME];     /* lines between the cells */
    CHAR ColorNormalApp[CCHCOLORNAME];   /* filling of a window rectangle */
    CHAR ColorCurrentApp[CCHCOLORNAME];  /* filling of the active window's rectangle */
    CHAR ColorAppBorder[CCHCOLORNAME];   /* outline of every window rectangle */
    SETTINGLONG colorNormalIndex;
    SETTINGLONG colorCurrentIndex;
    SETTINGLONG colorDividerIndex;
    SETTINGLONG colorNormalAppIndex;
    SETTINGLONG colorCurrentAppIndex;
    SETTINGLONG colorAppBorderIndex;
    CHAR Facename[CCHTEXTFIELD];  /* pager font, "<points>.<face name>" */
    /* sticky windows: a window whose title contains an entry is never moved */
    CHAR StickyList[MAX_STICKY][CCHTEXTFIELD];
    SHORT stickyCount;       /* used entries of StickyList, 0 to MAX_STICKY */
} SETTINGS, *PSETTINGS;

#define MAX_WINDOWS   256
#define CCHWINDOWTEXT 30   /* windowText, switchTitle, className: 29 characters + NUL */

/* Window kinds. */
#define WK_NORMAL     0   /* an ordinary application window; moves with the view */
#define WK_OWN        1   /* the pager frame or a window inside it */
#define WK_WPS        2   /* the held WPS desktop window */
#define WK_STICKY     3   /* its text or switch title matches the sticky list */
#define WK_TEMPSTICKY 4   /* made sticky for this run in the Window Information dialog */
#define WK_MINIMIZED  5   /* minimized when classified */
#define WK_SPECIAL    6   /* not a descendant of the desktop, or an icon title "#32765" */
#define WK_RESCAN     7   /* had no switch-list entry when classified */

/* One tracked top-level window. */
typedef struct _WINDOWENTRY {
    HWND hwnd;                          /* the tracked window; the key */
    UCHAR kind;                         /* WK_* */
    CHAR windowText[CCHWINDOWTEXT];     /* its own text */
    CHAR switchTitle[CCHWINDOWTEXT];    /* its switch-list title, "" without an entry */
    CHAR className[CCHWINDOWTEXT];      /* its PM class name */
    SWP swp;                            /* its position as last queried */
} WINDOWENTRY, *PWINDOWENTRY;

#endif
