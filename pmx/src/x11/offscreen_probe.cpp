// offscreen_probe.cpp - whether the window manager lets a window go beyond the screen (see
// offscreen_probe.h).
#include "x11/offscreen_probe.h"

#include "x11/xcb_util.h"

#include <xcb/xcb.h>

#include <poll.h>

#include <array>
#include <chrono>
#include <cstring>

namespace pmx::x11 {

namespace {

constexpr int kSize = 16;          // the probe window, transparent (no background)
constexpr int kQuietMs = 100;      // after the map: the manager has placed it when this long quiet
constexpr int kAttempts = 2;       // a window left on the screen twice was kept there

using Clock = std::chrono::steady_clock;

class Probe {
public:
    explicit Probe(const std::string &display)
    {
        int screenIndex = 0;
        conn_ = xcb_connect(display.empty() ? nullptr : display.c_str(), &screenIndex);
        if (!conn_ || xcb_connection_has_error(conn_)) return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(conn_));
        for (int i = 0; i < screenIndex && it.rem; ++i) xcb_screen_next(&it);
        if (!it.rem) return;
        selection_ = "WM_S" + std::to_string(screenIndex);
        root_ = it.data->root;
        visual_ = it.data->root_visual;
        screenWidth_ = it.data->width_in_pixels;
        ok_ = true;
    }
    ~Probe()
    {
        if (!conn_) return;
        if (window_) xcb_destroy_window(conn_, window_);
        xcb_flush(conn_);
        xcb_disconnect(conn_);
    }
    Probe(const Probe &) = delete;
    Probe &operator=(const Probe &) = delete;

    std::optional<bool> run(int timeoutMs)
    {
        if (!ok_) return std::nullopt;
        // Without a window manager (no WM_S0 owner, no EWMH check window) X puts every window
        // where it is asked.
        if (!managerRuns()) return true;
        deadline_ = Clock::now() + std::chrono::milliseconds(timeoutMs);
        create();
        xcb_map_window(conn_, window_);
        xcb_flush(conn_);
        if (!waitFor<xcb_map_notify_event_t>(XCB_MAP_NOTIFY)) return std::nullopt;
        settle();
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            auto at = position();
            if (!at) return std::nullopt;
            const uint32_t x = static_cast<uint32_t>(at->first - screenWidth_);
            xcb_configure_window(conn_, window_, XCB_CONFIG_WINDOW_X, &x);
            xcb_flush(conn_);
            // The manager answers a configure request by moving the window (its frame) and
            // with a ConfigureNotify, a synthetic one when the window stays in its frame.
            if (!waitFor<xcb_configure_notify_event_t>(XCB_CONFIGURE_NOTIFY)) return std::nullopt;
            settle();
            auto now = position();
            if (!now) return std::nullopt;
            if (now->first + kSize <= 0) return true;
        }
        return false;
    }

private:
    uint32_t atom(const char *name)
    {
        Reply r(xcb_intern_atom_reply(conn_, xcb_intern_atom(conn_, 0, static_cast<uint16_t>(std::strlen(name)), name),
                                      nullptr));
        return r ? r->atom : 0;
    }
    void words(const char *property, uint32_t type, const uint32_t *values, uint32_t count)
    {
        xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, window_, atom(property), type, 32, count, values);
    }

    // An ordinary top-level that the manager places where it asks, undecorated, that takes no
    // focus when mapped and stays out of task bars and pagers.
    void create()
    {
        window_ = xcb_generate_id(conn_);
        const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        xcb_create_window(conn_, XCB_COPY_FROM_PARENT, window_, root_, 0, 0, kSize, kSize, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, visual_, XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK, values);
        const char name[] = "pmx";
        xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            sizeof name - 1, name);
        const char cls[] = "pmx\0Pmx";
        xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            sizeof cls, cls);
        // WM_NORMAL_HINTS: USPosition | PPosition | PSize | PMinSize | PMaxSize.
        std::array<uint32_t, 18> hints{};
        hints[0] = 1 | 4 | 8 | 16 | 32;
        hints[3] = hints[5] = hints[7] = kSize;
        hints[4] = hints[6] = hints[8] = kSize;
        words("WM_NORMAL_HINTS", XCB_ATOM_WM_SIZE_HINTS, hints.data(), hints.size());
        // WM_HINTS: InputHint (no input) | StateHint (NormalState).
        const uint32_t wmHints[9] = {1 | 2, 0, 1, 0, 0, 0, 0, 0, 0};
        words("WM_HINTS", XCB_ATOM_WM_HINTS, wmHints, 9);
        const uint32_t motif[5] = {2, 0, 0, 0, 0};
        const uint32_t motifType = atom("_MOTIF_WM_HINTS");
        xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, window_, motifType, motifType, 32, 5, motif);
        const uint32_t type = atom("_NET_WM_WINDOW_TYPE_NORMAL");
        words("_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM, &type, 1);
        const uint32_t state[2] = {atom("_NET_WM_STATE_SKIP_TASKBAR"), atom("_NET_WM_STATE_SKIP_PAGER")};
        words("_NET_WM_STATE", XCB_ATOM_ATOM, state, 2);
        const uint32_t userTime = 0; // EWMH: do not give it the focus when it is mapped
        words("_NET_WM_USER_TIME", XCB_ATOM_CARDINAL, &userTime, 1);
    }

    bool managerRuns()
    {
        Reply owner(xcb_get_selection_owner_reply(conn_, xcb_get_selection_owner(conn_, atom(selection_.c_str())), nullptr));
        if (owner && owner->owner != XCB_NONE) return true;
        auto check = replyWords(conn_, xcb_get_property(conn_, 0, root_, atom("_NET_SUPPORTING_WM_CHECK"),
                                                        XCB_ATOM_WINDOW, 0, 1));
        return check && !check->empty();
    }

    // The probe window's top-left corner on the screen.
    std::optional<std::pair<int, int>> position()
    {
        Reply r(xcb_translate_coordinates_reply(conn_, xcb_translate_coordinates(conn_, window_, root_, 0, 0),
                                                nullptr));
        if (!r) return std::nullopt;
        return std::pair<int, int>{r->dst_x, r->dst_y};
    }

    // The next event, waiting until the deadline (or until untilMs from now, when earlier);
    // nullptr on time out or a broken connection.
    xcb_generic_event_t *next(Clock::time_point until)
    {
        for (;;) {
            if (xcb_generic_event_t *e = xcb_poll_for_event(conn_)) return e;
            if (xcb_connection_has_error(conn_)) return nullptr;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            if (left <= 0) return nullptr;
            pollfd fd{xcb_get_file_descriptor(conn_), POLLIN, 0};
            ::poll(&fd, 1, static_cast<int>(left));
        }
    }

    // Waits for the next event of the type (synthetic or not) about the probe window.
    template <typename Notify> bool waitFor(uint8_t type)
    {
        while (xcb_generic_event_t *e = next(deadline_)) {
            const bool found = (e->response_type & 0x7f) == type && reinterpret_cast<const Notify *>(e)->window == window_;
            std::free(e);
            if (found) return true;
        }
        return false;
    }

    // Lets the manager finish what it does with the window: returns once nothing came for a while.
    void settle()
    {
        for (;;) {
            auto until = std::min(deadline_, Clock::now() + std::chrono::milliseconds(kQuietMs));
            xcb_generic_event_t *e = next(until);
            if (!e) return;
            std::free(e);
        }
    }

    xcb_connection_t *conn_ = nullptr;
    bool ok_ = false;
    std::string selection_; // the manager's selection of the screen (ICCCM 2.8)
    uint32_t root_ = 0, visual_ = 0, window_ = 0;
    int screenWidth_ = 0;
    Clock::time_point deadline_;
};

} // namespace

std::optional<bool> probeOffScreenMoves(const std::string &display, int timeoutMs)
{
    Probe probe(display);
    return probe.run(timeoutMs);
}

} // namespace pmx::x11
