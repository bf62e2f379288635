/*
 * dialogs.h - the program's dialogs other than the About box: the Window
 * Information dialog, the settings notebook with its eight page procedures,
 * and the pure pieces of both that the tests call: the list line of a window,
 * the label of a window kind, and the values the pages derive from Settings.
 * Everything here runs on the main thread.
 */
#ifndef ZEVRINDO_DIALOGS_H
#define ZEVRINDO_DIALOGS_H

#include <os2.h>

#include "state/state.h"

#define CCHINFOLINE 80   /* one list line: "%2d  %-30s  %-30s" and its NUL */

/* Dialog procedure of the Window Information dialog (IDD_WINDOWINFO). */
MRESULT EXPENTRY windowInfoDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/* The list line of snapshot entry index: the index right-aligned in two
 * columns, two blanks, the window text padded to 30 columns, two blanks, the
 * switch title padded to 30 columns. buffer holds at least CCHINFOLINE. */
VOID formatInfoLine(CHAR *buffer, ULONG cb, ULONG index, const WINDOWENTRY *entry);

/* The label shown for a window kind ("Normal", "Sticky - Temporary", ...);
 * "Minimized" for WK_MINIMIZED and "Unknown" for a value above WK_RESCAN. */
PCSZ kindLabel(ULONG kind);

/* Dialog procedure of the settings notebook (IDD_SETTINGS): builds the
 * notebook from the eight page dialogs, and on OK reads every page back into
 * Settings. */
MRESULT EXPENTRY settingsDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/* The page procedures, in notebook order (dialogs 4102 to 4109). Each fills
 * its controls from Settings at WM_INITDLG and keeps them consistent while
 * the user works; none writes Settings. */
MRESULT EXPENTRY misc1PageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY misc2PageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY displayPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY stickyPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY colors1PageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY colors2PageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY panningPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY keyboardPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/* The six colour combo boxes of pages 5 and 6 (page is the index from 0 in
 * notebook order) with the colour each edits: its name and its index. */
typedef struct _COLORCONTROL {
    ULONG page;
    ULONG id;
    CHAR *name;
    SETTINGLONG *index;
} COLORCONTROL;

#define COLORCONTROLCOUNT 6
extern const COLORCONTROL colorControls[COLORCONTROLCOUNT];

/* The spin-button arrays of the pages: entry i (from 0) shows
 * (i + 1) * step, for count entries. */
typedef struct _SPINARRAY {
    LONG step;
    LONG count;
} SPINARRAY;

extern const SPINARRAY deskNumbers;     /* "1" to "9" */
extern const SPINARRAY edgePushCounts;  /* "1" to "50" */
extern const SPINARRAY sleepTimes;      /* "10" to "500" in steps of 10 */
extern const SPINARRAY percentages;     /* "1" to "100" */

/* The position (from 0) a spin button of the array shows for value: the
 * entry value / step - 1 (so a sleep time of 105 shows "100"); a value
 * outside the array keeps the spin button at its first entry, position 0. */
LONG spinPosition(const SPINARRAY *array, LONG value);

/* The flash-delay slider's arm for a delay in milliseconds: the hundred at
 * or below it, 0 to 30. */
LONG flashDelayArm(LONG flashDelay);

/* The priority slider's arm for the Priority setting, 0 to 31. */
LONG priorityArm(LONG priority);

#endif
