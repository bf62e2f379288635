// input.h - X input to PM input messages, focus, activation and capture.
#pragma once

#include <os2.h>

#include "x11/events.h"

#include <atomic>
#include <mutex>
#include <set>

namespace pmx::win::input {

// The input state of this process: pointer and time of the last event, focus and capture, and
// what the semantic mouse messages (click, drag, double click) and key repeats are derived from.
struct InputState {
    std::mutex mutex;
    std::atomic<LONG> pointerX{0}, pointerY{0};
    std::atomic<ULONG> time{0};
    std::atomic<HWND> focus{0};
    std::atomic<HWND> capture{0};
    std::atomic<HWND> keyCapture{0};
    // The button held, where and when it went down, and whether the drag has started.
    int button = 0;
    HWND pressWindow = 0;
    MPARAM pressPoint = nullptr; // mp1 of the press (see pointerTarget)
    LONG pressRootX = 0, pressRootY = 0;
    bool motionStarted = false;
    // Double click: the last press.
    int lastButton = 0;
    ULONG lastPressTime = 0;
    LONG lastRootX = -1000, lastRootY = -1000;
    bool lastWasDouble = false;
    std::set<uint8_t> keysDown;
};

// Handles an input or focus event for a window of this process (pump thread).
void handle(const x11::Event &event);
// The pointer position in PM screen coordinates, as of the last input event.
POINTL lastPointer();
void setLastPointer(LONG x, LONG y);
ULONG lastTime();

// The PM focus window of this process (0 when the focus is elsewhere).
HWND focus();
// Moves the focus to hwnd (0: none), sending WM_SETFOCUS and WM_ACTIVATE as PM does, raising
// and activating its frame. Works for windows of this process; for others it asks X.
bool setFocus(HWND hwnd);
// The top-level window that contains hwnd (hwnd itself for a top-level window).
HWND topLevelOf(HWND hwnd);
// Default action of a button press: activate the frame, focus the window.
void defaultButtonDown(HWND hwnd);
// Mouse capture.
bool setCapture(HWND hwnd);
HWND capture();
// Keyboard capture (menus while they are open): WM_CHAR goes to hwnd instead of the focus
// window, and the X keyboard is grabbed to hwnd's top-level window. 0 releases it.
bool setKeyCapture(HWND hwnd);
HWND keyCapture();

} // namespace pmx::win::input
