// The harness against the real thing: X programs found and driven through XTEST, bells seen
// through XKB, screenshots decoded back, child processes waited for and cleaned up.
#include "harness.h"

#include <png.h>
#include <xcb/xcb.h>
// xkb.h names a struct member 'explicit'.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace pmx::testing;

namespace {

constexpr uint32_t XK_Return = 0xff0d;

// A fresh empty directory, removed with the fixture.
struct TempDir {
    fs::path path;
    TempDir()
    {
        // mkdtemp writes the generated name over the six X characters in place, so the template
        // has to be a writable string.
        std::string tmpl = (fs::temp_directory_path() / "harness-test-XXXXXX").string();
        path = ::mkdtemp(tmpl.data());
    }
    ~TempDir() { fs::remove_all(path); }
};

// A file that does not exist yet, or has gone, reads as an empty string. The polling tests below
// rely on that.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A plain window of our own, drawn by the server with a solid background.
uint32_t createWindow(Client& c, uint32_t parent, int x, int y, int w, int h, uint32_t colour,
                      const std::string& wmName, const std::string& netWmName = "")
{
    xcb_connection_t* conn = c.connection();
    uint32_t win = xcb_generate_id(conn);
    // The values follow the order of the mask bits: background pixel first, then
    // override-redirect. The 1 keeps a window manager from taking over the mapping or the
    // position.
    const uint32_t values[] = {colour, 1};
    xcb_create_window(conn, XCB_COPY_FROM_PARENT, win, parent, int16_t(x), int16_t(y), uint16_t(w),
                      uint16_t(h), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, win, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        uint32_t(wmName.size()), wmName.data());
    // WM_NAME is always set, and the UTF-8 name only on request, so a test can give one window two
    // different names.
    if (!netWmName.empty())
        xcb_change_property(conn, XCB_PROP_MODE_REPLACE, win, c.atom("_NET_WM_NAME"), c.atom("UTF8_STRING"),
                            8, uint32_t(netWmName.size()), netWmName.data());
    return win;
}

// Decodes a PNG file to RGB rows; empty when it is not a valid PNG.
struct Rgb {
    unsigned width = 0, height = 0;
    std::vector<png_byte> bytes;
};
Rgb readPng(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    // The format must be set between the two read calls, because PNG_IMAGE_SIZE depends on it:
    // 1024 by 768 at three bytes a pixel gives 2359296 bytes.
    image.format = PNG_FORMAT_RGB;
    Rgb rgb{image.width, image.height, std::vector<png_byte>(PNG_IMAGE_SIZE(image))};
    // A row stride of 0 means tightly packed rows from the top down, which the offset arithmetic
    // in the screenshot test depends on.
    if (!png_image_finish_read(&image, nullptr, rgb.bytes.data(), 0, nullptr))
        return {};
    return rgb;
}

void mapAndFlush(Client& c, uint32_t win)
{
    // xcb only queues requests. The flush sends this one together with earlier ones, such as the
    // window's creation.
    xcb_map_window(c.connection(), win);
    xcb_flush(c.connection());
}

}  // namespace

TEST(Harness, FindsXtermByTitleAndReadsItsGeometry)
{
    Client c;
    auto xterm = Process::start({"xterm", "-bw", "0", "-T", "harness probe", "-geometry", "40x10+100+50"});
    uint32_t win = c.waitForWindow("harness probe");
    ASSERT_NE(win, 0u) << xterm.stderrText();
    EXPECT_EQ(c.name(win), "harness probe");
    EXPECT_TRUE(c.viewable(win));
    auto g = c.geometry(win);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->x, 100);
    EXPECT_EQ(g->y, 50);
    // The size was given in character cells and the font is not fixed, so this asks only for more
    // than 4 by 6 pixels a cell.
    EXPECT_GT(g->width, 40 * 4);
    EXPECT_GT(g->height, 10 * 6);
    // pmY counts upwards from the bottom of the 768 pixel high screen to the window's lower edge.
    // A height of 140 would give 578.
    EXPECT_EQ(g->pmY(), 768 - 50 - g->height);
    // Part of a title does not match; names are compared whole.
    EXPECT_TRUE(c.findWindows("harness").empty());

    xterm.kill(SIGTERM);
    ASSERT_TRUE(xterm.wait(10000));
    // The server drops the window when it notices the closed connection, which may be after the
    // process has exited, hence the polling.
    EXPECT_TRUE(waitUntil([&] { return !c.geometry(win); }));
    EXPECT_FALSE(c.viewable(win));
    EXPECT_EQ(c.name(win), "");
    EXPECT_EQ(c.waitForWindow("harness probe", 100), 0u);
}

TEST(Harness, FindsViewableWindowsAtAnyDepthTopmostFirst)
{
    Client c;
    const std::string snowman = "Sn\xc3\xb6wman \xe2\x98\x83";
    uint32_t lower = createWindow(c, c.root(), 10, 10, 100, 100, 0x000000ff, "twin");
    uint32_t upper = createWindow(c, c.root(), 50, 50, 100, 100, 0x0000ff00, "twin");
    // Never mapped, so the search for "twin" must find two windows although three carry the name.
    uint32_t hidden = createWindow(c, c.root(), 0, 0, 10, 10, 0, "twin");
    uint32_t inner = createWindow(c, lower, 5, 6, 20, 20, 0x00ff0000, "latin1 name", snowman);
    // The child is mapped before its parent and becomes viewable only once the parent is mapped
    // too.
    mapAndFlush(c, inner);
    mapAndFlush(c, lower);
    mapAndFlush(c, upper);
    ASSERT_TRUE(waitUntil([&] { return c.findWindows("twin").size() == 2; }));
    // New siblings are stacked on top, so the window created later comes first.
    EXPECT_EQ(c.findWindows("twin"), (std::vector<uint32_t>{upper, lower}));
    EXPECT_EQ(c.waitForWindow("twin"), upper);
    EXPECT_EQ(c.waitForWindow(snowman), inner);
    EXPECT_EQ(c.name(inner), snowman);
    EXPECT_EQ(c.propertyString(inner, "WM_NAME"), "latin1 name");
    auto g = c.geometry(inner);
    ASSERT_TRUE(g);
    // Geometry is relative to the root: the parent's 10 plus the child's own offset of 5, and 10
    // plus 6 for y.
    EXPECT_EQ(g->x, 15);
    EXPECT_EQ(g->y, 16);
    EXPECT_EQ(g->width, 20);
    EXPECT_FALSE(c.viewable(hidden));

    xcb_unmap_window(c.connection(), lower);
    xcb_flush(c.connection());
    // The inner window is still mapped, but an unmapped parent makes it unviewable, so it drops
    // out of the search.
    EXPECT_TRUE(waitUntil([&] { return c.findWindows(snowman).empty(); }));
    EXPECT_EQ(c.findWindows("twin"), (std::vector<uint32_t>{upper}));
}

TEST(Harness, ClicksAndTypesIntoXterm)
{
    // Declared before the xterm, so it is destroyed after it and the shell's working directory
    // outlives the shell.
    TempDir dir;
    Client c;
    auto xterm = Process::start({"xterm", "-u8", "-T", "typing probe", "-geometry", "60x10+0+0", "-e", "/bin/sh"},
                                {{"LC_ALL", "C.UTF-8"}, {"ENV", std::nullopt}}, dir.path.string());
    uint32_t win = c.waitForWindow("typing probe");
    ASSERT_NE(win, 0u) << xterm.stderrText();
    auto g = c.geometry(win);
    ASSERT_TRUE(g);
    c.click(g->x + g->width / 2, g->y + g->height / 2);
    // Shifted keys, and characters no key of the keymap produces.
    const std::string text = "Hi_there \xc3\xa9\xe2\x98\x83";
    ASSERT_TRUE(c.type("echo " + text + " > out.txt\n"));
    // The shell creates the file before echo fills it, so the whole content is compared, not mere
    // existence.
    ASSERT_TRUE(waitUntil([&] { return readFile(dir.path / "out.txt") == text + "\n"; }))
        << readFile(dir.path / "out.txt");
    ASSERT_TRUE(c.type("pwd > where.txt"));
    ASSERT_TRUE(c.key(XK_Return));
    EXPECT_TRUE(waitUntil([&] { return readFile(dir.path / "where.txt") == dir.path.string() + "\n"; }));
}

TEST(Harness, ObservesBellsRungByAnotherClient)
{
    Client watcher;
    // Must come before the first ring, since the server does not deliver past bells to a later
    // listener.
    watcher.startBellWatch();
    Client ringer;
    xcb_connection_t* conn = ringer.connection();
    // A client has to negotiate XKB before its other XKB requests are accepted. The reply is
    // malloc'ed and belongs to the caller.
    free(xcb_xkb_use_extension_reply(conn, xcb_xkb_use_extension(conn, 1, 0), nullptr));
    struct Ring {
        int pitch, duration;
    };
    for (Ring r : {Ring{440, 120}, Ring{1000, 35}})
        xcb_xkb_bell(conn, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_BELL_CLASS_DFLT_XI_CLASS,
                     XCB_XKB_ID_DFLT_XI_ID, 0, 0, 0, int16_t(r.pitch), int16_t(r.duration), XCB_ATOM_NONE,
                     XCB_WINDOW_NONE);
    xcb_flush(conn);
    for (Ring r : {Ring{440, 120}, Ring{1000, 35}}) {
        auto bell = watcher.waitForBell();
        ASSERT_TRUE(bell);
        EXPECT_EQ(bell->pitch, r.pitch);
        EXPECT_EQ(bell->duration, r.duration);
    }
    // A third wait must time out, which shows that each ring was reported just once.
    EXPECT_FALSE(watcher.waitForBell(100));
}

TEST(Harness, ScreenshotAndPixelShowWhatIsOnScreen)
{
    Client c;
    uint32_t win = createWindow(c, c.root(), 200, 300, 50, 40, 0x003366cc, "colour probe");
    mapAndFlush(c, win);
    ASSERT_TRUE(waitUntil([&] { return c.pixel(220, 320) == 0x3366cc; })) << std::hex << c.pixel(220, 320);
    // One pixel left of the window, whose columns run from 200 to 249.
    EXPECT_NE(c.pixel(199, 320), 0x3366cc);

    TempDir dir;
    const std::string path = (dir.path / "shot.png").string();
    ASSERT_TRUE(c.screenshot(path));
    Rgb rgb = readPng(path);
    ASSERT_EQ(rgb.width, 1024u);
    ASSERT_EQ(rgb.height, 768u);
    // Row 320, column 220, three bytes a pixel: offset 983700.
    const png_byte* p = &rgb.bytes[(320 * 1024 + 220) * 3];
    EXPECT_EQ(p[0], 0x33);
    EXPECT_EQ(p[1], 0x66);
    EXPECT_EQ(p[2], 0xcc);
    EXPECT_FALSE(c.screenshot((dir.path / "missing" / "shot.png").string()));
}

TEST(Harness, SavesAScreenshotWhenATestFails)
{
    const fs::path shot = fs::path(programPath("failures")) / "Probe.Fails.png";
    // A picture left by an earlier run would otherwise satisfy the checks below.
    fs::remove(shot);
    auto probe = Process::start({programPath("harness_failure_probe")});
    ASSERT_EQ(probe.wait(30000), 1) << probe.stdoutText() << probe.stderrText();
    EXPECT_NE(probe.stdoutText().find("failing on purpose"), std::string::npos);
    Rgb rgb = readPng(shot.string());
    EXPECT_EQ(rgb.width, 1024u);
    EXPECT_EQ(rgb.height, 768u);
}

TEST(Process, ReportsExitStatusAndCapturesOutput)
{
    struct Case {
        std::string script;
        int status;
        std::string out, err;
    };
    // Death by a signal is reported as 128 plus its number, so SIGTERM gives 143. A nullopt in the
    // environment removes the variable.
    const Case cases[] = {
        {"echo out; echo err >&2; exit 3", 3, "out\n", "err\n"},
        {"echo $GREETING; echo ${HOME-unset}", 0, "hello\nunset\n", ""},
        {"kill -TERM $$", 128 + SIGTERM, "", ""},
    };
    for (const Case& t : cases) {
        auto p = Process::start({"sh", "-c", t.script}, {{"GREETING", "hello"}, {"HOME", std::nullopt}});
        EXPECT_EQ(p.wait(10000), t.status) << t.script;
        EXPECT_FALSE(p.running());
        EXPECT_EQ(p.stdoutText(), t.out) << t.script;
        EXPECT_EQ(p.stderrText(), t.err) << t.script;
    }
    TempDir dir;
    auto pwd = Process::start({"/bin/pwd"}, {}, dir.path.string());
    EXPECT_EQ(pwd.wait(10000), 0);
    EXPECT_EQ(pwd.stdoutText(), dir.path.string() + "\n");
    // A program that cannot be started throws in the caller instead of yielding an exit status.
    EXPECT_THROW(Process::start({"no-such-program-here"}), std::runtime_error);
    EXPECT_THROW(Process::start({"/bin/true"}, {}, (dir.path / "missing").string()), std::runtime_error);
}

TEST(Process, TimesOutKillsAndCleansUpItsGroup)
{
    auto p = Process::start({"sleep", "30"});
    // A timeout yields nullopt and leaves the process running.
    EXPECT_EQ(p.wait(50), std::nullopt);
    EXPECT_TRUE(p.running());
    p.kill(SIGKILL);
    EXPECT_EQ(p.wait(10000), 128 + SIGKILL);

    pid_t grandchild = 0;
    {
        auto parent = Process::start({"sh", "-c", "sleep 30 & echo $!; wait"});
        // Waiting for the newline ensures the whole pid has arrived before it is parsed.
        ASSERT_TRUE(waitUntil([&] { return parent.stdoutText().find('\n') != std::string::npos; }));
        grandchild = std::stoi(parent.stdoutText());
    }
    // Gone, or a zombie waiting for a reaper that is not us.
    EXPECT_TRUE(waitUntil([&] {
        std::string stat = readFile("/proc/" + std::to_string(grandchild) + "/stat");
        // The state letter follows the parenthesised command name, as in "123 (sleep) Z".
        return stat.empty() || stat.find(") Z") != std::string::npos;
    }));
}
