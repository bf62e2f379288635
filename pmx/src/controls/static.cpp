// static.cpp - the static control class WC_STATIC ("#5"): text with DT_* alignment and word
// breaks, group boxes, icons ("#id" window text, or SM_SETHANDLE), filled and framed
// rectangles. Statics take no input; a mnemonic in one moves the dialog focus on.
#include <os2.h>

#include "controls/control_draw.h"
#include "controls/icons.h"
#include "gpi/color.h"
#include "win/runtime.h"

#include <cstdlib>

namespace pmx::controls {

namespace {

// Window words: QWL_USER for the program, then the icon or bitmap handle.
constexpr LONG kHandleWord = 4;
constexpr ULONG kTypeMask = 0x3F;   // SS_* type values (SS_AUTOSIZE is 0x40)
constexpr ULONG kTextFlags = 0xFF00; // DT_* bits kept in the style of SS_TEXT statics

ULONG typeOf(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE) & kTypeMask; }

// Static texts may be long: up to 1023 characters are shown.
std::string textOf(HWND hwnd) { return controlText(hwnd, 1024); }

// The icon an SS_ICON or SS_SYSICON static names in its text ("#4097"), from the executable.
HPOINTER iconFromText(ULONG type, const std::string &text)
{
    if (text.size() < 2 || text[0] != '#') return NULLHANDLE;
    const ULONG id = std::strtoul(text.c_str() + 1, nullptr, 10);
    if (type == SS_SYSICON) return systemIcon(static_cast<LONG>(id));
    return WinLoadPointer(HWND_DESKTOP, NULLHANDLE, id);
}

// Icon statics take the size of their icon when the template gives none.
void sizeToIcon(HWND hwnd, HPOINTER icon)
{
    SIZEL size = iconSize(icon);
    SWP swp;
    if (!size.cx || !WinQueryWindowPos(hwnd, &swp)) return;
    if (swp.cx > 0 && swp.cy > 0) return;
    WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, size.cx, size.cy, SWP_SIZE | SWP_NOADJUST);
}

void paintStatic(HWND hwnd)
{
    PaintScope paint(hwnd);
    if (!paint) return;
    HPS hps = paint.hps();
    const RECTL rect = paint.rect();
    const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    const uint32_t back = controlColor(hwnd, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, SYSCLR_DIALOGBACKGROUND);
    const uint32_t fore = controlColor(hwnd, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX, SYSCLR_WINDOWSTATICTEXT);
    const uint32_t frame = gpi::colorToRgb(SYSCLR_WINDOWFRAME);
    const uint32_t halftone = gpi::colorToRgb(SYSCLR_BUTTONDARK);
    const bool disabled = (style & WS_DISABLED) != 0;
    switch (style & kTypeMask) {
    case SS_TEXT: {
        fillRgb(hps, rect, back);
        ULONG flags = style & kTextFlags & ~DT_ERASERECT;
        if (disabled) flags |= DT_HALFTONE;
        drawTextBlock(hps, textOf(hwnd).c_str(), rect, fore, flags);
        return;
    }
    case SS_GROUPBOX: {
        fillRgb(hps, rect, back);
        const LONG lh = fontLineHeight(hps);
        RECTL box{rect.xLeft, rect.yBottom, rect.xRight, rect.yTop - lh / 2};
        // An etched line: dark, with a light line inside it.
        drawEdge(hps, RECTL{box.xLeft, box.yBottom, box.xRight - 1, box.yTop}, halftone, halftone);
        drawEdge(hps, RECTL{box.xLeft + 1, box.yBottom + 1, box.xRight, box.yTop - 1},
                 gpi::colorToRgb(SYSCLR_BUTTONLIGHT), gpi::colorToRgb(SYSCLR_BUTTONLIGHT));
        const std::string text = textOf(hwnd);
        if (!text.empty()) {
            RECTL extent{rect.xLeft + 6, rect.yTop - lh, rect.xRight - 6, rect.yTop};
            RECTL measured = extent;
            WinDrawText(hps, -1, const_cast<PCH>(text.c_str()), &measured, 0, 0, DT_QUERYEXTENT | DT_MNEMONIC);
            fillRgb(hps, RECTL{extent.xLeft - 2, extent.yBottom, measured.xRight + 2, extent.yTop}, back);
            WinDrawText(hps, -1, const_cast<PCH>(text.c_str()), &extent, static_cast<LONG>(fore), 0,
                        DT_LEFT | DT_TOP | DT_MNEMONIC | (disabled ? DT_HALFTONE : 0));
        }
        return;
    }
    case SS_ICON:
    case SS_SYSICON:
    case SS_BITMAP: {
        fillRgb(hps, rect, back);
        HPOINTER icon = WinQueryWindowULong(hwnd, kHandleWord);
        SIZEL size = iconSize(icon);
        if (size.cx)
            drawIcon(hps, icon, rect.xLeft + (rect.xRight - rect.xLeft - size.cx) / 2,
                     rect.yBottom + (rect.yTop - rect.yBottom - size.cy) / 2);
        return;
    }
    case SS_FGNDRECT: fillRgb(hps, rect, frame); return;
    case SS_HALFTONERECT: fillRgb(hps, rect, halftone); return;
    case SS_BKGNDRECT: fillRgb(hps, rect, gpi::colorToRgb(SYSCLR_WINDOW)); return;
    case SS_FGNDFRAME:
    case SS_HALFTONEFRAME:
    case SS_BKGNDFRAME: {
        fillRgb(hps, rect, back);
        const ULONG type = style & kTypeMask;
        const uint32_t c = type == SS_FGNDFRAME ? frame : type == SS_HALFTONEFRAME ? halftone
                                                                                 : gpi::colorToRgb(SYSCLR_WINDOW);
        drawEdge(hps, rect, c, c);
        return;
    }
    default:
        fillRgb(hps, rect, back);
        return;
    }
}

} // namespace

// WC_STATIC (see win/classes.h).
MRESULT EXPENTRY staticWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CREATE: {
        const ULONG type = typeOf(hwnd);
        if (type == SS_ICON || type == SS_SYSICON) {
            HPOINTER icon = iconFromText(type, textOf(hwnd));
            WinSetWindowULong(hwnd, kHandleWord, icon);
            if (icon) sizeToIcon(hwnd, icon);
        }
        return 0;
    }
    case WM_PAINT:
        paintStatic(hwnd);
        return 0;
    case SM_SETHANDLE: {
        HPOINTER icon = LONGFROMMP(mp1);
        WinSetWindowULong(hwnd, kHandleWord, icon);
        if (icon) sizeToIcon(hwnd, icon);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return MRFROMLONG(icon);
    }
    case SM_QUERYHANDLE:
        return MRFROMLONG(WinQueryWindowULong(hwnd, kHandleWord));
    case WM_QUERYDLGCODE:
        return MRFROMLONG(DLGC_STATIC);
    case WM_MATCHMNEMONIC: {
        const ULONG type = typeOf(hwnd);
        if (type != SS_TEXT && type != SS_GROUPBOX) return MRFROMLONG(FALSE);
        if (type == SS_TEXT && !(WinQueryWindowULong(hwnd, QWL_STYLE) & DT_MNEMONIC)) return MRFROMLONG(FALSE);
        return MRFROMLONG(matchesMnemonic(hwnd, mp1));
    }
    case WM_PRESPARAMCHANGED:
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_BUTTON1DOWN:
    case WM_BUTTON2DOWN:
    case WM_BUTTON3DOWN:
        // Statics take no focus: a click on one changes nothing.
        return MRFROMLONG(TRUE);
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pmx::controls
