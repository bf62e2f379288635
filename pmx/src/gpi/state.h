// state.h - the GPI objects and the process-wide table that owns them.
//
// Device contexts, presentation spaces and bitmaps live in one Registry,
// reached through registry(). Every Gpi*/Dev* entry point takes the registry's
// lock for its whole duration, so objects may be created on any thread while
// the program draws on its main thread. Handles are small integers shared by
// all three kinds; a handle of the wrong kind is simply not found.
#pragma once

#include "os2.h"
#include "gpi/surface.h"

#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <variant>
#include <vector>

namespace pmx::gpi {

class Font;

// A font selected into a PS: the font, and the emphasis it is drawn with.
struct LogicalFont {
    const Font *font = nullptr; // nullptr: the system default font
    bool underscore = false;
    bool strikeout = false;
};

// A bitmap: its pixels and the memory DC it is selected into, if any.
struct Bitmap {
    std::shared_ptr<Surface> surface;
    USHORT planes = 1;
    USHORT bitCount = 24;
    HDC selectedIn = NULLHANDLE;
};

// A device context. Only memory DCs exist; they draw into their bitmap.
struct DeviceContext {
    LONG type = OD_MEMORY;
    HBITMAP bitmap = NULLHANDLE;
    HPS ps = NULLHANDLE; // the presentation space associated with it
};

// A presentation space: where it draws and the current drawing attributes.
struct PresSpace {
    // Where the pixels are: a memory DC's bitmap, or a window's surface.
    HDC hdc = NULLHANDLE;
    HWND hwnd = NULLHANDLE;
    std::shared_ptr<Surface> windowSurface;
    RECTL clip{0, 0, 0, 0}; // window PS: drawing limited to this (exclusive top/right)

    // Attributes.
    LONG color = CLR_DEFAULT;
    LONG backColor = CLR_DEFAULT;
    LONG mix = FM_DEFAULT;
    LONG backMix = BM_DEFAULT;
    bool rgbColors = false; // GpiCreateLogColorTable(LCOLF_RGB): colours are RGB values
    std::vector<uint32_t> logColors; // a loaded logical colour table; empty: the default one
    POINTL position{0, 0};

    // Fonts: the font of LCID_DEFAULT and the logical fonts by local id.
    LogicalFont defaultFont;
    LONG charSet = LCID_DEFAULT;
    std::map<LONG, LogicalFont> logicalFonts;
};

// The table of GPI objects. Lock it (lock()) around every use of an object.
class Registry {
public:
    std::unique_lock<std::mutex> lock() { return std::unique_lock<std::mutex>(mutex_); }

    // Stores an object and returns its new handle (never 0, never -1).
    template <class T> ULONG add(T object)
    {
        ULONG handle = nextFreeHandle();
        objects_.emplace(handle, std::make_unique<Object>(std::move(object)));
        return handle;
    }
    // The object behind a handle if it is of kind T, else nullptr.
    template <class T> T *get(ULONG handle)
    {
        Found &found = found_[handle % kFound];
        if (found.handle != handle || !found.object) {
            auto it = objects_.find(handle);
            if (it == objects_.end()) return nullptr;
            found = Found{handle, it->second.get()};
        }
        return std::get_if<T>(found.object);
    }
    void remove(ULONG handle)
    {
        if (found_[handle % kFound].handle == handle) found_[handle % kFound] = Found{};
        objects_.erase(handle);
    }

    // The screen size reported by DevQueryCaps; set by the window code.
    SIZEL screen{1024, 768};

private:
    using Object = std::variant<DeviceContext, PresSpace, Bitmap>;
    ULONG nextFreeHandle();

    std::mutex mutex_;
    std::unordered_map<ULONG, std::unique_ptr<Object>> objects_;
    ULONG next_ = 1;
    // The objects of the handles looked up last, by handle modulo kFound: a drawing call
    // finds its PS, DC and bitmap without searching. A removed handle leaves it at once.
    struct Found {
        ULONG handle = 0;
        Object *object = nullptr;
    };
    static constexpr ULONG kFound = 16;
    Found found_[kFound];
};

// The one registry of this process.
Registry &registry();

// The presentation space behind a handle, nullptr if none. Call with the registry locked.
inline PresSpace *findPS(HPS hps) { return registry().get<PresSpace>(hps); }
// The bitmap selected into the device context of a memory presentation space,
// nullptr when there is none. Call with the registry locked.
Bitmap *selectedBitmap(const PresSpace &ps);

// The pixels a presentation space draws into and the rectangle it may touch
// (PM pixel coordinates of the surface, exclusive top/right, already inside
// the surface). surface is nullptr when there is nothing to draw into, e.g. a
// memory PS without a bitmap. Call with the registry locked.
struct Canvas {
    Surface *surface = nullptr;
    RECTL clip{0, 0, 0, 0};
};
Canvas canvasOf(PresSpace &ps);

} // namespace pmx::gpi
