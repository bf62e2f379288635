// spinbutton.cpp - the spin button class WC_SPINBUTTON ("#32"): a one-line field with the up
// and down arrows of a master spin button beside it. It steps through an array of strings
// (SPBM_SETARRAY) or through the numbers between two limits (SPBM_SETLIMITS), wrapping at the
// ends; the arrows are pressed with the mouse (held: they repeat) or the Up and Down keys, and
// the field can be typed into. Text that is not a value keeps the value it had: SPBM_QUERYVALUE
// takes typed text only when it is one of the values. The owner is told SPBN_UPARROW,
// SPBN_DOWNARROW, SPBN_ENDSPIN, SPBN_CHANGE, SPBN_SETFOCUS and SPBN_KILLFOCUS. A servant
// (SPBS_SERVANT) has no arrows: its master's arrows turn it while it has the focus.
#include <os2.h>

#include "controls/control_draw.h"
#include "controls/parts.h"
#include "gpi/color.h"
#include "gpi/fonts.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace pmx::controls {

namespace {

// Runs a spin button window, whose Spin record holds the current value and the text on show; the
// two may differ while the user types. Steps from a key, a held arrow or a message go through
// spin, which takes over typed text that is a value, moves and wraps, then shows the result by
// showValue and setText, where SPBN_CHANGE is sent. A mouse press on an arrow captures the pointer
// and starts a timer, and repeat steps until endSpin stops it. The owner may call back or destroy
// the window during a notification, so StateScope keeps the record alive.
constexpr ULONG kRepeatTimer = 1;
constexpr ULONG kFirstRepeatMs = 400; // held arrows repeat after this...
constexpr ULONG kRepeatMs = 60;       // ...this often
constexpr ULONG kDefaultTextLimit = 255;

enum class Part { None, Up, Down };

// Typed text does not touch value until spin or queryValue accepts it. The cursor stays within
// 0..text.size(), and textLimit is at least 1, since a limit of 0 is refused or ignored.
struct Spin : ControlState {
    bool arrayMode = false;
    std::vector<std::string> items;
    LONG lower = 0, upper = 100; // numeric mode
    LONG value = 0;              // the array index, or the number
    std::string text;            // what the field shows, typed text included
    size_t cursor = 0;
    bool selectAll = false;      // the whole text is selected (focus by the keyboard)
    ULONG textLimit = kDefaultTextLimit;
    Part pressed = Part::None;   // an arrow held with the mouse
    HWND spinning = NULLHANDLE;  // the spin button the held arrow turns: this one or a servant
    bool repeating = false;
    HWND master = NULLHANDLE;
    ULONG masterId = 0;          // from SPBCDATA, resolved when first needed
};

Spin *spinOf(HWND hwnd) { return controlState<Spin>(hwnd); }

// Must pass before spinOf is used on a window found by focus: another class may keep something
// else in its window words, and spinOf would cast it to a Spin.
bool isSpinButton(HWND hwnd)
{
    char cls[8] = "";
    WinQueryClassName(hwnd, sizeof cls, cls);
    return std::strcmp(cls, "#32") == 0;
}

// The master of a servant: set by SPBM_SETMASTER, or named by its SPBCDATA among its siblings.
HWND masterOf(HWND hwnd, Spin &s)
{
    // Looked up late, so a servant may be created before its master. A failed lookup leaves master
    // null and is tried again on the next call.
    if (!s.master && s.masterId) s.master = WinWindowFromID(WinQueryWindow(hwnd, QW_PARENT), s.masterId);
    return s.master;
}
ULONG styleOf(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE); }
bool isMaster(HWND hwnd) { return (styleOf(hwnd) & SPBS_MASTER) != 0; }
bool hasFocus(HWND hwnd) { return WinQueryFocus(HWND_DESKTOP) == hwnd; }

void notify(HWND hwnd, USHORT code, HWND mp2)
{
    // The owner's handler runs to its end before WinSendMsg returns, so the state must be in order
    // before this call.
    const HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    if (owner) WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(WinQueryWindowUShort(hwnd, QWS_ID), code), MPFROMHWND(mp2));
}

// The text of a value as the field shows it.
std::string display(HWND hwnd, const Spin &s, LONG value)
{
    if (s.arrayMode) return value >= 0 && static_cast<size_t>(value) < s.items.size() ? s.items[value] : "";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld", static_cast<long>(value));
    std::string text = buf;
    // The limit counts the sign: with a limit of 5, 42 becomes 00042 and -42 becomes -0042. Limits
    // of 32 and more, the default among them, get no padding.
    if ((styleOf(hwnd) & SPBS_PADWITHZEROS) && s.textLimit < 32) {
        const bool negative = value < 0;
        std::string digits = negative ? text.substr(1) : text;
        const size_t room = s.textLimit - (negative ? 1 : 0);
        if (digits.size() < room) digits.insert(0, room - digits.size(), '0');
        text = (negative ? "-" : "") + digits;
    }
    return text;
}

std::string trimmed(const std::string &text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The value that text stands for, if it is one: an item of the array, or a number within the
// limits.
std::optional<LONG> valueOfText(const Spin &s, const std::string &raw)
{
    const std::string text = trimmed(raw);
    if (s.arrayMode) {
        for (size_t i = 0; i < s.items.size(); ++i)
            if (s.items[i] == text) return static_cast<LONG>(i);
        return std::nullopt;
    }
    // Twelve characters fit a long long with ease, so strtoll cannot overflow before the limits
    // are tested.
    if (text.empty() || text.size() > 12) return std::nullopt;
    size_t i = text[0] == '-' ? 1 : 0;
    // A minus sign with no digit after it is no value. Leading zeros are accepted, so -0042 reads
    // as -42.
    if (i == text.size()) return std::nullopt;
    for (size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9') return std::nullopt;
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v < s.lower || v > s.upper) return std::nullopt;
    return static_cast<LONG>(v);
}

void setText(HWND hwnd, Spin &s, std::string text)
{
    // Cutting comes before the comparison, so text that differs only beyond the limit counts as
    // unchanged and sends no SPBN_CHANGE.
    if (text.size() > s.textLimit) text.resize(s.textLimit);
    if (text == s.text) return;
    s.text = std::move(text);
    s.cursor = std::min(s.cursor, s.text.size());
    WinInvalidateRect(hwnd, nullptr, FALSE);
    notify(hwnd, SPBN_CHANGE, hwnd);
}

void showValue(HWND hwnd, Spin &s)
{
    setText(hwnd, s, display(hwnd, s, s.value));
    s.cursor = s.text.size();
}

LONG valueCount(const Spin &s)
{
    return s.arrayMode ? static_cast<LONG>(s.items.size()) : 0;
}

// Steps the value by count (negative: down), wrapping at the ends, from the typed value when the
// field holds one.
void spin(HWND hwnd, Spin &s, LONG count)
{
    // With limits 0..100, typing 50 over a value of 7 and pressing Up gives 51; after text that is
    // no value the step starts from 7.
    if (auto typed = valueOfText(s, s.text)) s.value = *typed;
    if (s.arrayMode) {
        const LONG n = valueCount(s);
        if (n <= 0) return;
        // Adding n lifts a negative remainder: from index 0 of 5 items, one step down is -1, then
        // 4. The long long keeps the sum from overflowing.
        s.value = static_cast<LONG>(((static_cast<long long>(s.value) + count) % n + n) % n);
    } else {
        const long long span = static_cast<long long>(s.upper) - s.lower + 1;
        // Works on the distance from the lower limit. With limits -5..5 the span is 11, so one up
        // from 5 gives 11, then 0, and the value -5. A value left outside by
        // SPBM_OVERRIDESETLIMITS is brought in too: one up from 5 with limits 10..20 gives -4,
        // then 7, and 17.
        long long v = static_cast<long long>(s.value) - s.lower + count;
        v = (v % span + span) % span;
        s.value = static_cast<LONG>(s.lower + v);
    }
    showValue(hwnd, s);
}

// The field and the arrows, in window coordinates.
struct Layout {
    RECTL field, up, down;
};

Layout layoutOf(HWND hwnd)
{
    RECTL r;
    WinQueryWindowRect(hwnd, &r);
    Layout l{r, {0, 0, 0, 0}, {0, 0, 0, 0}};
    // A servant's field fills the window; its empty arrow rectangles match no point in inRect.
    if (!isMaster(hwnd)) return l;
    const LONG h = r.yTop - r.yBottom, w = r.xRight - r.xLeft;
    // Three fifths of the height, within 9 pels and half the width: a window 100 wide and 24 high
    // gets 14. The inner max keeps the upper bound from falling below 9, which std::clamp does not
    // allow.
    const LONG arrowsW = std::clamp<LONG>(h * 3 / 5, 9, std::max<LONG>(9, w / 2));
    l.field.xRight = std::max(r.xLeft, r.xRight - arrowsW);
    const LONG mid = r.yBottom + h / 2;
    l.up = RECTL{l.field.xRight, mid, r.xRight, r.yTop};
    l.down = RECTL{l.field.xRight, r.yBottom, r.xRight, mid};
    return l;
}

// Where the text starts in the field, for the style's justification.
LONG textLeft(HWND hwnd, const RECTL &inner, const std::string &text)
{
    // SPBS_JUSTCENTER holds the left and right bits together, so it serves as the mask and has to
    // be compared whole.
    const ULONG just = styleOf(hwnd) & SPBS_JUSTCENTER;
    const LONG width = gpi::textWidth(controlFont(hwnd).c_str(), text);
    if (just == SPBS_JUSTCENTER) return inner.xLeft + (inner.xRight - inner.xLeft - width) / 2;
    if (just == SPBS_JUSTRIGHT) return inner.xRight - 2 - width;
    return inner.xLeft + 2;
}

// Has to give the same rectangle that drawSunkenField returns, two pels in on each side: paintSpin
// uses that one and positionAt this one, and a difference would shift clicks against the drawn
// text.
RECTL fieldInside(HWND hwnd, const RECTL &field)
{
    if (styleOf(hwnd) & SPBS_NOBORDER) return field;
    return RECTL{field.xLeft + 2, field.yBottom + 2, field.xRight - 2, field.yTop - 2};
}

void paintSpin(HWND hwnd)
{
    PaintScope paint(hwnd);
    Spin *s = spinOf(hwnd);
    if (!paint || !s) return;
    HPS hps = paint.hps();
    const Layout l = layoutOf(hwnd);
    const bool enabled = WinIsWindowEnabled(hwnd);
    const bool focus = hasFocus(hwnd);
    RECTL inner = l.field;
    if (!(styleOf(hwnd) & SPBS_NOBORDER)) inner = drawSunkenField(hps, l.field);
    fillRgb(hps, inner, controlColor(hwnd, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, SYSCLR_ENTRYFIELD));
    const uint32_t fore = controlColor(hwnd, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX, SYSCLR_WINDOWTEXT);
    const std::string font = controlFont(hwnd);
    const LONG left = textLeft(hwnd, inner, s->text);
    RECTL textRect{left, inner.yBottom, inner.xRight, inner.yTop};
    ULONG flags = DT_LEFT | DT_VCENTER | (enabled ? 0 : DT_HALFTONE);
    if (focus && s->selectAll && !s->text.empty()) {
        const LONG width = gpi::textWidth(font.c_str(), s->text);
        fillRgb(hps, RECTL{left, inner.yBottom + 1, std::min(inner.xRight, left + width), inner.yTop - 1},
                gpi::colorToRgb(SYSCLR_HILITEBACKGROUND));
        WinDrawText(hps, -1, const_cast<PCH>(s->text.c_str()), &textRect,
                    static_cast<LONG>(gpi::colorToRgb(SYSCLR_HILITEFOREGROUND)), 0, flags);
    } else {
        WinDrawText(hps, -1, const_cast<PCH>(s->text.c_str()), &textRect, static_cast<LONG>(fore), 0, flags);
        if (focus) {
            // The caret follows the text before the cursor and is left out when that point falls
            // outside the field.
            const LONG x = left + gpi::textWidth(font.c_str(), std::string_view(s->text).substr(0, s->cursor));
            if (x >= inner.xLeft && x < inner.xRight) fillRgb(hps, RECTL{x, inner.yBottom + 1, x + 1, inner.yTop - 1}, fore);
        }
    }
    if (!isMaster(hwnd)) return;
    const uint32_t arrow = enabled ? gpi::colorToRgb(SYSCLR_WINDOWTEXT) : gpi::colorToRgb(SYSCLR_BUTTONDARK);
    const RECTL upIn = drawButtonFace(hps, l.up, s->pressed == Part::Up);
    drawArrow(hps, upIn, Arrow::Up, arrow, 4);
    const RECTL downIn = drawButtonFace(hps, l.down, s->pressed == Part::Down);
    drawArrow(hps, downIn, Arrow::Down, arrow, 4);
}

// One step of a user's arrow: the value moves, then the owner hears which arrow it was.
void arrowStep(HWND hwnd, Spin &s, Part part)
{
    spin(hwnd, s, part == Part::Up ? 1 : -1);
    notify(hwnd, part == Part::Up ? SPBN_UPARROW : SPBN_DOWNARROW, hwnd);
}

// The spin button a master's arrows turn: a servant of it that has the focus, else itself.
HWND arrowTarget(HWND master)
{
    const HWND focus = WinQueryFocus(HWND_DESKTOP);
    if (!focus || focus == master || !isSpinButton(focus)) return master;
    Spin *servant = spinOf(focus);
    // A servant of some other master does not count; the arrows then turn this button.
    return servant && masterOf(focus, *servant) == master ? focus : master;
}

// One step of a held arrow, for whichever spin button it turns.
void heldStep(Spin &s)
{
    if (!s.spinning) return;
    // The target may be a servant whose own procedure is not running. Without this scope, an owner
    // that destroys it during the notification would free the state that arrowStep is still using.
    StateScope<Spin> target(s.spinning);
    if (target.get()) arrowStep(s.spinning, *target.get(), s.pressed);
}

void endSpin(HWND hwnd, Spin &s)
{
    // Releases and focus losses come here with or without a held arrow; the test keeps
    // SPBN_ENDSPIN to one per press.
    if (s.pressed != Part::None) {
        // Cleared before the capture is released and the owner is told, so a nested call finds
        // nothing left to end.
        s.pressed = Part::None;
        WinStopTimer(WinQueryAnchorBlock(hwnd), hwnd, kRepeatTimer);
        if (WinQueryCapture(HWND_DESKTOP) == hwnd) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        // The servant may have been destroyed while the arrow was held; the master then reports
        // the end itself.
        const HWND target = s.spinning && spinOf(s.spinning) ? s.spinning : hwnd;
        s.spinning = NULLHANDLE;
        notify(target, SPBN_ENDSPIN, target);
    }
}

// The character position nearest to x in the field.
size_t positionAt(HWND hwnd, const Spin &s, LONG x)
{
    const Layout l = layoutOf(hwnd);
    const RECTL inner = fieldInside(hwnd, l.field);
    const std::string font = controlFont(hwnd);
    const LONG left = textLeft(hwnd, inner, s.text);
    size_t best = 0;
    // The start is position 0, and the loop measures each longer prefix, so proportional fonts
    // work. In a text of two 8-pel characters starting at 10, x = 15 is 5, 3 and 11 away from the
    // three positions and gives 1. A tie keeps the lower position.
    LONG bestDist = std::abs(x - left);
    for (size_t i = 1; i <= s.text.size(); ++i) {
        const LONG cx = left + gpi::textWidth(font.c_str(), std::string_view(s.text).substr(0, i));
        if (std::abs(x - cx) < bestDist) {
            bestDist = std::abs(x - cx);
            best = i;
        }
    }
    return best;
}

MRESULT buttonDown(HWND hwnd, Spin &s, MPARAM mp1)
{
    if (!WinIsWindowEnabled(hwnd)) return MRFROMLONG(TRUE);
    const LONG x = static_cast<SHORT>(SHORT1FROMMP(mp1)), y = static_cast<SHORT>(SHORT2FROMMP(mp1));
    const Layout l = layoutOf(hwnd);
    Part part = Part::None;
    if (isMaster(hwnd) && inRect(l.up, x, y)) part = Part::Up;
    if (isMaster(hwnd) && inRect(l.down, x, y)) part = Part::Down;
    // A master's arrows turn the servant that has the focus, and leave the focus there.
    const HWND target = part == Part::None ? hwnd : arrowTarget(hwnd);
    // Gaining the focus sets selectAll through WM_SETFOCUS, so this has to come before selectAll
    // is cleared for a click in the field.
    if (target == hwnd && !hasFocus(hwnd)) WinSetFocus(HWND_DESKTOP, hwnd);
    if (part == Part::None) {
        s.selectAll = false;
        s.cursor = positionAt(hwnd, s, x);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return MRFROMLONG(TRUE);
    }
    // The press, capture and timer are in place before heldStep, which reads pressed and spinning
    // and may let the owner end the press or destroy the window. For the same reason nothing is
    // done with the window after it.
    s.pressed = part;
    s.spinning = target;
    s.repeating = false;
    WinSetCapture(HWND_DESKTOP, hwnd);
    // The first step comes at once, the second after 400 ms, the following ones every 60 ms.
    WinStartTimer(WinQueryAnchorBlock(hwnd), hwnd, kRepeatTimer, kFirstRepeatMs);
    heldStep(s);
    return MRFROMLONG(TRUE);
}

void repeat(HWND hwnd, Spin &s)
{
    if (s.pressed == Part::None) {
        WinStopTimer(WinQueryAnchorBlock(hwnd), hwnd, kRepeatTimer);
        return;
    }
    if (!s.repeating) {
        s.repeating = true;
        // Starting the same timer id again replaces the first delay with the short interval; this
        // tick still steps.
        WinStartTimer(WinQueryAnchorBlock(hwnd), hwnd, kRepeatTimer, kRepeatMs);
    }
    // Only while the pointer is still on the arrow that was pressed.
    POINTL ptr{};
    WinQueryPointerPos(HWND_DESKTOP, &ptr);
    WinMapWindowPoints(HWND_DESKTOP, hwnd, &ptr, 1);
    const Layout l = layoutOf(hwnd);
    // Off the arrow the steps pause, but timer and press stay, so moving back resumes them.
    if (inRect(s.pressed == Part::Up ? l.up : l.down, ptr.x, ptr.y)) heldStep(s);
}

bool acceptsChar(HWND hwnd, const Spin &s, char c)
{
    // The cast matters where char is signed: characters above 0x7F would be negative and count as
    // control characters.
    if (static_cast<unsigned char>(c) < ' ') return false;
    if (!(styleOf(hwnd) & SPBS_NUMERICONLY)) return true;
    if (c >= '0' && c <= '9') return true;
    // A minus is taken at the front, and where the limits reach below zero; with everything
    // selected it replaces the text, so the cursor does not matter.
    return c == '-' && !s.arrayMode && s.lower < 0 && (s.cursor == 0 || s.selectAll);
}

// Typing in the field; true when the key was the field's.
bool editKey(HWND hwnd, Spin &s, USHORT fs, USHORT chr, USHORT vkey)
{
    const bool readOnly = (styleOf(hwnd) & SPBS_READONLY) != 0;
    std::string text = s.text;
    size_t cursor = s.cursor;
    if (fs & KC_VIRTUALKEY) {
        switch (vkey) {
        // With everything selected, Left and Right go to the ends instead of moving one character
        // from the cursor.
        case VK_LEFT: cursor = s.selectAll ? 0 : (cursor ? cursor - 1 : 0); break;
        case VK_RIGHT: cursor = s.selectAll ? text.size() : std::min(text.size(), cursor + 1); break;
        case VK_HOME: cursor = 0; break;
        case VK_END: cursor = text.size(); break;
        case VK_BACKSPACE:
        case VK_DELETE:
            if (readOnly) return true;
            if (s.selectAll) {
                text.clear();
                cursor = 0;
            } else if (vkey == VK_BACKSPACE && cursor > 0) {
                text.erase(--cursor, 1);
            } else if (vkey == VK_DELETE && cursor < text.size()) {
                text.erase(cursor, 1);
            }
            break;
        default:
            // The space bar can arrive as a virtual key with a character, and then goes on to the
            // character code below; other keys not listed here are not the field's.
            if (!(fs & KC_CHAR) || vkey != VK_SPACE) return false;
            break;
        }
        if (vkey != VK_SPACE) {
            s.selectAll = false;
            s.cursor = cursor;
            setText(hwnd, s, text);
            // setText may have let the owner change the text, so the wanted cursor is set again
            // within whatever length the text now has.
            s.cursor = std::min(cursor, s.text.size());
            WinInvalidateRect(hwnd, nullptr, FALSE);
            return true;
        }
    }
    if (!(fs & KC_CHAR) || (fs & (KC_CTRL | KC_ALT)) || chr < ' ' || chr > 0xFF) return false;
    if (readOnly) return true;
    if (!acceptsChar(hwnd, s, static_cast<char>(chr))) return true; // not taken, and not passed on
    if (s.selectAll) {
        text.clear();
        cursor = 0;
    }
    // Tested after a selection is cleared, so typing over a fully selected field works; otherwise
    // a full field swallows the key.
    if (text.size() >= s.textLimit) return true;
    text.insert(cursor, 1, static_cast<char>(chr));
    s.selectAll = false;
    s.cursor = cursor + 1;
    setText(hwnd, s, text);
    return true;
}

MRESULT onChar(HWND hwnd, Spin &s, MPARAM mp1, MPARAM mp2)
{
    const USHORT fs = SHORT1FROMMP(mp1);
    const USHORT chr = SHORT1FROMMP(mp2), vkey = SHORT2FROMMP(mp2);
    if (!WinIsWindowEnabled(hwnd)) return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    const bool arrowKey = (fs & KC_VIRTUALKEY) && (vkey == VK_UP || vkey == VK_DOWN) && !(fs & (KC_ALT | KC_CTRL));
    if (arrowKey) {
        // Every key-down steps, and the release marks the end for the owner; no timer or press is
        // involved.
        if (fs & KC_KEYUP)
            notify(hwnd, SPBN_ENDSPIN, hwnd);
        else
            arrowStep(hwnd, s, vkey == VK_UP ? Part::Up : Part::Down);
        return MRFROMLONG(TRUE);
    }
    if (fs & KC_KEYUP) return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    if (editKey(hwnd, s, fs, chr, vkey)) return MRFROMLONG(TRUE);
    return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
}

// SPBM_QUERYVALUE: the value, after taking typed text that is a value (SPBQ_UPDATEIFVALID), or
// also putting the value back into a field that holds none (SPBQ_ALWAYSUPDATE).
MRESULT queryValue(HWND hwnd, Spin &s, MPARAM mp1, MPARAM mp2)
{
    const USHORT size = SHORT1FROMMP(mp2), how = SHORT2FROMMP(mp2);
    const std::optional<LONG> typed = valueOfText(s, s.text);
    LONG value = s.value;
    if (how == SPBQ_DONOTUPDATE) {
        // The typed value is reported but not kept: with 7 current and 50 typed, the caller gets
        // 50 and value stays 7.
        if (typed) value = *typed;
    } else if (typed) {
        s.value = value = *typed;
    } else if (how == SPBQ_ALWAYSUPDATE) {
        // typed stays empty, so the call still returns FALSE although the field now shows the
        // value again.
        showValue(hwnd, s);
    }
    if (void *out = PVOIDFROMMP(mp1)) {
        // Size 0 means that out is a LONG; otherwise it is a buffer of that many bytes, and the
        // text is cut to leave room for its terminator: 12345 in 4 bytes gives 123.
        if (size == 0) {
            *static_cast<LONG *>(out) = value;
        } else {
            const std::string text = display(hwnd, s, value);
            const size_t n = std::min<size_t>(text.size(), size - 1);
            std::memcpy(out, text.data(), n);
            static_cast<char *>(out)[n] = '\0';
        }
    }
    return MRFROMLONG(typed ? TRUE : FALSE);
}

MRESULT onCreate(HWND hwnd, MPARAM mp1)
{
    Spin *s = createState<Spin>(hwnd);
    if (!s) return MRFROMLONG(TRUE);
    if (const void *data = PVOIDFROMMP(mp1)) {
        SPBCDATA cd{};
        // The size is read first, and the rest once the structure proves long enough. pHWXCtlData
        // is left out of both the test and the copy, so data that ends before it is accepted.
        std::memcpy(&cd.cbSize, data, sizeof cd.cbSize);
        if (cd.cbSize >= offsetof(SPBCDATA, pHWXCtlData)) {
            std::memcpy(&cd, data, offsetof(SPBCDATA, pHWXCtlData));
            if (cd.ulTextLimit) s->textLimit = std::min<ULONG>(cd.ulTextLimit, 4095);
            if (cd.lUpperLimit >= cd.lLowerLimit) {
                s->lower = cd.lLowerLimit;
                s->upper = cd.lUpperLimit;
            }
            s->masterId = cd.idMasterSpb;
        }
    }
    // Starts at 0 or at the limit nearest to it: 10..20 starts at 10.
    s->value = std::clamp<LONG>(0, s->lower, s->upper);
    // Set directly, not through setText, so creation sends no SPBN_CHANGE.
    s->text = display(hwnd, *s, s->value);
    s->cursor = s->text.size();
    return 0;
}

} // namespace

// WC_SPINBUTTON (see win/classes.h).
MRESULT EXPENTRY spinButtonWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CREATE) return onCreate(hwnd, mp1);
    StateScope<Spin> scope(hwnd); // the state stays while this call runs, whatever the owner does
    Spin *s = scope.get();
    if (!s) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case WM_DESTROY:
        WinStopTimer(WinQueryAnchorBlock(hwnd), hwnd, kRepeatTimer);
        // This call's own scope is still counted, so the state is just marked here and freed when
        // the last scope ends.
        destroyState<Spin>(hwnd);
        return 0;
    case WM_PAINT:
        paintSpin(hwnd);
        return 0;
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
        return buttonDown(hwnd, *s, mp1);
    case WM_BUTTON1UP:
        endSpin(hwnd, *s);
        return MRFROMLONG(TRUE);
    case WM_TIMER:
        if (SHORT1FROMMP(mp1) == kRepeatTimer) {
            repeat(hwnd, *s);
            return 0;
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_CHAR:
        return onChar(hwnd, *s, mp1, mp2);
    case WM_SETFOCUS:
        if (SHORT1FROMMP(mp2)) {
            s->selectAll = true;
            notify(hwnd, SPBN_SETFOCUS, hwnd);
        } else {
            s->selectAll = false;
            // Ends a held arrow first, so the owner hears SPBN_ENDSPIN before SPBN_KILLFOCUS.
            endSpin(hwnd, *s);
            notify(hwnd, SPBN_KILLFOCUS, NULLHANDLE);
        }
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_QUERYDLGCODE:
        return MRFROMLONG(DLGC_ENTRYFIELD);
    case WM_QUERYWINDOWPARAMS: {
        auto *wp = static_cast<PWNDPARAMS>(PVOIDFROMMP(mp1));
        if (!wp) return MRFROMLONG(FALSE);
        if (wp->fsStatus & WPM_CCHTEXT) wp->cchText = static_cast<ULONG>(s->text.size());
        if ((wp->fsStatus & WPM_TEXT) && wp->pszText && wp->cchText) {
            const size_t n = std::min<size_t>(s->text.size(), wp->cchText - 1);
            std::memcpy(wp->pszText, s->text.data(), n);
            wp->pszText[n] = '\0';
        }
        return MRFROMLONG(TRUE);
    }
    case WM_SETWINDOWPARAMS: {
        auto *wp = static_cast<PWNDPARAMS>(PVOIDFROMMP(mp1));
        if (!wp || !(wp->fsStatus & WPM_TEXT)) return MRFROMLONG(FALSE);
        // Counts as typed text: value stays as it is until a later step or query accepts the text.
        // A null pointer empties the field.
        setText(hwnd, *s, wp->pszText ? wp->pszText : "");
        s->cursor = s->text.size();
        return MRFROMLONG(TRUE);
    }
    case SPBM_SETARRAY: {
        auto *array = static_cast<PSZ *>(PVOIDFROMMP(mp1));
        const USHORT count = SHORT1FROMMP(mp2);
        if (!array || count == 0) return MRFROMLONG(FALSE);
        // Collected apart from the state, so a refused call leaves the old array in place.
        std::vector<std::string> items;
        size_t bytes = 0;
        for (USHORT i = 0; i < count; ++i) {
            items.emplace_back(array[i] ? array[i] : "");
            bytes += items.back().size() + 1;
        }
        if (bytes > 65535) return MRFROMLONG(FALSE);
        s->items = std::move(items);
        s->arrayMode = true;
        // Keeps the index where it can: 7 with three items becomes 2. At least one item exists
        // here, so the bounds are valid.
        s->value = std::clamp<LONG>(s->value, 0, static_cast<LONG>(s->items.size()) - 1);
        showValue(hwnd, *s);
        return MRFROMLONG(TRUE);
    }
    case SPBM_SETLIMITS:
    case SPBM_OVERRIDESETLIMITS: {
        const LONG upper = LONGFROMMP(mp1), lower = LONGFROMMP(mp2);
        if (upper < lower) return MRFROMLONG(FALSE);
        s->arrayMode = false;
        s->items.clear();
        s->lower = lower;
        s->upper = upper;
        // SPBM_OVERRIDESETLIMITS leaves value and field alone, even outside the new limits; the
        // next step wraps the value in.
        if (msg == SPBM_SETLIMITS) {
            s->value = std::clamp(s->value, lower, upper);
            showValue(hwnd, *s);
        }
        return MRFROMLONG(TRUE);
    }
    case SPBM_QUERYLIMITS: {
        const LONG upper = s->arrayMode ? valueCount(*s) - 1 : s->upper;
        const LONG lower = s->arrayMode ? 0 : s->lower;
        if (auto *p = static_cast<LONG *>(PVOIDFROMMP(mp1))) *p = upper;
        if (auto *p = static_cast<LONG *>(PVOIDFROMMP(mp2))) *p = lower;
        return MRFROMLONG(TRUE);
    }
    case SPBM_SETCURRENTVALUE: {
        const LONG v = LONGFROMMP(mp1);
        const bool ok = s->arrayMode ? v >= 0 && v < valueCount(*s) : v >= s->lower && v <= s->upper;
        if (!ok) return MRFROMLONG(FALSE);
        s->value = v;
        showValue(hwnd, *s);
        return MRFROMLONG(TRUE);
    }
    case SPBM_QUERYVALUE:
        return queryValue(hwnd, *s, mp1, mp2);
    case SPBM_SPINUP:
    case SPBM_SPINDOWN: {
        // A negative count becomes 0 and cannot reverse the direction. Even a count of 0 takes
        // over typed text and shows it as display writes it.
        const LONG count = std::clamp<LONG>(LONGFROMMP(mp1), 0, 1 << 20);
        if (s->arrayMode && s->items.empty()) return MRFROMLONG(FALSE);
        // The owner gets SPBN_CHANGE when the text changes, but no arrow code, which arrowStep
        // alone sends.
        spin(hwnd, *s, msg == SPBM_SPINUP ? count : -count);
        return MRFROMLONG(TRUE);
    }
    case SPBM_SETTEXTLIMIT: {
        const USHORT limit = SHORT1FROMMP(mp1);
        if (limit == 0) return MRFROMLONG(FALSE);
        s->textLimit = limit;
        if (s->text.size() > limit) setText(hwnd, *s, s->text.substr(0, limit));
        return MRFROMLONG(TRUE);
    }
    case SPBM_SETMASTER:
        // Takes precedence over the SPBCDATA id; a null handle brings that id back into use.
        s->master = HWNDFROMMP(mp1);
        return MRFROMLONG(TRUE);
    case WM_ENABLE:
    case WM_PRESPARAMCHANGED:
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pmx::controls
