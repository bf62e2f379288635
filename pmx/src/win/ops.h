// ops.h - window operations shared inside pmx's window manager.
//
// The Win* calls are thin over these; frame windows, controls and dialogs use
// them too, so that every path changes PM state and X state the same way.
#pragma once

#include <os2.h>

#include "win/window.h"

#include <memory>
#include <string>

namespace pmx::win {

// Posts through the right path for any window (own queue or X ClientMessage).
bool postMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The "#n" name of a WC_* pseudo-pointer class, or the string itself.
std::string classNameOf(PCSZ pszClass);

// Sets a window's text and mirrors it to its X window's name.
void setWindowTextRecord(Window &w, const std::string &text);
// Publishes the PM properties of a window (_PMX_INFO) after its style or owner changed.
void publishInfo(const Window &w);
// Gives a top-level window's place to a window manager (WM_NORMAL_HINTS) before it is shown.
void publishPlacement(const Window &w);
// The top-level windows of a process that installs system hooks (a pager) are its own: on every
// workspace of another window manager and in none of its task bars; all of them, when it starts
// to install them, and each created after.
void keepAsPagersOwn(const Window &w);
void keepAllAsPagersOwn();
// Publishes the switch entry of a frame, or removes it.
void publishSwitchEntry(const Window &w);

// Marks a rectangle of a window (PM window coordinates; nullptr = all) for repainting.
void invalidate(HWND hwnd, const RECTL *rect, bool children);
// Notes that a rectangle of the window's backing store (PM window coordinates; nullptr = all)
// changed; its owner thread copies it to the X window when it has nothing waiting.
void markDirty(Window &w, const RECTL *rect = nullptr);
// Copies a rectangle of a window's backing store (top-left origin) to its X window now, or
// holds it back while WinEnableWindowUpdate(FALSE) is in force (owner thread).
void sendPixels(HWND hwnd, int x, int y, int width, int height);
// Sends the requests of the sendPixels calls made so far.
void finishPixels();
// The thread that sent pixels goes idle: the memory its burst of pixels took is given back.
void pixelsIdle();
// WinEnableWindowUpdate(TRUE): the pixels held back meanwhile go to the X window (owner thread).
void releaseHeldBack(Window &w);
// Whether the window and every window of this process above it are visible: only such a
// window is given WM_PAINT. An invisible one keeps its update region; showing a window
// invalidates it and its children, and WinEnableWindowUpdate(TRUE) asks again (repaintPending).
bool paintable(HWND hwnd);
// Asks for WM_PAINT again for the window and its children whose update region is not empty.
void repaintPending(HWND hwnd);

// Notes that a ConfigureNotify with the window's present geometry is ours (after a restack).
void expectCurrentGeometry(Window &w);

// Screen position (PM coordinates) of a window's lower-left corner.
bool screenOrigin(HWND hwnd, POINTL &out);

// True for a window that belongs to this process.
bool isOwn(HWND hwnd);

// PM position of a top-level window of any process, from the top-level cache.
struct TopGeometry { LONG x, y, cx, cy; bool visible; bool minimized; };
bool topLevelGeometry(HWND hwnd, TopGeometry &out);
// WinSetWindowPos; flush false leaves the requests to other programs' windows unsent (a batch).
BOOL setWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl, bool flush);

} // namespace pmx::win
