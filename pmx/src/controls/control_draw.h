// control_draw.h - what the PM controls share for drawing: the control's font and colours
// (presentation parameters inherited from the owner and parent chain), a paint scope with
// the font selected and colours in RGB, 3D edges, focus rectangles and multi-line text.
#pragma once

#include <os2.h>

#include <cstdint>
#include <string>

namespace pmx::controls {

// The dialog and control font when no PP_FONTNAMESIZE applies.
inline constexpr const char *kDefaultControlFont = "10.System Proportional";

// The PP_FONTNAMESIZE of a window or inherited from its parents, or kDefaultControlFont.
std::string controlFont(HWND hwnd);

// A colour for a window: the RGB presentation parameter ppRgb or the index parameter ppIndex
// of the window (or inherited), else the system colour sysColor. Returns 0x00RRGGBB.
uint32_t controlColor(HWND hwnd, ULONG ppRgb, ULONG ppIndex, LONG sysColor);

// A WinBeginPaint scope for a control: the control's font is the PS's default font and
// colours are RGB values (negative values stay colour indexes). Ends the paint on destruction.
class PaintScope {
public:
    explicit PaintScope(HWND hwnd);
    ~PaintScope();
    PaintScope(const PaintScope &) = delete;
    PaintScope &operator=(const PaintScope &) = delete;

    HPS hps() const { return hps_; }
    const RECTL &rect() const { return rect_; } // the whole window, PM coordinates
    explicit operator bool() const { return hps_ != NULLHANDLE; }

private:
    HWND hwnd_;
    HPS hps_;
    RECTL rect_{};
};

// A presentation space for measuring text in a font before any window exists.
class MeasureScope {
public:
    explicit MeasureScope(const std::string &fontNameSize);
    ~MeasureScope();
    MeasureScope(const MeasureScope &) = delete;
    MeasureScope &operator=(const MeasureScope &) = delete;
    HPS hps() const { return hps_; }

private:
    HPS hps_;
};

// Makes a PS draw in RGB with the window's control font (for WinGetPS spaces).
void prepareControlPS(HPS hps, HWND hwnd);

// Fills a rectangle (exclusive top/right) with an RGB colour.
void fillRgb(HPS hps, const RECTL &r, uint32_t rgb);
// A frame of the given width inside r: top and left edges in topLeft, bottom and right in bottomRight.
void drawEdge(HPS hps, const RECTL &r, uint32_t topLeft, uint32_t bottomRight, int width = 1);
// A one-pel dotted rectangle inside r, as PM marks the focus.
void drawFocusRect(HPS hps, const RECTL &r, uint32_t rgb);

// Draws text in r with WinDrawText rules, line after line (DT_WORDBREAK wraps, CR/LF break),
// starting at the top, or vertically placed as a block for DT_VCENTER/DT_BOTTOM.
// Returns the number of lines drawn.
int drawTextBlock(HPS hps, const char *text, const RECTL &r, uint32_t fore, ULONG flags);
// The number of lines and the widest line width that drawTextBlock would give in a width.
struct TextExtent {
    int lines = 0;
    LONG width = 0;
};
TextExtent measureTextBlock(HPS hps, const char *text, LONG width, ULONG flags);

// The window's text as WinQueryWindowText gives it into a buffer of room characters
// (the terminating zero included): longer texts are cut.
std::string controlText(HWND hwnd, LONG room = 512);

// The text a window was created with, read while its own procedure cannot answer for it yet
// (in WM_CREATE of a control that keeps its text itself).
std::string creationText(HWND hwnd, LONG room = 512);

// WM_MATCHMNEMONIC: true when the '~' mnemonic of the window's text is the character in mp1
// (either case).
bool matchesMnemonic(HWND hwnd, MPARAM mp1);

// Sends WM_CONTROL (the window's id, code; the window) to the window's owner, if it has one.
void notifyOwner(HWND hwnd, USHORT code);

// The height of a line of the PS's current font (max baseline extent) and its average width.
LONG fontLineHeight(HPS hps);

} // namespace pmx::controls
