// keymap.h - X keycodes to PM keys.
//
// Turns an X key event (keycode and modifier state) into what PM reports in
// WM_CHAR: KC_* flags, the PM hardware scan code, the character and the
// virtual key, through fixed tables from keysyms. Also finds keycodes for
// keysyms (for synthetic input and for grabs).
#pragma once

#include "x11/events.h"

#include <cstdint>
#include <mutex>
#include <vector>

struct xcb_connection_t;

namespace pmx::x11 {

class Keymap {
public:
    explicit Keymap(xcb_connection_t *conn);
    // Re-reads the server's keyboard mapping (after MappingNotify).
    void reload();
    // PM view of a key event; state is the X modifier mask.
    PmKey translate(uint8_t keycode, uint16_t state);
    // The keysym at (keycode, column 0).
    uint32_t keysym(uint8_t keycode, int column = 0);
    // The keycodes of the keys that report PM hardware scan code scan (none for 0).
    std::vector<uint8_t> keycodesOfScan(uint8_t scan);

private:
    xcb_connection_t *conn_;
    std::mutex mutex_;
    uint8_t minKeycode_ = 8, maxKeycode_ = 255;
    int perKeycode_ = 0;
    std::vector<uint32_t> syms_;
};

// Static tables, exposed for tests and for the raw-event path.
uint8_t pmScanCode(uint8_t keycode, uint32_t keysym);
uint16_t pmVirtualKey(uint32_t keysym);
// KC_SHIFT/KC_CTRL/KC_ALT of an X modifier mask, and the X modifier mask of those flags.
uint16_t pmShiftState(uint16_t xstate);
uint16_t xModifierState(uint32_t kcFlags);
// The X modifier mask bit a modifier key sets (Shift, Control, Alt), 0 for other keys.
uint16_t modifierMask(uint32_t keysym);

} // namespace pmx::x11
