// pointers.cpp - pointer and icon handles: WinLoadPointer, WinDestroyPointer.
//
// An HPOINTER owns a copy of its image, so it stays valid after the module
// whose ICON resource it came from is freed.
#include "res/resources.h"

#include "dos/handles.h"

namespace pmx::res {
namespace {

// Pointer handles carry 0x50 in their top byte.
dos::HandleTable<const IconImage> &pointers()
{
    static auto *table = new dos::HandleTable<const IconImage>(0x50); // outlives static destructors
    return *table;
}

} // namespace

HPOINTER createPointer(IconImage image)
{
    return pointers().add(std::make_shared<const IconImage>(std::move(image)));
}

std::shared_ptr<const IconImage> iconPixels(HPOINTER hptr)
{
    return hptr ? pointers().find(hptr) : nullptr;
}

} // namespace pmx::res

extern "C" HPOINTER APIENTRY WinLoadPointer(HWND, HMODULE hmod, ULONG idres)
{
    const pmx::res::IconTemplate *icon = pmx::res::findIcon(hmod, idres);
    if (!icon) return NULLHANDLE;
    pmx::res::IconImage image;
    image.cx = icon->cx;
    image.cy = icon->cy;
    image.pixels.assign(icon->pixels, icon->pixels + static_cast<size_t>(icon->cx) * static_cast<size_t>(icon->cy));
    return pmx::res::createPointer(std::move(image));
}

extern "C" BOOL APIENTRY WinDestroyPointer(HPOINTER hptr)
{
    if (!pmx::res::iconPixels(hptr)) return FALSE;
    pmx::res::pointers().remove(hptr);
    return TRUE;
}
