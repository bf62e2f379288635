// sysmenu.cpp - the frame's system menu.
//
// When the menu control (WC_MENU) is registered, the system menu is a real
// WC_MENU with MS_TITLEBUTTON holding one item whose pull-down carries the
// standard MIS_SYSCOMMAND items, so that programs add their own items with
// MM_INSERTITEM as in PM. Without it the frame uses a plain button of its own
// that posts WM_SYSCOMMAND SC_SYSMENU (a double click closes the window).
#include "frame/frame.h"

#include "win/runtime.h"

namespace pmx::frame {

namespace {

struct SysItem {
    USHORT id;
    const char *text;
    ULONG needs; // FCF_* the item needs, 0 = always there
};

constexpr SysItem kSysItems[] = {
    {SC_RESTORE, "~Restore", 0},
    {SC_MOVE, "~Move", 0},
    {SC_SIZE, "~Size", FCF_SIZEBORDER},
    {SC_MINIMIZE, "Mi~nimize", FCF_MINBUTTON},
    {SC_MAXIMIZE, "Ma~ximize", FCF_MAXBUTTON},
    {SC_HIDE, "~Hide", FCF_HIDEBUTTON},
    {0, nullptr, 0}, // separator
    {SC_CLOSE, "~Close", 0},
};

void insertItem(HWND menu, SHORT position, USHORT style, USHORT id, HWND submenu, const char *text)
{
    MENUITEM mi{};
    mi.iPosition = position;
    mi.afStyle = style;
    mi.id = id;
    mi.hwndSubMenu = submenu;
    WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&mi), MPFROMP(text));
}

} // namespace

HWND createSysMenu(HWND frame, ULONG fcf)
{
    if (!pmx::win::Runtime::get().findClass(kMenuClass))
        return WinCreateWindow(frame, const_cast<PSZ>(kSysMenuButtonClass), nullptr, 0, 0, 0, 0, 0, frame,
                               HWND_TOP, FID_SYSMENU, nullptr, nullptr);

    HWND menu = WinCreateWindow(frame, WC_MENU, nullptr, MS_TITLEBUTTON, 0, 0, 0, 0, frame, HWND_TOP, FID_SYSMENU,
                                nullptr, nullptr);
    if (!menu) return 0;
    HWND pulldown = WinCreateWindow(HWND_OBJECT, WC_MENU, nullptr, 0, 0, 0, 0, 0, menu, HWND_BOTTOM, FID_SYSMENU,
                                    nullptr, nullptr);
    if (pulldown) {
        for (const SysItem &item : kSysItems) {
            if (item.needs && !(fcf & item.needs)) continue;
            if (!item.text)
                insertItem(pulldown, MIT_END, MIS_SEPARATOR, 0, 0, nullptr);
            else
                insertItem(pulldown, MIT_END, MIS_TEXT | MIS_SYSCOMMAND, item.id, 0, item.text);
        }
    }
    insertItem(menu, 0, MIS_BITMAP | MIS_SUBMENU, SC_SYSMENU, pulldown, nullptr);
    return menu;
}

MRESULT EXPENTRY sysMenuButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_PAINT: {
        RECTL r;
        HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
        WinQueryWindowRect(hwnd, &r);
        drawButtonFace(hps, r, false);
        // The PM system-menu glyph: a short bar in the middle.
        const LONG w = r.xRight - r.xLeft, h = r.yTop - r.yBottom;
        fillBox(hps, w / 4, h / 2 - 1, w - w / 4, h / 2 + 2, SYSCLR_BUTTONDEFAULT);
        fillBox(hps, w / 4 + 1, h / 2 - 2, w - w / 4 + 1, h / 2 - 1, SYSCLR_BUTTONDARK);
        WinEndPaint(hps);
        return nullptr;
    }
    case WM_BUTTON1DOWN:
        if (HWND frame = frameOf(hwnd)) {
            activate(frame);
            WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_SYSMENU), MPFROM2SHORT(CMDSRC_MENU, TRUE));
        }
        return MRFROMLONG(TRUE);
    case WM_BUTTON1DBLCLK:
        if (HWND frame = frameOf(hwnd))
            WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_MENU, TRUE));
        return MRFROMLONG(TRUE);
    default:
        return controlDefault(hwnd, msg, mp1, mp2);
    }
}

} // namespace pmx::frame
