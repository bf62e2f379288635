/*
 * render.cpp - drawing the miniature: the desk cells, the highlighted part
 * in view, the dividers, and every drawable tracked window as a filled and
 * outlined rectangle with its title, into a bitmap in a memory presentation
 * space; the pager font; painting by one bit-block copy.
 */
#include "pager/render.h"

#include <string.h>

#include "config/settings.h"
#include "pager/geometry.h"
#include "shared/pagermsg.h"
#include "state/state.h"
#include "windows/windowtable.h"

#define TITLE_LCID 1

/* A window to draw: its handle and rectangle (both corners included). */
typedef struct _DRAWNWINDOW {
    HWND hwnd;
    RECTL rcl;
} DRAWNWINDOW;

static HDC hdcMem;
static HPS hpsMem;
static BITMAPINFOHEADER2 bmpHeader;
static HBITMAP hbmPager;
static FATTRS fattrsPager;

VOID createPagerGraphics(HWND hwnd)
{
    SIZEL sizl;
    LONG formats[2];

    hdcMem = DevOpenDC(hab, OD_MEMORY, (PSZ)"*", 0, NULL, NULLHANDLE);
    sizl.cx = sizl.cy = 0;
    hpsMem = GpiCreatePS(hab, hdcMem, &sizl, PU_PELS | GPIA_ASSOC);
    formats[0] = formats[1] = 0;
    GpiQueryDeviceBitmapFormats(hpsMem, 2, formats);
    memset(&bmpHeader, 0, sizeof bmpHeader);
    bmpHeader.cbFix = sizeof bmpHeader;
    bmpHeader.cPlanes = (USHORT)formats[0];
    bmpHeader.cBitCount = (USHORT)formats[1];
    WinSetPresParam(hwnd, PP_FONTNAMESIZE, (ULONG)strlen(Settings.Facename) + 1,
                    Settings.Facename);
}

/* Deselects and deletes the pager bitmap. */
static VOID deleteBitmap(VOID)
{
    if (hbmPager == NULLHANDLE)
        return;
    GpiSetBitmap(hpsMem, NULLHANDLE);
    GpiDeleteBitmap(hbmPager);
    hbmPager = NULLHANDLE;
}

VOID sizePager(MPARAM mp2)
{
    pagerCx = SHORT1FROMMP(mp2);
    pagerCy = SHORT2FROMMP(mp2);
    bmpHeader.cx = (ULONG)pagerCx;
    bmpHeader.cy = (ULONG)pagerCy;
    computeCells();
    deleteBitmap();
    hbmPager = GpiCreateBitmap(hpsMem, &bmpHeader, 0, NULL, NULL);
    GpiSetBitmap(hpsMem, hbmPager);
    WinPostMsg(hwndClient, UM_REDRAW, 0, 0);
}

VOID paintPager(HWND hwnd)
{
    POINTL aptl[3];
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, NULL);

    aptl[0].x = 0;
    aptl[0].y = 0;
    aptl[1].x = pagerCx;
    aptl[1].y = pagerCy;
    aptl[2].x = 0;
    aptl[2].y = 0;
    GpiBitBlt(hps, hpsMem, 3, aptl, ROP_SRCCOPY, BBO_IGNORE);
    WinEndPaint(hps);
}

VOID pagerPresParamChanged(MPARAM mp1)
{
    CHAR buffer[CCHTEXTFIELD];
    FONTMETRICS fm;
    ULONG cb;
    HPS hps;

    if (LONGFROMMP(mp1) != PP_FONTNAMESIZE)
        return;
    memset(buffer, 0, sizeof buffer);
    cb = WinQueryPresParam(hwndClient, PP_FONTNAMESIZE, 0, NULL, sizeof buffer, buffer, 0);
    buffer[cb < sizeof buffer ? cb : sizeof buffer - 1] = '\0';
    if (strcmp(buffer, Settings.Facename) != 0) {
        configChanged = TRUE;
        strcpy(Settings.Facename, buffer);
    }

    memset(&fm, 0, sizeof fm);
    hps = WinGetPS(hwndClient);
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    WinReleasePS(hps);

    memset(&fattrsPager, 0, sizeof fattrsPager);
    fattrsPager.usRecordLength = sizeof fattrsPager;
    fattrsPager.fsSelection = fm.fsSelection;
    fattrsPager.lMatch = fm.lMatch;
    strcpy(fattrsPager.szFacename, fm.szFacename);
    fattrsPager.idRegistry = fm.idRegistry;
    fattrsPager.usCodePage = fm.usCodePage;
    fattrsPager.lMaxBaselineExt = fm.lMaxBaselineExt;
    fattrsPager.lAveCharWidth = fm.lAveCharWidth;
    WinPostMsg(hwndClient, UM_REDRAW, 0, 0);
}

VOID redrawPager(VOID)
{
    renderPager(hpsMem);
    WinInvalidateRect(hwndClient, NULL, TRUE);
    WinUpdateWindow(hwndClient);
}

VOID destroyPagerGraphics(VOID)
{
    deleteBitmap();
    GpiDestroyPS(hpsMem);
    hpsMem = NULLHANDLE;
    DevCloseDC(hdcMem);
    hdcMem = NULLHANDLE;
}

/* Draws a box from the current colour's corner (x0, y0) to (x1, y1). */
static VOID drawBox(HPS hps, LONG x0, LONG y0, LONG x1, LONG y1, LONG control)
{
    POINTL ptl;

    ptl.x = x0;
    ptl.y = y0;
    GpiMove(hps, &ptl);
    ptl.x = x1;
    ptl.y = y1;
    GpiBox(hps, control, &ptl, 0, 0);
}

/* Draws a line from (x0, y0) to (x1, y1). */
static VOID drawLine(HPS hps, LONG x0, LONG y0, LONG x1, LONG y1)
{
    POINTL ptl;

    ptl.x = x0;
    ptl.y = y0;
    GpiMove(hps, &ptl);
    ptl.x = x1;
    ptl.y = y1;
    GpiLine(hps, &ptl);
}

/* The background, the part in view and the dividers. */
static VOID renderGrid(HPS hps)
{
    SWP swp;
    RECTL rcl;
    LONG i;

    swp.cx = swp.cy = 0;
    WinQueryWindowPos(hwndClient, &swp);
    GpiSetColor(hps, Settings.colorNormalIndex);
    drawBox(hps, 0, 0, swp.cx, swp.cy, DRO_OUTLINEFILL);

    GpiSetColor(hps, Settings.colorCurrentIndex);
    pagerHighlight(&rcl);
    drawBox(hps, rcl.xLeft, rcl.yBottom, rcl.xRight, rcl.yTop, DRO_FILL);

    GpiSetColor(hps, Settings.colorDividerIndex);
    for (i = 1; i < Settings.X_Desktops; i++)
        drawLine(hps, dividerX(i), 0, dividerX(i), pagerCy);
    for (i = 1; i < Settings.Y_Desktops; i++)
        drawLine(hps, 0, dividerY(i), pagerCx, dividerY(i));
}

/* The table entry of hwnd, or NULL; hmtxWindowList is held by the caller. */
static PWINDOWENTRY findEntry(HWND hwnd)
{
    LONG i = findWindowEntry(hwnd);

    return i >= 0 ? &WindowTable[i] : NULL;
}

/* Refreshes hwnd's entry and tells whether it is drawn; sets *pfRescan on a
 * WK_RESCAN entry. */
static BOOL qualifies(HWND hwnd, BOOL *pfRescan)
{
    PWINDOWENTRY entry;
    BOOL drawn = FALSE;

    DosRequestMutexSem(hmtxWindowList, SEM_INDEFINITE_WAIT);
    entry = findEntry(hwnd);
    if (entry != NULL) {
        WinQueryWindowPos(hwnd, &entry->swp);
        if (entry->kind == WK_RESCAN) {
            drawn = TRUE;
            *pfRescan = TRUE;
        } else if (entry->kind == WK_NORMAL && !(entry->swp.fl & SWP_HIDE)) {
            drawn = TRUE;
        }
    }
    DosReleaseMutexSem(hmtxWindowList);
    return drawn;
}

/* The desktop's children to draw, topmost first; returns their number. */
static ULONG collectWindows(DRAWNWINDOW *list, float scaleX, float scaleY, BOOL *pfRescan)
{
    HENUM henum = WinBeginEnumWindows(HWND_DESKTOP);
    ULONG count = 0;
    HWND hwnd;
    SWP swp;

    while ((hwnd = WinGetNextWindow(henum)) != NULLHANDLE && count < MAX_WINDOWS) {
        if (!qualifies(hwnd, pfRescan))
            continue;
        if (!WinQueryWindowPos(hwnd, &swp))
            continue;
        list[count].hwnd = hwnd;
        pagerWindowRect(&swp, scaleX, scaleY, &list[count].rcl);
        count++;
    }
    WinEndEnumWindows(henum);
    return count;
}

/* Copies hwnd's title from the table, or its live text when it has left the
 * table; "" when neither can be read. */
static VOID windowTitle(HWND hwnd, CHAR *text)
{
    PWINDOWENTRY entry;

    text[0] = '\0';
    DosRequestMutexSem(hmtxWindowList, SEM_INDEFINITE_WAIT);
    entry = findEntry(hwnd);
    if (entry != NULL)
        strcpy(text, entry->windowText);
    DosReleaseMutexSem(hmtxWindowList);
    if (entry == NULL && WinQueryWindowText(hwnd, CCHWINDOWTEXT, text) == 0)
        text[0] = '\0';
}

VOID renderPager(HPS hps)
{
    static DRAWNWINDOW list[MAX_WINDOWS];
    CHAR text[CCHWINDOWTEXT];
    RECTL rclTitle;
    float scaleX, scaleY;
    HWND hwndActive;
    BOOL fRescan = FALSE;
    ULONG count, i;

    computeCells();
    renderGrid(hps);
    if (!Settings.ShowWindows)
        return;

    GpiCreateLogFont(hps, NULL, TITLE_LCID, &fattrsPager);
    GpiSetCharSet(hps, TITLE_LCID);
    /* A client without width or height shows nothing: there is no finite
     * scale and no bitmap to draw into. */
    count = 0;
    hwndActive = WinQueryActiveWindow(HWND_DESKTOP);
    if (pagerScales(&scaleX, &scaleY))
        count = collectWindows(list, scaleX, scaleY, &fRescan);

    for (i = count; i-- > 0;) {
        const RECTL *prcl = &list[i].rcl;

        GpiSetColor(hps, list[i].hwnd == hwndActive ? Settings.colorCurrentAppIndex
                                                    : Settings.colorNormalAppIndex);
        drawBox(hps, prcl->xLeft, prcl->yBottom, prcl->xRight, prcl->yTop, DRO_FILL);
        GpiSetColor(hps, Settings.colorAppBorderIndex);
        drawBox(hps, prcl->xLeft, prcl->yBottom, prcl->xRight, prcl->yTop, DRO_OUTLINE);
        if (!Settings.ShowWindowText)
            continue;
        windowTitle(list[i].hwnd, text);
        if (text[0] == '\0')
            continue;
        pagerTitleRect(prcl, &rclTitle);
        WinDrawText(hps, (LONG)strlen(text), text, &rclTitle, CLR_BLACK, CLR_BACKGROUND,
                    DT_LEFT | DT_BOTTOM | DT_WORDBREAK);
    }

    GpiSetCharSet(hps, LCID_DEFAULT);
    GpiDeleteSetId(hps, TITLE_LCID);
    if (fRescan)
        WinPostMsg(hwndClient, UM_RESCAN, 0, 0);
}
