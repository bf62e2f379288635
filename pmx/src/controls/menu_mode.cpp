// menu_mode.cpp - menu mode: an open pop-up menu or a dropped action bar / system menu.
//
// Menu mode is not modal: it runs on the menu's thread from the program's own
// message loop. The root menu of the mode (the pop-up, or the bar) holds the
// pointer capture and the keyboard, so every mouse message and WM_CHAR comes
// to it; it hit-tests the cascade of open pull-downs in screen coordinates,
// highlights, opens and closes pull-downs, and on a choice sends
// WM_MENUSELECT and posts WM_COMMAND, WM_SYSCOMMAND or WM_HELP to the owner.
// A click outside every open menu or Esc ends the mode without a command.
#include "controls/menu.h"

#include "res/resources.h"
#include "win/input.h"
#include "win/ops.h"
#include "win/runtime.h"

#include <algorithm>
#include <thread>

namespace pmx::controls::menu {

namespace {

struct Mode {
    HWND root = 0;          // the menu whose mode this is; 0 when no menu is open
    bool bar = false;       // root is an action bar or title button (not itself in `open`)
    HWND notify = 0;        // the owner: WM_INITMENU, WM_MENUSELECT, commands, WM_MENUEND
    std::vector<HWND> open; // shown pop-ups and pull-downs, outermost first
    ULONG buttons = 0;      // allowed mouse buttons: bit n for button n
    bool keyboard = true;
    int held = 0;           // the mouse button that is down, if it was down when the mode began
    bool entered = false;   // the pointer has been on an item since the mode began
};

// One mode per process (PM has one per desktop); only the thread that opened it touches it.
Mode &mode()
{
    static Mode *m = new Mode();
    return *m;
}

bool isBar(const Menu &m) { return (m.style & (MS_ACTIONBAR | MS_TITLEBUTTON)) != 0; }

USHORT windowId(HWND hwnd) { return WinQueryWindowUShort(hwnd, QWS_ID); }

MRESULT notifyOwner(ULONG msg, MPARAM mp1, MPARAM mp2)
{
    const HWND to = mode().notify;
    if (!to) return nullptr;
    return WinSendMsg(to, msg, mp1, mp2);
}

void setSelection(Menu &m, SHORT index)
{
    if (m.dirty) layout(m);
    if (index == m.selected) return;
    if (m.selected >= 0 && static_cast<size_t>(m.selected) < m.items.size()) {
        m.items[static_cast<size_t>(m.selected)].attribute &= ~MIA_HILITED;
        redraw(m, m.selected);
    }
    m.selected = -1;
    if (index < 0 || static_cast<size_t>(index) >= m.items.size()) return;
    m.selected = index;
    Item &item = m.items[static_cast<size_t>(index)];
    item.attribute |= MIA_HILITED;
    redraw(m, index);
    if (mode().root) notifyOwner(WM_MENUSELECT, MPFROM2SHORT(item.id, FALSE), MPFROMHWND(m.hwnd));
}

// Level of an open pop-up in the cascade, -1 if it is not open.
int levelOf(HWND hwnd)
{
    auto &open = mode().open;
    auto it = std::find(open.begin(), open.end(), hwnd);
    return it == open.end() ? -1 : static_cast<int>(it - open.begin());
}

void hide(HWND hwnd)
{
    if (Menu *m = find(hwnd)) setSelection(*m, -1);
    WinShowWindow(hwnd, FALSE);
}

// Closes the open pop-ups from `level` inwards, innermost first, each with WM_MENUEND.
void closeFrom(size_t level)
{
    auto &open = mode().open;
    while (open.size() > level) {
        HWND hwnd = open.back();
        open.pop_back();
        hide(hwnd);
        notifyOwner(WM_MENUEND, MPFROMSHORT(windowId(hwnd)), MPFROMHWND(hwnd));
    }
}

void end()
{
    Mode &md = mode();
    if (!md.root) return;
    const HWND root = md.root;
    closeFrom(0);
    if (md.bar)
        if (Menu *m = find(root)) setSelection(*m, -1);
    md = Mode{};
    if (win::input::capture() == root) win::input::setCapture(0);
    if (win::input::keyCapture() == root) win::input::setKeyCapture(0);
}

LONG clampTo(LONG v, LONG size, LONG limit) { return std::max<LONG>(0, std::min(v, limit - size)); }

void show(Menu &m, LONG x, LONG y)
{
    if (m.dirty) layout(m);
    WinSetWindowPos(m.hwnd, HWND_TOP, x, y, m.cx, m.cy, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);
    // Drawn at once: the menu must be on the screen before the user acts on it.
    WinUpdateWindow(m.hwnd);
}

SHORT firstSelectable(const Menu &m, SHORT from, int step)
{
    const SHORT n = static_cast<SHORT>(m.items.size());
    for (SHORT k = 0; k < n; ++k) {
        SHORT i = static_cast<SHORT>(((from + step * k) % n + n) % n);
        if (selectable(m.items[static_cast<size_t>(i)])) return i;
    }
    return -1;
}

void openSubmenu(Menu &parent, SHORT index, bool selectFirst)
{
    Mode &md = mode();
    const Item item = parent.items[static_cast<size_t>(index)];
    Menu *sub = item.submenu ? find(item.submenu) : nullptr;
    if (!sub || (item.attribute & MIA_DISABLED)) return;
    const int parentLevel = parent.hwnd == md.root && md.bar ? -1 : levelOf(parent.hwnd);
    const size_t level = static_cast<size_t>(parentLevel + 1);
    if (level < md.open.size() && md.open[level] == sub->hwnd) return; // already open
    closeFrom(level);
    if (parent.style & MS_TITLEBUTTON) refreshSystemMenu(parent.hwnd);
    notifyOwner(WM_INITMENU, MPFROMSHORT(item.id), MPFROMHWND(sub->hwnd));
    layout(*sub);

    POINTL origin{0, 0};
    WinMapWindowPoints(parent.hwnd, HWND_DESKTOP, &origin, 1);
    const RECTL &r = item.rect;
    const LONG scx = win::Runtime::get().screenCx(), scy = win::Runtime::get().screenCy();
    LONG x, y;
    if (isBar(parent)) {
        // Below the bar item, or above it when there is no room below.
        x = clampTo(origin.x + r.xLeft, sub->cx, scx);
        y = origin.y + r.yBottom - sub->cy;
        if (y < 0) y = origin.y + r.yTop;
    } else {
        // Beside the item, its first item level with it; to the left when there is no room right.
        x = origin.x + parent.cx - kBorder;
        if (x + sub->cx > scx) x = origin.x - sub->cx + kBorder;
        y = origin.y + r.yTop + kBorder - sub->cy;
    }
    y = clampTo(y, sub->cy, scy);
    x = clampTo(x, sub->cx, scx);
    setSelection(*sub, -1);
    show(*sub, x, y);
    md.open.push_back(sub->hwnd);
    if (selectFirst) setSelection(*sub, firstSelectable(*sub, 0, 1));
}

// Acts on a chosen item: opens its pull-down, or sends the command and ends the mode.
void choose(Menu &m, SHORT index, bool pointer)
{
    if (index < 0 || static_cast<size_t>(index) >= m.items.size()) return;
    const Item item = m.items[static_cast<size_t>(index)];
    if (!selectable(item) || (item.attribute & MIA_DISABLED)) return;
    if (item.style & MIS_SUBMENU) {
        openSubmenu(m, index, !pointer);
        return;
    }
    const HWND notify = mode().notify;
    const bool own = notify && win::isOwn(notify);
    if (own && !notifyOwner(WM_MENUSELECT, MPFROM2SHORT(item.id, TRUE), MPFROMHWND(m.hwnd))) return;
    if (!(item.attribute & MIA_NODISMISS)) end();
    const ULONG msg = (item.style & MIS_SYSCOMMAND) ? WM_SYSCOMMAND : (item.style & MIS_HELP) ? WM_HELP : WM_COMMAND;
    if (notify) WinPostMsg(notify, msg, MPFROMSHORT(item.id), MPFROM2SHORT(CMDSRC_MENU, pointer ? TRUE : FALSE));
}

struct Hit {
    Menu *menu = nullptr; // the menu under the point (an open pop-up, or the bar root)
    SHORT index = -1;     // the item under it, -1 for the menu's border
    int level = -1;       // level in the cascade; -1 for the bar root
};

Hit hitTest(POINTL screen)
{
    Mode &md = mode();
    auto probe = [&](HWND hwnd, int level) -> Hit {
        Menu *m = find(hwnd);
        if (!m) return {};
        POINTL pt = screen;
        WinMapWindowPoints(HWND_DESKTOP, hwnd, &pt, 1);
        RECTL r{};
        WinQueryWindowRect(hwnd, &r);
        if (pt.x < 0 || pt.y < 0 || pt.x >= r.xRight || pt.y >= r.yTop) return {};
        return Hit{m, itemAt(*m, pt), level};
    };
    for (int level = static_cast<int>(md.open.size()) - 1; level >= 0; --level)
        if (Hit h = probe(md.open[static_cast<size_t>(level)], level); h.menu) return h;
    if (md.bar) return probe(md.root, -1);
    return {};
}

bool buttonAllowed(int button) { return (mode().buttons >> button) & 1; }

// The pointer is over an item: highlight it, and open its pull-down.
void track(const Hit &h, bool pressed)
{
    Mode &md = mode();
    if (!h.menu || h.index < 0) return;
    const Item &item = h.menu->items[static_cast<size_t>(h.index)];
    if (!selectable(item)) return;
    md.entered = true;
    if (h.level < 0) {
        // The bar: follow the pointer only while one of its pull-downs is down or a button is held.
        if (md.open.empty() && !pressed && !md.held) return;
        if (h.menu->selected == h.index && !md.open.empty()) return;
        closeFrom(0);
        setSelection(*h.menu, h.index);
        if (item.style & MIS_SUBMENU) openSubmenu(*h.menu, h.index, false);
        return;
    }
    closeFrom(static_cast<size_t>(h.level) + 1);
    setSelection(*h.menu, h.index);
    if (item.style & MIS_SUBMENU) openSubmenu(*h.menu, h.index, false);
}

void buttonDown(int button, const Hit &h)
{
    Mode &md = mode();
    if (!h.menu) {
        end(); // a click outside every open menu
        return;
    }
    if (h.level < 0 && !md.open.empty() && h.index == h.menu->selected) {
        end(); // the bar item whose pull-down is down: close it again
        return;
    }
    if (!buttonAllowed(button)) return;
    md.held = button;
    track(h, true);
}

void buttonUp(int button, const Hit &h)
{
    Mode &md = mode();
    const bool wasHeld = md.held == button;
    if (wasHeld) md.held = 0;
    if (!buttonAllowed(button)) return;
    if (!h.menu) {
        // Dragged out of the menus and let go: nothing chosen.
        if (wasHeld && md.entered) end();
        return;
    }
    if (h.index < 0) return;
    const Item &item = h.menu->items[static_cast<size_t>(h.index)];
    if (item.style & MIS_SUBMENU) return; // its pull-down is open already
    choose(*h.menu, h.index, true);
}

void moveSelection(Menu &m, int step)
{
    if (m.items.empty()) return;
    SHORT from = m.selected < 0 ? (step > 0 ? 0 : static_cast<SHORT>(m.items.size() - 1))
                                : static_cast<SHORT>(m.selected + step);
    setSelection(m, firstSelectable(m, from, step));
}

// Left/Right on the bar (or from a first-level pull-down): the neighbouring bar item, dropped.
void barStep(int step)
{
    Mode &md = mode();
    Menu *bar = find(md.root);
    if (!bar) return;
    closeFrom(0);
    moveSelection(*bar, step);
    if (bar->selected >= 0 && (bar->items[static_cast<size_t>(bar->selected)].style & MIS_SUBMENU))
        openSubmenu(*bar, bar->selected, true);
}

bool mnemonicMatches(const Item &item, USHORT chr)
{
    if (!selectable(item) || chr == 0 || chr > 0xFF) return false;
    return res::mnemonicIs(item.text.c_str(), chr);
}

} // namespace

bool inMode(HWND hwnd)
{
    Mode &md = mode();
    return md.root && (md.root == hwnd || levelOf(hwnd) >= 0);
}

void endMode(HWND hwnd)
{
    if (inMode(hwnd)) end();
}

bool popup(HWND hwndMenu, HWND hwndOwner, LONG x, LONG y, LONG idItem, ULONG fs)
{
    Menu *m = find(hwndMenu);
    if (!m || isBar(*m)) return false;
    if (mode().root) end();
    auto &rt = win::Runtime::get();
    if (hwndOwner && !rt.isDesktop(hwndOwner)) WinSetOwner(hwndMenu, hwndOwner);
    Mode &md = mode();
    md.notify = hwndOwner && !rt.isDesktop(hwndOwner) ? hwndOwner : 0;
    notifyOwner(WM_INITMENU, MPFROMSHORT(windowId(hwndMenu)), MPFROMHWND(hwndMenu));
    m = find(hwndMenu); // the owner may have changed the menu
    if (!m) return false;
    layout(*m);

    setSelection(*m, -1);
    if (fs & PU_POSITIONONITEM) {
        // The item lies under the point: the point a little inside its left end, level with its middle.
        if (Found f = findItem(*m, static_cast<USHORT>(idItem), false); f.menu) {
            const RECTL &r = m->items[static_cast<size_t>(f.index)].rect;
            x -= r.xLeft + std::min<LONG>(8, (r.xRight - r.xLeft) / 2);
            y -= (r.yBottom + r.yTop) / 2;
        }
    }
    if (fs & PU_HCONSTRAIN) x = clampTo(x, m->cx, rt.screenCx());
    if (fs & PU_VCONSTRAIN) y = clampTo(y, m->cy, rt.screenCy());

    md.root = hwndMenu;
    md.bar = false;
    const ULONG devices = fs & (PU_MOUSEBUTTON1 | PU_MOUSEBUTTON2 | PU_MOUSEBUTTON3 | PU_KEYBOARD);
    // No device named: every button and the keyboard work, rather than a menu nobody can use.
    md.buttons = (!devices || (fs & PU_MOUSEBUTTON1) ? 2u : 0u) | (!devices || (fs & PU_MOUSEBUTTON2) ? 4u : 0u) |
                 (!devices || (fs & PU_MOUSEBUTTON3) ? 8u : 0u);
    md.keyboard = !devices || (fs & PU_KEYBOARD);
    switch (fs & PU_MOUSEBUTTON3DOWN) {
    case PU_MOUSEBUTTON1DOWN: md.held = 1; break;
    case PU_MOUSEBUTTON2DOWN: md.held = 2; break;
    case PU_MOUSEBUTTON3DOWN: md.held = 3; break;
    default: md.held = 0; break;
    }
    show(*m, x, y);
    md.open = {hwndMenu};
    if (fs & PU_SELECTITEM)
        if (Found f = findItem(*m, static_cast<USHORT>(idItem), false); f.menu) setSelection(*m, f.index);
    win::input::setCapture(0);
    win::input::setCapture(hwndMenu);
    win::input::setKeyCapture(hwndMenu);
    return true;
}

void startBar(HWND hwndBar, SHORT index, bool drop, int heldButton)
{
    Menu *m = find(hwndBar);
    if (!m) return;
    if (mode().root) end();
    Mode &md = mode();
    md.root = hwndBar;
    md.bar = true;
    HWND owner = WinQueryWindow(hwndBar, QW_OWNER);
    md.notify = owner ? owner : WinQueryWindow(hwndBar, QW_PARENT);
    md.buttons = 2u | 4u | 8u;
    md.keyboard = true;
    md.held = heldButton;
    win::input::setCapture(0);
    win::input::setCapture(hwndBar);
    win::input::setKeyCapture(hwndBar);
    setSelection(*m, index < 0 ? firstSelectable(*m, 0, 1) : index);
    if (drop && m->selected >= 0 && (m->items[static_cast<size_t>(m->selected)].style & MIS_SUBMENU))
        openSubmenu(*m, m->selected, heldButton == 0);
}

void selectItem(Menu &m, SHORT index, bool dismiss)
{
    if (index < 0) {
        setSelection(m, -1);
        if (dismiss) endMode(m.hwnd);
        return;
    }
    setSelection(m, index);
    if (inMode(m.hwnd) && (m.items[static_cast<size_t>(index)].style & MIS_SUBMENU)) openSubmenu(m, index, false);
}

bool mouse(HWND hwnd, ULONG msg, MPARAM mp1)
{
    Mode &md = mode();
    if (md.root != hwnd) return false;
    POINTL pt{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
    WinMapWindowPoints(hwnd, HWND_DESKTOP, &pt, 1);
    const Hit h = hitTest(pt);
    switch (msg) {
    case WM_MOUSEMOVE: track(h, false); break;
    case WM_BUTTON1DOWN: buttonDown(1, h); break;
    case WM_BUTTON2DOWN: buttonDown(2, h); break;
    case WM_BUTTON3DOWN: buttonDown(3, h); break;
    case WM_BUTTON1UP: buttonUp(1, h); break;
    case WM_BUTTON2UP: buttonUp(2, h); break;
    case WM_BUTTON3UP: buttonUp(3, h); break;
    case WM_BUTTON1DBLCLK:
        if (h.level < 0 && h.menu && (h.menu->style & MS_TITLEBUTTON)) {
            // A double click on the system-menu button closes the window.
            const HWND notify = md.notify;
            end();
            WinPostMsg(notify, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_MENU, TRUE));
            break;
        }
        buttonDown(1, h);
        break;
    case WM_BUTTON2DBLCLK: buttonDown(2, h); break;
    case WM_BUTTON3DBLCLK: buttonDown(3, h); break;
    default: break;
    }
    return true;
}

bool key(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    Mode &md = mode();
    if (md.root != hwnd) return false;
    const USHORT fs = SHORT1FROMMP(mp1);
    if (fs & KC_KEYUP) return true;
    const USHORT chr = SHORT1FROMMP(mp2), vkey = SHORT2FROMMP(mp2);
    Menu *current = find(md.open.empty() ? md.root : md.open.back());
    if (!current) return true;
    const size_t rootLevels = md.bar ? 0 : 1; // pop-ups that closing would end the mode with
    if ((fs & KC_VIRTUALKEY) && vkey) {
        if (vkey == VK_ESC) {
            // The system-menu button has no neighbour to step to: Esc on its pull-down ends the
            // mode and gives the pointer back, so the next click goes where it is aimed.
            const Menu *root = find(md.root);
            const bool titleButton = md.bar && root && (root->style & MS_TITLEBUTTON);
            if (md.open.size() > (titleButton ? 1 : rootLevels))
                closeFrom(md.open.size() - 1);
            else
                end();
            return true;
        }
        if (!md.keyboard) return true;
        const bool onBar = md.bar && md.open.empty();
        switch (vkey) {
        case VK_UP:
        case VK_DOWN:
            if (onBar) {
                if (current->selected >= 0) choose(*current, current->selected, false);
            } else {
                moveSelection(*current, vkey == VK_DOWN ? 1 : -1);
            }
            return true;
        case VK_HOME: setSelection(*current, firstSelectable(*current, 0, 1)); return true;
        case VK_END:
            setSelection(*current, firstSelectable(*current, static_cast<SHORT>(current->items.size() - 1), -1));
            return true;
        case VK_RIGHT:
            if (onBar) {
                moveSelection(*current, 1);
            } else if (current->selected >= 0 &&
                       (current->items[static_cast<size_t>(current->selected)].style & MIS_SUBMENU)) {
                openSubmenu(*current, current->selected, true);
            } else if (md.bar && (find(md.root)->style & MS_ACTIONBAR)) {
                barStep(1);
            }
            return true;
        case VK_LEFT:
            if (onBar)
                moveSelection(*current, -1);
            else if (md.open.size() > rootLevels + 1 || (md.bar && md.open.size() > 1))
                closeFrom(md.open.size() - 1);
            else if (md.bar && (find(md.root)->style & MS_ACTIONBAR))
                barStep(-1);
            return true;
        case VK_ENTER:
        case VK_NEWLINE:
            if (current->selected >= 0) choose(*current, current->selected, false);
            return true;
        default:
            break;
        }
    }
    if (md.keyboard && (fs & KC_CHAR) && chr && !(fs & (KC_CTRL | KC_ALT))) {
        for (size_t i = 0; i < current->items.size(); ++i) {
            if (!mnemonicMatches(current->items[i], chr)) continue;
            setSelection(*current, static_cast<SHORT>(i));
            choose(*current, static_cast<SHORT>(i), false);
            break;
        }
    }
    return true;
}

} // namespace pmx::controls::menu
