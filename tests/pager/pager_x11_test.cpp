// The pager window for real: its picture on the screen (cells, highlight, dividers, window
// rectangles, the active window's colour, outlines, and one fixed scene pixel for pixel), and
// its input: cursor keys step the view, a click on a cell jumps, a character beeps, a window's
// rectangle can be dragged onto another desk, and a hotkey typed in another program changes
// the desk through the hook library.
#include "harness.h"
#include "session.h"

#include <os2.h>

#include "shared/pagermsg.h"

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

using namespace pager_test;

constexpr uint32_t kDesk = 0x000080;       // Dark Blue
constexpr uint32_t kInView = 0x0000FF;     // Blue
constexpr uint32_t kDivider = 0xCCCCCC;    // Pale Gray
constexpr uint32_t kApp = 0xFFFF00;        // Yellow
constexpr uint32_t kActiveApp = 0x00FF00;  // Green
constexpr uint32_t kOutline = 0xFF0000;    // Red

class PagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(windows.start());
        pager.emplace(config());
        pagerFrame = client.waitForWindow("Zevrindo");
        ASSERT_NE(pagerFrame, 0u);
        clientWindow = sceneClient(client, pagerFrame);
        ASSERT_NE(clientWindow, 0u) << "the pager client is not 150 by 120";
        view.emplace(client, clientWindow);
        ASSERT_TRUE(waitUntil([&] { return view->pixel(25, 100) == kInView && view->pixel(10, 95) != kInView; }))
            << "the pager never drew the scene";
        for (const Sample* s : {&*alpha, &*beta})
            start[s->frame] = *pmRect(client, s->frame);
    }

    // Activates a frame by clicking its title bar; returns once it has the keyboard focus.
    // The activation's own notifications may reach the pager before the focus has moved
    // (the raise comes first), so the test asks for one more picture once it has.
    bool activate(uint32_t frame)
    {
        auto g = client.geometry(frame);
        client.click(g->x + g->width / 2, g->y + 10);
        if (!waitUntil([&] { return focusIn(client, frame); }))
            return false;
        static HAB hab = WinInitialize(0);
        return hab && WinPostMsg(clientWindow, UM_REDRAW, 0, 0);
    }

    virtual std::vector<std::string> config() { return sceneConfig(); }

    bool movedBy(uint32_t frame, int dx, int dy)
    {
        PmRect want = start[frame];
        want.x += dx;
        want.y += dy;
        return waitUntil([&] { return pmRect(client, frame) == want; }, 5000);
    }

    // The client's pixels, bottom row last as on the screen, "RRGGBB" words.
    std::vector<uint32_t> picture()
    {
        auto g = view->geometry();
        xcb_connection_t* c = client.connection();
        xcb_get_image_reply_t* img = xcb_get_image_reply(
            c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, client.root(), g->x, g->y, g->width, g->height, ~0u),
            nullptr);
        std::vector<uint32_t> out;
        if (!img)
            return out;
        const uint32_t* px = reinterpret_cast<const uint32_t*>(xcb_get_image_data(img));
        out.assign(px, px + g->width * g->height);
        for (uint32_t& p : out)
            p &= 0xFFFFFF;
        free(img);
        return out;
    }

    Client client;
    SceneWindows windows;
    std::optional<Sample>& desktop = windows.desktop;
    std::optional<Sample>& alpha = windows.alpha;
    std::optional<Sample>& beta = windows.beta;
    std::optional<Sample>& sticky = windows.sticky;
    std::optional<PagerProgram> pager;
    uint32_t pagerFrame = 0, clientWindow = 0;
    std::optional<PagerView> view;
    std::map<uint32_t, PmRect> start;
};

struct Probe {
    const char* what;
    int px, py;
    uint32_t colour;
};

void expectProbes(PagerView& view, std::initializer_list<Probe> probes)
{
    for (const Probe& p : probes)
        EXPECT_EQ(view.pixel(p.px, p.py), p.colour) << p.what << " at (" << p.px << ", " << p.py << ")";
}

TEST_F(PagerTest, PictureOfTheScene)
{
    ASSERT_TRUE(activate(alpha->frame));
    ASSERT_TRUE(waitUntil([&] { return view->pixel(10, 95) == kActiveApp; })) << "the active window's colour";
    expectProbes(*view, {
        {"desk cell", 75, 60, kDesk},
        {"left column outside the highlight", 0, 100, kDesk},
        {"the band under the highlight", 25, 81, kDesk},
        {"highlight, lower-left corner", 1, 82, kInView},
        {"highlight, clipped at the top", 49, 119, kInView},
        {"vertical divider", 50, 100, kDivider},
        {"second vertical divider", 100, 60, kDivider},
        {"horizontal divider", 75, 80, kDivider},
        {"second horizontal divider", 75, 40, kDivider},
        {"active window", 10, 95, kActiveApp},
        {"outline left", 4, 95, kOutline},
        {"outline right", 18, 95, kOutline},
        {"outline bottom", 10, 90, kOutline},
        {"outline top", 10, 99, kOutline},
        {"right of the rectangle", 19, 95, kInView},
        {"window on the next desk", 58, 97, kApp},
        {"its outline", 54, 97, kOutline},
        {"sticky window not drawn", 33, 84, kInView},
        {"held WPS window not drawn", 24, 113, kInView},
        {"the pager itself not drawn", 37, 110, kInView},
    });
    ASSERT_TRUE(activate(desktop->frame));
    EXPECT_TRUE(waitUntil([&] { return view->pixel(10, 95) == kApp; })) << "no longer active";
}

// One fixed scene against the picture kept in golden/scene.ppm. A missing or differing
// picture is written to failures/pager-scene.ppm beside the test binary.
TEST_F(PagerTest, GoldenScene)
{
    ASSERT_TRUE(activate(alpha->frame));
    ASSERT_TRUE(waitUntil([&] { return view->pixel(10, 95) == kActiveApp; }));
    const std::vector<uint32_t> got = picture();
    ASSERT_EQ(got.size(), 150u * 120u);
    std::ostringstream ppm;
    ppm << "P6\n150 120\n255\n";
    for (uint32_t p : got)
        ppm << char(p >> 16) << char(p >> 8) << char(p);
    std::ifstream in(std::string(PAGER_GOLDEN) + "/scene.ppm", std::ios::binary);
    std::string want((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (want != ppm.str()) {
        const std::filesystem::path dir = std::filesystem::path(pmx::testing::programPath("x")).parent_path() / "failures";
        std::filesystem::create_directories(dir);
        std::ofstream((dir / "pager-scene.ppm").string(), std::ios::binary) << ppm.str();
        FAIL() << "the pager picture differs from golden/scene.ppm; see " << (dir / "pager-scene.ppm").string();
    }
}

// The scene with window titles, in the default pager font "2.System VIO".
class TitledPagerTest : public PagerTest {
protected:
    std::vector<std::string> config() override { return sceneConfig({"ShowWindowText=1"}); }
};

// Titles are drawn with crisp glyphs: inside a window's rectangle every pixel is the
// rectangle's colour or the text's black, none blended between them.
TEST_F(TitledPagerTest, TitlesAreCrispGlyphs)
{
    // Alpha's rectangle on the desk in view, inside its outline.
    int black = 0, other = 0;
    ASSERT_TRUE(waitUntil([&] {
        black = other = 0;
        for (int x = 5; x <= 17; ++x)
            for (int y = 91; y <= 98; ++y) {
                const uint32_t p = view->pixel(x, y);
                if (p == 0x000000) ++black;
                else if (p != kApp && p != kActiveApp) ++other;
            }
        return black > 4;
    })) << "no title drawn";
    EXPECT_EQ(other, 0) << "blended pixels in the title";
}

TEST_F(PagerTest, CursorKeysStepTheView)
{
    ASSERT_TRUE(activate(pagerFrame));
    ASSERT_TRUE(client.key(XK_Right));
    EXPECT_TRUE(movedBy(alpha->frame, -1024, 0));
    EXPECT_TRUE(movedBy(beta->frame, -1024, 0));
    ASSERT_TRUE(client.key(XK_Down));
    EXPECT_TRUE(movedBy(alpha->frame, -1024, 768));
    EXPECT_TRUE(waitUntil([&] { return view->pixel(75, 60) == kInView; })) << "highlight on the centre desk";
    // With a hotkey modifier the pager leaves the key alone (and without Alt the hook does too);
    // the plain key after it is the barrier.
    ASSERT_TRUE(client.key(XK_Left, {XK_Control_L}));
    ASSERT_TRUE(client.key(XK_Up));
    EXPECT_TRUE(movedBy(alpha->frame, -1024, 0));
}

TEST_F(PagerTest, CharacterBeeps)
{
    ASSERT_TRUE(activate(pagerFrame));
    client.startBellWatch();
    ASSERT_TRUE(client.key(XK_x));
    auto bell = client.waitForBell();
    ASSERT_TRUE(bell.has_value());
    EXPECT_EQ(bell->pitch, 500);
    EXPECT_EQ(bell->duration, 150);
}

TEST_F(PagerTest, ClickOnACellJumps)
{
    auto [x, y] = view->rootPoint(125, 20);
    client.click(x, y);
    EXPECT_TRUE(movedBy(alpha->frame, -2048, 1536));
    EXPECT_TRUE(movedBy(beta->frame, -2048, 1536));
    EXPECT_TRUE(waitUntil([&] { return view->pixel(125, 20) == kInView && view->pixel(25, 100) == kDesk; }));
}

TEST_F(PagerTest, HotkeyInAnotherProgramChangesTheDesk)
{
    ASSERT_TRUE(activate(alpha->frame));
    ASSERT_TRUE(waitUntil([&] { return view->pixel(10, 95) == kActiveApp; }));
    ASSERT_TRUE(client.key(XK_Down, {XK_Control_L}));  // Alt missing: no hotkey
    ASSERT_TRUE(client.key(XK_Right, {XK_Control_L, XK_Alt_L}));
    EXPECT_TRUE(movedBy(alpha->frame, -1024, 0));
    EXPECT_TRUE(movedBy(beta->frame, -1024, 0));
}

TEST_F(PagerTest, HotkeyInAClockNobodyFocusedChangesTheDesk)
{
    // No window manager and nobody clicked: the X focus follows the pointer (PointerRoot), and the
    // keys go to the clock under the pointer, or to no window where the pointer is on the root.
    Process clock = Process::start({"xclock", "-geometry", "100x100+700+150", "-title", "unfocused clock"});
    ASSERT_NE(client.waitForWindow("unfocused clock"), 0u);
    xcb_set_input_focus(client.connection(), XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT,
                        XCB_CURRENT_TIME);
    xcb_flush(client.connection());
    client.movePointer(750, 200);
    ASSERT_TRUE(client.key(XK_Right, {XK_Control_L, XK_Alt_L}));
    EXPECT_TRUE(movedBy(alpha->frame, -1024, 0));
    client.movePointer(1000, 20);  // the clock has left: over the root
    ASSERT_TRUE(client.key(XK_Left, {XK_Control_L, XK_Alt_L}));
    EXPECT_TRUE(movedBy(alpha->frame, 0, 0));
}

TEST_F(PagerTest, DraggingARectangleMovesTheWindowOntoTheNextDesk)
{
    auto [x0, y0] = view->rootPoint(10, 95);
    client.movePointer(x0, y0);
    client.buttonDown(1);
    // The first step passes the motion threshold: tracking begins and puts the pointer on the
    // rectangle, which then follows the pointer from there. The steps that count come after.
    for (int step = 1; step <= 10; ++step) {
        auto [x, y] = view->rootPoint(10 + step * 5, 95);
        client.movePointer(x, y);
        if (step == 1) {
            ASSERT_NE(client.waitForWindow("pmx tracking"), 0u) << "the drag never began";
        }
    }
    client.buttonUp(1);
    ASSERT_TRUE(waitUntil([&] { return pmRect(client, alpha->frame)->x > 900; }, 5000))
        << "the window stayed at x " << pmRect(client, alpha->frame)->x;
    const PmRect moved = *pmRect(client, alpha->frame);
    EXPECT_LT(moved.x, 1300);
    EXPECT_EQ((moved.x + 3) % 16, 0) << "x aligned to 16 less the dialog frame, got " << moved.x;
    EXPECT_EQ(moved.cx, 300);
    EXPECT_EQ(moved.cy, 200);
}

}  // namespace
