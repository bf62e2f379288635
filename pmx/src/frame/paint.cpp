// paint.cpp - what the frame window draws itself: its border, the background
// around its controls, and its icon while minimized.
//
// The sizing border is a raised 3D band (SV_CXSIZEBORDER wide) in the active or
// inactive border colour with a dark outline; the dialog border is a plain band
// (SV_CXDLGFRAME); the thin border one dark line. The client rectangle is
// offered to the client with WM_ERASEBACKGROUND, filled with SYSCLR_WINDOW when
// it answers TRUE.
#include "frame/frame.h"

#include "res/resources.h"
#include "win/runtime.h"

#include <algorithm>

namespace pmx::frame {

namespace {

uint32_t blend(uint32_t under, uint32_t argb)
{
    const uint32_t a = argb >> 24;
    if (a == 0xFF) return argb & 0xFFFFFF;
    if (a == 0) return under;
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t s = (argb >> shift) & 0xFF, d = (under >> shift) & 0xFF;
        out |= ((s * a + d * (255 - a)) / 255) << shift;
    }
    return out;
}

// The default icon: a small window with a title bar.
void drawDefaultIcon(HPS hps, LONG cx, LONG cy)
{
    const LONG l = cx / 8, b = cy / 8, r = cx - cx / 8, t = cy - cy / 8;
    fillBox(hps, l, b, r, t, SYSCLR_WINDOWFRAME);
    fillBox(hps, l + 1, b + 1, r - 1, t - 1, SYSCLR_WINDOW);
    fillBox(hps, l + 1, t - 1 - cy / 5, r - 1, t - 1, SYSCLR_ACTIVETITLE);
}

// Copies an icon image, centred, into the frame's backing store, over what was painted.
void drawIconImage(pmx::win::Window &w, const pmx::res::IconImage &img)
{
    if (!w.surface) return;
    const int ox = (w.cx - img.cx) / 2, oyTop = (w.cy - img.cy) / 2;
    for (int row = 0; row < img.cy; ++row)
        for (int col = 0; col < img.cx; ++col) {
            // Image rows run top first; the surface takes PM coordinates (bottom first).
            uint32_t *p = w.surface->at(ox + col, w.cy - 1 - (oyTop + row));
            if (p) *p = blend(*p, img.pixels[static_cast<size_t>(row) * static_cast<size_t>(img.cx) +
                                             static_cast<size_t>(col)]);
        }
}

void paintBorder(HPS hps, const pmx::win::Window &w, POINTL b, bool active)
{
    const LONG cx = w.cx, cy = w.cy;
    if (b.x <= 0 && b.y <= 0) return;
    auto band = [&](LONG inset, LONG thickX, LONG thickY, LONG color) {
        fillBox(hps, inset, inset, cx - inset, inset + thickY, color);           // bottom
        fillBox(hps, inset, cy - inset - thickY, cx - inset, cy - inset, color); // top
        fillBox(hps, inset, inset, inset + thickX, cy - inset, color);           // left
        fillBox(hps, cx - inset - thickX, inset, cx - inset, cy - inset, color); // right
    };
    if (w.frameFlags & FCF_SIZEBORDER || w.frameFlags & FCF_DLGBORDER) {
        band(0, b.x, b.y, active ? SYSCLR_ACTIVEBORDER : SYSCLR_INACTIVEBORDER);
        band(0, 1, 1, SYSCLR_WINDOWFRAME);
        if (b.x > 2 && b.y > 2) {
            // Light on the upper left, shadow on the lower right of the band.
            fillBox(hps, 1, cy - 2, cx - 1, cy - 1, SYSCLR_BUTTONLIGHT);
            fillBox(hps, 1, 1, 2, cy - 1, SYSCLR_BUTTONLIGHT);
            fillBox(hps, 1, 1, cx - 1, 2, SYSCLR_BUTTONDARK);
            fillBox(hps, cx - 2, 1, cx - 1, cy - 1, SYSCLR_BUTTONDARK);
            band(b.x - 1, 1, 1, SYSCLR_BUTTONDARK);
        }
    } else {
        band(0, b.x, b.y, SYSCLR_WINDOWFRAME);
    }
}

} // namespace

void fillBox(HPS hps, LONG left, LONG bottom, LONG right, LONG top, LONG color)
{
    if (right <= left || top <= bottom) return;
    RECTL r{left, bottom, right, top};
    WinFillRect(hps, &r, color);
}

void drawButtonFace(HPS hps, const RECTL &r, bool pressed)
{
    fillBox(hps, r.xLeft, r.yBottom, r.xRight, r.yTop, SYSCLR_BUTTONMIDDLE);
    const LONG light = pressed ? SYSCLR_BUTTONDARK : SYSCLR_BUTTONLIGHT;
    const LONG dark = pressed ? SYSCLR_BUTTONLIGHT : SYSCLR_BUTTONDARK;
    fillBox(hps, r.xLeft, r.yTop - 1, r.xRight, r.yTop, light);
    fillBox(hps, r.xLeft, r.yBottom, r.xLeft + 1, r.yTop, light);
    fillBox(hps, r.xLeft, r.yBottom, r.xRight, r.yBottom + 1, dark);
    fillBox(hps, r.xRight - 1, r.yBottom, r.xRight, r.yTop, dark);
}

void paintFrame(HWND frame)
{
    pmx::win::Runtime &rt = pmx::win::Runtime::get();
    auto w = rt.find(frame);
    HPS hps = WinBeginPaint(frame, NULLHANDLE, nullptr);
    if (!w || !hps) {
        if (hps) WinEndPaint(hps);
        return;
    }
    const RECTL all{0, 0, w->cx, w->cy};
    if (w->minimized) {
        WinFillRect(hps, const_cast<PRECTL>(&all), SYSCLR_BACKGROUND);
        HPOINTER icon = LONGFROMMR(WinSendMsg(frame, WM_QUERYICON, nullptr, nullptr));
        if (auto img = pmx::res::iconPixels(icon))
            drawIconImage(*w, *img);
        else
            drawDefaultIcon(hps, w->cx, w->cy);
        WinEndPaint(hps);
        return;
    }
    const POINTL b = borderSize(frame);
    paintBorder(hps, *w, b, isActive(frame));
    RECTL inside{b.x, b.y, w->cx - b.x, w->cy - b.y};
    fillBox(hps, inside.xLeft, inside.yBottom, inside.xRight, inside.yTop, SYSCLR_DIALOGBACKGROUND);
    if (HWND client = WinWindowFromID(frame, FID_CLIENT)) {
        SWP swp;
        if (WinQueryWindowPos(client, &swp)) {
            RECTL rc{swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy};
            if (WinSendMsg(client, WM_ERASEBACKGROUND, MPFROMLONG(hps), MPFROMP(&rc)))
                WinFillRect(hps, &rc, SYSCLR_WINDOW);
        }
    }
    WinEndPaint(hps);
}

} // namespace pmx::frame
