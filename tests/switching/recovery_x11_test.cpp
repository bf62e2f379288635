// Recovery of all windows for real: X windows of another client spread over every desk of the
// virtual desktop, more of them than one batch holds, are gathered onto the screen, each at
// its home position; hidden, minimized, the held WPS window and the pager stay where they are.
#include <os2.h>

#include "harness.h"
#include "../startup/program_pm.h"
#include "config/settings.h"
#include "state/state.h"
#include "switching/recovery.h"

#include <xcb/xcb.h>

#include <vector>

using namespace pmx::testing;

namespace {

const int side = 20;  // every test window is 20 by 20

// A plain top-level X window of the observing client, its lower-left corner at PM (x, y).
uint32_t createWindow(Client &client, int x, int y, bool map = true)
{
    xcb_connection_t *c = client.connection();
    const uint32_t win = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, win, client.root(), int16_t(x),
                      int16_t(client.screenHeight() - y - side), side, side, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    if (map)
        xcb_map_window(c, win);
    xcb_flush(c);
    return win;
}

struct Place {
    int x, y;
    bool operator==(const Place &) const = default;
};

Place pmPlace(Client &client, uint32_t win)
{
    auto g = client.geometry(win);
    return g ? Place{g->x, g->pmY()} : Place{-99999, -99999};
}

// Desktop children as this process sees them, and the flags of one of them.
int childCount()
{
    int n = 0;
    HENUM henum = WinBeginEnumWindows(HWND_DESKTOP);
    while (WinGetNextWindow(henum) != NULLHANDLE)
        n++;
    WinEndEnumWindows(henum);
    return n;
}

ULONG flagsOf(HWND hwnd)
{
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    return swp.fl;
}

TEST(RecoverAllWindows, GathersMoreWindowsThanABatchFromEveryDesk)
{
    initPm();
    loadDefaults();  // 3 by 3 desks
    Client client;
    const int baseline = childCount();

    // 300 windows, 12 on each spot of a 5 by 5 spread that reaches two desks beyond the
    // screen on every side, some with corners within 5 pixels of a desk boundary.
    std::vector<uint32_t> windows;
    std::vector<Place> starts;
    for (int i = 0; i < 300; i++) {
        const int deskX = i % 5 - 2, deskY = i / 5 % 5 - 2;
        const int offX = i % 7 == 0 ? screenCx - 3 : (i * 37) % (screenCx - side);
        const int x = deskX * screenCx + offX;
        const int y = deskY * screenCy + (i * 53) % (screenCy - side);
        starts.push_back({x, y});
        windows.push_back(createWindow(client, x, y));
    }
    // What stays: a hidden window, a minimized one, the held WPS window and the pager.
    const uint32_t hidden = createWindow(client, -1000, 100);
    const uint32_t minimized = createWindow(client, 1500, 200);
    const uint32_t wps = createWindow(client, 2000, 300);
    const uint32_t pager = createWindow(client, -900, -400);
    xcb_connection_t *c = client.connection();
    const uint32_t iconic[] = {3, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, minimized, client.atom("WM_STATE"), client.atom("WM_STATE"), 32,
                        2, iconic);
    xcb_unmap_window(c, hidden);
    xcb_flush(c);
    Settings.HoldWPS = 1;
    hwndWps = wps;
    hwndFrame = pager;
    ASSERT_TRUE(waitUntil([&] {
        return childCount() >= baseline + 304 && (flagsOf(hidden) & SWP_HIDE) && (flagsOf(minimized) & SWP_MINIMIZE);
    })) << "this process sees " << childCount() - baseline << " new windows";
    const Place stay[] = {pmPlace(client, hidden), pmPlace(client, minimized), pmPlace(client, wps),
                          pmPlace(client, pager)};

    EXPECT_TRUE(recoverAllWindows());

    std::vector<Place> homes;
    for (const Place &start : starts) {
        const POINTL home = homePosition(start.x, start.y);
        homes.push_back({home.x, home.y});
    }
    const auto allHome = [&] {
        for (size_t i = 0; i < windows.size(); i++)
            if (!(pmPlace(client, windows[i]) == homes[i]))
                return false;
        return true;
    };
    EXPECT_TRUE(waitUntil(allHome, 20000));
    for (size_t i = 0; i < windows.size(); i++) {
        const Place at = pmPlace(client, windows[i]);
        EXPECT_TRUE(at == homes[i]) << "window " << i << " from " << starts[i].x << "," << starts[i].y
                                    << " should be at " << homes[i].x << "," << homes[i].y << " but is at " << at.x
                                    << "," << at.y;
        // Home is on the screen, or at most 4 pixels beyond its left or bottom edge.
        EXPECT_TRUE(homes[i].x > -5 && homes[i].y > -5 && homes[i].x <= screenCx - 5 && homes[i].y <= screenCy - 5)
            << "window " << i;
    }
    const uint32_t staying[] = {hidden, minimized, wps, pager};
    for (int i = 0; i < 4; i++)
        EXPECT_TRUE(pmPlace(client, staying[i]) == stay[i]) << "window " << i << " of those that stay moved";
    hwndFrame = NULLHANDLE;
    hwndWps = NULLHANDLE;
}

}  // namespace
