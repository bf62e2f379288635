/*
 * windowinfo.cpp - the Window Information dialog: a snapshot of the window
 * table taken when it opens, one list line per window, the kind, class and
 * last tracked position of the selected one, temporary stickiness (applied
 * to the live table only on OK), and recovery of one window onto the screen.
 */
#include "dialogs/dialogs.h"

#include <stdio.h>
#include <string.h>

#include "resources/resource.h"
#include "switching/recovery.h"

// Works on a private copy of the window table so that the dialog need not hold the lock while it
// is open. WM_INITDLG copies the table and fills the list in the same order, so a list index is
// also the snapshot index. Selecting a line displays from the copy, and toggling stickiness
// changes the copy and marks the entry. OK merges marked entries into the live table, Cancel drops
// them, and recovery acts at once. The static state serves one open dialog at a time.
static WINDOWENTRY infoSnapshot[MAX_WINDOWS];
static USHORT infoCount;
// True when an entry's kind differs from the copied one through toggling; only these entries are
// written back.
static BOOL infoChanged[MAX_WINDOWS];

// Indexed directly by the kind value, so the order must follow the WK_ constants.
static const PCSZ kindLabels[] = {
    "Normal",              /* WK_NORMAL */
    "Zevrindo",            /* WK_OWN */
    "WPS",                 /* WK_WPS */
    "Sticky - Permanent",  /* WK_STICKY */
    "Sticky - Temporary",  /* WK_TEMPSTICKY */
    "Minimized",           /* WK_MINIMIZED */
    "Special",             /* WK_SPECIAL */
    "Needs Rescan",        /* WK_RESCAN */
};

PCSZ kindLabel(ULONG kind)
{
    if (kind < sizeof kindLabels / sizeof kindLabels[0])
        return kindLabels[kind];
    return "Unknown";
}

// Each text is cut to CCHWINDOWTEXT - 1 characters and padded to CCHWINDOWTEXT, so the columns
// line up in a fixed-pitch font. A line longer than cb is truncated and still terminated.
VOID formatInfoLine(CHAR *buffer, ULONG cb, ULONG index, const WINDOWENTRY *entry)
{
    snprintf(buffer, cb, "%2lu  %-*.*s  %-*.*s", (unsigned long)index, CCHWINDOWTEXT, CCHWINDOWTEXT - 1,
             entry->windowText, CCHWINDOWTEXT, CCHWINDOWTEXT - 1, entry->switchTitle);
}

static VOID setNumber(HWND hwnd, ULONG id, LONG value)
{
    CHAR text[16];

    snprintf(text, sizeof text, "%d", (int)value);
    WinSetDlgItemText(hwnd, id, text);
}

/* The selected line, which is the snapshot entry of the same index; -1 when
 * nothing is selected. */
static LONG selectedEntry(HWND hwnd)
{
    SHORT i = SHORT1FROMMR(WinSendDlgItemMsg(hwnd, IDC_INFO_LIST, LM_QUERYSELECTION,
                                             MPFROMSHORT(LIT_FIRST), 0));

    // Checked against infoCount because entries beyond it are not listed.
    if (i == LIT_NONE || i < 0 || i >= (SHORT)infoCount)
        return -1;
    return i;
}

static VOID initWindowInfo(HWND hwnd)
{
    CHAR line[CCHINFOLINE];
    ULONG i;

    setNumber(hwnd, IDC_INFO_VIEWX, viewX);
    setNumber(hwnd, IDC_INFO_VIEWY, viewY);
    // The flags are static and would otherwise keep marks from an earlier opening.
    memset(infoChanged, 0, sizeof infoChanged);

    DosRequestMutexSem(hmtxWindowList, SEM_INDEFINITE_WAIT);
    // Table and count are copied under one lock so that they belong together; the slower list
    // filling happens after the release.
    memcpy(infoSnapshot, WindowTable, sizeof infoSnapshot);
    infoCount = windowCount;
    DosReleaseMutexSem(hmtxWindowList);

    for (i = 0; i < infoCount; i++) {
        formatInfoLine(line, sizeof line, i, &infoSnapshot[i]);
        WinSendDlgItemMsg(hwnd, IDC_INFO_LIST, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(line));
    }
}

static VOID showSelected(HWND hwnd)
{
    // Two 32-bit extremes with punctuation need 26 characters and the NUL.
    CHAR text[32];
    LONG i = selectedEntry(hwnd);

    if (i < 0)
        return;
    WinSetDlgItemText(hwnd, IDC_INFO_KIND, (PSZ)kindLabel(infoSnapshot[i].kind));
    WinSetDlgItemText(hwnd, IDC_INFO_CLASS, infoSnapshot[i].className);
    snprintf(text, sizeof text, "(%d, %d)", (int)infoSnapshot[i].swp.x, (int)infoSnapshot[i].swp.y);
    WinSetDlgItemText(hwnd, IDC_INFO_POSITION, text);
}

static VOID toggleSticky(HWND hwnd)
{
    LONG i = selectedEntry(hwnd);

    if (i < 0)
        return;
    // Only normal and temporarily sticky windows can be switched; other kinds beep and stay
    // unmarked.
    switch (infoSnapshot[i].kind) {
    case WK_NORMAL:
        infoSnapshot[i].kind = WK_TEMPSTICKY;
        break;
    case WK_TEMPSTICKY:
        infoSnapshot[i].kind = WK_NORMAL;
        break;
    default:
        DosBeep(500, 150);
        return;
    }
    // Flipped, not set: a second toggle restores the original kind and clears the mark, so OK
    // leaves that window alone.
    infoChanged[i] = !infoChanged[i];
    WinSetDlgItemText(hwnd, IDC_INFO_KIND, (PSZ)kindLabel(infoSnapshot[i].kind));
}

static VOID recoverSelected(HWND hwnd)
{
    RECOVERTARGET target;
    POINTL home;
    SWP swp;
    LONG i = selectedEntry(hwnd);

    if (i < 0)
        return;
    // Zeroed so that a failed position query yields 0, 0 instead of stack contents.
    memset(&swp, 0, sizeof swp);
    // Asks for the present position, since the window may have moved after the snapshot.
    WinQueryWindowPos(infoSnapshot[i].hwnd, &swp);
    home = homePosition(swp.x, swp.y);
    target.hwnd = infoSnapshot[i].hwnd;
    target.x = home.x;
    target.y = home.y;
    startRecoverWindow(&target);
}

/* Writes the changed kinds into the live table, matched by window handle. */
static VOID applyKinds(VOID)
{
    ULONG i, j;

    for (i = 0; i < infoCount; i++) {
        if (!infoChanged[i])
            continue;
        DosRequestMutexSem(hmtxWindowList, SEM_INDEFINITE_WAIT);
        // The live table may have been reordered since the copy, so indexes cannot be compared. A
        // window no longer listed finds no match and its change is dropped.
        for (j = 0; j < windowCount; j++)
            if (WindowTable[j].hwnd == infoSnapshot[i].hwnd)
                WindowTable[j].kind = infoSnapshot[i].kind;
        DosReleaseMutexSem(hmtxWindowList);
    }
}

MRESULT EXPENTRY windowInfoDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        initWindowInfo(hwnd);
        return 0;
    case WM_CONTROL:
        if (SHORT1FROMMP(mp1) == IDC_INFO_LIST && SHORT2FROMMP(mp1) == LN_SELECT)
            showSelected(hwnd);
        return 0;
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case IDC_INFO_STICKY:
            toggleSticky(hwnd);
            break;
        case IDC_INFO_RECOVER:
            recoverSelected(hwnd);
            break;
        case DID_OK:
            // Must come before the dismissal result is returned to the caller, which gets 1 for OK
            // and Cancel alike.
            applyKinds();
            WinDismissDlg(hwnd, 1);
            break;
        case DID_CANCEL:
            WinDismissDlg(hwnd, 1);
            break;
        }
        // Returning here keeps the Sticky and Recover buttons from reaching WinDefDlgProc, which
        // would close the dialog.
        return 0;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
