/*
 * message.cpp - the program's message boxes: title "Zevrindo", parent and
 * owner HWND_DESKTOP, window id 0.
 */
#include "system/system.h"

ULONG showMessage(PCSZ text, ULONG style)
{
    return WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, (PSZ)text, (PSZ)PROGRAMTITLE, 0, style);
}
