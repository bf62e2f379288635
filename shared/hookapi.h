/*
 * hookapi.h - the interface between the program and its hook library
 * "zevrindo": the module name, the interface version that HOOKVERSION
 * answers, the five exports with their ordinals and names, and the type of
 * each entry point. The library defines its exports with these types; the
 * program binds them by these names.
 */
#ifndef ZEVRINDO_HOOKAPI_H
#define ZEVRINDO_HOOKAPI_H

#include <os2.h>

#define HOOKMODULENAME       "zevrindo"
#define HOOKINTERFACEVERSION 6

/* The exports, by name; ordinals 1 to 5 in this order. */
#define HOOKNAME_INITHOOKS   "INITHOOKS"
#define HOOKNAME_INPUTHOOK   "INPUTHOOK"
#define HOOKNAME_SENDMSGHOOK "SENDMSGHOOK"
#define HOOKNAME_LOCKUPHOOK  "LOCKUPHOOK"
#define HOOKNAME_HOOKVERSION "HOOKVERSION"
#define HOOKEXPORTNAMES \
    HOOKNAME_INITHOOKS, HOOKNAME_INPUTHOOK, HOOKNAME_SENDMSGHOOK, HOOKNAME_LOCKUPHOOK, \
    HOOKNAME_HOOKVERSION

/* INITHOOKS: hands the hooks the pager client and five settings, each as its
 * 32-bit value (Float, hotkeyMask, ReturnKeystrokes, SwitchToFocus,
 * Hotkey-GrabFocus). */
typedef VOID APIENTRY FNINITHOOKS(HWND hwndClient, ULONG floatOnTop, ULONG hotkeyMask,
                                  ULONG returnKeystrokes, ULONG switchToFocus,
                                  ULONG grabFocus);
typedef FNINITHOOKS *PFNINITHOOKS;

/* INPUTHOOK, installed as HK_INPUT: TRUE consumes the message. */
typedef BOOL APIENTRY FNINPUTHOOK(HAB hab, PQMSG pqmsg, ULONG fs);

/* SENDMSGHOOK, installed as HK_SENDMSG. */
typedef VOID APIENTRY FNSENDMSGHOOK(HAB hab, PSMHSTRUCT psmh, BOOL fInterTask);

/* LOCKUPHOOK, installed as HK_LOCKUP. */
typedef BOOL APIENTRY FNLOCKUPHOOK(HAB hab, HWND hwndLocalLockupFrame);

/* HOOKVERSION: the interface version, HOOKINTERFACEVERSION. */
typedef ULONG APIENTRY FNHOOKVERSION(VOID);
typedef FNHOOKVERSION *PFNHOOKVERSION;

#endif
