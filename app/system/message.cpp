/*
 * message.cpp - the program's message boxes: title "Zevrindo", parent and
 * owner HWND_DESKTOP, window id 0; and the one that says the desk grid was
 * made smaller to fit the screen.
 */
#include "system/system.h"

#include <stdio.h>

#include "config/settings.h"

ULONG showMessage(PCSZ text, ULONG style)
{
    return WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, (PSZ)text, (PSZ)PROGRAMTITLE, 0, style);
}

VOID capDesktopsAndTell(VOID)
{
    CHAR text[200];

    /* Windows beyond the reach of the window system's coordinates could never
     * be brought back: the desktop shrinks to what the screen allows. */
    if (!capDesktopsToScreen())
        return;
    snprintf(text, sizeof text,
             "A screen of %ld by %ld pixels holds at most %ld by %ld desks\n"
             "X-Desktops is now %ld and Y-Desktops %ld",
             (long)screenCx, (long)screenCy, (long)maxDesktops(screenCx), (long)maxDesktops(screenCy),
             (long)Settings.X_Desktops, (long)Settings.Y_Desktops);
    showMessage(text, MB_OK | MB_WARNING);
}
