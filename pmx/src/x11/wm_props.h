// wm_props.h - what a window manager reads from a client's ICCCM/EWMH properties.
//
// Plain records and the pure functions that decode property values (as the
// 32-bit words or bytes the X server returns) into them and apply them: size
// hints to a size, gravity to a position. No xcb here: wm_manager.cpp reads the
// properties, these functions make sense of whatever they hold. Every function
// takes values from another client, so any length and any value is accepted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pmx::x11 {

// WM_NORMAL_HINTS (ICCCM 4.1.2.3), with the defaults the protocol gives absent fields.
struct SizeHints {
    uint32_t flags = 0;
    int minW = 1, minH = 1;
    int maxW = 32767, maxH = 32767;
    int incW = 1, incH = 1;
    int baseW = 0, baseH = 0;
    int gravity = 1; // NorthWest
    bool userPosition() const { return flags & 1; }
    bool programPosition() const { return flags & 4; }
};

enum SizeHintFlags : uint32_t {
    HINT_USPOSITION = 1, HINT_USSIZE = 2, HINT_PPOSITION = 4, HINT_PSIZE = 8, HINT_PMINSIZE = 16,
    HINT_PMAXSIZE = 32, HINT_PRESIZEINC = 64, HINT_PASPECT = 128, HINT_PBASESIZE = 256, HINT_PWINGRAVITY = 512,
};

// Decodes WM_NORMAL_HINTS words (any count; a short or empty value gives the defaults).
SizeHints decodeSizeHints(const std::vector<uint32_t> &words);
// The nearest allowed size not larger than (w, h) where possible: base + i * inc within min..max.
void constrainSize(const SizeHints &hints, int &w, int &h);
// True when the hints allow one size only (min == max).
bool fixedSize(const SizeHints &hints);

// WM_HINTS (ICCCM 4.1.2.4): the parts a manager acts on.
struct WmHints {
    bool input = true;      // absent InputHint: the manager gives the focus (Passive)
    int initialState = 1;   // NormalState 1, IconicState 3
    bool urgent = false;
    uint32_t group = 0;
};
WmHints decodeWmHints(const std::vector<uint32_t> &words);

// _NET_WM_WINDOW_TYPE, the kinds a manager treats differently.
enum class WindowType { Normal, Desktop, Dock, Dialog, Splash, Notification, Utility, Toolbar, Menu, Other };
// True for the kinds that get no frame (desktop, dock, splash, notification, menus, tooltips...).
bool undecorated(WindowType type);

// The frame's extents around a client, in pixels.
struct Extents { int left = 0, right = 0, top = 0, bottom = 0; };

// ICCCM 4.1.2.3 window gravity: where the frame's top-left goes when a client asks for its
// reference point at (x, y) (root coordinates of the client's own top-left, border 0).
// Returns the frame position; clientW/H is the client's size.
void gravitate(int gravity, const Extents &e, int clientW, int clientH, int &x, int &y);
// The inverse: from the frame's top-left to the client's reference point.
void ungravitate(int gravity, const Extents &e, int clientW, int clientH, int &x, int &y);

// _NET_WM_ICON: the ARGB image of the size nearest to want (largest not above it, else the
// smallest), as width, height and width*height pixels. Empty when the value holds none.
struct IconImage { int width = 0, height = 0; std::vector<uint32_t> argb; };
IconImage pickIcon(const std::vector<uint32_t> &words, int want);

// WM_CLASS: instance and class from the NUL-separated value.
void splitWmClass(const std::string &value, std::string &instance, std::string &cls);

// _MOTIF_WM_HINTS: whether the value asks for no decoration at all.
bool motifNoDecoration(const std::vector<uint32_t> &words);

} // namespace pmx::x11
