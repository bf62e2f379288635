// Message boxes, a modal dialog from a compiled template, buttons and statics, driven like a
// user through XTEST on a real X server and watched from outside: window names, the input
// focus, the pixels on the screen, and what the probe program prints.
#define INCL_WIN
#include <os2.h>

#include "harness.h"

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

using namespace pmx::testing;

namespace {

struct Probe {
    Process process;
    bool printed(const std::string &line) const
    {
        return ("\n" + process.stdoutText()).find("\n" + line + "\n") != std::string::npos;
    }
    bool waitFor(const std::string &line, int timeoutMs = 10000) const
    {
        return waitUntil([&] { return printed(line); }, timeoutMs);
    }
};

Probe startMessageBox(ULONG style, const std::string &title, const std::string &text)
{
    return Probe{Process::start({programPath("dialogprobe"), "msgbox", std::to_string(style), title, text})};
}

// The X window that has the input focus is win or inside it.
bool focusInside(Client &client, uint32_t win)
{
    xcb_connection_t *c = client.connection();
    std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> focus(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);
    if (!focus) return false;
    for (uint32_t w = focus->focus; w && w != client.root();) {
        if (w == win) return true;
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr), &std::free);
        if (!tree) return false;
        w = tree->parent;
    }
    return false;
}

// A top-level PM window by its title, once it has the keyboard focus.
uint32_t waitForFocusedWindow(Client &client, const std::string &title)
{
    uint32_t win = client.waitForWindow(title);
    if (!win || !waitUntil([&] { return focusInside(client, win); })) return 0;
    return win;
}

// The screen pixels of a window, row by row from the top (0x00RRGGBB).
struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> px;
    uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * width + x]; }
};

Image grab(Client &client, uint32_t win)
{
    Image image;
    auto g = client.geometry(win);
    if (!g) return image;
    xcb_connection_t *c = client.connection();
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, client.root(), g->x, g->y, g->width,
                                          g->height, 0xFFFFFFFF),
                            nullptr),
        &std::free);
    if (!reply) return image;
    const auto *data = reinterpret_cast<const uint32_t *>(xcb_get_image_data(reply.get()));
    image.width = g->width;
    image.height = g->height;
    image.px.assign(data, data + static_cast<size_t>(g->width) * g->height);
    for (auto &p : image.px) p &= 0xFFFFFF;
    return image;
}

bool isInk(uint32_t rgb) { return ((rgb >> 16) & 0xFF) < 0x60 && ((rgb >> 8) & 0xFF) < 0x60 && (rgb & 0xFF) < 0x60; }

// The number of separate bands of rows holding dark (text) pixels: the lines of text drawn.
int textLines(const Image &image)
{
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < image.height; ++y) {
        bool ink = false;
        for (int x = 0; x < image.width && !ink; ++x) ink = isInk(image.at(x, y));
        if (ink && !inBand) ++bands;
        inBand = ink;
    }
    return bands;
}

bool contains(const Image &image, uint32_t rgb)
{
    for (uint32_t p : image.px)
        if (p == rgb) return true;
    return false;
}

// The centre of the viewable window named name, in X root coordinates.
bool centreOf(Client &client, const std::string &name, int &x, int &y)
{
    std::vector<uint32_t> found;
    if (!waitUntil([&] { return !(found = client.findWindows(name)).empty(); })) return false;
    auto g = client.geometry(found.front());
    if (!g) return false;
    x = g->x + g->width / 2;
    y = g->y + g->height / 2;
    return true;
}

} // namespace

TEST(MessageBox, EnterReturnsTheDefaultButton)
{
    struct Case {
        ULONG style;
        int result;
    } cases[] = {
        {MB_OK | MB_INFORMATION, MBID_OK},
        {MB_OKCANCEL | MB_DEFBUTTON2, MBID_CANCEL},
        {MB_YESNOCANCEL | MB_WARNING | MB_DEFBUTTON2, MBID_NO},
        {MB_ABORTRETRYIGNORE | MB_ERROR | MB_DEFBUTTON3, MBID_IGNORE},
    };
    Client client;
    for (const Case &c : cases) {
        const std::string title = "Enter " + std::to_string(c.style);
        Probe probe = startMessageBox(c.style, title, "Press Enter");
        ASSERT_NE(waitForFocusedWindow(client, title), 0u) << title << probe.process.stderrText();
        client.key(XK_Return);
        EXPECT_TRUE(probe.waitFor("result " + std::to_string(c.result))) << title << ": " << probe.process.stdoutText();
        EXPECT_EQ(probe.process.wait(10000), 0);
    }
}

TEST(MessageBox, ClickOnAButtonReturnsItsId)
{
    struct Case {
        ULONG style;
        const char *button;
        int result;
    } cases[] = {
        {MB_OKCANCEL | MB_WARNING, "Cancel", MBID_CANCEL},
        {MB_YESNO | MB_QUERY, "~No", MBID_NO},
        {MB_YESNOCANCEL | MB_WARNING, "~Yes", MBID_YES},
    };
    Client client;
    for (const Case &c : cases) {
        const std::string title = std::string("Click ") + c.button;
        Probe probe = startMessageBox(c.style, title, "Click a button");
        ASSERT_NE(waitForFocusedWindow(client, title), 0u) << title;
        int x = 0, y = 0;
        ASSERT_TRUE(centreOf(client, c.button, x, y)) << c.button;
        client.click(x, y);
        EXPECT_TRUE(probe.waitFor("result " + std::to_string(c.result))) << title << ": " << probe.process.stdoutText();
    }
}

TEST(MessageBox, EscCancelsOnlyWhereThereIsACancelButton)
{
    Client client;
    {
        Probe probe = startMessageBox(MB_YESNOCANCEL | MB_WARNING, "Esc cancel", "Save?");
        ASSERT_NE(waitForFocusedWindow(client, "Esc cancel"), 0u);
        client.key(XK_Escape);
        EXPECT_TRUE(probe.waitFor("result 2")) << probe.process.stdoutText();
    }
    {
        // Without Cancel, Esc leaves the box open: the Enter after it answers with Yes.
        Probe probe = startMessageBox(MB_YESNO | MB_QUERY, "Esc ignored", "Really?");
        ASSERT_NE(waitForFocusedWindow(client, "Esc ignored"), 0u);
        client.key(XK_Escape);
        client.key(XK_Return);
        EXPECT_TRUE(probe.waitFor("result 6")) << probe.process.stdoutText();
    }
}

TEST(MessageBox, ShowsTitleIconWrappedTextAndButtons)
{
    Client client;
    const std::string text = "Warning:  configuration may have changed!\nSave configuration file? The answer decides "
                             "whether the settings are written before the program ends.";
    Probe probe = startMessageBox(MB_YESNOCANCEL | MB_WARNING, "Zevrindo", text);
    uint32_t box = waitForFocusedWindow(client, "Zevrindo");
    ASSERT_NE(box, 0u);
    auto boxGeometry = client.geometry(box);
    ASSERT_TRUE(boxGeometry);
    // Centred on the screen, as a box without an owner is.
    EXPECT_NEAR(boxGeometry->x + boxGeometry->width / 2, client.screenWidth() / 2, 2);
    EXPECT_NEAR(boxGeometry->y + boxGeometry->height / 2, client.screenHeight() / 2, 2);
    for (const char *button : {"~Yes", "~No", "Cancel"}) EXPECT_EQ(client.findWindows(button).size(), 1u) << button;

    // The text: its "\n" and the word wrap give at least three lines.
    std::vector<uint32_t> label = client.findWindows(text);
    ASSERT_EQ(label.size(), 1u);
    EXPECT_TRUE(waitUntil([&] { return textLines(grab(client, label[0])) >= 3; }));
    // The warning icon is yellow.
    EXPECT_TRUE(waitUntil([&] { return contains(grab(client, box), 0xF4D21E); }));
    client.screenshot(std::string(PMX_BIN_DIR) + "/messagebox.png");
    client.key(XK_Return);
    EXPECT_TRUE(probe.waitFor("result 6"));
}

TEST(Dialog, TemplateDialogRunsModallyOverItsDisabledOwner)
{
    Client client;
    Probe probe{Process::start({programPath("dialogprobe"), "dialog"})};
    uint32_t dialog = waitForFocusedWindow(client, "Probe Dialog");
    ASSERT_NE(dialog, 0u) << probe.process.stderrText();
    // WM_INITDLG with the creation parameter and the first tab stop; the owner is disabled and
    // still gets its messages from the dialog's loop.
    EXPECT_TRUE(probe.waitFor("initdlg 42 101")) << probe.process.stdoutText();
    EXPECT_TRUE(probe.waitFor("owner enabled 0")) << probe.process.stdoutText();

    // The icon static shows the program's icon.
    std::vector<uint32_t> icon = client.findWindows("#4097");
    ASSERT_EQ(icon.size(), 1u);
    EXPECT_TRUE(waitUntil([&] { return contains(grab(client, icon[0]), 0x20A040); }));

    // A static with DT_WORDBREAK wraps; one without stays on one line.
    std::vector<uint32_t> wrapped = client.findWindows("wrap wrap wrap wrap wrap wrap");
    std::vector<uint32_t> unwrapped = client.findWindows("long long long long long long");
    ASSERT_EQ(wrapped.size(), 1u);
    ASSERT_EQ(unwrapped.size(), 1u);
    EXPECT_TRUE(waitUntil([&] { return textLines(grab(client, wrapped[0])) >= 2; }));
    EXPECT_TRUE(waitUntil([&] { return textLines(grab(client, unwrapped[0])) == 1; }));

    client.screenshot(std::string(PMX_BIN_DIR) + "/dialog.png");

    // A click on the disabled owner goes nowhere; the click on Apply after it ends the dialog.
    auto owner = client.geometry(client.waitForWindow("Probe Owner"));
    ASSERT_TRUE(owner);
    client.click(owner->x + 5, owner->y + owner->height - 5);
    int x = 0, y = 0;
    ASSERT_TRUE(centreOf(client, "~Apply", x, y));
    client.click(x, y);
    EXPECT_TRUE(probe.waitFor("command 103 1")) << probe.process.stdoutText();
    EXPECT_FALSE(probe.printed("owner click"));
    EXPECT_TRUE(probe.waitFor("result 103")) << probe.process.stdoutText();
    EXPECT_TRUE(probe.waitFor("after enabled 1")) << probe.process.stdoutText();
    EXPECT_EQ(probe.process.wait(10000), 0);
}

TEST(Dialog, KeyboardMovesTheFocusAndPressesButtons)
{
    struct Case {
        const char *name;
        std::vector<uint32_t> keys;
        const char *expected;
    } cases[] = {
        {"Enter presses the default button", {XK_Return}, "result 1"},
        {"Esc cancels", {XK_Escape}, "result 2"},
        {"Tab goes to the next tab stop", {XK_Tab, XK_space}, "control 102 1 1"},
        {"Shift+Tab goes back, wrapping", {XK_ISO_Left_Tab, XK_Return}, "command 2 1"},
        {"Down stays in the group", {XK_Down, XK_space}, "control 102 1 1"},
        {"an arrow checks an auto radio button", {XK_Tab, XK_Tab, XK_Down}, "control 122 1 1"},
        {"a mnemonic presses its push button", {XK_a}, "result 103"},
    };
    Client client;
    for (const Case &c : cases) {
        Probe probe{Process::start({programPath("dialogprobe"), "dialog"})};
        ASSERT_NE(waitForFocusedWindow(client, "Probe Dialog"), 0u) << c.name;
        ASSERT_TRUE(probe.waitFor("initdlg 42 101"));
        for (uint32_t k : c.keys) {
            if (k == XK_ISO_Left_Tab)
                client.key(XK_Tab, {XK_Shift_L});
            else
                client.key(k);
        }
        EXPECT_TRUE(probe.waitFor(c.expected)) << c.name << ": " << probe.process.stdoutText();
    }
}

TEST(Dialog, DialogInsideADialogLeavesEscToTheOuterOne)
{
    Client client;
    Probe probe{Process::start({programPath("dialogprobe"), "dialog"})};
    ASSERT_NE(waitForFocusedWindow(client, "Probe Dialog"), 0u);
    int x = 0, y = 0;
    ASSERT_TRUE(centreOf(client, "~Page check", x, y));
    client.click(x, y);
    EXPECT_TRUE(probe.waitFor("page control 131 1 1")) << probe.process.stdoutText();
    // With the focus inside the inner dialog, Esc cancels the outer one.
    client.key(XK_Escape);
    EXPECT_TRUE(probe.waitFor("result 2")) << probe.process.stdoutText();
}

TEST(Dialog, WmQuitEndsTheModalLoopAndStaysForTheProgram)
{
    Probe probe{Process::start({programPath("dialogprobe"), "quit"})};
    EXPECT_TRUE(probe.waitFor("result 2")) << probe.process.stdoutText();
    EXPECT_TRUE(probe.waitFor("quit kept")) << probe.process.stdoutText();
    EXPECT_EQ(probe.process.wait(10000), 0);
}

TEST(Dialog, DefaultEmphasisFollowsThePushButtonFocus)
{
    Client client;
    Probe probe{Process::start({programPath("dialogprobe"), "dialog"})};
    ASSERT_NE(waitForFocusedWindow(client, "Probe Dialog"), 0u);
    auto ok = client.geometry(client.waitForWindow("OK"));
    auto cancel = client.geometry(client.waitForWindow("Cancel"));
    ASSERT_TRUE(ok && cancel);
    // The default button's outline is two pels of black, a plain button's one.
    auto heavy = [&](const Geometry &g) { return client.pixel(g.x + 1, g.y + 1) == 0x000000; };
    EXPECT_TRUE(waitUntil([&] { return heavy(*ok) && !heavy(*cancel); }));
    client.key(XK_Tab, {XK_Shift_L}); // to Cancel, the last tab stop
    EXPECT_TRUE(waitUntil([&] { return !heavy(*ok) && heavy(*cancel); }));
    client.key(XK_Tab); // back to the first check box
    EXPECT_TRUE(waitUntil([&] { return heavy(*ok) && !heavy(*cancel); }));
}
