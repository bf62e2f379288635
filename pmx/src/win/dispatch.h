// dispatch.h - calling window procedures.
//
// Every call of a window procedure goes through here: sent messages (which the
// send-message hooks see first) and dispatched posted messages.
#pragma once

#include <os2.h>

namespace pmx::win {

// Calls the procedure of a window of this thread for a sent message, after the
// send-message hooks. Returns 0 for a window that is gone.
MRESULT deliverSent(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Calls the procedure for a posted message taken from the queue (no send hooks).
MRESULT deliverPosted(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// The message this thread last took from its queue with WinGetMsg/WinPeekMsg (0 before any).
ULONG lastRetrievedMsg();

} // namespace pmx::win
