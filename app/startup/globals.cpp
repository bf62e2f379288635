/*
 * globals.cpp - the handles and values kept for the whole run, set by
 * start-up on the main thread.
 */
#include "startup/startup.h"

HAB hab;
HMQ hmqMain;
HWND hwndFrame;
HWND hwndClient;
HWND hwndWps;
HMTX hmtxSwitch;
HMTX hmtxWindowList;
HQUEUE hqSwitch;
ULONG startPriority;
CHAR programPath[CCHMAXPROGRAMPATH];
LONG screenCx;
LONG screenCy;
LONG pagerCx;
LONG pagerCy;
LONG cellCx;
LONG cellCy;
HMODULE hmodHooks;
PFNINITHOOKS pfnInitHooks;
PFN pfnInputHook;
PFN pfnSendMsgHook;
PFN pfnLockupHook;
PFNHOOKVERSION pfnHookVersion;
PFNWP pfnFrameProc;
