// The test process as a PM program that calls the program's own functions: an anchor block,
// a message queue and the screen size, set up once the way start-up sets them.
#pragma once

#include <os2.h>

#include <gtest/gtest.h>

#include "state/state.h"

inline void initPm()
{
    static const bool done = [] {
        hab = WinInitialize(0);
        EXPECT_NE(WinCreateMsgQueue(hab, 0), NULLHANDLE);
        screenCx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
        screenCy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
        return true;
    }();
    (void)done;
}
