// listbox.cpp - the list box class WC_LISTBOX ("#7"): a list of text items in the list
// box's font (PP_FONTNAMESIZE), inserted at a place, at the end or sorted, searched, deleted;
// one selected item (or several with LS_MULTIPLESEL) chosen with the mouse and the keys; a
// vertical scroll bar of its own (and the mouse wheel); LN_* notifications to the owner.
#include <os2.h>

#include "controls/control_draw.h"
#include "controls/parts.h"
#include "gpi/color.h"
#include "win/runtime.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace pmx::controls {

namespace {

constexpr LONG kBorder = 2;        // the sunken edge
// The first delay runs from the button press to the first repeat; WM_TIMER then restarts the timer
// with the shorter one.
constexpr ULONG kRepeatDelayMs = 300, kRepeatMs = 60;

struct Item {
    std::string text;
    // Kept for the program (LM_SETITEMHANDLE, LM_QUERYITEMHANDLE); drawing and searching don't use
    // it.
    ULONG handle = 0;
    bool selected = false;
};

// What button 1 is doing.
enum class Drag { None, Items, Thumb, LineUp, LineDown, PageUp, PageDown };

// State of one list box. An empty list has top and cursor at 0. Code that removes items, or
// changes the item height or window size, must bring top back into 0 to maxTop. With multiple
// selection the cursor is independent of which items are selected.
struct List : ControlState {
    std::vector<Item> items;
    LONG top = 0;        // the first item in view
    LONG cursor = 0;     // the item with the keyboard cursor
    LONG itemHeight = 0; // set by LM_SETITEMHEIGHT, 0 for the font's
    // The font that fontHeight was measured with; a different name makes itemHeight measure again.
    std::string heightFont;
    LONG fontHeight = 16;
    Drag drag = Drag::None;
    LONG thumbGrab = 0;  // pointer offset into the thumb while dragging it
    LONG pointerY = 0;   // the pointer while an arrow or the shaft repeats
};

ULONG styleOf(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE); }
bool multiple(HWND hwnd) { return (styleOf(hwnd) & (LS_MULTIPLESEL | LS_EXTENDEDSEL)) != 0; }
bool hasFocus(HWND hwnd) { return WinQueryFocus(HWND_DESKTOP) == hwnd; }
LONG count(const List &l) { return static_cast<LONG>(l.items.size()); }
bool valid(const List &l, LONG i) { return i >= 0 && i < count(l); }

void repaint(HWND hwnd) { WinInvalidateRect(hwnd, nullptr, FALSE); }

LONG itemHeight(HWND hwnd, List &l)
{
    // A height set by the program wins over the font's.
    if (l.itemHeight > 0) return l.itemHeight;
    const std::string font = controlFont(hwnd);
    if (font != l.heightFont) {
        MeasureScope measure(font);
        // 16 stands in when no presentation space is to be had for measuring.
        l.fontHeight = measure.hps() ? fontLineHeight(measure.hps()) : 16;
        l.heightFont = font;
    }
    return l.fontHeight;
}

// The parts of the window: the items and the scroll bar with its arrows.
struct Layout {
    RECTL items, bar, up, down, shaft;
};

Layout layout(HWND hwnd)
{
    // Worked out afresh from the window rectangle at each call, so a resize leaves nothing stale.
    // Window y grows upwards: the up arrow has the higher y values.
    RECTL r;
    WinQueryWindowRect(hwnd, &r);
    Layout lay;
    // At most half the window's width, so a narrow list box keeps room for its items.
    const LONG bar = std::min<LONG>(WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL), (r.xRight - r.xLeft) / 2);
    lay.bar = RECTL{r.xRight - kBorder - bar, r.yBottom + kBorder, r.xRight - kBorder, r.yTop - kBorder};
    lay.items = RECTL{r.xLeft + kBorder, r.yBottom + kBorder, lay.bar.xLeft, r.yTop - kBorder};
    // Each arrow gets at most half the bar, so the two can't overlap. A bar 16 wide and 20 high
    // has two arrows of 10 and an empty shaft.
    const LONG arrow = std::min(bar, (lay.bar.yTop - lay.bar.yBottom) / 2);
    lay.up = RECTL{lay.bar.xLeft, lay.bar.yTop - arrow, lay.bar.xRight, lay.bar.yTop};
    lay.down = RECTL{lay.bar.xLeft, lay.bar.yBottom, lay.bar.xRight, lay.bar.yBottom + arrow};
    lay.shaft = RECTL{lay.bar.xLeft, lay.down.yTop, lay.bar.xRight, lay.up.yBottom};
    return lay;
}

// The number of items that fit whole (at least one).
LONG pageSize(HWND hwnd, List &l)
{
    const Layout lay = layout(hwnd);
    // The division drops a row that shows only in part: 100 pels at height 16 make 6 items.
    return std::max<LONG>(1, (lay.items.yTop - lay.items.yBottom) / std::max<LONG>(1, itemHeight(hwnd, l)));
}

// The top index that puts the last item on the last whole row: 20 items with a page of 6 give 14.
// Zero when everything fits.
LONG maxTop(HWND hwnd, List &l) { return std::max<LONG>(0, count(l) - pageSize(hwnd, l)); }

// Scrolls to a top index, which callers may pass out of range, as it is clamped here. Only a real
// change repaints and sends LN_SCROLL; the places that clamp l.top themselves send no LN_SCROLL.
void setTop(HWND hwnd, List &l, LONG top)
{
    top = std::clamp<LONG>(top, 0, maxTop(hwnd, l));
    if (top == l.top) return;
    l.top = top;
    repaint(hwnd);
    notifyOwner(hwnd, LN_SCROLL);
}

// Scrolls by the least that shows item i whole. With top 0 and a page of 6, item 7 brings top to
// 2.
void scrollIntoView(HWND hwnd, List &l, LONG i)
{
    if (!valid(l, i)) return;
    if (i < l.top) setTop(hwnd, l, i);
    else if (i >= l.top + pageSize(hwnd, l)) setTop(hwnd, l, i - pageSize(hwnd, l) + 1);
}

// The thumb of the scroll bar; empty when every item is in view.
RECTL thumbRect(HWND hwnd, List &l, const Layout &lay)
{
    const LONG page = pageSize(hwnd, l), n = count(l);
    const LONG shaft = lay.shaft.yTop - lay.shaft.yBottom;
    // Callers recognise the empty rectangle by yTop <= yBottom and then treat the bar as not
    // scrollable. A shaft of 4 pels or less has no thumb either.
    if (n <= page || shaft <= 4) return RECTL{0, 0, 0, 0};
    // The thumb's share of the shaft is the page's share of the items, but at least 8 pels. A
    // shaft of 100 with 5 of 20 items in view gives height 25 and travel 75; at top 15 the thumb
    // rests on the shaft's lower end.
    const LONG height = std::max<LONG>(8, shaft * page / n);
    const LONG travel = shaft - height;
    const LONG top = lay.shaft.yTop - travel * l.top / std::max<LONG>(1, n - page);
    return RECTL{lay.shaft.xLeft, top - height, lay.shaft.xRight, top};
}

// The item at a y in window coordinates; -1 when none is there.
LONG itemAtY(HWND hwnd, List &l, LONG y)
{
    const Layout lay = layout(hwnd);
    // Above the items the result is the item just before the view, so a drag upwards scrolls by
    // one. At top 0 that is -1.
    if (y >= lay.items.yTop) return l.top - 1;
    // yTop itself is outside the rectangle, hence the - 1. The result can lie past the last item,
    // so callers check it with valid or clamp it.
    const LONG i = l.top + (lay.items.yTop - 1 - y) / std::max<LONG>(1, itemHeight(hwnd, l));
    return i;
}

// Single selection: selects item i (deselecting the other) or nothing (-1). Multiple: sets item
// i's state. Sends LN_SELECT when anything changed.
bool select(HWND hwnd, List &l, LONG i, bool on)
{
    bool changed = false;
    if (!multiple(hwnd)) {
        for (LONG k = 0; k < count(l); ++k) {
            // Walking through all items clears the old selection in the same pass that sets the
            // new one; with i = -1 no item is wanted and all are cleared.
            const bool want = on && k == i;
            if (l.items[static_cast<size_t>(k)].selected != want) {
                l.items[static_cast<size_t>(k)].selected = want;
                changed = true;
            }
        }
    } else if (valid(l, i) && l.items[static_cast<size_t>(i)].selected != on) {
        l.items[static_cast<size_t>(i)].selected = on;
        changed = true;
    } else if (i == LIT_NONE && !on) {
        // With multiple selection, LIT_NONE with on false clears every item and still sends one
        // LN_SELECT at most.
        for (Item &item : l.items)
            if (item.selected) {
                item.selected = false;
                changed = true;
            }
    }
    // Set before the notification, so an owner that asks for LIT_CURSOR during LN_SELECT gets the
    // new item.
    if (valid(l, i) && on) l.cursor = i;
    if (changed) {
        repaint(hwnd);
        notifyOwner(hwnd, LN_SELECT);
    }
    return changed;
}

void moveCursor(HWND hwnd, List &l, LONG to)
{
    if (l.items.empty()) return;
    // Callers may step past either end; the cursor then stops at the first or last item.
    to = std::clamp<LONG>(to, 0, count(l) - 1);
    l.cursor = to;
    // With single selection the selection goes along with the cursor; with multiple selection only
    // the cursor moves, and the space bar changes the item.
    if (!multiple(hwnd)) select(hwnd, l, to, true);
    // The owner may have shortened the list during LN_SELECT; scrollIntoView ignores an index that
    // is no longer valid.
    scrollIntoView(hwnd, l, to);
    // Needed for multiple selection, where select isn't called and a cursor moving within the view
    // would otherwise not be redrawn.
    repaint(hwnd);
}

// Compares byte by byte. LSS_SUBSTRING is tested before LSS_PREFIX and wins if both are set; with
// neither, the whole text must match.
bool matches(const std::string &item, const char *text, USHORT flags)
{
    const bool cs = (flags & LSS_CASESENSITIVE) != 0;
    auto same = [cs](char a, char b) {
        // The casts keep bytes above 127 from reaching tolower as negative values, which it
        // doesn't accept.
        return cs ? a == b : std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    const size_t n = std::strlen(text);
    if (flags & LSS_SUBSTRING)
        return std::search(item.begin(), item.end(), text, text + n, same) != item.end();
    // The length test comes first so that std::equal can't run past the end of the item.
    if (flags & LSS_PREFIX) return item.size() >= n && std::equal(text, text + n, item.begin(), same);
    return item.size() == n && std::equal(text, text + n, item.begin(), same);
}

// ---- drawing ----

void paintList(HWND hwnd, List &l)
{
    PaintScope paint(hwnd);
    if (!paint) return;
    HPS hps = paint.hps();
    const bool disabled = (styleOf(hwnd) & WS_DISABLED) != 0;
    const uint32_t back = controlColor(hwnd, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, SYSCLR_ENTRYFIELD);
    const uint32_t fore = disabled ? gpi::colorToRgb(SYSCLR_BUTTONDARK)
                                   : controlColor(hwnd, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX, SYSCLR_WINDOWTEXT);
    const uint32_t hiBack =
        controlColor(hwnd, PP_HILITEBACKGROUNDCOLOR, PP_HILITEBACKGROUNDCOLORINDEX, SYSCLR_HILITEBACKGROUND);
    const uint32_t hiFore =
        controlColor(hwnd, PP_HILITEFOREGROUNDCOLOR, PP_HILITEFOREGROUNDCOLORINDEX, SYSCLR_HILITEFOREGROUND);
    fillRgb(hps, drawSunkenField(hps, paint.rect()), back);
    const Layout lay = layout(hwnd);
    const LONG h = std::max<LONG>(1, itemHeight(hwnd, l));
    const bool focused = hasFocus(hwnd);
    LONG y = lay.items.yTop;
    // Goes on while any pel of a row is in view, so the last row may be drawn in part, unlike the
    // whole rows that pageSize counts.
    for (LONG i = l.top; i < count(l) && y > lay.items.yBottom; ++i, y -= h) {
        const Item &item = l.items[static_cast<size_t>(i)];
        // Cut off at the lower edge of the items, so the highlight of a partial row stays off the
        // border.
        RECTL row{lay.items.xLeft, std::max(lay.items.yBottom, y - h), lay.items.xRight, y};
        if (item.selected) fillRgb(hps, row, hiBack);
        // Keeps the full row height even for a cut-off row, so DT_VCENTER puts its text at the
        // same place as in a whole row.
        RECTL text{row.xLeft + 2, y - h, row.xRight - 1, y};
        if (!item.text.empty())
            WinDrawText(hps, static_cast<LONG>(item.text.size()), const_cast<PCH>(item.text.data()), &text,
                        static_cast<LONG>(item.selected ? hiFore : fore), 0, DT_LEFT | DT_VCENTER);
        if (focused && i == l.cursor) drawFocusRect(hps, row, item.selected ? hiFore : fore);
    }
    // An empty list has no cursor item, so the focus is shown where its first item would be.
    if (focused && l.items.empty()) drawFocusRect(hps, RECTL{lay.items.xLeft, lay.items.yTop - h, lay.items.xRight, lay.items.yTop}, fore);

    // The scroll bar: arrows, and the thumb when not everything is in view.
    const RECTL thumb = thumbRect(hwnd, l, lay);
    // A disabled list box, or one with all items in view, shows grey arrows and no thumb.
    const bool scrolls = thumb.yTop > thumb.yBottom && !disabled;
    fillRgb(hps, lay.shaft, 0xE0E0E0);
    const uint32_t ink = gpi::colorToRgb(SYSCLR_WINDOWTEXT), grey = gpi::colorToRgb(SYSCLR_BUTTONDARK);
    // The held arrow is drawn pressed, and an arrow turns grey at the end of its direction.
    drawArrow(hps, drawButtonFace(hps, lay.up, l.drag == Drag::LineUp), Arrow::Up, scrolls && l.top > 0 ? ink : grey, 4);
    drawArrow(hps, drawButtonFace(hps, lay.down, l.drag == Drag::LineDown), Arrow::Down,
              scrolls && l.top < maxTop(hwnd, l) ? ink : grey, 4);
    if (scrolls) drawButtonFace(hps, thumb, false);
}

// ---- input ----

// One step of a held arrow or shaft; false when the step is over (the thumb reached the pointer).
void repeatStep(HWND hwnd, List &l)
{
    // buttonDown runs the first step and WM_TIMER the later ones. setTop clamps, so a step at
    // either end changes nothing.
    const LONG page = pageSize(hwnd, l);
    switch (l.drag) {
    case Drag::LineUp: setTop(hwnd, l, l.top - 1); break;
    case Drag::LineDown: setTop(hwnd, l, l.top + 1); break;
    case Drag::PageUp:
        // Pages only while the pointer is still above the thumb; without the test the thumb would
        // run on past it. The timer keeps running, so paging resumes if mouseMove takes the
        // pointer further up.
        if (thumbRect(hwnd, l, layout(hwnd)).yTop <= l.pointerY) setTop(hwnd, l, l.top - page);
        break;
    case Drag::PageDown:
        if (thumbRect(hwnd, l, layout(hwnd)).yBottom > l.pointerY) setTop(hwnd, l, l.top + page);
        break;
    default: break;
    }
}

void endDrag(HWND hwnd, List &l)
{
    // Also reached with no drag, from a plain button release or a loss of focus; then there is no
    // timer or capture to undo.
    if (l.drag == Drag::None) return;
    l.drag = Drag::None;
    WinStopTimer(WinQueryAnchorBlock(hwnd), hwnd, TID_SCROLL);
    // Releases the capture only if this window still has it, so that another window's isn't taken
    // away.
    if (WinQueryCapture(HWND_DESKTOP) == hwnd) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    repaint(hwnd);
}

void buttonDown(HWND hwnd, List &l, LONG x, LONG y, bool dbl)
{
    if (!hasFocus(hwnd)) WinSetFocus(HWND_DESKTOP, hwnd);
    const Layout lay = layout(hwnd);
    if (inRect(lay.bar, x, y)) {
        const RECTL thumb = thumbRect(hwnd, l, lay);
        // No thumb means nothing to scroll; the click starts no drag.
        if (thumb.yTop <= thumb.yBottom) return;
        // The arrows must be tested first: they also lie above and below the thumb, and the y
        // tests alone would take them for the shaft.
        if (inRect(lay.up, x, y)) l.drag = Drag::LineUp;
        else if (inRect(lay.down, x, y)) l.drag = Drag::LineDown;
        else if (y >= thumb.yTop) l.drag = Drag::PageUp;
        else if (y < thumb.yBottom) l.drag = Drag::PageDown;
        else {
            l.drag = Drag::Thumb;
            // The distance from the thumb's top edge down to the pointer; keeping it constant
            // stops the thumb from jumping when the drag starts.
            l.thumbGrab = thumb.yTop - y;
        }
        // Must be set before repeatStep, which compares it with the thumb.
        l.pointerY = y;
        WinSetCapture(HWND_DESKTOP, hwnd);
        if (l.drag != Drag::Thumb) {
            // The first step happens at once; a held button repeats only after the longer delay.
            repeatStep(hwnd, l);
            WinStartTimer(WinQueryAnchorBlock(hwnd), hwnd, TID_SCROLL, kRepeatDelayMs);
        }
        repaint(hwnd);
        return;
    }
    const LONG i = itemAtY(hwnd, l, y);
    // A click below the last item leaves the selection as it is.
    if (!valid(l, i)) return;
    if (multiple(hwnd)) {
        l.cursor = i;
        // A click toggles the item, but a double click always selects it: its first press may just
        // have deselected the item, and LN_ENTER should find it selected.
        select(hwnd, l, i, dbl || !l.items[static_cast<size_t>(i)].selected);
        repaint(hwnd);
    } else {
        select(hwnd, l, i, true);
        l.drag = Drag::Items;
        WinSetCapture(HWND_DESKTOP, hwnd);
    }
    // Sent after the selection is set, so the owner can query the item it is about.
    if (dbl) notifyOwner(hwnd, LN_ENTER);
}

void mouseMove(HWND hwnd, List &l, LONG y)
{
    l.pointerY = y;
    if (l.drag == Drag::Items) {
        // The selection follows the pointer, scrolling the list when it leaves it.
        const Layout lay = layout(hwnd);
        LONG i = itemAtY(hwnd, l, y);
        // Below the items, however far, takes just the next item after the page, so each move
        // scrolls by one: with top 3 and a page of 6, item 9 brings top to 4.
        if (y < lay.items.yBottom) i = std::min(count(l) - 1, l.top + pageSize(hwnd, l));
        // The pointer is above a list that is already at its top.
        if (i < 0 || l.items.empty()) return;
        i = std::min(i, count(l) - 1);
        // Skips moves within the same item, which would select and scroll for nothing.
        if (i != l.cursor || !l.items[static_cast<size_t>(i)].selected) {
            select(hwnd, l, i, true);
            scrollIntoView(hwnd, l, i);
        }
    } else if (l.drag == Drag::Thumb) {
        const Layout lay = layout(hwnd);
        const RECTL thumb = thumbRect(hwnd, l, lay);
        const LONG travel = (lay.shaft.yTop - lay.shaft.yBottom) - (thumb.yTop - thumb.yBottom);
        if (travel <= 0) return;
        // The reverse of thumbRect: y + thumbGrab is where the thumb's top edge should be, and
        // offset is its distance from the top of the shaft.
        const LONG offset = std::clamp<LONG>(lay.shaft.yTop - (y + l.thumbGrab), 0, travel);
        // Adding half of travel rounds to the nearest index. With travel 75 and maxTop 15, offset
        // 12 gives 2 and offset 13 gives 3.
        setTop(hwnd, l, (offset * maxTop(hwnd, l) + travel / 2) / travel);
    }
}

bool handleChar(HWND hwnd, List &l, MPARAM mp1, MPARAM mp2)
{
    // A result of false passes the key on to WinDefWindowProc; true ends its handling here.
    const USHORT fs = SHORT1FROMMP(mp1);
    if (fs & KC_KEYUP) return false;
    if (fs & KC_ALT) return false;
    const USHORT vk = (fs & KC_VIRTUALKEY) ? SHORT2FROMMP(mp2) : 0;
    const LONG page = pageSize(hwnd, l);
    switch (vk) {
    case VK_UP: moveCursor(hwnd, l, l.cursor - 1); return true;
    case VK_DOWN: moveCursor(hwnd, l, l.cursor + 1); return true;
    // One item less than a page, so one stays in view as a link: a page of 6 moves by 5. A page of
    // 1 still has to move by 1.
    case VK_PAGEUP: moveCursor(hwnd, l, l.cursor - (page > 1 ? page - 1 : 1)); return true;
    case VK_PAGEDOWN: moveCursor(hwnd, l, l.cursor + (page > 1 ? page - 1 : 1)); return true;
    case VK_HOME: moveCursor(hwnd, l, 0); return true;
    case VK_END: moveCursor(hwnd, l, count(l) - 1); return true;
    case VK_SPACE:
        if (valid(l, l.cursor))
            select(hwnd, l, l.cursor, multiple(hwnd) ? !l.items[static_cast<size_t>(l.cursor)].selected : true);
        return true;
    case VK_NEWLINE:
    case VK_ENTER:
        // LN_ENTER, and the key goes on to the dialog, whose default button it presses.
        notifyOwner(hwnd, LN_ENTER);
        return false;
    default: break;
    }
    // Other virtual keys, and characters typed with Ctrl, are not for the search.
    if (vk || !(fs & KC_CHAR) || (fs & KC_CTRL)) return false;
    // A letter goes to the next item that starts with it.
    const int c = std::tolower(SHORT1FROMMP(mp2) & 0xFF);
    if (c <= ' ') return false;
    // Starts after the cursor and comes to the cursor's own item last, so pressing a letter again
    // steps through its items. With 5 items and the cursor at 3 the order is 4, 0, 1, 2, 3. An
    // empty list never reaches the division by count.
    for (LONG k = 1; k <= count(l); ++k) {
        const LONG i = (l.cursor + k) % count(l);
        const std::string &t = l.items[static_cast<size_t>(i)].text;
        if (!t.empty() && std::tolower(static_cast<unsigned char>(t[0])) == c) {
            moveCursor(hwnd, l, i);
            break;
        }
    }
    // The letter counts as used even if no item starts with it.
    return true;
}

// ---- messages ----

LONG insertItem(HWND hwnd, List &l, SHORT where, const char *text)
{
    Item item;
    item.text = text ? text : "";
    LONG at = where;
    // A binary search, so the place is right only if the items are already sorted in the same
    // direction.
    if (where == LIT_SORTASCENDING || where == LIT_SORTDESCENDING) {
        const bool ascending = where == LIT_SORTASCENDING;
        // After the items that sort before it or equal to it, so equal items keep their order.
        at = 0;
        for (LONG hi = count(l); at < hi;) {
            const LONG mid = (at + hi) / 2;
            const ULONG cmp = WinCompareStrings(0, 0, 0, const_cast<PSZ>(l.items[static_cast<size_t>(mid)].text.c_str()),
                                                const_cast<PSZ>(item.text.c_str()), 0);
            // Equal counts as before. Inserting B into A, B, B, D ascending tests index 2, then 3,
            // and ends at 3.
            const bool before = ascending ? cmp != WCS_GT : cmp != WCS_LT;
            if (before) at = mid + 1;
            else hi = mid;
        }
    } else if (where == LIT_END || where >= count(l)) {
        // An index past the end appends instead of failing.
        at = count(l);
    } else if (where < 0) {
        // A negative value left over here is none of the LIT_ codes handled above.
        return LIT_ERROR;
    }
    l.items.insert(l.items.begin() + at, std::move(item));
    // Keeps the cursor on its item when one goes in at or before it: cursor 2 becomes 3 after an
    // insert at 1. The first item of an empty list leaves it at 0.
    if (count(l) > 1 && at <= l.cursor) ++l.cursor;
    // Keeps the same items in view. An insert exactly at top doesn't shift it, so the new item
    // shows as the first row.
    if (at < l.top) ++l.top;
    repaint(hwnd);
    return at;
}

LONG deleteItem(HWND hwnd, List &l, LONG i)
{
    if (!valid(l, i)) return LIT_ERROR;
    l.items.erase(l.items.begin() + i);
    // The cursor follows its item when an earlier one goes. If its own item goes, the next one
    // takes its place, or the previous one at the end: deleting item 2 of 3 under the cursor moves
    // it to 1.
    if (l.cursor > i || l.cursor >= count(l)) l.cursor = std::max<LONG>(0, l.cursor - 1);
    if (l.top > i) --l.top;
    // With fewer items maxTop may be lower; without this the view could end in blank rows.
    l.top = std::clamp<LONG>(l.top, 0, maxTop(hwnd, l));
    repaint(hwnd);
    // The caller gets the number of items left, not an index.
    return count(l);
}

LONG querySelection(HWND hwnd, const List &l, SHORT start)
{
    // Single selection ignores start, since at most one item is selected.
    if (!multiple(hwnd) || start == LIT_FIRST) {
        for (LONG i = 0; i < count(l); ++i)
            if (l.items[static_cast<size_t>(i)].selected) return i;
        return LIT_NONE;
    }
    // Reports the cursor's item whether it is selected or not.
    if (start == LIT_CURSOR) return l.items.empty() ? LIT_NONE : l.cursor;
    // Starts after start, so a program can walk through the selected items by passing back each
    // result until LIT_NONE.
    for (LONG i = start + 1; i < count(l); ++i)
        if (i >= 0 && l.items[static_cast<size_t>(i)].selected) return i;
    return LIT_NONE;
}

LONG search(const List &l, USHORT flags, SHORT start, const char *text)
{
    if (!text) return LIT_ERROR;
    if (l.items.empty()) return LIT_NONE;
    if (start != LIT_FIRST && !valid(l, start)) return LIT_ERROR;
    // The item at start is looked at last, after the wrap: with 5 items and start 2 the order is
    // 3, 4, 0, 1, 2. Repeated searches thus move on from hit to hit.
    const LONG from = start == LIT_FIRST ? 0 : start + 1;
    for (LONG k = 0; k < count(l); ++k) {
        const LONG i = (from + k) % count(l);
        if (matches(l.items[static_cast<size_t>(i)].text, text, flags)) return i;
    }
    return LIT_NONE;
}

} // namespace

// WC_LISTBOX (see win/classes.h).
MRESULT EXPENTRY listBoxWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    StateScope<List> scope(hwnd); // the state stays while this call runs, whatever the owner does
    List *l = scope.get();
    if (msg == WM_CREATE) {
        l = createState<List>(hwnd);
        // TRUE from WM_CREATE stops the window from being created.
        if (!l) return MRFROMLONG(TRUE);
        // Unless LS_NOADJUSTPOS, the list box shrinks to show whole items, its top edge kept.
        SWP swp;
        if (!(styleOf(hwnd) & LS_NOADJUSTPOS) && WinQueryWindowPos(hwnd, &swp)) {
            const LONG h = itemHeight(hwnd, *l);
            const LONG rows = std::max<LONG>(1, (swp.cy - 2 * kBorder) / std::max<LONG>(1, h));
            const LONG cy = rows * h + 2 * kBorder;
            // y is the lower edge, so it rises by the height taken away. A box 110 high with items
            // of 16 holds 6 rows, becomes 100 high and moves up by 10. One too low for a single
            // row keeps its size.
            if (cy < swp.cy)
                WinSetWindowPos(hwnd, NULLHANDLE, swp.x, swp.y + (swp.cy - cy), swp.cx, cy,
                                SWP_MOVE | SWP_SIZE | SWP_NOADJUST);
        }
        return 0;
    }
    if (msg == WM_DESTROY) {
        // Stopped before the state goes, as the timer belongs to the window and its ticks need the
        // state.
        WinStopTimer(WinQueryAnchorBlock(hwnd), hwnd, TID_SCROLL);
        destroyState<List>(hwnd);
        return 0;
    }
    // Covers messages that come before WM_CREATE has made the state or after WM_DESTROY has
    // removed it.
    if (!l) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case WM_PAINT:
        paintList(hwnd, *l);
        return 0;
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
        if (WinIsWindowEnabled(hwnd)) buttonDown(hwnd, *l, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1), msg == WM_BUTTON1DBLCLK);
        return MRFROMLONG(TRUE);
    case WM_MOUSEMOVE:
        if (l->drag != Drag::None) mouseMove(hwnd, *l, SHORT2FROMMP(mp1));
        return MRFROMLONG(TRUE);
    case WM_BUTTON1UP:
        endDrag(hwnd, *l);
        return MRFROMLONG(TRUE);
    case WM_TIMER:
        if (SHORT1FROMMP(mp1) != TID_SCROLL) return WinDefWindowProc(hwnd, msg, mp1, mp2);
        // A tick that was still due when the drag ended, or when one without repeats began.
        if (l->drag == Drag::None || l->drag == Drag::Items || l->drag == Drag::Thumb) {
            WinStopTimer(WinQueryAnchorBlock(hwnd), hwnd, TID_SCROLL);
            return 0;
        }
        repeatStep(hwnd, *l);
        // Restarting the same timer id replaces the longer first delay.
        WinStartTimer(WinQueryAnchorBlock(hwnd), hwnd, TID_SCROLL, kRepeatMs);
        return 0;
    case WM_VSCROLL: // the mouse wheel, or a program scrolling the list
        if (!WinIsWindowEnabled(hwnd)) return 0;
        switch (SHORT2FROMMP(mp2)) {
        case SB_LINEUP: setTop(hwnd, *l, l->top - 1); break;
        case SB_LINEDOWN: setTop(hwnd, *l, l->top + 1); break;
        case SB_PAGEUP: setTop(hwnd, *l, l->top - pageSize(hwnd, *l)); break;
        case SB_PAGEDOWN: setTop(hwnd, *l, l->top + pageSize(hwnd, *l)); break;
        case SB_SLIDERTRACK:
        case SB_SLIDERPOSITION: setTop(hwnd, *l, SHORT1FROMMP(mp2)); break;
        default: break;
        }
        return 0;
    case WM_CHAR:
        if (WinIsWindowEnabled(hwnd) && handleChar(hwnd, *l, mp1, mp2)) return MRFROMLONG(TRUE);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_SETFOCUS:
        // Losing the focus during a drag must end it, or the timer and the capture would stay on.
        if (!SHORT1FROMMP(mp2)) endDrag(hwnd, *l);
        repaint(hwnd);
        notifyOwner(hwnd, SHORT1FROMMP(mp2) ? LN_SETFOCUS : LN_KILLFOCUS);
        return 0;
    case WM_SIZE:
        // A taller window has a longer page and so a lower maxTop.
        l->top = std::clamp<LONG>(l->top, 0, maxTop(hwnd, *l));
        repaint(hwnd);
        return 0;
    case WM_ENABLE:
        repaint(hwnd);
        return 0;
    case WM_PRESPARAMCHANGED:
        // Must come before the clamp, which measures the font through maxTop and pageSize; it
        // makes even a font of the same name be measured again.
        l->heightFont.clear();
        l->top = std::clamp<LONG>(l->top, 0, maxTop(hwnd, *l));
        repaint(hwnd);
        return 0;
    case WM_QUERYDLGCODE:
        return 0;
    case LM_QUERYITEMCOUNT:
        return MRFROMLONG(count(*l));
    case LM_INSERTITEM:
        return MRFROMLONG(insertItem(hwnd, *l, SHORT1FROMMP(mp1), static_cast<const char *>(PVOIDFROMMP(mp2))));
    case LM_DELETEITEM:
        return MRFROMLONG(deleteItem(hwnd, *l, SHORT1FROMMP(mp1)));
    case LM_DELETEALL:
        l->items.clear();
        l->top = l->cursor = 0;
        repaint(hwnd);
        return MRFROMLONG(TRUE);
    case LM_SELECTITEM: {
        // Kept as a signed SHORT so that the negative LIT_NONE compares equal below.
        const SHORT i = SHORT1FROMMP(mp1);
        const bool on = SHORT1FROMMP(mp2) != 0;
        if (i == LIT_NONE && !on) {
            // Both modes end with nothing selected; LN_SELECT goes out only if something was.
            select(hwnd, *l, multiple(hwnd) ? LIT_NONE : -1, false);
            return MRFROMLONG(TRUE);
        }
        if (!valid(*l, i)) return MRFROMLONG(FALSE);
        select(hwnd, *l, i, on);
        if (on) scrollIntoView(hwnd, *l, i);
        return MRFROMLONG(TRUE);
    }
    case LM_QUERYSELECTION:
        return MRFROMLONG(querySelection(hwnd, *l, SHORT1FROMMP(mp1)));
    case LM_SETITEMTEXT: {
        const SHORT i = SHORT1FROMMP(mp1);
        const char *text = static_cast<const char *>(PVOIDFROMMP(mp2));
        if (!valid(*l, i) || !text) return MRFROMLONG(FALSE);
        l->items[static_cast<size_t>(i)].text = text;
        repaint(hwnd);
        return MRFROMLONG(TRUE);
    }
    case LM_QUERYITEMTEXTLENGTH: {
        const SHORT i = SHORT1FROMMP(mp1);
        return MRFROMLONG(valid(*l, i) ? static_cast<LONG>(l->items[static_cast<size_t>(i)].text.size()) : LIT_ERROR);
    }
    case LM_QUERYITEMTEXT: {
        const SHORT i = SHORT1FROMMP(mp1);
        const SHORT room = SHORT2FROMMP(mp1);
        char *buf = static_cast<char *>(PVOIDFROMMP(mp2));
        if (!buf || room <= 0) return 0;
        // Done before the index is checked, so a bad index leaves an empty string in the buffer.
        buf[0] = '\0';
        if (!valid(*l, i)) return 0;
        const std::string &t = l->items[static_cast<size_t>(i)].text;
        // room includes the closing zero: with room 5, "Monday" is copied as "Mond" and 4 is
        // returned.
        const size_t n = std::min<size_t>(t.size(), static_cast<size_t>(room - 1));
        t.copy(buf, n);
        buf[n] = '\0';
        return MRFROMLONG(static_cast<LONG>(n));
    }
    case LM_SETITEMHANDLE: {
        const SHORT i = SHORT1FROMMP(mp1);
        if (!valid(*l, i)) return MRFROMLONG(FALSE);
        l->items[static_cast<size_t>(i)].handle = LONGFROMMP(mp2);
        return MRFROMLONG(TRUE);
    }
    case LM_QUERYITEMHANDLE: {
        const SHORT i = SHORT1FROMMP(mp1);
        return MRFROMLONG(valid(*l, i) ? l->items[static_cast<size_t>(i)].handle : 0);
    }
    case LM_SEARCHSTRING:
        return MRFROMLONG(search(*l, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1), static_cast<const char *>(PVOIDFROMMP(mp2))));
    case LM_SETTOPINDEX:
        if (!valid(*l, SHORT1FROMMP(mp1))) return MRFROMLONG(FALSE);
        // The item needn't end up on top, as setTop clamps: of 20 items with a page of 6, index 18
        // gives top 14.
        setTop(hwnd, *l, SHORT1FROMMP(mp1));
        return MRFROMLONG(TRUE);
    case LM_QUERYTOPINDEX:
        return MRFROMLONG(l->items.empty() ? LIT_NONE : l->top);
    case LM_SETITEMHEIGHT:
        if (LONGFROMMP(mp1) <= 0) return MRFROMLONG(FALSE);
        // From now on itemHeight ignores the font, and since 0 is refused above, there is no
        // message that goes back to it. The page changes with the height, hence the clamp.
        l->itemHeight = LONGFROMMP(mp1);
        l->top = std::clamp<LONG>(l->top, 0, maxTop(hwnd, *l));
        repaint(hwnd);
        return MRFROMLONG(TRUE);
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pmx::controls
