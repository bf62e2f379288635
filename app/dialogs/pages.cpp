/*
 * pages.cpp - the eight page procedures of the settings notebook. Each fills
 * its page's controls from Settings when the page dialog is loaded and keeps
 * a few of them consistent while the user works: the priority and flash-delay
 * fields follow their sliders when the arm comes to rest, "Show Window Text"
 * is enabled only with "Show Windows", the sticky list is edited with Add,
 * Delete and "^", and the pan steps in pixels follow their spin buttons.
 */
#include "dialogs/dialogs.h"

#include <stdio.h>
#include <string.h>

#include "config/settings.h"
#include "resources/resource.h"

// Maps stored settings onto dialog controls and back into displayed numbers. Each page procedure
// loads its controls on WM_INITDLG through the small set helpers, which turn a setting into a spin
// index, slider increment or check state. Later WM_CONTROL messages read a control's state back
// and refresh a dependent field, while WM_COMMAND ends in pageCommand, which hands Enter and Esc
// to the owner. The code here only reads Settings, so edits live in the controls alone. The spin
// texts and window titles are static and shared by the pages that use them.
#define CCHSPINTEXT   4     /* "500" and its NUL */
// The size includes the terminating NUL, hence 39 characters of text.
#define CCHSTICKYTEXT 40    /* the sticky combo box's entry field is read up to 39 characters */
#define TICKSIZE      4

// The first member is the page number that colorPageProc compares, counted from 0, so 4 is the
// fifth page. The names point into Settings itself, so a page loaded later shows the values of
// that moment.
const COLORCONTROL colorControls[COLORCONTROLCOUNT] = {
    { 4, IDC_COLORNORMAL, Settings.ColorNormal, &Settings.colorNormalIndex },
    { 4, IDC_COLORCURRENT, Settings.ColorCurrent, &Settings.colorCurrentIndex },
    { 4, IDC_COLORDIVIDER, Settings.ColorDivider, &Settings.colorDividerIndex },
    { 5, IDC_COLORNORMALAPP, Settings.ColorNormalApp, &Settings.colorNormalAppIndex },
    { 5, IDC_COLORCURRENTAPP, Settings.ColorCurrentApp, &Settings.colorCurrentAppIndex },
    { 5, IDC_COLORAPPBORDER, Settings.ColorAppBorder, &Settings.colorAppBorderIndex },
};

// Step and number of entries: sleepTimes runs 10, 20 and so on to 500. A new array also needs an
// entry in spinTexts, at most 100 entries, and values of at most three digits to fit CCHSPINTEXT.
const SPINARRAY deskNumbers = { 1, 9 };
const SPINARRAY edgePushCounts = { 1, 50 };
const SPINARRAY sleepTimes = { 10, 50 };
const SPINARRAY percentages = { 1, 100 };

// Turns a value into its index from 0, the inverse of (i + 1) * step. With step 10, 250 gives 25 -
// 1 = 24, and 255 gives 24 as well, since the division drops the remainder.
LONG spinPosition(const SPINARRAY *array, LONG value)
{
    LONG position = value / array->step - 1;

    // Out-of-range values fall back to the first entry, not to the nearest one: 510 with step 10
    // and 50 entries gives 50, which is past the end, so 10 is shown.
    if (position < 0 || position >= array->count)
        return 0;
    return position;
}

// One increment stands for 100 units and the arm is held to 0 through 30: 250 gives 2, and 4000
// gives 40, cut to 30. displayPageProc multiplies by 100 to go back.
LONG flashDelayArm(LONG flashDelay)
{
    LONG arm = flashDelay / 100;

    return arm < 0 ? 0 : arm > 30 ? 30 : arm;
}

// The slider covers 0 through 31 only. A negative priority puts the arm at 0, although the number
// field beside it still shows the stored value.
LONG priorityArm(LONG priority)
{
    return priority < 0 ? 0 : priority > 31 ? 31 : priority;
}

/* The texts of one spin array, made once: entry i is (i + 1) * step. */
typedef struct _SPINTEXTS {
    // Compared by address in spinEntries, so two arrays with equal contents still count as
    // different.
    const SPINARRAY *array;
    CHAR text[100][CCHSPINTEXT];
    // These pointers refer to text in the same object, so a copied SPINTEXTS would still point
    // into the original.
    PSZ entries[100];
    BOOL made;
} SPINTEXTS;

static SPINTEXTS spinTexts[] = {
    { &deskNumbers, {}, {}, FALSE },
    { &edgePushCounts, {}, {}, FALSE },
    { &sleepTimes, {}, {}, FALSE },
    { &percentages, {}, {}, FALSE },
};

// Finds the table entry by the array's address and builds its texts on first use. Later calls
// return the same pointers, so the four desktop spin buttons share one set. An array not listed in
// spinTexts gives NULL.
static PSZ *spinEntries(const SPINARRAY *array)
{
    ULONG i;
    LONG j;

    for (i = 0; i < sizeof spinTexts / sizeof spinTexts[0]; i++) {
        SPINTEXTS *t = &spinTexts[i];
        if (t->array != array)
            continue;
        if (!t->made) {
            for (j = 0; j < array->count; j++) {
                snprintf(t->text[j], CCHSPINTEXT, "%d", (int)((j + 1) * array->step));
                t->entries[j] = t->text[j];
            }
            t->made = TRUE;
        }
        return t->entries;
    }
    return NULL;
}

/* Gives spin button id the array and shows the entry for value. */
static VOID setSpin(HWND hwnd, ULONG id, const SPINARRAY *array, LONG value)
{
    // The array goes in first because the current value sent next is an index into it, not the
    // number shown.
    WinSendDlgItemMsg(hwnd, id, SPBM_SETARRAY, MPFROMP(spinEntries(array)), MPFROMLONG(array->count));
    WinSendDlgItemMsg(hwnd, id, SPBM_SETCURRENTVALUE, MPFROMLONG(spinPosition(array, value)), 0);
}

static VOID setCheck(HWND hwnd, ULONG id, LONG value)
{
    WinSendDlgItemMsg(hwnd, id, BM_SETCHECK, MPFROMSHORT((USHORT)value), 0);
}

static BOOL isChecked(HWND hwnd, ULONG id)
{
    // Any nonzero state counts as checked, including the indeterminate state of a three-state box.
    return SHORT1FROMMR(WinSendDlgItemMsg(hwnd, id, BM_QUERYCHECK, 0, 0)) != 0;
}

static VOID setNumber(HWND hwnd, ULONG id, LONG value)
{
    // Room enough for the longest 32-bit value, -2147483648, which takes 11 characters and the
    // NUL.
    CHAR text[16];

    snprintf(text, sizeof text, "%d", (int)value);
    WinSetDlgItemText(hwnd, id, text);
}

/* Sets all ticks of slider id to TICKSIZE and puts its arm at increment arm. */
static VOID setSlider(HWND hwnd, ULONG id, LONG arm)
{
    WinSendDlgItemMsg(hwnd, id, SLM_SETTICKSIZE, MPFROM2SHORT(SMA_SETALLTICKS, TICKSIZE), 0);
    WinSendDlgItemMsg(hwnd, id, SLM_SETSLIDERINFO,
                      MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE), MPFROMLONG(arm));
}

// Asks in increments, the same unit that setSlider uses, so the result does not depend on the
// slider's size in pixels.
static LONG sliderArm(HWND hwnd, ULONG id)
{
    return LONGFROMMR(WinSendDlgItemMsg(hwnd, id, SLM_QUERYSLIDERINFO,
                                        MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE), 0));
}

/* The position (from 0) of spin button id in its array. */
static LONG spinIndex(HWND hwnd, ULONG id)
{
    // Stays 0, the first entry, if the query stores nothing.
    LONG index = 0;

    // A buffer length of 0 makes an array spin button return the index instead of the text.
    // SPBQ_UPDATEIFVALID first accepts a typed entry if it is in the array.
    WinSendDlgItemMsg(hwnd, id, SPBM_QUERYVALUE, MPFROMP(&index), MPFROM2SHORT(0, SPBQ_UPDATEIFVALID));
    return index;
}

/* WM_COMMAND of a page: a page never closes by itself. Enter and Esc (DID_OK
 * and DID_CANCEL) go on to the notebook dialog, the page's owner. */
static MRESULT pageCommand(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    USHORT id = SHORT1FROMMP(mp1);

    // Other commands are swallowed here. They must not reach WinDefDlgProc, whose default for
    // WM_COMMAND dismisses the dialog, which would remove the page from the notebook.
    if (id == DID_OK || id == DID_CANCEL)
        WinPostMsg(WinQueryWindow(hwnd, QW_OWNER), WM_COMMAND, mp1, mp2);
    return 0;
}

MRESULT EXPENTRY misc1PageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        // The start desktops use the same 1 to 9 range as the grid size; they are not limited here
        // to the grid chosen beside them.
        setSpin(hwnd, IDC_XDESKTOPS, &deskNumbers, Settings.X_Desktops);
        setSpin(hwnd, IDC_YDESKTOPS, &deskNumbers, Settings.Y_Desktops);
        setSpin(hwnd, IDC_XSTART, &deskNumbers, Settings.X_Start);
        setSpin(hwnd, IDC_YSTART, &deskNumbers, Settings.Y_Start);
        setSpin(hwnd, IDC_EDGEPUSH, &edgePushCounts, Settings.EdgePush);
        setSpin(hwnd, IDC_SLEEPTIME, &sleepTimes, Settings.SleepTime);
        setCheck(hwnd, IDC_REPOSITION, Settings.RepositionMouse);
        setCheck(hwnd, IDC_CLICKACTIVATE, Settings.ClickActivate);
        // FALSE tells the dialog manager that the focus was not moved, so it sets the default
        // focus itself.
        return (MRESULT)FALSE;
    case WM_COMMAND:
        return pageCommand(hwnd, mp1, mp2);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY misc2PageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        setCheck(hwnd, IDC_HOLDWPS, Settings.HoldWPS);
        WinSetDlgItemText(hwnd, IDC_WPSNAME, Settings.WPSName);
        setSlider(hwnd, IDC_PRIORITY, priorityArm(Settings.Priority));
        // Shows the stored priority unclamped: -5 appears as -5 with the arm at 0, until the
        // slider reports a change.
        setNumber(hwnd, IDC_PRIORITYVALUE, Settings.Priority);
        setCheck(hwnd, IDC_RECOVER, Settings.RecoverOnShutdown);
        setCheck(hwnd, IDC_SWITCHTOFOCUS, Settings.SwitchToFocus);
        return (MRESULT)FALSE;
    case WM_CONTROL:
        // SLN_CHANGE comes when the arm is let go; movement during a drag is reported by another
        // code and leaves the number alone.
        if (SHORT1FROMMP(mp1) == IDC_PRIORITY && SHORT2FROMMP(mp1) == SLN_CHANGE)
            setNumber(hwnd, IDC_PRIORITYVALUE, sliderArm(hwnd, IDC_PRIORITY));
        return 0;
    case WM_COMMAND:
        return pageCommand(hwnd, mp1, mp2);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// The flash delay and the two window boxes are linked pairs: the first control of each pair
// notifies through WM_CONTROL and the second is refreshed from the first one's present state.
MRESULT EXPENTRY displayPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        setCheck(hwnd, IDC_STARTMIN, Settings.StartMinimized);
        setCheck(hwnd, IDC_FLASH, Settings.Flash);
        setCheck(hwnd, IDC_SHOWTITLEBAR, Settings.ShowTitlebar);
        setCheck(hwnd, IDC_FLOAT, Settings.Float);
        // The exact delay is shown although the slider rounds down: 250 reads 250 with the arm at
        // 2, and the next arm change replaces it with a multiple of 100.
        setNumber(hwnd, IDC_FLASHVALUE, Settings.FlashDelay);
        setSlider(hwnd, IDC_FLASHDELAY, flashDelayArm(Settings.FlashDelay));
        setCheck(hwnd, IDC_SHOWWINDOWS, Settings.ShowWindows);
        setCheck(hwnd, IDC_SHOWTEXT, Settings.ShowWindowText);
        // The text box keeps its check mark while disabled, so switching windows on again brings
        // back the earlier choice.
        if (Settings.ShowWindows == 0)
            WinEnableControl(hwnd, IDC_SHOWTEXT, FALSE);
        WinSetDlgItemText(hwnd, IDC_FACENAME, Settings.Facename);
        return (MRESULT)FALSE;
    case WM_CONTROL:
        switch (SHORT1FROMMP(mp1)) {
        case IDC_FLASHDELAY:
            if (SHORT2FROMMP(mp1) == SLN_CHANGE)
                setNumber(hwnd, IDC_FLASHVALUE, sliderArm(hwnd, IDC_FLASHDELAY) * 100);
            break;
        case IDC_SHOWWINDOWS:
            // The new state is read from the box itself, not toggled from a remembered one, so
            // single and double clicks can be handled alike.
            if (SHORT2FROMMP(mp1) == BN_CLICKED || SHORT2FROMMP(mp1) == BN_DBLCLICKED)
                WinEnableControl(hwnd, IDC_SHOWTEXT, isChecked(hwnd, IDC_SHOWWINDOWS));
            break;
        }
        return 0;
    case WM_COMMAND:
        return pageCommand(hwnd, mp1, mp2);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

/* Page 4's copies of the window titles, at the positions of list box 455. */
static CHAR windowTitles[MAX_WINDOWS][CCHWINDOWTEXT];

static VOID insertSticky(HWND hwnd, PCSZ text)
{
    WinSendDlgItemMsg(hwnd, IDC_STICKYLIST, LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING),
                      MPFROMP(text));
}

static VOID initStickyPage(HWND hwnd)
{
    ULONG i;

    for (i = 0; i < (ULONG)Settings.stickyCount && i < MAX_STICKY; i++)
        insertSticky(hwnd, Settings.StickyList[i]);

    // The lock is held for the whole loop because title points into the live WindowTable until it
    // has been copied.
    DosRequestMutexSem(hmtxWindowList, SEM_INDEFINITE_WAIT);
    for (i = 0; i < windowCount && i < MAX_WINDOWS; i++) {
        const WINDOWENTRY *entry = &WindowTable[i];
        // A window without text of its own is listed under its switch list title.
        PCSZ title = entry->windowText[0] != '\0' ? entry->windowText : entry->switchTitle;
        strncpy(windowTitles[i], title, CCHWINDOWTEXT - 1);
        // strncpy writes no NUL when the title fills the buffer, so the end is set by hand.
        windowTitles[i][CCHWINDOWTEXT - 1] = '\0';
        // LIT_END keeps line i equal to windowTitles[i], which the "^" button relies on.
        WinSendDlgItemMsg(hwnd, IDC_WINDOWLIST, LM_INSERTITEM, MPFROMSHORT(LIT_END),
                          MPFROMP(windowTitles[i]));
    }
    DosReleaseMutexSem(hmtxWindowList);
}

// Add takes the text of the entry field, Delete the selected sticky line, and "^" the title of the
// selected window. Other ids pass through without effect, which lets stickyPageProc call this for
// every command.
static VOID stickyCommand(HWND hwnd, USHORT id)
{
    CHAR text[CCHSTICKYTEXT];
    SHORT i;

    switch (id) {
    case IDC_STICKYADD:
        // Emptied first, so that a query that stores nothing is treated as an empty entry and adds
        // nothing.
        text[0] = '\0';
        WinQueryDlgItemText(hwnd, IDC_STICKYLIST, sizeof text, text);
        if (text[0] != '\0')
            insertSticky(hwnd, text);
        break;
    case IDC_STICKYDELETE:
        i = SHORT1FROMMR(WinSendDlgItemMsg(hwnd, IDC_STICKYLIST, LM_QUERYSELECTION,
                                           MPFROMSHORT(LIT_FIRST), 0));
        if (i == LIT_NONE) {
            DosBeep(500, 150);
            break;
        }
        WinSendDlgItemMsg(hwnd, IDC_STICKYLIST, LM_DELETEITEM, MPFROMSHORT(i), 0);
        // EM_CLEAR deletes the text selected in the combo box's entry field, which is separate
        // from the list line just removed.
        WinSendDlgItemMsg(hwnd, IDC_STICKYLIST, EM_CLEAR, 0, 0);
        break;
    case IDC_STICKYTAKE:
        i = SHORT1FROMMR(WinSendDlgItemMsg(hwnd, IDC_WINDOWLIST, LM_QUERYSELECTION,
                                           MPFROMSHORT(LIT_FIRST), 0));
        // With no window selected the button does nothing, without the beep that Delete gives. The
        // range test also keeps other negative list box results away from the array.
        if (i != LIT_NONE && i >= 0 && i < MAX_WINDOWS)
            insertSticky(hwnd, windowTitles[i]);
        break;
    }
}

MRESULT EXPENTRY stickyPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        initStickyPage(hwnd);
        return (MRESULT)FALSE;
    case WM_COMMAND:
        stickyCommand(hwnd, SHORT1FROMMP(mp1));
        // Runs after stickyCommand for the same message; the sticky ids are ignored here, and
        // Enter and Esc are ignored there.
        return pageCommand(hwnd, mp1, mp2);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

/* Fills one colour combo box with the sixteen names, sorted, and selects
 * name; a name not in the list selects nothing. */
static VOID initColorCombo(HWND hwnd, ULONG id, PCSZ name)
{
    SHORT found;
    ULONG i;

    for (i = 0; i < COLORNAMECOUNT; i++)
        WinSendDlgItemMsg(hwnd, id, LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING),
                          MPFROMP(colorNames[i].name));
    // Searched only after all names are in, since each sorted insertion can shift the positions of
    // earlier ones. Without a prefix or substring flag the whole name must match, case included.
    found = SHORT1FROMMR(WinSendDlgItemMsg(hwnd, id, LM_SEARCHSTRING,
                                           MPFROM2SHORT(LSS_CASESENSITIVE, LIT_FIRST), MPFROMP(name)));
    if (found != LIT_NONE && found >= 0)
        WinSendDlgItemMsg(hwnd, id, LM_SELECTITEM, MPFROMSHORT(found), MPFROMSHORT(TRUE));
}

/* Pages 5 and 6: the colour combo boxes of the page. */
static MRESULT colorPageProc(ULONG page, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    ULONG i;

    switch (msg) {
    case WM_INITDLG:
        // Picks the rows of this page from the shared table, so a colour is moved to the other
        // page by changing its page number there.
        for (i = 0; i < COLORCONTROLCOUNT; i++)
            if (colorControls[i].page == page)
                initColorCombo(hwnd, colorControls[i].id, colorControls[i].name);
        return (MRESULT)FALSE;
    case WM_COMMAND:
        return pageCommand(hwnd, mp1, mp2);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY colors1PageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // The number must match the page member in colorControls.
    return colorPageProc(4, hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY colors2PageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return colorPageProc(5, hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY panningPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    USHORT id, code;

    switch (msg) {
    case WM_INITDLG:
        setCheck(hwnd, IDC_PANTOP, Settings.PanAtTop);
        setCheck(hwnd, IDC_PANBOTTOM, Settings.PanAtBottom);
        setCheck(hwnd, IDC_PANLEFT, Settings.PanAtLeft);
        setCheck(hwnd, IDC_PANRIGHT, Settings.PanAtRight);
        setCheck(hwnd, IDC_WRAPAROUND, Settings.WrapAround);
        setSpin(hwnd, IDC_XSCROLL, &percentages, Settings.X_EdgeScroll);
        setSpin(hwnd, IDC_YSCROLL, &percentages, Settings.Y_EdgeScroll);
        // The first display uses the pan steps now in force; they are recomputed from the
        // percentages only after an arrow is pressed.
        setNumber(hwnd, IDC_XSCROLLPIXELS, panStepX);
        setNumber(hwnd, IDC_YSCROLLPIXELS, panStepY);
        return (MRESULT)FALSE;
    case WM_CONTROL:
        id = SHORT1FROMMP(mp1);
        code = SHORT2FROMMP(mp1);
        // Only the arrows refresh the pixel fields, so typing a percentage alone leaves them as
        // they are.
        if (code != SPBN_UPARROW && code != SPBN_DOWNARROW)
            return 0;
        // The percentages start at 1 with step 1, so index 24 means 25 percent and the index plus
        // 1 is the percentage.
        if (id == IDC_XSCROLL)
            setNumber(hwnd, IDC_XSCROLLPIXELS, panStep(screenCx, spinIndex(hwnd, IDC_XSCROLL) + 1));
        else if (id == IDC_YSCROLL)
            setNumber(hwnd, IDC_YSCROLLPIXELS, panStep(screenCy, spinIndex(hwnd, IDC_YSCROLL) + 1));
        return 0;
    case WM_COMMAND:
        return pageCommand(hwnd, mp1, mp2);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY keyboardPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        // The comparison reduces the mask bit to 0 or 1, because the bit's own value is not a
        // valid check state.
        setCheck(hwnd, IDC_HOTKEYCTRL, (Settings.hotkeyMask & KC_CTRL) != 0);
        setCheck(hwnd, IDC_HOTKEYSHIFT, (Settings.hotkeyMask & KC_SHIFT) != 0);
        setCheck(hwnd, IDC_HOTKEYALT, (Settings.hotkeyMask & KC_ALT) != 0);
        setCheck(hwnd, IDC_PASSHOTKEYS, Settings.ReturnKeystrokes);
        setCheck(hwnd, IDC_GRABFOCUS, Settings.Hotkey_GrabFocus);
        return (MRESULT)FALSE;
    case WM_COMMAND:
        return pageCommand(hwnd, mp1, mp2);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
