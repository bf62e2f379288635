// text.h - fonts in presentation spaces, for the window code.
#pragma once

#include "os2.h"

namespace pmx::gpi {

// Makes the font of a PP_FONTNAMESIZE string ("10.System Proportional") the
// PS's default font (LCID_DEFAULT), as WinGetPS/WinBeginPaint do with a
// window's font presentation parameter. False if hps or the string is bad.
bool selectFontNameSize(HPS hps, const char *fontNameSize);

} // namespace pmx::gpi
