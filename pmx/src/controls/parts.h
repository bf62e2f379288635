// parts.h - small pieces that the controls draw alike: raised and pressed button faces, sunken
// fields, filled arrow heads; and the per-window state record the controls keep behind a
// window word.
#pragma once

#include <os2.h>

#include <cstdint>
#include <type_traits>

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

// A state that outlives its window while a call of the window's procedure still uses it: an
// owner may destroy the control from inside a notification the control sent it. A state that
// derives from ControlState and is used through a StateScope is freed when the last scope ends.
struct ControlState {
    int calls = 0;          // StateScopes alive
    bool destroyed = false; // the window is gone; the state goes with the last scope
};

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
// Frees the state at WM_DESTROY, or once the calls still using it are over.
template <typename State> void destroyState(HWND hwnd)
{
    State *state = controlState<State>(hwnd);
    WinSetWindowPtr(hwnd, kStateWord, nullptr);
    if constexpr (std::is_base_of_v<ControlState, State>) {
        if (state && state->calls > 0) {
            state->destroyed = true;
            return;
        }
    }
    delete state;
}

// The state of a window for one call of its procedure (nullptr when it has none).
template <typename State> class StateScope {
public:
    explicit StateScope(HWND hwnd) : state_(controlState<State>(hwnd))
    {
        if (state_) ++state_->calls;
    }
    ~StateScope()
    {
        if (state_ && --state_->calls == 0 && state_->destroyed) delete state_;
    }
    StateScope(const StateScope &) = delete;
    StateScope &operator=(const StateScope &) = delete;
    State *get() const { return state_; }

private:
    State *state_;
};

} // namespace pmx::controls
