// menu.h - the WC_MENU control: its items, layout and menu mode, inside pmx.
//
// A menu window holds a list of items (MENUITEM records plus their text). A
// pop-up or pull-down menu is a top-level override-redirect window that stays
// unmapped until it is shown; an action bar (MS_ACTIONBAR) or a title button
// (MS_TITLEBUTTON, the frame's system menu) is a child window. While a menu is
// open, "menu mode" runs on the menu's thread from the ordinary message loop:
// the root menu of the mode holds the pointer and keyboard, tracks the cascade
// of open pull-downs and notifies the owner (WM_INITMENU, WM_MENUSELECT,
// WM_COMMAND/WM_SYSCOMMAND/WM_HELP, WM_MENUEND).
#pragma once

#include <os2.h>
#include <pmx_resources.h>

#include <string>
#include <utility>
#include <vector>

namespace pmx::controls::menu {

// Layout measures shared by layout and drawing, in pels.
inline constexpr LONG kBorder = 2;          // pop-up frame: a dark outline and a light inner edge
inline constexpr LONG kSeparatorHeight = 6;
inline constexpr LONG kCheckColumn = 16;    // room for the check mark left of the text
inline constexpr LONG kArrowColumn = 16;    // room for the cascade arrow right of the text
inline constexpr LONG kAccelGap = 16;       // between a label and its accelerator text
inline constexpr LONG kBreakSeparator = 4;  // the vertical line between columns
inline constexpr LONG kBarPadding = 8;      // left and right of an action-bar item
inline constexpr LONG kMinColumn = 48;

// One item of a menu window.
struct Item {
    USHORT style = 0;     // MIS_*
    USHORT attribute = 0; // MIA_*
    USHORT id = 0;
    HWND submenu = 0;
    ULONG hItem = 0;
    std::string text;
    RECTL rect{};         // in the menu window, PM coordinates (laid out by layout())
};

// The state of one menu window.
struct Menu {
    HWND hwnd = 0;
    ULONG style = 0;      // MS_* (the low word of the window style)
    std::vector<Item> items;
    SHORT selected = -1;  // index of the highlighted item (MIA_HILITED), -1 = none
    LONG cx = 0, cy = 0;  // the size layout() computed
    bool dirty = true;    // items changed since the last layout
};

// ---- the per-window records (menu_model.cpp); only the menu's thread uses them ----
Menu *find(HWND hwnd);
Menu &attach(HWND hwnd, ULONG style);
void detach(HWND hwnd);

// Where an item lives: the menu that holds it and its index there.
struct Found {
    Menu *menu = nullptr;
    SHORT index = -1;
};
// Finds an item by id, in the menu or (with submenus) in its pull-downs, depth first.
Found findItem(Menu &menu, USHORT id, bool includeSubmenus);

// The PP_FONTNAMESIZE string a menu draws and measures with.
std::string fontOf(HWND hwnd);
// Item text split at its tab: the label and the right-aligned accelerator text.
std::pair<std::string, std::string> splitText(const std::string &text);

// Lays the items out (item rectangles, menu size). Pop-ups and pull-downs size
// themselves; bars use their window's width.
void layout(Menu &menu);
// The index of the item under a point of the menu window, -1 for none.
SHORT itemAt(Menu &menu, POINTL pt);
// Whether an item can be highlighted and chosen at all (not a separator or static text).
bool selectable(const Item &item);

// ---- drawing (menu_paint.cpp) ----
void paint(Menu &menu, HPS hps, const RECTL &update);
// Asks for an item (or the whole menu with index -1) to be drawn again.
void redraw(Menu &menu, SHORT index);

// ---- menu mode (menu_mode.cpp) ----
// Opens a pop-up menu at a screen point (its lower-left corner, before
// constraining); fs is WinPopupMenu's PU_* flags.
bool popup(HWND hwndMenu, HWND hwndOwner, LONG x, LONG y, LONG idItem, ULONG fs);
// Starts menu mode on an action bar or title button, with the item at index
// highlighted; opens its pull-down when drop is set. heldButton is the mouse
// button that is down (0 = keyboard).
void startBar(HWND hwndBar, SHORT index, bool drop, int heldButton);
// Ends the menu mode this menu takes part in (no command).
void endMode(HWND hwndMenu);
// True when the menu takes part in the open menu mode.
bool inMode(HWND hwndMenu);
// Input that reaches a menu window; true when menu mode used it.
bool mouse(HWND hwnd, ULONG msg, MPARAM mp1);
bool key(HWND hwnd, MPARAM mp1, MPARAM mp2);
// The highlighted item of a menu changed by MM_SELECTITEM (opens its pull-down in menu mode).
void selectItem(Menu &menu, SHORT index, bool dismiss);

// ---- creation (menu_window.cpp) ----
// Creates a menu window from a compiled template: a child of parent, or a
// hidden top-level pop-up when parent is the desktop or 0. Pull-downs become
// hidden top-level menus owned by the menu that holds them.
HWND create(HWND parent, HWND owner, const res::MenuTemplate *tmpl, ULONG id, ULONG style);
// Brings the system menu's items up to date with its frame (Restore only when
// minimized or maximized, and so on) before it drops down.
void refreshSystemMenu(HWND titleButton);

} // namespace pmx::controls::menu
