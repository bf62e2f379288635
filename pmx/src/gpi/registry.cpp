// registry.cpp - the process-wide table of GPI objects and their handles.
#include "gpi/state.h"

#include <algorithm>

namespace pmx::gpi {

Registry &registry()
{
    static Registry instance;
    return instance;
}

ULONG Registry::nextFreeHandle()
{
    // Handles count up and wrap; 0 (NULLHANDLE) and ~0 (the error value of
    // several calls) are never handed out, nor a handle still in use.
    for (;;) {
        ULONG handle = next_++;
        if (handle == 0 || handle == 0xFFFFFFFFu) continue;
        if (!objects_.contains(handle)) return handle;
    }
}

Bitmap *selectedBitmap(const PresSpace &ps)
{
    DeviceContext *dc = registry().get<DeviceContext>(ps.hdc);
    return dc ? registry().get<Bitmap>(dc->bitmap) : nullptr;
}

Canvas canvasOf(PresSpace &ps)
{
    Canvas canvas;
    if (ps.windowSurface) {
        canvas.surface = ps.windowSurface.get();
        canvas.clip = ps.clip;
    } else if (ps.hdc != NULLHANDLE) {
        Bitmap *bitmap = selectedBitmap(ps);
        if (!bitmap || !bitmap->surface) return canvas;
        canvas.surface = bitmap->surface.get();
        canvas.clip = RECTL{0, 0, canvas.surface->cx, canvas.surface->cy};
    } else {
        return canvas;
    }
    RECTL &c = canvas.clip;
    c.xLeft = std::max<LONG>(c.xLeft, 0);
    c.yBottom = std::max<LONG>(c.yBottom, 0);
    c.xRight = std::min<LONG>(c.xRight, canvas.surface->cx);
    c.yTop = std::min<LONG>(c.yTop, canvas.surface->cy);
    if (c.xRight <= c.xLeft || c.yTop <= c.yBottom) canvas.surface = nullptr;
    return canvas;
}

} // namespace pmx::gpi
