/*
 * state.cpp - the definitions of the program's run-wide state (state.h).
 */
#include "state/state.h"

// Gives the run-wide variables static storage, so they start zeroed: handles are null, the window
// table is empty and the edge counts are 0 until start-up and the threads set them.
HAB hab;
HMQ hmqMain;
BOOL pagingBlocked;
LONG screenCx;
LONG screenCy;
CHAR programPath[CCHMAXPROGRAMPATH];
ULONG startPriority;
HMTX hmtxSwitch;
HMTX hmtxWindowList;
HQUEUE hqSwitch;
HWND hwndFrame;
HWND hwndClient;

// Its numeric fields construct to 0, so X_Desktops and Y_Desktops cannot serve as divisors until
// set.
SETTINGS Settings;
std::atomic<LONG> panStepX;
std::atomic<LONG> panStepY;
BOOL configChanged;
BOOL titlebarChanged;
CHAR configPath[CCHMAXPROGRAMPATH + 16];
std::atomic<LONG> edgePaused;
HWND hwndWps;
LONG pagerCx;
LONG pagerCy;
std::atomic<LONG> cellCx;
std::atomic<LONG> cellCy;
SWP savedFramePos;
PFNWP pfnFrameProc;
HMODULE hmodHooks;
PFNINITHOOKS pfnInitHooks;
PFN pfnInputHook;
PFN pfnSendMsgHook;
PFN pfnLockupHook;
PFNHOOKVERSION pfnHookVersion;

std::atomic<LONG> viewX;
std::atomic<LONG> viewY;

std::atomic<SHORT> edgeCount[4];

WINDOWENTRY WindowTable[MAX_WINDOWS];
USHORT windowCount;
