// slider.cpp - the slider class WC_SLIDER ("#38"), horizontal: a sunken shaft with an arm that
// moves along a scale of increments (SLDCDATA), ticks and scale texts above the shaft, and
// optional buttons at the left or right end. The arm is dragged with the mouse (SLN_SLIDERTRACK
// while it moves, SLN_CHANGE once it comes to rest), stepped by a click on the shaft or a
// button, and by the Left, Right, Home and End keys. SLS_SNAPTOINCREMENT keeps it on an
// increment; SLM_SETSLIDERINFO and SLM_QUERYSLIDERINFO set and read it in increments or pels.
#include <os2.h>

#include "controls/control_draw.h"
#include "controls/parts.h"
#include "gpi/color.h"
#include "win/runtime.h"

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

enum class Press { None, Arm, Shaft, Left, Right };

struct Slider {
    LONG increments = 2;       // scale 1
    LONG spacing = 0;          // pels between increments, 0: from the shaft's length
    LONG armPels = 0;          // the arm's distance from home, 0..range
    std::vector<USHORT> ticks; // tick lengths, one per increment
    std::map<LONG, std::string> scaleText;
    std::optional<LONG> shaftLength, shaftBreadth, shaftX, shaftY, armCx, armCy; // SLM_SETSLIDERINFO
    Press press = Press::None;
    LONG dragOffset = 0;       // pointer x minus the arm's centre when the drag began
    LONG pelsAtPress = 0;
};

Slider *sliderOf(HWND hwnd) { return controlState<Slider>(hwnd); }
ULONG styleOf(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE); }
bool homeRight(HWND hwnd) { return (styleOf(hwnd) & SLS_HOMERIGHT) != 0; }
bool hasFocus(HWND hwnd) { return WinQueryFocus(HWND_DESKTOP) == hwnd; }

void notify(HWND hwnd, USHORT code, LONG value)
{
    const HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    if (owner) WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(WinQueryWindowUShort(hwnd, QWS_ID), code), MPFROMLONG(value));
}

// Where everything is, in window coordinates.
struct Geometry {
    RECTL shaft{};            // the groove
    RECTL left{}, right{};    // the buttons (empty without)
    LONG armCx = 0, armCy = 0;
    LONG travelStart = 0;     // x of the arm's centre at home (SLS_HOMERIGHT: at the right end)
    LONG range = 0;           // pels the arm's centre travels
    LONG armBottom = 0;
};

Geometry geometryOf(HWND hwnd, const Slider &s)
{
    RECTL r;
    WinQueryWindowRect(hwnd, &r);
    const ULONG style = styleOf(hwnd);
    const LONG w = r.xRight - r.xLeft, h = r.yTop - r.yBottom;
    Geometry g;
    g.armCy = s.armCy.value_or(std::clamp<LONG>(h * 5 / 8, 8, std::max<LONG>(8, h - 2)));
    g.armCx = s.armCx.value_or(std::max<LONG>(7, (g.armCy / 2) | 1));
    const LONG breadth = s.shaftBreadth.value_or(kShaftBreadth);
    // The shaft across the window: centred, or at the bottom or top edge.
    LONG centreY = h / 2;
    if (style & SLS_BOTTOM) centreY = g.armCy / 2 + 1;
    else if (style & SLS_TOP) centreY = h - g.armCy / 2 - 1;
    if (s.shaftY) centreY = *s.shaftY + breadth / 2;
    g.armBottom = centreY - g.armCy / 2;
    LONG x0 = r.xLeft, x1 = r.xRight;
    if (style & (SLS_BUTTONSLEFT | SLS_BUTTONSRIGHT)) {
        const LONG bw = std::min<LONG>(g.armCy, w / 4);
        if (style & SLS_BUTTONSLEFT) {
            g.left = RECTL{x0, g.armBottom, x0 + bw, g.armBottom + g.armCy};
            g.right = RECTL{x0 + bw, g.armBottom, x0 + 2 * bw, g.armBottom + g.armCy};
            x0 += 2 * bw + kButtonGap;
        } else {
            g.left = RECTL{x1 - 2 * bw, g.armBottom, x1 - bw, g.armBottom + g.armCy};
            g.right = RECTL{x1 - bw, g.armBottom, x1, g.armBottom + g.armCy};
            x1 -= 2 * bw + kButtonGap;
        }
    }
    if (s.shaftX) x0 = *s.shaftX;
    LONG length = std::max<LONG>(x1 - x0, g.armCx + 1);
    if (s.spacing > 0 && s.increments > 1) length = std::min(length, s.spacing * (s.increments - 1) + g.armCx);
    if (s.shaftLength) length = std::max<LONG>(*s.shaftLength, g.armCx + 1);
    g.shaft = RECTL{x0, centreY - breadth / 2, x0 + length, centreY - breadth / 2 + breadth};
    g.range = std::max<LONG>(0, length - g.armCx);
    g.travelStart = homeRight(hwnd) ? x0 + length - 1 - g.armCx / 2 : x0 + g.armCx / 2;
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
// The x of the arm's centre at a distance from home.
LONG xAt(HWND hwnd, const Geometry &g, LONG pels) { return homeRight(hwnd) ? g.travelStart - pels : g.travelStart + pels; }
LONG pelsAtX(HWND hwnd, const Geometry &g, LONG x)
{
    return std::clamp<LONG>(homeRight(hwnd) ? g.travelStart - x : x - g.travelStart, 0, g.range);
}

RECTL armRect(HWND hwnd, const Slider &s, const Geometry &g)
{
    const LONG cx = xAt(hwnd, g, s.armPels);
    return RECTL{cx - g.armCx / 2, g.armBottom, cx - g.armCx / 2 + g.armCx, g.armBottom + g.armCy};
}

LONG currentIncrement(HWND hwnd, const Slider &s) { return incrementAt(s, geometryOf(hwnd, s), s.armPels); }

// Moves the arm; true when it moved.
bool placeArm(HWND hwnd, Slider &s, LONG pels)
{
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

// A step of the user's: one increment towards the right (+1) or left (-1) of the screen.
void stepBy(HWND hwnd, Slider &s, int screenDir)
{
    const int dir = homeRight(hwnd) ? -screenDir : screenDir;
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

    // Ticks and their texts on the primary scale, above the shaft.
    const LONG tickBase = g.armBottom + g.armCy + 1;
    const LONG lineHeight = fontLineHeight(hps);
    for (LONG i = 0; i < s->increments; ++i) {
        const LONG x = xAt(hwnd, g, pelsOf(*s, g, i));
        const LONG len = i < static_cast<LONG>(s->ticks.size()) ? s->ticks[i] : 0;
        if (len > 0) fillRgb(hps, RECTL{x, tickBase, x + 1, tickBase + len}, ink);
        if (auto it = s->scaleText.find(i); it != s->scaleText.end() && !it->second.empty()) {
            RECTL tr{x - 40, tickBase + len + 1, x + 41, tickBase + len + 1 + lineHeight};
            WinDrawText(hps, -1, const_cast<PCH>(it->second.c_str()), &tr, static_cast<LONG>(ink), 0,
                        DT_CENTER | DT_BOTTOM | (enabled ? 0 : DT_HALFTONE));
        }
    }

    // The shaft, with the ribbon from home to the arm.
    fillRgb(hps, g.shaft, gpi::colorToRgb(SYSCLR_BUTTONDARK));
    drawEdge(hps, g.shaft, gpi::colorToRgb(SYSCLR_BUTTONDARK), gpi::colorToRgb(SYSCLR_BUTTONLIGHT), 1);
    const RECTL groove{g.shaft.xLeft + 1, g.shaft.yBottom + 1, g.shaft.xRight - 1, g.shaft.yTop - 1};
    drawEdge(hps, groove, gpi::colorToRgb(SYSCLR_WINDOWFRAME), gpi::colorToRgb(SYSCLR_BUTTONMIDDLE), 1);
    if (styleOf(hwnd) & SLS_RIBBONSTRIP) {
        const LONG armX = xAt(hwnd, g, s->armPels);
        RECTL ribbon{groove.xLeft + 1, groove.yBottom + 1, groove.xRight - 1, groove.yTop - 1};
        if (homeRight(hwnd)) ribbon.xLeft = std::max(ribbon.xLeft, armX);
        else ribbon.xRight = std::min(ribbon.xRight, armX);
        if (ribbon.xRight > ribbon.xLeft) fillRgb(hps, ribbon, gpi::colorToRgb(SYSCLR_HILITEBACKGROUND));
    }

    // The buttons.
    if (g.left.xRight > g.left.xLeft) {
        drawArrow(hps, drawButtonFace(hps, g.left, s->press == Press::Left), Arrow::Left, ink, 4);
        drawArrow(hps, drawButtonFace(hps, g.right, s->press == Press::Right), Arrow::Right, ink, 4);
    }

    // The arm: a raised button with a groove down its middle.
    const RECTL arm = armRect(hwnd, *s, g);
    const RECTL face = drawButtonFace(hps, arm, false);
    const LONG mid = (arm.xLeft + arm.xRight) / 2;
    fillRgb(hps, RECTL{mid - 1, face.yBottom + 1, mid, face.yTop - 1}, gpi::colorToRgb(SYSCLR_BUTTONDARK));
    fillRgb(hps, RECTL{mid, face.yBottom + 1, mid + 1, face.yTop - 1}, gpi::colorToRgb(SYSCLR_BUTTONLIGHT));
    if (hasFocus(hwnd))
        drawFocusRect(hps, RECTL{arm.xLeft - 2, arm.yBottom - 2, arm.xRight + 2, arm.yTop + 2}, ink);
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
    if (inRect(g.left, x, y) || inRect(g.right, x, y)) {
        s.press = inRect(g.left, x, y) ? Press::Left : Press::Right;
        WinSetCapture(HWND_DESKTOP, hwnd);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        stepBy(hwnd, s, s.press == Press::Left ? -1 : +1);
        return MRFROMLONG(TRUE);
    }
    if (inRect(arm, x, y)) {
        s.press = Press::Arm;
        s.dragOffset = x - xAt(hwnd, g, s.armPels);
        WinSetCapture(HWND_DESKTOP, hwnd);
        return MRFROMLONG(TRUE);
    }
    // The shaft's side of the arm: one increment towards the pointer.
    if (x >= g.shaft.xLeft && x < g.shaft.xRight && y >= g.armBottom && y < g.armBottom + g.armCy)
        stepBy(hwnd, s, x < arm.xLeft ? -1 : +1);
    return MRFROMLONG(TRUE);
}

void drag(HWND hwnd, Slider &s, MPARAM mp1)
{
    const LONG x = static_cast<SHORT>(SHORT1FROMMP(mp1));
    const Geometry g = geometryOf(hwnd, s);
    if (placeArm(hwnd, s, pelsAtX(hwnd, g, x - s.dragOffset)))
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
    switch (vkey) {
    case VK_LEFT: stepBy(hwnd, s, -1); return MRFROMLONG(TRUE);
    case VK_RIGHT: stepBy(hwnd, s, +1); return MRFROMLONG(TRUE);
    case VK_HOME:
    case VK_END: {
        const bool toHome = vkey == VK_HOME;
        if (placeIncrement(hwnd, s, toHome ? 0 : s.increments - 1)) notify(hwnd, SLN_CHANGE, currentIncrement(hwnd, s));
        return MRFROMLONG(TRUE);
    }
    default:
        return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    }
}

MRESULT setSliderInfo(HWND hwnd, Slider &s, MPARAM mp1, MPARAM mp2)
{
    const USHORT what = SHORT1FROMMP(mp1), how = SHORT2FROMMP(mp1);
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
    case SMA_SHAFTDIMENSIONS:
        if (SHORT1FROMMP(mp2)) s.shaftLength = SHORT1FROMMP(mp2);
        if (SHORT2FROMMP(mp2)) s.shaftBreadth = SHORT2FROMMP(mp2);
        break;
    case SMA_SHAFTPOSITION:
        s.shaftX = static_cast<SHORT>(SHORT1FROMMP(mp2));
        s.shaftY = static_cast<SHORT>(SHORT2FROMMP(mp2));
        break;
    case SMA_SLIDERARMDIMENSIONS:
        if (SHORT1FROMMP(mp2)) s.armCx = SHORT1FROMMP(mp2);
        if (SHORT2FROMMP(mp2)) s.armCy = SHORT2FROMMP(mp2);
        break;
    default:
        return MRFROMLONG(FALSE);
    }
    // The arm keeps its increment when the shaft changes.
    const LONG increment = currentIncrement(hwnd, s);
    s.armPels = pelsOf(s, geometryOf(hwnd, s), increment);
    WinInvalidateRect(hwnd, nullptr, FALSE);
    return MRFROMLONG(TRUE);
}

MRESULT querySliderInfo(HWND hwnd, const Slider &s, MPARAM mp1)
{
    const USHORT what = SHORT1FROMMP(mp1), how = SHORT2FROMMP(mp1);
    const Geometry g = geometryOf(hwnd, s);
    switch (what) {
    case SMA_SLIDERARMPOSITION:
        if (how == SMA_INCREMENTVALUE) return MRFROMLONG(incrementAt(s, g, s.armPels));
        return MRFROM2SHORT(s.armPels, g.range);
    case SMA_SHAFTDIMENSIONS:
        return MRFROM2SHORT(g.shaft.xRight - g.shaft.xLeft, g.shaft.yTop - g.shaft.yBottom);
    case SMA_SHAFTPOSITION:
        return MRFROM2SHORT(g.shaft.xLeft, g.shaft.yBottom);
    case SMA_SLIDERARMDIMENSIONS:
        return MRFROM2SHORT(g.armCx, g.armCy);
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
    return 0;
}

MRESULT EXPENTRY sliderWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CREATE) return onCreate(hwnd, mp1);
    Slider *s = sliderOf(hwnd);
    if (!s) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case WM_DESTROY:
        destroyState<Slider>(hwnd);
        return 0;
    case WM_PAINT:
        paintSlider(hwnd);
        return 0;
    case WM_SIZE: {
        // The arm stays on its increment.
        const LONG increment = incrementAt(*s, geometryOf(hwnd, *s), s->armPels);
        s->armPels = pelsOf(*s, geometryOf(hwnd, *s), increment);
        return 0;
    }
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
        return MRFROM2SHORT(xAt(hwnd, g, pelsOf(*s, g, which)), g.armBottom + g.armCy + 1);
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

const bool registered = [] {
    win::WindowClass cls;
    cls.name = "#38";
    cls.proc = sliderWndProc;
    cls.cbWindowData = kStateWindowWords;
    return win::Runtime::get().registerClass(cls);
}();

} // namespace

} // namespace pmx::controls
