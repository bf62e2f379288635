// wire.h - what another process may post to a window of this one.
//
// A post from another process arrives as an X ClientMessage that any client of
// the display can send, so only values cross: a message whose parameters this
// process would take as pointers, or one of pmx's own queue messages, is
// refused on arrival and counted. The count is published on the window that
// was addressed (_PMX_REFUSED, one CARDINAL: the process's total so far).
#pragma once

#include <os2.h>

#include <atomic>
#include <cstdint>

namespace pmx::win::wire {

// Whether msg, posted from another process, may go onto a queue of this one: the
// application's own messages (WM_USER and up, to 0xFFFF), and the input and command
// messages that carry values only (WM_CHAR, the mouse messages, WM_COMMAND,
// WM_SYSCOMMAND, WM_HELP, WM_CLOSE, scrolling, WM_NULL).
bool acceptsPost(ULONG msg);

// Whether a position change asked for by another process (flags of WinSetWindowPos)
// may be carried out on a window whose parent is the desktop or not.
bool acceptsSetPos(ULONG fl, bool topLevel);

// The refusals of this process: counted on the pump thread, read by anyone.
struct Refusals {
    std::atomic<uint32_t> count{0};
    std::atomic<uint32_t> atom{0}; // _PMX_REFUSED, interned on the first refusal
};

// Counts one refused post addressed to window and publishes the new total on it.
void refuse(HWND window);

} // namespace pmx::win::wire
