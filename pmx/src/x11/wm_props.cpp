// wm_props.cpp - decoding and applying clients' window-manager properties (see wm_props.h).
#include "x11/wm_props.h"

#include <algorithm>
#include <climits>

namespace pmx::x11 {

namespace {

// A size field from another client: kept within what an X window can have.
int sane(uint32_t v, int low, int high)
{
    // Read as signed first, so a word above 0x7fffffff turns negative and lands on low: 0xffffffff
    // is -1, which becomes 1 for a minimum width, not 32767.
    const auto s = static_cast<int32_t>(v);
    return std::clamp<int>(s, low, high);
}

constexpr int kMaxSize = 32767;

} // namespace

SizeHints decodeSizeHints(const std::vector<uint32_t> &w)
{
    SizeHints h;
    // Without the flags word no field can be believed, so the defaults stand.
    if (w.empty()) return h;
    h.flags = w[0];
    auto at = [&](size_t i) { return i < w.size() ? w[i] : 0u; };
    // A field counts only when its flag is set and the value is long enough to hold it. A short
    // value that sets the flag is treated as if the field were absent.
    const bool hasMin = (h.flags & HINT_PMINSIZE) && w.size() > 6;
    const bool hasBase = (h.flags & HINT_PBASESIZE) && w.size() > 16;
    if (hasMin) {
        h.minW = sane(at(5), 1, kMaxSize);
        h.minH = sane(at(6), 1, kMaxSize);
    }
    if ((h.flags & HINT_PMAXSIZE) && w.size() > 8) {
        h.maxW = sane(at(7), 1, kMaxSize);
        h.maxH = sane(at(8), 1, kMaxSize);
    }
    if ((h.flags & HINT_PRESIZEINC) && w.size() > 10) {
        h.incW = sane(at(9), 1, kMaxSize);
        h.incH = sane(at(10), 1, kMaxSize);
    }
    if (hasBase) {
        h.baseW = sane(at(15), 0, kMaxSize);
        h.baseH = sane(at(16), 0, kMaxSize);
    }
    // ICCCM: base defaults to min, min to base.
    if (!hasBase && hasMin) {
        h.baseW = h.minW;
        h.baseH = h.minH;
    }
    if (!hasMin && hasBase) {
        // A base may be 0 but a minimum may not, hence the floor of 1.
        h.minW = std::max(h.baseW, 1);
        h.minH = std::max(h.baseH, 1);
    }
    if ((h.flags & HINT_PWINGRAVITY) && w.size() > 17) h.gravity = sane(at(17), 1, 10);
    // Done last, once the minimum is final. A client that sends min 200 and max 100 gets max 200,
    // which keeps min <= max as std::clamp in constrainSize requires.
    h.maxW = std::max(h.maxW, h.minW);
    h.maxH = std::max(h.maxH, h.minH);
    return h;
}

void constrainSize(const SizeHints &h, int &w, int &hh)
{
    auto one = [](int v, int min, int max, int base, int inc) {
        v = std::clamp(v, min, max);
        // Steps are counted from base, not from zero. With base 4, inc 7 and min 10, a request of
        // 10 rounds down to 4, falls below min and goes up one step to 11. If max were 10 as well,
        // it would drop back to 4: max wins over min when no step fits between them.
        if (inc > 1 && v > base) {
            v = base + (v - base) / inc * inc;
            if (v < min) v += inc;
            if (v > max) v -= inc;
        }
        return std::max(v, 1);
    };
    w = one(w, h.minW, h.maxW, h.baseW, h.incW);
    hh = one(hh, h.minH, h.maxH, h.baseH, h.incH);
}

bool fixedSize(const SizeHints &h)
{
    // Both flags are needed, because equal numbers can also come from a default: a maximum of 1
    // alone meets the default minimum of 1.
    return (h.flags & HINT_PMINSIZE) && (h.flags & HINT_PMAXSIZE) && h.minW == h.maxW && h.minH == h.maxH;
}

WmHints decodeWmHints(const std::vector<uint32_t> &w)
{
    WmHints h;
    if (w.empty()) return h;
    const uint32_t flags = w[0];
    if ((flags & 1) && w.size() > 1) h.input = w[1] != 0;
    // Any state other than 3 (Iconic) is taken as Normal.
    if ((flags & 2) && w.size() > 2) h.initialState = w[2] == 3 ? 3 : 1;
    if ((flags & 64) && w.size() > 8) h.group = w[8];
    h.urgent = (flags & 256) != 0;
    return h;
}

bool undecorated(WindowType type)
{
    switch (type) {
    case WindowType::Normal:
    case WindowType::Dialog:
    case WindowType::Utility:
    case WindowType::Toolbar:
        return false;
    // A kind added to WindowType later goes without a frame unless it is listed above.
    default:
        return true;
    }
}

void gravitate(int gravity, const Extents &e, int cw, int ch, int &x, int &y)
{
    // The cases below shift by the difference between client size and frame size. For a client 100
    // wide with 5 pixel borders fw is 110: NorthEast moves x by -10, so the frame's right edge
    // stays at x + 100, and Center moves it by 50 - 55 = -5.
    const int fw = cw + e.left + e.right, fh = ch + e.top + e.bottom;
    // The reference point of the client (x, y is where the client's top-left would be with
    // no frame); the frame goes where that point stays put.
    switch (gravity) {
    case 10: // Static: the client's own top-left stays at x, y
        x -= e.left;
        y -= e.top;
        return;
    case 2: x += cw / 2 - fw / 2; break;            // North
    case 3: x += cw - fw; break;                    // NorthEast
    case 4: y += ch / 2 - fh / 2; break;            // West
    case 5: x += cw / 2 - fw / 2; y += ch / 2 - fh / 2; break; // Center
    case 6: x += cw - fw; y += ch / 2 - fh / 2; break; // East
    case 7: y += ch - fh; break;                    // SouthWest
    case 8: x += cw / 2 - fw / 2; y += ch - fh; break; // South
    case 9: x += cw - fw; y += ch - fh; break;      // SouthEast
    default: break;                                 // NorthWest (1) and Forget
    }
}

void ungravitate(int gravity, const Extents &e, int cw, int ch, int &x, int &y)
{
    int fx = 0, fy = 0;
    // The shift doesn't depend on the position, so gravitating (0, 0) yields the bare offset, and
    // subtracting it undoes gravitate exactly, rounding included.
    gravitate(gravity, e, cw, ch, fx, fy);
    x -= fx;
    y -= fy;
}

IconImage pickIcon(const std::vector<uint32_t> &w, int want)
{
    IconImage best;
    size_t bestAt = 0;
    bool found = false;
    for (size_t i = 0; i + 2 <= w.size();) {
        const uint64_t iw = w[i], ih = w[i + 1];
        // The 1024 limit is tested before the product and also bounds it. A bad header ends the
        // scan, since the next image can't be located without a valid size; images found before it
        // still count.
        if (iw == 0 || ih == 0 || iw > 1024 || ih > 1024 || iw * ih > w.size() - i - 2) break;
        const int cw = static_cast<int>(iw), ch = static_cast<int>(ih);
        const bool better = !found || (cw <= want && (best.width > want || cw > best.width)) ||
                            (best.width > want && cw < best.width);
        if (better) {
            best.width = cw;
            best.height = ch;
            bestAt = i + 2;
            found = true;
        }
        i += 2 + static_cast<size_t>(iw * ih);
    }
    // Only the winner's position is kept during the scan, so pixels are copied once.
    if (found)
        best.argb.assign(w.begin() + static_cast<long>(bestAt),
                         w.begin() + static_cast<long>(bestAt) + static_cast<long>(best.width) * best.height);
    return best;
}

void splitWmClass(const std::string &value, std::string &instance, std::string &cls)
{
    // Without a NUL, find gives npos and substr takes the whole value as the instance.
    const size_t nul = value.find('\0');
    instance = value.substr(0, nul);
    if (nul == std::string::npos) {
        cls.clear();
        return;
    }
    const std::string rest = value.substr(nul + 1);
    cls = rest.substr(0, rest.find('\0'));
}

bool motifNoDecoration(const std::vector<uint32_t> &w)
{
    return w.size() >= 3 && (w[0] & 2) && w[2] == 0;
}

} // namespace pmx::x11
