// keymap.cpp - X keycodes to PM keys (see keymap.h).
#include "x11/keymap.h"

#include <os2.h>

#include <xcb/xcb.h>
#include <X11/keysym.h>

#include <cstdlib>

namespace pmx::x11 {

// Keeps a copy of the server's keycode-to-keysym table and derives PM scan codes, virtual keys,
// characters and flags from it. The constructor fills the table through reload(); translate() and
// keycodesOfScan() read it through keysym() and pass the result to the free functions, which use
// constant tables and need no lock. The mutex covers the table and its bounds for one lookup at a
// time, so a reload during translate() can fall between two of its lookups.
Keymap::Keymap(xcb_connection_t *conn) : conn_(conn) { reload(); }

void Keymap::reload()
{
    const xcb_setup_t *setup = xcb_get_setup(conn_);
    std::lock_guard lock(mutex_);
    minKeycode_ = setup->min_keycode;
    maxKeycode_ = setup->max_keycode;
    // The count includes both ends: keycodes 8 to 255 make 248. The lock is held across this round
    // trip, so lookups wait for the new table.
    auto cookie = xcb_get_keyboard_mapping(conn_, minKeycode_, maxKeycode_ - minKeycode_ + 1);
    xcb_get_keyboard_mapping_reply_t *reply = xcb_get_keyboard_mapping_reply(conn_, cookie, nullptr);
    // Without a reply the earlier table stays in use; on the first load perKeycode_ is still 0, so
    // keysym() answers 0.
    if (!reply) return;
    perKeycode_ = reply->keysyms_per_keycode;
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(reply);
    int n = xcb_get_keyboard_mapping_keysyms_length(reply);
    syms_.assign(syms, syms + n);
    std::free(reply);
}

uint32_t Keymap::keysym(uint8_t keycode, int column)
{
    std::lock_guard lock(mutex_);
    if (keycode < minKeycode_ || keycode > maxKeycode_ || perKeycode_ == 0) return 0;
    // One row per keycode: with minimum 8 and 7 keysyms each, keycode 38 starts at 210 and its
    // shifted column is 211.
    size_t index = static_cast<size_t>(keycode - minKeycode_) * perKeycode_;
    if (column >= perKeycode_) column = 0;
    if (index + column >= syms_.size()) return 0;
    uint32_t sym = syms_[index + column];
    // An empty shifted column means Shift changes nothing on this key, so the unshifted keysym
    // stands.
    if (sym == 0 && column == 1) sym = syms_[index];
    return sym;
}

std::vector<uint8_t> Keymap::keycodesOfScan(uint8_t scan)
{
    std::vector<uint8_t> out;
    if (scan == 0) return out;
    int first, last;
    {
        // The pump reloads the map when the server says it changed.
        std::lock_guard lock(mutex_);
        // Copied so that the lock is released before the loop: keysym() takes the same
        // non-recursive mutex.
        first = minKeycode_;
        last = maxKeycode_;
    }
    // An int counter, because a uint8_t would wrap from 255 to 0 and never pass a last keycode of
    // 255.
    for (int code = first; code <= last; ++code) {
        const uint8_t keycode = static_cast<uint8_t>(code);
        if (pmScanCode(keycode, keysym(keycode)) == scan) out.push_back(keycode);
    }
    return out;
}

uint8_t pmScanCode(uint8_t keycode, uint32_t keysym)
{
    // Keysyms listed here win over the keycode rule below. KP_Home and its like are not listed, so
    // the keypad keeps scan codes distinct from the cursor block's.
    switch (keysym) {
    case XK_KP_Enter: return 0x5A;
    case XK_Control_R: return 0x5B;
    case XK_KP_Divide: return 0x5C;
    case XK_Print: return 0x5D;
    case XK_Alt_R:
    case XK_ISO_Level3_Shift: return 0x5E;
    case XK_Pause: return 0x5F;
    case XK_Home: return 0x60;
    case XK_Up: return 0x61;
    case XK_Prior: return 0x62;
    case XK_Left: return 0x63;
    case XK_Right: return 0x64;
    case XK_End: return 0x65;
    case XK_Down: return 0x66;
    case XK_Next: return 0x67;
    case XK_Insert: return 0x68;
    case XK_Delete: return 0x69;
    case XK_Super_L: return 0x7E;
    case XK_Super_R: return 0x7F;
    case XK_Menu: return 0x7C;
    default: break;
    }
    // evdev keycodes are the set-1 scan codes plus 8 for the main block.
    if (keycode >= 9 && keycode < 8 + 0x59) return static_cast<uint8_t>(keycode - 8);
    return 0;
}

uint16_t pmVirtualKey(uint32_t keysym)
{
    switch (keysym) {
    case XK_BackSpace: return VK_BACKSPACE;
    case XK_Tab: return VK_TAB;
    case XK_ISO_Left_Tab: return VK_BACKTAB;
    case XK_Return: return VK_NEWLINE;
    case XK_KP_Enter: return VK_ENTER;
    case XK_space: return VK_SPACE;
    case XK_Shift_L:
    case XK_Shift_R: return VK_SHIFT;
    case XK_Control_L:
    case XK_Control_R: return VK_CTRL;
    case XK_Alt_L:
    case XK_Meta_L: return VK_ALT;
    case XK_Alt_R:
    case XK_ISO_Level3_Shift: return VK_ALTGRAF;
    case XK_Pause: return VK_PAUSE;
    case XK_Caps_Lock: return VK_CAPSLOCK;
    case XK_Escape: return VK_ESC;
    case XK_Prior: case XK_KP_Prior: return VK_PAGEUP;
    case XK_Next: case XK_KP_Next: return VK_PAGEDOWN;
    case XK_End: case XK_KP_End: return VK_END;
    case XK_Home: case XK_KP_Home: return VK_HOME;
    case XK_Left: case XK_KP_Left: return VK_LEFT;
    case XK_Up: case XK_KP_Up: return VK_UP;
    case XK_Right: case XK_KP_Right: return VK_RIGHT;
    case XK_Down: case XK_KP_Down: return VK_DOWN;
    case XK_Print: return VK_PRINTSCRN;
    case XK_Insert: case XK_KP_Insert: return VK_INSERT;
    case XK_Delete: case XK_KP_Delete: return VK_DELETE;
    case XK_Scroll_Lock: return VK_SCRLLOCK;
    case XK_Num_Lock: return VK_NUMLOCK;
    case XK_Sys_Req: return VK_SYSRQ;
    default: break;
    }
    // Function keysyms are consecutive, so XK_F5 becomes VK_F1 + 4.
    if (keysym >= XK_F1 && keysym <= XK_F12) return static_cast<uint16_t>(VK_F1 + (keysym - XK_F1));
    return 0;
}

namespace {

// The X modifier bits and the PM key-state flags they stand for.
constexpr struct {
    uint16_t x;
    uint16_t kc;
} kModifiers[] = {{XCB_MOD_MASK_SHIFT, KC_SHIFT}, {XCB_MOD_MASK_CONTROL, KC_CTRL}, {XCB_MOD_MASK_1, KC_ALT}};

} // namespace

uint16_t pmShiftState(uint16_t xstate)
{
    uint16_t kc = 0;
    // Other bits, such as Caps Lock, are dropped.
    for (const auto &m : kModifiers)
        if (xstate & m.x) kc |= m.kc;
    return kc;
}

uint16_t xModifierState(uint32_t kcFlags)
{
    uint16_t state = 0;
    for (const auto &m : kModifiers)
        if (kcFlags & m.kc) state |= m.x;
    return state;
}

uint16_t modifierMask(uint32_t keysym)
{
    switch (keysym) {
    case XK_Shift_L:
    case XK_Shift_R: return XCB_MOD_MASK_SHIFT;
    case XK_Control_L:
    case XK_Control_R: return XCB_MOD_MASK_CONTROL;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R: return XCB_MOD_MASK_1;
    default: return 0;
    }
}

PmKey Keymap::translate(uint8_t keycode, uint16_t state)
{
    const uint16_t kc = pmShiftState(state);
    const bool shift = kc & KC_SHIFT;
    const bool ctrl = kc & KC_CTRL;
    const bool alt = kc & KC_ALT;
    const uint32_t base = keysym(keycode, 0);
    uint32_t sym = shift ? keysym(keycode, 1) : base;
    if (sym == 0) sym = base;

    PmKey key;
    // Taken from the unshifted keysym, so Shift never changes a key's scan code.
    key.scan = pmScanCode(keycode, base);
    // The shifted keysym goes first so that Shift+Tab, when mapped to ISO_Left_Tab, gives
    // VK_BACKTAB; the unshifted one serves when that has no virtual key.
    key.vkey = pmVirtualKey(sym);
    if (key.vkey == 0) key.vkey = pmVirtualKey(base);
    if (key.scan) key.flags |= KC_SCANCODE;
    if (key.vkey) key.flags |= KC_VIRTUALKEY;
    key.flags |= kc;

    uint16_t chr = 0;
    // Keysyms in this range equal their Latin-1 codes: Shift+A gives 0x41.
    if (sym >= 0x20 && sym <= 0xFF) chr = static_cast<uint16_t>(sym);
    else if (sym == XK_Return || sym == XK_KP_Enter) chr = 0x0D;
    else if (sym == XK_BackSpace) chr = 0x08;
    else if (sym == XK_Tab || sym == XK_ISO_Left_Tab) chr = 0x09;
    else if (sym == XK_Escape) chr = 0x1B;
    else if (sym >= XK_KP_0 && sym <= XK_KP_9 && (state & XCB_MOD_MASK_2)) chr = static_cast<uint16_t>('0' + (sym - XK_KP_0));
    // Ctrl+Alt combinations carry no character, as PM's cursor-block keys do not.
    if (chr && !(ctrl && alt)) {
        // Ctrl or Alt alone keeps the character: Ctrl+C carries 0x63 with KC_CTRL and KC_CHAR.
        key.chr = chr;
        key.flags |= KC_CHAR;
    }
    return key;
}

} // namespace pmx::x11
