/*
 * pagerwnd.cpp - the pager client window procedure.
 *
 * So far only its creation: the view is placed at the start desk. Drawing,
 * input, commands and the pager messages are still to come; everything else
 * gets the default processing.
 */
#include "pager/pagerwnd.h"

#include "config/settings.h"
#include "switching/switchworker.h"

MRESULT EXPENTRY pagerWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CREATE:
        viewX = (Settings.X_Start - 1) * screenCx;
        viewY = (Settings.Y_Desktops - Settings.Y_Start) * screenCy;
        return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
