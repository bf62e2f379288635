/*
 * hooks.cpp - binding the hook library "zevrindo" at run time: loading it,
 * checking its interface version, handing it the pager client and the
 * settings, installing its three hooks system-wide, and undoing all of it
 * at shutdown.
 */
#include "startup/startup.h"

#include "state/state.h"
#include "system/system.h"

#include <stddef.h>

/* Entry point name by name; NULL when the library does not export it. */
static PFN queryHookEntry(PCSZ name)
{
    PFN pfn = NULL;

    if (DosQueryProcAddr(hmodHooks, 0, name, &pfn) != NO_ERROR)
        return NULL;
    return pfn;
}

/* Shows why the library is refused and frees it again. */
static ULONG refuseHooks(VOID)
{
    showMessage("Wrong version of DLL!", MB_OK | MB_WARNING);
    DosFreeModule(hmodHooks);
    hmodHooks = NULLHANDLE;
    pfnHookVersion = NULL;
    pfnInitHooks = NULL;
    pfnInputHook = pfnSendMsgHook = pfnLockupHook = NULL;
    return HOOKS_REFUSED;
}

ULONG bindHooks(VOID)
{
    if (DosLoadModule(NULL, 0, HOOKMODULENAME, &hmodHooks) != NO_ERROR) {
        hmodHooks = NULLHANDLE;
        showMessage("Could not find DLL!", MB_OK | MB_WARNING);
        return HOOKS_NOLIBRARY;
    }

    pfnHookVersion = (PFNHOOKVERSION)queryHookEntry(HOOKNAME_HOOKVERSION);
    if (pfnHookVersion == NULL || pfnHookVersion() != HOOKINTERFACEVERSION)
        return refuseHooks();

    /* A library without all its entry points is no library of this version:
     * nothing is ever called through an empty address. */
    pfnInitHooks = (PFNINITHOOKS)(PVOID)queryHookEntry(HOOKNAME_INITHOOKS);
    pfnInputHook = queryHookEntry(HOOKNAME_INPUTHOOK);
    pfnSendMsgHook = queryHookEntry(HOOKNAME_SENDMSGHOOK);
    pfnLockupHook = queryHookEntry(HOOKNAME_LOCKUPHOOK);
    if (pfnInitHooks == NULL || pfnInputHook == NULL || pfnSendMsgHook == NULL ||
        pfnLockupHook == NULL)
        return refuseHooks();

    pfnInitHooks(hwndClient, (ULONG)Settings.Float, (ULONG)Settings.hotkeyMask,
                 (ULONG)Settings.ReturnKeystrokes, (ULONG)Settings.SwitchToFocus,
                 (ULONG)Settings.Hotkey_GrabFocus);

    WinSetHook(hab, NULLHANDLE, HK_INPUT, pfnInputHook, hmodHooks);
    WinSetHook(hab, NULLHANDLE, HK_SENDMSG, pfnSendMsgHook, hmodHooks);
    WinSetHook(hab, NULLHANDLE, HK_LOCKUP, pfnLockupHook, hmodHooks);
    return HOOKS_BOUND;
}

VOID releaseHooks(VOID)
{
    if (hmodHooks == NULLHANDLE)
        return;
    WinReleaseHook(hab, NULLHANDLE, HK_LOCKUP, pfnLockupHook, hmodHooks);
    WinReleaseHook(hab, NULLHANDLE, HK_SENDMSG, pfnSendMsgHook, hmodHooks);
    WinReleaseHook(hab, NULLHANDLE, HK_INPUT, pfnInputHook, hmodHooks);
    DosSleep(250);
    DosFreeModule(hmodHooks);
    hmodHooks = NULLHANDLE;
}
