/*
 * notebook.cpp - the settings notebook: the dialog IDD_SETTINGS with a
 * notebook control whose eight pages are page dialogs of their own, and the
 * read-back of every page's controls into Settings on OK. What the new
 * settings change elsewhere is put into force by the Configure command that
 * opened the notebook.
 */
#include "dialogs/dialogs.h"

#include <stdlib.h>
#include <string.h>

#include "config/settings.h"
#include "resources/resource.h"

#define PAGECOUNT     8
#define PAGESTYLE     (BKA_MAJOR | BKA_STATUSTEXTON | BKA_AUTOPAGESIZE)
#define CCHSPINVALUE  40   /* the text buffer a spin button's value is read into */

/* The pages in notebook order. */
static const struct {
    ULONG id;
    PFNWP proc;
    PCSZ tab;
    PCSZ status;
} pages[PAGECOUNT] = {
    { IDD_PAGE_MISC1, misc1PageProc, "Misc~1", "Miscellaneous Options - Part 1" },
    { IDD_PAGE_MISC2, misc2PageProc, "Misc~2", "Miscellaneous Options - Part 2" },
    { IDD_PAGE_DISPLAY, displayPageProc, "~Display", "Display Options" },
    { IDD_PAGE_STICKY, stickyPageProc, "~Sticky", "Sticky Windows" },
    { IDD_PAGE_COLORS1, colors1PageProc, "~Colors1", "Pager Colors - Part 1" },
    { IDD_PAGE_COLORS2, colors2PageProc, "C~olors2", "Pager Colors - Part 2" },
    { IDD_PAGE_PANNING, panningPageProc, "~Panning", "Panning Options" },
    { IDD_PAGE_KEYBOARD, keyboardPageProc, "~Keyboard", "Keyboard Options" },
};

/* The page dialogs, from set-up to OK. */
static HWND hwndPages[PAGECOUNT];

/* Builds the notebook; FALSE when a page could not be inserted or a text
 * could not be set. */
static BOOL buildNotebook(HWND hwnd)
{
    HWND hwndBook = WinWindowFromID(hwnd, IDC_NOTEBOOK);
    ULONG pageIds[PAGECOUNT];
    FONTMETRICS fm;
    HPS hps;
    ULONG i;

    memset(&fm, 0, sizeof fm);
    hps = WinGetPS(hwnd);
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    WinReleasePS(hps);

    for (i = 0; i < PAGECOUNT; i++)
        hwndPages[i] = WinLoadDlg(hwnd, hwnd, pages[i].proc, NULLHANDLE, pages[i].id, NULL);

    for (i = 0; i < PAGECOUNT; i++) {
        pageIds[i] = LONGFROMMR(WinSendMsg(hwndBook, BKM_INSERTPAGE, 0,
                                           MPFROM2SHORT(PAGESTYLE, i == 0 ? BKA_FIRST : BKA_LAST)));
        if (i == 0 && pageIds[0] == 0)
            return FALSE;
    }
    for (i = 0; i < PAGECOUNT; i++)
        if (!WinSendMsg(hwndBook, BKM_SETSTATUSLINETEXT, MPFROMLONG(pageIds[i]),
                        MPFROMP(pages[i].status)))
            return FALSE;
    for (i = 0; i < PAGECOUNT; i++)
        if (!WinSendMsg(hwndBook, BKM_SETTABTEXT, MPFROMLONG(pageIds[i]), MPFROMP(pages[i].tab)))
            return FALSE;
    WinSendMsg(hwndBook, BKM_SETDIMENSIONS,
               MPFROM2SHORT((USHORT)(11 * fm.lAveCharWidth), (USHORT)(2 * fm.lMaxBaselineExt)),
               MPFROMSHORT(BKA_MAJORTAB));
    for (i = 0; i < PAGECOUNT; i++)
        WinSendMsg(hwndBook, BKM_SETPAGEWINDOWHWND, MPFROMLONG(pageIds[i]), MPFROMHWND(hwndPages[i]));
    return TRUE;
}

static LONG checkState(HWND hwndPage, ULONG id)
{
    return SHORT1FROMMR(WinSendDlgItemMsg(hwndPage, id, BM_QUERYCHECK, 0, 0)) != 0 ? 1 : 0;
}

/* The value a spin button shows, as a decimal number. */
static LONG spinValue(HWND hwndPage, ULONG id)
{
    CHAR text[CCHSPINVALUE];

    text[0] = '\0';
    WinSendDlgItemMsg(hwndPage, id, SPBM_QUERYVALUE, MPFROMP(text),
                      MPFROM2SHORT(sizeof text, SPBQ_UPDATEIFVALID));
    return atol(text);
}

/* The position (from 0) of a spin button in its array. */
static LONG spinIndexOf(HWND hwndPage, ULONG id)
{
    LONG index = 0;

    WinSendDlgItemMsg(hwndPage, id, SPBM_QUERYVALUE, MPFROMP(&index),
                      MPFROM2SHORT(0, SPBQ_UPDATEIFVALID));
    return index;
}

static LONG armOf(HWND hwndPage, ULONG id)
{
    return LONGFROMMR(WinSendDlgItemMsg(hwndPage, id, SLM_QUERYSLIDERINFO,
                                        MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE), 0));
}

/* A colour combo box: the selected name and its index. Without a selection
 * (the name held was none of the sixteen) the colour stays as it was. */
static VOID readColor(HWND hwndPage, ULONG id, CHAR *name, SETTINGLONG *index)
{
    CHAR text[CCHCOLORNAME];
    SHORT i = SHORT1FROMMR(WinSendDlgItemMsg(hwndPage, id, LM_QUERYSELECTION,
                                             MPFROMSHORT(LIT_FIRST), 0));

    if (i == LIT_NONE || i < 0)
        return;
    text[0] = '\0';
    WinSendDlgItemMsg(hwndPage, id, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof text), MPFROMP(text));
    text[CCHCOLORNAME - 1] = '\0';
    strcpy(name, text);
    *index = colorIndexFromName(name);
}

/* The sticky list in the combo box's (sorted) order; the first MAX_STICKY
 * entries are kept. */
static VOID readStickyList(HWND hwndPage)
{
    SHORT count = SHORT1FROMMR(WinSendDlgItemMsg(hwndPage, IDC_STICKYLIST, LM_QUERYITEMCOUNT, 0, 0));
    SHORT i;

    if (count < 0)
        count = 0;
    if (count > MAX_STICKY)
        count = MAX_STICKY;
    for (i = 0; i < count; i++) {
        Settings.StickyList[i][0] = '\0';
        WinSendDlgItemMsg(hwndPage, IDC_STICKYLIST, LM_QUERYITEMTEXT,
                          MPFROM2SHORT(i, CCHTEXTFIELD), MPFROMP(Settings.StickyList[i]));
        Settings.StickyList[i][CCHTEXTFIELD - 1] = '\0';
    }
    Settings.stickyCount = count;
}

static VOID readPages(VOID)
{
    HWND p;
    LONG showTitlebar;
    ULONG i;

    configChanged = TRUE;

    p = hwndPages[0];
    Settings.X_Desktops = spinValue(p, IDC_XDESKTOPS);
    Settings.Y_Desktops = spinValue(p, IDC_YDESKTOPS);
    Settings.X_Start = spinValue(p, IDC_XSTART);
    Settings.Y_Start = spinValue(p, IDC_YSTART);
    Settings.EdgePush = spinValue(p, IDC_EDGEPUSH);
    Settings.SleepTime = spinValue(p, IDC_SLEEPTIME);
    Settings.RepositionMouse = checkState(p, IDC_REPOSITION);
    Settings.ClickActivate = checkState(p, IDC_CLICKACTIVATE);

    p = hwndPages[1];
    Settings.HoldWPS = checkState(p, IDC_HOLDWPS);
    WinQueryDlgItemText(p, IDC_WPSNAME, CCHTEXTFIELD, Settings.WPSName);
    Settings.Priority = armOf(p, IDC_PRIORITY);
    Settings.RecoverOnShutdown = checkState(p, IDC_RECOVER);
    Settings.SwitchToFocus = checkState(p, IDC_SWITCHTOFOCUS);

    p = hwndPages[2];
    Settings.StartMinimized = checkState(p, IDC_STARTMIN);
    Settings.Flash = checkState(p, IDC_FLASH);
    showTitlebar = checkState(p, IDC_SHOWTITLEBAR);
    if (showTitlebar != Settings.ShowTitlebar)
        titlebarChanged = TRUE;
    Settings.ShowTitlebar = showTitlebar;
    Settings.Float = checkState(p, IDC_FLOAT);
    Settings.FlashDelay = armOf(p, IDC_FLASHDELAY) * 100;
    Settings.ShowWindows = checkState(p, IDC_SHOWWINDOWS);
    Settings.ShowWindowText = checkState(p, IDC_SHOWTEXT);

    readStickyList(hwndPages[3]);

    for (i = 0; i < COLORCONTROLCOUNT; i++)
        readColor(hwndPages[colorControls[i].page], colorControls[i].id, colorControls[i].name,
                  colorControls[i].index);

    p = hwndPages[6];
    Settings.PanAtTop = checkState(p, IDC_PANTOP);
    Settings.PanAtBottom = checkState(p, IDC_PANBOTTOM);
    Settings.PanAtLeft = checkState(p, IDC_PANLEFT);
    Settings.PanAtRight = checkState(p, IDC_PANRIGHT);
    Settings.WrapAround = checkState(p, IDC_WRAPAROUND);
    Settings.X_EdgeScroll = spinIndexOf(p, IDC_XSCROLL) + 1;
    Settings.Y_EdgeScroll = spinIndexOf(p, IDC_YSCROLL) + 1;
    panStepX = panStep(screenCx, Settings.X_EdgeScroll);
    panStepY = panStep(screenCy, Settings.Y_EdgeScroll);

    p = hwndPages[7];
    Settings.hotkeyMask = 0;
    if (checkState(p, IDC_HOTKEYCTRL))
        Settings.hotkeyMask |= KC_CTRL;
    if (checkState(p, IDC_HOTKEYSHIFT))
        Settings.hotkeyMask |= KC_SHIFT;
    if (checkState(p, IDC_HOTKEYALT))
        Settings.hotkeyMask |= KC_ALT;
    Settings.ReturnKeystrokes = checkState(p, IDC_PASSHOTKEYS);
    Settings.Hotkey_GrabFocus = checkState(p, IDC_GRABFOCUS);
}

MRESULT EXPENTRY settingsDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        if (!buildNotebook(hwnd))
            WinDismissDlg(hwnd, 0);
        return (MRESULT)FALSE;
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
            readPages();
            WinDismissDlg(hwnd, 1);
            break;
        case DID_CANCEL:
            WinDismissDlg(hwnd, 1);
            break;
        }
        return 0;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
