// parts.h - small pieces that the spin button, the slider and the notebook draw alike: raised
// and pressed button faces, filled arrow heads, and the per-window state record those controls
// keep behind a window word.
#pragma once

#include <os2.h>

#include <cstdint>

namespace pmx::controls {

enum class Arrow { Up, Down, Left, Right };

// A filled arrow head pointing in dir, centred in r, at most size pels from base to tip
// (0: as large as r allows).
void drawArrow(HPS hps, const RECTL &r, Arrow dir, uint32_t rgb, LONG size = 0);

// A button face filling r: SYSCLR_BUTTONMIDDLE with a two-pel raised edge, or sunken when
// pressed. Returns the inside of the edge.
RECTL drawButtonFace(HPS hps, const RECTL &r, bool pressed);

// A field sunken into the dialog: a dark top-left and light bottom-right edge around an inner
// black-and-grey one, as PM frames entry fields. Returns the inside.
RECTL drawSunkenField(HPS hps, const RECTL &r);

// True when (x, y) lies in r (exclusive top and right).
inline bool inRect(const RECTL &r, LONG x, LONG y)
{
    return x >= r.xLeft && x < r.xRight && y >= r.yBottom && y < r.yTop;
}

// The control's C++ state behind its window word at kStateWord (QWL_USER comes first).
inline constexpr LONG kStateWord = 4;
inline constexpr ULONG kStateWindowWords = 4 + sizeof(void *);

template <typename State> State *controlState(HWND hwnd)
{
    return static_cast<State *>(WinQueryWindowPtr(hwnd, kStateWord));
}
// Creates the state at WM_CREATE; false when the window has no room for it.
template <typename State> State *createState(HWND hwnd)
{
    auto *state = new State;
    if (!WinSetWindowPtr(hwnd, kStateWord, state)) {
        delete state;
        return nullptr;
    }
    return state;
}
// Frees the state at WM_DESTROY.
template <typename State> void destroyState(HWND hwnd)
{
    delete controlState<State>(hwnd);
    WinSetWindowPtr(hwnd, kStateWord, nullptr);
}

} // namespace pmx::controls
