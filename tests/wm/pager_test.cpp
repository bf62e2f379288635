// Zevrindo on a display that the desktop manages: the X programs from Debian's packages sit in
// PM frames of the desktop, and the pager treats those frames like any PM program's. Its window
// table holds them with their titles and classes; desk changes, a click on a cell, a drag in
// the pager and Recover move the frames, the programs inside go along and are told where they
// are; "Desktop" stays at the bottom. Checked by X geometry, the window stack and focus.
#include "session.h"
#include "wm_session.h"

#include <os2.h>

#include "config/settings.h"
#include "switching/viewrecord.h"
#include "windows/windowtable.h"

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

namespace {

using namespace wm_test;
using pager_test::PagerProgram;
using pager_test::PagerView;
using pager_test::PmRect;
using pager_test::pmRect;

const std::vector<uint32_t> kHotkey = {XK_Control_L, XK_Alt_L};
constexpr uint32_t kDesk = 0x000080; // the pager's desk colour outside the view

// An X program of the scene: how it is started, its class, and the desk its frame starts on
// (column, row from the top-left desk in view).
struct Program {
    std::vector<std::string> argv;
    std::string cls;
};

const Program kPrograms[] = {
    {{"xterm", "-T", "pager term", "-geometry", "40x8+100+80"}, "XTerm"},
    {{"xclock", "-geometry", "120x120+1300+150"}, "XClock"},          // the desk to the right
    {{"xeyes", "-geometry", "120x100+200+900"}, "XEyes"},             // the desk below
    {{"xcalc", "-geometry", "+560+300"}, "XCalc"},
    {{"xedit", "-geometry", "300x200+1150+820"}, "Xedit"},            // right and below
    {{"xmessage", "-geometry", "+700+120", "message in a frame"}, "Xmessage"},
    {{"gtk3-widget-factory"}, "Gtk3-widget-factory"},                 // moved right and below
};
constexpr int kClock = 1, kEyes = 2, kEdit = 4;

struct Running {
    std::optional<Process> process;
    uint32_t window = 0; // the X program's own top-level window, the client of its frame
    uint32_t frame = 0;
};

// A window of this test's own, managed like any X program: it records the synthetic
// ConfigureNotify the manager sends it (ICCCM 4.1.5), the place it is told it has.
class Probe {
public:
    Probe(int x, int y)
    {
        c_ = xcb_connect(nullptr, nullptr);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        window_ = xcb_generate_id(c_);
        const uint32_t values[] = {0x808080, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, static_cast<int16_t>(x),
                          static_cast<int16_t>(y), 160, 90, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        const char title[] = "told probe", cls[] = "probe\0Probe";
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            sizeof title - 1, title);
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof cls, cls);
        // It asks for its place (USPosition), as a program given -geometry does.
        std::vector<uint32_t> hints(18, 0);
        hints[0] = 1; // USPosition
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
                            18, hints.data());
        xcb_map_window(c_, window_);
        xcb_flush(c_);
    }
    ~Probe() { xcb_disconnect(c_); }
    uint32_t window() const { return window_; }
    // The root position the manager told it last; (-1, -1) before it told anything.
    std::pair<int, int> told()
    {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
            if (e->response_type == (XCB_CONFIGURE_NOTIFY | 0x80)) {
                const auto* n = reinterpret_cast<xcb_configure_notify_event_t*>(e);
                told_ = {n->x, n->y};
            }
            free(e);
        }
        return told_;
    }

private:
    xcb_connection_t* c_ = nullptr;
    uint32_t window_ = 0;
    std::pair<int, int> told_{-1, -1};
};

// The scene: the managing desktop, the X programs above, the probe, a PM sample program, and
// the pager with the scene's settings (3 by 3 desks, the top-left one in view, its client 150
// by 120, "Desktop" held as the WPS).
class PagerOverFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        static HAB hab = WinInitialize(0);
        ASSERT_NE(hab, 0u);
        desktop = startDesktop();
        ASSERT_NE(desktop.line.find("managing"), std::string::npos) << desktop.line;
        for (const Program& p : kPrograms) {
            Running& r = programs.emplace_back();
            r.process.emplace(Process::start(p.argv));
            r.window = waitForClient(client, p.cls);
            ASSERT_NE(r.window, 0u) << p.cls;
            r.frame = waitForFrame(client, r.window);
            ASSERT_NE(r.frame, 0u) << p.cls;
        }
        // The GTK program takes most of the screen wherever it starts: off to another desk with it.
        const Running& gtk = programs.back();
        ASSERT_EQ(run({"wmctrl", "-i", "-r", hex(gtk.window), "-e", "0,1100,800,-1,-1"}), 0);
        ASSERT_TRUE(waitUntil([&] {
            auto g = client.geometry(gtk.frame);
            return g && g->x == 1100 && g->y == 800;
        }, kWait));
        probe.emplace(300, 500);
        probeFrame = waitForFrame(client, probe->window());
        ASSERT_NE(probeFrame, 0u);
        sample.emplace(pager_test::startSample("Alpha", 400, 200, 200, 120));
        ASSERT_NE(sample->frame, 0u);
        // No view recorded by an earlier test's pager: it starts on its start desk.
        PrfWriteProfileData(HINI_USERPROFILE, (PSZ)VIEWPROFILEAPP, (PSZ)VIEWPROFILEKEY, nullptr, 0);
        pager.emplace(pager_test::sceneConfig());
        pagerFrame = 0;
        waitUntil([&] {
            for (uint32_t w : children(client, client.root()))
                if (client.name(w) == "Zevrindo" && client.viewable(w)) pagerFrame = w;
            return pagerFrame != 0;
        }, kWait);
        ASSERT_NE(pagerFrame, 0u) << pager->process().stderrText();
        const uint32_t pagerClient = pager_test::sceneClient(client, pagerFrame);
        ASSERT_NE(pagerClient, 0u);
        view.emplace(client, pagerClient);
        ASSERT_TRUE(waitUntil([&] { return view->pixel(0, 100) == kDesk; }, kWait)) << "the pager never drew";
    }

    // The frames a desk change moves: every X program's, the probe's and the PM sample's.
    std::vector<uint32_t> movable()
    {
        std::vector<uint32_t> all;
        for (const Running& r : programs) all.push_back(r.frame);
        all.push_back(probeFrame);
        all.push_back(sample->frame);
        return all;
    }

    // Every program's client fits its frame as _NET_FRAME_EXTENTS says, and the probe was told
    // where it is on the screen.
    void expectClientsInFrames()
    {
        std::vector<std::pair<uint32_t, uint32_t>> pairs = {{probe->window(), probeFrame}};
        for (const Running& r : programs) pairs.emplace_back(r.window, r.frame);
        for (auto [w, f] : pairs) {
            auto ext = client.propertyCardinals(w, "_NET_FRAME_EXTENTS");
            ASSERT_EQ(ext.size(), 4u);
            auto fg = client.geometry(f), cg = client.geometry(w);
            ASSERT_TRUE(fg && cg);
            EXPECT_EQ(cg->x, fg->x + static_cast<int>(ext[0])) << client.name(f);
            EXPECT_EQ(cg->y, fg->y + static_cast<int>(ext[2])) << client.name(f);
        }
        auto pg = client.geometry(probe->window());
        ASSERT_TRUE(pg);
        EXPECT_TRUE(waitUntil([&] { return probe->told() == std::make_pair(pg->x, pg->y); }, kWait))
            << "told " << probe->told().first << "," << probe->told().second << ", at " << pg->x << "," << pg->y;
    }

    void expectDesktopAtTheBottom()
    {
        for (uint32_t f : movable()) EXPECT_TRUE(above(client, f, desktop.window)) << client.name(f);
        EXPECT_TRUE(above(client, pagerFrame, desktop.window));
    }

    // The root point of the middle of a window's rectangle in the pager, with the view on the
    // top-left desk of the scene's 3 by 3 desks over the pager's 150 by 120 client.
    std::pair<int, int> inPager(const PmRect& r)
    {
        const double sx = 3.0 * 1024 / 150, sy = 3.0 * 768 / 120;
        return view->rootPoint(static_cast<int>((r.x + r.cx / 2) / sx),
                               static_cast<int>((r.y + r.cy / 2 + 2 * 768) / sy));
    }

    // A right click in the pager opens its menu; the mnemonic chooses the command.
    bool command(char mnemonic) { return pager_test::popupCommand(client, *view, mnemonic, kWait); }

    Client client;
    Ready desktop;
    std::vector<Running> programs;
    std::optional<Probe> probe;
    uint32_t probeFrame = 0;
    std::optional<pager_test::Sample> sample;
    std::optional<PagerProgram> pager;
    uint32_t pagerFrame = 0;
    std::optional<PagerView> view;
};

// "x,y" of a window's lower-left corner in PM terms, or "gone".
std::string where(Client& client, uint32_t win)
{
    auto r = pmRect(client, win);
    return r ? std::to_string(r->x) + "," + std::to_string(r->y) : "gone";
}

// The PM window of the Window Information dialog with id, at any depth; 0 when none.
uint32_t control(Client& client, uint32_t top, uint32_t id)
{
    for (uint32_t w : children(client, top)) {
        auto info = client.propertyCardinals(w, "_PMX_INFO");
        if (info.size() > 4 && info[4] == id && client.viewable(w)) return w;
        if (uint32_t inner = control(client, w, id)) return inner;
    }
    return 0;
}

TEST_F(PagerOverFrames, TheWindowTableHoldsEveryXProgramWithItsTitleAndClass)
{
    // The table as the pager's code builds it, here in another process than the manager's,
    // as the pager is.
    ASSERT_EQ(DosCreateMutexSem(nullptr, &hmtxWindowList, 0, FALSE), NO_ERROR);
    loadDefaults();
    scanAllWindows();
    std::map<uint32_t, WINDOWENTRY> table;
    for (USHORT i = 0; i < windowCount; ++i) table[WindowTable[i].hwnd] = WindowTable[i];
    for (size_t i = 0; i < programs.size(); ++i) {
        const Running& r = programs[i];
        SCOPED_TRACE(kPrograms[i].cls);
        ASSERT_EQ(table.count(r.frame), 1u);
        const WINDOWENTRY& e = table[r.frame];
        const std::string title = client.name(r.window).substr(0, CCHWINDOWTEXT - 1);
        EXPECT_FALSE(title.empty());
        EXPECT_EQ(e.windowText, title);
        EXPECT_EQ(e.switchTitle, title);
        EXPECT_EQ(e.className, kPrograms[i].cls);
        EXPECT_EQ(e.kind, WK_NORMAL);
    }
    DosCloseMutexSem(hmtxWindowList);
    hmtxWindowList = NULLHANDLE;

    // The pager's own table, as its Window Information dialog shows it: the class and place of
    // each line, stepped through with the cursor keys.
    ASSERT_TRUE(command('w'));
    const uint32_t info = client.waitForWindow("Window Information", kWait);
    ASSERT_NE(info, 0u);
    uint32_t list = 0, cls = 0, pos = 0;
    ASSERT_TRUE(waitUntil([&] {
        return (list = control(client, info, 253)) && (cls = control(client, info, 257)) &&
               (pos = control(client, info, 258));
    }, kWait));
    auto lg = client.geometry(list);
    ASSERT_TRUE(lg);
    std::set<std::pair<std::string, std::string>> wanted, shown;
    for (size_t i = 0; i < programs.size(); ++i) {
        auto r = pmRect(client, programs[i].frame);
        ASSERT_TRUE(r);
        wanted.emplace(kPrograms[i].cls, "(" + std::to_string(r->x) + ", " + std::to_string(r->y) + ")");
    }
    // The lines are in the table's order, topmost first, one for each window but the pager's own;
    // each is selected with a click, as many as the list shows. The dialog writes the class, then
    // the position: a line is read once its position shows (the windows stand apart).
    std::pair<std::string, std::string> last;
    for (int line = 0; line + 1 < windowCount && 8 + 16 * line < lg->height; ++line) {
        client.click(lg->x + 30, lg->y + 8 + 16 * line);
        ASSERT_TRUE(waitUntil([&] { return !client.name(pos).empty() && client.name(pos) != last.second; }, kWait))
            << "line " << line;
        last = {client.name(cls), client.name(pos)};
        shown.insert(last);
    }
    for (const auto& w : wanted) EXPECT_EQ(shown.count(w), 1u) << w.first << " at " << w.second;
    ASSERT_TRUE(client.key(XK_Escape));
    EXPECT_TRUE(waitUntil([&] { return !client.viewable(info); }, kWait));
}

TEST_F(PagerOverFrames, DeskChangesMoveEveryFrameByOneScreenAndBackToThePixel)
{
    std::map<uint32_t, PmRect> start;
    for (uint32_t f : movable()) start[f] = *pmRect(client, f);
    const PmRect desktopAt = *pmRect(client, desktop.window), pagerAt = *pmRect(client, pagerFrame);
    struct Step {
        const char* what;
        uint32_t keysym;
        int dx, dy; // the frames' offset from their start afterwards, PM coordinates
    };
    const Step steps[] = {
        {"Ctrl+Alt+Right", XK_Right, -1024, 0},
        {"Ctrl+Alt+Left", XK_Left, 0, 0},
        {"Ctrl+Alt+Down", XK_Down, 0, 768},
        {"Ctrl+Alt+Up", XK_Up, 0, 0},
    };
    // The keys go to the xterm, activated by a click into it.
    auto tg = client.geometry(programs[0].window);
    ASSERT_TRUE(tg);
    client.click(tg->x + tg->width / 2, tg->y + tg->height / 2);
    ASSERT_TRUE(waitUntil([&] { return pager_test::focusIn(client, programs[0].window); }, kWait));
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        ASSERT_TRUE(client.key(s.keysym, kHotkey));
        for (uint32_t f : movable()) {
            PmRect want = start[f];
            want.x += s.dx;
            want.y += s.dy;
            EXPECT_TRUE(waitUntil([&] { return pmRect(client, f) == want; }, kWait))
                << client.name(f) << " at " << where(client, f);
        }
        EXPECT_TRUE(pmRect(client, desktop.window) == desktopAt) << "the desktop moved";
        EXPECT_TRUE(pmRect(client, pagerFrame) == pagerAt) << "the pager moved";
        expectClientsInFrames();
        expectDesktopAtTheBottom();
    }
}

// A hotkey pressed while an X program's frame is being dragged by its title bar (the managing
// desktop holds the keyboard for the drag) changes the desk once; the dragged frame stays with
// the pointer, on the screen.
TEST_F(PagerOverFrames, AHotkeyDuringADragOfAnXProgramsFrameChangesTheDeskOnce)
{
    const uint32_t dragged = programs[0].frame;
    std::map<uint32_t, PmRect> start;
    for (uint32_t f : movable()) start[f] = *pmRect(client, f);
    auto g = client.geometry(dragged);
    ASSERT_TRUE(g);
    client.movePointer(g->x + g->width / 2, g->y + 10);
    client.buttonDown(1);
    client.movePointer(g->x + g->width / 2 + 4, g->y + 10);
    ASSERT_NE(client.waitForWindow("pmx tracking", kWait), 0u) << "the drag never began";
    ASSERT_TRUE(client.key(XK_Right, kHotkey));
    for (uint32_t f : movable()) {
        if (f == dragged) continue;
        PmRect want = start[f];
        want.x -= 1024;
        EXPECT_TRUE(waitUntil([&] { return pmRect(client, f) == want; }, kWait)) << client.name(f) << " at " << where(client, f);
    }
    client.buttonUp(1);
    EXPECT_TRUE(waitUntil([&] {
        auto r = pmRect(client, dragged);
        return r && r->x >= 0 && r->x + r->cx <= 1024 && r->y == start[dragged].y;
    }, kWait)) << "at " << where(client, dragged);
    expectClientsInFrames();
}

TEST_F(PagerOverFrames, AClickOnACellJumpsThereAndActivatesTheXProgramUnderThePoint)
{
    const Running& clock = programs[kClock];
    const PmRect at = *pmRect(client, clock.frame);
    auto [x, y] = inPager(at);
    client.click(x, y);
    PmRect want = at;
    want.x -= 1024;
    EXPECT_TRUE(waitUntil([&] { return pmRect(client, clock.frame) == want; }, kWait));
    EXPECT_TRUE(waitUntil([&] { return pager_test::focusIn(client, clock.frame); }, kWait))
        << "the xclock's frame is not active";
    EXPECT_TRUE(waitUntil([&] { return activeWindow(client) == clock.window; }, kWait));
    expectClientsInFrames();
    expectDesktopAtTheBottom();
}

TEST_F(PagerOverFrames, DraggingAnXProgramsRectangleMovesItsFrameOntoAnotherDesk)
{
    const Running& eyes = programs[kEyes];
    const PmRect at = *pmRect(client, eyes.frame);
    auto [x, y] = inPager(at);
    client.movePointer(x, y);
    client.buttonDown(1);
    client.movePointer(x + 3, y);
    client.movePointer(x + 6, y);
    ASSERT_NE(client.waitForWindow("pmx tracking", kWait), 0u) << "tracking never began";
    // Up by one cell: from the desk below onto the one in view.
    for (int i = 1; i <= 8; ++i) client.movePointer(x + 6, y - 40 * i / 8);
    client.buttonUp(1);
    EXPECT_TRUE(waitUntil([&] {
        auto r = pmRect(client, eyes.frame);
        return r && r->y >= 0 && r->y + r->cy <= 768 && r->y > at.y + 600;
    }, kWait)) << "at " << where(client, eyes.frame);
    // The program went along with its frame.
    expectClientsInFrames();
    expectDesktopAtTheBottom();
}

TEST_F(PagerOverFrames, RecoverBringsEveryXProgramsFrameOntoTheScreen)
{
    std::map<uint32_t, PmRect> start;
    for (uint32_t f : movable()) start[f] = *pmRect(client, f);
    ASSERT_TRUE(command('r'));
    for (int i : {kClock, kEyes, kEdit}) {
        const uint32_t f = programs[i].frame;
        SCOPED_TRACE(kPrograms[i].cls);
        // Brought in by whole screens, onto the screen.
        EXPECT_TRUE(waitUntil([&] {
            auto r = pmRect(client, f);
            const PmRect& s = start[f];
            return r && r->x >= 0 && r->y >= 0 && r->x < 1024 && r->y < 768 && (r->x - s.x) % 1024 == 0 &&
                   (r->y - s.y) % 768 == 0 && r->cx == s.cx && r->cy == s.cy;
        }, kWait)) << "at " << where(client, f);
    }
    // What was on the screen stays where it was.
    EXPECT_TRUE(pmRect(client, programs[0].frame) == start[programs[0].frame]);
    EXPECT_TRUE(pmRect(client, sample->frame) == start[sample->frame]);
    expectClientsInFrames();
    expectDesktopAtTheBottom();
}

} // namespace
