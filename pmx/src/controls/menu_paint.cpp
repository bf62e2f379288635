// menu_paint.cpp - drawing menu windows the way PM draws them.
//
// Pale grey pop-ups with a raised frame, a dark highlight bar with white text
// for the selected item, etched separators, check marks, cascade arrows,
// greyed disabled items and underlined mnemonics; action bars as a row of
// items; the title button (system menu) as a raised button with a bar.
#include "controls/menu.h"

#include "gpi/text.h"

#include <algorithm>

namespace pmx::controls::menu {

namespace {

// Leaves the colour and current position of the presentation space changed, so code that draws
// without this helper must set its own.
void line(HPS hps, LONG color, LONG x0, LONG y0, LONG x1, LONG y1)
{
    GpiSetColor(hps, color);
    POINTL a{x0, y0}, b{x1, y1};
    GpiMove(hps, &a);
    GpiLine(hps, &b);
}

void fill(HPS hps, RECTL r, LONG color)
{
    if (r.xRight > r.xLeft && r.yTop > r.yBottom) WinFillRect(hps, &r, color);
}

// A raised (or, pressed, sunken) 3D edge just inside r.
void edge(HPS hps, const RECTL &r, bool sunken)
{
    // Light falls from the top left; exchanging the two colours is all that turns a raised edge
    // into a sunken one.
    const LONG light = sunken ? SYSCLR_BUTTONDARK : SYSCLR_BUTTONLIGHT;
    const LONG dark = sunken ? SYSCLR_BUTTONLIGHT : SYSCLR_BUTTONDARK;
    line(hps, light, r.xLeft, r.yBottom, r.xLeft, r.yTop - 1);
    line(hps, light, r.xLeft, r.yTop - 1, r.xRight - 1, r.yTop - 1);
    // The dark strokes leave out the bottom left and top right corner pixels, which belong to the
    // light strokes drawn before them.
    line(hps, dark, r.xLeft + 1, r.yBottom, r.xRight - 1, r.yBottom);
    line(hps, dark, r.xRight - 1, r.yBottom, r.xRight - 1, r.yTop - 2);
}

void checkMark(HPS hps, LONG color, LONG x, LONG midY)
{
    // The tick is drawn twice, the second time one pixel higher, to make it two pixels thick. With
    // x = 0 and midY = 10 the first pass goes from (3, 10) down to (6, 7) and up to (12, 13).
    for (LONG d = 0; d < 2; ++d) {
        line(hps, color, x + 3, midY + d, x + 6, midY - 3 + d);
        line(hps, color, x + 6, midY - 3 + d, x + 12, midY + 3 + d);
    }
}

void cascadeArrow(HPS hps, LONG color, LONG xRight, LONG midY)
{
    // A small triangle pointing right: vertical strokes getting shorter.
    const LONG x0 = xRight - 11;
    // The strokes reach 3, 2, 1 and 0 pixels above and below midY, so the last one is the tip. All
    // four lie within the arrow column that itemWidth reserves.
    for (LONG i = 0; i < 4; ++i) line(hps, color, x0 + i, midY - 3 + i, x0 + i, midY + 3 - i);
}

void drawText(HPS hps, const std::string &text, RECTL r, LONG fore, LONG back, ULONG align)
{
    // Lets callers pass the empty second half of splitText() without a test of their own.
    if (text.empty()) return;
    // DT_MNEMONIC hides the '~' of the text and underlines the character after it. The rectangle
    // is a copy, so WinDrawText cannot alter the item's own.
    WinDrawText(hps, static_cast<LONG>(text.size()), const_cast<PCH>(text.c_str()), &r, fore, back,
                align | DT_VCENTER | DT_MNEMONIC);
}

void drawPopupItem(HPS hps, const Menu &m, const Item &item)
{
    const RECTL &r = item.rect;
    const LONG midY = (r.yBottom + r.yTop) / 2;
    if (item.style & MIS_SEPARATOR) {
        line(hps, SYSCLR_BUTTONDARK, r.xLeft + 2, midY, r.xRight - 3, midY);
        // The light line lies one pixel below the dark one, which makes the groove look cut into
        // the surface.
        line(hps, SYSCLR_BUTTONLIGHT, r.xLeft + 2, midY - 1, r.xRight - 3, midY - 1);
        return;
    }
    const bool hilite = (item.attribute & MIA_HILITED) != 0;
    const bool disabled = (item.attribute & MIA_DISABLED) != 0;
    const LONG back = hilite ? SYSCLR_MENUHILITEBGND : SYSCLR_MENU;
    LONG fore = hilite ? SYSCLR_MENUHILITE : SYSCLR_MENUTEXT;
    // Comes after the highlight colours so that a disabled item that is highlighted keeps the dark
    // bar but still has greyed text.
    if (disabled) fore = SYSCLR_MENUDISABLEDTEXT;
    fill(hps, r, back);
    if (item.attribute & MIA_FRAMED) {
        // GpiBox takes two opposite corners and draws on both, hence the - 1 on the right and top,
        // which lie outside the rectangle.
        POINTL a{r.xLeft, r.yBottom}, b{r.xRight - 1, r.yTop - 1};
        GpiSetColor(hps, fore);
        GpiMove(hps, &a);
        GpiBox(hps, DRO_OUTLINE, &b, 0, 0);
    }
    if (item.attribute & MIA_CHECKED) checkMark(hps, fore, r.xLeft, midY);
    if (item.style & MIS_SUBMENU) cascadeArrow(hps, fore, r.xRight, midY);
    auto [label, accel] = splitText(item.text);
    // Label and accelerator share one rectangle, aligned to opposite sides. They don't meet
    // because the column is at least as wide as itemWidth() asked, gap included.
    RECTL text{r.xLeft + kCheckColumn, r.yBottom, r.xRight - kArrowColumn, r.yTop};
    drawText(hps, label, text, fore, back, DT_LEFT);
    drawText(hps, accel, text, fore, back, DT_RIGHT);
    (void)m;
}

void drawBarItem(HPS hps, const Item &item)
{
    // On a bar a separator is just empty space, kBarPadding wide, already filled by paint().
    if (item.style & MIS_SEPARATOR) return;
    const bool hilite = (item.attribute & MIA_HILITED) != 0;
    const LONG back = hilite ? SYSCLR_MENUHILITEBGND : SYSCLR_MENU;
    LONG fore = hilite ? SYSCLR_MENUHILITE : SYSCLR_MENUTEXT;
    if (item.attribute & MIA_DISABLED) fore = SYSCLR_MENUDISABLEDTEXT;
    fill(hps, item.rect, back);
    drawText(hps, splitText(item.text).first, item.rect, fore, back, DT_CENTER); // no accelerator text on a bar
}

void drawTitleButton(HPS hps, const Menu &m, const RECTL &win)
{
    // The first item's highlight doubles as the pressed state; a button without items is drawn
    // raised.
    const bool pressed = !m.items.empty() && (m.items[0].attribute & MIA_HILITED);
    fill(hps, win, SYSCLR_BUTTONMIDDLE);
    edge(hps, win, pressed);
    // The system-menu symbol: a short raised bar across the middle.
    const LONG w = win.xRight - win.xLeft, h = win.yTop - win.yBottom;
    // A 20 by 20 window gives a bar 10 wide and 3 high at (5, 8). When pressed it moves one pixel
    // right and down, to (6, 7), along with the sunken edge.
    const LONG barW = std::max<LONG>(w / 2, 4), barH = std::max<LONG>(h / 6, 2);
    const LONG x = win.xLeft + (w - barW) / 2 + (pressed ? 1 : 0);
    const LONG y = win.yBottom + (h - barH) / 2 - (pressed ? 1 : 0);
    fill(hps, RECTL{x, y, x + barW, y + barH}, SYSCLR_BUTTONLIGHT);
    line(hps, SYSCLR_BUTTONDARK, x, y - 1, x + barW, y - 1);
    line(hps, SYSCLR_BUTTONDARK, x + barW, y - 1, x + barW, y + barH - 1);
}

} // namespace

void paint(Menu &m, HPS hps, const RECTL &update)
{
    // Drawing reads the rectangles that layout() stores, so they must be current before any item
    // is drawn.
    if (m.dirty) layout(m);
    RECTL win{};
    WinQueryWindowRect(m.hwnd, &win);
    // Must be the font layout() measured with, or the texts would not fit their rectangles.
    gpi::selectFontNameSize(hps, fontOf(m.hwnd).c_str());
    if (m.style & MS_TITLEBUTTON) {
        drawTitleButton(hps, m, win);
        return;
    }
    if (m.style & MS_ACTIONBAR) {
        // Fills the whole window, since the items may end well before its right edge.
        fill(hps, win, SYSCLR_MENU);
        for (const Item &item : m.items) drawBarItem(hps, item);
        return;
    }
    fill(hps, update, SYSCLR_MENU);
    // The frame: black outline at the bottom and right, a raised inner edge.
    line(hps, CLR_BLACK, win.xLeft, win.yBottom, win.xRight - 1, win.yBottom);
    line(hps, CLR_BLACK, win.xRight - 1, win.yBottom, win.xRight - 1, win.yTop - 1);
    // One pixel smaller at the bottom and right, so the raised edge doesn't paint over the black
    // outline.
    edge(hps, RECTL{win.xLeft, win.yBottom + 1, win.xRight - 1, win.yTop}, false);
    for (size_t i = 0; i < m.items.size(); ++i) {
        const Item &item = m.items[i];
        if (i > 0 && (item.style & MIS_BREAKSEPARATOR)) {
            // layoutPopup leaves a gap of kBreakSeparator before this column; the line pair stands
            // in the middle of it, one pixel dark and one light.
            const LONG x = item.rect.xLeft - kBreakSeparator / 2;
            line(hps, SYSCLR_BUTTONDARK, x - 1, win.yBottom + kBorder, x - 1, win.yTop - kBorder - 1);
            line(hps, SYSCLR_BUTTONLIGHT, x, win.yBottom + kBorder, x, win.yTop - kBorder - 1);
        }
        drawPopupItem(hps, m, item);
    }
}

void redraw(Menu &m, SHORT index)
{
    // With no valid index, or with rectangles that are out of date, the item's area is unknown and
    // the whole window is invalidated.
    if (index < 0 || static_cast<size_t>(index) >= m.items.size() || m.dirty) {
        WinInvalidateRect(m.hwnd, nullptr, FALSE);
        return;
    }
    RECTL r = m.items[static_cast<size_t>(index)].rect;
    WinInvalidateRect(m.hwnd, &r, FALSE);
}

} // namespace pmx::controls::menu
