// png.h - decoding an icon's PNG file into 32-bit pixels at build time.
#pragma once

#include "model.h"

namespace pmxrc {

// Reads icon.path into icon.cx, icon.cy and icon.pixels (0xAARRGGBB, top row
// first), whatever the PNG's colour type; throws Error at icon.where.
void decodePng(Icon &icon);

} // namespace pmxrc
