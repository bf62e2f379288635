// entryfield.cpp - the entry field class WC_ENTRYFIELD ("#6"): one line of text with a
// cursor and a selection, typed into, moved and selected with the keys and the mouse,
// scrolled sideways to keep the cursor in view; a text limit (32 characters unless
// ENTRYFDATA or EM_SETTEXTLIMIT say otherwise), read-only fields, the ES_MARGIN border,
// cut, copy and paste through the X clipboard, the EM_* messages and EN_* notifications.
#include <os2.h>

#include "controls/control_draw.h"
#include "controls/parts.h"
#include "controls/entryfield.h"
#include "controls/text_codec.h"
#include "gpi/color.h"
#include "win/runtime.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string>

namespace pmx::controls {

namespace {

// Keeps one line of text with its selection and scroll position in a Field attached to the window,
// and answers the window's messages from it. Typing, pasting and clearing go through
// replaceSelection, which applies the limit, scrolls, repaints and tells the owner; plain cursor
// movement goes through moveCursor. Positions become pels through a width table that measure fills
// for the current font, so it has to run before widths are added up. Changes invalidate the
// window, and paintField later draws it from the stored state. Notifications are sent
// synchronously, so the state is brought in order before the owner hears of a change.
constexpr size_t kDefaultLimit = 32; // PM's limit when the creator gives none
// The largest positive SHORT, so positions and limits fit the 16-bit halves of the EM_* parameters
// and results.
constexpr size_t kMaxLimit = 32767;
constexpr LONG kMargin = 3;          // the ES_MARGIN border: a sunken edge and a gap
constexpr LONG kPad = 2;             // between the field's edge and its text
constexpr ULONG kBlinkMs = 500;

// State of one field. anchor, cursor and first are character boundaries from 0 to text.size(), and
// anchor may lie on either side of cursor. Code that shortens text must bring them back into
// range, because charWidth indexes text without a check.
struct Field : ControlState {
    std::string text; // code page 850 bytes, one per character
    size_t limit = kDefaultLimit;
    size_t anchor = 0, cursor = 0; // the selection runs between them
    size_t first = 0;              // the first character in view
    bool insertMode = true;
    // Set by textChanged and reset when EM_QUERYCHANGED reads it.
    bool changed = false;
    bool tracking = false;   // button 1 selecting
    bool caretShown = true;  // the blink phase
    bool noCaret = false;    // the field of a drop-down list shows its text only
    // An empty name means the widths must be measured again.
    std::string widthFont;   // the font widths holds
    std::array<LONG, 256> widths{};
};

ULONG styleOf(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE); }
bool hasFocus(HWND hwnd) { return WinQueryFocus(HWND_DESKTOP) == hwnd; }
bool readOnly(HWND hwnd) { return (styleOf(hwnd) & ES_READONLY) != 0; }
size_t selMin(const Field &f) { return std::min(f.anchor, f.cursor); }
size_t selMax(const Field &f) { return std::max(f.anchor, f.cursor); }

// The character widths of the field's font, measured once per font.
void measure(HWND hwnd, Field &f, HPS hps)
{
    const std::string font = controlFont(hwnd);
    if (font == f.widthFont) return;
    for (int c = 0; c < 256; ++c) {
        // Character 0 is measured as a blank.
        char ch = static_cast<char>(c ? c : ' ');
        POINTL box[TXTBOX_COUNT];
        // The TXTBOX_CONCAT point is where the next character would start, so its x is the advance
        // and not just the inked width. If the query fails, 6 pels stand in.
        f.widths[static_cast<size_t>(c)] = GpiQueryTextBox(hps, 1, &ch, TXTBOX_COUNT, box) ? box[TXTBOX_CONCAT].x : 6;
    }
    f.widthFont = font;
}

// Takes a presentation space of its own for callers outside painting, and only when the font name
// has changed. If none is to be had, the earlier widths stay in use.
void measure(HWND hwnd, Field &f)
{
    if (controlFont(hwnd) == f.widthFont) return;
    HPS hps = WinGetPS(hwnd);
    if (!hps) return;
    prepareControlPS(hps, hwnd);
    measure(hwnd, f, hps);
    WinReleasePS(hps);
}

// The cast matters for bytes from 0x80 up, which would give a wrong index where char is signed.
LONG charWidth(const Field &f, size_t i) { return f.widths[static_cast<unsigned char>(f.text[i])]; }

// The width of characters [from, to).
LONG span(const Field &f, size_t from, size_t to)
{
    LONG w = 0;
    // Stops at the end of the text as well, so to may lie beyond it; an empty range gives 0.
    for (size_t i = from; i < to && i < f.text.size(); ++i) w += charWidth(f, i);
    return w;
}

// Where the text goes inside the window.
RECTL textRect(HWND hwnd)
{
    RECTL r;
    WinQueryWindowRect(hwnd, &r);
    // The pad applies to the sides only. With ES_MARGIN a window of 100 by 20 gives 5 to 95 across
    // and 3 to 17 up; without it, 2 to 98 and 0 to 20.
    const LONG inset = ((styleOf(hwnd) & ES_MARGIN) ? kMargin : 0) + kPad;
    return RECTL{r.xLeft + inset, r.yBottom + ((styleOf(hwnd) & ES_MARGIN) ? kMargin : 0), r.xRight - inset,
                 r.yTop - ((styleOf(hwnd) & ES_MARGIN) ? kMargin : 0)};
}

// The x of the text's first character in view (alignment applies while the text fits).
LONG textOrigin(HWND hwnd, const Field &f, const RECTL &tr)
{
    const ULONG align = styleOf(hwnd) & (ES_CENTER | ES_RIGHT);
    if (f.first == 0 && align) {
        // In a space 90 wide, text 30 wide leaves 60: centred text starts 30 in, right-aligned
        // text 60 in. Once the text is scrolled or too wide it starts at the left edge.
        const LONG room = tr.xRight - tr.xLeft - span(f, 0, f.text.size());
        if (room > 0) return tr.xLeft + (align == ES_CENTER ? room / 2 : room);
    }
    return tr.xLeft;
}

// Scrolls so that the cursor is in view. ES_AUTOSCROLL follows the cursor closely; without
// it the text jumps by a third of the field.
void keepCursorVisible(HWND hwnd, Field &f)
{
    measure(hwnd, f);
    const RECTL tr = textRect(hwnd);
    const LONG width = std::max<LONG>(tr.xRight - tr.xLeft, 1);
    const size_t old = f.first;
    const bool smooth = (styleOf(hwnd) & ES_AUTOSCROLL) != 0;
    // The cursor went out of view on the left. Without ES_AUTOSCROLL the view also backs up while
    // less than a third of the width lies before the cursor: at width 90 with 10-pel characters,
    // two characters.
    if (f.cursor < f.first) {
        f.first = f.cursor;
        if (!smooth)
            while (f.first > 0 && span(f, f.first - 1, f.cursor) < width / 3) --f.first;
    }
    // The extra 2 pels leave room for the insert cursor's bar after the last character. The loop
    // ends at first == cursor even if a single character is wider than the field.
    while (f.first < f.cursor && span(f, f.first, f.cursor) + 2 > width) {
        if (smooth) {
            ++f.first;
            continue;
        }
        LONG jumped = 0;
        while (f.first < f.cursor && jumped < width / 3) jumped += charWidth(f, f.first++);
    }
    // Text taken away at the end brings back what fits before it.
    while (f.first > 0 && span(f, f.first - 1, f.text.size()) + 2 <= width && f.first <= f.cursor) --f.first;
    // Compared with the position at entry, so one call sends at most one EN_SCROLL, and none if
    // the view ended where it began.
    if (f.first != old) notifyOwner(hwnd, EN_SCROLL);
}

void repaint(HWND hwnd) { WinInvalidateRect(hwnd, nullptr, FALSE); }

// The text changed: shown anew, mirrored to the window's X name as every window's text is (so
// other processes can query it), except a password's (ES_UNREADABLE), and the owner told.
void textChanged(HWND hwnd, Field &f)
{
    f.changed = true;
    repaint(hwnd);
    win::Runtime &rt = win::Runtime::get();
    if (rt.connected()) {
        rt.display().setTitle(hwnd, (styleOf(hwnd) & ES_UNREADABLE) ? std::string() : f.text);
        rt.display().flush();
    }
    // Comes last, as the owner may query or change the field while handling it.
    notifyOwner(hwnd, EN_CHANGE);
}

void restartBlink(HWND hwnd, Field &f)
{
    f.caretShown = true;
    // The cursor shows at once after a move, whatever phase the blink was in. A field without the
    // focus starts no timer.
    if (hasFocus(hwnd)) WinStartTimer(WinQueryAnchorBlock(hwnd), hwnd, TID_CURSOR, kBlinkMs);
}

// Moves the cursor (extending the selection or not) and shows it.
void moveCursor(HWND hwnd, Field &f, size_t to, bool extend)
{
    // Callers may pass a position past the end, as the Right key does with cursor + 1.
    to = std::min(to, f.text.size());
    f.cursor = to;
    // Bringing the anchor along drops the selection; leaving it behind stretches the selection to
    // the new cursor.
    if (!extend) f.anchor = to;
    keepCursorVisible(hwnd, f);
    restartBlink(hwnd, f);
    repaint(hwnd);
}

// Replaces the selection with text, as far as the limit lets it; false when some of the text
// did not fit (EN_OVERFLOW has been sent then).
bool replaceSelection(HWND hwnd, Field &f, const std::string &insert, bool overwrite = false)
{
    const size_t from = selMin(f);
    size_t to = selMax(f);
    // Overwriting without a selection takes as many following characters as are inserted. At the
    // end of the text there is nothing to take, so the text grows as in insert mode.
    if (overwrite && from == to && to < f.text.size()) to = std::min(f.text.size(), to + insert.size());
    // What stays outside the replaced range counts against the limit: 30 characters with 5
    // selected and a limit of 32 leave room for 32 - 25 = 7. The inner min keeps the unsigned
    // subtraction from wrapping below zero.
    const size_t room = f.limit - std::min(f.limit, f.text.size() - (to - from));
    const std::string kept = insert.substr(0, std::min(room, insert.size()));
    const bool fits = kept.size() == insert.size();
    // Nothing goes in and nothing comes out, so the changed flag stays as it was and no EN_CHANGE
    // is sent.
    if (kept.empty() && from == to) {
        if (!fits) notifyOwner(hwnd, EN_OVERFLOW);
        return fits;
    }
    f.text.replace(from, to - from, kept);
    // The cursor must be set before keepCursorVisible, which measures up to it and may already
    // send EN_SCROLL to the owner.
    f.anchor = f.cursor = from + kept.size();
    keepCursorVisible(hwnd, f);
    restartBlink(hwnd, f);
    textChanged(hwnd, f);
    if (!fits) notifyOwner(hwnd, EN_OVERFLOW);
    return fits;
}

// False means nothing was selected; Backspace and Delete rely on that to pick a single character
// instead.
bool clearSelection(HWND hwnd, Field &f)
{
    if (selMin(f) == selMax(f)) return false;
    replaceSelection(hwnd, f, std::string());
    return true;
}

void copySelection(HWND hwnd, Field &f)
{
    // A password does not leave its field.
    if (selMin(f) == selMax(f) || (styleOf(hwnd) & ES_UNREADABLE)) return;
    win::Runtime &rt = win::Runtime::get();
    // The text is kept in the PM code page and the clipboard takes UTF-8. Without a display
    // connection the copy does nothing.
    if (rt.connected()) rt.display().setClipboardText(rt.objectHolder(), utf8FromPm(f.text.substr(selMin(f), selMax(f) - selMin(f))));
}

// True means that the clipboard held text, not that all of it went in: a line left empty by the
// filtering still gives true, and one cut by the limit gives true after a warning sound.
bool paste(HWND hwnd, Field &f)
{
    win::Runtime &rt = win::Runtime::get();
    if (!rt.connected()) return false;
    const std::optional<std::string> clip = rt.display().clipboardText(rt.objectHolder());
    if (!clip) return false;
    // One line: the text up to its first line break, without control characters.
    std::string line = pmFromUtf8(clip->substr(0, clip->find_first_of("\r\n")));
    // Filters after the conversion, when each character is a single byte.
    std::erase_if(line, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
    if (line.empty()) return true;
    if (!replaceSelection(hwnd, f, line)) WinAlarm(HWND_DESKTOP, WA_WARNING);
    return true;
}

// Bytes from 0x80 up count as parts of words, so an accented letter such as 0x82 in code page 850
// does not split one. isalnum needs the unsigned value, since a negative char is outside its
// range.
bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80; }

// Skips separators first and then the word, stopping at the word's start: in "one two" it goes
// from 7 to 4, and from 4 to 0.
size_t wordLeft(const Field &f, size_t i)
{
    while (i > 0 && !isWordChar(f.text[i - 1])) --i;
    while (i > 0 && isWordChar(f.text[i - 1])) --i;
    return i;
}

// Skips the rest of the word and then the separators, so it stops where the next word starts: in
// "one two" it goes from 0 to 4, and from 4 to the end at 7.
size_t wordRight(const Field &f, size_t i)
{
    while (i < f.text.size() && isWordChar(f.text[i])) ++i;
    while (i < f.text.size() && !isWordChar(f.text[i])) ++i;
    return i;
}

// The character boundary nearest to x (window coordinates).
size_t indexAt(HWND hwnd, Field &f, LONG x)
{
    measure(hwnd, f);
    const RECTL tr = textRect(hwnd);
    LONG at = textOrigin(hwnd, f, tr);
    if (x < at) {
        // Left of the view: one character back at a time, as the pointer pulls the text along.
        return f.first > 0 ? f.first - 1 : 0;
    }
    size_t i = f.first;
    while (i < f.text.size()) {
        const LONG w = charWidth(f, i);
        // The middle of a character decides the side. For a 10-pel character starting at 5, x = 9
        // gives the boundary before it and x = 10 the one after.
        if (x < at + w / 2) return i;
        at += w;
        ++i;
    }
    return f.text.size();
}

// Text over the limit is cut without EN_OVERFLOW. The cursor and the view go back to the start,
// and EN_CHANGE is sent even if the new text equals the old.
void setText(HWND hwnd, Field &f, const char *text, size_t length)
{
    f.text.assign(text, std::min(length, f.limit));
    f.anchor = f.cursor = 0;
    f.first = 0;
    textChanged(hwnd, f);
}

// ---- drawing ----

void paintField(HWND hwnd, Field &f)
{
    PaintScope paint(hwnd);
    if (!paint) return;
    HPS hps = paint.hps();
    const RECTL rect = paint.rect();
    const ULONG style = styleOf(hwnd);
    const bool disabled = (style & WS_DISABLED) != 0;
    // Measures with the paint's own space, which already has the field's font selected.
    measure(hwnd, f, hps);

    const uint32_t back = controlColor(hwnd, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, SYSCLR_ENTRYFIELD);
    // The disabled colour overrides a foreground colour set on the window.
    const uint32_t fore = disabled ? gpi::colorToRgb(SYSCLR_BUTTONDARK)
                                   : controlColor(hwnd, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX, SYSCLR_WINDOWTEXT);
    if (style & ES_MARGIN) {
        // The margin shows the dialog around a sunken edge.
        const uint32_t dialog =
            controlColor(WinQueryWindow(hwnd, QW_PARENT), PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX,
                         SYSCLR_DIALOGBACKGROUND);
        fillRgb(hps, rect, dialog);
        // The edge starts kMargin - 2 = 1 pel inside the window, leaving a line of dialog colour
        // around it. The rectangle drawSunkenField returns is then filled as the background.
        fillRgb(hps, drawSunkenField(hps, RECTL{rect.xLeft + kMargin - 2, rect.yBottom + kMargin - 2,
                                                rect.xRight - kMargin + 2, rect.yTop - kMargin + 2}),
                back);
    } else {
        fillRgb(hps, rect, back);
    }

    const RECTL tr = textRect(hwnd);
    // The min guards substr, which throws for a start past the end.
    std::string shown = f.text.substr(std::min(f.first, f.text.size()));
    if (style & ES_UNREADABLE) std::fill(shown.begin(), shown.end(), '*');
    const LONG x0 = textOrigin(hwnd, f, tr);
    RECTL run{x0, tr.yBottom, tr.xRight, tr.yTop};
    if (!shown.empty())
        WinDrawText(hps, static_cast<LONG>(shown.size()), shown.data(), &run, static_cast<LONG>(fore), 0,
                    DT_LEFT | DT_VCENTER);

    const bool focused = hasFocus(hwnd);
    const LONG lineHeight = fontLineHeight(hps);
    // Centres the line height in the text area, for example 2 pels up for a line of 16 in 20, so
    // the selection and the cursor line up with the vertically centred text.
    const LONG textBottom = tr.yBottom + (tr.yTop - tr.yBottom - lineHeight) / 2;
    // The selection shows while the field has the focus.
    if (focused && selMin(f) != selMax(f) && selMax(f) > f.first) {
        // A selection that begins left of the view is drawn from the first visible character; this
        // also keeps from - f.first from going below zero further down.
        const size_t from = std::max(selMin(f), f.first), to = selMax(f);
        const LONG sx = x0 + span(f, f.first, from), ex = std::min(tr.xRight, sx + span(f, from, to));
        RECTL sel{sx, std::max(tr.yBottom, textBottom), ex, std::min(tr.yTop, textBottom + lineHeight)};
        if (ex > sx) {
            const uint32_t hb = gpi::colorToRgb(SYSCLR_HILITEBACKGROUND);
            // Covers the text already drawn there; the selected part is then drawn again in the
            // highlight colour.
            fillRgb(hps, sel, hb);
            // Cut from shown and not from f.text, so that an ES_UNREADABLE field repeats its
            // asterisks here.
            std::string part = shown.substr(from - f.first, to - from);
            RECTL partRect{sx, tr.yBottom, ex, tr.yTop};
            WinDrawText(hps, static_cast<LONG>(part.size()), part.data(), &partRect,
                        static_cast<LONG>(gpi::colorToRgb(SYSCLR_HILITEFOREGROUND)), 0, DT_LEFT | DT_VCENTER);
        }
    }
    if (focused && f.caretShown && !f.noCaret && f.cursor >= f.first) {
        const LONG cx = x0 + span(f, f.first, f.cursor);
        if (cx >= tr.xLeft - 1 && cx < tr.xRight + 1) {
            // Insert mode: a thin bar; overwrite mode: a block over the next character.
            const LONG w = f.insertMode ? 2 : std::max<LONG>(2, f.cursor < f.text.size() ? charWidth(f, f.cursor) : 6);
            // The bar straddles the character boundary: at cx = 25 it covers 24 to 26. The
            // overwrite block starts on the boundary itself.
            const RECTL caret{cx - (f.insertMode ? 1 : 0), std::max(tr.yBottom, textBottom),
                              std::min(rect.xRight, cx + w - (f.insertMode ? 1 : 0)),
                              std::min(tr.yTop, textBottom + lineHeight)};
            if (f.insertMode) {
                fillRgb(hps, caret, fore);
            } else {
                // An inverted block, as PM's overwrite cursor.
                GpiSetMix(hps, FM_INVERT);
                // GpiBox includes its end corner, unlike the exclusive right and top of caret,
                // hence the 1 taken off each.
                POINTL a{caret.xLeft, caret.yBottom}, b{caret.xRight - 1, caret.yTop - 1};
                GpiMove(hps, &a);
                GpiBox(hps, DRO_FILL, &b, 0, 0);
                // Back to the normal mix, so that later drawing in this space does not invert.
                GpiSetMix(hps, FM_OVERPAINT);
            }
        }
    }
}

// ---- keyboard ----

bool handleChar(HWND hwnd, Field &f, MPARAM mp1, MPARAM mp2)
{
    const USHORT fs = SHORT1FROMMP(mp1);
    // False hands the key to the default window procedure; true means it has been used up here.
    if (fs & KC_KEYUP) return false;
    const USHORT vk = (fs & KC_VIRTUALKEY) ? SHORT2FROMMP(mp2) : 0;
    const USHORT chr = (fs & KC_CHAR) ? SHORT1FROMMP(mp2) : 0;
    const bool shift = (fs & KC_SHIFT) != 0, ctrl = (fs & KC_CTRL) != 0, alt = (fs & KC_ALT) != 0;
    const bool ro = readOnly(hwnd);
    if (alt) return false;
    switch (vk) {
    case VK_LEFT: moveCursor(hwnd, f, ctrl ? wordLeft(f, f.cursor) : f.cursor ? f.cursor - 1 : 0, shift); return true;
    case VK_RIGHT: moveCursor(hwnd, f, ctrl ? wordRight(f, f.cursor) : f.cursor + 1, shift); return true;
    case VK_HOME: moveCursor(hwnd, f, 0, shift); return true;
    case VK_END: moveCursor(hwnd, f, f.text.size(), shift); return true;
    case VK_BACKSPACE:
        // A read-only field swallows the key and changes nothing.
        if (ro) return true;
        if (!clearSelection(hwnd, f) && f.cursor > 0) {
            // Selects the character before the cursor and clears it, so a single deletion takes
            // the same path as a larger one: with the cursor at 3 the anchor goes to 2, and the
            // character at index 2 is removed.
            f.anchor = f.cursor - 1;
            clearSelection(hwnd, f);
        }
        return true;
    case VK_DELETE:
        if (shift) { // cut
            copySelection(hwnd, f);
            // In a read-only field the cut still copies but leaves the text alone.
            if (!ro) clearSelection(hwnd, f);
            return true;
        }
        if (ro) return true;
        if (!clearSelection(hwnd, f) && f.cursor < f.text.size()) {
            // The anchor goes one past the cursor, so the character after the cursor is cleared.
            f.anchor = f.cursor + 1;
            clearSelection(hwnd, f);
        }
        return true;
    case VK_INSERT:
        if (ctrl) copySelection(hwnd, f);
        else if (shift) { if (!ro) paste(hwnd, f); }
        else {
            f.insertMode = !f.insertMode;
            repaint(hwnd);
            notifyOwner(hwnd, EN_INSERTMODETOGGLE);
        }
        return true;
    default: break;
    }
    if (ctrl && chr) {
        // Setting bit 0x20 folds capitals into small letters: 'C' 0x43 becomes 'c' 0x63.
        switch (chr | 0x20) {
        case 'c': copySelection(hwnd, f); return true;
        case 'x':
            copySelection(hwnd, f);
            if (!ro) clearSelection(hwnd, f);
            return true;
        case 'v':
            if (!ro) paste(hwnd, f);
            return true;
        default: return false;
        }
    }
    // Control codes such as Tab and Enter are not text and go on to the default procedure.
    if (!chr || chr < 0x20 || chr > 0xFF || chr == 0x7F || ctrl) return false;
    // A key that carries both a virtual key and a character is not typed in, except for the space
    // bar.
    if (vk && vk != VK_SPACE) return false;
    if (ro) return true;
    const std::string one(1, static_cast<char>(chr));
    if (!replaceSelection(hwnd, f, one, !f.insertMode)) WinAlarm(HWND_DESKTOP, WA_WARNING);
    else if ((styleOf(hwnd) & ES_AUTOTAB) && f.text.size() >= f.limit && f.cursor == f.text.size()) {
        // Reached when the text is full and the cursor stands at its end: with a limit of 2 the
        // second character moves the focus on, while filling a place in the middle does not. If
        // the search comes back to this same field, the focus stays.
        const HWND dlg = WinQueryWindow(hwnd, QW_PARENT);
        const HWND next = WinEnumDlgItem(dlg, hwnd, EDI_NEXTTABITEM);
        if (next && next != hwnd) WinSetFocus(HWND_DESKTOP, next);
    }
    return true;
}

} // namespace

// WC_ENTRYFIELD (see win/classes.h).
MRESULT EXPENTRY entryFieldWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    StateScope<Field> scope(hwnd); // the state stays while this call runs, whatever the owner does
    // Null before WM_CREATE has made the state; the check after the first switch sends such
    // messages to the default procedure.
    Field *f = scope.get();
    switch (msg) {
    case WM_CREATE: {
        f = createState<Field>(hwnd);
        if (!f) return MRFROMLONG(TRUE);
        // Room for the longest text and its terminating zero. The limit is applied further down,
        // once the creation data has been read.
        f->text = creationText(hwnd, static_cast<LONG>(kMaxLimit) + 1);
        // cb tells how much of the structure the creator filled in: 4 bytes reach through the
        // limit, 8 through the selection as well. A limit of 0 keeps the default.
        if (auto *data = static_cast<const ENTRYFDATA *>(PVOIDFROMMP(mp1)); data && data->cb >= 4) {
            if (data->cchEditLimit) f->limit = std::min<size_t>(data->cchEditLimit, kMaxLimit);
            if (data->cb >= 8) {
                f->anchor = std::min<size_t>(data->ichMinSel, f->text.size());
                f->cursor = std::min<size_t>(data->ichMaxSel, f->text.size());
            }
        }
        if (f->text.size() > f->limit) f->text.resize(f->limit);
        if (win::Runtime::get().connected() && (styleOf(hwnd) & ES_UNREADABLE))
            win::Runtime::get().display().setTitle(hwnd, std::string());
        // Clamped again because the limit may just have cut the text: a selection ending at 40
        // comes back to 32 under the default limit.
        f->anchor = std::min(f->anchor, f->text.size());
        f->cursor = std::min(f->cursor, f->text.size());
        // The margin lies around the rectangle the creator gave.
        SWP swp;
        // A field given at 10,10 with size 50 by 16 becomes 56 by 22 at 7,7, so its inside keeps
        // the place asked for.
        if ((styleOf(hwnd) & ES_MARGIN) && WinQueryWindowPos(hwnd, &swp))
            WinSetWindowPos(hwnd, NULLHANDLE, swp.x - kMargin, swp.y - kMargin, swp.cx + 2 * kMargin,
                            swp.cy + 2 * kMargin, SWP_MOVE | SWP_SIZE | SWP_NOADJUST);
        return 0;
    }
    case WM_DESTROY:
        WinStopTimer(WinQueryAnchorBlock(hwnd), hwnd, TID_CURSOR);
        destroyState<Field>(hwnd);
        return 0;
    default: break;
    }
    if (!f) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case WM_PAINT:
        paintField(hwnd, *f);
        return 0;
    case WM_SETWINDOWPARAMS: {
        auto *wp = static_cast<PWNDPARAMS>(PVOIDFROMMP(mp1));
        if (!wp) return MRFROMLONG(FALSE);
        if (wp->fsStatus & WPM_TEXT) {
            // A null pointer counts as empty text and clears the field.
            const char *text = wp->pszText ? wp->pszText : "";
            setText(hwnd, *f, text, std::strlen(text));
        }
        return MRFROMLONG(TRUE);
    }
    case WM_QUERYWINDOWPARAMS: {
        auto *wp = static_cast<PWNDPARAMS>(PVOIDFROMMP(mp1));
        if (!wp) return MRFROMLONG(FALSE);
        if (wp->fsStatus & WPM_CCHTEXT) wp->cchText = static_cast<ULONG>(f->text.size());
        if ((wp->fsStatus & WPM_TEXT) && wp->pszText && wp->cchText) {
            const size_t n = std::min<size_t>(f->text.size(), wp->cchText - 1);
            f->text.copy(wp->pszText, n);
            wp->pszText[n] = '\0';
        }
        return MRFROMLONG(TRUE);
    }
    case WM_CHAR:
        if (handleChar(hwnd, *f, mp1, mp2)) return MRFROMLONG(TRUE);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK: {
        if (!WinIsWindowEnabled(hwnd)) return MRFROMLONG(TRUE);
        const bool extend = (SHORT2FROMMP(mp2) & KC_SHIFT) != 0;
        // Must come before the hit test: taking the focus selects the whole text and may scroll
        // it, so the position has to be looked up in the view that results. The cursor move below
        // then replaces that selection.
        if (!hasFocus(hwnd)) WinSetFocus(HWND_DESKTOP, hwnd);
        const size_t at = indexAt(hwnd, *f, SHORT1FROMMP(mp1));
        if (msg == WM_BUTTON1DBLCLK) {
            // A double click selects the word under the pointer.
            size_t from = at, to = at;
            while (from > 0 && isWordChar(f->text[from - 1])) --from;
            while (to < f->text.size() && isWordChar(f->text[to])) ++to;
            // On a separator with no word beside it both ends stay at the pointer, leaving an
            // empty selection. No drag starts from a double click.
            f->anchor = from;
            moveCursor(hwnd, *f, to, true);
            return MRFROMLONG(TRUE);
        }
        moveCursor(hwnd, *f, at, extend);
        f->tracking = true;
        // The capture keeps mouse moves and the button release coming while the pointer is outside
        // the window.
        WinSetCapture(HWND_DESKTOP, hwnd);
        return MRFROMLONG(TRUE);
    }
    case WM_MOUSEMOVE:
        if (f->tracking) {
            const size_t at = indexAt(hwnd, *f, SHORT1FROMMP(mp1));
            // Extends from the anchor set when the button went down; moves within the same
            // character boundary are ignored.
            if (at != f->cursor) moveCursor(hwnd, *f, at, true);
        }
        return MRFROMLONG(TRUE);
    case WM_BUTTON1UP:
        if (f->tracking) {
            f->tracking = false;
            WinSetCapture(HWND_DESKTOP, NULLHANDLE);
        }
        return MRFROMLONG(TRUE);
    case WM_SETFOCUS:
        if (SHORT1FROMMP(mp2)) {
            // A field reached by the keyboard has its whole text selected.
            f->anchor = 0;
            // With the cursor at the end, a text wider than the field scrolls to show its tail.
            f->cursor = f->text.size();
            keepCursorVisible(hwnd, *f);
            restartBlink(hwnd, *f);
            notifyOwner(hwnd, EN_SETFOCUS);
        } else {
            WinStopTimer(WinQueryAnchorBlock(hwnd), hwnd, TID_CURSOR);
            // A drag cut short by losing the focus gives the capture back here, so that the later
            // button release finds nothing to undo.
            if (f->tracking) {
                f->tracking = false;
                WinSetCapture(HWND_DESKTOP, NULLHANDLE);
            }
            notifyOwner(hwnd, EN_KILLFOCUS);
        }
        repaint(hwnd);
        return 0;
    case WM_TIMER:
        if (SHORT1FROMMP(mp1) != TID_CURSOR) return WinDefWindowProc(hwnd, msg, mp1, mp2);
        // A tick may still arrive after the focus has gone; it stops the timer and leaves the
        // blink phase alone.
        if (!hasFocus(hwnd)) {
            WinStopTimer(WinQueryAnchorBlock(hwnd), hwnd, TID_CURSOR);
            return 0;
        }
        f->caretShown = !f->caretShown;
        repaint(hwnd);
        return 0;
    case WM_ENABLE:
    case WM_PRESPARAMCHANGED:
        // controlFont does not return an empty name, so the next measure finds a difference and
        // fills the widths afresh.
        f->widthFont.clear();
        repaint(hwnd);
        return 0;
    case WM_QUERYDLGCODE:
        return MRFROMLONG(DLGC_ENTRYFIELD);
    case kEmHideCaret:
        f->noCaret = true;
        repaint(hwnd);
        return MRFROMLONG(TRUE);
    case EM_QUERYCHANGED: {
        const bool was = f->changed;
        // Reading the flag resets it, so the answer covers the time since the last query.
        f->changed = false;
        return MRFROMLONG(was);
    }
    case EM_QUERYSEL:
        return MRFROM2SHORT(selMin(*f), selMax(*f));
    case EM_SETSEL: {
        // Ends past the text are pulled in, so 0 to 256 selects the whole of a shorter text; the
        // combo box uses this.
        const size_t from = std::min<size_t>(SHORT1FROMMP(mp1), f->text.size());
        const size_t to = std::min<size_t>(SHORT2FROMMP(mp1), f->text.size());
        f->anchor = from;
        moveCursor(hwnd, *f, to, true);
        return MRFROMLONG(TRUE);
    }
    case EM_SETTEXTLIMIT: {
        const SHORT limit = SHORT1FROMMP(mp1);
        // Values above 32767 arrive as negative SHORTs and are refused.
        if (limit < 0) return MRFROMLONG(FALSE);
        f->limit = static_cast<size_t>(limit);
        if (f->text.size() > f->limit) {
            f->text.resize(f->limit);
            // Both ends must fit the shortened text before keepCursorVisible measures it; that
            // call also brings first back when it lies beyond the cursor.
            f->anchor = std::min(f->anchor, f->limit);
            f->cursor = std::min(f->cursor, f->limit);
            keepCursorVisible(hwnd, *f);
            textChanged(hwnd, *f);
        }
        return MRFROMLONG(TRUE);
    }
    case EM_CUT:
        copySelection(hwnd, *f);
        // A read-only field answers FALSE although the selection has been copied.
        return MRFROMLONG(!readOnly(hwnd) && clearSelection(hwnd, *f));
    case EM_COPY:
        copySelection(hwnd, *f);
        return MRFROMLONG(selMin(*f) != selMax(*f));
    case EM_CLEAR:
        return MRFROMLONG(!readOnly(hwnd) && clearSelection(hwnd, *f));
    case EM_PASTE:
        return MRFROMLONG(!readOnly(hwnd) && paste(hwnd, *f));
    case EM_QUERYFIRSTCHAR:
        return MRFROMLONG(f->first);
    case EM_SETFIRSTCHAR: {
        const SHORT first = SHORT1FROMMP(mp1);
        if (first < 0 || static_cast<size_t>(first) > f->text.size()) return MRFROMLONG(FALSE);
        // Moves the view only; the cursor may be left out of sight until its next move scrolls it
        // back.
        f->first = static_cast<size_t>(first);
        repaint(hwnd);
        notifyOwner(hwnd, EN_SCROLL);
        return MRFROMLONG(TRUE);
    }
    case EM_QUERYREADONLY:
        return MRFROMLONG(readOnly(hwnd));
    case EM_SETREADONLY: {
        const bool was = readOnly(hwnd);
        const ULONG style = styleOf(hwnd);
        // readOnly looks at the style each time, so the change holds from the next key on.
        WinSetWindowULong(hwnd, QWL_STYLE, SHORT1FROMMP(mp1) ? style | ES_READONLY : style & ~ES_READONLY);
        return MRFROMLONG(was);
    }
    case EM_SETINSERTMODE: {
        const bool was = f->insertMode;
        // Unlike the Insert key, this does not send EN_INSERTMODETOGGLE.
        f->insertMode = SHORT1FROMMP(mp1) != 0;
        repaint(hwnd);
        return MRFROMLONG(was);
    }
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pmx::controls
