// plainmod.cpp - a module without shared data and without an ordinal table.
#include <os2.h>

extern "C" PMX_EXPORT ULONG PLAINANSWER(void) { return 7; }
