// pmx managing the display: the desktop program is the window manager, real X programs from
// Debian's packages get PM frames, and the protocols hold as ICCCM/EWMH clients and tools
// (wmctrl, xdotool) expect. Checked by X geometry, window tree and properties.
#include "session.h"
#include "wm_session.h"

#include <os2.h>

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <cstring>

namespace {

using namespace wm_test;

HAB testAnchor()
{
    static HAB hab = WinInitialize(0);
    return hab;
}

struct Managed : ::testing::Test {
    Client client;
    Ready desktop;
    void SetUp() override
    {
        desktop = startDesktop();
        ASSERT_NE(desktop.window, 0u) << desktop.line;
        ASSERT_NE(desktop.line.find("managing"), std::string::npos) << desktop.line;
    }
};

// An X program and its managed client window.
struct XProgram {
    std::optional<Process> process;
    uint32_t window = 0;
    uint32_t frame = 0;
};

XProgram startX(Client& client, std::vector<std::string> argv, const std::string& cls)
{
    XProgram x;
    x.process.emplace(Process::start(std::move(argv)));
    x.window = waitForClient(client, cls);
    if (x.window) x.frame = waitForFrame(client, x.window);
    return x;
}

TEST_F(Managed, EveryXProgramGetsAPmFrameAndPmProgramsKeepTheirOwn)
{
    struct Case {
        std::vector<std::string> argv;
        std::string cls;
    };
    const Case cases[] = {
        {{"xterm", "-T", "a terminal"}, "XTerm"},
        {{"xclock"}, "XClock"},
        {{"xeyes"}, "XEyes"},
        {{"xcalc"}, "XCalc"},
        {{"xedit"}, "Xedit"},
        {{"xmessage", "hello from xmessage"}, "Xmessage"},
        {{"gtk3-widget-factory"}, "Gtk3-widget-factory"},
    };
    std::vector<XProgram> programs;
    for (const Case& c : cases) {
        programs.push_back(startX(client, c.argv, c.cls));
        XProgram& x = programs.back();
        SCOPED_TRACE(c.cls);
        ASSERT_NE(x.window, 0u);
        ASSERT_NE(x.frame, 0u);
        EXPECT_EQ(parentOf(client, x.frame), client.root());
        EXPECT_EQ(client.propertyString(x.frame, "_PMX_CLASS"), c.cls);
        // The frame has the title bar, and only one: the program's title is the frame's text.
        waitUntil([&] { return client.name(x.frame) == client.name(x.window); }, kWait);
        EXPECT_EQ(client.name(x.frame), client.name(x.window));
        EXPECT_EQ(wmState(client, x.window), 1);
        auto extents = client.propertyCardinals(x.window, "_NET_FRAME_EXTENTS");
        ASSERT_EQ(extents.size(), 4u);
        // A program may still be resizing itself (gtk3-widget-factory asks for its size once it
        // is mapped): the frame follows its client.
        auto fits = [&] {
            auto f = client.geometry(x.frame), c = client.geometry(x.window);
            return f && c && f->width == c->width + static_cast<int>(extents[0] + extents[1]) &&
                   f->height == c->height + static_cast<int>(extents[2] + extents[3]);
        };
        waitUntil(fits, kWait);
        auto fg = client.geometry(x.frame), cg = client.geometry(x.window);
        ASSERT_TRUE(fg && cg);
        EXPECT_EQ(cg->x - fg->x, static_cast<int>(extents[0]));
        EXPECT_EQ(cg->y - fg->y, static_cast<int>(extents[2]));
        EXPECT_EQ(fg->width, cg->width + static_cast<int>(extents[0] + extents[1]));
        EXPECT_EQ(fg->height, cg->height + static_cast<int>(extents[2] + extents[3]));
        auto list = client.propertyCardinals(client.root(), "_NET_CLIENT_LIST");
        EXPECT_NE(std::find(list.begin(), list.end(), x.window), list.end());
    }
    // A PM program beside them draws its own frame: never reparented, shown where it asked.
    Ready sample = startReady({programPath("pmsample"), "Beside", "--pos", "500", "300", "240", "160"});
    ASSERT_NE(sample.window, 0u);
    EXPECT_EQ(parentOf(client, sample.window), client.root());
    auto g = client.geometry(sample.window);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->x, 500);
    EXPECT_EQ(g->pmY(), 300);
    // Every program went into _NET_CLIENT_LIST_STACKING too, and the desktop stays at the bottom.
    auto stacking = client.propertyCardinals(client.root(), "_NET_CLIENT_LIST_STACKING");
    EXPECT_EQ(stacking.size(), std::size(cases));
    for (const XProgram& x : programs) EXPECT_TRUE(above(client, x.frame, desktop.window));
}

TEST_F(Managed, XtermTitleFollowsTheShellAndCloseAsksItToEnd)
{
    XProgram x = startX(client,
                        {"xterm", "-T", "before", "-e", "sh", "-c", "sleep 1; printf '\\033]0;new\\007'; sleep 600"},
                        "XTerm");
    ASSERT_NE(x.frame, 0u);
    EXPECT_TRUE(waitUntil([&] { return client.name(x.frame) == "new"; }, kWait)) << client.name(x.frame);
    // The switch entry follows the title too.
    EXPECT_TRUE(waitUntil([&] { return client.propertyString(x.frame, "_PMX_SWITCH").find("new") != std::string::npos; },
                          kWait));
    // Close from the system menu: xterm takes part in WM_DELETE_WINDOW and ends.
    testAnchor();
    ASSERT_TRUE(WinPostMsg(x.frame, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_MENU, FALSE)));
    EXPECT_TRUE(x.process->wait(kWait).has_value());
    // Its frame goes with it, and so does its entry in the client list.
    EXPECT_TRUE(waitUntil([&] { return !client.geometry(x.frame); }, kWait));
    auto list = client.propertyCardinals(client.root(), "_NET_CLIENT_LIST");
    EXPECT_EQ(std::find(list.begin(), list.end(), x.window), list.end());
}

TEST_F(Managed, TitleBarDragMovesAndTheSizingBorderKeepsXtermsIncrements)
{
    XProgram x = startX(client, {"xterm", "-T", "drag me", "-geometry", "60x15+120+120"}, "XTerm");
    ASSERT_NE(x.frame, 0u);
    auto before = client.geometry(x.frame);
    ASSERT_TRUE(before);
    // Drag the title bar by (+90, +40).
    const int tx = before->x + before->width / 2, ty = before->y + 10;
    client.movePointer(tx, ty);
    client.buttonDown(1);
    for (int i = 1; i <= 10; ++i) client.movePointer(tx + 9 * i, ty + 4 * i);
    client.buttonUp(1);
    EXPECT_TRUE(waitUntil([&] {
        auto g = client.geometry(x.frame);
        return g && g->x == before->x + 90 && g->y == before->y + 40;
    }, kWait));
    // The client moved with the frame and was told so (its own idea of its position is the screen's).
    auto moved = client.geometry(x.frame);
    ASSERT_TRUE(moved);

    // Size from the lower-right corner by an amount that is no multiple of the increments.
    std::vector<uint32_t> hints = client.propertyCardinals(x.window, "WM_NORMAL_HINTS");
    ASSERT_GE(hints.size(), 17u);
    const int incW = static_cast<int>(hints[9]), incH = static_cast<int>(hints[10]);
    const int baseW = static_cast<int>(hints[15]), baseH = static_cast<int>(hints[16]);
    ASSERT_GT(incW, 1);
    auto c0 = client.geometry(x.window);
    ASSERT_TRUE(c0);
    const int cx = moved->x + moved->width - 2, cy = moved->y + moved->height - 2;
    client.movePointer(cx, cy);
    client.buttonDown(1);
    for (int i = 1; i <= 10; ++i) client.movePointer(cx + 7 * i + 3, cy + 5 * i + 2);
    client.buttonUp(1);
    EXPECT_TRUE(waitUntil([&] {
        auto g = client.geometry(x.window);
        return g && g->width > c0->width && g->height > c0->height;
    }, kWait));
    auto c1 = client.geometry(x.window);
    ASSERT_TRUE(c1);
    EXPECT_EQ((c1->width - baseW) % incW, 0) << c1->width;
    EXPECT_EQ((c1->height - baseH) % incH, 0) << c1->height;
    // The frame still fits the client exactly.
    auto f1 = client.geometry(x.frame);
    auto ext = client.propertyCardinals(x.window, "_NET_FRAME_EXTENTS");
    ASSERT_TRUE(f1);
    ASSERT_EQ(ext.size(), 4u);
    EXPECT_EQ(f1->width, c1->width + static_cast<int>(ext[0] + ext[1]));
    EXPECT_EQ(f1->height, c1->height + static_cast<int>(ext[2] + ext[3]));
}

TEST_F(Managed, MinimizeToAnIconAndRestore)
{
    XProgram x = startX(client, {"xclock", "-geometry", "160x160+200+150"}, "XClock");
    ASSERT_NE(x.frame, 0u);
    auto g = client.geometry(x.frame);
    ASSERT_TRUE(g);
    // The minimize button: left of the maximize button at the right end of the title bar.
    const int buttonSize = 20;
    client.click(g->x + g->width - 4 - buttonSize - buttonSize / 2, g->y + 4 + buttonSize / 2);
    EXPECT_TRUE(waitUntil([&] { return wmState(client, x.window) == 3 && !client.viewable(x.window); }, kWait));
    auto state = client.propertyCardinals(x.window, "_NET_WM_STATE");
    EXPECT_NE(std::find(state.begin(), state.end(), client.atom("_NET_WM_STATE_HIDDEN")), state.end());
    // The icon is the frame itself, small; a double click on it restores the program.
    auto icon = client.geometry(x.frame);
    ASSERT_TRUE(icon);
    EXPECT_LT(icon->width, g->width);
    client.click(icon->x + icon->width / 2, icon->y + icon->height / 2);
    client.click(icon->x + icon->width / 2, icon->y + icon->height / 2);
    EXPECT_TRUE(waitUntil([&] { return wmState(client, x.window) == 1 && client.viewable(x.window); }, kWait));
    auto back = client.geometry(x.frame);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->x, g->x);
    EXPECT_EQ(back->y, g->y);
    EXPECT_EQ(back->width, g->width);
    EXPECT_EQ(back->height, g->height);
}

// A dialog of a test client: WM_TRANSIENT_FOR its owner.
uint32_t createClientWindow(Client& client, const char* title, int x, int y, uint32_t transientFor, bool overrideRedirect,
                            int width = 200, int height = 120, const std::vector<uint32_t>& normalHints = {},
                            const std::string& windowType = "")
{
    xcb_connection_t* c = client.connection();
    const uint32_t w = xcb_generate_id(c);
    const uint32_t values[] = {0xFFFFFF, overrideRedirect ? 1u : 0u};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, client.root(), static_cast<int16_t>(x), static_cast<int16_t>(y),
                      static_cast<uint16_t>(width), static_cast<uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<uint32_t>(std::strlen(title)), title);
    const char cls[] = "probe\0Probe";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof cls, cls);
    if (transientFor)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                            &transientFor);
    if (!normalHints.empty())
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
                            static_cast<uint32_t>(normalHints.size()), normalHints.data());
    if (!windowType.empty()) {
        const uint32_t type = client.atom("_NET_WM_WINDOW_TYPE_" + windowType);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, client.atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &type);
    }
    xcb_map_window(c, w);
    xcb_flush(c);
    return w;
}

// A press in a program's client activates that program, also when the pointer has moved on to
// another before the manager reads the press. xterm takes its presses itself, so the manager knows
// of it only by the raw event; the server is held while the press happens and the pointer moves,
// so the manager cannot ask where the pointer is before it is over the other program.
TEST_F(Managed, APressActivatesTheProgramPressedNotTheOneThePointerMovedOnTo)
{
    XProgram a = startX(client, {"xterm", "-geometry", "30x10+100+150"}, "XTerm");
    ASSERT_NE(a.frame, 0u);
    XProgram b = startX(client, {"xeyes", "-geometry", "160x160+500+150"}, "XEyes");
    ASSERT_NE(b.frame, 0u);
    auto ag = client.geometry(a.window);
    auto bg = client.geometry(b.window);
    ASSERT_TRUE(ag && bg);
    client.click(bg->x + bg->width / 2, bg->y + bg->height / 2);
    ASSERT_TRUE(waitUntil([&] { return activeWindow(client) == b.window; }, kWait));

    client.movePointer(ag->x + ag->width / 2, ag->y + ag->height / 2);
    xcb_grab_server(client.connection());
    client.buttonDown(1);
    client.buttonUp(1);
    client.movePointer(bg->x + bg->width / 2, bg->y + bg->height / 2);
    xcb_ungrab_server(client.connection());
    xcb_flush(client.connection());
    EXPECT_TRUE(waitUntil([&] { return activeWindow(client) == a.window; }, kWait));
    EXPECT_TRUE(waitUntil([&] { return above(client, a.frame, b.frame); }, kWait));
}

TEST_F(Managed, ATransientDialogStaysAboveItsOwnerAndOverrideRedirectIsNeverTouched)
{
    const uint32_t owner = createClientWindow(client, "owner", 100, 100, 0, false);
    const uint32_t ownerFrame = waitForFrame(client, owner);
    ASSERT_NE(ownerFrame, 0u);
    const uint32_t dialog = createClientWindow(client, "dialog", 150, 150, owner, false, 80, 40);
    const uint32_t dialogFrame = waitForFrame(client, dialog);
    ASSERT_NE(dialogFrame, 0u);
    // A dialog has no entry of its own in the window list.
    EXPECT_TRUE(client.propertyString(dialogFrame, "_PMX_SWITCH").empty());
    XProgram other = startX(client, {"xclock", "-geometry", "200x200+600+300"}, "XClock");
    ASSERT_NE(other.frame, 0u);
    // Activating the owner brings its dialog along, above it.
    auto og = client.geometry(ownerFrame);
    ASSERT_TRUE(og);
    client.click(og->x + 30, og->y + 10);
    EXPECT_TRUE(waitUntil([&] { return above(client, ownerFrame, other.frame) && above(client, dialogFrame, ownerFrame); },
                          kWait));

    // Menus and tooltips (override-redirect) are shown by their program, where it put them.
    const uint32_t menu = createClientWindow(client, "menu", 400, 400, 0, true);
    EXPECT_TRUE(waitUntil([&] { return client.viewable(menu); }, kWait));
    EXPECT_EQ(parentOf(client, menu), client.root());
    auto mg = client.geometry(menu);
    ASSERT_TRUE(mg);
    EXPECT_EQ(mg->x, 400);
    EXPECT_EQ(mg->y, 400);
    xcb_destroy_window(client.connection(), menu);
    xcb_destroy_window(client.connection(), dialog);
    xcb_destroy_window(client.connection(), owner);
    xcb_flush(client.connection());
}

// _NET_WM_WINDOW_TYPE: docks, splashes, notifications and desktops are shown without a frame
// where they asked to be; utility windows and dialogs get one.
TEST_F(Managed, WindowTypesWithoutDecorationAreShownUnframedWhereTheyAsked)
{
    struct Case {
        const char* type;
        bool framed;
    };
    const Case cases[] = {{"DOCK", false},         {"SPLASH", false}, {"NOTIFICATION", false},
                          {"DESKTOP", false},      {"UTILITY", true}, {"DIALOG", true}};
    int x = 40;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        const uint32_t w = createClientWindow(client, k.type, x, 300, 0, false, 100, 60, {}, k.type);
        EXPECT_TRUE(waitUntil([&] { return wmState(client, w) == 1 && client.viewable(w); }, kWait));
        if (k.framed) {
            EXPECT_NE(waitForFrame(client, w), 0u);
        } else {
            EXPECT_EQ(parentOf(client, w), client.root());
            auto g = client.geometry(w);
            ASSERT_TRUE(g);
            EXPECT_EQ(g->x, x);
            EXPECT_EQ(g->y, 300);
        }
        xcb_destroy_window(client.connection(), w);
        xcb_flush(client.connection());
        x += 160;
    }
}

// WM_NORMAL_HINTS with a minimum and a maximum size (ICCCM 4.1.2.3).
std::vector<uint32_t> minMaxHints(int minW, int minH, int maxW, int maxH)
{
    std::vector<uint32_t> h(18, 0);
    h[0] = 16 | 32; // PMinSize | PMaxSize
    h[5] = static_cast<uint32_t>(minW);
    h[6] = static_cast<uint32_t>(minH);
    h[7] = static_cast<uint32_t>(maxW);
    h[8] = static_cast<uint32_t>(maxH);
    return h;
}

// A program that sizes itself once it is in its frame (as GTK programs do once mapped) asks the
// manager: it gets what its size hints allow, and the frame fits it.
TEST_F(Managed, AProgramSizingItselfInItsFrameKeepsToItsHintsAndTheFrameFits)
{
    const uint32_t w = createClientWindow(client, "sizes itself", 100, 100, 0, false, 200, 120,
                                          minMaxHints(100, 60, 300, 200));
    const uint32_t frame = waitForFrame(client, w);
    ASSERT_NE(frame, 0u);
    auto ext = client.propertyCardinals(w, "_NET_FRAME_EXTENTS");
    ASSERT_EQ(ext.size(), 4u);
    struct Case {
        const char* what;
        int askW, askH, wantW, wantH;
    };
    const Case cases[] = {
        {"within the hints", 260, 150, 260, 150},
        {"beyond the maximum", 600, 500, 300, 200},
        {"below the minimum", 10, 10, 100, 60},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const uint32_t size[2] = {static_cast<uint32_t>(k.askW), static_cast<uint32_t>(k.askH)};
        xcb_configure_window(client.connection(), w, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
        xcb_flush(client.connection());
        EXPECT_TRUE(waitUntil([&] {
            auto f = client.geometry(frame), c = client.geometry(w);
            return f && c && c->width == k.wantW && c->height == k.wantH &&
                   f->width == c->width + static_cast<int>(ext[0] + ext[1]) &&
                   f->height == c->height + static_cast<int>(ext[2] + ext[3]);
        }, kWait)) << "client " << client.geometry(w)->width << "x" << client.geometry(w)->height << ", frame "
                   << client.geometry(frame)->width << "x" << client.geometry(frame)->height;
    }
    xcb_destroy_window(client.connection(), w);
    xcb_flush(client.connection());
}

// _NET_WM_MOVERESIZE as a program with a title bar or border of its own sends it: on a press in
// its window it lets go of the pointer and asks the manager to move or size it. The manager
// tracks the frame until the button comes up; a request whose button is up already begins
// nothing, and the next drag of the title bar works as ever.
TEST_F(Managed, AProgramBeginsAMoveOrASizeOfItsFrame)
{
    xcb_connection_t* c = client.connection();
    const uint32_t w = createClientWindow(client, "moves itself", 150, 150, 0, false, 200, 120);
    const uint32_t buttons = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE;
    xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &buttons);
    const uint32_t frame = waitForFrame(client, w);
    ASSERT_NE(frame, 0u);
    auto ask = [&](uint32_t direction, int x, int y) {
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = w;
        ev.type = client.atom("_NET_WM_MOVERESIZE");
        ev.data.data32[0] = static_cast<uint32_t>(x);
        ev.data.data32[1] = static_cast<uint32_t>(y);
        ev.data.data32[2] = direction;
        ev.data.data32[3] = 1; // button 1
        ev.data.data32[4] = 1; // from a program
        xcb_send_event(c, 0, client.root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&ev));
        xcb_flush(c);
    };
    struct Case {
        const char* what;
        uint32_t direction; // 8 move, 4 size at the bottom-right corner
        int dx, dy;
        int wantDx, wantDy, wantDw, wantDh; // of the client on the screen
    };
    const Case cases[] = {
        {"move", 8, 40, 30, 40, 30, 0, 0},
        {"size at the bottom-right corner", 4, 50, 20, 0, 0, 50, 20},
        {"size at the top-left corner", 0, -30, -10, -30, -10, 30, 10},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto before = client.geometry(w);
        ASSERT_TRUE(before);
        const int px = before->x + 60, py = before->y + 40;
        client.movePointer(px, py);
        client.buttonDown(1);
        xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
        ask(k.direction, px, py);
        ASSERT_NE(client.waitForWindow("pmx tracking", kWait), 0u) << "no tracking";
        for (int i = 1; i <= 5; ++i) client.movePointer(px + k.dx * i / 5, py + k.dy * i / 5);
        client.buttonUp(1);
        EXPECT_TRUE(waitUntil([&] {
            auto g = client.geometry(w);
            return g && g->x == before->x + k.wantDx && g->y == before->y + k.wantDy &&
                   g->width == before->width + k.wantDw && g->height == before->height + k.wantDh;
        }, kWait)) << client.geometry(w)->x << "," << client.geometry(w)->y << " " << client.geometry(w)->width << "x"
                   << client.geometry(w)->height;
    }
    // Asked with no button held: nothing is tracked, and a drag of the title bar moves the frame.
    auto f = client.geometry(frame);
    ASSERT_TRUE(f);
    ask(8, f->x + 60, f->y + 60);
    // Once a request sent after it is done, the manager has dealt with it.
    const uint32_t wider[2] = {static_cast<uint32_t>(client.geometry(w)->width + 10),
                               static_cast<uint32_t>(client.geometry(w)->height)};
    xcb_configure_window(c, w, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, wider);
    xcb_flush(c);
    ASSERT_TRUE(waitUntil([&] { return client.geometry(w)->width == static_cast<int>(wider[0]); }, kWait));
    f = client.geometry(frame);
    ASSERT_TRUE(f);
    const int tx = f->x + f->width / 2, ty = f->y + 10;
    client.movePointer(tx, ty);
    client.buttonDown(1);
    for (int i = 1; i <= 5; ++i) client.movePointer(tx + 5 * i, ty);
    client.buttonUp(1);
    EXPECT_TRUE(waitUntil([&] {
        auto g = client.geometry(frame);
        return g && g->x == f->x + 25 && g->y == f->y;
    }, kWait));
    EXPECT_TRUE(client.findWindows("pmx tracking").empty());
    xcb_destroy_window(c, w);
    xcb_flush(c);
}

// A GTK program draws its own title bar (its header bar, with _MOTIF_WM_HINTS asking for no
// decoration): its frame has none, it is listed like any program, and a drag of its header bar
// moves the frame.
TEST_F(Managed, AGtkProgramWithItsOwnTitleBarIsListedAndMovedByIt)
{
    XProgram x = startX(client, {"gtk3-widget-factory"}, "Gtk3-widget-factory");
    ASSERT_NE(x.frame, 0u);
    EXPECT_EQ(client.propertyCardinals(x.window, "_NET_FRAME_EXTENTS"), (std::vector<uint32_t>{0, 0, 0, 0}));
    EXPECT_NE(client.propertyString(x.frame, "_PMX_SWITCH").find("gtk3-widget-factory"), std::string::npos);
    auto list = client.propertyCardinals(client.root(), "_NET_CLIENT_LIST");
    EXPECT_NE(std::find(list.begin(), list.end(), x.window), list.end());
    auto f = client.geometry(x.frame);
    ASSERT_TRUE(f);
    // A blank place of the header bar, left of its page switcher.
    const int px = f->x + 100, py = f->y + 25;
    client.movePointer(px, py);
    client.buttonDown(1);
    // GTK takes it for a move once the pointer went a few pixels: then the frame is tracked.
    int step = 0;
    EXPECT_TRUE(waitUntil([&] {
        if (step < 40) ++step;
        client.movePointer(px + step, py + step / 2);
        return !client.findWindows("pmx tracking").empty();
    }, kWait)) << "the drag never became a move";
    client.movePointer(px + 60, py + 40);
    client.buttonUp(1);
    EXPECT_TRUE(waitUntil([&] {
        auto g = client.geometry(x.frame);
        return g && g->x == f->x + 60 && g->y == f->y + 40;
    }, kWait)) << client.geometry(x.frame)->x << "," << client.geometry(x.frame)->y;
}

// Close of a program that takes no part in WM_DELETE_WINDOW asks first: No keeps it, Yes ends
// its connection to the display.
TEST_F(Managed, CloseAsksBeforeItEndsAProgramThatCannotBeAsked)
{
    testAnchor();
    Client program; // a connection of its own: the one that is ended
    const uint32_t w = createClientWindow(program, "cannot be asked", 200, 200, 0, false);
    const uint32_t frame = waitForFrame(client, w);
    ASSERT_NE(frame, 0u);
    ASSERT_TRUE(client.propertyCardinals(w, "WM_PROTOCOLS").empty());
    const std::string question =
        "\"cannot be asked\" cannot be asked to close. End the program? Anything not saved in it is lost.";
    for (const char* answer : {"n", "y"}) {
        SCOPED_TRACE(answer);
        ASSERT_TRUE(WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_MENU, FALSE)));
        const uint32_t box = client.waitForWindow("Close", kWait);
        ASSERT_NE(box, 0u) << "no question";
        EXPECT_FALSE(client.findWindows(question).empty()) << "the question is not shown";
        ASSERT_TRUE(waitUntil([&] { return pager_test::focusIn(client, box); }, kWait));
        ASSERT_TRUE(client.type(answer));
        EXPECT_TRUE(waitUntil([&] { return !client.viewable(box); }, kWait));
        if (*answer == 'n') {
            EXPECT_TRUE(client.viewable(w)) << "No ended the program";
        }
    }
    EXPECT_TRUE(waitUntil([&] { return !client.geometry(w) && !client.geometry(frame); }, kWait))
        << "Yes did not end the program";
}

// _NET_WM_STATE as wmctrl -b changes it: fullscreen gives the program the whole screen,
// maximized its frame, and back exactly where it was; above keeps its frame over programs
// activated or shown after it.
TEST_F(Managed, FullscreenMaximizedAndAboveAsWmctrlAsksForThem)
{
    XProgram clock = startX(client, {"xclock", "-geometry", "160x160+200+150"}, "XClock");
    XProgram term = startX(client, {"xterm", "-T", "other", "-geometry", "40x10+150+100"}, "XTerm");
    ASSERT_NE(clock.frame, 0u);
    ASSERT_NE(term.frame, 0u);
    const uint32_t fullscreen = client.atom("_NET_WM_STATE_FULLSCREEN"), aboveAtom = client.atom("_NET_WM_STATE_ABOVE");
    auto inState = [&](uint32_t atom) {
        auto st = client.propertyCardinals(clock.window, "_NET_WM_STATE");
        return std::find(st.begin(), st.end(), atom) != st.end();
    };
    // Fullscreen: the client covers the screen; maximized: the frame does (its border beyond the
    // edges, as PM maximizes). Both come back exactly.
    struct Case {
        const char* states;
        std::vector<uint32_t> atoms;
        bool clientCovers;
    };
    const Case cases[] = {
        {"fullscreen", {fullscreen}, true},
        {"maximized_vert,maximized_horz",
         {client.atom("_NET_WM_STATE_MAXIMIZED_VERT"), client.atom("_NET_WM_STATE_MAXIMIZED_HORZ")}, false},
    };
    auto before = client.geometry(clock.window);
    ASSERT_TRUE(before);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.states);
        ASSERT_EQ(run({"wmctrl", "-i", "-r", hex(clock.window), "-b", std::string("add,") + k.states}), 0);
        EXPECT_TRUE(waitUntil([&] {
            auto g = client.geometry(k.clientCovers ? clock.window : clock.frame);
            bool all = true;
            for (uint32_t a : k.atoms) all = all && inState(a);
            return g && all && (k.clientCovers ? g->x == 0 && g->y == 0 && g->width == 1024 && g->height == 768
                                               : g->x <= 0 && g->y <= 0 && g->x + g->width >= 1024 &&
                                                     g->y + g->height >= 768);
        }, kWait));
        EXPECT_TRUE(above(client, clock.frame, term.frame));
        ASSERT_EQ(run({"wmctrl", "-i", "-r", hex(clock.window), "-b", std::string("remove,") + k.states}), 0);
        EXPECT_TRUE(waitUntil([&] {
            auto g = client.geometry(clock.window);
            bool none = true;
            for (uint32_t a : k.atoms) none = none && !inState(a);
            return g && none && g->x == before->x && g->y == before->y && g->width == before->width &&
                   g->height == before->height;
        }, kWait));
    }

    ASSERT_EQ(run({"wmctrl", "-i", "-r", hex(clock.window), "-b", "add,above"}), 0);
    EXPECT_TRUE(waitUntil([&] { return inState(aboveAtom); }, kWait));
    ASSERT_EQ(run({"wmctrl", "-i", "-a", hex(term.window)}), 0);
    EXPECT_TRUE(waitUntil([&] { return activeWindow(client) == term.window; }, kWait));
    EXPECT_TRUE(waitUntil([&] { return above(client, clock.frame, term.frame); }, kWait)) << "activated over it";
    Ready sample = startReady({programPath("pmsample"), "Shown later", "--pos", "180", "400", "240", "160"});
    ASSERT_NE(sample.window, 0u);
    EXPECT_TRUE(waitUntil([&] { return above(client, clock.frame, sample.window); }, kWait)) << "shown over it";
    // Without it, the next program activated comes over the clock.
    ASSERT_EQ(run({"wmctrl", "-i", "-r", hex(clock.window), "-b", "remove,above"}), 0);
    EXPECT_TRUE(waitUntil([&] { return !inState(aboveAtom); }, kWait));
    ASSERT_EQ(run({"wmctrl", "-i", "-a", hex(term.window)}), 0);
    EXPECT_TRUE(waitUntil([&] { return above(client, term.frame, clock.frame); }, kWait));
}

TEST_F(Managed, KillingTheManagerLeavesEveryProgramMappedWhereItWas)
{
    XProgram a = startX(client, {"xterm", "-T", "stays", "-geometry", "50x10+300+200"}, "XTerm");
    XProgram b = startX(client, {"xclock", "-geometry", "120x120+600+400"}, "XClock");
    ASSERT_NE(a.frame, 0u);
    ASSERT_NE(b.frame, 0u);
    auto ga = client.geometry(a.window), gb = client.geometry(b.window);
    ASSERT_TRUE(ga && gb);
    desktop.process->kill(SIGKILL);
    ASSERT_TRUE(desktop.process->wait(kWait).has_value());
    EXPECT_TRUE(waitUntil([&] { return parentOf(client, a.window) == client.root() && parentOf(client, b.window) == client.root(); },
                          kWait));
    for (auto [w, g] : {std::pair{a.window, *ga}, std::pair{b.window, *gb}}) {
        EXPECT_TRUE(client.viewable(w));
        auto now = client.geometry(w);
        ASSERT_TRUE(now);
        EXPECT_EQ(now->x, g.x);
        EXPECT_EQ(now->y, g.y);
        EXPECT_EQ(now->width, g.width);
        EXPECT_EQ(now->height, g.height);
    }
    // A new desktop takes them over again, without moving them.
    desktop = startDesktop();
    ASSERT_NE(desktop.line.find("managing"), std::string::npos);
    ASSERT_NE(waitForFrame(client, a.window), 0u);
    auto again = client.geometry(a.window);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->x, ga->x);
    EXPECT_EQ(again->y, ga->y);
}

TEST_F(Managed, WmctrlAndXdotoolWorkAgainstIt)
{
    XProgram term = startX(client, {"xterm", "-T", "term one", "-geometry", "40x10+50+50"}, "XTerm");
    XProgram clock = startX(client, {"xclock", "-geometry", "150x150+400+300"}, "XClock");
    ASSERT_NE(term.frame, 0u);
    ASSERT_NE(clock.frame, 0u);
    std::string out;
    ASSERT_EQ(run({"wmctrl", "-m"}, &out), 0);
    EXPECT_NE(out.find("Name: pmx"), std::string::npos) << out;
    ASSERT_EQ(run({"wmctrl", "-l"}, &out), 0);
    EXPECT_NE(out.find("term one"), std::string::npos) << out;
    EXPECT_NE(out.find("xclock"), std::string::npos) << out;

    ASSERT_EQ(run({"wmctrl", "-i", "-a", hex(term.window)}), 0);
    EXPECT_TRUE(waitUntil([&] { return activeWindow(client) == term.window; }, kWait));
    EXPECT_TRUE(waitUntil([&] { return above(client, term.frame, clock.frame); }, kWait));

    // -e: gravity 0 (the window's own, NorthWest) puts the frame's top-left at x, y.
    ASSERT_EQ(run({"wmctrl", "-i", "-r", hex(clock.window), "-e", "0,220,140,180,190"}), 0);
    EXPECT_TRUE(waitUntil([&] {
        auto f = client.geometry(clock.frame), c = client.geometry(clock.window);
        return f && c && f->x == 220 && f->y == 140 && c->width == 180 && c->height == 190;
    }, kWait));

    ASSERT_EQ(run({"xdotool", "search", "--class", "XClock"}, &out), 0);
    EXPECT_NE(out.find(std::to_string(clock.window)), std::string::npos) << out;
    ASSERT_EQ(run({"xdotool", "windowactivate", "--sync", std::to_string(clock.window)}), 0);
    EXPECT_TRUE(waitUntil([&] { return activeWindow(client) == clock.window; }, kWait));
    ASSERT_EQ(run({"xdotool", "getactivewindow"}, &out), 0);
    EXPECT_EQ(std::strtoul(out.c_str(), nullptr, 10), clock.window);

    ASSERT_EQ(run({"wmctrl", "-i", "-c", hex(clock.window)}), 0);
    EXPECT_TRUE(clock.process->wait(kWait).has_value());
}

} // namespace

namespace {

TEST_F(Managed, AnotherManagerStartedWithReplaceTakesEveryProgramOver)
{
    XProgram x = startX(client, {"xterm", "-T", "handed over", "-geometry", "40x8+300+200"}, "XTerm");
    ASSERT_NE(x.frame, 0u);
    // ICCCM 2.8: fvwm3 --replace asks for WM_S0; pmx lets every program go back to the root and
    // the new manager frames it. The desktop goes on as a program of that manager.
    char pattern[] = "/tmp/wm-replace-XXXXXX";
    const std::string home = mkdtemp(pattern);
    std::ofstream(home + "/fvwm.conf") << "Style * MwmDecor\n";
    Process fvwm = Process::start({"fvwm3", "--replace", "-f", home + "/fvwm.conf"}, {{"HOME", home}});
    EXPECT_TRUE(waitUntil([&] {
        const uint32_t top = topLevelOf(client, x.window);
        return top && top != x.frame && client.propertyCardinals(top, "_PMX_INFO").empty() && client.viewable(x.window);
    }, kWait));
    // The frame goes once its client is let go.
    EXPECT_TRUE(waitUntil([&] { return !client.geometry(x.frame).has_value(); }, kWait))
        << "the PM frame of the program stays";
    EXPECT_TRUE(desktop.process->running());
    fvwm.kill(SIGTERM);
    fvwm.wait(kWait);
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
}

} // namespace
