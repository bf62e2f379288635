// wm_hints.cpp - hints of PM windows for another window manager (see wm_hints.h).
#include "x11/wm_hints.h"

#include <xcb/xcb.h>
#include <xcb/xproto.h>

namespace pmx::x11 {

// Writes the properties by which a window tells a window manager how to decorate, place, classify
// and show it. Each helper replaces a whole property with 32-bit items, and the writes wait for no
// reply. keepAsPagersOwn builds on setInitialStates and setOnAllDesktops, then repeats the wishes
// as root requests for a window already mapped.
void askNoDecoration(Display &display, uint32_t window)
{
    const uint32_t motif = display.atom("_MOTIF_WM_HINTS");
    // Only the third field, decorations, is flagged as given, so the zeros around it ask for
    // nothing.
    const uint32_t hints[5] = {2 /* decorations given */, 0, 0 /* none */, 0, 0};
    xcb_change_property(display.connection(), XCB_PROP_MODE_REPLACE, window, motif, motif, 32, 5, hints);
}

void setPlacementHints(Display &display, uint32_t window, int x, int y, int width, int height)
{
    uint32_t hints[18] = {};
    // The bits sum to 527. Minimum, maximum and increment fields stay zero and unflagged, hence
    // ignored.
    hints[0] = 1 | 2 | 4 | 8 | 512; // USPosition, USSize, PPosition, PSize, PWinGravity
    // Negative positions survive the cast: -10 is sent as 4294967286 and read back as a signed
    // -10.
    hints[1] = static_cast<uint32_t>(x);
    hints[2] = static_cast<uint32_t>(y);
    hints[3] = static_cast<uint32_t>(width);
    hints[4] = static_cast<uint32_t>(height);
    // With this gravity, x and y name the outer corner of the manager's frame.
    hints[17] = 1; // NorthWest
    xcb_change_property(display.connection(), XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
}

void setWindowType(Display &display, uint32_t window, const char *type)
{
    const uint32_t value = display.atom(type);
    xcb_change_property(display.connection(), XCB_PROP_MODE_REPLACE, window, display.atoms().NET_WM_WINDOW_TYPE,
                        XCB_ATOM_ATOM, 32, 1, &value);
}

void setInitialStates(Display &display, uint32_t window, const std::vector<const char *> &states)
{
    std::vector<uint32_t> atoms;
    for (const char *s : states) atoms.push_back(display.atom(s));
    // Replacing drops states not listed; an empty list leaves an empty property.
    xcb_change_property(display.connection(), XCB_PROP_MODE_REPLACE, window, display.atoms().NET_WM_STATE,
                        XCB_ATOM_ATOM, 32, static_cast<uint32_t>(atoms.size()), atoms.data());
}

void setOnAllDesktops(Display &display, uint32_t window)
{
    // In this property the all-ones value means every desktop.
    const uint32_t all = 0xFFFFFFFF;
    xcb_change_property(display.connection(), XCB_PROP_MODE_REPLACE, window, display.atom("_NET_WM_DESKTOP"),
                        XCB_ATOM_CARDINAL, 32, 1, &all);
}

void keepAsPagersOwn(Display &display, uint32_t window, bool mapped)
{
    const uint32_t sticky = display.atom("_NET_WM_STATE_STICKY");
    const uint32_t skipTaskbar = display.atom("_NET_WM_STATE_SKIP_TASKBAR");
    const uint32_t skipPager = display.atom("_NET_WM_STATE_SKIP_PAGER");
    // A window shown a moment ago may not be managed yet: it has the properties too.
    setInitialStates(display, window, {"_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
    setOnAllDesktops(display, window);
    // A manager reads the properties when the window is mapped, so an unmapped one needs no
    // requests.
    if (!mapped) return;
    constexpr uint32_t kAdd = 1, kPager = 2;
    // A state request carries at most two atoms, so three states take two messages. The fourth
    // item names the sender's kind, here a pager.
    const uint32_t first[5] = {kAdd, sticky, skipTaskbar, kPager, 0};
    const uint32_t second[5] = {kAdd, skipPager, 0, kPager, 0};
    display.sendRootRequest(window, display.atoms().NET_WM_STATE, first);
    display.sendRootRequest(window, display.atoms().NET_WM_STATE, second);
    // Here the sender's kind is the second item, after the desktop.
    const uint32_t everywhere[5] = {0xFFFFFFFF, kPager, 0, 0, 0};
    display.sendRootRequest(window, display.atom("_NET_WM_DESKTOP"), everywhere);
}

} // namespace pmx::x11
