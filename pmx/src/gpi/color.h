// color.h - PM colour indexes: the default colour table and the system colours.
//
// Colours are 0x00RRGGBB values. Other pmx code (frames, controls, menus)
// turns CLR_* and SYSCLR_* indexes into RGB here.
#pragma once

#include "os2.h"

#include <cstdint>

namespace pmx::gpi {

struct PresSpace;

// The RGB value of a colour index (CLR_* or SYSCLR_*). CLR_DEFAULT is taken as
// a foreground colour (CLR_NEUTRAL). An index that is not one gives 0 (black).
uint32_t colorToRgb(LONG colorIndex);

// Like colorToRgb, but says whether the index is valid. background decides
// what CLR_DEFAULT stands for: CLR_BACKGROUND instead of CLR_NEUTRAL.
bool indexToRgb(LONG colorIndex, bool background, uint32_t &rgb);

// A colour as a presentation space takes it: an index into its logical colour
// table, or an RGB value once the PS is in RGB mode (negative values are
// indexes in both modes). False for a value the PS does not accept.
bool psColorToRgb(const PresSpace &ps, LONG color, bool background, uint32_t &rgb);

// Changes one system colour of this process (SYSCLR_* index); false if the
// index is not a system colour.
bool setSysColor(LONG sysColorIndex, uint32_t rgb);

// The colour work of WinSetSysColors: LCOL_RESET in flOptions first restores
// the default scheme; flFormat LCOLF_CONSECRGB sets cclr colours from index
// clrFirst on, LCOLF_INDRGB takes (index, RGB) pairs. False for a bad format
// or a value that is not a system colour (nothing is changed then). The caller
// tells the windows (WM_SYSCOLORCHANGE).
bool setSysColors(ULONG flOptions, ULONG flFormat, LONG clrFirst, ULONG cclr, const LONG *alClr);

} // namespace pmx::gpi
