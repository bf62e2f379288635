// frame.h - what the frame window code shares between its files.
//
// A PM frame (class WC_FRAME, "#1") is a real window with real child windows
// for its controls: the title bar ("#9"), the system menu (WC_MENU when the
// menu code provides it, else a button of our own), the min/max buttons and the
// client. The frame formats them with PM's protocol (format.cpp), paints its
// border (paint.cpp), tracks moves and sizes (trackframe.cpp over WinTrackRect
// in track.cpp) and carries the minimized/maximized state (minmax_state.cpp).
#pragma once

#include <os2.h>

#include "win/window.h"

#include <string>
#include <vector>

namespace pmx::frame {

// Class names of the frame and of the windows it creates.
inline constexpr const char *kFrameClass = "#1";
inline constexpr const char *kMenuClass = "#4";
inline constexpr const char *kTitleBarClass = "#9";
inline constexpr const char *kIconTitleClass = "#32765";
inline constexpr const char *kSysMenuButtonClass = "PmxSysMenuButton"; // when no WC_MENU is registered
inline constexpr const char *kMinMaxClass = "PmxMinMaxButtons";

// Frame-private messages (below pmx's internal queue range, never sent to programs' own windows).
enum : ULONG {
    PMXFM_FOCUSCLIENT = 0x0FD0, // the frame itself got the focus: pass it on to the client
    PMXFM_SYNC = 0x0FD1,        // reformat and bring the icon title up to date on the owner thread
};

// Hands pmx's WinSetWindowPos the frame's SWP_MINIMIZE/SWP_MAXIMIZE/SWP_RESTORE handling (once).
void installMinMaxHandler();

// Window procedures of the classes above.
MRESULT EXPENTRY frameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY titleBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY sysMenuButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY minMaxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY iconTitleProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// True for a window of class WC_FRAME.
bool isFrame(HWND hwnd);
// The frame a frame control belongs to (its owner), 0 if none.
HWND frameOf(HWND control);
// Click-to-activate: focuses the frame's last focus window (or client, or the frame) and raises it.
void activate(HWND frame);
// What every frame control does with a message it does not handle itself: buttons 2 and 3
// activate its frame, the rest goes to WinDefWindowProc.
MRESULT controlDefault(HWND control, ULONG msg, MPARAM mp1, MPARAM mp2);
// True when the frame's top-level window is the active one of this process.
bool isActive(HWND frame);
// The text of an own window's record (a frame's title), empty when the window is gone.
std::string recordText(HWND hwnd);
// The PM size of a window's parent: the screen when the parent is not an own window.
POINTL parentSize(const pmx::win::Window &w);

// Creates the controls FCF_* asks for (frame WM_CREATE).
void createControls(HWND frame, ULONG fcf);
// The system menu: WC_MENU with a pull-down of the standard items, or our own button.
HWND createSysMenu(HWND frame, ULONG fcf);
// The SC_* commands of the min/max control's buttons, left to right, for the frame's state.
std::vector<USHORT> minMaxButtons(HWND frame);

// Formatting (format.cpp).
POINTL defaultBorderSize(HWND frame);                      // WM_QUERYBORDERSIZE default
POINTL borderSize(HWND frame);                             // what WM_QUERYBORDERSIZE answers now
void setBorderSize(HWND frame, LONG cx, LONG cy);          // WM_SETBORDERSIZE (kept in the record)
LONG defaultControlCount(HWND frame);                      // WM_QUERYFRAMECTLCOUNT default
ULONG defaultFormat(HWND frame, PSWP aswp, PRECTL prclClient); // WM_FORMATFRAME default
void format(HWND frame);                                   // the whole protocol, then WinSetMultWindowPos
bool calcFrameRect(HWND frame, RECTL &rect, bool frameToClient); // WM_CALCFRAMERECT default

// Painting (paint.cpp).
void paintFrame(HWND frame);
// Fills a rectangle given by its edges (PM window coordinates, right/top exclusive).
void fillBox(HPS hps, LONG left, LONG bottom, LONG right, LONG top, LONG color);
// A raised 3D button face over rect.
void drawButtonFace(HPS hps, const RECTL &rect, bool pressed);

// Tracking (trackframe.cpp).
bool defaultQueryTrackInfo(HWND frame, ULONG fs, TRACKINFO &ti); // WM_QUERYTRACKINFO default
bool trackFrame(HWND frame, ULONG fs);                            // WM_TRACKFRAME default
ULONG borderHit(HWND frame, POINTL pt); // TF_* sides of the sizing border at pt, 0 outside it

// Minimized and maximized frames (minmax_state.cpp).
void minMaxChange(pmx::win::Window &w, SWP &swp);
// Creates, moves, shows or removes the icon title to match the frame's state.
void syncIconTitle(HWND frame);
// The width the icon title needs for its text.
LONG iconTitleWidth(HWND title);
// Runs format and syncIconTitle on the frame's own thread (now, or posted when called from another).
void syncFrame(HWND frame);

} // namespace pmx::frame
