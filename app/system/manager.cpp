/*
 * manager.cpp - what the program tells the user about the window manager it
 * runs beside: a manager that keeps every window on the screen, under which
 * no desk can be paged by moving windows, and hotkeys that another program
 * holds for itself, so that they never reach the hooks.
 */
#include "system/system.h"

#include <stdio.h>
#include <string.h>

#include "state/state.h"

#define CCHKEYNAMES 160

#define NOPAGINGTEXT \
    "The window manager keeps windows on the screen: it cannot be paged by moving windows\n" \
    "Zevrindo moves no windows and leaves every window where it is"

/* The hotkeys as the hook library knows them: scan code and name. */
static const struct {
    ULONG scan;
    PCSZ name;
} hotkeys[] = {
    { 99, "Left" }, { 100, "Right" }, { 97, "Up" }, { 102, "Down" }, { 25, "P" },
};

/* The mask for which the user was last told; none at first. */
static ULONG toldMask = (ULONG)-1;

VOID checkPaging(VOID)
{
    /* An answer of neither kind (no answer in time) moves nothing either: a
     * window sent where the manager does not let it go could be lost. */
    if (PmxQueryOffScreenMoves(HWND_DESKTOP) == PMXOFFSCREEN_YES)
        return;
    pagingBlocked = TRUE;
    showMessage(NOPAGINGTEXT, MB_OK | MB_WARNING);
}

/* "Ctrl+Alt+" and the like for the modifiers of mask. */
static VOID modifierNames(ULONG mask, PSZ buffer, size_t cch)
{
    snprintf(buffer, cch, "%s%s%s", (mask & KC_CTRL) ? "Ctrl+" : "",
             (mask & KC_SHIFT) ? "Shift+" : "", (mask & KC_ALT) ? "Alt+" : "");
}

VOID tellHeldHotkeys(VOID)
{
    CHAR modifiers[32];
    CHAR held[CCHKEYNAMES];
    CHAR text[CCHKEYNAMES + 300];
    ULONG mask = (ULONG)Settings.hotkeyMask;
    ULONG count = 0;
    ULONG i;
    size_t used = 0;

    if (mask == toldMask)
        return;
    modifierNames(mask, modifiers, sizeof modifiers);
    held[0] = '\0';
    for (i = 0; i < sizeof hotkeys / sizeof hotkeys[0]; i++) {
        if (hotkeys[i].scan == 25 && !Settings.Hotkey_GrabFocus)
            continue;
        if (!PmxQueryKeyHeld(HWND_DESKTOP, mask, hotkeys[i].scan))
            continue;
        used += (size_t)snprintf(held + used, sizeof held - used, "%s%s%s", count > 0 ? ", " : "",
                                 modifiers, hotkeys[i].name);
        if (used >= sizeof held)
            used = sizeof held - 1;
        count++;
    }
    if (count == 0)
        return;
    toldMask = mask;
    snprintf(text, sizeof text,
             "Another program, probably the window manager, holds the hotkey%s %s "
             "for itself\n"
             "Choose other hotkey modifiers on the page Keyboard of the settings notebook "
             "(Configure in the pager's menu), or set Hotkey-CONTROL, Hotkey-SHIFT and "
             "Hotkey-ALT in the file ZEVRINDO.INI",
             count > 1 ? "s" : "", held);
    showMessage(text, MB_OK | MB_WARNING);
}
