// entryfield.h - what other controls tell the entry fields they are made of.
#pragma once

#include <os2.h>

namespace pmx::controls {

// A message of pmx's own for entry fields inside other controls: the field draws no cursor
// (the field of a CBS_DROPDOWNLIST combo box, which shows the chosen item only).
inline constexpr ULONG kEmHideCaret = 0x014F;

} // namespace pmx::controls
