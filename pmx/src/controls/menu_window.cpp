// menu_window.cpp - the WC_MENU window class: its procedure, the MM_* messages,
// creation from compiled templates (WinLoadMenu, WinCreateMenu), WinPopupMenu
// and the frame's standard system menu.
//
// A menu's control data (pCtlData of WinCreateWindow, and WinCreateMenu's
// template) is a compiled template, pmx::res::MenuTemplate, or NULL for an
// empty menu. The frame builds its system menu from MM_INSERTITEM calls.
#include "controls/menu.h"

#include "frame/frame.h"
#include "res/resources.h"
#include "win/ops.h"
#include "win/runtime.h"

#include <algorithm>
#include <cstring>

namespace pmx::controls::menu {

namespace {

// Title buttons count as bars here: both stay inside their parent window and are not turned into
// pop-ups or resized by changed().
bool isBar(const Menu &m) { return (m.style & (MS_ACTIONBAR | MS_TITLEBUTTON)) != 0; }

// A pop-up or pull-down: a hidden top-level window that window managers and pagers leave alone.
void makePopupWindow(HWND hwnd)
{
    auto &rt = win::Runtime::get();
    auto w = rt.find(hwnd);
    if (!w) return;
    // A window already on the desktop is left where it is, so this can run more than once: at
    // WM_CREATE and again when a menu adopts it. Hiding comes before the move, so the window does
    // not turn up on the desktop while still visible.
    if (!rt.isDesktop(w->parent)) {
        WinShowWindow(hwnd, FALSE);
        WinSetParent(hwnd, HWND_DESKTOP, FALSE);
    }
    w->internal = true;
    rt.display().setOverrideRedirect(hwnd, true);
    win::publishInfo(*w);
}

void adoptSubmenu(HWND menu, HWND sub)
{
    // Only a window with a menu record is adopted. For anything else the item keeps the handle,
    // but the window's owner and parent are untouched.
    if (!sub || !find(sub)) return;
    WinSetOwner(sub, menu);
    makePopupWindow(sub);
}

// After items changed: lay out again; a shown pop-up takes its new size, its top edge kept.
void changed(Menu &m)
{
    m.dirty = true;
    // Bars and hidden pop-ups just stay dirty until something needs their rectangles. A visible
    // pop-up is laid out at once because its new size is needed here.
    if (!isBar(m) && WinIsWindowVisible(m.hwnd)) {
        SWP swp;
        WinQueryWindowPos(m.hwnd, &swp);
        layout(m);
        // y is the bottom edge, so it has to move for the top to stay. A pop-up at y = 100 that
        // grows from 50 to 70 goes to 100 + 50 - 70 = 80, and its top remains at 150.
        WinSetWindowPos(m.hwnd, NULLHANDLE, swp.x, swp.y + swp.cy - m.cy, m.cx, m.cy, SWP_MOVE | SWP_SIZE);
    }
    WinInvalidateRect(m.hwnd, nullptr, FALSE);
}

SHORT insert(Menu &m, const MENUITEM &mi, const char *text)
{
    Item item;
    item.style = mi.afStyle;
    item.attribute = mi.afAttribute;
    item.id = mi.id;
    item.submenu = mi.hwndSubMenu;
    item.hItem = mi.hItem;
    // The handle alone makes an item a submenu item; the cascade arrow is drawn from this style
    // bit.
    if (item.submenu) item.style |= MIS_SUBMENU;
    if (text && !(item.style & (MIS_SEPARATOR | MIS_BITMAP | MIS_OWNERDRAW))) item.text = text;
    // MIT_END is negative, so it appends, as does a position past the last item.
    size_t pos = mi.iPosition < 0 || static_cast<size_t>(mi.iPosition) > m.items.size()
                     ? m.items.size()
                     : static_cast<size_t>(mi.iPosition);
    if (item.submenu) adoptSubmenu(m.hwnd, item.submenu);
    if (item.attribute & MIA_HILITED) {
        item.attribute &= ~MIA_HILITED; // the highlight is the selection; there is only one
    }
    m.items.insert(m.items.begin() + static_cast<long>(pos), item);
    // selected is an index and must follow its item: with item 2 selected, inserting at 1 makes it
    // 3. When nothing is selected it is -1, which is below any pos and stays as it is.
    if (m.selected >= static_cast<SHORT>(pos)) ++m.selected;
    changed(m);
    return static_cast<SHORT>(pos);
}

// MM_DELETEITEM / MM_REMOVEITEM: the count left in the menu the item was in.
SHORT removeItem(Menu &m, USHORT id, bool includeSubmenus, bool destroy)
{
    Found f = findItem(m, id, includeSubmenus);
    // With no such item nothing is changed, and the count is that of the menu the message was sent
    // to.
    if (!f.menu) return static_cast<SHORT>(m.items.size());
    Menu &in = *f.menu;
    // A copy, because the erase below invalidates references and the submenu handle is still
    // needed after it.
    const Item item = in.items[static_cast<size_t>(f.index)];
    // Deleting the selected item clears the selection; deleting one before it moves the index
    // down, so 3 becomes 2 when item 1 goes.
    if (in.selected == f.index) in.selected = -1;
    else if (in.selected > f.index) --in.selected;
    in.items.erase(in.items.begin() + f.index);
    const SHORT left = static_cast<SHORT>(in.items.size());
    changed(in);
    // The submenu is dealt with after its item is gone and the index is right again. Its window
    // may no longer have a record, hence the find(). Menu mode is ended before the window is
    // destroyed or loses its owner.
    if (item.submenu && find(item.submenu)) {
        endMode(item.submenu);
        if (destroy)
            WinDestroyWindow(item.submenu);
        else
            WinSetOwner(item.submenu, NULLHANDLE); // it no longer goes with this menu
    }
    return left;
}

void fillFromTemplate(Menu &m, const res::MenuTemplate &tmpl)
{
    for (ULONG i = 0; i < tmpl.cItems; ++i) {
        const res::MenuItemTemplate &t = tmpl.items[i];
        MENUITEM mi{};
        mi.iPosition = MIT_END;
        mi.afStyle = static_cast<USHORT>(t.style);
        mi.afAttribute = static_cast<USHORT>(t.attribute);
        mi.id = static_cast<USHORT>(t.id);
        // Creating the submenu sends it WM_CREATE, which calls this function again for the nested
        // template. The tree is thus built depth first, and each submenu is complete before its
        // item is inserted. The reference m stays valid meanwhile, because adding records doesn't
        // move existing ones.
        if (t.submenu) mi.hwndSubMenu = create(HWND_DESKTOP, m.hwnd, t.submenu, t.id, 0);
        insert(m, mi, t.text);
    }
}

// With submenus included, follows the chain of selections to the deepest one. If File is selected
// on the bar and Open in its pull-down, the result is Open's id; without the flag, or with nothing
// selected in the pull-down, it is File's.
SHORT selectedId(Menu &m, bool includeSubmenus)
{
    if (m.selected < 0) return MIT_NONE;
    const Item &item = m.items[static_cast<size_t>(m.selected)];
    if (includeSubmenus && item.submenu)
        if (Menu *sub = find(item.submenu); sub && sub->selected >= 0) return selectedId(*sub, true);
    return static_cast<SHORT>(item.id);
}

// The first switch takes messages that need no existing item or look it up in their own way. The
// others share one lookup, and then a second switch works on the item found, which may belong to a
// submenu.
MRESULT itemMessage(Menu &m, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // Not every message packs mp1 this way: for MM_INSERTITEM it is a pointer, and these two
    // values mean nothing.
    const USHORT id = SHORT1FROMMP(mp1);
    const bool subs = SHORT2FROMMP(mp1) != 0;
    switch (msg) {
    case MM_INSERTITEM: {
        auto *mi = static_cast<PMENUITEM>(PVOIDFROMMP(mp1));
        if (!mi) return MRFROMSHORT(MIT_ERROR);
        return MRFROMSHORT(insert(m, *mi, static_cast<const char *>(PVOIDFROMMP(mp2))));
    }
    case MM_DELETEITEM: return MRFROMSHORT(removeItem(m, id, subs, true));
    case MM_REMOVEITEM: return MRFROMSHORT(removeItem(m, id, subs, false));
    case MM_QUERYITEMCOUNT: return MRFROMSHORT(static_cast<SHORT>(m.items.size()));
    case MM_ITEMIDFROMPOSITION: {
        const SHORT pos = static_cast<SHORT>(SHORT1FROMMP(mp1));
        if (pos < 0 || static_cast<size_t>(pos) >= m.items.size()) return MRFROMSHORT(MID_ERROR);
        return MRFROMSHORT(m.items[static_cast<size_t>(pos)].id);
    }
    case MM_ITEMPOSITIONFROMID: {
        Found f = findItem(m, id, subs);
        return MRFROMSHORT(f.menu ? f.index : MIT_NONE);
    }
    case MM_QUERYSELITEMID: return MRFROMSHORT(selectedId(m, SHORT2FROMMP(mp1) != 0));
    case MM_SELECTITEM: {
        const bool dismiss = SHORT2FROMMP(mp2) != 0;
        // MIT_NONE asks for no selection at all, so it must be handled before the lookup, which
        // would treat it as an id.
        if (static_cast<SHORT>(id) == MIT_NONE) {
            selectItem(m, -1, dismiss);
            return MRFROMLONG(TRUE);
        }
        Found f = findItem(m, id, subs);
        if (!f.menu) return MRFROMLONG(FALSE);
        selectItem(*f.menu, f.index, dismiss);
        return MRFROMLONG(TRUE);
    }
    case MM_QUERYDEFAULTITEMID: return MRFROMSHORT(MIT_NONE);
    case MM_SETDEFAULTITEMID: return MRFROMLONG(FALSE);
    default: break;
    }

    // The rest work on one item, found by id.
    const bool searchSubs = msg == MM_SETITEMTEXT || msg == MM_QUERYITEMTEXT || msg == MM_QUERYITEMTEXTLENGTH ||
                            msg == MM_SETITEMHANDLE || subs;
    USHORT which = id;
    if (msg == MM_SETITEM) {
        auto *mi = static_cast<PMENUITEM>(PVOIDFROMMP(mp2));
        if (!mi) return MRFROMLONG(FALSE);
        which = mi->id;
    }
    // The text and handle messages search submenus whatever mp1 says. For MM_QUERYITEMTEXT the
    // high word is the buffer size, so it could not serve as a flag.
    Found f = findItem(m, which, searchSubs);
    if (!f.menu) {
        if (msg == MM_QUERYITEMATTR || msg == MM_QUERYITEMTEXT || msg == MM_QUERYITEMTEXTLENGTH) return 0;
        return MRFROMLONG(FALSE);
    }
    // Changes and redraws from here on go to this menu, not to m.
    Menu &in = *f.menu;
    Item &item = in.items[static_cast<size_t>(f.index)];
    switch (msg) {
    case MM_QUERYITEM: {
        auto *out = static_cast<PMENUITEM>(PVOIDFROMMP(mp2));
        if (!out) return MRFROMLONG(FALSE);
        *out = MENUITEM{f.index, item.style, item.attribute, item.id, item.submenu, item.hItem};
        return MRFROMLONG(TRUE);
    }
    case MM_SETITEM: {
        // The pointer was checked for null before the lookup.
        const MENUITEM &mi = *static_cast<PMENUITEM>(PVOIDFROMMP(mp2));
        item.style = mi.afStyle;
        // The highlight bit keeps its present value because it mirrors the selection, which this
        // message doesn't change. Text and position are also left alone.
        item.attribute = static_cast<USHORT>((mi.afAttribute & ~MIA_HILITED) | (item.attribute & MIA_HILITED));
        item.hItem = mi.hItem;
        if (mi.hwndSubMenu != item.submenu) {
            item.submenu = mi.hwndSubMenu;
            adoptSubmenu(in.hwnd, item.submenu);
        }
        // Needed again because the style was just overwritten with the caller's.
        if (item.submenu) item.style |= MIS_SUBMENU;
        changed(in);
        return MRFROMLONG(TRUE);
    }
    case MM_SETITEMATTR: {
        const USHORT mask = SHORT1FROMMP(mp2), values = SHORT2FROMMP(mp2);
        // Only bits in the mask change: attributes 0110 with mask 0011 and values 0001 become
        // 0101.
        const USHORT next = static_cast<USHORT>((item.attribute & ~mask) | (values & mask));
        const bool hilite = (next & MIA_HILITED) != 0;
        // The highlight bit is held back here, and a request to change it goes through
        // selectItem(), so that the bit and the selected index don't drift apart.
        item.attribute = static_cast<USHORT>(next & ~MIA_HILITED) | (item.attribute & MIA_HILITED);
        // Skipped if the item is already in the wanted state; clearing the highlight of an
        // unselected item therefore leaves another item's selection alone.
        if ((mask & MIA_HILITED) && hilite != (in.selected == f.index)) selectItem(in, hilite ? f.index : -1, false);
        redraw(in, f.index);
        return MRFROMLONG(TRUE);
    }
    case MM_QUERYITEMATTR: return MRFROMSHORT(item.attribute & SHORT1FROMMP(mp2));
    case MM_ISITEMVALID: return MRFROMLONG(selectable(item) && !(item.attribute & MIA_DISABLED));
    case MM_SETITEMTEXT: {
        const char *text = static_cast<const char *>(PVOIDFROMMP(mp2));
        item.text = text ? text : "";
        changed(in);
        return MRFROMLONG(TRUE);
    }
    case MM_QUERYITEMTEXTLENGTH: return MRFROMSHORT(static_cast<SHORT>(item.text.size()));
    case MM_QUERYITEMTEXT: {
        char *buf = static_cast<char *>(PVOIDFROMMP(mp2));
        const SHORT cch = static_cast<SHORT>(SHORT2FROMMP(mp1));
        if (!buf || cch <= 0) return 0;
        // One byte is kept for the terminator. "Copy" with a buffer of 3 gives "Co" and returns 2;
        // with a buffer of 10 it gives all four characters.
        const size_t n = std::min<size_t>(item.text.size(), static_cast<size_t>(cch - 1));
        item.text.copy(buf, n);
        buf[n] = '\0';
        return MRFROMSHORT(static_cast<SHORT>(n));
    }
    case MM_SETITEMHANDLE:
        item.hItem = LONGFROMMP(mp2);
        changed(in);
        return MRFROMLONG(TRUE);
    case MM_QUERYITEMRECT: {
        auto *out = static_cast<PRECTL>(PVOIDFROMMP(mp2));
        if (!out) return MRFROMLONG(FALSE);
        // Refreshes the rectangles first; layout() doesn't add or move items, so the reference to
        // the item still holds.
        if (in.dirty) layout(in);
        *out = item.rect;
        return MRFROMLONG(TRUE);
    }
    default: return MRFROMLONG(FALSE);
    }
}

// A button press on an action bar or title button that is not in menu mode yet.
void barPressed(Menu &m, MPARAM mp1)
{
    // The casts to SHORT keep the sign, so a position left of or below the window stays negative
    // and misses all items.
    POINTL pt{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
    // A title button's item covers its window, so no hit test is needed. The size check below
    // catches a button that has no items.
    const SHORT index = (m.style & MS_TITLEBUTTON) ? 0 : itemAt(m, pt);
    if (index < 0 || static_cast<size_t>(index) >= m.items.size() || !selectable(m.items[static_cast<size_t>(index)]))
        return;
    // Like a click anywhere else on a frame, it activates the frame first.
    const HWND owner = WinQueryWindow(m.hwnd, QW_OWNER);
    if (frame::isFrame(owner) && WinQueryActiveWindow(HWND_DESKTOP) != owner) WinSetActiveWindow(HWND_DESKTOP, owner);
    startBar(m.hwnd, index, true, 1);
}

} // namespace

// WC_MENU (see win/classes.h).
MRESULT EXPENTRY menuProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // Handled before the lookup because the record doesn't exist until attach() makes it. The
    // style must be recorded first, since isBar() reads it, and the items come last.
    if (msg == WM_CREATE) {
        auto *cs = static_cast<PCREATESTRUCT>(PVOIDFROMMP(mp2));
        Menu &m = attach(hwnd, cs ? cs->flStyle : 0);
        if (!isBar(m)) makePopupWindow(hwnd);
        if (auto *tmpl = static_cast<const res::MenuTemplate *>(PVOIDFROMMP(mp1))) fillFromTemplate(m, *tmpl);
        return MRFROMLONG(FALSE);
    }
    Menu *m = find(hwnd);
    // Messages that arrive before WM_CREATE or after WM_DESTROY find no record and get the default
    // treatment.
    if (!m) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case MM_STARTMENUMODE:
        // A pop-up ignores the request but still answers TRUE; pop-ups are opened through popup()
        // instead.
        if (isBar(*m)) startBar(hwnd, m->selected, SHORT1FROMMP(mp1) != 0, 0);
        return MRFROMLONG(TRUE);
    case MM_ENDMENUMODE:
        endMode(hwnd);
        return MRFROMLONG(TRUE);
    case MM_QUERYDEFAULTITEMID:
    case MM_SETDEFAULTITEMID:
        return itemMessage(*m, msg, mp1, mp2);
    case WM_DESTROY:
        // Menu mode has to end while the record still exists. After detach() m points to freed
        // memory, so nothing may use it.
        endMode(hwnd);
        detach(hwnd);
        return nullptr;
    case WM_PAINT: {
        RECTL update{};
        HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &update);
        paint(*m, hps, update);
        WinEndPaint(hps);
        return nullptr;
    }
    case WM_SIZE:
    case WM_PRESPARAMCHANGED:
        // Bar and title button rectangles depend on the window's size, and item sizes depend on
        // its font.
        m->dirty = true;
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return nullptr;
    case WM_MOUSEMOVE:
        mouse(hwnd, msg, mp1);
        return MRFROMLONG(TRUE);
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
        // mouse() gets the press first. Only if it reports the press as not handled does a bar
        // start menu mode from it.
        if (!mouse(hwnd, msg, mp1) && isBar(*m)) barPressed(*m, mp1);
        return MRFROMLONG(TRUE);
    case WM_BUTTON2DOWN:
    case WM_BUTTON3DOWN:
    case WM_BUTTON1UP:
    case WM_BUTTON2UP:
    case WM_BUTTON3UP:
    case WM_BUTTON2DBLCLK:
    case WM_BUTTON3DBLCLK:
        mouse(hwnd, msg, mp1);
        return MRFROMLONG(TRUE);
    case WM_BUTTON1CLICK:
    case WM_BUTTON2CLICK:
    case WM_BUTTON3CLICK:
    case WM_BUTTON1MOTIONSTART:
    case WM_BUTTON2MOTIONSTART:
    case WM_BUTTON3MOTIONSTART:
    case WM_BUTTON1MOTIONEND:
    case WM_BUTTON2MOTIONEND:
    case WM_BUTTON3MOTIONEND:
    case WM_CONTEXTMENU:
        // Answered here so that WinDefWindowProc doesn't see them; the menu works from the plain
        // button messages.
        return MRFROMLONG(TRUE);
    case WM_CHAR:
        // A key the menu has no use for goes on to the default procedure.
        if (key(hwnd, mp1, mp2)) return MRFROMLONG(TRUE);
        break;
    default:
        // The MM_* item messages are passed on by number range; itemMessage() answers FALSE for
        // one it has no case for, if the item exists.
        if (msg >= MM_INSERTITEM && msg <= MM_QUERYITEMRECT) return itemMessage(*m, msg, mp1, mp2);
        break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

namespace {

// WinLoadMenu / WinCreateMenu: an action bar for a frame, otherwise a hidden pop-up owned by the window.
HWND createFor(HWND hwnd, const res::MenuTemplate *tmpl, ULONG id)
{
    auto &rt = win::Runtime::get();
    if (!rt.ensureDisplay()) return NULLHANDLE;
    // On a frame the bar gets the id FID_MENU instead of the template's, because that is the id by
    // which a frame knows its menu.
    if (frame::isFrame(hwnd)) return create(hwnd, hwnd, tmpl, FID_MENU, MS_ACTIONBAR | WS_VISIBLE);
    // The desktop, the object window and a null handle can't sensibly own a pop-up, so the menu is
    // created without an owner.
    const bool ownerless = !hwnd || hwnd == HWND_OBJECT || rt.isDesktop(hwnd) || hwnd == rt.objectHolder();
    return create(HWND_DESKTOP, ownerless ? NULLHANDLE : hwnd, tmpl, id, 0);
}

} // namespace

HWND create(HWND parent, HWND owner, const res::MenuTemplate *tmpl, ULONG id, ULONG style)
{
    // The template travels as control data and reaches menuProc as mp1 of WM_CREATE. The size of 1
    // by 1 is a placeholder; the size needed comes from layout(). The casts only satisfy the API's
    // parameter types.
    return WinCreateWindow(parent ? parent : HWND_DESKTOP, WC_MENU, const_cast<PSZ>(""), style, 0, 0, 1, 1, owner,
                           HWND_TOP, id, const_cast<res::MenuTemplate *>(tmpl), nullptr);
}

void refreshSystemMenu(HWND titleButton)
{
    auto &rt = win::Runtime::get();
    // The title button's owner is tried first and its parent second, so either may be the frame.
    HWND frame = WinQueryWindow(titleButton, QW_OWNER);
    if (!frame::isFrame(frame)) frame = WinQueryWindow(titleButton, QW_PARENT);
    auto f = rt.find(frame);
    Menu *button = find(titleButton);
    if (!f || !button || button->items.empty() || !button->items[0].submenu) return;
    const HWND pull = button->items[0].submenu;
    const bool sized = f->minimized || f->maximized;
    // Without recorded frame flags, only the window's state decides.
    const ULONG fcf = f->frameFlags ? f->frameFlags : FCF_SIZEBORDER | FCF_MINBUTTON | FCF_MAXBUTTON;
    // A maximized frame with all three flags gets Restore and Minimize enabled, and Move, Size and
    // Maximize disabled.
    const std::pair<USHORT, bool> enabled[] = {
        {SC_RESTORE, sized},
        {SC_MOVE, !f->maximized},
        {SC_SIZE, !sized && (fcf & (FCF_SIZEBORDER)) != 0},
        {SC_MINIMIZE, !f->minimized && (fcf & FCF_MINBUTTON) != 0},
        {SC_MAXIMIZE, !f->maximized && (fcf & FCF_MAXBUTTON) != 0},
    };
    // The mask holds only MIA_DISABLED, so other attributes survive. A command missing from the
    // pull-down is simply not found, and its message changes nothing.
    for (auto [id, on] : enabled)
        WinSendMsg(pull, MM_SETITEMATTR, MPFROM2SHORT(id, FALSE), MPFROM2SHORT(MIA_DISABLED, on ? 0 : MIA_DISABLED));
}

} // namespace pmx::controls::menu

using namespace pmx::controls;

extern "C" {

HWND APIENTRY WinLoadMenu(HWND hwndFrame, HMODULE hmod, ULONG idMenu)
{
    const pmx::res::MenuTemplate *tmpl = pmx::res::findMenu(hmod, idMenu);
    if (!tmpl) return NULLHANDLE;
    return menu::createFor(hwndFrame, tmpl, idMenu);
}

HWND APIENTRY WinCreateMenu(HWND hwndParent, PVOID lpmt)
{
    auto *tmpl = static_cast<const pmx::res::MenuTemplate *>(lpmt);
    // A null template is allowed and gives an empty menu with id 0, to be filled with
    // MM_INSERTITEM.
    return menu::createFor(hwndParent, tmpl, tmpl ? tmpl->id : 0);
}

BOOL APIENTRY WinPopupMenu(HWND hwndParent, HWND hwndOwner, HWND hwndMenu, LONG x, LONG y, LONG idItem, ULONG fs)
{
    auto w = pmx::win::Runtime::get().find(hwndMenu);
    // The menu window must exist and belong to the calling thread.
    if (!w || w->thread != std::this_thread::get_id()) return FALSE;
    POINTL pt{x, y};
    // popup() gets desktop coordinates. A null parent or the desktop means x and y already are;
    // for another window they are mapped, and a failed mapping opens nothing.
    if (hwndParent && !pmx::win::Runtime::get().isDesktop(hwndParent) &&
        !WinMapWindowPoints(hwndParent, HWND_DESKTOP, &pt, 1))
        return FALSE;
    return menu::popup(hwndMenu, hwndOwner, pt.x, pt.y, idItem, fs) ? TRUE : FALSE;
}

} // extern "C"
