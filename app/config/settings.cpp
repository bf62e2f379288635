/*
 * settings.cpp - the Settings record, its defaults, the colour-name table and
 * the pan steps derived from the edge scroll percentages.
 */
#include "config/settings.h"

#include <string.h>

// Table behind both colour directions: a name read from the file or a combo box becomes an index
// here, and the writer turns the index back into a name. No name is a prefix of another, so the
// prefix search finds the same entry in any order; a new name such as "Dark" would have to follow
// the longer ones.
const COLORNAME colorNames[COLORNAMECOUNT] = {
    { "White",      CLR_WHITE },
    { "Black",      CLR_BLACK },
    { "Blue",       CLR_BLUE },
    { "Red",        CLR_RED },
    { "Pink",       CLR_PINK },
    { "Green",      CLR_GREEN },
    { "Cyan",       CLR_CYAN },
    { "Yellow",     CLR_YELLOW },
    { "Dark Gray",  CLR_DARKGRAY },
    { "Dark Blue",  CLR_DARKBLUE },
    { "Dark Red",   CLR_DARKRED },
    { "Dark Pink",  CLR_DARKPINK },
    { "Dark Green", CLR_DARKGREEN },
    { "Dark Cyan",  CLR_DARKCYAN },
    { "Brown",      CLR_BROWN },
    { "Pale Gray",  CLR_PALEGRAY },
};

LONG panStep(LONG screen, LONG percent)
{
    // The product is formed in 64 bits because an edge scroll value from the file has no lower
    // limit. 1024 at 33 gives 33792 / 100 = 337.
    long long step = (long long)screen * percent / 100;

    if (step > 0x7FFFFFFFLL)
        return 0x7FFFFFFF;
    if (step < -0x7FFFFFFFLL - 1)
        return (LONG)(-0x7FFFFFFFLL - 1);
    return (LONG)step;
}

LONG colorIndexFromName(PCSZ name)
{
    // The comparison covers the table name's full length, so trailing text is ignored but a
    // shortened "Dark" matches nothing and ends as blue.
    for (int i = 0; i < COLORNAMECOUNT; i++)
        if (strncmp(name, colorNames[i].name, strlen(colorNames[i].name)) == 0)
            return colorNames[i].index;
    return CLR_BLUE;
}

VOID colorNameFromIndex(LONG index, CHAR *buffer)
{
    for (int i = 0; i < COLORNAMECOUNT; i++)
        if (colorNames[i].index == index) {
            strcpy(buffer, colorNames[i].name);
            return;
        }
}

/* Sets one colour pair from the name of its default colour. */
static VOID defaultColor(CHAR *name, SETTINGLONG *index, PCSZ defaultName)
{
    // Unbounded copy: defaultName must fit the colour field and be in the table, or the index
    // falls back to blue while the name stays.
    strcpy(name, defaultName);
    *index = colorIndexFromName(defaultName);
}

VOID loadDefaults(VOID)
{
    // readConfig calls this before parsing, so a key absent from the file keeps the value set
    // here.
    Settings.X_Desktops = 3;
    Settings.Y_Desktops = 3;
    Settings.X_Start = 1;
    Settings.Y_Start = 3;

    Settings.X_EdgeScroll = 100;
    Settings.Y_EdgeScroll = 100;
    Settings.EdgePush = 5;
    Settings.SleepTime = 100;
    Settings.PanAtTop = 1;
    Settings.PanAtBottom = 1;
    Settings.PanAtLeft = 1;
    Settings.PanAtRight = 1;
    Settings.WrapAround = 0;
    Settings.RepositionMouse = 1;
    Settings.ClickActivate = 1;

    // Holds only without a file: readConfig clears the mask before parsing, so absent hotkey lines
    // mean no modifier.
    Settings.hotkeyMask = KC_CTRL | KC_ALT;
    Settings.ReturnKeystrokes = 1;
    Settings.Hotkey_GrabFocus = 1;
    Settings.SwitchToFocus = 0;
    Settings.Float = 0;

    Settings.Priority = 0;
    Settings.RecoverOnShutdown = 1;
    Settings.HoldWPS = 1;
    strcpy(Settings.WPSName, "Desktop");

    Settings.StartMinimized = 0;
    Settings.ShowTitlebar = 1;
    Settings.Flash = 0;
    Settings.FlashDelay = 500;
    Settings.ShowWindows = 1;
    Settings.ShowWindowText = 1;
    strcpy(Settings.Facename, "2.System VIO");

    /* The screen size is the one start-up read from SV_CXSCREEN/SV_CYSCREEN. */
    Settings.Pager_X = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
    Settings.Pager_Y = WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER);
    // Needs Pager_X set above. The fraction is cut after the sum: width 1024 and border 4 give
    // 188.32, stored as 188.
    Settings.Pager_X_Size = (LONG)(screenCx * 0.18 + Settings.Pager_X);
    Settings.Pager_Y_Size = (LONG)(screenCy * 0.26 + Settings.Pager_Y);

    defaultColor(Settings.ColorNormal, &Settings.colorNormalIndex, "Dark Blue");
    defaultColor(Settings.ColorCurrent, &Settings.colorCurrentIndex, "Blue");
    defaultColor(Settings.ColorDivider, &Settings.colorDividerIndex, "Pale Gray");
    defaultColor(Settings.ColorNormalApp, &Settings.colorNormalAppIndex, "White");
    defaultColor(Settings.ColorCurrentApp, &Settings.colorCurrentAppIndex, "Green");
    defaultColor(Settings.ColorAppBorder, &Settings.colorAppBorderIndex, "Black");

    panStepX = panStep(screenCx, Settings.X_EdgeScroll);
    panStepY = panStep(screenCy, Settings.Y_EdgeScroll);

    edgePaused = 0;
}

LONG maxDesktops(LONG size)
{
    // A size of zero or less skips the division. 1024 gives 32, cut to 9; 4096 gives 8; 40000
    // gives 0, raised to 1.
    LONG n = size > 0 ? 32768 / size : 9;

    return n < 1 ? 1 : n > 9 ? 9 : n;
}

BOOL capDesktopsToScreen(VOID)
{
    LONG maxX = maxDesktops(screenCx);
    LONG maxY = maxDesktops(screenCy);
    // Taken before the counts are lowered, since afterwards neither could exceed its limit.
    BOOL capped = Settings.X_Desktops > maxX || Settings.Y_Desktops > maxY;

    if (Settings.X_Desktops > maxX)
        Settings.X_Desktops = maxX;
    if (Settings.Y_Desktops > maxY)
        Settings.Y_Desktops = maxY;
    // Compared with the count already reduced: start 9 of 9 desks becomes 8 on a screen 4096 wide.
    if (Settings.X_Start > Settings.X_Desktops)
        Settings.X_Start = Settings.X_Desktops;
    if (Settings.Y_Start > Settings.Y_Desktops)
        Settings.Y_Start = Settings.Y_Desktops;
    return capped;
}
