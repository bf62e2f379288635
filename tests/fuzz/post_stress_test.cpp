// Random posts from another client: 100 000 ClientMessages of pmx's post format (and of its
// set-position and font-drop formats, and of types nobody knows) sent to every window of the
// pager and of a sample program, with restacks of their frames by that client among them. Both
// must still run afterwards, refuse what may not come from outside and change desk on a
// hotkey; the pager shows its whole picture (its client laid out in its frame, the grid of
// desks drawn) and both repaint a window once it is uncovered.
//
// The stream leaves out only what a program is rightly asked to do and that would need a real
// user to go on: closing or quitting, the pager's menu commands and the keys that open its
// notebook or popup menu, system commands that start a move or size with the keyboard or open
// a menu, a double click on a system menu (which closes its window), and mouse button 2 on the
// pager (its popup menu). POST_STRESS_SEED and
// POST_STRESS_COUNT choose another stream, for runs by hand.
#define INCL_WIN
#include <os2.h>

#include "pager/session.h"
#include "shared/pagermsg.h"
#include "shared/switchcmd.h"

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>

using namespace pager_test;

namespace {

// Every window below win, win included.
void collect(Client &client, uint32_t win, std::vector<uint32_t> &out)
{
    out.push_back(win);
    xcb_connection_t *c = client.connection();
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, win), nullptr);
    if (!tree) return;
    xcb_window_t *children = xcb_query_tree_children(tree);
    std::vector<uint32_t> kids(children, children + xcb_query_tree_children_length(tree));
    free(tree);
    for (uint32_t k : kids) collect(client, k, out);
}

// The messages the stream draws from besides plain random numbers.
const std::vector<ULONG> &knownMessages()
{
    static const std::vector<ULONG> list = [] {
        std::vector<ULONG> l;
        for (ULONG m = 0; m <= 0x7B; ++m) l.push_back(m);          // WM_NULL to WM_VIOCHAR
        for (ULONG m = 0x100; m <= 0x1A0; ++m) l.push_back(m);     // control messages
        for (ULONG m = 0x410; m <= 0x432; ++m) l.push_back(m);     // extended mouse, menus
        for (ULONG m = 0xFC0; m <= 0xFFF; ++m) l.push_back(m);     // pmx's own queue messages
        for (ULONG m = WM_USER; m <= WM_USER + 16; ++m) l.push_back(m);
        return l;
    }();
    return list;
}

struct Stream {
    std::mt19937 rng;
    std::vector<uint32_t> windows, handles;
    std::set<uint32_t> pagerClient, systemMenus;

    uint32_t any() { return static_cast<uint32_t>(rng()); }
    uint32_t below(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(rng); }
    uint32_t param()
    {
        switch (below(4)) {
        case 0: return below(0x10000);
        case 1: return any();
        case 2: return handles[below(static_cast<uint32_t>(handles.size()))];
        default: return below(16) | (below(0x10000) << 16);
        }
    }
    ULONG message()
    {
        switch (below(10)) {
        case 0: case 1: case 2: case 3: return below(0x2000);
        case 4: case 5: return any();
        default: return knownMessages()[below(static_cast<uint32_t>(knownMessages().size()))];
        }
    }

    // One post: words[0..4] for a window; rewritten where it would ask for a user's part.
    void post(uint32_t window, uint32_t (&words)[5])
    {
        ULONG msg = message();
        uint32_t mp1 = param(), mp2 = param();
        const USHORT cmd = static_cast<USHORT>(mp1);
        if (msg == WM_CLOSE || msg == WM_QUIT) msg = WM_NULL;
        if (msg == WM_BUTTON1DBLCLK && systemMenus.count(window)) msg = WM_MOUSEMOVE; // closes the window
        if ((msg == WM_COMMAND || msg == WM_HELP) && cmd >= 1001 && cmd <= 1008) mp1 = 0;
        if (msg == WM_SYSCOMMAND && (cmd == SC_CLOSE || cmd == SC_MOVE || cmd == SC_SIZE || cmd == SC_SYSMENU ||
                                     cmd == SC_APPMENU || cmd == SC_TASKMANAGER))
            mp1 = SC_RESTORE;
        if (msg == WM_CHAR) {
            const USHORT ch = static_cast<USHORT>(mp2);
            if (ch == 'c' || ch == 'C' || ch == 'm' || ch == 'M') mp2 = (mp2 & 0xFFFF0000u) | 'x';
            if ((mp2 >> 16) == VK_F10 || (mp2 >> 16) == VK_MENU) mp2 &= 0xFFFF;
        }
        // The desk changes are the test's own, so that it can tell the last one: the stream
        // gives the pager only switch commands that must not move anything (SC_QUIT, unknown
        // types), and no clicks or cursor keys in the pager.
        if (pagerClient.count(window) && ((msg >= WM_BUTTON1DOWN && msg <= WM_BUTTON3DBLCLK) ||
                                          (msg >= WM_EXTMOUSEFIRST && msg <= WM_EXTMOUSELAST) ||
                                          msg == WM_CONTEXTMENU))
            msg = WM_MOUSEMOVE;
        if (msg == UM_SWITCHCMD && SWITCHCMDTYPE(mp1) <= SC_FOLLOWFOCUS)
            mp1 = MAKESWITCHCMD(SC_QUIT, SWITCHCMDOP1(mp1), SWITCHCMDOP2(mp1));
        if (msg == WM_CHAR && pagerClient.count(window) && (mp2 >> 16) >= VK_LEFT && (mp2 >> 16) <= VK_DOWN)
            mp2 = (mp2 & 0xFFFF) | (VK_SPACE << 16);
        words[0] = msg;
        words[1] = mp1;
        words[2] = mp2;
        words[3] = any();
        words[4] = any();
    }
};

void send(Client &client, uint32_t window, uint32_t type, const uint32_t (&words)[5])
{
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = window;
    ev.type = type;
    for (int i = 0; i < 5; ++i) ev.data.data32[i] = words[i];
    xcb_send_event(client.connection(), 0, window, 0, reinterpret_cast<const char *>(&ev));
}

uint32_t refusedCount(Client &client, const std::vector<uint32_t> &windows)
{
    uint32_t most = 0;
    for (uint32_t w : windows)
        for (uint32_t v : client.propertyCardinals(w, "_PMX_REFUSED")) most = std::max(most, v);
    return most;
}

// Covers the window's middle with a black window of the test, uncovers it, and waits until the
// program has painted that part anew (not black any more).
bool repaints(Client &client, uint32_t win)
{
    auto g = client.geometry(win);
    if (!g) return false;
    xcb_connection_t *c = client.connection();
    const int x = g->x + g->width / 4, y = g->y + g->height / 4, w = g->width / 2, h = g->height / 2;
    xcb_window_t cover = xcb_generate_id(c);
    const uint32_t values[] = {0x000000, 1};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, cover, client.root(), static_cast<int16_t>(x), static_cast<int16_t>(y),
                      static_cast<uint16_t>(w), static_cast<uint16_t>(h), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(c, cover);
    xcb_flush(c);
    // Raised again while it waits: a restack of the window asked for just before, by another
    // connection, may still be on its way.
    const bool covered = waitUntil([&] {
        const uint32_t above[] = {XCB_STACK_MODE_ABOVE};
        xcb_configure_window(c, cover, XCB_CONFIG_WINDOW_STACK_MODE, above);
        xcb_flush(c);
        return client.pixel(x + w / 2, y + h / 2) == 0x000000;
    });
    xcb_destroy_window(c, cover);
    xcb_flush(c);
    return covered && waitUntil([&] {
               return client.pixel(x + 2, y + 2) != 0x000000 && client.pixel(x + w - 3, y + h - 3) != 0x000000;
           }, 15000);
}

// Where colour c lies along a line of pixels: the first index of each run of it.
std::vector<int> runsOf(const std::vector<uint32_t> &line, uint32_t c)
{
    std::vector<int> starts;
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == c && (i == 0 || line[i - 1] != c)) starts.push_back(static_cast<int>(i));
    return starts;
}

// The pager's picture is whole: its client fills the frame inside the sizing border, below the
// title bar, and shows the 3 by 3 desks, a line across its middle and one down it each meeting
// the two dividers near a third and two thirds of the way.
bool pagerPictureWhole(Client &client, uint32_t frame, uint32_t pagerClient, std::string &why)
{
    const int border = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
    auto f = client.geometry(frame);
    auto g = client.geometry(pagerClient);
    if (!f || !g) return why = "a window is gone", false;
    if (g->x != f->x + border || g->width != f->width - 2 * border || g->y <= f->y + border ||
        g->y + g->height != f->y + f->height - border) {
        why = "frame " + std::to_string(f->width) + "x" + std::to_string(f->height) + " at " + std::to_string(f->x) +
              "," + std::to_string(f->y) + ", client " + std::to_string(g->width) + "x" + std::to_string(g->height) +
              " at " + std::to_string(g->x) + "," + std::to_string(g->y);
        return false;
    }
    constexpr uint32_t kDivider = 0xCCCCCC; // Pale Gray
    const auto near = [](const std::vector<int> &at, int length) {
        return at.size() == 2 && std::abs(at[0] - length / 3) <= 2 && std::abs(at[1] - 2 * length / 3) <= 2;
    };
    const std::vector<int> across = runsOf(client.pixels(g->x, g->y + g->height / 2, g->width, 1), kDivider);
    const std::vector<int> down = runsOf(client.pixels(g->x + g->width / 2, g->y, 1, g->height), kDivider);
    if (!near(across, g->width) || !near(down, g->height)) {
        why = "the grid is not drawn: " + std::to_string(across.size()) + " dividers across, " +
              std::to_string(down.size()) + " down";
        return false;
    }
    return true;
}

unsigned long fromEnv(const char *name, unsigned long fallback)
{
    const char *v = std::getenv(name);
    return v && *v ? std::strtoul(v, nullptr, 0) : fallback;
}

} // namespace

TEST(PostStress, RandomPostsLeaveThePagerAndAProgramWorking)
{
    Client client;
    Sample desktop = startSample("Desktop", 450, 600, 150, 100);
    Sample sample = startSample("Stress Sample", 100, 200, 300, 200);
    ASSERT_NE(sample.frame, 0u);
    PagerProgram pager(sceneConfig({"WrapAround=1"}));
    const uint32_t pagerFrame = client.waitForWindow("Zevrindo");
    ASSERT_NE(pagerFrame, 0u);
    const uint32_t pagerClient = sceneClient(client, pagerFrame);
    ASSERT_NE(pagerClient, 0u);
    const uint32_t sampleClient = clientOf(client, sample.frame);
    ASSERT_NE(sampleClient, 0u);

    Stream stream;
    stream.rng.seed(static_cast<uint32_t>(fromEnv("POST_STRESS_SEED", 20261225)));
    std::vector<uint32_t> pagerWindows, sampleWindows;
    collect(client, pagerFrame, pagerWindows);
    collect(client, sample.frame, sampleWindows);
    stream.windows = pagerWindows;
    stream.windows.insert(stream.windows.end(), sampleWindows.begin(), sampleWindows.end());
    stream.handles = stream.windows;
    stream.handles.push_back(0);
    stream.handles.push_back(client.root());
    stream.handles.push_back(desktop.frame);
    stream.pagerClient = {pagerClient};
    for (uint32_t w : stream.windows) {
        // A PM window publishes { flags, pid, tid, style, id, owner }.
        std::vector<uint32_t> info = client.propertyCardinals(w, "_PMX_INFO");
        if (info.size() > 4 && info[4] == FID_SYSMENU) stream.systemMenus.insert(w);
    }
    ASSERT_EQ(stream.systemMenus.size(), 2u);

    const uint32_t post = client.atom("_PMX_POST"), setpos = client.atom("_PMX_SETPOS");
    const uint32_t fontdrop = client.atom("_PMX_FONTDROP"), other = client.atom("_PMX_STRESS_UNKNOWN");
    const unsigned long count = fromEnv("POST_STRESS_COUNT", 100000);
    for (unsigned long i = 0; i < count; ++i) {
        const uint32_t window = stream.windows[stream.below(static_cast<uint32_t>(stream.windows.size()))];
        uint32_t words[5];
        const uint32_t kind = stream.below(100);
        if (kind < 88) {
            stream.post(window, words);
            send(client, window, post, words);
        } else if (kind < 94) {
            // A position change of random flags, place and size (sizes kept below the screen's
            // double, so that the windows stay where the checks can see them).
            words[0] = stream.below(2) ? stream.any() : stream.below(0x2000);
            words[1] = stream.below(2) ? stream.any() : stream.below(4000) - 2000;
            words[2] = stream.below(2) ? stream.any() : stream.below(4000) - 2000;
            words[3] = stream.below(2048);
            words[4] = stream.below(1536);
            send(client, window, setpos, words);
        } else if (kind < 97) {
            for (uint32_t &w : words) w = stream.any();
            send(client, window, fontdrop, words);
        } else if (kind < 98) {
            // Another client restacks a frame, while its program still works through the
            // position changes sent before.
            const uint32_t stack[] = {stream.below(2) ? XCB_STACK_MODE_ABOVE : XCB_STACK_MODE_BELOW};
            xcb_configure_window(client.connection(), stream.below(2) ? pagerFrame : sample.frame,
                                 XCB_CONFIG_WINDOW_STACK_MODE, stack);
        } else {
            for (uint32_t &w : words) w = stream.param();
            send(client, window, stream.below(2) ? other : stream.below(200), words);
        }
        if (i % 1000 == 999) xcb_flush(client.connection());
    }
    xcb_flush(client.connection());

    // Both programs are still there and refused what may not come from outside.
    if (count >= 1000) {
        EXPECT_TRUE(waitUntil([&] { return refusedCount(client, pagerWindows) > 0 && refusedCount(client, sampleWindows) > 0; },
                              30000));
    }
    EXPECT_TRUE(pager.process().running()) << pager.process().stderrText();
    EXPECT_TRUE(sample.process.running()) << sample.process.stderrText();
    std::printf("refused: pager %u, sample %u of %lu posts\n", refusedCount(client, pagerWindows),
                refusedCount(client, sampleWindows), count);

    // Each program has handled every post once it acts on one more, sent last: its frame takes
    // a place that no random post gives. What the programs posted to themselves while handling
    // the stream (a maximize from a double click on a title bar) may still follow it, so places
    // are given until two in a row have been taken.
    int sampleX = 0, pagerX = 0, pagerCx = 0;
    for (int round = 0, taken = 0; taken < 2; ++round) {
        ASSERT_LT(round, 8) << "the programs do not take the places given";
        sampleX = 123 + round;
        pagerX = 611 + round;
        const uint32_t place[5] = {SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_RESTORE, static_cast<uint32_t>(sampleX), 321,
                                   301, 201};
        send(client, sample.frame, setpos, place);
        pagerCx = 159 + (round % 2) * 12;
        const uint32_t pagerPlace[5] = {SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_RESTORE, static_cast<uint32_t>(pagerX),
                                        411, static_cast<uint32_t>(pagerCx), 149};
        send(client, pagerFrame, setpos, pagerPlace);
        // Lowered and raised by this client before the pager has read its place: the
        // notifications show the frame as it was, and the pager must keep the place (and size,
        // another each round) that it then takes.
        for (uint32_t mode : {XCB_STACK_MODE_BELOW, XCB_STACK_MODE_ABOVE})
            xcb_configure_window(client.connection(), pagerFrame, XCB_CONFIG_WINDOW_STACK_MODE, &mode);
        xcb_flush(client.connection());
        const bool both = waitUntil([&] {
            return pmRect(client, sample.frame) == PmRect{sampleX, 321, 301, 201} &&
                   pmRect(client, pagerFrame) == PmRect{pagerX, 411, pagerCx, 149};
        }, 20000);
        taken = both ? taken + 1 : 0;
    }
    ASSERT_TRUE(sample.process.running() && pager.process().running());
    // The pager shows its whole picture where it was placed.
    std::string why;
    EXPECT_TRUE(waitUntil([&] { return pagerPictureWhole(client, pagerFrame, pagerClient, why); }, 30000)) << why;

    // A hotkey changes desk: the sample moves by one desk to the left, or, when the stream's own
    // hotkeys left the view in the last column, wraps around to the first (random posts may have
    // reported it destroyed, so the pager is told of it again first).
    HAB hab = WinInitialize(0);
    ASSERT_NE(hab, 0u);
    ASSERT_TRUE(WinPostMsg(pagerClient, UM_WINDOWLIFE, MPFROMHWND(sample.frame), MPFROMLONG(1)));
    ASSERT_TRUE(WinPostMsg(pagerClient, UM_SWITCHCMD, MPFROMLONG(MAKESWITCHCMD(SC_HOTKEY, 100, 100)), 0));
    EXPECT_TRUE(waitUntil([&] {
        auto r = pmRect(client, sample.frame);
        return r == PmRect{sampleX - 1024, 321, 301, 201} || r == PmRect{sampleX + 2048, 321, 301, 201};
    }, 30000))
        << "no desk change: the sample is at " << pmRect(client, sample.frame)->x << ","
        << pmRect(client, sample.frame)->y;

    // The sample still paints its window once uncovered.
    ASSERT_TRUE(WinSetWindowPos(sample.frame, HWND_TOP, 100, 200, 300, 200, SWP_MOVE | SWP_SIZE | SWP_ZORDER));
    ASSERT_TRUE(waitUntil([&] { return pmRect(client, sample.frame) == PmRect{100, 200, 300, 200}; }, 30000));
    EXPECT_TRUE(repaints(client, sampleClient)) << "the sample does not repaint";
    // The pager, on top again, still shows its whole picture and paints it again once uncovered.
    ASSERT_TRUE(WinSetWindowPos(pagerFrame, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER));
    EXPECT_TRUE(waitUntil([&] { return pagerPictureWhole(client, pagerFrame, pagerClient, why); }, 30000)) << why;
    EXPECT_TRUE(repaints(client, pagerClient)) << "the pager does not repaint";
    EXPECT_TRUE(pager.process().running());
    EXPECT_TRUE(sample.process.running());
}
