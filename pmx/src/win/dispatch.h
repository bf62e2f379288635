// dispatch.h - calling window procedures.
//
// Every call of a window procedure goes through here: sent messages (which the
// send-message hooks see first) and dispatched posted messages.
#pragma once

#include <os2.h>

#include <functional>

namespace pmx::win {

// Calls the procedure of a window for a sent message, after the send-message hooks, on the
// window's owner thread (another thread waits for it). Returns 0 for a window that is gone.
MRESULT deliverSent(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Calls the procedure for a posted message taken from the queue (no send hooks).
MRESULT deliverPosted(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// When hwnd is a window of this process owned by another thread with a message queue, runs
// call on that thread, waits for it and stores its result: true. False when this thread owns
// the window (or nobody can run it): the caller then does the work itself.
bool onOwnerThread(HWND hwnd, const std::function<MRESULT()> &call, MRESULT &result);
// The message this thread last took from its queue with WinGetMsg/WinPeekMsg (0 before any).
ULONG lastRetrievedMsg();
// Whether that message came from the pointer itself (not posted by a program).
bool lastRetrievedFromPointer();

} // namespace pmx::win
