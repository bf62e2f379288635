// button.cpp - the button control class WC_BUTTON ("#3"): push buttons, which post
// WM_COMMAND (or WM_HELP, WM_SYSCOMMAND) to their owner, and check boxes, 3-state boxes and
// radio buttons, which send WM_CONTROL BN_CLICKED; mouse tracking with the pressed look,
// the space bar, BM_* messages, default emphasis, mnemonics and dialog codes.
#include <os2.h>

#include "controls/control_draw.h"
#include "dialog/items.h"
#include "gpi/color.h"
#include "win/runtime.h"

#include <cmath>

namespace pmx::controls {

namespace {

// Window words: QWL_USER for the program, then the button's state bits.
constexpr LONG kStateWord = 4;
// Two bits hold the check value: 0 unchecked, 1 checked, 2 indeterminate. setCheck reduces its
// input so that 3 is never stored.
constexpr ULONG kCheckMask = 0x3;
constexpr ULONG kHilite = 0x4;    // drawn pressed
constexpr ULONG kTracking = 0x8;  // button 1 went down on it; the pointer is captured
// Set by the first key-down of the space bar. Only a key-up that finds it still set clicks, so
// clearing it cancels a pending space press.
constexpr ULONG kSpaceDown = 0x10;
constexpr ULONG kDoubleClick = 0x20; // the press being tracked was the second of a double click

ULONG styleOf(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE); }
ULONG kindOf(HWND hwnd) { return styleOf(hwnd) & BS_PRIMARYSTYLES; }
ULONG stateOf(HWND hwnd) { return WinQueryWindowULong(hwnd, kStateWord); }
void setState(HWND hwnd, ULONG state) { WinSetWindowULong(hwnd, kStateWord, state); }

bool isCheckKind(ULONG kind)
{
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}
bool isRadioKind(ULONG kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }

// Bits are cleared before others are set, so a bit named in both masks ends up set. An unchanged
// result returns early, which keeps repeated WM_MOUSEMOVE messages from repainting the button each
// time.
void changeState(HWND hwnd, ULONG clear, ULONG set)
{
    const ULONG old = stateOf(hwnd);
    const ULONG now = (old & ~clear) | set;
    if (now == old) return;
    setState(hwnd, now);
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

bool hasFocus(HWND hwnd) { return WinQueryFocus(HWND_DESKTOP) == hwnd; }

HWND ownerOf(HWND hwnd) { return WinQueryWindow(hwnd, QW_OWNER); }

// Asks for the dialog code rather than reading style bits, because a group can hold windows of
// other classes, whose low style bits mean something else.
bool isRadio(HWND hwnd) { return (dialog::queryDlgCode(hwnd) & DLGC_RADIOBUTTON) != 0; }

// BM_SETCHECK: the new state, and for radio buttons the tab stop moving to the checked one.
ULONG setCheck(HWND hwnd, ULONG check)
{
    const ULONG kind = kindOf(hwnd);
    const ULONG old = stateOf(hwnd) & kCheckMask;
    // Push buttons have no check value: they report 0 and their state stays untouched.
    if (!isCheckKind(kind) && !isRadioKind(kind)) return 0;
    // Out-of-range values become plain checked: 5 gives 1 for every kind, and 2 gives 1 for a
    // two-state box or radio button but stays 2 for a 3-state box.
    if (check > 2 || (check == 2 && kind != BS_3STATE && kind != BS_AUTO3STATE)) check = check ? 1 : 0;
    changeState(hwnd, kCheckMask, check);
    if (isRadioKind(kind) && check == 1) {
        const std::vector<HWND> group = dialog::groupOf(WinQueryWindow(hwnd, QW_PARENT), hwnd);
        bool anyTabStop = false;
        for (HWND h : group)
            if (isRadio(h) && (styleOf(h) & WS_TABSTOP)) anyTabStop = true;
        // The tab stop only moves within a group that already has one on some radio button. A
        // group created without WS_TABSTOP stays that way.
        if (anyTabStop)
            for (HWND h : group)
                if (isRadio(h))
                    WinSetWindowULong(h, QWL_STYLE, h == hwnd ? styleOf(h) | WS_TABSTOP : styleOf(h) & ~WS_TABSTOP);
    }
    return old;
}

// The radio buttons of hwnd's group, in order.
std::vector<HWND> radioGroup(HWND hwnd)
{
    std::vector<HWND> result;
    for (HWND h : dialog::groupOf(WinQueryWindow(hwnd, QW_PARENT), hwnd))
        if (isRadio(h)) result.push_back(h);
    return result;
}

// A click, by the pointer or otherwise: what the button does and whom it tells.
void click(HWND hwnd, bool fPointer, bool doubleClick = false)
{
    const ULONG style = styleOf(hwnd);
    const ULONG kind = style & BS_PRIMARYSTYLES;
    const USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
    const HWND owner = ownerOf(hwnd);
    switch (kind) {
    // Any nonzero check value toggles to 0.
    case BS_AUTOCHECKBOX: setCheck(hwnd, (stateOf(hwnd) & kCheckMask) ? 0 : 1); break;
    // Cycles 0, 1, 2 and back to 0.
    case BS_AUTO3STATE: setCheck(hwnd, ((stateOf(hwnd) & kCheckMask) + 1) % 3); break;
    case BS_AUTORADIOBUTTON:
        // The others are unchecked first, each by its own BM_SETCHECK so that it repaints itself.
        // Checking this button afterwards also moves the group's tab stop here.
        for (HWND h : radioGroup(hwnd))
            if (h != hwnd) WinSendMsg(h, BM_SETCHECK, MPFROMSHORT(0), nullptr);
        setCheck(hwnd, 1);
        break;
    // The non-automatic kinds keep their check value on a click. They only notify the owner, which
    // can change it with BM_SETCHECK.
    default: break;
    }
    // The automatic check change above happens even without an owner; only the notification is
    // dropped.
    if (!owner) return;
    if (isCheckKind(kind) || isRadioKind(kind)) {
        // Sent, not posted, and after the check has changed, so an owner that queries the button
        // while handling this sees the new value.
        WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(id, doubleClick ? BN_DBLCLICKED : BN_CLICKED), MPFROMHWND(hwnd));
        return;
    }
    // BS_HELP wins when both it and BS_SYSCOMMAND are set.
    const ULONG msg = (style & BS_HELP) ? WM_HELP : (style & BS_SYSCOMMAND) ? WM_SYSCOMMAND : WM_COMMAND;
    // Posted, so this returns before the owner acts on the command. The second half of mp2 tells a
    // pointer click from a keyboard or BM_CLICK one.
    WinPostMsg(owner, msg, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, fPointer ? TRUE : FALSE));
}

bool isPushButtonWindow(HWND h)
{
    return (dialog::queryDlgCode(h) & DLGC_PUSHBUTTON) != 0;
}

// The default emphasis follows the focus among a dialog's push buttons: the focus push button
// shows it, and the BS_DEFAULT one shows it while no other push button has the focus.
bool showsDefault(HWND hwnd)
{
    if (hasFocus(hwnd)) return true;
    if (!(styleOf(hwnd) & BS_DEFAULT)) return false;
    const HWND focus = WinQueryFocus(HWND_DESKTOP);
    // Only a focus window with the same parent can take the emphasis away. With the focus in a
    // sibling entry field the BS_DEFAULT button keeps its heavy outline; with it on a sibling push
    // button it loses it.
    return !(focus && WinQueryWindow(focus, QW_PARENT) == WinQueryWindow(hwnd, QW_PARENT) &&
             win::Runtime::get().find(focus) && isPushButtonWindow(focus));
}

// A push button's focus change repaints the default button of its dialog too.
void repaintDefaultSiblings(HWND hwnd)
{
    for (HWND h : dialog::items(WinQueryWindow(hwnd, QW_PARENT)))
        if (h != hwnd && (styleOf(h) & BS_DEFAULT) && isPushButtonWindow(h)) WinInvalidateRect(h, nullptr, FALSE);
}

// The right and top edges are exclusive: in a button 80 pels wide, x = 79 is inside and x = 80 is
// not. The coordinates are signed because a captured pointer can be left of or below the window,
// giving negative values.
bool pointInside(HWND hwnd, MPARAM mp1)
{
    RECTL r;
    WinQueryWindowRect(hwnd, &r);
    const SHORT x = SHORT1FROMMP(mp1), y = SHORT2FROMMP(mp1);
    return x >= r.xLeft && x < r.xRight && y >= r.yBottom && y < r.yTop;
}

// ---- drawing ----

void drawPushButton(HWND hwnd, HPS hps, const RECTL &rect)
{
    const ULONG style = styleOf(hwnd);
    const ULONG state = stateOf(hwnd);
    const bool pressed = (state & kHilite) != 0;
    const uint32_t face = controlColor(hwnd, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, SYSCLR_BUTTONMIDDLE);
    const uint32_t light = gpi::colorToRgb(SYSCLR_BUTTONLIGHT);
    const uint32_t dark = gpi::colorToRgb(SYSCLR_BUTTONDARK);
    const uint32_t outline = gpi::colorToRgb(SYSCLR_BUTTONDEFAULT);
    fillRgb(hps, rect, face);
    RECTL r = rect;
    if (!(style & BS_NOBORDER)) {
        // The default button has a heavier outline.
        const int outlineWidth = showsDefault(hwnd) ? 2 : 1;
        drawEdge(hps, r, outline, outline, outlineWidth);
        // Each border layer shrinks r so the next is drawn inside it. With the 2 pel edge below, a
        // button 100 pels wide keeps 94 for its interior, or 92 with the default outline.
        r = RECTL{r.xLeft + outlineWidth, r.yBottom + outlineWidth, r.xRight - outlineWidth, r.yTop - outlineWidth};
        // Swapping the light and dark colours makes the same edge look sunken instead of raised.
        if (pressed)
            drawEdge(hps, r, dark, light, 2);
        else
            drawEdge(hps, r, light, dark, 2);
        r = RECTL{r.xLeft + 2, r.yBottom + 2, r.xRight - 2, r.yTop - 2};
    }
    RECTL textRect = r;
    // The text moves one pel right and down with the press. The y axis points up, so down means
    // subtracting.
    if (pressed) {
        textRect.xLeft += 1;
        textRect.xRight += 1;
        textRect.yBottom -= 1;
        textRect.yTop -= 1;
    }
    const uint32_t fore = controlColor(hwnd, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX, SYSCLR_WINDOWTEXT);
    const std::string text = controlText(hwnd);
    ULONG flags = DT_CENTER | DT_VCENTER | DT_MNEMONIC;
    if (style & WS_DISABLED) flags |= DT_HALFTONE;
    WinDrawText(hps, -1, const_cast<PCH>(text.c_str()), &textRect, static_cast<LONG>(fore), 0, flags);
    if (hasFocus(hwnd)) {
        RECTL extent = textRect;
        // DT_QUERYEXTENT measures without drawing and leaves the text's bounds in extent, so the
        // focus rectangle can hug the label.
        WinDrawText(hps, -1, const_cast<PCH>(text.c_str()), &extent, 0, 0, flags | DT_QUERYEXTENT);
        // The margin around the text is clamped one pel inside the border, so a label that is too
        // long can't push the focus rectangle over the edge.
        RECTL focus{std::max(r.xLeft + 1, extent.xLeft - 3), std::max(r.yBottom + 1, extent.yBottom - 1),
                    std::min(r.xRight - 1, extent.xRight + 3), std::min(r.yTop - 1, extent.yTop + 1)};
        drawFocusRect(hps, focus, fore);
    }
}

// A filled disc of radius r around (cx, cy), one span per row.
void fillDisc(HPS hps, double cx, double cy, double radius, uint32_t rgb)
{
    // Each row is sampled at its centre, y + 0.5. For radius 2 around (5, 5), row 3 has dy = -1.5
    // and half = 1.32, so it fills x from 4 up to but excluding 6. Row 7 has dy = 2.5 and is
    // skipped.
    for (LONG y = static_cast<LONG>(std::floor(cy - radius)); y <= static_cast<LONG>(std::ceil(cy + radius)); ++y) {
        const double dy = (y + 0.5) - cy;
        if (std::abs(dy) > radius) continue;
        const double half = std::sqrt(radius * radius - dy * dy);
        const LONG x0 = static_cast<LONG>(std::lround(cx - half)), x1 = static_cast<LONG>(std::lround(cx + half));
        if (x1 > x0) fillRgb(hps, RECTL{x0, y, x1, y + 1}, rgb);
    }
}

void drawCheckMark(HPS hps, const RECTL &box, uint32_t rgb)
{
    // Two strokes, two pels thick: down from the left, then up to the right.
    const LONG x = box.xLeft, y = box.yBottom, h = box.yTop - box.yBottom;
    GpiSetColor(hps, static_cast<LONG>(rgb));
    for (int t = 0; t < 2; ++t) {
        // The second pass repeats the strokes one pel higher for thickness. In an 11 pel box the
        // first pass runs from (2, 5) down to (4, 2) and up to (8, 8), relative to the lower left
        // corner.
        POINTL a{x + 2, y + h / 2 + t}, b{x + h * 2 / 5, y + 2 + t}, c{x + h - 3, y + h - 3 + t};
        GpiMove(hps, &a);
        GpiLine(hps, &b);
        GpiLine(hps, &c);
    }
}

void drawCheckOrRadio(HWND hwnd, HPS hps, const RECTL &rect)
{
    const ULONG style = styleOf(hwnd);
    const ULONG check = stateOf(hwnd) & kCheckMask;
    const bool pressed = (stateOf(hwnd) & kHilite) != 0;
    const uint32_t back = controlColor(hwnd, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, SYSCLR_DIALOGBACKGROUND);
    const uint32_t fore = controlColor(hwnd, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX, SYSCLR_WINDOWTEXT);
    const uint32_t light = gpi::colorToRgb(SYSCLR_BUTTONLIGHT);
    const uint32_t dark = gpi::colorToRgb(SYSCLR_BUTTONDARK);
    const uint32_t well = pressed ? gpi::colorToRgb(SYSCLR_BUTTONMIDDLE) : gpi::colorToRgb(SYSCLR_WINDOW);
    fillRgb(hps, rect, back);
    const LONG height = rect.yTop - rect.yBottom;
    // The box is 13 pels, or less in a lower window, and centred vertically: a height of 20 puts
    // its bottom 3 pels up.
    const LONG size = std::min<LONG>(13, height);
    const LONG boxBottom = rect.yBottom + (height - size) / 2;
    const RECTL box{rect.xLeft + 1, boxBottom, rect.xLeft + 1 + size, boxBottom + size};
    if (isRadioKind(style & BS_PRIMARYSTYLES)) {
        const double cx = (box.xLeft + box.xRight) / 2.0, cy = (box.yBottom + box.yTop) / 2.0, r = size / 2.0;
        // The discs overlap, so their order matters. The light one is shifted half a pel right and
        // down, leaving a dark rim at the upper left, and the well then covers the middle. For
        // size 13 the radii are 6.5, 5.5 and 5, with a 2.6 dot when checked.
        fillDisc(hps, cx, cy, r, dark);
        fillDisc(hps, cx + 0.5, cy - 0.5, r - 1.0, light);
        fillDisc(hps, cx, cy, r - 1.5, well);
        if (check) fillDisc(hps, cx, cy, r / 2.5, fore);
    } else {
        drawEdge(hps, box, dark, light, 1);
        const RECTL inner{box.xLeft + 1, box.yBottom + 1, box.xRight - 1, box.yTop - 1};
        // The indeterminate state has its own grey fill, whether or not the box is pressed, and a
        // dark mark instead of one in the text colour.
        fillRgb(hps, inner, check == 2 ? gpi::colorToRgb(SYSCLR_BUTTONMIDDLE) : well);
        if (check == 1) drawCheckMark(hps, inner, fore);
        if (check == 2) drawCheckMark(hps, inner, dark);
    }
    RECTL textRect{box.xRight + 5, rect.yBottom, rect.xRight, rect.yTop};
    const std::string text = controlText(hwnd);
    ULONG flags = DT_LEFT | DT_VCENTER | DT_MNEMONIC;
    if (style & WS_DISABLED) flags |= DT_HALFTONE;
    WinDrawText(hps, -1, const_cast<PCH>(text.c_str()), &textRect, static_cast<LONG>(fore), 0, flags);
    // Without text there is nothing to frame, so no focus rectangle is drawn.
    if (hasFocus(hwnd) && !text.empty()) {
        RECTL extent = textRect;
        WinDrawText(hps, -1, const_cast<PCH>(text.c_str()), &extent, 0, 0, flags | DT_QUERYEXTENT);
        drawFocusRect(hps,
                      RECTL{extent.xLeft - 2, std::max(rect.yBottom, extent.yBottom - 1),
                            std::min(rect.xRight, extent.xRight + 2), std::min(rect.yTop, extent.yTop + 1)},
                      fore);
    }
}

void paintButton(HWND hwnd)
{
    PaintScope paint(hwnd);
    if (!paint) return;
    const ULONG kind = kindOf(hwnd);
    // Every kind that is neither check box nor radio button is painted as a push button,
    // BS_USERBUTTON included.
    if (isCheckKind(kind) || isRadioKind(kind))
        drawCheckOrRadio(hwnd, paint.hps(), paint.rect());
    else
        drawPushButton(hwnd, paint.hps(), paint.rect());
}

} // namespace

// WC_BUTTON (see win/classes.h).
MRESULT EXPENTRY buttonWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CREATE:
        setState(hwnd, 0);
        return 0;
    case WM_PAINT:
        paintButton(hwnd);
        return 0;
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
        // A press on a disabled button is consumed without taking the focus, the capture or the
        // pressed look.
        if (!WinIsWindowEnabled(hwnd)) return MRFROMLONG(TRUE);
        if (!(styleOf(hwnd) & BS_NOPOINTERFOCUS) && !hasFocus(hwnd)) WinSetFocus(HWND_DESKTOP, hwnd);
        WinSetCapture(HWND_DESKTOP, hwnd);
        // kDoubleClick is cleared and then set again only for a double click, so each press starts
        // with its own value.
        changeState(hwnd, kDoubleClick, kHilite | kTracking | (msg == WM_BUTTON1DBLCLK ? kDoubleClick : 0));
        return MRFROMLONG(TRUE);
    case WM_MOUSEMOVE:
        // Without a tracked press the pointer merely passes over and the look stays. During one,
        // leaving the button releases the look and coming back restores it.
        if (stateOf(hwnd) & kTracking) {
            if (pointInside(hwnd, mp1))
                changeState(hwnd, 0, kHilite);
            else
                changeState(hwnd, kHilite, 0);
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_BUTTON1UP: {
        // Saved before the bits are cleared, since the click below still needs kDoubleClick.
        const ULONG state = stateOf(hwnd);
        if (!(state & kTracking)) return MRFROMLONG(TRUE);
        WinSetCapture(HWND_DESKTOP, NULLHANDLE);
        // The press ends before click() runs, so the owner's WM_CONTROL handler finds the button
        // released. A release outside the button ends the press without a click.
        changeState(hwnd, kHilite | kTracking | kDoubleClick, 0);
        if (pointInside(hwnd, mp1)) click(hwnd, true, (state & kDoubleClick) != 0);
        return MRFROMLONG(TRUE);
    }
    case WM_CHAR: {
        const USHORT fs = SHORT1FROMMP(mp1);
        // The space bar can arrive as a virtual key, in the high half of mp2, or as a character,
        // in the low half.
        const bool space = ((fs & KC_VIRTUALKEY) && SHORT2FROMMP(mp2) == VK_SPACE) ||
                           (!(fs & KC_VIRTUALKEY) && (fs & KC_CHAR) && SHORT1FROMMP(mp2) == ' ');
        if (!space || (fs & (KC_CTRL | KC_ALT))) return WinDefWindowProc(hwnd, msg, mp1, mp2);
        if (!(fs & KC_KEYUP)) {
            // Auto-repeat key-downs carry KC_PREVDOWN and are swallowed, so holding the space bar
            // presses the button once.
            if (!(fs & KC_PREVDOWN)) changeState(hwnd, 0, kHilite | kSpaceDown);
        } else if (stateOf(hwnd) & kSpaceDown) {
            changeState(hwnd, kHilite | kSpaceDown, 0);
            click(hwnd, false);
        }
        return MRFROMLONG(TRUE);
    }
    case BM_CLICK:
        // Clicks as the keyboard would, without showing the pressed look; a disabled button
        // ignores it.
        if (WinIsWindowEnabled(hwnd)) click(hwnd, false);
        return 0;
    case BM_SETCHECK:
        return MRFROMLONG(setCheck(hwnd, SHORT1FROMMP(mp1)));
    case BM_QUERYCHECK: {
        const ULONG kind = kindOf(hwnd);
        return MRFROMLONG(isCheckKind(kind) || isRadioKind(kind) ? stateOf(hwnd) & kCheckMask : 0);
    }
    case BM_QUERYCHECKINDEX: {
        // The index is zero-based among the group's radio buttons only: the third one checked
        // gives 2, none checked gives -1.
        LONG index = 0;
        for (HWND h : radioGroup(hwnd)) {
            if (LONGFROMMR(WinSendMsg(h, BM_QUERYCHECK, nullptr, nullptr)) == 1) return MRFROMLONG(index);
            ++index;
        }
        return MRFROMLONG(-1);
    }
    case BM_SETHILITE: {
        const bool old = (stateOf(hwnd) & kHilite) != 0;
        // Changes only the look; no click follows and the owner hears nothing.
        changeState(hwnd, kHilite, SHORT1FROMMP(mp1) ? kHilite : 0);
        return MRFROMLONG(old);
    }
    case BM_QUERYHILITE:
        return MRFROMLONG((stateOf(hwnd) & kHilite) != 0);
    case BM_SETDEFAULT: {
        // Check boxes and radio buttons can't be the default, so they refuse with FALSE.
        if (kindOf(hwnd) != BS_PUSHBUTTON && kindOf(hwnd) != BS_USERBUTTON) return MRFROMLONG(FALSE);
        const ULONG style = styleOf(hwnd);
        const ULONG now = SHORT1FROMMP(mp1) ? style | BS_DEFAULT : style & ~BS_DEFAULT;
        if (now != style) {
            WinSetWindowULong(hwnd, QWL_STYLE, now);
            WinInvalidateRect(hwnd, nullptr, FALSE);
        }
        return MRFROMLONG(TRUE);
    }
    case WM_SETFOCUS:
        WinInvalidateRect(hwnd, nullptr, FALSE);
        // Runs on both gaining and losing the focus, because either can switch the default outline
        // of the BS_DEFAULT sibling on or off.
        if (kindOf(hwnd) == BS_PUSHBUTTON) repaintDefaultSiblings(hwnd);
        // Losing the focus cancels a space press, so its later key-up doesn't click. A mouse press
        // in progress keeps its look: state 0x14 becomes 0, while 0x0C stays.
        if (!SHORT1FROMMP(mp2)) changeState(hwnd, kSpaceDown | ((stateOf(hwnd) & kTracking) ? 0 : kHilite), 0);
        return 0;
    // isRadio and isPushButtonWindow test these DLGC bits, so grouping and default emphasis depend
    // on them matching the button's kind.
    case WM_QUERYDLGCODE: {
        const ULONG kind = kindOf(hwnd);
        if (isRadioKind(kind)) return MRFROMLONG(DLGC_BUTTON | DLGC_RADIOBUTTON);
        if (isCheckKind(kind)) return MRFROMLONG(DLGC_BUTTON | DLGC_CHECKBOX);
        return MRFROMLONG(DLGC_BUTTON | DLGC_PUSHBUTTON | ((styleOf(hwnd) & BS_DEFAULT) ? DLGC_DEFAULT : 0));
    }
    case WM_MATCHMNEMONIC:
        return MRFROMLONG(matchesMnemonic(hwnd, mp1));
    case WM_PRESPARAMCHANGED:
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pmx::controls
