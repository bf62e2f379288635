// notebook.cpp - the notebook class WC_NOTEBOOK ("#40"): a book of pages drawn with a solid
// binding on the left, back pages at the bottom right and major tabs on the right, a status line
// and two page buttons under the page. Each page may carry a window (BKM_SETPAGEWINDOWHWND),
// which becomes a child of the notebook and is shown, sized to the page area with
// BKA_AUTOPAGESIZE, while its page is on top. Pages are turned by a click on a tab or a page
// button, by the arrow keys on the tabs, Alt+PgUp/Alt+PgDn and the tabs' mnemonics; Tab moves
// the focus from the tabs into the page. The owner hears BKN_PAGESELECTEDPENDING (which can
// refuse the turn) and BKN_PAGESELECTED.
#include <os2.h>

#include "controls/control_draw.h"
#include "controls/parts.h"
#include "gpi/color.h"
#include "gpi/fonts.h"
#include "res/resources.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace pmx::controls {

namespace {

constexpr LONG kBinding = 5;    // the solid binding at the left edge
constexpr LONG kBackPages = 6;  // the edges of the pages behind, below and right of the top page
constexpr LONG kMargin = 4;     // around the page area inside the page

// One page of the book. The window is only referred to: the same handle may stand in several
// pages, and it may stop being a window while the page still holds it.
struct Page {
    ULONG id = 0;
    USHORT style = 0; // BKA_MAJOR, BKA_MINOR, BKA_STATUSTEXTON, BKA_AUTOPAGESIZE
    HWND hwnd = NULLHANDLE;
    ULONG data = 0;
    std::string tab, status;
};

// The state of one notebook window. Pages are named by id, not by index or pointer, because
// inserting and deleting shifts the vector.
struct Book : ControlState {
    std::vector<Page> pages;
    // Ids start at 1 so that 0 can mean "no page" in top, in return values and in the notices to
    // the owner.
    ULONG nextId = 1;
    ULONG top = 0;         // the page on top, 0 for none
    // A size of 0 is kept apart from -1: it hides the tabs, while -1 asks layoutOf for a size from
    // the font.
    LONG tabCx = -1, tabCy = -1;     // major tabs; -1: from the font
    LONG buttonCx = -1, buttonCy = -1;
    int pressedButton = 0; // -1 / +1 while a page button is held
};

Book *bookOf(HWND hwnd) { return controlState<Book>(hwnd); }
ULONG styleOf(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE); }
bool hasFocus(HWND hwnd) { return WinQueryFocus(HWND_DESKTOP) == hwnd; }

// The pointer holds only until pages changes. Look the page up again after anything that sends a
// message to the owner, who may insert or delete pages.
Page *pageById(Book &b, ULONG id)
{
    for (Page &p : b.pages)
        if (p.id == id) return &p;
    return nullptr;
}
long indexOf(const Book &b, ULONG id)
{
    for (size_t i = 0; i < b.pages.size(); ++i)
        if (b.pages[i].id == id) return static_cast<long>(i);
    return -1;
}
bool isMajor(const Page &p) { return (p.style & BKA_MAJOR) != 0; }

LONG lineHeightOf(HWND hwnd) { return gpi::lineHeight(controlFont(hwnd).c_str()); }

// Where the parts of the notebook are, in window coordinates.
struct Layout {
    // Rectangles are given as left, bottom, right, top, with y growing upwards. area is the part
    // of page that is left for the page's own window.
    RECTL window{}, page{}, area{}, status{}, prev{}, next{};
    LONG tabsLeft = 0, tabCx = 0, tabCy = 0;
};

// Computed afresh on each call, so painting, hit testing and page placing agree. For a 300 by 200
// window at the origin, 60 pel tabs and a line height of 16: page is 5,6,234,200, next
// 208,10,230,32, prev 186,10,208,32, status 9,10,182,32 and area 9,36,230,196.
Layout layoutOf(HWND hwnd, const Book &b)
{
    Layout l;
    WinQueryWindowRect(hwnd, &l.window);
    const LONG lh = lineHeightOf(hwnd);
    l.tabCx = b.tabCx >= 0 ? b.tabCx : gpi::textWidth(controlFont(hwnd).c_str(), "MMMMMMM") + 8;
    l.tabCy = b.tabCy >= 0 ? b.tabCy : lh + 8;
    const LONG right = l.window.xRight - l.tabCx - kBackPages;
    // In a window narrower than its tabs and binding the page keeps a width of one pel instead of
    // turning inside out.
    l.page = RECTL{l.window.xLeft + kBinding, l.window.yBottom + kBackPages, std::max(l.window.xLeft + kBinding + 1, right),
                   l.window.yTop};
    // The gap between page and tabs is where the edges of the back pages show.
    l.tabsLeft = l.page.xRight + kBackPages;
    // Unlike the tabs, page buttons cannot be hidden: a width or height of 0 falls back to the
    // font size just as -1 does.
    const LONG bcx = b.buttonCx > 0 ? b.buttonCx : lh + 6, bcy = b.buttonCy > 0 ? b.buttonCy : lh + 6;
    const LONG rowBottom = l.page.yBottom + kMargin;
    l.next = RECTL{l.page.xRight - kMargin - bcx, rowBottom, l.page.xRight - kMargin, rowBottom + bcy};
    l.prev = RECTL{l.next.xLeft - bcx, rowBottom, l.next.xLeft, rowBottom + bcy};
    l.status = RECTL{l.page.xLeft + kMargin, rowBottom, l.prev.xLeft - kMargin, rowBottom + bcy};
    l.area = RECTL{l.page.xLeft + kMargin, rowBottom + bcy + kMargin, l.page.xRight - kMargin, l.page.yTop - kMargin};
    // In a very low window the area becomes empty rather than upside down, so an automatically
    // sized page never gets a negative height.
    if (l.area.yTop < l.area.yBottom) l.area.yTop = l.area.yBottom;
    return l;
}

// The major tabs from the top, each with its page index.
std::vector<std::pair<RECTL, size_t>> tabRects(const Book &b, const Layout &l)
{
    std::vector<std::pair<RECTL, size_t>> tabs;
    if (l.tabCx <= 0 || l.tabCy <= 0) return tabs;
    LONG top = l.window.yTop - kMargin;
    for (size_t i = 0; i < b.pages.size(); ++i) {
        // Pages without a major tab take no room, so a tab's place in the list differs from its
        // page index; that is why the index goes along.
        if (!isMajor(b.pages[i])) continue;
        tabs.emplace_back(RECTL{l.tabsLeft, top - l.tabCy, l.window.xRight, top}, i);
        top -= l.tabCy;
    }
    return tabs;
}

// The message is sent, not posted: the owner has handled it before this returns, can write into
// the structure behind mp2, and may have changed the book. Without an owner nothing happens.
void notify(HWND hwnd, USHORT code, MPARAM mp2)
{
    const HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    if (owner) WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(WinQueryWindowUShort(hwnd, QWS_ID), code), mp2);
}

bool focusInside(HWND window)
{
    const HWND focus = WinQueryFocus(HWND_DESKTOP);
    return window && focus && (focus == window || WinIsChild(focus, window));
}

// Puts the top page's window in the page area and shows it.
void showTopPage(HWND hwnd, Book &b)
{
    Page *p = pageById(b, b.top);
    // The page's window may have been destroyed on its own while the page still holds the handle,
    // so the handle is checked before use.
    if (!p || !p->hwnd || !WinIsWindow(NULLHANDLE, p->hwnd)) return;
    const Layout l = layoutOf(hwnd, b);
    ULONG fl = SWP_MOVE | SWP_SHOW | SWP_ZORDER;
    LONG cx = 0, cy = 0;
    // Without BKA_AUTOPAGESIZE the window keeps its own size and only its lower left corner is
    // moved to that of the page area.
    if (p->style & BKA_AUTOPAGESIZE) {
        fl |= SWP_SIZE;
        cx = l.area.xRight - l.area.xLeft;
        cy = l.area.yTop - l.area.yBottom;
    }
    WinSetWindowPos(p->hwnd, HWND_TOP, l.area.xLeft, l.area.yBottom, cx, cy, fl);
}

// Decides by b.top, so a caller that turns the page must set the new top first; otherwise the old
// page would count as on top and its window would stay.
void hidePage(const Book &b, const Page &p)
{
    if (!p.hwnd) return;
    // A window shown on several pages stays while one of them is on top.
    for (const Page &other : b.pages)
        if (other.id == b.top && other.hwnd == p.hwnd) return;
    WinShowWindow(p.hwnd, FALSE);
}

// The single way to turn a page with notices to the owner. Returns TRUE at once, without notices,
// if the page is already on top, and FALSE if it does not exist or the owner refuses.
bool turnTo(HWND hwnd, Book &b, ULONG id)
{
    Page *target = pageById(b, id);
    if (!target) return false;
    if (id == b.top) return true;
    PAGESELECTNOTIFY psn{hwnd, b.top, id};
    notify(hwnd, BKN_PAGESELECTEDPENDING, MPFROMP(&psn));
    // The owner refuses by setting the new id to 0. Another value does not redirect the turn,
    // since the code goes on with id.
    if (psn.ulPageIdNew == 0) return false; // refused by the owner
    if (!pageById(b, id)) return false;     // gone while the owner was asked
    // Looked up only now, because the notice above may have moved the pages in memory.
    Page *old = pageById(b, b.top);
    // Must be asked before the old window is hidden. If the focus was inside, the notebook takes
    // it afterwards, so that the keyboard does not stay with a hidden control.
    const bool focusWasInPage = old && focusInside(old->hwnd);
    const ULONG previous = b.top;
    b.top = id;
    if (old) hidePage(b, *old);
    showTopPage(hwnd, b);
    if (focusWasInPage) WinSetFocus(HWND_DESKTOP, hwnd);
    WinInvalidateRect(hwnd, nullptr, FALSE);
    // b.top already names the new page, so the notice takes the old id from previous.
    PAGESELECTNOTIFY done{hwnd, previous, id};
    notify(hwnd, BKN_PAGESELECTED, MPFROMP(&done));
    return true;
}

// Turns by dir pages (+1 next, -1 previous), or among the major tabs only.
void turnBy(HWND hwnd, Book &b, int dir, bool majorOnly)
{
    long i = indexOf(b, b.top);
    if (i < 0) return;
    // Stops at the first page that fits and does not wrap round at either end. With major, plain,
    // major and the first on top, +1 among major tabs goes to index 2; without majorOnly it goes
    // to index 1.
    for (i += dir; i >= 0 && i < static_cast<long>(b.pages.size()); i += dir) {
        if (majorOnly && !isMajor(b.pages[static_cast<size_t>(i)])) continue;
        turnTo(hwnd, b, b.pages[static_cast<size_t>(i)].id);
        return;
    }
}

void paintBook(HWND hwnd)
{
    // The paint scope is opened before the state is checked, so the update region is dealt with
    // even when there is nothing to draw.
    PaintScope paint(hwnd);
    Book *b = bookOf(hwnd);
    if (!paint || !b) return;
    HPS hps = paint.hps();
    const Layout l = layoutOf(hwnd, *b);
    const ULONG style = styleOf(hwnd);
    const uint32_t back = controlColor(hwnd, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, SYSCLR_DIALOGBACKGROUND);
    const uint32_t pageColor = gpi::colorToRgb(SYSCLR_DIALOGBACKGROUND);
    const uint32_t frame = gpi::colorToRgb(SYSCLR_WINDOWFRAME);
    const uint32_t dark = gpi::colorToRgb(SYSCLR_BUTTONDARK);
    const uint32_t light = gpi::colorToRgb(SYSCLR_BUTTONLIGHT);
    const uint32_t text = controlColor(hwnd, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX, SYSCLR_WINDOWTEXT);
    fillRgb(hps, paint.rect(), back);

    // The pages behind: their edges step out below and to the right of the top page.
    for (LONG k = kBackPages / 2; k >= 1; --k) {
        // d runs 6, 4, 2: the farthest page is drawn first, and each nearer one covers all but its
        // edge.
        const LONG d = 2 * k;
        const RECTL edge{l.page.xLeft + d, l.page.yBottom - d, l.page.xRight + d, l.page.yTop - d};
        fillRgb(hps, edge, light);
        drawEdge(hps, edge, frame, frame, 1);
    }
    // The top page and the binding.
    fillRgb(hps, l.page, pageColor);
    drawEdge(hps, l.page, light, frame, 1);
    const RECTL binding{l.window.xLeft, l.page.yBottom - kBackPages, l.window.xLeft + kBinding, l.window.yTop};
    fillRgb(hps, binding, dark);
    fillRgb(hps, RECTL{binding.xLeft + 1, binding.yBottom, binding.xLeft + 2, binding.yTop}, light);
    fillRgb(hps, RECTL{binding.xRight - 1, binding.yBottom, binding.xRight, binding.yTop}, frame);

    // The major tabs; the top page's tab joins the page.
    for (const auto &[r, index] : tabRects(*b, l)) {
        const Page &p = b->pages[index];
        const bool top = p.id == b->top;
        RECTL tab = r;
        // The tab of the top page reaches left over the gap and the right border of the page. It
        // has to be drawn after both, or the line between tab and page would show.
        if (top) tab.xLeft = l.page.xRight - 1;
        fillRgb(hps, tab, top ? pageColor : back);
        fillRgb(hps, RECTL{tab.xLeft, tab.yTop - 1, tab.xRight, tab.yTop}, top ? light : frame);
        fillRgb(hps, RECTL{tab.xLeft, tab.yBottom, tab.xRight, tab.yBottom + 1}, frame);
        fillRgb(hps, RECTL{tab.xRight - 1, tab.yBottom, tab.xRight, tab.yTop}, frame);
        if (!top) fillRgb(hps, RECTL{tab.xLeft, tab.yBottom, tab.xLeft + 1, tab.yTop}, frame);
        else fillRgb(hps, RECTL{tab.xRight - 2, tab.yBottom + 1, tab.xRight - 1, tab.yTop - 1}, dark);
        // The text is placed by r, not by the widened tab, so it does not move sideways when the
        // page comes to the top.
        RECTL tr{r.xLeft + 6, r.yBottom + 1, r.xRight - 6, r.yTop - 1};
        ULONG flags = DT_VCENTER | DT_MNEMONIC;
        flags |= (style & BKS_TABTEXTCENTER) ? DT_CENTER : (style & BKS_TABTEXTRIGHT) ? DT_RIGHT : DT_LEFT;
        WinDrawText(hps, -1, const_cast<PCH>(p.tab.c_str()), &tr, static_cast<LONG>(text), 0, flags);
        if (top && hasFocus(hwnd)) {
            // A copy, because DT_QUERYEXTENT overwrites the rectangle with the bounds of the text.
            // The focus frame goes round those bounds and is held inside the tab when the text is
            // too long.
            RECTL extent = tr;
            WinDrawText(hps, -1, const_cast<PCH>(p.tab.c_str()), &extent, 0, 0, flags | DT_QUERYEXTENT);
            drawFocusRect(hps,
                          RECTL{std::max(r.xLeft + 2, extent.xLeft - 2), std::max(r.yBottom + 2, extent.yBottom - 1),
                                std::min(r.xRight - 2, extent.xRight + 2), std::min(r.yTop - 2, extent.yTop + 1)},
                          text);
        }
    }

    // The status line and the page buttons.
    if (const Page *p = pageById(*b, b->top); p && (p->style & BKA_STATUSTEXTON) && !p->status.empty()) {
        RECTL sr = l.status;
        ULONG flags = DT_VCENTER;
        flags |= (style & BKS_STATUSTEXTCENTER) ? DT_CENTER : (style & BKS_STATUSTEXTRIGHT) ? DT_RIGHT : DT_LEFT;
        WinDrawText(hps, -1, const_cast<PCH>(p->status.c_str()), &sr, static_cast<LONG>(text), 0, flags);
    }
    // In an empty book the index is -1, which makes both arrows dark.
    const long topIndex = indexOf(*b, b->top);
    const bool canPrev = topIndex > 0, canNext = topIndex >= 0 && topIndex + 1 < static_cast<long>(b->pages.size());
    // The sign of pressedButton picks the button drawn as pressed: negative is previous, positive
    // is next, 0 neither.
    drawArrow(hps, drawButtonFace(hps, l.prev, b->pressedButton < 0), Arrow::Left, canPrev ? text : dark, 5);
    drawArrow(hps, drawButtonFace(hps, l.next, b->pressedButton > 0), Arrow::Right, canNext ? text : dark, 5);
}

MRESULT buttonDown(HWND hwnd, Book &b, MPARAM mp1)
{
    // The coordinates are signed 16 bit values packed into mp1; without the cast a point left of
    // or below the window would become a large positive number.
    const LONG x = static_cast<SHORT>(SHORT1FROMMP(mp1)), y = static_cast<SHORT>(SHORT2FROMMP(mp1));
    if (!WinIsWindowEnabled(hwnd)) return MRFROMLONG(TRUE);
    const Layout l = layoutOf(hwnd, b);
    for (const auto &[r, index] : tabRects(b, l)) {
        if (!inRect(r, x, y)) continue;
        WinSetFocus(HWND_DESKTOP, hwnd);
        // The loop is left right after the turn: the owner may have changed the book meanwhile,
        // and the rectangles and indices would no longer fit.
        turnTo(hwnd, b, b.pages[index].id);
        return MRFROMLONG(TRUE);
    }
    if (inRect(l.prev, x, y) || inRect(l.next, x, y)) {
        b.pressedButton = inRect(l.prev, x, y) ? -1 : +1;
        // The page turns only on release. The capture brings the release here even if the pointer
        // has left the notebook, so the button cannot stay drawn as pressed.
        WinSetCapture(HWND_DESKTOP, hwnd);
        WinInvalidateRect(hwnd, nullptr, FALSE);
    }
    return MRFROMLONG(TRUE);
}

void buttonUp(HWND hwnd, Book &b, MPARAM mp1)
{
    if (!b.pressedButton) return;
    const int dir = b.pressedButton;
    // Cleared before the turn, since turnBy sends to the owner and the button must be up by then.
    b.pressedButton = 0;
    if (WinQueryCapture(HWND_DESKTOP) == hwnd) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    WinInvalidateRect(hwnd, nullptr, FALSE);
    const Layout l = layoutOf(hwnd, b);
    const LONG x = static_cast<SHORT>(SHORT1FROMMP(mp1)), y = static_cast<SHORT>(SHORT2FROMMP(mp1));
    // Releasing outside the button that was pressed cancels the turn, as with a push button.
    if (inRect(dir < 0 ? l.prev : l.next, x, y)) turnBy(hwnd, b, dir, false);
}

// The page window's first control that takes the Tab key, or the page window itself.
HWND firstInPage(const Page &p)
{
    if (!p.hwnd) return NULLHANDLE;
    if (HWND first = WinEnumDlgItem(p.hwnd, NULLHANDLE, EDI_FIRSTTABITEM)) return first;
    return p.hwnd;
}

// Gets keys in two ways: directly while the notebook has the focus, that is on the tabs, and
// passed up from a page window, whose owner setPageWindow makes the notebook. onTabs tells the two
// apart.
MRESULT onChar(HWND hwnd, Book &b, MPARAM mp1, MPARAM mp2)
{
    const USHORT fs = SHORT1FROMMP(mp1);
    const USHORT vkey = SHORT2FROMMP(mp2);
    if ((fs & KC_KEYUP) || !(fs & KC_VIRTUALKEY)) return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    // Alt+PgUp and Alt+PgDn turn the page wherever in the notebook the focus is.
    if ((fs & KC_ALT) && (vkey == VK_PAGEUP || vkey == VK_PAGEDOWN)) {
        turnBy(hwnd, b, vkey == VK_PAGEDOWN ? +1 : -1, false);
        return MRFROMLONG(TRUE);
    }
    // This comes after the Alt+PgUp and Alt+PgDn test, so other Alt and Ctrl combinations go to
    // the default handling and do not act as plain arrows or Tab.
    if (fs & (KC_ALT | KC_CTRL)) return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    const Page *top = pageById(b, b.top);
    const bool onTabs = hasFocus(hwnd);
    if (!onTabs) {
        // Shift+Tab out of the first control of the page goes back to the tabs.
        const bool backTab = vkey == VK_BACKTAB || (vkey == VK_TAB && (fs & KC_SHIFT));
        if (backTab && top && focusInside(top->hwnd)) {
            WinSetFocus(HWND_DESKTOP, hwnd);
            return MRFROMLONG(TRUE);
        }
        // With the focus inside the page, arrows, Home and End are not used to turn pages.
        return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    }
    switch (vkey) {
    case VK_UP:
    case VK_LEFT: turnBy(hwnd, b, -1, true); return MRFROMLONG(TRUE);
    case VK_DOWN:
    case VK_RIGHT: turnBy(hwnd, b, +1, true); return MRFROMLONG(TRUE);
    case VK_HOME:
    case VK_END: {
        for (size_t k = 0; k < b.pages.size(); ++k) {
            // Home searches from the front and End from the back: with three pages, k = 0 means
            // index 0 for Home and 2 for End. The first major page met is taken.
            const size_t i = vkey == VK_HOME ? k : b.pages.size() - 1 - k;
            if (isMajor(b.pages[i])) {
                turnTo(hwnd, b, b.pages[i].id);
                break;
            }
        }
        return MRFROMLONG(TRUE);
    }
    case VK_TAB:
        // Shift+Tab on the tabs is not for the page; the default handling gets it and can move the
        // focus out of the notebook.
        if (fs & KC_SHIFT) break;
        if (top) {
            // A page without a window, or with a hidden one, gets no focus; Tab is then handled as
            // if the notebook were a plain control.
            if (HWND first = firstInPage(*top); first && WinIsWindowVisible(first)) {
                WinSetFocus(HWND_DESKTOP, first);
                return MRFROMLONG(TRUE);
            }
        }
        break;
    default:
        break;
    }
    return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
}

// A text argument of a BKM_* message, bounded.
std::string textArg(MPARAM mp)
{
    const char *p = static_cast<const char *>(PVOIDFROMMP(mp));
    if (!p) return {};
    // strnlen stops at 1024 characters, so longer text is cut and a missing terminator does not
    // make the scan run on.
    return std::string(p, strnlen(p, 1024));
}

MRESULT queryText(const std::string &text, MPARAM mp2)
{
    auto *bt = static_cast<PBOOKTEXT>(PVOIDFROMMP(mp2));
    if (!bt) return MRFROMLONG(0);
    // Without a buffer, or with a length of 0, the full length is returned, so a caller can ask
    // for the size first. Neither count includes the terminator.
    if (bt->pString && bt->textLen) {
        // One byte is kept for the terminator: "General" into a buffer of 5 stores "Gene" and
        // returns 4.
        const size_t n = std::min<size_t>(text.size(), bt->textLen - 1);
        std::memcpy(bt->pString, text.data(), n);
        bt->pString[n] = '\0';
        return MRFROMLONG(static_cast<LONG>(n));
    }
    return MRFROMLONG(static_cast<LONG>(text.size()));
}

MRESULT insertPage(HWND hwnd, Book &b, MPARAM mp1, MPARAM mp2)
{
    const USHORT style = SHORT1FROMMP(mp2), order = SHORT2FROMMP(mp2);
    Page p;
    // The id is taken before the position is checked, so a refused insert leaves a gap in the
    // numbers; ids need not be consecutive.
    p.id = b.nextId++;
    p.style = style;
    const ULONG ref = LONGFROMMP(mp1);
    size_t at = b.pages.size();
    switch (order) {
    case BKA_FIRST: at = 0; break;
    case BKA_LAST: at = b.pages.size(); break;
    case BKA_NEXT:
    case BKA_PREV: {
        const long i = indexOf(b, ref);
        if (i < 0) return MRFROMLONG(0);
        // With the reference page at index 2, BKA_NEXT inserts at 3 and BKA_PREV at 2, which
        // pushes the reference page to 3.
        at = static_cast<size_t>(order == BKA_NEXT ? i + 1 : i);
        break;
    }
    default: return MRFROMLONG(0);
    }
    b.pages.insert(b.pages.begin() + static_cast<long>(at), p);
    // The first page inserted comes to the top without a notice to the owner. It has no window
    // yet; setPageWindow shows one when it arrives.
    if (!b.top) b.top = p.id;
    WinInvalidateRect(hwnd, nullptr, FALSE);
    return MRFROMLONG(p.id);
}

bool deletePage(HWND hwnd, Book &b, ULONG id, USHORT how)
{
    // Ids are collected first and looked up one by one later, because each deletion shifts the
    // indices and each notice lets the owner change the book.
    std::vector<ULONG> doomed;
    if (how & BKA_ALL) {
        for (const Page &p : b.pages) doomed.push_back(p.id);
    } else {
        const long i = indexOf(b, id);
        if (i < 0) return false;
        doomed.push_back(id);
        // BKA_TAB: the page and the pages after it up to the next tab of its kind.
        if (how & BKA_TAB)
            for (size_t k = static_cast<size_t>(i) + 1; k < b.pages.size() && !isMajor(b.pages[k]); ++k)
                doomed.push_back(b.pages[k].id);
    }
    const bool topGoes = std::find(doomed.begin(), doomed.end(), b.top) != doomed.end();
    // Follows the place of the old top page while pages before it go. With A B C D and C on top,
    // deleting B and C moves it from 2 to 1, and D takes over.
    long topIndex = indexOf(b, b.top);
    for (ULONG d : doomed) {
        const long i = indexOf(b, d);
        if (i < 0) continue;
        // A copy, since the entry is erased before its window and data are used for the notice.
        Page p = b.pages[static_cast<size_t>(i)];
        b.pages.erase(b.pages.begin() + i);
        if (i < topIndex) --topIndex;
        // The focus is taken back before the window is hidden.
        if (p.hwnd && focusInside(p.hwnd)) WinSetFocus(HWND_DESKTOP, hwnd);
        if (p.hwnd) WinShowWindow(p.hwnd, FALSE);
        // The notebook does not destroy the window or free the data; the notice gives the owner
        // both, together with the page's window handle.
        DELETENOTIFY dn{hwnd, p.hwnd, p.data, NULLHANDLE};
        notify(hwnd, BKN_PAGEDELETED, MPFROMP(&dn));
    }
    if (topGoes) {
        b.top = 0;
        if (!b.pages.empty()) {
            // The page that moved into the place of the old top follows it, or the last page if
            // there is none after it. The owner gets no page selection notices for this change.
            const size_t i = static_cast<size_t>(std::clamp<long>(topIndex, 0, static_cast<long>(b.pages.size()) - 1));
            b.top = b.pages[i].id;
            showTopPage(hwnd, b);
        }
    }
    WinInvalidateRect(hwnd, nullptr, FALSE);
    return true;
}

ULONG queryPageId(const Book &b, ULONG ref, USHORT which, USHORT kind)
{
    // A kind of 0 accepts every page; otherwise one common style bit is enough.
    auto fits = [&](const Page &p) { return !kind || (p.style & kind); };
    const long n = static_cast<long>(b.pages.size());
    switch (which) {
    case BKA_TOP: return b.top;
    case BKA_FIRST:
        for (long i = 0; i < n; ++i)
            if (fits(b.pages[static_cast<size_t>(i)])) return b.pages[static_cast<size_t>(i)].id;
        return 0;
    case BKA_LAST:
        for (long i = n - 1; i >= 0; --i)
            if (fits(b.pages[static_cast<size_t>(i)])) return b.pages[static_cast<size_t>(i)].id;
        return 0;
    case BKA_NEXT:
    case BKA_PREV: {
        const long at = indexOf(b, ref);
        // An unknown reference page is an error and differs from 0, which means that no page fits
        // in that direction.
        if (at < 0) return static_cast<ULONG>(BOOKERR_INVALID_PARAMETERS);
        const int dir = which == BKA_NEXT ? 1 : -1;
        for (long i = at + dir; i >= 0 && i < n; i += dir)
            if (fits(b.pages[static_cast<size_t>(i)])) return b.pages[static_cast<size_t>(i)].id;
        return 0;
    }
    default: return static_cast<ULONG>(BOOKERR_INVALID_PARAMETERS);
    }
}

MRESULT setPageWindow(HWND hwnd, Book &b, ULONG id, HWND page)
{
    Page *p = pageById(b, id);
    if (!p) return MRFROMLONG(FALSE);
    if (page && !WinIsWindow(NULLHANDLE, page)) return MRFROMLONG(FALSE);
    const HWND old = p->hwnd;
    // Set before the old window is hidden, so that hidePage no longer finds this page as a holder
    // of it. The old window stays if the top page still shows it through another entry.
    p->hwnd = page;
    if (old && old != page) hidePage(b, Page{0, 0, old, 0, {}, {}});
    if (!page) return MRFROMLONG(TRUE);
    // The page window lives in the notebook; keys it does not use come to the notebook.
    if (WinQueryWindow(page, QW_PARENT) != hwnd) WinSetParent(page, hwnd, FALSE);
    // Keys that the page window leaves unused go to its owner, which is how Alt+PgDn and Shift+Tab
    // from a page reach onChar.
    WinSetOwner(page, hwnd);
    if (id == b.top)
        showTopPage(hwnd, b);
    else
        hidePage(b, *p);
    return MRFROMLONG(TRUE);
}

// BKM_CALCPAGERECT: the page area for a notebook rectangle (fPage TRUE), or the notebook
// rectangle for a page area, in the same coordinates.
MRESULT calcPageRect(HWND hwnd, const Book &b, MPARAM mp1, MPARAM mp2)
{
    auto *r = static_cast<PRECTL>(PVOIDFROMMP(mp1));
    if (!r) return MRFROMLONG(FALSE);
    const Layout l = layoutOf(hwnd, b);
    // The four distances between the notebook's edge and its page area come from the present
    // layout and are applied to the caller's rectangle. With 9, 36, 70 and 4 for left, bottom,
    // right and top, 0,0,400,300 becomes 9,36,330,296, and the other direction restores it.
    const LONG left = l.area.xLeft - l.window.xLeft, bottom = l.area.yBottom - l.window.yBottom;
    const LONG right = l.window.xRight - l.area.xRight, top = l.window.yTop - l.area.yTop;
    if (mp2) *r = RECTL{r->xLeft + left, r->yBottom + bottom, r->xRight - right, r->yTop - top};
    else *r = RECTL{r->xLeft - left, r->yBottom - bottom, r->xRight + right, r->yTop + top};
    return MRFROMLONG(TRUE);
}

} // namespace

// WC_NOTEBOOK (see win/classes.h).
MRESULT EXPENTRY notebookWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // For WM_CREATE a result of TRUE stops the creation of the window, so it is returned when
    // there is no state.
    if (msg == WM_CREATE) return createState<Book>(hwnd) ? 0 : MRFROMLONG(TRUE);
    StateScope<Book> scope(hwnd); // the state stays while this call runs, whatever the owner does
    Book *b = scope.get();
    // Messages can arrive before WM_CREATE or after the state is gone; they get the default
    // handling.
    if (!b) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case WM_DESTROY:
        destroyState<Book>(hwnd);
        return 0;
    case WM_PAINT:
        paintBook(hwnd);
        return 0;
    case WM_SIZE:
        // The page window is fitted first, so the owner finds it in its new place when the notice
        // arrives.
        showTopPage(hwnd, *b);
        notify(hwnd, BKN_NEWPAGESIZE, MPFROMHWND(hwnd));
        return 0;
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
        return buttonDown(hwnd, *b, mp1);
    case WM_BUTTON1UP:
        buttonUp(hwnd, *b, mp1);
        return MRFROMLONG(TRUE);
    case WM_CHAR:
        return onChar(hwnd, *b, mp1, mp2);
    case WM_SETFOCUS:
        // Needed both on gaining and on losing the focus, as the focus frame on the top tab
        // depends on it.
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_MATCHMNEMONIC: {
        // A tab's mnemonic turns to its page.
        const int c = SHORT1FROMMP(mp1) & 0xFF;
        for (const Page &p : b->pages) {
            if (!isMajor(p) || !res::mnemonicIs(p.tab.c_str(), c)) continue;
            // Returns straight after the turn, because the owner may have changed the vector this
            // loop walks through. The key counts as used even if the owner refuses.
            turnTo(hwnd, *b, p.id);
            return MRFROMLONG(TRUE);
        }
        return MRFROMLONG(FALSE);
    }
    case BKM_INSERTPAGE:
        return insertPage(hwnd, *b, mp1, mp2);
    case BKM_DELETEPAGE:
        return MRFROMLONG(deletePage(hwnd, *b, LONGFROMMP(mp1), SHORT1FROMMP(mp2)));
    case BKM_TURNTOPAGE:
        return MRFROMLONG(turnTo(hwnd, *b, LONGFROMMP(mp1)));
    case BKM_QUERYPAGECOUNT: {
        // From a page (0: the first) to the end, or to the next major or minor tab.
        const USHORT upTo = SHORT1FROMMP(mp2);
        long i = LONGFROMMP(mp1) ? indexOf(*b, LONGFROMMP(mp1)) : 0;
        if (i < 0) return MRFROMLONG(BOOKERR_INVALID_PARAMETERS);
        if (!LONGFROMMP(mp1) && (upTo & BKA_END)) return MRFROMLONG(static_cast<LONG>(b->pages.size()));
        LONG count = 0;
        // The starting page always counts, even if it has a tab itself. With major, plain, plain,
        // major, counting from the first up to the next major tab gives 3.
        for (size_t k = static_cast<size_t>(i); k < b->pages.size(); ++k, ++count)
            if (k > static_cast<size_t>(i) && (b->pages[k].style & upTo & (BKA_MAJOR | BKA_MINOR))) break;
        return MRFROMLONG(count);
    }
    case BKM_QUERYPAGEID:
        return MRFROMLONG(queryPageId(*b, LONGFROMMP(mp1), SHORT1FROMMP(mp2), SHORT2FROMMP(mp2)));
    case BKM_QUERYPAGEDATA: {
        const Page *p = pageById(*b, LONGFROMMP(mp1));
        return MRFROMLONG(p ? p->data : 0);
    }
    case BKM_SETPAGEDATA: {
        Page *p = pageById(*b, LONGFROMMP(mp1));
        if (!p) return MRFROMLONG(FALSE);
        p->data = LONGFROMMP(mp2);
        return MRFROMLONG(TRUE);
    }
    case BKM_QUERYPAGEWINDOWHWND: {
        const Page *p = pageById(*b, LONGFROMMP(mp1));
        return MRFROMLONG(p ? p->hwnd : NULLHANDLE);
    }
    case BKM_SETPAGEWINDOWHWND:
        return setPageWindow(hwnd, *b, LONGFROMMP(mp1), HWNDFROMMP(mp2));
    case BKM_QUERYPAGESTYLE: {
        const Page *p = pageById(*b, LONGFROMMP(mp1));
        return MRFROMLONG(p ? p->style : 0);
    }
    case BKM_SETTABTEXT: {
        Page *p = pageById(*b, LONGFROMMP(mp1));
        // The text of a minor tab is stored and can be queried, but tabRects makes room for major
        // tabs only, so it is not drawn.
        if (!p || !(p->style & (BKA_MAJOR | BKA_MINOR))) return MRFROMLONG(FALSE);
        p->tab = textArg(mp2);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return MRFROMLONG(TRUE);
    }
    case BKM_QUERYTABTEXT: {
        const Page *p = pageById(*b, LONGFROMMP(mp1));
        return p ? queryText(p->tab, mp2) : MRFROMLONG(0);
    }
    case BKM_SETSTATUSLINETEXT: {
        Page *p = pageById(*b, LONGFROMMP(mp1));
        if (!p || !(p->style & BKA_STATUSTEXTON)) return MRFROMLONG(FALSE);
        p->status = textArg(mp2);
        // Only the top page's status line is on the screen, so other pages need no repaint.
        if (p->id == b->top) WinInvalidateRect(hwnd, nullptr, FALSE);
        return MRFROMLONG(TRUE);
    }
    case BKM_QUERYSTATUSLINETEXT: {
        const Page *p = pageById(*b, LONGFROMMP(mp1));
        return p ? queryText(p->status, mp2) : MRFROMLONG(0);
    }
    case BKM_SETDIMENSIONS: {
        const LONG cx = SHORT1FROMMP(mp1), cy = SHORT2FROMMP(mp1);
        // A tab is at least 7 pels; 0 hides the tabs.
        auto size = [](LONG v) { return v == 0 ? 0 : std::max<LONG>(v, 7); };
        switch (SHORT1FROMMP(mp2)) {
        case BKA_MAJORTAB:
            // A width of 3 becomes 7, while 0 stays 0 and makes tabRects return no tabs.
            b->tabCx = size(cx);
            b->tabCy = size(cy);
            break;
        case BKA_MINORTAB: break; // minor tabs are not drawn
        case BKA_PAGEBUTTON:
            b->buttonCx = size(cx);
            b->buttonCy = size(cy);
            break;
        default: return MRFROMLONG(FALSE);
        }
        // The tab width and the button height set the edges of the page area, so the page window
        // must be placed again.
        showTopPage(hwnd, *b);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return MRFROMLONG(TRUE);
    }
    case BKM_CALCPAGERECT:
        return calcPageRect(hwnd, *b, mp1, mp2);
    case BKM_INVALIDATETABS:
    case BKM_SETNOTEBOOKCOLORS:
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return MRFROMLONG(TRUE);
    case BKM_SETTABBITMAP:
    case BKM_QUERYTABBITMAP:
        return MRFROMLONG(0);
    case WM_ENABLE:
    case WM_PRESPARAMCHANGED:
        // Colours, fonts and sizes are read anew when painting, so a repaint is enough to pick up
        // a changed presentation parameter.
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pmx::controls
