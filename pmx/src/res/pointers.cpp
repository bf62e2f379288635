// pointers.cpp - pointer and icon handles: WinLoadPointer, WinDestroyPointer.
//
// An HPOINTER owns a copy of its image, so it stays valid after the module
// whose ICON resource it came from is freed.
#include "res/resources.h"

#include <map>
#include <mutex>

namespace pmx::res {
namespace {

// Pointer handles carry 0x50 in their top byte.
class PointerTable {
public:
    HPOINTER add(std::shared_ptr<const IconImage> image)
    {
        std::lock_guard lock(mutex_);
        HPOINTER h = 0x50000000u | (next_++ & 0x00FFFFFFu);
        if (next_ > 0x00FFFFFFu) next_ = 1;
        images_[h] = std::move(image);
        return h;
    }
    std::shared_ptr<const IconImage> find(HPOINTER h)
    {
        std::lock_guard lock(mutex_);
        auto it = images_.find(h);
        return it == images_.end() ? nullptr : it->second;
    }
    bool remove(HPOINTER h)
    {
        std::lock_guard lock(mutex_);
        return images_.erase(h) != 0;
    }

private:
    std::mutex mutex_;
    uint32_t next_ = 1;
    std::map<HPOINTER, std::shared_ptr<const IconImage>> images_;
};

PointerTable &pointers()
{
    static PointerTable table;
    return table;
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
    return pmx::res::pointers().remove(hptr) ? TRUE : FALSE;
}
