// testmod.cpp - a tiny module for the module tests: shared data marked
// PMX_SHARED next to ordinary per-process data, entries found by name and by
// ordinal.
#include <os2.h>

PMX_SHARED static ULONG sharedValue = 1234;
PMX_SHARED static char sharedText[5000]; // spans pages
static ULONG privateValue = 42;

// extern "C" written directly on it gives the const table external linkage.
extern "C" PMX_EXPORT const char* const pmx_ordinals[] = { "TESTANSWER", "TESTSETSHARED", "TESTGETSHARED", nullptr };

extern "C" {

PMX_EXPORT ULONG TESTANSWER(void) { return 42; }
PMX_EXPORT VOID TESTSETSHARED(ULONG value)
{
    sharedValue = value;
    sharedText[sizeof sharedText - 1] = static_cast<char>(value);
}
PMX_EXPORT ULONG TESTGETSHARED(void) { return sharedValue; }
PMX_EXPORT ULONG TESTGETSHAREDTAIL(void) { return static_cast<unsigned char>(sharedText[sizeof sharedText - 1]); }
PMX_EXPORT VOID TESTSETPRIVATE(ULONG value) { privateValue = value; }
PMX_EXPORT ULONG TESTGETPRIVATE(void) { return privateValue; }
}
