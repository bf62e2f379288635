// frameproc.cpp - the window procedure of WC_FRAME.
//
// The frame creates its controls on WM_CREATE, reformats them on WM_SIZE and
// WM_UPDATEFRAME, paints its border, passes WM_CLOSE, WM_COMMAND and WM_HELP
// to its client, acts on the system commands, tracks moves and sizes on
// WM_TRACKFRAME and lets a click anywhere on it activate it.
#include "frame/frame.h"

#include "win/input.h"
#include "win/ops.h"
#include "win/runtime.h"

namespace pmx::frame {

namespace {

// The client window of this process; an X program's window in a frame of its window manager
// takes none of the messages a PM client gets.
HWND clientOf(HWND frame)
{
    HWND client = WinWindowFromID(frame, FID_CLIENT);
    return client && pmx::win::isOwn(client) ? client : NULLHANDLE;
}

// Used when WM_CREATE brings no FRAMECDATA. Only the border, task-list and icon styles have a
// counterpart here, so FS_SIZEBORDER | FS_TASKLIST gives FCF_SIZEBORDER | FCF_TASKLIST and such a
// frame asks for no title bar, menu or buttons.
ULONG flagsFromStyle(ULONG style)
{
    ULONG fcf = 0;
    if (style & FS_SIZEBORDER) fcf |= FCF_SIZEBORDER;
    if (style & FS_DLGBORDER) fcf |= FCF_DLGBORDER;
    if (style & FS_BORDER) fcf |= FCF_BORDER;
    if (style & FS_TASKLIST) fcf |= FCF_TASKLIST;
    if (style & FS_ICON) fcf |= FCF_ICON;
    return fcf;
}

// The part of frameFlags that WM_UPDATEFRAME may replace; the control flags stay as they were at
// creation.
constexpr ULONG kBorderFlags = FCF_SIZEBORDER | FCF_DLGBORDER | FCF_BORDER;

MRESULT onCreate(HWND frame, MPARAM mp1)
{
    installMinMaxHandler();
    auto w = pmx::win::Runtime::get().find(frame);
    // TRUE from WM_CREATE makes the creation fail; the nullptr below lets it go on.
    if (!w) return MRFROMLONG(TRUE);
    auto *fcd = static_cast<PFRAMECDATA>(PVOIDFROMMP(mp1));
    // Stored before the controls are created, because minMaxButtons reads the flags back from the
    // record.
    w->frameFlags = fcd ? fcd->flCreateFlags : flagsFromStyle(w->style);
    // Loading needs the module and resource id from FRAMECDATA, so FCF_ICON derived from the style
    // alone loads nothing.
    if (fcd && (fcd->flCreateFlags & FCF_ICON))
        w->icon = WinLoadPointer(HWND_DESKTOP, fcd->hmodResources, fcd->idResources);
    createControls(frame, w->frameFlags);
    return nullptr;
}

MRESULT onSysCommand(HWND frame, USHORT sc)
{
    switch (sc) {
    case SC_CLOSE: {
        HWND client = clientOf(frame);
        // Posted, so the menu or button that issued the command is finished before the close is
        // handled.
        WinPostMsg(client ? client : frame, WM_CLOSE, nullptr, nullptr);
        break;
    }
    // The zeros are placeholders: minMaxChange works out the new place. SC_RESTORE likewise passes
    // neither SWP_MOVE nor SWP_SIZE, which makes it use the saved rectangle.
    case SC_MINIMIZE: WinSetWindowPos(frame, NULLHANDLE, 0, 0, 0, 0, SWP_MINIMIZE); break;
    case SC_MAXIMIZE: WinSetWindowPos(frame, NULLHANDLE, 0, 0, 0, 0, SWP_MAXIMIZE); break;
    case SC_RESTORE: WinSetWindowPos(frame, NULLHANDLE, 0, 0, 0, 0, SWP_RESTORE); break;
    case SC_HIDE: WinSetWindowPos(frame, NULLHANDLE, 0, 0, 0, 0, SWP_HIDE); break;
    // From the keyboard: the pointer goes onto the frame; for a size the first arrow key picks the edge.
    case SC_MOVE: WinSendMsg(frame, WM_TRACKFRAME, MPFROMSHORT(TF_MOVE | TF_SETPOINTERPOS), nullptr); break;
    case SC_SIZE: WinSendMsg(frame, WM_TRACKFRAME, MPFROMSHORT(TF_SETPOINTERPOS), nullptr); break;
    default: break;
    }
    return nullptr;
}

MRESULT onUpdateFrame(HWND frame, ULONG fcf)
{
    // A client that answers nonzero has done the update itself, and neither the flags nor the
    // layout are touched here.
    if (HWND client = clientOf(frame))
        if (WinSendMsg(client, WM_UPDATEFRAME, MPFROMLONG(fcf), nullptr)) return MRFROMLONG(TRUE);
    // The border bits are replaced as a group: FCF_SIZEBORDER | FCF_MINBUTTON updated with
    // FCF_DLGBORDER becomes FCF_DLGBORDER | FCF_MINBUTTON. With no border bit in fcf the old
    // border stays.
    if (auto w = pmx::win::Runtime::get().find(frame); w && (fcf & kBorderFlags))
        w->frameFlags = (w->frameFlags & ~kBorderFlags) | (fcf & kBorderFlags);
    syncFrame(frame);
    WinInvalidateRect(frame, nullptr, FALSE);
    return MRFROMLONG(TRUE);
}

MRESULT onButtonDown(HWND frame, MPARAM mp1)
{
    // Activation can run other window procedures, so the record is looked up only afterwards.
    activate(frame);
    auto w = pmx::win::Runtime::get().find(frame);
    if (!w) return MRFROMLONG(TRUE);
    // A minimized frame is dragged from any point; its border is not tested.
    if (w->minimized) {
        WinSendMsg(frame, WM_TRACKFRAME, MPFROMSHORT(TF_MOVE), nullptr);
        return MRFROMLONG(TRUE);
    }
    // The coordinates are packed as 16-bit halves and need their sign back: 0xFFFF is -1, not
    // 65535.
    const POINTL pt{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
    if (ULONG sides = borderHit(frame, pt)) WinSendMsg(frame, WM_TRACKFRAME, MPFROMSHORT(sides), nullptr);
    return MRFROMLONG(TRUE);
}

} // namespace

MRESULT EXPENTRY frameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    pmx::win::Runtime &rt = pmx::win::Runtime::get();
    switch (msg) {
    case WM_CREATE:
        return onCreate(hwnd, mp1);
    case WM_DESTROY:
        if (auto w = rt.find(hwnd); w && w->iconTitle) {
            HWND title = w->iconTitle;
            // Cleared before the destroy call, so code that runs during it no longer finds the
            // title in the record.
            w->iconTitle = 0;
            WinDestroyWindow(title);
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_PAINT:
        paintFrame(hwnd);
        return nullptr;
    case WM_SIZE:
        syncFrame(hwnd);
        return nullptr;
    case WM_WINDOWPOSCHANGED: {
        // The default handling runs first and may send WM_SIZE; the record is looked up after it.
        MRESULT r = WinDefWindowProc(hwnd, msg, mp1, mp2);
        auto *swp = static_cast<PSWP>(PVOIDFROMMP(mp1));
        auto w = rt.find(hwnd);
        if (!swp || !w) return r;
        // swp[0] is the new position and swp[1] the old one. A real size change is formatted
        // through WM_SIZE, so only a state change that keeps the size, such as 640x480 to 640x480,
        // needs syncFrame here. Otherwise a minimized frame still has its icon title moved, shown
        // or removed.
        const bool stateChanged = swp[0].fl & (SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE);
        const bool resized = (swp[0].fl & SWP_SIZE) && (swp[0].cx != swp[1].cx || swp[0].cy != swp[1].cy);
        if (stateChanged && !resized)
            syncFrame(hwnd);
        else if (w->minimized || w->iconTitle)
            syncIconTitle(hwnd);
        return r;
    }
    case WM_UPDATEFRAME:
        return onUpdateFrame(hwnd, LONGFROMMP(mp1));
    case WM_QUERYFRAMECTLCOUNT:
        return MRFROMSHORT(defaultControlCount(hwnd));
    case WM_FORMATFRAME:
        // The client may lay out the frame itself; a zero answer leaves it to defaultFormat.
        if (HWND client = clientOf(hwnd))
            if (MRESULT r = WinSendMsg(client, WM_FORMATFRAME, mp1, mp2)) return r;
        return MRFROMSHORT(defaultFormat(hwnd, static_cast<PSWP>(PVOIDFROMMP(mp1)),
                                         static_cast<PRECTL>(PVOIDFROMMP(mp2))));
    case WM_QUERYBORDERSIZE:
        if (auto *ptl = static_cast<PPOINTL>(PVOIDFROMMP(mp1))) *ptl = defaultBorderSize(hwnd);
        return MRFROMLONG(TRUE);
    case WM_SETBORDERSIZE:
        // The width is the low word of mp1 and the height the low word of mp2.
        setBorderSize(hwnd, static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT1FROMMP(mp2)));
        syncFrame(hwnd);
        return MRFROMLONG(TRUE);
    case WM_CALCFRAMERECT:
        if (auto *r = static_cast<PRECTL>(PVOIDFROMMP(mp1))) return MRFROMLONG(calcFrameRect(hwnd, *r, mp2 != nullptr));
        return MRFROMLONG(FALSE);
    case WM_ACTIVATE:
        if (HWND tb = WinWindowFromID(hwnd, FID_TITLEBAR)) WinSendMsg(tb, TBM_SETHILITE, mp1, nullptr);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return nullptr;
    case WM_SETFOCUS:
        // Posted rather than done at once, so the focus does not change again while this change is
        // still being delivered.
        if (SHORT1FROMMP(mp2) && clientOf(hwnd)) WinPostMsg(hwnd, PMXFM_FOCUSCLIENT, nullptr, nullptr);
        return nullptr;
    case PMXFM_FOCUSCLIENT:
        // The focus may have moved on while the message was queued; it is passed on only if the
        // frame still has it.
        if (HWND client = clientOf(hwnd); client && pmx::win::input::focus() == hwnd) WinSetFocus(HWND_DESKTOP, client);
        return nullptr;
    // Posted by syncFrame and syncIconTitle when another thread calls them. Here the frame's own
    // thread runs, so syncIconTitle does its work instead of posting again.
    case PMXFM_SYNC:
        format(hwnd);
        syncIconTitle(hwnd);
        return nullptr;
    case WM_SYSCOMMAND:
        return onSysCommand(hwnd, SHORT1FROMMP(mp1));
    case WM_CLOSE:
    case WM_COMMAND:
    case WM_HELP:
        if (HWND client = clientOf(hwnd)) return WinSendMsg(client, msg, mp1, mp2);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_TRACKFRAME:
        return MRFROMLONG(trackFrame(hwnd, SHORT1FROMMP(mp1)));
    case WM_QUERYTRACKINFO:
        if (auto *ti = static_cast<PTRACKINFO>(PVOIDFROMMP(mp2)))
            return MRFROMLONG(defaultQueryTrackInfo(hwnd, SHORT1FROMMP(mp1), *ti));
        return MRFROMLONG(FALSE);
    case WM_MINMAXFRAME:
        // minMaxChange sends this before it sets the new state, and it ignores the answer: TRUE
        // from the client skips the repaint below but does not stop the change.
        if (HWND client = clientOf(hwnd))
            if (WinSendMsg(client, WM_MINMAXFRAME, mp1, mp2)) return MRFROMLONG(TRUE);
        // The min/max buttons draw themselves from the frame's state: they only need repainting.
        if (HWND mm = WinWindowFromID(hwnd, FID_MINMAX)) WinInvalidateRect(mm, nullptr, FALSE);
        return MRFROMLONG(FALSE);
    case WM_SETICON:
        if (auto w = rt.find(hwnd)) {
            w->icon = static_cast<HPOINTER>(LONGFROMMP(mp1));
            WinInvalidateRect(hwnd, nullptr, FALSE);
        }
        return MRFROMLONG(TRUE);
    case WM_QUERYICON: {
        auto w = rt.find(hwnd);
        return MRFROMLONG(w ? w->icon : 0);
    }
    case WM_QUERYFRAMEINFO:
        return MRFROMLONG(FI_FRAME | FI_ACTIVATEOK);
    case WM_SETWINDOWPARAMS: {
        // The default handling comes first because the new text is read from the record below.
        MRESULT r = WinDefWindowProc(hwnd, msg, mp1, mp2);
        if (HWND tb = WinWindowFromID(hwnd, FID_TITLEBAR)) WinInvalidateRect(tb, nullptr, FALSE);
        if (auto w = rt.find(hwnd); w && w->iconTitle) WinSetWindowText(w->iconTitle, const_cast<PSZ>(w->text.c_str()));
        return r;
    }
    case WM_BUTTON1DOWN:
        return onButtonDown(hwnd, mp1);
    case WM_BUTTON1DBLCLK:
        // Only a minimized frame reacts. The restore is posted and goes through onSysCommand like
        // one from the menu.
        if (auto w = rt.find(hwnd); w && w->minimized)
            WinPostMsg(hwnd, WM_SYSCOMMAND, MPFROMSHORT(SC_RESTORE), MPFROM2SHORT(CMDSRC_OTHER, TRUE));
        return MRFROMLONG(TRUE);
    case WM_BUTTON2DOWN:
    case WM_BUTTON3DOWN:
        activate(hwnd);
        return MRFROMLONG(TRUE);
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pmx::frame
