// The view and the windows agree whatever happens during a desk change: windows that vanish
// and appear while the pager moves them, and the pager killed at any moment of a change and
// started again. Zevrindo runs as a real process on a private X server; the windows are X
// windows of this test's clients and a PM sample program.
#include "harness.h"
#include "session.h"

#include <os2.h>

#include "config/settings.h"
#include "resources/resource.h"
#include "shared/pagermsg.h"
#include "shared/switchcmd.h"
#include "state/state.h"
#include "switching/recovery.h"
#include "switching/viewrecord.h"
#include "../startup/program_pm.h"

#include <poll.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <cstdio>
#include <random>
#include <set>
#include <thread>

namespace {

using namespace pager_test;

const int screenW = 1024, screenH = 768;

// The desk in view, column from the left and row from the top.
struct Desk {
    int col = 0, row = 0;
    bool operator==(const Desk &) const = default;
};

// A top-level X window of client, its lower-left corner at PM (x, y) while the view is on the
// top-left desk.
struct XWindow {
    uint32_t id = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
};

XWindow createWindow(Client &client, const std::string &name, int x, int y, int cx, int cy)
{
    xcb_connection_t *c = client.connection();
    XWindow w{xcb_generate_id(c), x, y, cx, cy};
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w.id, client.root(), int16_t(x), int16_t(screenH - y - cy), uint16_t(cx),
                      uint16_t(cy), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w.id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, uint32_t(name.size()),
                        name.data());
    xcb_map_window(c, w.id);
    xcb_flush(c);
    return w;
}

// Where a window that stood at (x, y) with the view on the top-left desk stands with the view
// on desk d.
PmRect placeFor(const XWindow &w, Desk d)
{
    return PmRect{w.x - d.col * screenW, w.y + d.row * screenH, w.cx, w.cy};
}

// The SC_JUMP word of a click in the middle of a desk's cell of the 150 by 120 pager client.
ULONG jumpTo(Desk d)
{
    return MAKESWITCHCMD(SC_JUMP, ULONG(d.col * 50 + 25), ULONG((2 - d.row) * 40 + 20));
}

// A pager point near the top-left corner of a desk's cell, where no window of these tests is
// drawn: it shows the current-desk colour only on the desk in view.
bool highlighted(PagerView &view, Desk d)
{
    return view.pixel(d.col * 50 + 3, 116 - d.row * 40) == 0x0000FFu;
}

// The desk whose cell is highlighted, if exactly one is.
std::optional<Desk> deskShown(PagerView &view)
{
    std::optional<Desk> shown;
    for (int col = 0; col < 3; col++)
        for (int row = 0; row < 3; row++)
            if (highlighted(view, {col, row})) {
                if (shown)
                    return std::nullopt;
                shown = Desk{col, row};
            }
    return shown;
}

// Windows of every desk, clear of the top-left corner of every desk (where the pager's
// highlight is probed) and of the place of the pager on the screen.
std::vector<XWindow> spreadWindows(Client &client, int count, int cx, int cy)
{
    std::vector<XWindow> windows;
    for (int i = 0; i < count; i++) {
        const int col = i % 3, row = i / 3 % 3;
        const int x = col * screenW + 150 + (i * 71) % (540 - cx);
        const int y = -row * screenH + 20 + (i * 43) % (screenH - 140 - cy);
        windows.push_back(createWindow(client, "Window " + std::to_string(i), x, y, cx, cy));
    }
    return windows;
}

// The running pager: its process, frame and client, once it has drawn its picture.
struct RunningPager {
    std::optional<PagerProgram> program;
    uint32_t frame = 0, clientWindow = 0;

    bool start(Client &client, const std::vector<std::string> &ini)
    {
        program.emplace(ini);
        frame = client.waitForWindow("Zevrindo", 20000);
        clientWindow = frame ? sceneClient(client, frame) : 0;
        if (!clientWindow)
            return false;
        PagerView view(client, clientWindow);
        return waitUntil([&] { return deskShown(view).has_value(); }, 20000);
    }
    bool post(ULONG msg, MPARAM mp1)
    {
        return WinPostMsg(clientWindow, msg, mp1, 0);
    }
};

// The windows all stand where the view on desk d has them.
bool allPlacedFor(Client &client, const std::vector<XWindow> &windows, Desk d)
{
    for (const XWindow &w : windows)
        if (pmRect(client, w.id) != placeFor(w, d))
            return false;
    return true;
}

// A display on which no pager has run yet: nothing recorded, the pager starts on its start desk.
void forgetRecordedView()
{
    PrfWriteProfileData(HINI_USERPROFILE, "Zevrindo", "View", nullptr, 0);
}

std::vector<std::string> viewConfig()
{
    return sceneConfig({"HoldWPS=0", "ClickActivate=0", "RecoverOnShutdown=0"});
}

// Windows that another client destroys as soon as they are moved, and replaces by new ones at
// once: during every desk change tracked windows vanish and new ones appear.
class Churn {
public:
    Churn()
    {
        conn_ = xcb_connect(pmx::testing::display().c_str(), nullptr);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data->root;
        for (int i = 0; i < 12; i++)
            create();
        xcb_flush(conn_);
        thread_ = std::thread([this] { run(); });
    }
    ~Churn()
    {
        stop_ = true;
        thread_.join();
        xcb_disconnect(conn_);
    }
    int destroyed() const { return destroyed_; }

private:
    void create()
    {
        const uint32_t id = xcb_generate_id(conn_);
        // On the screen, below the pager (PM y 500 and up) and clear of the desks' corners.
        std::uniform_int_distribution<int> px(150, screenW - 200), py(300, screenH - 40);
        const int x = px(random_), y = py(random_);
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_create_window(conn_, XCB_COPY_FROM_PARENT, id, root_, int16_t(x), int16_t(y), 40, 30, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        const std::string name = "Churn";
        xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            uint32_t(name.size()), name.data());
        xcb_map_window(conn_, id);
        places_[id] = {x, y};
    }
    void run()
    {
        pollfd fd{xcb_get_file_descriptor(conn_), POLLIN, 0};
        while (!stop_) {
            poll(&fd, 1, 50);
            while (xcb_generic_event_t *e = xcb_poll_for_event(conn_)) {
                if ((e->response_type & 0x7F) == XCB_CONFIGURE_NOTIFY) {
                    auto *c = reinterpret_cast<xcb_configure_notify_event_t *>(e);
                    auto it = places_.find(c->window);
                    if (c->window == c->event && it != places_.end() &&
                        (c->x != it->second.first || c->y != it->second.second)) {
                        xcb_destroy_window(conn_, c->window);
                        places_.erase(it);
                        destroyed_++;
                        create();
                        xcb_flush(conn_);
                    }
                }
                free(e);
            }
        }
    }

    xcb_connection_t *conn_ = nullptr;
    uint32_t root_ = 0;
    std::map<uint32_t, std::pair<int, int>> places_;
    std::mt19937 random_{7};
    std::atomic<bool> stop_{false};
    std::atomic<int> destroyed_{0};
    std::thread thread_;
};

// The desks a test visits in turn: every desk, with steps of one and of two desks.
const Desk tour[] = {{1, 0}, {1, 1}, {0, 2}, {2, 2}, {2, 0}, {0, 1}, {2, 1}, {0, 0}, {1, 2}};

TEST(ViewAndWindows, AgreeWhenWindowsVanishDuringDeskChanges)
{
    initPm();
    Client client;
    std::vector<XWindow> windows = spreadWindows(client, 60, 60, 40);
    Sample sample = startSample("Alpha", 300, 300, 200, 150);
    ASSERT_NE(sample.frame, 0u);
    windows.push_back(XWindow{sample.frame, 300, 300, 200, 150});
    ASSERT_TRUE(waitUntil([&] { return allPlacedFor(client, windows, {0, 0}); }));
    forgetRecordedView();
    RunningPager pager;
    ASSERT_TRUE(pager.start(client, viewConfig()));
    PagerView view(client, pager.clientWindow);

    Churn churn;
    Desk at{0, 0};
    for (int round = 0; round < 36; round++) {
        const Desk to = tour[round % 9];
        ASSERT_TRUE(pager.post(UM_SWITCHCMD, MPFROMLONG(jumpTo(to))));
        const bool agree = waitUntil([&] {
            return allPlacedFor(client, windows, to) && deskShown(view) == std::optional<Desk>(to);
        });
        ASSERT_TRUE(agree) << "round " << round << " from desk " << at.col << "," << at.row << " to " << to.col << ","
                           << to.row << ": the pager shows desk "
                           << (deskShown(view) ? std::to_string(deskShown(view)->col) + "," +
                                                     std::to_string(deskShown(view)->row)
                                               : std::string("none"));
        at = to;
    }
    // The churn really took windows away in the middle of the changes.
    EXPECT_GE(churn.destroyed(), 36);
}

// Kill -9 of the pager at moments all through a desk change: before it starts, after the
// first window moved, after several, after all. A new pager takes the view up from the
// display, puts the windows of a torn change in line with it, and Recover gathers them all
// onto the screen.
TEST(ViewAndWindows, PagerKilledDuringADeskChangeLosesNoWindow)
{
    initPm();
    loadDefaults();
    Client client;
    // Many windows, so that a change takes long enough to be killed in its middle.
    std::vector<XWindow> windows = spreadWindows(client, 24, 160, 120);
    const std::vector<XWindow> small = spreadWindows(client, 200, 20, 20);
    windows.insert(windows.end(), small.begin(), small.end());
    Sample sample = startSample("Alpha", 400, 200, 200, 150);
    ASSERT_NE(sample.frame, 0u);
    windows.push_back(XWindow{sample.frame, 400, 200, 200, 150});
    ASSERT_TRUE(waitUntil([&] { return allPlacedFor(client, windows, {0, 0}); }));
    std::set<uint32_t> ours;
    for (const XWindow &w : windows)
        ours.insert(w.id);
    xcb_connection_t *c = client.connection();
    const auto drainEvents = [&] {
        while (xcb_generic_event_t *e = xcb_poll_for_event(c))
            free(e);
    };

    forgetRecordedView();
    RunningPager pager;
    ASSERT_TRUE(pager.start(client, viewConfig()));
    Desk at{0, 0};
    const int moments[] = {0, 1, 2, 5, 10, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240};
    int torn = 0;
    for (int round = 0; round < int(std::size(moments)); round++) {
        const Desk to = tour[round % 9];
        drainEvents();
        ASSERT_TRUE(pager.post(UM_SWITCHCMD, MPFROMLONG(jumpTo(to))));
        // Kill once the change has moved that many windows (the last moments come after it).
        int moved = 0;
        waitUntil([&] {
            while (moved < moments[round]) {
                xcb_generic_event_t *e = xcb_poll_for_event(c);
                if (!e)
                    return false;
                if ((e->response_type & 0x7F) == XCB_CONFIGURE_NOTIFY) {
                    auto *n = reinterpret_cast<xcb_configure_notify_event_t *>(e);
                    if (n->window == n->event && ours.count(n->window))
                        moved++;
                }
                free(e);
            }
            return true;
        }, 3000, 1);
        pager.program->process().kill(SIGKILL);
        ASSERT_TRUE(pager.program->process().wait(10000).has_value());
        ASSERT_TRUE(waitUntil([&] { return client.findWindows("Zevrindo").empty(); }));
        int before = 0, after = 0;
        for (const XWindow &w : windows) {
            before += pmRect(client, w.id) == placeFor(w, at);
            after += pmRect(client, w.id) == placeFor(w, to);
        }
        torn += before > 0 && after > 0;

        // Started again: it shows the desk where the windows are, the old one or the new one.
        ASSERT_TRUE(pager.start(client, viewConfig())) << "round " << round;
        PagerView view(client, pager.clientWindow);
        std::optional<Desk> shown;
        const bool agree = waitUntil([&] {
            shown = deskShown(view);
            return shown && (*shown == at || *shown == to) && allPlacedFor(client, windows, *shown);
        });
        ASSERT_TRUE(agree) << "round " << round << ", killed after " << moved << " moves with " << before
                           << " windows before and " << after << " after the change from desk " << at.col << ","
                           << at.row << " to " << to.col << "," << to.row << ": the pager shows "
                           << (shown ? std::to_string(shown->col) + "," + std::to_string(shown->row) : "no desk");
        // Each window big enough to be seen in the pager is drawn there where it is: its
        // centre's pager point is not a cell.
        for (const XWindow &w : windows) {
            if (w.cx < 100)
                continue;
            const PmRect r = placeFor(w, *shown);
            const int vx = r.x + r.cx / 2 + shown->col * screenW;
            const int vy = r.y + r.cy / 2 + (2 - shown->row) * screenH;
            const uint32_t colour = view.pixel(vx * 50 / screenW, vy * 40 / screenH);
            EXPECT_TRUE(colour != 0x0000FFu && colour != 0x000080u && colour != 0xCCCCCCu)
                << "round " << round << ": window " << w.id << " is not drawn in the pager (colour " << std::hex
                << colour << ")";
        }
        at = *shown;
    }

    // How many kills tore a change (windows on both sides of it) depends on the machine.
    std::printf("%d of %zu changes torn by the kill\n", torn, std::size(moments));

    // Recover windows: every window on the screen, each at its home position; the view stays.
    ASSERT_TRUE(pager.post(WM_COMMAND, MPFROMSHORT(IDM_RECOVER)));
    EXPECT_TRUE(waitUntil([&] {
        for (const XWindow &w : windows) {
            const PmRect r = placeFor(w, at);
            const POINTL home = homePosition(r.x, r.y);
            if (pmRect(client, w.id) != PmRect{home.x, home.y, w.cx, w.cy})
                return false;
        }
        return true;
    }));
    for (const XWindow &w : windows) {
        const std::optional<PmRect> r = pmRect(client, w.id);
        ASSERT_TRUE(r.has_value());
        EXPECT_TRUE(r->x > -5 && r->y > -5 && r->x + r->cx / 2 < screenW && r->y + r->cy / 2 < screenH)
            << "window " << w.id << " at " << r->x << "," << r->y;
    }
    PagerView view(client, pager.clientWindow);
    EXPECT_TRUE(waitUntil([&] { return deskShown(view) == std::optional<Desk>(at); }));
}

// A record of the view on this 1024 by 768 screen, as a pager writes it.
VIEWRECORD viewRecordOf(ULONG state, LONG viewX, LONG viewY)
{
    VIEWRECORD record{};
    record.version = VIEWRECORDVERSION;
    record.state = state;
    record.screenCx = screenW;
    record.screenCy = screenH;
    record.viewX = viewX;
    record.viewY = viewY;
    return record;
}

// What a restarted pager reads back from the display is what any client may have written:
// it is believed only when every part fits the screen and the desk grid of the settings.
TEST(ViewRecord, OnlyARecordThatFitsTheScreenAndTheGridIsBelieved)
{
    initPm();
    loadDefaults();  // 3 by 3 desks of the 1024 by 768 screen
    struct Case {
        const char *what;
        std::function<void(VIEWRECORD &, ULONG &)> change;
        bool believed;
    };
    const Case cases[] = {
        {"steady on the middle desk", [](VIEWRECORD &, ULONG &) {}, true},
        {"a change under way", [](VIEWRECORD &r, ULONG &cb) { r.state = VIEW_MOVING; r.dx = -1024; r.dy = 768;
                                                             r.count = 2; cb += 2 * sizeof(VIEWWINDOW); }, true},
        {"a view between desks", [](VIEWRECORD &r, ULONG &) { r.viewX = 1500; r.viewY = 1; }, true},
        {"the far corner", [](VIEWRECORD &r, ULONG &) { r.viewX = 2048; r.viewY = 1536; }, true},
        {"one byte short", [](VIEWRECORD &, ULONG &cb) { cb -= 1; }, false},
        {"no more than a version", [](VIEWRECORD &, ULONG &cb) { cb = 4; }, false},
        {"a byte beyond the windows", [](VIEWRECORD &, ULONG &cb) { cb += 1; }, false},
        {"more windows than stored", [](VIEWRECORD &r, ULONG &) { r.state = VIEW_MOVING; r.count = 3; }, false},
        {"more windows than a change has", [](VIEWRECORD &r, ULONG &) { r.state = VIEW_MOVING; r.count = 257; }, false},
        {"another version", [](VIEWRECORD &r, ULONG &) { r.version = 2; }, false},
        {"an unknown state", [](VIEWRECORD &r, ULONG &) { r.state = 7; }, false},
        {"steady with an offset", [](VIEWRECORD &r, ULONG &) { r.dx = 1024; }, false},
        {"steady with windows", [](VIEWRECORD &r, ULONG &cb) { r.count = 1; cb += sizeof(VIEWWINDOW); }, false},
        {"another screen", [](VIEWRECORD &r, ULONG &) { r.screenCx = 800; }, false},
        {"right of the last column", [](VIEWRECORD &r, ULONG &) { r.viewX = 2049; }, false},
        {"above the top row", [](VIEWRECORD &r, ULONG &) { r.viewY = -1; }, false},
        {"a change that leaves the desktop", [](VIEWRECORD &r, ULONG &) { r.state = VIEW_MOVING; r.dx = -2048; }, false},
        {"an offset that would overflow", [](VIEWRECORD &r, ULONG &) { r.state = VIEW_MOVING; r.dx = INT32_MIN; }, false},
    };
    for (const Case &c : cases) {
        VIEWRECORD record = viewRecordOf(VIEW_STEADY, 1024, 768);
        ULONG cb = VIEWRECORDHEADER;
        c.change(record, cb);
        ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "Zevrindo", "View", &record, cb)) << c.what;
        VIEWRECORD read;
        EXPECT_EQ(readViewRecord(&read), BOOL(c.believed)) << c.what;
    }
    // With fewer desks the same view lies outside the virtual desktop.
    const VIEWRECORD record = viewRecordOf(VIEW_STEADY, 2048, 0);
    ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "Zevrindo", "View", (PVOID)&record, VIEWRECORDHEADER));
    VIEWRECORD read;
    EXPECT_TRUE(readViewRecord(&read));
    Settings.X_Desktops = 2;
    EXPECT_FALSE(readViewRecord(&read));
}

// A record that does not hold together is ignored: the pager starts on its start desk and moves
// no window for it.
TEST(ViewAndWindows, ARecordThatDoesNotHoldTogetherMovesNothing)
{
    initPm();
    loadDefaults();
    Client client;
    const std::vector<XWindow> windows = spreadWindows(client, 6, 160, 120);
    ASSERT_TRUE(waitUntil([&] { return allPlacedFor(client, windows, {0, 0}); }));
    VIEWRECORD record = viewRecordOf(VIEW_MOVING, 1024, 0);
    record.dx = 5000;  // beyond the virtual desktop
    record.count = 6;
    for (int i = 0; i < 6; i++)
        record.windows[i] = VIEWWINDOW{windows[i].id, windows[i].x, windows[i].y};
    ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "Zevrindo", "View", &record,
                                    ULONG(VIEWRECORDHEADER + 6 * sizeof(VIEWWINDOW))));
    RunningPager pager;
    ASSERT_TRUE(pager.start(client, viewConfig()));
    PagerView view(client, pager.clientWindow);
    EXPECT_TRUE(waitUntil([&] { return deskShown(view) == std::optional<Desk>(Desk{0, 0}); }));
    EXPECT_TRUE(allPlacedFor(client, windows, {0, 0}));
    // It took its own record instead: a steady view on the start desk.
    VIEWRECORD read;
    EXPECT_TRUE(waitUntil([&] { return readViewRecord(&read) && read.state == VIEW_STEADY && read.viewX == 0; }));
}

}  // namespace
