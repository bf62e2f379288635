// A stand-in for the hook library that the program must refuse: HOOKVERSION answers
// FAKE_VERSION, and with FAKE_NO_INIT the INITHOOKS entry is missing. Every other entry
// does nothing.
#include <os2.h>

extern "C" {

#ifndef FAKE_NO_INIT
PMX_EXPORT VOID APIENTRY INITHOOKS(HWND, ULONG, ULONG, ULONG, ULONG, ULONG) {}
#endif

PMX_EXPORT BOOL APIENTRY INPUTHOOK(HAB, PQMSG, ULONG)
{
    return FALSE;
}

PMX_EXPORT VOID APIENTRY SENDMSGHOOK(HAB, PSMHSTRUCT, BOOL) {}

PMX_EXPORT BOOL APIENTRY LOCKUPHOOK(HAB, HWND)
{
    return FALSE;
}

PMX_EXPORT ULONG APIENTRY HOOKVERSION(VOID)
{
    return FAKE_VERSION;
}

} // extern "C"
