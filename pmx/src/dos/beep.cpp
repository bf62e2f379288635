// beep.cpp - DosBeep: the X display's bell at the given pitch and duration;
// like PM's it returns when the tone is over.
#include "x11/bell.h"

#include <os2.h>
#include <chrono>
#include <thread>

namespace {
constexpr ULONG kMinFrequency = 0x25;
constexpr ULONG kMaxFrequency = 0x7FFF;
constexpr ULONG kMaxDuration = 0x7FFF; // the X bell duration is a 16-bit signed value
}

APIRET APIENTRY DosBeep(ULONG frequency, ULONG duration)
{
    if (frequency < kMinFrequency || frequency > kMaxFrequency)
        return ERROR_INVALID_FREQUENCY;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(duration);
    // A zero duration would ask X for its default duration: no tone is no bell.
    if (duration > 0)
        pmx::x11::ringBell(static_cast<int>(frequency), static_cast<int>(duration > kMaxDuration ? kMaxDuration : duration));
    std::this_thread::sleep_until(end);
    return NO_ERROR;
}
