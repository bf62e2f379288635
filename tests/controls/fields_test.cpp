// The controls as a user works them: the controls probe driven through XTEST on a real X
// server, watched through what the probe prints, the X clipboard and the screen.
#define INCL_WIN
#include <os2.h>

#include "harness.h"

#include <X11/keysym.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

using namespace pmx::testing;

namespace {

struct Probe {
    Process process;
    Client &client;
    std::map<std::string, uint32_t> windows; // "<id>" or "<id>.list" -> X window

    bool printed(const std::string &line) const
    {
        return ("\n" + process.stdoutText()).find("\n" + line + "\n") != std::string::npos;
    }
    bool waitFor(const std::string &line, int timeoutMs = 10000) const
    {
        return waitUntil([&] { return printed(line); }, timeoutMs);
    }
    // How many lines printed so far start with prefix.
    size_t count(const std::string &prefix) const
    {
        std::istringstream out(process.stdoutText());
        size_t n = 0;
        for (std::string line; std::getline(out, line);) n += line.rfind(prefix, 0) == 0;
        return n;
    }
    // The last line printed that starts with prefix ("" when none).
    std::string last(const std::string &prefix) const
    {
        std::istringstream out(process.stdoutText());
        std::string line, found;
        while (std::getline(out, line))
            if (line.rfind(prefix, 0) == 0) found = line;
        return found;
    }
    bool waitForLast(const std::string &prefix, const std::string &line, int timeoutMs = 10000) const
    {
        return waitUntil([&] { return last(prefix) == line; }, timeoutMs);
    }
    // The window of a control, as the probe listed it.
    uint32_t window(const std::string &id) const
    {
        auto it = windows.find(id);
        return it == windows.end() ? 0 : it->second;
    }
    std::optional<Geometry> geometry(const std::string &id) { return client.geometry(window(id)); }
    // Clicks at (dx, dy) from a control's top-left corner; negative values count from the
    // right or bottom edge.
    void clickAt(const std::string &id, int dx, int dy, int button = 1)
    {
        auto g = geometry(id);
        if (!g) return;
        client.click(g->x + (dx < 0 ? g->width + dx : dx), g->y + (dy < 0 ? g->height + dy : dy), button);
    }
};

Probe startProbe(Client &client)
{
    Probe probe{Process::start({programPath("fieldsprobe")}), client, {}};
    if (!probe.waitFor("ready")) return probe;
    std::istringstream out(probe.process.stdoutText());
    std::string word, id;
    unsigned long window = 0;
    while (out >> word) {
        if (word == "hwnd" && out >> id >> window) probe.windows[id] = static_cast<uint32_t>(window);
    }
    client.waitForWindow("Controls Probe");
    return probe;
}

} // namespace

// Each test runs a probe of its own.
class ControlsInput : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(probe.printed("ready")) << probe.process.stderrText(); }
    // Selects the first n characters of the focus entry field with the keys.
    void selectFirst(int n)
    {
        client.key(XK_Home);
        for (int i = 0; i < n; ++i) client.key(XK_Right, {XK_Shift_L});
    }
    Client client;
    Probe probe = startProbe(client);
};

// What the X clipboard holds, as another X client (xclip) reads it.
std::string clipboardOutside()
{
    Process xclip = Process::start({"xclip", "-selection", "clipboard", "-o"});
    xclip.wait(10000);
    return xclip.stdoutText();
}

TEST_F(ControlsInput, CheckBoxesToggleByMouseAndSpaceAndTabSkipsTheDisabledOne)
{
    probe.clickAt("201", 5, 8);
    EXPECT_TRUE(probe.waitFor("check 201 1 1")) << probe.process.stdoutText();
    client.key(XK_space);
    EXPECT_TRUE(probe.waitFor("check 201 1 0")) << probe.process.stdoutText();
    // A double click (away from the first click): a click, then BN_DBLCLICKED for the second
    // press, each toggling.
    probe.clickAt("201", 40, 8);
    probe.clickAt("201", 40, 8);
    EXPECT_TRUE(probe.waitForLast("check 201", "check 201 2 0")) << probe.process.stdoutText();
    EXPECT_TRUE(probe.printed("check 201 1 1"));
    // Tab passes over the disabled check box to the one after it.
    client.key(XK_Tab);
    client.key(XK_space);
    EXPECT_TRUE(probe.waitFor("check 203 1 1")) << probe.process.stdoutText();
    EXPECT_EQ(probe.process.stdoutText().find("check 202"), std::string::npos);
    // The disabled one is drawn in grey: no black in its text, as there is in the others'.
    auto hasBlack = [&](const std::string &id) {
        auto g = probe.geometry(id);
        if (!g) return false;
        for (int y = g->y; y < g->y + g->height; ++y)
            for (int x = g->x + 18; x < g->x + 60; ++x)
                if (client.pixel(x, y) == 0x000000) return true;
        return false;
    };
    EXPECT_TRUE(hasBlack("201"));
    EXPECT_FALSE(hasBlack("202"));
    // A click on the disabled one does nothing either.
    probe.clickAt("202", 5, 8);
    client.key(XK_space);
    EXPECT_TRUE(probe.waitFor("check 203 1 0")) << probe.process.stdoutText();
    EXPECT_EQ(probe.process.stdoutText().find("check 202"), std::string::npos);
}

TEST_F(ControlsInput, EntryFieldTypingSelectionAndTheXClipboard)
{
    probe.clickAt("210", 8, -6);
    client.type("hello world");
    ASSERT_TRUE(probe.waitForLast("text 210", "text 210 hello world")) << probe.process.stdoutText();

    // Shift+arrows select; Ctrl+Ins copies to the X clipboard, where other clients find it.
    selectFirst(5);
    client.key(XK_Insert, {XK_Control_L});
    EXPECT_TRUE(waitUntil([] { return clipboardOutside() == "hello"; }));
    // Shift+Ins pastes at the cursor.
    client.key(XK_End);
    client.key(XK_Insert, {XK_Shift_L});
    EXPECT_TRUE(probe.waitForLast("text 210", "text 210 hello worldhello")) << probe.process.stdoutText();

    // A double click selects a word; Shift+Del cuts it.
    probe.clickAt("210", 9, -6);
    probe.clickAt("210", 9, -6);
    client.key(XK_Delete, {XK_Shift_L});
    EXPECT_TRUE(probe.waitForLast("text 210", "text 210  worldhello")) << probe.process.stdoutText();
    EXPECT_TRUE(waitUntil([] { return clipboardOutside() == "hello"; }));

    // Dragging across the field selects all of it; typing replaces the selection.
    auto g = probe.geometry("210");
    ASSERT_TRUE(g);
    client.movePointer(g->x + 4, g->y + g->height / 2);
    client.buttonDown(1);
    client.movePointer(g->x + g->width / 2, g->y + g->height / 2);
    client.movePointer(g->x + g->width - 3, g->y + g->height / 2);
    client.buttonUp(1);
    client.type("X");
    EXPECT_TRUE(probe.waitForLast("text 210", "text 210 X")) << probe.process.stdoutText();

    // Text another X client put on the clipboard pastes with Ctrl+V.
    const std::string file = std::string(PMX_BIN_DIR) + "/clipboard-text.txt";
    std::ofstream(file) << "from xclip";
    Process owner = Process::start({"xclip", "-selection", "clipboard", "-i", file});
    ASSERT_TRUE(waitUntil([] { return clipboardOutside() == "from xclip"; }));
    client.key(XK_v, {XK_Control_L});
    EXPECT_TRUE(probe.waitForLast("text 210", "text 210 Xfrom xclip")) << probe.process.stdoutText();

    // A read-only field takes no typing, but its text can be selected and copied.
    probe.clickAt("211", 8, -6);
    client.type("abc");
    selectFirst(4);
    client.key(XK_c, {XK_Control_L});
    EXPECT_TRUE(waitUntil([] { return clipboardOutside() == "read"; }));
    EXPECT_EQ(probe.process.stdoutText().find("text 211"), std::string::npos);
}

TEST_F(ControlsInput, EntryFieldCutsAnOverLongEntryAtItsLimit)
{
    probe.clickAt("210", 8, -6);
    client.startBellWatch();
    // PM's default limit is 32 characters: the rest of the typing is refused with a beep.
    client.type("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN");
    EXPECT_TRUE(probe.waitForLast("text 210", "text 210 abcdefghijklmnopqrstuvwxyzABCDEF")) << probe.process.stdoutText();
    EXPECT_TRUE(probe.waitFor("overflow 210"));
    EXPECT_TRUE(client.waitForBell());
    // Pasted text is cut at the limit too.
    selectFirst(4);
    client.key(XK_c, {XK_Control_L});
    client.key(XK_End);
    client.key(XK_BackSpace);
    client.key(XK_BackSpace);
    client.key(XK_v, {XK_Control_L});
    EXPECT_TRUE(probe.waitForLast("text 210", "text 210 abcdefghijklmnopqrstuvwxyzABCDab")) << probe.process.stdoutText();
    // The end of the text stays in view: the last character typed is drawn at the right.
    client.screenshot(std::string(PMX_BIN_DIR) + "/entryfield.png");
}

TEST_F(ControlsInput, ListBoxSelectionByMouseAndKeysWithLnSelect)
{
    probe.clickAt("220", 12, 5);
    EXPECT_TRUE(probe.waitForLast("select 220", "select 220 0 alpha")) << probe.process.stdoutText();
    client.key(XK_Down);
    EXPECT_TRUE(probe.waitForLast("select 220", "select 220 1 bravo")) << probe.process.stdoutText();
    // End selects the last item and scrolls to it.
    client.key(XK_End);
    EXPECT_TRUE(probe.waitForLast("select 220", "select 220 13 November")) << probe.process.stdoutText();
    EXPECT_TRUE(probe.waitFor("scroll 220"));
    client.key(XK_Home);
    EXPECT_TRUE(probe.waitForLast("select 220", "select 220 0 alpha")) << probe.process.stdoutText();
    // A letter goes to the next item starting with it, in either case.
    client.type("c");
    EXPECT_TRUE(probe.waitForLast("select 220", "select 220 2 Charlie")) << probe.process.stdoutText();
    // The scroll bar's down arrow scrolls by one item: the top row is bravo now.
    probe.clickAt("220", -8, -6);
    waitUntil([&] { return probe.last("scroll 220").size() > 0; });
    // Dragging down from the top row selects as the pointer goes.
    auto g = probe.geometry("220");
    ASSERT_TRUE(g);
    client.movePointer(g->x + 12, g->y + 5);
    client.buttonDown(1);
    EXPECT_TRUE(probe.waitForLast("select 220", "select 220 1 bravo")) << probe.process.stdoutText();
    client.movePointer(g->x + 12, g->y + 30);
    client.movePointer(g->x + 12, g->y + 50);
    client.buttonUp(1);
    EXPECT_TRUE(waitUntil([&] { return probe.last("select 220") >= "select 220 3"; })) << probe.process.stdoutText();
    // The mouse wheel scrolls too: two notches down, one up, and the top row is Charlie.
    const size_t scrolls = probe.count("scroll 220");
    g = probe.geometry("220");
    client.movePointer(g->x + 12, g->y + 20);
    for (int button : {5, 5, 4}) {
        client.buttonDown(button);
        client.buttonUp(button);
    }
    EXPECT_TRUE(waitUntil([&] { return probe.count("scroll 220") == scrolls + 3; })) << probe.process.stdoutText();
    probe.clickAt("220", 12, 5);
    EXPECT_TRUE(probe.waitForLast("select 220", "select 220 2 Charlie")) << probe.process.stdoutText();
    // A double click is LN_ENTER.
    probe.clickAt("220", 12, 5);
    probe.clickAt("220", 12, 5);
    EXPECT_TRUE(probe.waitFor("enter 220")) << probe.process.stdoutText();
    EXPECT_EQ(probe.last("select 220"), "select 220 2 Charlie");
}

TEST_F(ControlsInput, ComboBoxesDropDownAndStepByKeys)
{
    const uint32_t colorList = probe.window("231.list");
    ASSERT_NE(colorList, 0u);
    EXPECT_FALSE(client.viewable(colorList));

    // A click on the drop-down list's field drops the list; End in it chooses the last colour.
    probe.clickAt("231", 10, 8);
    EXPECT_TRUE(probe.waitFor("showlist 231"));
    EXPECT_TRUE(waitUntil([&] { return client.viewable(colorList); }));
    client.key(XK_End);
    EXPECT_TRUE(probe.waitForLast("comboselect 231", "comboselect 231 15 Yellow")) << probe.process.stdoutText();
    EXPECT_TRUE(probe.waitForLast("combotext 231", "combotext 231 Yellow"));
    // A click on an item chooses it and closes the list.
    auto lg = client.geometry(colorList);
    ASSERT_TRUE(lg);
    client.click(lg->x + 10, lg->y + 5);
    EXPECT_TRUE(waitUntil([&] { return !client.viewable(colorList); }));
    const std::string chosen = probe.last("comboselect 231");
    EXPECT_NE(chosen, "comboselect 231 15 Yellow") << probe.process.stdoutText();
    // Up and Down step through the list while it is closed.
    client.key(XK_Up);
    EXPECT_TRUE(waitUntil([&] { return probe.last("comboselect 231") < chosen; })) << probe.process.stdoutText();
    client.key(XK_Down);
    EXPECT_TRUE(probe.waitForLast("comboselect 231", chosen)) << probe.process.stdoutText();
    EXPECT_FALSE(client.viewable(colorList));
    // Alt+Down drops it; Enter closes it again.
    client.key(XK_Down, {XK_Alt_L});
    EXPECT_TRUE(waitUntil([&] { return client.viewable(colorList); }));
    client.key(XK_Return);
    EXPECT_TRUE(waitUntil([&] { return !client.viewable(colorList); }));
    EXPECT_TRUE(probe.waitFor("comboenter 231"));
    // A letter chooses the next colour starting with it.
    client.type("d");
    EXPECT_TRUE(probe.waitForLast("combotext 231", "combotext 231 Dark Blue")) << probe.process.stdoutText();

    // The drop-down combo box takes typing in its field, and Down steps its list.
    probe.clickAt("230", 10, 8);
    client.type("Editor");
    EXPECT_TRUE(probe.waitForLast("combotext 230", "combotext 230 Editor")) << probe.process.stdoutText();
    client.key(XK_Down);
    EXPECT_TRUE(probe.waitForLast("comboselect 230", "comboselect 230 0 Clock")) << probe.process.stdoutText();
    EXPECT_TRUE(probe.waitForLast("combotext 230", "combotext 230 Clock"));
    // Its button drops its list.
    probe.clickAt("230", -8, 8);
    EXPECT_TRUE(waitUntil([&] { return client.viewable(probe.window("230.list")); }));
    // The dropped list shows its items on white.
    auto dropped = client.geometry(probe.window("230.list"));
    ASSERT_TRUE(dropped);
    EXPECT_TRUE(waitUntil([&] { return client.pixel(dropped->x + dropped->width / 2, dropped->y + dropped->height - 6) == 0xFFFFFF; }));
    client.screenshot(std::string(PMX_BIN_DIR) + "/combobox.png");
    client.key(XK_Escape);
    EXPECT_TRUE(waitUntil([&] { return !client.viewable(probe.window("230.list")); }));
    // Tab reaches a combo box's field like any other tab stop: from the name field past the
    // read-only field and the list box.
    probe.clickAt("210", 8, -6);
    for (int i = 0; i < 3; ++i) client.key(XK_Tab);
    client.type("z");
    EXPECT_TRUE(probe.waitForLast("combotext 230", "combotext 230 z")) << probe.process.stdoutText();
    // Esc with the list closed cancels the dialog.
    client.key(XK_Escape);
    EXPECT_TRUE(probe.waitFor("result 2"));
}
