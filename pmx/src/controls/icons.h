// icons.h - drawing icon pointers into presentation spaces, and the system icons
// (information, question, warning, error) that message boxes and SS_SYSICON statics show.
#pragma once

#include <os2.h>

namespace pmx::controls {

// Draws an icon (HPOINTER from WinLoadPointer or systemIcon) with its lower-left corner at
// (x, y) of the PS, blending by the icon's alpha. False when hptr is not a pointer.
bool drawIcon(HPS hps, HPOINTER hptr, LONG x, LONG y);

// The size of an icon in pels; {0, 0} when hptr is not a pointer.
SIZEL iconSize(HPOINTER hptr);

// The system icon for SPTR_ICONINFORMATION, SPTR_ICONQUESTION, SPTR_ICONWARNING or
// SPTR_ICONERROR (SV_CXICON square, made once per process); NULLHANDLE for other ids.
HPOINTER systemIcon(LONG sptr);

} // namespace pmx::controls
