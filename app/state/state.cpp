/*
 * state.cpp - the definitions of the program's run-wide state (state.h).
 */
#include "state/state.h"

HAB hab;
HMQ hmqMain;
LONG screenCx;
LONG screenCy;
CHAR programPath[CCHMAXPROGRAMPATH];
ULONG startPriority;
HMTX hmtxSwitch;
HMTX hmtxWindowList;
HQUEUE hqSwitch;
HWND hwndFrame;
HWND hwndClient;

SETTINGS Settings;
LONG panStepX;
LONG panStepY;
BOOL configChanged;
BOOL titlebarChanged;
CHAR configPath[CCHMAXPROGRAMPATH + 16];
volatile LONG edgePaused;
HWND hwndWps;
LONG pagerCx;
LONG pagerCy;
LONG cellCx;
LONG cellCy;
SWP savedFramePos;
PFNWP pfnFrameProc;
HMODULE hmodHooks;
PFNINITHOOKS pfnInitHooks;
PFN pfnInputHook;
PFN pfnSendMsgHook;
PFN pfnLockupHook;
PFNHOOKVERSION pfnHookVersion;

volatile LONG viewX;
volatile LONG viewY;

volatile SHORT edgeCount[4];

WINDOWENTRY WindowTable[MAX_WINDOWS];
USHORT windowCount;
