// slider.cpp - the slider class WC_SLIDER ("#38"), horizontal or vertical: a sunken shaft
// with an arm that moves along a scale of increments (SLDCDATA), ticks and scale texts on the
// primary scale's side (above, or right of a vertical shaft), and optional buttons at either
// end. The arm is dragged with the mouse (SLN_SLIDERTRACK while it moves, SLN_CHANGE once it
// comes to rest), stepped by a click on the shaft or a button, and by the arrow keys along the
// shaft, Home and End. SLS_SNAPTOINCREMENT keeps it on an increment; SLS_HOMERIGHT (HOMETOP)
// puts its home at the far end; SLM_SETSLIDERINFO and SLM_QUERYSLIDERINFO set and read it in
// increments or pels.
#include <os2.h>

#include "controls/control_draw.h"
#include "controls/parts.h"
#include "gpi/color.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pmx::controls {

namespace {

constexpr LONG kButtonGap = 2;  // between the buttons and the shaft
constexpr LONG kShaftBreadth = 6;

enum class Press { None, Arm, Lower, Upper };

struct Slider : ControlState {
    LONG increments = 2;       // scale 1
    LONG spacing = 0;          // pels between increments, 0: from the shaft's length
    LONG armPels = 0;          // the arm's distance from home, 0..range
    LONG range = -1;           // the range armPels is measured in
    std::vector<USHORT> ticks; // tick lengths, one per increment
    std::map<LONG, std::string> scaleText;
    // Set by SLM_SETSLIDERINFO: along and across the shaft.
    std::optional<LONG> shaftLength, shaftBreadth, shaftX, shaftY, armAlong, armAcross;
    Press press = Press::None;
    LONG dragOffset = 0;       // pointer minus the arm's centre along the shaft when the drag began
    LONG pelsAtPress = 0;
};

Slider *sliderOf(HWND hwnd) { return controlState<Slider>(hwnd); }
ULONG styleOf(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE); }
bool vertical(HWND hwnd) { return (styleOf(hwnd) & SLS_VERTICAL) != 0; }
bool homeFar(HWND hwnd) { return (styleOf(hwnd) & SLS_HOMERIGHT) != 0; } // SLS_HOMETOP too
bool hasFocus(HWND hwnd) { return WinQueryFocus(HWND_DESKTOP) == hwnd; }

void notify(HWND hwnd, USHORT code, LONG value)
{
    const HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    if (owner) WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(WinQueryWindowUShort(hwnd, QWS_ID), code), MPFROMLONG(value));
}

// Where everything is. Positions run along the shaft (x of a horizontal slider, y of a vertical
// one) and across it; rect() turns them into window coordinates.
struct Geometry {
    bool vertical = false;
    LONG shaftStart = 0, shaftEnd = 0, shaftLow = 0, shaftHigh = 0; // along, across
    LONG lowerStart = 0, lowerEnd = 0, upperStart = 0, upperEnd = 0; // the buttons, along
    LONG armAlong = 0, armAcross = 0;
    LONG armLow = 0;          // the arm's near side, across
    LONG travelStart = 0;     // the arm's centre at home, along (the far end with SLS_HOMERIGHT)
    LONG range = 0;           // pels the arm's centre travels

    RECTL rect(LONG a0, LONG a1, LONG c0, LONG c1) const
    {
        return vertical ? RECTL{c0, a0, c1, a1} : RECTL{a0, c0, a1, c1};
    }
    RECTL shaft() const { return rect(shaftStart, shaftEnd, shaftLow, shaftHigh); }
    RECTL lower() const { return rect(lowerStart, lowerEnd, armLow, armLow + armAcross); }
    RECTL upper() const { return rect(upperStart, upperEnd, armLow, armLow + armAcross); }
    LONG along(LONG x, LONG y) const { return vertical ? y : x; }
    LONG across(LONG x, LONG y) const { return vertical ? x : y; }
};

Geometry geometryOf(HWND hwnd, const Slider &s)
{
    RECTL r;
    WinQueryWindowRect(hwnd, &r);
    const ULONG style = styleOf(hwnd);
    Geometry g;
    g.vertical = vertical(hwnd);
    const LONG lenAlong = g.vertical ? r.yTop - r.yBottom : r.xRight - r.xLeft;
    const LONG lenAcross = g.vertical ? r.xRight - r.xLeft : r.yTop - r.yBottom;
    g.armAcross = s.armAcross.value_or(std::clamp<LONG>(lenAcross * 5 / 8, 8, std::max<LONG>(8, lenAcross - 2)));
    g.armAlong = s.armAlong.value_or(std::max<LONG>(7, (g.armAcross / 2) | 1));
    const LONG breadth = s.shaftBreadth.value_or(kShaftBreadth);
    // The shaft across the window: centred, or at the bottom (left) or top (right) edge.
    LONG centre = lenAcross / 2;
    if (style & SLS_BOTTOM) centre = g.armAcross / 2 + 1;
    else if (style & SLS_TOP) centre = lenAcross - g.armAcross / 2 - 1;
    if (auto at = g.vertical ? s.shaftX : s.shaftY) centre = *at + breadth / 2;
    g.armLow = centre - g.armAcross / 2;
    g.shaftLow = centre - breadth / 2;
    g.shaftHigh = g.shaftLow + breadth;
    LONG a0 = 0, a1 = lenAlong;
    if (style & (SLS_BUTTONSLEFT | SLS_BUTTONSRIGHT)) {
        const LONG bw = std::min<LONG>(g.armAcross, lenAlong / 4);
        const LONG first = (style & SLS_BUTTONSLEFT) ? a0 : a1 - 2 * bw;
        g.lowerStart = first;
        g.lowerEnd = g.upperStart = first + bw;
        g.upperEnd = first + 2 * bw;
        if (style & SLS_BUTTONSLEFT) a0 += 2 * bw + kButtonGap;
        else a1 -= 2 * bw + kButtonGap;
    }
    if (auto at = g.vertical ? s.shaftY : s.shaftX) a0 = *at;
    LONG length = std::max<LONG>(a1 - a0, g.armAlong + 1);
    if (s.spacing > 0 && s.increments > 1) length = std::min(length, s.spacing * (s.increments - 1) + g.armAlong);
    if (s.shaftLength) length = std::max<LONG>(*s.shaftLength, g.armAlong + 1);
    g.shaftStart = a0;
    g.shaftEnd = a0 + length;
    g.range = std::max<LONG>(0, length - g.armAlong);
    g.travelStart = homeFar(hwnd) ? a0 + length - 1 - g.armAlong / 2 : a0 + g.armAlong / 2;
    return g;
}

// The pels from home of increment i, and the increment nearest to a distance.
LONG pelsOf(const Slider &s, const Geometry &g, LONG i)
{
    if (s.increments <= 1) return 0;
    return static_cast<LONG>(static_cast<long long>(i) * g.range / (s.increments - 1));
}
LONG incrementAt(const Slider &s, const Geometry &g, LONG pels)
{
    if (s.increments <= 1 || g.range <= 0) return 0;
    const long long n = s.increments - 1;
    return static_cast<LONG>(std::clamp<long long>((static_cast<long long>(pels) * n * 2 + g.range) / (2 * g.range), 0, n));
}
// The arm's centre along the shaft at a distance from home, and back.
LONG alongAt(HWND hwnd, const Geometry &g, LONG pels) { return homeFar(hwnd) ? g.travelStart - pels : g.travelStart + pels; }
LONG pelsAt(HWND hwnd, const Geometry &g, LONG along)
{
    return std::clamp<LONG>(homeFar(hwnd) ? g.travelStart - along : along - g.travelStart, 0, g.range);
}

RECTL armRect(HWND hwnd, const Slider &s, const Geometry &g)
{
    const LONG c = alongAt(hwnd, g, s.armPels);
    return g.rect(c - g.armAlong / 2, c - g.armAlong / 2 + g.armAlong, g.armLow, g.armLow + g.armAcross);
}

LONG currentIncrement(HWND hwnd, const Slider &s) { return incrementAt(s, geometryOf(hwnd, s), s.armPels); }

// The arm keeps its place on the scale when the shaft's length changes.
void keepArmOnScale(HWND hwnd, Slider &s)
{
    const Geometry g = geometryOf(hwnd, s);
    if (s.range == g.range) return;
    s.armPels = s.range > 0 ? static_cast<LONG>((static_cast<long long>(s.armPels) * g.range * 2 + s.range) / (2 * s.range)) : 0;
    s.armPels = std::clamp<LONG>(s.armPels, 0, g.range);
    s.range = g.range;
    if (styleOf(hwnd) & SLS_SNAPTOINCREMENT) s.armPels = pelsOf(s, g, incrementAt(s, g, s.armPels));
}

// Moves the arm; true when it moved.
bool placeArm(HWND hwnd, Slider &s, LONG pels)
{
    keepArmOnScale(hwnd, s);
    const Geometry g = geometryOf(hwnd, s);
    pels = std::clamp<LONG>(pels, 0, g.range);
    if (styleOf(hwnd) & SLS_SNAPTOINCREMENT) pels = pelsOf(s, g, incrementAt(s, g, pels));
    if (pels == s.armPels) return false;
    s.armPels = pels;
    WinInvalidateRect(hwnd, nullptr, FALSE);
    return true;
}

bool placeIncrement(HWND hwnd, Slider &s, LONG i)
{
    const Geometry g = geometryOf(hwnd, s);
    return placeArm(hwnd, s, pelsOf(s, g, std::clamp<LONG>(i, 0, std::max<LONG>(0, s.increments - 1))));
}

// A step of the user's: one increment towards the higher (+1: right, up) or lower (-1) end.
void stepBy(HWND hwnd, Slider &s, int screenDir)
{
    const int dir = homeFar(hwnd) ? -screenDir : screenDir;
    if (placeIncrement(hwnd, s, currentIncrement(hwnd, s) + dir)) notify(hwnd, SLN_CHANGE, currentIncrement(hwnd, s));
}

void paintSlider(HWND hwnd)
{
    PaintScope paint(hwnd);
    Slider *s = sliderOf(hwnd);
    if (!paint || !s) return;
    HPS hps = paint.hps();
    const Geometry g = geometryOf(hwnd, *s);
    const bool enabled = WinIsWindowEnabled(hwnd);
    fillRgb(hps, paint.rect(), controlColor(hwnd, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, SYSCLR_DIALOGBACKGROUND));
    const uint32_t ink = enabled ? gpi::colorToRgb(SYSCLR_WINDOWTEXT) : gpi::colorToRgb(SYSCLR_BUTTONDARK);
    const uint32_t dark = gpi::colorToRgb(SYSCLR_BUTTONDARK), light = gpi::colorToRgb(SYSCLR_BUTTONLIGHT);

    // Ticks and their texts on the primary scale, above (right of) the shaft.
    const LONG tickBase = g.armLow + g.armAcross + 1;
    const LONG lineHeight = fontLineHeight(hps);
    for (LONG i = 0; i < s->increments; ++i) {
        const LONG a = alongAt(hwnd, g, pelsOf(*s, g, i));
        const LONG len = i < static_cast<LONG>(s->ticks.size()) ? s->ticks[i] : 0;
        if (len > 0) fillRgb(hps, g.rect(a, a + 1, tickBase, tickBase + len), ink);
        if (auto it = s->scaleText.find(i); it != s->scaleText.end() && !it->second.empty()) {
            RECTL tr = g.vertical ? RECTL{tickBase + len + 2, a - lineHeight, tickBase + len + 200, a + lineHeight}
                                  : RECTL{a - 40, tickBase + len + 1, a + 41, tickBase + len + 1 + lineHeight};
            const ULONG flags = g.vertical ? DT_LEFT | DT_VCENTER : DT_CENTER | DT_BOTTOM;
            WinDrawText(hps, -1, const_cast<PCH>(it->second.c_str()), &tr, static_cast<LONG>(ink), 0,
                        flags | (enabled ? 0 : DT_HALFTONE));
        }
    }

    // The shaft, with the ribbon from home to the arm.
    const RECTL shaft = g.shaft();
    fillRgb(hps, shaft, dark);
    drawEdge(hps, shaft, dark, light, 1);
    const RECTL groove{shaft.xLeft + 1, shaft.yBottom + 1, shaft.xRight - 1, shaft.yTop - 1};
    drawEdge(hps, groove, gpi::colorToRgb(SYSCLR_WINDOWFRAME), gpi::colorToRgb(SYSCLR_BUTTONMIDDLE), 1);
    if (styleOf(hwnd) & SLS_RIBBONSTRIP) {
        const LONG arm = alongAt(hwnd, g, s->armPels);
        LONG from = g.shaftStart + 2, to = g.shaftEnd - 2;
        if (homeFar(hwnd)) from = std::max(from, arm);
        else to = std::min(to, arm);
        if (to > from) fillRgb(hps, g.rect(from, to, g.shaftLow + 2, g.shaftHigh - 2), gpi::colorToRgb(SYSCLR_HILITEBACKGROUND));
    }

    // The buttons.
    if (g.lowerEnd > g.lowerStart) {
        drawArrow(hps, drawButtonFace(hps, g.lower(), s->press == Press::Lower), g.vertical ? Arrow::Down : Arrow::Left, ink, 4);
        drawArrow(hps, drawButtonFace(hps, g.upper(), s->press == Press::Upper), g.vertical ? Arrow::Up : Arrow::Right, ink, 4);
    }

    // The arm: a raised button with a groove across its middle.
    const RECTL arm = armRect(hwnd, *s, g);
    const RECTL face = drawButtonFace(hps, arm, false);
    if (g.vertical) {
        const LONG mid = (arm.yBottom + arm.yTop) / 2;
        fillRgb(hps, RECTL{face.xLeft + 1, mid, face.xRight - 1, mid + 1}, dark);
        fillRgb(hps, RECTL{face.xLeft + 1, mid - 1, face.xRight - 1, mid}, light);
    } else {
        const LONG mid = (arm.xLeft + arm.xRight) / 2;
        fillRgb(hps, RECTL{mid - 1, face.yBottom + 1, mid, face.yTop - 1}, dark);
        fillRgb(hps, RECTL{mid, face.yBottom + 1, mid + 1, face.yTop - 1}, light);
    }
    if (hasFocus(hwnd)) drawFocusRect(hps, RECTL{arm.xLeft - 2, arm.yBottom - 2, arm.xRight + 2, arm.yTop + 2}, ink);
}

MRESULT buttonDown(HWND hwnd, Slider &s, MPARAM mp1)
{
    if (!WinIsWindowEnabled(hwnd)) return MRFROMLONG(TRUE);
    if (!hasFocus(hwnd)) WinSetFocus(HWND_DESKTOP, hwnd);
    if (styleOf(hwnd) & SLS_READONLY) return MRFROMLONG(TRUE);
    const LONG x = static_cast<SHORT>(SHORT1FROMMP(mp1)), y = static_cast<SHORT>(SHORT2FROMMP(mp1));
    const Geometry g = geometryOf(hwnd, s);
    const RECTL arm = armRect(hwnd, s, g);
    s.pelsAtPress = s.armPels;
    if (inRect(g.lower(), x, y) || inRect(g.upper(), x, y)) {
        s.press = inRect(g.lower(), x, y) ? Press::Lower : Press::Upper;
        WinSetCapture(HWND_DESKTOP, hwnd);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        stepBy(hwnd, s, s.press == Press::Lower ? -1 : +1);
        return MRFROMLONG(TRUE);
    }
    if (inRect(arm, x, y)) {
        s.press = Press::Arm;
        s.dragOffset = g.along(x, y) - alongAt(hwnd, g, s.armPels);
        WinSetCapture(HWND_DESKTOP, hwnd);
        return MRFROMLONG(TRUE);
    }
    // The shaft on either side of the arm: one increment towards the pointer.
    const LONG a = g.along(x, y), c = g.across(x, y);
    if (a >= g.shaftStart && a < g.shaftEnd && c >= g.armLow && c < g.armLow + g.armAcross)
        stepBy(hwnd, s, a < alongAt(hwnd, g, s.armPels) ? -1 : +1);
    return MRFROMLONG(TRUE);
}

void drag(HWND hwnd, Slider &s, MPARAM mp1)
{
    const LONG x = static_cast<SHORT>(SHORT1FROMMP(mp1)), y = static_cast<SHORT>(SHORT2FROMMP(mp1));
    const Geometry g = geometryOf(hwnd, s);
    if (placeArm(hwnd, s, pelsAt(hwnd, g, g.along(x, y) - s.dragOffset)))
        notify(hwnd, SLN_SLIDERTRACK, currentIncrement(hwnd, s));
}

void buttonUp(HWND hwnd, Slider &s, MPARAM mp1)
{
    const Press press = s.press;
    s.press = Press::None;
    if (WinQueryCapture(HWND_DESKTOP) == hwnd) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    if (press == Press::Arm) {
        drag(hwnd, s, mp1);
        if (s.armPels != s.pelsAtPress) notify(hwnd, SLN_CHANGE, currentIncrement(hwnd, s));
    }
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

MRESULT onChar(HWND hwnd, Slider &s, MPARAM mp1, MPARAM mp2)
{
    const USHORT fs = SHORT1FROMMP(mp1);
    const USHORT vkey = SHORT2FROMMP(mp2);
    if (!(fs & KC_VIRTUALKEY) || (fs & (KC_KEYUP | KC_ALT | KC_CTRL)) || !WinIsWindowEnabled(hwnd) ||
        (styleOf(hwnd) & SLS_READONLY) || s.press != Press::None)
        return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    // The arrows along the shaft step; the others are the dialog's.
    const bool vert = vertical(hwnd);
    const USHORT lowerKey = vert ? VK_DOWN : VK_LEFT, upperKey = vert ? VK_UP : VK_RIGHT;
    if (vkey == lowerKey || vkey == upperKey) {
        stepBy(hwnd, s, vkey == lowerKey ? -1 : +1);
        return MRFROMLONG(TRUE);
    }
    if (vkey == VK_HOME || vkey == VK_END) {
        if (placeIncrement(hwnd, s, vkey == VK_HOME ? 0 : s.increments - 1)) notify(hwnd, SLN_CHANGE, currentIncrement(hwnd, s));
        return MRFROMLONG(TRUE);
    }
    return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
}

MRESULT setSliderInfo(HWND hwnd, Slider &s, MPARAM mp1, MPARAM mp2)
{
    const USHORT what = SHORT1FROMMP(mp1), how = SHORT2FROMMP(mp1);
    const bool vert = vertical(hwnd);
    const SHORT v1 = static_cast<SHORT>(SHORT1FROMMP(mp2)), v2 = static_cast<SHORT>(SHORT2FROMMP(mp2));
    switch (what) {
    case SMA_SLIDERARMPOSITION:
        if (how == SMA_INCREMENTVALUE) {
            const LONG i = LONGFROMMP(mp2);
            if (i < 0 || i >= s.increments) return MRFROMLONG(FALSE);
            placeIncrement(hwnd, s, i);
        } else {
            placeArm(hwnd, s, LONGFROMMP(mp2));
        }
        return MRFROMLONG(TRUE);
    case SMA_SHAFTDIMENSIONS: // length, breadth
        if (v1 > 0) s.shaftLength = v1;
        if (v2 > 0) s.shaftBreadth = v2;
        break;
    case SMA_SHAFTPOSITION: // x, y of the shaft's lower left corner
        s.shaftX = v1;
        s.shaftY = v2;
        break;
    case SMA_SLIDERARMDIMENSIONS: // cx, cy
        if (v1 > 0) (vert ? s.armAcross : s.armAlong) = v1;
        if (v2 > 0) (vert ? s.armAlong : s.armAcross) = v2;
        break;
    default:
        return MRFROMLONG(FALSE);
    }
    keepArmOnScale(hwnd, s);
    WinInvalidateRect(hwnd, nullptr, FALSE);
    return MRFROMLONG(TRUE);
}

MRESULT querySliderInfo(HWND hwnd, const Slider &s, MPARAM mp1)
{
    const USHORT what = SHORT1FROMMP(mp1), how = SHORT2FROMMP(mp1);
    const Geometry g = geometryOf(hwnd, s);
    const RECTL shaft = g.shaft();
    switch (what) {
    case SMA_SLIDERARMPOSITION:
        if (how == SMA_INCREMENTVALUE) return MRFROMLONG(incrementAt(s, g, s.armPels));
        return MRFROM2SHORT(s.armPels, g.range);
    case SMA_SHAFTDIMENSIONS:
        return MRFROM2SHORT(g.shaftEnd - g.shaftStart, g.shaftHigh - g.shaftLow);
    case SMA_SHAFTPOSITION:
        return MRFROM2SHORT(shaft.xLeft, shaft.yBottom);
    case SMA_SLIDERARMDIMENSIONS:
        return g.vertical ? MRFROM2SHORT(g.armAcross, g.armAlong) : MRFROM2SHORT(g.armAlong, g.armAcross);
    default:
        return 0;
    }
}

MRESULT onCreate(HWND hwnd, MPARAM mp1)
{
    Slider *s = createState<Slider>(hwnd);
    if (!s) return MRFROMLONG(TRUE);
    if (const void *data = PVOIDFROMMP(mp1)) {
        SLDCDATA cd{};
        std::memcpy(&cd.cbSize, data, sizeof cd.cbSize);
        if (cd.cbSize >= sizeof cd) std::memcpy(&cd, data, sizeof cd);
        if (cd.cbSize >= sizeof cd && cd.usScale1Increments > 0) {
            s->increments = cd.usScale1Increments;
            s->spacing = cd.usScale1Spacing;
        }
    }
    s->ticks.assign(static_cast<size_t>(s->increments), 0);
    keepArmOnScale(hwnd, *s);
    return 0;
}

} // namespace

// WC_SLIDER (see win/classes.h).
MRESULT EXPENTRY sliderWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CREATE) return onCreate(hwnd, mp1);
    StateScope<Slider> scope(hwnd); // the state stays while this call runs, whatever the owner does
    Slider *s = scope.get();
    if (!s) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case WM_DESTROY:
        destroyState<Slider>(hwnd);
        return 0;
    case WM_PAINT:
        paintSlider(hwnd);
        return 0;
    case WM_SIZE:
        keepArmOnScale(hwnd, *s);
        return 0;
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
        return buttonDown(hwnd, *s, mp1);
    case WM_MOUSEMOVE:
        if (s->press == Press::Arm) drag(hwnd, *s, mp1);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_BUTTON1UP:
        if (s->press != Press::None) buttonUp(hwnd, *s, mp1);
        return MRFROMLONG(TRUE);
    case WM_CHAR:
        return onChar(hwnd, *s, mp1, mp2);
    case WM_SETFOCUS:
        if (!SHORT1FROMMP(mp2) && s->press != Press::None) {
            s->press = Press::None;
            if (WinQueryCapture(HWND_DESKTOP) == hwnd) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
        }
        WinInvalidateRect(hwnd, nullptr, FALSE);
        notify(hwnd, SHORT1FROMMP(mp2) ? SLN_SETFOCUS : SLN_KILLFOCUS, static_cast<LONG>(hwnd));
        return 0;
    case SLM_SETSLIDERINFO:
        return setSliderInfo(hwnd, *s, mp1, mp2);
    case SLM_QUERYSLIDERINFO:
        return querySliderInfo(hwnd, *s, mp1);
    case SLM_SETTICKSIZE: {
        const USHORT which = SHORT1FROMMP(mp1), len = SHORT2FROMMP(mp1);
        if (which == SMA_SETALLTICKS)
            std::fill(s->ticks.begin(), s->ticks.end(), len);
        else if (which < s->ticks.size())
            s->ticks[which] = len;
        else
            return MRFROMLONG(FALSE);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return MRFROMLONG(TRUE);
    }
    case SLM_QUERYTICKSIZE: {
        const USHORT which = SHORT1FROMMP(mp1);
        return MRFROMLONG(which < s->ticks.size() ? s->ticks[which] : 0);
    }
    case SLM_QUERYTICKPOS: {
        const LONG which = SHORT1FROMMP(mp1);
        if (which < 0 || which >= s->increments) return 0;
        const Geometry g = geometryOf(hwnd, *s);
        const LONG a = alongAt(hwnd, g, pelsOf(*s, g, which)), c = g.armLow + g.armAcross + 1;
        return g.vertical ? MRFROM2SHORT(c, a) : MRFROM2SHORT(a, c);
    }
    case SLM_SETSCALETEXT: {
        const LONG which = SHORT1FROMMP(mp1);
        if (which < 0 || which >= s->increments) return MRFROMLONG(FALSE);
        const char *text = static_cast<const char *>(PVOIDFROMMP(mp2));
        s->scaleText[which] = text ? std::string(text).substr(0, 255) : std::string();
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return MRFROMLONG(TRUE);
    }
    case SLM_QUERYSCALETEXT: {
        const LONG which = SHORT1FROMMP(mp1);
        const USHORT room = SHORT2FROMMP(mp1);
        auto it = s->scaleText.find(which);
        const std::string text = it == s->scaleText.end() ? std::string() : it->second;
        if (char *out = static_cast<char *>(PVOIDFROMMP(mp2)); out && room) {
            const size_t n = std::min<size_t>(text.size(), room - 1);
            std::memcpy(out, text.data(), n);
            out[n] = '\0';
        }
        return MRFROMLONG(static_cast<LONG>(text.size()));
    }
    case WM_ENABLE:
    case WM_PRESPARAMCHANGED:
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pmx::controls
