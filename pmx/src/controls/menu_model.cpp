// menu_model.cpp - the records of menu windows, item lookup and item layout.
//
// Pop-ups and pull-downs stack their items top to bottom in columns (a new
// column at MIS_BREAK / MIS_BREAKSEPARATOR) and take the size their items need;
// action bars put their items side by side across their window; a title
// button is one item covering its window.
#include "controls/menu.h"

#include "controls/control_draw.h"
#include "gpi/fonts.h"
#include "win/runtime.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace pmx::controls::menu {

namespace {

// The map holds each Menu through a unique_ptr, so a record keeps its address while other windows
// are added or removed. find() and attach() rely on this: the pointer or reference they return is
// used after the lock is gone. The mutex guards the map, not the fields of a Menu.
struct Records {
    std::mutex mutex;
    std::map<HWND, std::unique_ptr<Menu>> menus;
};

Records &records()
{
    // Allocated once and not deleted, so the records can still be reached while static objects are
    // being destroyed at exit.
    static Records *r = new Records();
    return *r;
}

LONG itemHeight(const Item &item, LONG line)
{
    if (item.style & MIS_SEPARATOR) return kSeparatorHeight;
    return line + 4;
}

LONG itemWidth(const Item &item, const std::string &font)
{
    // Zero width keeps a separator from widening its column; its line is drawn across whatever
    // width the other items need.
    if (item.style & MIS_SEPARATOR) return 0;
    auto [label, accel] = splitText(item.text);
    // drawPopupItem takes the same two columns off the item's rectangle to place its text, so the
    // width here and the drawing there must change together.
    LONG w = kCheckColumn + gpi::textWidth(font.c_str(), label, true) + kArrowColumn;
    if (!accel.empty()) w += kAccelGap + gpi::textWidth(font.c_str(), accel, true);
    return w;
}

// Works in two passes because y grows upwards: items are placed downwards from the top edge, and
// that edge is known only once the tallest column has been measured.
void layoutPopup(Menu &m, const std::string &font, LONG line)
{
    // Columns of item indexes.
    std::vector<std::vector<size_t>> columns(1);
    for (size_t i = 0; i < m.items.size(); ++i) {
        // A break on the very first item is ignored, since it would leave column 0 empty. Each
        // later column starts with the item that opened it, so front() below has an element to
        // return.
        if (i > 0 && (m.items[i].style & (MIS_BREAK | MIS_BREAKSEPARATOR))) columns.emplace_back();
        columns.back().push_back(i);
    }
    LONG height = 0;
    std::vector<LONG> widths;
    for (const auto &col : columns) {
        LONG h = 0, w = kMinColumn;
        for (size_t i : col) {
            h += itemHeight(m.items[i], line);
            w = std::max(w, itemWidth(m.items[i], font));
        }
        height = std::max(height, h);
        widths.push_back(w);
    }
    // With a line height of 16, two ordinary items need 2 * 20 = 40, so cy is 40 plus both
    // borders. The first item then spans cy - kBorder - 20 to cy - kBorder.
    m.cy = height + 2 * kBorder;
    LONG x = kBorder;
    for (size_t c = 0; c < columns.size(); ++c) {
        if (c > 0 && (m.items[columns[c].front()].style & MIS_BREAKSEPARATOR)) x += kBreakSeparator;
        LONG top = m.cy - kBorder;
        for (size_t i : columns[c]) {
            LONG h = itemHeight(m.items[i], line);
            m.items[i].rect = RECTL{x, top - h, x + widths[c], top};
            top -= h;
        }
        x += widths[c];
    }
    m.cx = x + kBorder;
}

void layoutBar(Menu &m, const std::string &font, LONG line)
{
    RECTL win{};
    WinQueryWindowRect(m.hwnd, &win);
    m.cy = line + 6;
    // Items hang from the top of the window, or start at 0 if the window is still too low. For a
    // line height of 16, cy is 22: a window 30 high gives y from 8 to 30, one 1 high gives 0 to
    // 22.
    const LONG top = std::max<LONG>(win.yTop, m.cy);
    LONG x = 0;
    for (Item &item : m.items) {
        LONG w = (item.style & MIS_SEPARATOR) ? kBarPadding
                                              : gpi::textWidth(font.c_str(), splitText(item.text).first, true) + 2 * kBarPadding;
        item.rect = RECTL{x, top - m.cy, x + w, top};
        x += w;
    }
    m.cx = x;
}

void layoutTitleButton(Menu &m)
{
    RECTL win{};
    WinQueryWindowRect(m.hwnd, &win);
    for (Item &item : m.items) item.rect = win;
    m.cx = win.xRight;
    m.cy = win.yTop;
}

} // namespace

// The pointer stays good until detach() for the same window. Callers must not hold the records
// mutex, which is not recursive.
Menu *find(HWND hwnd)
{
    std::lock_guard lock(records().mutex);
    auto it = records().menus.find(hwnd);
    return it == records().menus.end() ? nullptr : it->second.get();
}

Menu &attach(HWND hwnd, ULONG style)
{
    std::lock_guard lock(records().mutex);
    auto &slot = records().menus[hwnd];
    if (!slot) slot = std::make_unique<Menu>();
    slot->hwnd = hwnd;
    // Keeps the low 16 bits, where the MS_* styles are; the WS_* bits above them are dropped.
    slot->style = style & 0xFFFF;
    return *slot;
}

void detach(HWND hwnd)
{
    // Declared before the lock so that it is destroyed after it: the Menu's destructor runs with
    // the mutex already released.
    std::unique_ptr<Menu> gone;
    std::lock_guard lock(records().mutex);
    auto it = records().menus.find(hwnd);
    if (it == records().menus.end()) return;
    gone = std::move(it->second);
    records().menus.erase(it);
}

// Searches this menu's own items before going down into submenus, so with duplicate ids the one on
// the upper level wins. A failed search returns a Found whose menu is null.
Found findItem(Menu &menu, USHORT id, bool includeSubmenus)
{
    for (size_t i = 0; i < menu.items.size(); ++i)
        if (menu.items[i].id == id) return Found{&menu, static_cast<SHORT>(i)};
    if (!includeSubmenus) return {};
    for (const Item &item : menu.items) {
        // An item that names its own menu as submenu would make the search recurse without end.
        if (!item.submenu || item.submenu == menu.hwnd) continue;
        if (Menu *sub = find(item.submenu))
            if (Found f = findItem(*sub, id, true); f.menu) return f;
    }
    return {};
}

std::string fontOf(HWND hwnd)
{
    if (auto w = win::Runtime::get().find(hwnd)) {
        auto it = w->presParams.find(PP_FONTNAMESIZE);
        if (it != w->presParams.end() && !it->second.empty()) {
            std::string s(it->second.begin(), it->second.end());
            // The stored bytes may include a terminator. c_str() supplies one in any case, so
            // strlen stops inside the string and the resize drops everything from the first NUL
            // on.
            s.resize(std::strlen(s.c_str()));
            gpi::FontSpec want;
            if (gpi::parseFontNameSize(s.c_str(), want)) return s;
        }
    }
    return kDefaultControlFont;
}

// "Open\tCtrl+O" gives "Open" and "Ctrl+O". Only the first tab splits; later ones stay in the
// second part.
std::pair<std::string, std::string> splitText(const std::string &text)
{
    size_t tab = text.find('\t');
    if (tab == std::string::npos) return {text, {}};
    return {text.substr(0, tab), text.substr(tab + 1)};
}

void layout(Menu &menu)
{
    const std::string font = fontOf(menu.hwnd);
    const LONG line = gpi::lineHeight(font.c_str());
    if (menu.style & MS_TITLEBUTTON)
        layoutTitleButton(menu);
    else if (menu.style & MS_ACTIONBAR)
        layoutBar(menu, font, line);
    else
        layoutPopup(menu, font, line);
    // From here on the item rectangles, cx and cy match the items, until something sets dirty
    // again.
    menu.dirty = false;
}

SHORT itemAt(Menu &menu, POINTL pt)
{
    if (menu.dirty) layout(menu);
    for (size_t i = 0; i < menu.items.size(); ++i) {
        const RECTL &r = menu.items[i].rect;
        // Right and top edges are excluded, so a point on the border of two neighbours belongs to
        // one of them. Separators are found too; callers have to ask selectable().
        if (pt.x >= r.xLeft && pt.x < r.xRight && pt.y >= r.yBottom && pt.y < r.yTop) return static_cast<SHORT>(i);
    }
    return -1;
}

// Disabled items count as selectable; MM_ISITEMVALID tests MIA_DISABLED in addition.
bool selectable(const Item &item) { return !(item.style & (MIS_SEPARATOR | MIS_STATIC | MIS_BUTTONSEPARATOR)); }

} // namespace pmx::controls::menu
