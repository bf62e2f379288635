// alarm.cpp - WinAlarm: PM's warning, note and error sounds as X bells of their own pitch,
// without waiting for the tone to end.
#include <os2.h>

#include "x11/bell.h"

extern "C" {

BOOL APIENTRY WinAlarm(HWND, ULONG rgfType)
{
    struct Tone {
        int pitch, ms;
    };
    static constexpr Tone tones[] = {{880, 70}, {1320, 60}, {440, 150}}; // WA_WARNING, WA_NOTE, WA_ERROR
    if (rgfType > WA_ERROR) return FALSE;
    pmx::x11::ringBell(tones[rgfType].pitch, tones[rgfType].ms);
    return TRUE;
}

} // extern "C"
