// bitmap.h - bitmaps for other pmx code (icons, pointers, window backing).
#pragma once

#include "os2.h"
#include "gpi/surface.h"

#include <memory>

namespace pmx::gpi {

// A new bitmap handle over existing pixels (GpiDeleteBitmap releases it).
HBITMAP createBitmap(std::shared_ptr<Surface> pixels);

// The pixels of a bitmap; nullptr if hbm is not one.
std::shared_ptr<Surface> surfaceOfBitmap(HBITMAP hbm);

} // namespace pmx::gpi
