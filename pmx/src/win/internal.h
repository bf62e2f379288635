// internal.h - pmx's own queue messages.
//
// The pump thread turns X events that change a window's state (moves made by
// another process, focus arriving from X) into these messages on the owner's
// queue, so that the owner thread updates its records and sends PM's messages.
// WinGetMsg/WinPeekMsg handle them and never return them to the program.
#pragma once

#include <os2.h>

namespace pmx::win {

enum : ULONG {
    PMXM_FIRST = 0x0FE0,
    PMXM_EXTCONFIGURE = 0x0FE0, // mp1 = x, y (X coordinates), mp2 = cx, cy
    PMXM_EXTMAP = 0x0FE1,       // mp1 = mapped
    PMXM_EXTDESTROY = 0x0FE2,
    PMXM_FOCUSIN = 0x0FE3,      // the X focus came to this window from outside
    PMXM_FOCUSOUT = 0x0FE4,     // the X focus left this process's windows
    PMXM_SETPOS = 0x0FE5,       // mp1 = PSWP allocated by the poster, freed by the handler
    PMXM_SETFOCUS = 0x0FE6,     // another thread asks for WinSetFocus/WinSetActiveWindow(hwnd)
    PMXM_FONTDROP = 0x0FE7,     // a font was dropped: mp1 = char* allocated by the poster
    PMXM_MANAGER = 0x0FE8,      // the window manager's event: mp1 = x11::ManagerEvent* of the poster
    PMXM_LAST = 0x0FEF,
};

// QMSG.reserved of a WM_CHAR that came from the keyboard: it goes to the window that has the
// focus when the program reads it, not when the key went down (Tab then a key typed at once).
inline constexpr ULONG PMX_KEYBOARD_INPUT = 0x4B455921;
// Points a keyboard WM_CHAR taken from queue at the process's focus window of that queue.
void retargetKeyboardInput(QMSG &msg, const class MessageQueue *queue);
// QMSG.reserved of a mouse message that came from the pointer: the capture window takes it if
// there is one when the program reads it, not when the button went down.
inline constexpr ULONG PMX_POINTER_INPUT = 0x504E5452;
// Points a pointer message taken from queue at the capture window of that queue, if any, with
// the point in the capture window's coordinates.
void retargetPointerInput(QMSG &msg, const class MessageQueue *queue);

// Handles a pmx message taken from a queue; false when msg is not one.
bool handleInternal(const QMSG &msg);

} // namespace pmx::win
