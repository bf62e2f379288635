// control_draw.cpp - shared drawing of the PM controls: inherited font and colours, paint
// scopes, 3D edges, focus marks and multi-line text (see control_draw.h).
#include "controls/control_draw.h"

#include "gpi/color.h"
#include "gpi/text.h"
#include "gpi/window_ps.h"
#include "res/resources.h"

#include <algorithm>
#include <cstring>

namespace pmx::controls {

// Turns a window's presentation parameters into a font name and RGB colours, and builds the
// controls' painting and text measuring on them. PaintScope and prepareControlPS switch a
// presentation space to RGB and select the window's font, so what controlColor returns can go
// straight to fillRgb, the base of the edge and focus marks. Text blocks are measured before they
// are drawn, with the same width and wrapping flags, so both passes break lines alike. notifyOwner
// is the way back from a control to its owner.
std::string controlFont(HWND hwnd)
{
    char buf[256] = {};
    if (!WinQueryPresParam(hwnd, PP_FONTNAMESIZE, 0, nullptr, sizeof buf - 1, buf, 0) || !buf[0])
        return kDefaultControlFont;
    return buf;
}

uint32_t controlColor(HWND hwnd, ULONG ppRgb, ULONG ppIndex, LONG sysColor)
{
    ULONG found = 0;
    ULONG rgb = 0;
    // Counts as found only when a full four-byte value came back; otherwise the system colour
    // applies. QPF_ID2COLORINDEX has an index parameter turned into RGB, so both kinds end up in
    // the same form.
    if (WinQueryPresParam(hwnd, ppRgb, ppIndex, &found, sizeof rgb, &rgb, QPF_ID2COLORINDEX) == sizeof rgb && found)
        return rgb & 0xFFFFFF;
    return gpi::colorToRgb(sysColor);
}

void prepareControlPS(HPS hps, HWND hwnd)
{
    // Must come before drawing: fillRgb passes 0x00RRGGBB values, which would be taken as colour
    // indexes without the RGB table.
    GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
    const std::string font = controlFont(hwnd);
    if (!gpi::selectFontNameSize(hps, font.c_str())) gpi::selectFontNameSize(hps, kDefaultControlFont);
}

PaintScope::PaintScope(HWND hwnd) : hwnd_(hwnd), hps_(WinBeginPaint(hwnd, NULLHANDLE, nullptr))
{
    // When no paint can begin, rect_ stays all zero and the scope tests false; callers check that
    // before drawing.
    if (!hps_) return;
    WinQueryWindowRect(hwnd, &rect_);
    prepareControlPS(hps_, hwnd);
}

PaintScope::~PaintScope()
{
    if (hps_) WinEndPaint(hps_);
}

MeasureScope::MeasureScope(const std::string &fontNameSize)
    : hps_(gpi::createWindowPS(NULLHANDLE, std::make_shared<Surface>(), RECTL{0, 0, 0, 0}))
{
    // The surface behind this space is empty, so it serves for measuring only. hps() is null if
    // creation failed, and callers must test it.
    if (hps_ && !gpi::selectFontNameSize(hps_, fontNameSize.c_str())) gpi::selectFontNameSize(hps_, kDefaultControlFont);
}

MeasureScope::~MeasureScope()
{
    if (hps_) gpi::destroyWindowPS(hps_);
}

void fillRgb(HPS hps, const RECTL &r, uint32_t rgb)
{
    RECTL copy = r;
    WinFillRect(hps, &copy, static_cast<LONG>(rgb));
}

void drawEdge(HPS hps, const RECTL &r, uint32_t topLeft, uint32_t bottomRight, int width)
{
    for (int i = 0; i < width; ++i) {
        // Each turn draws one ring, a pel further in: a 10 by 10 frame of width 2 covers 0 to 10,
        // then 1 to 9. The top right and bottom left corner pels take the topLeft colour.
        const LONG l = r.xLeft + i, b = r.yBottom + i, rt = r.xRight - i, t = r.yTop - i;
        if (rt - l <= 0 || t - b <= 0) return;
        fillRgb(hps, RECTL{l, t - 1, rt, t}, topLeft);          // top
        fillRgb(hps, RECTL{l, b, l + 1, t}, topLeft);           // left
        fillRgb(hps, RECTL{l + 1, b, rt, b + 1}, bottomRight);  // bottom
        fillRgb(hps, RECTL{rt - 1, b, rt, t - 1}, bottomRight); // right
    }
}

void drawFocusRect(HPS hps, const RECTL &r, uint32_t rgb)
{
    for (LONG x = r.xLeft; x < r.xRight; x += 2) {
        fillRgb(hps, RECTL{x, r.yBottom, x + 1, r.yBottom + 1}, rgb);
        fillRgb(hps, RECTL{x, r.yTop - 1, x + 1, r.yTop}, rgb);
    }
    for (LONG y = r.yBottom; y < r.yTop; y += 2) {
        fillRgb(hps, RECTL{r.xLeft, y, r.xLeft + 1, y + 1}, rgb);
        fillRgb(hps, RECTL{r.xRight - 1, y, r.xRight, y + 1}, rgb);
    }
}

std::string controlText(HWND hwnd, LONG room)
{
    std::string text(static_cast<size_t>(std::max<LONG>(room, 1)), '\0');
    WinQueryWindowText(hwnd, static_cast<LONG>(text.size()), text.data());
    // The buffer starts zeroed, so cutting at the first zero leaves an empty string if nothing was
    // written.
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::string creationText(HWND hwnd, LONG room)
{
    std::string text(static_cast<size_t>(std::max<LONG>(room, 1)), '\0');
    WNDPARAMS wp{};
    wp.fsStatus = WPM_TEXT;
    wp.cchText = static_cast<ULONG>(text.size());
    wp.pszText = text.data();
    // Calls the default procedure directly, since a sent message would reach the control's own
    // procedure, which has no state yet.
    WinDefWindowProc(hwnd, WM_QUERYWINDOWPARAMS, MPFROMP(&wp), nullptr);
    text.resize(std::strlen(text.c_str()));
    return text;
}

bool matchesMnemonic(HWND hwnd, MPARAM mp1)
{
    return res::mnemonicIs(controlText(hwnd).c_str(), SHORT1FROMMP(mp1) & 0xFF);
}

void notifyOwner(HWND hwnd, USHORT code)
{
    const HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    // Sent, not posted: the owner's handler runs before this returns and may change or destroy the
    // window, so callers should have their state consistent first.
    if (owner)
        WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(WinQueryWindowUShort(hwnd, QWS_ID), code), MPFROMHWND(hwnd));
}

LONG fontLineHeight(HPS hps)
{
    FONTMETRICS fm{};
    if (!GpiQueryFontMetrics(hps, sizeof fm, &fm) || fm.lMaxBaselineExt <= 0) return 16;
    return fm.lMaxBaselineExt;
}

TextExtent measureTextBlock(HPS hps, const char *text, LONG width, ULONG flags)
{
    TextExtent extent;
    if (!text) return extent;
    const ULONG lineFlags = (flags & (DT_WORDBREAK | DT_MNEMONIC)) | DT_QUERYEXTENT;
    const size_t length = std::strlen(text);
    size_t pos = 0;
    while (pos < length) {
        RECTL r{0, 0, std::max<LONG>(width, 1), 1000};
        LONG used = WinDrawText(hps, static_cast<LONG>(length - pos), const_cast<PCH>(text + pos), &r, 0, 0, lineFlags);
        // No progress ends the loop, which would otherwise never finish.
        if (used <= 0) break;
        extent.width = std::max(extent.width, r.xRight - r.xLeft);
        ++extent.lines;
        pos += static_cast<size_t>(used);
    }
    return extent;
}

int drawTextBlock(HPS hps, const char *text, const RECTL &r, uint32_t fore, ULONG flags)
{
    if (!text || !*text) return 0;
    const LONG lh = fontLineHeight(hps);
    const TextExtent extent = measureTextBlock(hps, text, r.xRight - r.xLeft, flags);
    const LONG blockHeight = extent.lines * lh;
    LONG top = r.yTop;
    // With r from 0 to 100 and two lines of 16, the block is 32 high and top becomes 100 - 68 / 2
    // = 66. A block taller than r sticks out equally at both ends.
    if (flags & DT_VCENTER) top = r.yTop - (r.yTop - r.yBottom - blockHeight) / 2;
    else if (flags & DT_BOTTOM) top = r.yBottom + blockHeight;
    // The vertical flags are left out because top already places the block; each line is drawn in
    // a strip exactly one line high.
    const ULONG lineFlags = flags & (DT_LEFT | DT_CENTER | DT_RIGHT | DT_WORDBREAK | DT_MNEMONIC | DT_HALFTONE |
                                     DT_UNDERSCORE | DT_STRIKEOUT);
    const size_t length = std::strlen(text);
    size_t pos = 0;
    int lines = 0;
    while (pos < length && top > r.yBottom - lh) {
        RECTL line{r.xLeft, top - lh, r.xRight, top};
        LONG used = WinDrawText(hps, static_cast<LONG>(length - pos), const_cast<PCH>(text + pos), &line,
                                static_cast<LONG>(fore), 0, lineFlags);
        if (used <= 0) break;
        pos += static_cast<size_t>(used);
        top -= lh;
        ++lines;
    }
    return lines;
}

} // namespace pmx::controls
