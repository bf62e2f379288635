// image.cpp - copying pixels of a window's backing store to its X window (see display.h).
//
// Where the server has MIT-SHM (a local server), the changed rectangle is copied into one
// segment shared with the server, the next free part of it in turn, and sent with
// ShmPutImage; before a part is written again, a round trip makes sure the server has read
// it. Elsewhere, and for small rectangles, the pixels go in PutImage requests. The segment is private to this user (mode 0600) and
// marked for removal as soon as the server has attached it, so it goes with the process.
#include "x11/display.h"

#include "gpi/surface.h"
#include "x11/shared_image.h"
#include "x11/xcb_util.h"

#include <xcb/xcb.h>
#include <xcb/shm.h>
#include <xcb/xcbext.h>

#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace pmx::x11 {

namespace {

// Below this many bytes an ordinary request costs less than the round trip before reuse.
constexpr size_t kShmThreshold = 16 * 1024;
// The segment's size when no single put needs more. A settings notebook opening puts about
// 2 MB, so it waits for the server twice instead of at each of its dozen puts; a larger ring
// saves little more and stays resident (measured: 4 MB cost the pager 2 MB of memory).
constexpr size_t kShmRing = 1 << 20;
// What an idle process keeps of the segment's pages: the pager's picture puts about 150 KB.
constexpr size_t kShmKeep = 256 * 1024;

} // namespace

bool SharedImage::reserve(xcb_connection_t *conn, size_t bytes)
{
    if (addr && size >= bytes) return true;
    release(conn);
    const size_t want = std::max<size_t>(bytes, kShmRing);
    const int id = shmget(IPC_PRIVATE, want, IPC_CREAT | 0600);
    if (id < 0) return false;
    void *at = shmat(id, nullptr, 0);
    if (at == reinterpret_cast<void *>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    const uint32_t s = xcb_generate_id(conn);
    xcb_generic_error_t *error = xcb_request_check(conn, xcb_shm_attach_checked(conn, s, id, 1));
    // Attached by the server (or refused): either way the id is no longer needed.
    shmctl(id, IPC_RMID, nullptr);
    if (error) {
        std::free(error);
        shmdt(at);
        return false;
    }
    seg = s;
    addr = at;
    size = want;
    touched_ = 0;
    return true;
}

void SharedImage::waitThrough(xcb_connection_t *conn, size_t last)
{
    for (size_t i = 0; i < last; ++i) xcb_discard_reply(conn, inFlight_[i].fence);
    Reply r(xcb_get_input_focus_reply(conn, xcb_get_input_focus_cookie_t{inFlight_[last].fence}, nullptr));
    inFlight_.erase(inFlight_.begin(), inFlight_.begin() + static_cast<std::ptrdiff_t>(last) + 1);
}

void SharedImage::forgetAnswered(xcb_connection_t *conn)
{
    while (!inFlight_.empty()) {
        void *reply = nullptr;
        xcb_generic_error_t *error = nullptr;
        if (!xcb_poll_for_reply(conn, inFlight_.front().fence, &reply, &error)) return;
        std::free(reply);
        std::free(error);
        inFlight_.pop_front();
    }
}

std::optional<size_t> SharedImage::take(xcb_connection_t *conn, size_t bytes)
{
    if (bytes > size) {
        settle(conn);
        if (!reserve(conn, bytes)) return std::nullopt;
        head_ = 0;
    }
    forgetAnswered(conn);
    // With nothing in flight the segment starts again from its beginning: only the largest
    // burst touches its pages (and trim gives them back once it is over).
    if (inFlight_.empty()) head_ = 0;
    const size_t at = head_ + bytes <= size ? head_ : 0;
    // The newest put still in flight that shares bytes with [at, at + bytes).
    std::optional<size_t> last;
    for (size_t i = 0; i < inFlight_.size(); ++i)
        if (inFlight_[i].begin < at + bytes && at < inFlight_[i].end) last = i;
    if (last) waitThrough(conn, *last);
    head_ = at + bytes;
    touched_ = std::max(touched_, head_);
    return at;
}

void SharedImage::sent(size_t offset, size_t bytes, unsigned int fence)
{
    inFlight_.push_back({offset, offset + bytes, fence});
}

void SharedImage::trim(xcb_connection_t *conn, size_t keep)
{
    if (!addr || touched_ <= keep) return;
    settle(conn);
    madvise(addr, touched_, MADV_REMOVE);
    head_ = 0;
    touched_ = 0;
}

void SharedImage::settle(xcb_connection_t *conn)
{
    if (!inFlight_.empty()) waitThrough(conn, inFlight_.size() - 1);
}

void SharedImage::release(xcb_connection_t *conn)
{
    if (!addr) return;
    settle(conn);
    xcb_shm_detach(conn, seg);
    shmdt(addr);
    addr = nullptr;
    size = 0;
}

bool Display::usesSharedImages()
{
    std::lock_guard lock(putMutex_);
    return sharedImages() != nullptr;
}

void Display::trimSharedImages()
{
    std::lock_guard lock(putMutex_);
    if (shared_) shared_->trim(conn_, kShmKeep);
}

SharedImage *Display::sharedImages()
{
    if (!shared_) shared_ = std::make_unique<SharedImage>();
    SharedImage &s = *shared_;
    if (!s.checked) {
        s.checked = true;
        const xcb_query_extension_reply_t *ext = xcb_get_extension_data(conn_, &xcb_shm_id);
        if (ext && ext->present) {
            Reply version(xcb_shm_query_version_reply(conn_, xcb_shm_query_version(conn_), nullptr));
            s.available = static_cast<bool>(version) && s.reserve(conn_, 0);
        }
    }
    return s.available ? &s : nullptr;
}

void Display::putImage(uint32_t window, const Surface &surface, int x, int y, int width, int height)
{
    x = std::max(x, 0);
    y = std::max(y, 0);
    width = std::min(width, surface.cx - x);
    height = std::min(height, surface.cy - y);
    if (width <= 0 || height <= 0) return;
    std::lock_guard lock(putMutex_);
    xcb_gcontext_t gc = xcb_generate_id(conn_);
    xcb_create_gc(conn_, gc, window, 0, nullptr);
    const uint32_t rowBytes = static_cast<uint32_t>(width) * 4;
    const size_t bytes = static_cast<size_t>(rowBytes) * static_cast<size_t>(height);
    auto copyRows = [&](void *to, int first, int rows) {
        auto *dst = static_cast<uint8_t *>(to);
        for (int r = 0; r < rows; ++r)
            std::memcpy(dst + static_cast<size_t>(r) * rowBytes,
                        &surface.px[static_cast<size_t>(first + r) * surface.cx + x], rowBytes);
    };
    SharedImage *shm = bytes >= kShmThreshold ? sharedImages() : nullptr;
    const std::optional<size_t> at = shm ? shm->take(conn_, bytes) : std::nullopt;
    if (at) {
        copyRows(static_cast<uint8_t *>(shm->addr) + *at, y, height);
        xcb_shm_put_image(conn_, window, gc, static_cast<uint16_t>(width), static_cast<uint16_t>(height), 0, 0,
                          static_cast<uint16_t>(width), static_cast<uint16_t>(height), static_cast<int16_t>(x),
                          static_cast<int16_t>(y), rootDepth_, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, shm->seg,
                          static_cast<uint32_t>(*at));
        shm->sent(*at, bytes, xcb_get_input_focus(conn_).sequence);
    } else {
        // Split into bands that fit one request.
        const uint32_t budget = maxRequestBytes_ > 1024 ? maxRequestBytes_ - 1024 : 65536;
        int bandRows = std::max<int>(1, static_cast<int>(budget / rowBytes));
        std::vector<uint32_t> band;
        for (int row = y; row < y + height; row += bandRows) {
            int rows = std::min(bandRows, y + height - row);
            band.resize(static_cast<size_t>(rows) * width);
            copyRows(band.data(), row, rows);
            xcb_put_image(conn_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc, static_cast<uint16_t>(width),
                          static_cast<uint16_t>(rows), static_cast<int16_t>(x), static_cast<int16_t>(row), 0,
                          rootDepth_, static_cast<uint32_t>(band.size() * 4),
                          reinterpret_cast<const uint8_t *>(band.data()));
        }
    }
    xcb_free_gc(conn_, gc);
}

} // namespace pmx::x11
