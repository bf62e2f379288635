/*
 * pagerwnd.cpp - the pager client window procedure: creation (system menu
 * items, popup menu, frame controls), the keyboard and mouse in the pager,
 * the private pager messages, and the follow-focus bracket. Drawing is in
 * render.cpp, commands and closing in commands.cpp.
 */
#include "pager/pagerwnd.h"

#include <string.h>

#include "config/settings.h"
#include "pager/geometry.h"
#include "pager/render.h"
#include "resources/resource.h"
#include "shared/pagermsg.h"
#include "shared/switchcmd.h"
#include "state/state.h"
#include "switching/switchqueue.h"
#include "switching/switchworker.h"
#include "windows/windowtable.h"

#define POPUPFLAGS (PU_HCONSTRAIN | PU_VCONSTRAIN | PU_MOUSEBUTTON1 | PU_MOUSEBUTTON2 | \
                    PU_KEYBOARD)                                   /* 0x02C6 */
#define DETACHEDFRAMEFLAGS (FCF_SIZEBORDER | FCF_TASKLIST | FCF_ICON) /* 0x4808 */
#define TRACKFLAGS (TF_MOVE | TF_SETPOINTERPOS | TF_STANDARD | TF_ALLINBOUNDARY) /* 0x00DF */

/* The timer that looks again at what reports from other programs claimed:
 * windows reported destroyed that still existed, and a lockup in force. */
#define TID_REPORTS 1
#define REPORTS_MS 100

static HWND hwndPopupMenu;
static HWND hwndLockupSeen;   /* the window that showed the lockup in force */
static HWND detachedSysMenu;
static HWND detachedTitleBar;
static HWND detachedMinMax;
static BOOL recordFramePos;

/* The system menu's items after a separator, in menu order. */
static const struct {
    USHORT id;
    PCSZ text;
} sysMenuItems[] = {
    { IDM_ABOUT, "A~bout Zevrindo..." },
    { IDM_CONFIGURE, "C~onfigure..." },
    { IDM_WINDOWINFO, "~Window Information..." },
    { IDM_RECOVER, "~Recover windows" },
    { IDM_LOADCONFIG, "~Load Configuration" },
    { IDM_SAVECONFIG, "Sa~ve Configuration" },
    { IDM_MINIMIZE, "Mi~nimize" },
};

static VOID initHooks(ULONG switchToFocus)
{
    if (pfnInitHooks == NULL)
        return;
    pfnInitHooks(hwndClient, (ULONG)Settings.Float, (ULONG)Settings.hotkeyMask,
                 (ULONG)Settings.ReturnKeystrokes, switchToFocus,
                 (ULONG)Settings.Hotkey_GrabFocus);
}

VOID suspendFollowFocus(VOID)
{
    initHooks(0);
}

VOID resumeFollowFocus(VOID)
{
    initHooks((ULONG)Settings.SwitchToFocus);
}

/* Appends one item to a menu. */
static VOID appendMenuItem(HWND hwndMenu, USHORT style, USHORT id, PCSZ text)
{
    MENUITEM mi;

    memset(&mi, 0, sizeof mi);
    mi.iPosition = MIT_END;
    mi.afStyle = style;
    mi.id = id;
    WinSendMsg(hwndMenu, MM_INSERTITEM, MPFROMP(&mi), MPFROMP(text));
}

/* Adds the separator and the command items to the frame's system menu. */
static VOID extendSystemMenu(HWND hwnd)
{
    HWND hwndSysMenu = WinWindowFromID(WinQueryWindow(hwnd, QW_PARENT), FID_SYSMENU);
    MENUITEM mi;
    SHORT id;
    ULONG i;

    id = SHORT1FROMMR(WinSendMsg(hwndSysMenu, MM_ITEMIDFROMPOSITION, 0, 0));
    memset(&mi, 0, sizeof mi);
    WinSendMsg(hwndSysMenu, MM_QUERYITEM, MPFROM2SHORT(id, FALSE), MPFROMP(&mi));
    if (mi.hwndSubMenu == NULLHANDLE)
        return;
    appendMenuItem(mi.hwndSubMenu, MIS_SEPARATOR, 0, NULL);
    for (i = 0; i < sizeof sysMenuItems / sizeof sysMenuItems[0]; i++)
        appendMenuItem(mi.hwndSubMenu, MIS_TEXT, sysMenuItems[i].id, sysMenuItems[i].text);
}

/* Opens the popup menu at client point (x, y). */
static VOID openPopupMenu(LONG x, LONG y)
{
    POINTL ptl;

    ptl.x = x;
    ptl.y = y;
    WinMapWindowPoints(hwndClient, HWND_DESKTOP, &ptl, 1);
    WinPopupMenu(HWND_DESKTOP, hwndClient, hwndPopupMenu, ptl.x, ptl.y, 0, POPUPFLAGS);
}

static VOID createPager(HWND hwnd)
{
    /* The frame hands the client's handle out only after creation; the
     * pager's own code needs it from the start. */
    hwndClient = hwnd;
    extendSystemMenu(hwnd);
    hwndPopupMenu = WinLoadMenu(hwnd, NULLHANDLE, IDM_POPUP);
    titlebarChanged = Settings.ShowTitlebar == 0;
    recordFramePos = TRUE;
    WinPostMsg(hwnd, UM_FRAMECONTROLS, 0, 0);
    createPagerGraphics(hwnd);
}

static VOID pagerChar(MPARAM mp1, MPARAM mp2)
{
    USHORT flags = SHORT1FROMMP(mp1);
    USHORT chr = SHORT1FROMMP(mp2);
    USHORT vkey = SHORT2FROMMP(mp2);

    if (flags & KC_KEYUP)
        return;
    if (flags & KC_CHAR) {
        switch (chr) {
        case 'C':
        case 'c':
            WinPostMsg(hwndClient, WM_COMMAND, MPFROMSHORT(IDM_CONFIGURE), 0);
            break;
        case 'M':
        case 'm':
            openPopupMenu(pagerCx / 2, pagerCy / 2);
            break;
        default:
            DosBeep(500, 150);
            break;
        }
    }
    if ((flags & KC_VIRTUALKEY) && !(flags & Settings.hotkeyMask) &&
        (vkey == VK_LEFT || vkey == VK_UP || vkey == VK_RIGHT || vkey == VK_DOWN))
        sendSwitchCommand(MAKESWITCHCMD(SC_ARROW, vkey, vkey));
}

/* Drags the rectangle of the window under pager point (x, y) and moves the
 * window to where it was dropped. */
static VOID dragWindow(LONG x, LONG y)
{
    HWND hwnd = windowAtPagerPoint(x, y);
    TRACKINFO ti;
    SWP swp;
    POINTL ptl;
    float scaleX, scaleY;

    if (hwnd == NULLHANDLE || !pagerScales(&scaleX, &scaleY))
        return;
    WinQueryWindowPos(hwnd, &swp);
    memset(&ti, 0, sizeof ti);
    ti.cxBorder = ti.cyBorder = 1;
    ti.cxGrid = ti.cyGrid = 1;
    ti.cxKeyboard = ti.cyKeyboard = 1;
    pagerWindowRect(&swp, scaleX, scaleY, &ti.rclTrack);
    ti.rclBoundary.xLeft = 0;
    ti.rclBoundary.yBottom = 0;
    ti.rclBoundary.xRight = pagerCx;
    ti.rclBoundary.yTop = pagerCy;
    ti.ptlMinTrackSize.x = ti.ptlMinTrackSize.y = 2;
    ti.ptlMaxTrackSize.x = pagerCx;
    ti.ptlMaxTrackSize.y = pagerCy;
    ti.fs = TRACKFLAGS;

    suspendFollowFocus();
    if (WinTrackRect(hwndClient, NULLHANDLE, &ti)) {
        pagerDragTarget(ti.rclTrack.xLeft, ti.rclTrack.yBottom, scaleX, scaleY,
                        WinQuerySysValue(HWND_DESKTOP, SV_CXDLGFRAME), &ptl);
        /* A window manager that keeps windows on the screen would pile a
         * window sent to another desk against the edge. */
        if (pagingBlocked && (ptl.x >= screenCx || ptl.x + swp.cx <= 0 || ptl.y >= screenCy ||
                              ptl.y + swp.cy <= 0)) {
            DosBeep(500, 150);
        } else {
            WinSetWindowPos(hwnd, HWND_TOP, ptl.x, ptl.y, 0, 0, SWP_MOVE | SWP_NOADJUST);
            WinInvalidateRect(hwnd, NULL, TRUE);
            WinUpdateWindow(WinWindowFromID(hwnd, FID_CLIENT));
        }
    }
    resumeFollowFocus();
}

/* Re-parents the three frame controls to hwndParent. */
static VOID reparentControls(HWND hwndParent)
{
    if (detachedSysMenu != NULLHANDLE)
        WinSetParent(detachedSysMenu, hwndParent, TRUE);
    if (detachedTitleBar != NULLHANDLE)
        WinSetParent(detachedTitleBar, hwndParent, TRUE);
    if (detachedMinMax != NULLHANDLE)
        WinSetParent(detachedMinMax, hwndParent, TRUE);
}

static VOID frameControls(VOID)
{
    if (titlebarChanged) {
        if (Settings.ShowTitlebar == 0) {
            detachedSysMenu = WinWindowFromID(hwndFrame, FID_SYSMENU);
            detachedTitleBar = WinWindowFromID(hwndFrame, FID_TITLEBAR);
            detachedMinMax = WinWindowFromID(hwndFrame, FID_MINMAX);
            reparentControls(HWND_OBJECT);
            WinSendMsg(hwndFrame, WM_UPDATEFRAME, MPFROMLONG(DETACHEDFRAMEFLAGS), 0);
        } else {
            reparentControls(hwndFrame);
            WinSendMsg(hwndFrame, WM_UPDATEFRAME, MPFROMLONG(PAGERFRAMEFLAGS), 0);
        }
    }
    titlebarChanged = FALSE;
    if (recordFramePos) {
        WinQueryWindowPos(hwndFrame, &savedFramePos);
        recordFramePos = FALSE;
    }
}

/* The window that shows a screen lockup now: the topmost visible window of
 * another program, when it covers the whole screen; NULLHANDLE if none. */
static HWND lockupWindow(VOID)
{
    HENUM henum = WinBeginEnumWindows(HWND_DESKTOP);
    HWND hwnd, found = NULLHANDLE;
    SWP swp;

    while ((hwnd = WinGetNextWindow(henum)) != NULLHANDLE) {
        if (!WinIsWindowVisible(hwnd) || !isOtherProgramsWindow(hwnd))
            continue;   /* the pager's own windows may float above it */
        if (WinQueryWindowPos(hwnd, &swp) && swp.x <= 0 && swp.y <= 0 && swp.x + swp.cx >= screenCx &&
            swp.y + swp.cy >= screenCy)
            found = hwnd;
        break;
    }
    WinEndEnumWindows(henum);
    return found;
}

static VOID watchReports(VOID)
{
    WinStartTimer(hab, hwndClient, TID_REPORTS, REPORTS_MS);
}

/* UM_LOCKUP: anyone can post it, so the edge push pauses only while a
 * lockup is seen in force, and goes on only once its window is gone. */
static VOID lockupReported(LONG begun)
{
    if (begun != 0) {
        if (hwndLockupSeen == NULLHANDLE)
            hwndLockupSeen = lockupWindow();
        if (hwndLockupSeen != NULLHANDLE) {
            edgePaused = 1;
            watchReports();
        }
        return;
    }
    if (hwndLockupSeen != NULLHANDLE && WinIsWindow(hab, hwndLockupSeen))
        return;   /* the lockup ends with its window: checkReports sees it go */
    hwndLockupSeen = NULLHANDLE;
    edgePaused = 0;
}

/* TID_REPORTS: what the reports claimed, looked at again. */
static VOID checkReports(VOID)
{
    BOOL dropped = FALSE;
    BOOL more = checkReportedDestroyed(&dropped);

    if (hwndLockupSeen != NULLHANDLE) {
        if (WinIsWindow(hab, hwndLockupSeen))
            more = TRUE;
        else {
            hwndLockupSeen = NULLHANDLE;
            edgePaused = 0;
        }
    }
    if (dropped)
        WinPostMsg(hwndClient, UM_REDRAW, 0, 0);
    if (!more)
        WinStopTimer(hab, hwndClient, TID_REPORTS);
}

MRESULT EXPENTRY pagerWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CREATE:
        createPager(hwnd);
        return 0;
    case WM_DESTROY:
        destroyPagerGraphics();
        break;
    case WM_SIZE:
        sizePager(mp2);
        return 0;
    case WM_PAINT:
        paintPager(hwnd);
        return 0;
    case WM_ERASEBACKGROUND:
        return (MRESULT)TRUE;
    case WM_PRESPARAMCHANGED:
        pagerPresParamChanged(mp1);
        return 0;
    case WM_COMMAND:
        pagerCommand(mp1);
        return 0;
    case WM_CLOSE:
        if (!pagerClose())
            return 0;
        break;
    case WM_CHAR:
        pagerChar(mp1, mp2);
        return 0;
    case WM_BUTTON1CLICK:
        suspendFollowFocus();
        sendSwitchCommand(MAKESWITCHCMD(SC_JUMP, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)));
        resumeFollowFocus();
        return 0;
    case WM_BUTTON1MOTIONSTART:
        dragWindow((SHORT)SHORT1FROMMP(mp1), (SHORT)SHORT2FROMMP(mp1));
        return 0;
    case WM_BUTTON2CLICK:
        openPopupMenu((SHORT)SHORT1FROMMP(mp1), (SHORT)SHORT2FROMMP(mp1));
        return 0;
    case WM_BUTTON2MOTIONSTART:
        WinSendMsg(hwndFrame, WM_TRACKFRAME, MPFROMSHORT(TF_MOVE), 0);
        return 0;
    case UM_REDRAW:
        redrawPager();
        return 0;
    case UM_FRAMECONTROLS:
        frameControls();
        return 0;
    case UM_LOCKUP:
        lockupReported((LONG)LONGFROMMP(mp1));
        return 0;
    case UM_WINDOWLIFE:
        /* Anyone can post this: only a real top-level window of another
         * program is ever taken into the table, and only a window that is
         * gone leaves it. */
        if (LONGFROMMP(mp2) == 1 && isOtherProgramsWindow(HWNDFROMMP(mp1)))
            trackWindow(HWNDFROMMP(mp1));
        else if (LONGFROMMP(mp2) == 2 && windowReportedDestroyed(HWNDFROMMP(mp1)))
            watchReports();
        WinPostMsg(hwndClient, UM_REDRAW, 0, 0);
        return 0;
    case WM_TIMER:
        if (SHORT1FROMMP(mp1) != TID_REPORTS)
            break;
        checkReports();
        return 0;
    case UM_RESCAN:
        rescanWindows();
        return 0;
    case UM_ACTIVATE:
        if (!isTracked(HWNDFROMMP(mp1)))
            return 0;
        suspendFollowFocus();
        WinSetActiveWindow(HWND_DESKTOP, HWNDFROMMP(mp1));
        resumeFollowFocus();
        return 0;
    case UM_SWITCHCMD:
        /* Ending the switch worker is the pager's own order, never a poster's. */
        if (SWITCHCMDTYPE(LONGFROMMP(mp1)) != SC_QUIT)
            sendSwitchCommand(LONGFROMMP(mp1));
        return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
