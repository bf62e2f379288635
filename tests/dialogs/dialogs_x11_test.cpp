// The pager's commands, closing and dialogs for real: Zevrindo with its hook library on a private X
// server beside PM sample programs and an xterm, driven through XTEST like a user: a right click
// opens the popup menu, its mnemonics choose the commands, the notebook's pages and the Window
// Information dialog are worked with the mouse and keys, message boxes are answered with keys,
// and the tests watch the real windows, their pixels, the bell, the process and the
// configuration file.
#include "harness.h"
#include "session.h"

#include <os2.h>

#include "switching/viewrecord.h"

#include <X11/keysym.h>

#include <algorithm>
#include <filesystem>
#include <xcb/xcb.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

using namespace pager_test;
namespace fs = std::filesystem;

constexpr uint32_t kDesk = 0x000080;  // Dark Blue: a desk cell outside the view
constexpr uint32_t kBlack = 0x000000;

// The topmost viewable top-level window for which pick is true, waiting up to timeoutMs; 0 if none.
uint32_t waitForTopLevel(Client& client, const std::function<bool(uint32_t)>& pick, int timeoutMs = 10000)
{
    uint32_t found = 0;
    waitUntil(
        [&] {
            std::vector<uint32_t> stack = rootStack(client);
            for (auto it = stack.rbegin(); it != stack.rend(); ++it)
                if (client.viewable(*it) && pick(*it)) {
                    found = *it;
                    return true;
                }
            return false;
        },
        timeoutMs);
    return found;
}

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The program's beep for a refused action (500 Hz), among the bells rung since startBellWatch;
// the controls' own alarms for keys they refuse may still be on their way and are passed over.
bool refusalBeep(Client& client)
{
    for (;;) {
        auto bell = client.waitForBell();
        if (!bell)
            return false;
        if (bell->pitch == 500)
            return true;
    }
}

// The viewable descendant of top whose PM window id is id (from the _PMX_INFO that every PM
// window publishes), searched depth first; 0 when there is none.
uint32_t findControl(Client& client, uint32_t top, uint32_t id)
{
    xcb_connection_t* c = client.connection();
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr);
    if (!tree)
        return 0;
    std::vector<uint32_t> children(xcb_query_tree_children(tree),
                                   xcb_query_tree_children(tree) + xcb_query_tree_children_length(tree));
    free(tree);
    for (uint32_t w : children) {
        if (!client.viewable(w))
            continue;
        std::vector<uint32_t> info = client.propertyCardinals(w, "_PMX_INFO");
        if (info.size() > 4 && info[4] == id)
            return w;
        if (uint32_t found = findControl(client, w, id))
            return found;
    }
    return 0;
}

// The pixels of a root rectangle, row by row.
std::vector<uint32_t> grab(Client& client, const Geometry& g)
{
    xcb_connection_t* c = client.connection();
    std::vector<uint32_t> out;
    xcb_get_image_reply_t* img = xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, client.root(), static_cast<int16_t>(g.x), static_cast<int16_t>(g.y),
                      static_cast<uint16_t>(g.width), static_cast<uint16_t>(g.height), ~0u),
        nullptr);
    if (!img)
        return out;
    const uint32_t* px = reinterpret_cast<const uint32_t*>(xcb_get_image_data(img));
    out.assign(px, px + g.width * g.height);
    for (uint32_t& p : out)
        p &= 0xFFFFFF;
    free(img);
    return out;
}

// The configuration file's "Key=value" lines after its header, by key.
std::map<std::string, std::string> iniValues(const std::string& text)
{
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t eq = line.find('=');
        if (line.empty() || line[0] == ';' || eq == std::string::npos)
            continue;
        std::string& v = out[line.substr(0, eq)];
        v += (v.empty() ? "" : "|") + line.substr(eq + 1);
    }
    return out;
}

// The scene: Alpha on the top-left desk (in view), Beta on the desk to its right, Gamma on the
// desk below, an xterm on the desk to the right, and the pager (its client 150 by 120).
class Commands : public ::testing::Test {
protected:
    void start(std::vector<std::string> extra = {})
    {
        alpha.emplace(startSample("Alpha", 100, 200, 300, 200));
        beta.emplace(startSample("Beta", 1124, 300, 200, 100));
        gamma.emplace(startSample("Gamma", 300, -468, 200, 100));
        ASSERT_TRUE(alpha->frame && beta->frame && gamma->frame);
        term = startXterm(client, "Cmd Term", "30x8+1300+100");
        ASSERT_NE(term.window, 0u);
        startPager(extra);
    }

    // The pager on a display where no view is recorded (an earlier test's pager may have left
    // one), so that it starts on its start desk.
    void startPager(std::vector<std::string> extra = {})
    {
        static HAB hab = WinInitialize(0);
        ASSERT_NE(hab, 0u);
        PrfWriteProfileData(HINI_USERPROFILE, (PSZ)VIEWPROFILEAPP, (PSZ)VIEWPROFILEKEY, nullptr, 0);
        extra.insert(extra.begin(), "HoldWPS=0");
        pager.emplace(sceneConfig(extra));
        pagerFrame = waitForTopLevel(client, [&](uint32_t w) { return client.name(w) == "Zevrindo"; });
        ASSERT_NE(pagerFrame, 0u);
        clientWindow = sceneClient(client, pagerFrame);
        ASSERT_NE(clientWindow, 0u);
        view.emplace(client, clientWindow);
        ASSERT_TRUE(waitUntil([&] { return view->pixel(0, 100) == kDesk; })) << "the pager never drew";
    }

    // An open menu: a viewable top-level of the PM menu class.
    uint32_t openMenu(int timeoutMs = 10000)
    {
        return waitForTopLevel(client, [&](uint32_t w) { return client.propertyString(w, "_PMX_CLASS") == "#4"; },
                               timeoutMs);
    }

    // A right click in the pager opens the popup menu; the mnemonic chooses its command.
    bool command(char mnemonic)
    {
        auto [x, y] = view->rootPoint(75, 20);
        client.click(x, y, 3);
        uint32_t menu = openMenu();
        if (!menu)
            return false;
        client.type(std::string(1, mnemonic));
        return waitUntil([&] { return !client.viewable(menu); });
    }

    // A message box of the program: titled "Zevrindo" like the pager frame, but not the frame.
    uint32_t messageBox(int timeoutMs = 10000)
    {
        return waitForTopLevel(
            client, [&](uint32_t w) { return w != pagerFrame && client.name(w) == "Zevrindo"; }, timeoutMs);
    }

    // Drags the pager by its title bar by (dx, dy) pixels.
    void dragPager(int dx, int dy)
    {
        auto g = client.geometry(pagerFrame);
        const int x = g->x + g->width / 2, y = g->y + 12;
        client.movePointer(x, y);
        client.buttonDown(1);
        for (int i = 1; i <= 4; ++i)
            client.movePointer(x + dx * i / 4, y + dy * i / 4);
        client.buttonUp(1);
        waitUntil([&] {
            auto now = client.geometry(pagerFrame);
            return now && now->x == g->x + dx && now->y == g->y + dy;
        });
    }

    // Moves the view one desk to the right by a click on that cell in the pager; watched (Alpha
    // unless given) moves from x by a screen width to the left.
    void viewRightDesk()
    {
        const std::vector<uint32_t> windows = {alpha->frame, beta->frame, gamma->frame, term.window};
        std::vector<int> before;
        for (uint32_t w : windows)
            before.push_back(pmRect(client, w)->x);
        auto [x, y] = view->rootPoint(75, 100);
        client.click(x, y);
        for (size_t i = 0; i < windows.size(); ++i)
            ASSERT_TRUE(waitUntil([&] { return pmRect(client, windows[i])->x == before[i] - 1024; }))
                << client.name(windows[i]) << " did not move";
    }

    // Arrow keys typed in Alpha: Down with notHotkey (modifiers short of the hotkey), then Right
    // with hotkey. True when the hooks took the second alone: Beta moved to the left by the pan
    // step (pels), and not up.
    bool onlyTheHotkeyPages(const std::vector<uint32_t>& hotkey, const std::vector<uint32_t>& notHotkey,
                            int step = 1024)
    {
        const Geometry g = *client.geometry(alpha->frame);
        const PmRect at = *pmRect(client, beta->frame);
        client.click(g.x + g.width / 2, g.y + g.height / 2);
        if (!waitUntil([&] { return focusIn(client, alpha->frame); }))
            return false;
        client.key(XK_Down, notHotkey);
        client.key(XK_Right, hotkey);
        if (!waitUntil([&] { return pmRect(client, beta->frame)->x == at.x - step; }))
            return false;
        return pmRect(client, beta->frame)->y == at.y;
    }

    bool ended(int timeoutMs = 10000) { return pager->process().wait(timeoutMs).has_value(); }

    // Save Configuration, then the file's values.
    std::map<std::string, std::string> saved()
    {
        const std::string path = pager->dir() + "/ZEVRINDO.INI";
        const std::string before = fileText(path);
        std::filesystem::remove(path);
        EXPECT_TRUE(command('v'));
        EXPECT_TRUE(waitUntil([&] { return std::filesystem::exists(path) && !iniValues(fileText(path)).empty(); }));
        (void)before;
        return iniValues(fileText(path));
    }

    // The notebook, opened from the popup menu, at its first page.
    bool openNotebook()
    {
        if (!command('c'))
            return false;
        book = client.waitForWindow("Zevrindo Settings");
        return book && waitUntil([&] { return findControl(client, book, 302) != 0; });
    }

    // One control of the open notebook (or of its top page) by id.
    Geometry control(uint32_t id)
    {
        uint32_t w = 0;
        waitUntil([&] { return (w = findControl(client, book, id)) != 0; });
        EXPECT_NE(w, 0u) << "no control " << id;
        return w ? *client.geometry(w) : Geometry{};
    }

    // Clicks at (dx, dy) from the top-left corner of control id (negative: from the right or
    // bottom edge).
    void clickControl(uint32_t id, int dx, int dy)
    {
        Geometry g = control(id);
        client.click(g.x + (dx < 0 ? g.width + dx : dx), g.y + (dy < 0 ? g.height + dy : dy));
    }

    // Turns the notebook to page (from 0) with a click on its tab, the tabs standing one under
    // the other at the right of the notebook, 2 character heights each; waits for the page to
    // show control id.
    bool turnTo(int page, uint32_t id)
    {
        Geometry nb = control(291);
        client.click(nb.x + nb.width - 38, nb.y + 19 + 32 * page);
        return waitUntil([&] { return findControl(client, book, id) != 0; });
    }

    // Drops the list of combo box id with a click on the button beside its field; the list once
    // it shows, 0 if it does not.
    uint32_t dropList(uint32_t id)
    {
        clickControl(id, -6, 6);
        const uint32_t combo = findControl(client, book, id);
        uint32_t list = 0;
        waitUntil([&] { return (list = findControl(client, combo, CBID_LIST)) != 0; });
        return list;
    }

    // Clicks into control id and waits until it has the keyboard focus, so that the keys typed
    // next reach it.
    bool focusControl(uint32_t id, int dx, int dy)
    {
        clickControl(id, dx, dy);
        return waitForFocus(id);
    }

    bool waitForFocus(uint32_t id)
    {
        return waitUntil([&] {
            const uint32_t w = findControl(client, book, id);
            return w && focusIn(client, w);
        });
    }

    // A key for a window once it has the keyboard focus.
    bool keyFor(uint32_t win, uint32_t keysym)
    {
        return waitUntil([&] { return focusIn(client, win); }) && client.key(keysym);
    }

    uint32_t book = 0;

    Client client;
    std::optional<Sample> alpha, beta, gamma;
    XProgram term;
    std::optional<PagerProgram> pager;
    uint32_t pagerFrame = 0, clientWindow = 0;
    std::optional<PagerView> view;
};

TEST_F(Commands, ARightClickOpensThePopupMenuAndItOpensEachDialog)
{
    ASSERT_NO_FATAL_FAILURE(start());
    struct Case {
        char mnemonic;
        const char* title;
    } cases[] = {{'b', "About Zevrindo"}, {'w', "Window Information"}, {'c', "Zevrindo Settings"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_TRUE(command(c.mnemonic));
        uint32_t dialog = client.waitForWindow(c.title);
        ASSERT_NE(dialog, 0u);
        if (c.mnemonic == 'b') {
            // The About box's icon stands below its title bar (20 pels under the border).
            uint32_t icon = 0;
            ASSERT_TRUE(waitUntil([&] { return (icon = findControl(client, dialog, 0xFFFF)) != 0; }));
            EXPECT_GE(client.geometry(icon)->y, client.geometry(dialog)->y + 20 + 2) << "the icon overlaps the title bar";
        }
        ASSERT_TRUE(keyFor(dialog, XK_Escape));
        EXPECT_TRUE(waitUntil([&] { return !client.viewable(dialog); }));
    }
    EXPECT_TRUE(pager->process().running());
}

// With the pager in the bottom-right corner of the screen, each dialog it opens (placed from the
// pager's corner) is moved back inside the screen, whole.
TEST_F(Commands, DialogsOpenWhollyOnTheScreenWithThePagerInTheCorner)
{
    ASSERT_NO_FATAL_FAILURE(start({"Pager_X=860", "Pager_Y=4"}));
    for (const auto& [mnemonic, title] :
         {std::pair{'b', "About Zevrindo"}, {'w', "Window Information"}, {'c', "Zevrindo Settings"}}) {
        SCOPED_TRACE(title);
        ASSERT_TRUE(command(mnemonic));
        const uint32_t dialog = client.waitForWindow(title);
        ASSERT_NE(dialog, 0u);
        const Geometry g = *client.geometry(dialog);
        EXPECT_TRUE(g.x >= 0 && g.y >= 0 && g.x + g.width <= 1024 && g.y + g.height <= g.screenHeight)
            << "at " << g.x << "," << g.y << " " << g.width << "x" << g.height;
        ASSERT_TRUE(keyFor(dialog, XK_Escape));
        EXPECT_TRUE(waitUntil([&] { return !client.viewable(dialog); }));
    }
}

TEST_F(Commands, ClosingAsksOnlyAfterThePagerMovedCancelKeepsItRunningAndYesWritesTheFile)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // Unmoved and unchanged, it closes without a question.
    ASSERT_TRUE(command('q'));
    ASSERT_TRUE(ended());
    EXPECT_EQ(messageBox(300), 0u);

    ASSERT_NO_FATAL_FAILURE(startPager());
    dragPager(-100, 40);
    const PmRect moved = *pmRect(client, pagerFrame);
    ASSERT_EQ(moved.x, 600);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first close" : "second close");
        ASSERT_TRUE(command('q'));
        uint32_t box = messageBox();
        ASSERT_NE(box, 0u) << "no save question";
        ASSERT_TRUE(keyFor(box, XK_Escape));  // Cancel
        ASSERT_TRUE(waitUntil([&] { return !client.viewable(box); }));
        EXPECT_FALSE(ended(300)) << "Cancel ended the pager";
        EXPECT_TRUE(client.viewable(pagerFrame));
    }
    ASSERT_TRUE(command('q'));
    const uint32_t question = messageBox();
    ASSERT_NE(question, 0u);
    ASSERT_TRUE(keyFor(question, XK_Return));  // Yes, the default button
    ASSERT_TRUE(ended());
    const std::string ini = fileText(pager->dir() + "/ZEVRINDO.INI");
    EXPECT_NE(ini.find("\r\nPager_X=600\r\nPager_Y=" + std::to_string(moved.y) + "\r\n"), std::string::npos) << ini;
}

TEST_F(Commands, QuitFromAnotherDeskRecoversEveryWindowOnlyWithRecoverOnShutdown)
{
    ASSERT_NO_FATAL_FAILURE(start());
    pager.reset();
    // Recovery first, so that the second round starts from the same places.
    for (int recover : {1, 0}) {
        SCOPED_TRACE("RecoverOnShutdown=" + std::to_string(recover));
        ASSERT_NO_FATAL_FAILURE(startPager({"RecoverOnShutdown=" + std::to_string(recover)}));
        ASSERT_NO_FATAL_FAILURE(viewRightDesk());
        const std::vector<uint32_t> windows = {alpha->frame, beta->frame, gamma->frame, term.window};
        std::vector<PmRect> before;
        for (uint32_t w : windows)
            before.push_back(*pmRect(client, w));
        ASSERT_TRUE(command('q'));
        ASSERT_TRUE(ended());
        if (recover) {
            EXPECT_TRUE(waitUntil([&] { return pmRect(client, alpha->frame)->x == 100; }));
            EXPECT_EQ(pmRect(client, beta->frame)->x, 100);
            EXPECT_EQ(pmRect(client, gamma->frame)->y, 300);
            EXPECT_EQ(client.geometry(term.window)->x, 1300 - 1024);
        } else {
            for (size_t i = 0; i < windows.size(); ++i)
                EXPECT_TRUE(pmRect(client, windows[i]) == before[i]) << client.name(windows[i]) << " moved";
        }
    }
}

TEST_F(Commands, RecoverWindowsGathersPmAndXWindowsFromEveryDesk)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(command('r'));
    EXPECT_TRUE(waitUntil([&] { return pmRect(client, beta->frame)->x == 100; }));
    EXPECT_TRUE(waitUntil([&] { return pmRect(client, gamma->frame)->y == 300; }));
    EXPECT_TRUE(waitUntil([&] { return client.geometry(term.window)->x == 1300 - 1024; }));
    EXPECT_EQ(pmRect(client, alpha->frame)->x, 100);
    EXPECT_TRUE(pager->process().running());
}

}  // namespace

namespace {

constexpr int kPriorityPage = 1, kDisplayPage = 2, kStickyPage = 3, kColorsPage = 4, kPanningPage = 6,
              kKeyboardPage = 7;

// The frame's children by their PM class; the attached title bar is "#9".
std::vector<std::string> frameClasses(Client& client, uint32_t frame)
{
    std::vector<std::string> classes;
    xcb_connection_t* c = client.connection();
    if (xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, frame), nullptr)) {
        xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i)
            classes.push_back(client.propertyString(children[i], "_PMX_CLASS"));
        free(tree);
    }
    return classes;
}

bool hasTitleBar(Client& client, uint32_t frame)
{
    auto classes = frameClasses(client, frame);
    return std::find(classes.begin(), classes.end(), "#9") != classes.end();
}

// Each page worked the way a user would, then OK: the file saved afterwards differs from the one
// saved before exactly by what was changed, so every control was written back and nothing else.
TEST_F(Commands, NotebookOkWritesEveryControlBack)
{
    // ColorDivider names no colour of the list (its index is Red's, by its prefix): its combo box
    // has no selection, and OK keeps the colour.
    ASSERT_NO_FATAL_FAILURE(start({"X-EdgeScroll=50", "Priority=0", "RepositionMouse=1", "ClickActivate=1",
                                   "ShowTitlebar=1", "Hotkey-SHIFT=0", "ColorDivider=Reddish"}));
    const std::map<std::string, std::string> before = saved();
    ASSERT_TRUE(openNotebook());

    // Page 1: a spin button stepped by its up arrow, another by the Up key; a check box toggled
    // with the mouse, the next one (reached with Tab) with Space.
    clickControl(302, -5, 3);
    ASSERT_TRUE(focusControl(303, 4, 6));
    client.key(XK_Up);
    ASSERT_TRUE(focusControl(309, 5, 5));
    client.key(XK_Tab);
    ASSERT_TRUE(waitForFocus(310));
    client.key(XK_space);
    // Text that is no entry of the spin button's array leaves its value as it was.
    ASSERT_TRUE(focusControl(305, 4, 6));
    client.type("77");

    // Page 2: the priority arm dragged to the right end; the field beside it follows only once the
    // arm comes to rest.
    ASSERT_TRUE(turnTo(kPriorityPage, 356));
    const Geometry slider = control(356), field = control(355);
    // The field as shown once the page has painted it: until then the screen may still show the
    // page before. Painted, it has the dialog's grey round its sunken frame, a white inside and
    // its number.
    std::vector<uint32_t> shown;
    ASSERT_TRUE(waitUntil([&] {
        shown = grab(client, field);
        return shown.size() > static_cast<size_t>(field.width) + 1 && shown[0] == 0xCCCCCCu &&
               shown[static_cast<size_t>(field.width) + 1] == 0x808080u &&
               std::find(shown.begin(), shown.end(), 0xFFFFFFu) != shown.end() &&
               std::count(shown.begin(), shown.end(), kBlack) > 0;
    }));
    client.movePointer(slider.x + 5, slider.y + slider.height / 2);
    client.buttonDown(1);
    const std::vector<uint32_t> armAtHome = grab(client, slider);
    for (int x = slider.x + 10; x <= slider.x + slider.width + 20; x += 10)
        client.movePointer(x, slider.y + slider.height / 2);
    EXPECT_TRUE(waitUntil([&] { return grab(client, slider) != armAtHome; })) << "the arm does not follow";
    EXPECT_EQ(grab(client, field), shown) << "the field changed while the arm was dragged";
    client.buttonUp(1);
    EXPECT_TRUE(waitUntil([&] { return grab(client, field) != shown; })) << "the field did not follow";

    // An over-long WPS name is cut at the field's limit and again at 29 characters.
    ASSERT_TRUE(focusControl(353, 4, 4));
    client.key(XK_End);
    client.type("abcdefghijklmnopqrstuvwxyzabcdefghijklmn");

    // Page 3: "Show Titlebar et al" unchecked.
    ASSERT_TRUE(turnTo(kDisplayPage, 403));
    clickControl(403, 5, 5);

    // Page 4: a title typed and added; Delete with nothing selected beeps; an item chosen from the
    // dropped list and deleted; a window's title taken from the window list with "^".
    ASSERT_TRUE(turnTo(kStickyPage, 452));
    ASSERT_TRUE(focusControl(452, 10, 6));
    client.type("Zeta");
    clickControl(453, 10, 5);
    ASSERT_TRUE(focusControl(452, 10, 6));
    client.key(XK_End);
    for (int i = 0; i < 4; ++i)
        client.key(XK_BackSpace);
    client.type("Cmd Term");
    clickControl(453, 10, 5);
    client.startBellWatch();
    clickControl(454, 10, 5);
    EXPECT_TRUE(refusalBeep(client)) << "Delete with nothing selected did not beep";
    const uint32_t stickyList = dropList(452);
    ASSERT_NE(stickyList, 0u) << "the list does not drop";
    client.click(client.geometry(stickyList)->x + 20, client.geometry(stickyList)->y + 8);  // "Cmd Term"
    ASSERT_TRUE(waitUntil([&] { return !client.viewable(stickyList); }));
    clickControl(454, 10, 5);
    const Geometry windowList = control(455);
    client.click(windowList.x + 20, windowList.y + 8 + 16 * 3);  // "Alpha", the fourth window
    clickControl(456, 5, 5);

    // Page 5: a colour chosen from the dropped list of a drop-down list.
    ASSERT_TRUE(turnTo(kColorsPage, 501));
    const uint32_t colorList = dropList(501);
    ASSERT_NE(colorList, 0u) << "the list does not drop";
    ASSERT_TRUE(waitForFocus(501));
    client.key(XK_Home);  // "Black", the first name in sorted order
    client.key(XK_Return);
    ASSERT_TRUE(waitUntil([&] { return !client.viewable(colorList); }));

    // Page 7: the X pan step raised by its arrow; the pixels beside it follow.
    ASSERT_TRUE(turnTo(kPanningPage, 607));
    const Geometry pixelsField = control(609);
    const std::vector<uint32_t> pixelsShown = grab(client, pixelsField);
    clickControl(607, -5, 3);
    EXPECT_TRUE(waitUntil([&] { return grab(client, pixelsField) != pixelsShown; })) << "609 did not follow";

    // Page 8: Shift added to the hotkey.
    ASSERT_TRUE(turnTo(kKeyboardPage, 653));
    clickControl(653, 5, 5);

    ASSERT_TRUE(hasTitleBar(client, pagerFrame));
    clickControl(DID_OK, 10, 5);
    ASSERT_TRUE(waitUntil([&] { return !client.viewable(book); }));
    EXPECT_TRUE(waitUntil([&] { return !hasTitleBar(client, pagerFrame); }))
        << "the title bar stays attached after the notebook closed";

    std::map<std::string, std::string> want = before;
    want["X-Desktops"] = "4";
    want["Y-Desktops"] = "4";
    want["RepositionMouse"] = "0";
    want["ClickActivate"] = "0";
    want["Priority"] = "31";
    want["ShowTitlebar"] = "0";
    want["X-EdgeScroll"] = "51";
    want["Hotkey-SHIFT"] = "1";
    want["WPSName"] = "Desktopabcdefghijklmnopqrstuv";
    want["Sticky"] = "Alpha|Sticky|Zeta";
    want["ColorNormal"] = "Black";
    const std::map<std::string, std::string> after = saved();
    for (const auto& [key, value] : want)
        EXPECT_EQ(after.count(key) ? after.at(key) : "(missing)", value) << key;
    EXPECT_EQ(after.size(), want.size());
    // In force at once: the hooks' new hotkey (Ctrl+Alt alone pages no more) and the pan step of
    // 51 percent of the screen's width.
    EXPECT_TRUE(onlyTheHotkeyPages({XK_Control_L, XK_Shift_L, XK_Alt_L}, {XK_Control_L, XK_Alt_L}, 1024 * 51 / 100));
}

// Cancel leaves the settings as they were, but what the notebook's closing puts into force is
// done again: the lookup of the held WPS window, which is missing, and its warning; the frame
// controls as they were; the hooks' parameters.
TEST_F(Commands, NotebookCancelChangesNothingButPutsTheSettingsIntoForceAgain)
{
    ASSERT_NO_FATAL_FAILURE(start());
    pager.reset();
    pagerFrame = 0;  // its X id may come again
    PrfWriteProfileData(HINI_USERPROFILE, (PSZ)VIEWPROFILEAPP, (PSZ)VIEWPROFILEKEY, nullptr, 0);
    pager.emplace(sceneConfig({"HoldWPS=1", "WPSName=No Such Desktop"}));
    uint32_t box = messageBox();
    ASSERT_NE(box, 0u) << "no WPS warning at start-up";
    ASSERT_TRUE(keyFor(box, XK_Return));
    ASSERT_TRUE(waitUntil([&] { return !client.viewable(box); }));
    pagerFrame = waitForTopLevel(client, [&](uint32_t w) { return client.name(w) == "Zevrindo"; });
    clientWindow = sceneClient(client, pagerFrame);
    view.emplace(client, clientWindow);
    ASSERT_TRUE(waitUntil([&] { return view->pixel(0, 100) == kDesk; }));
    const std::map<std::string, std::string> before = saved();

    ASSERT_TRUE(openNotebook());
    clickControl(302, -5, 3);
    clickControl(309, 5, 5);
    ASSERT_TRUE(turnTo(kDisplayPage, 403));
    clickControl(403, 5, 5);  // "Show Titlebar et al" unchecked
    clickControl(DID_CANCEL, 10, 5);
    ASSERT_TRUE(waitUntil([&] { return !client.viewable(book); }));
    box = messageBox();
    ASSERT_NE(box, 0u) << "no WPS warning after Cancel";
    ASSERT_TRUE(keyFor(box, XK_Return));
    ASSERT_TRUE(waitUntil([&] { return !client.viewable(box); }));
    EXPECT_EQ(saved(), before);
    // What was in force stays so: the title bar attached, and the hooks, given their parameters
    // again, paging with Ctrl+Alt only.
    EXPECT_TRUE(hasTitleBar(client, pagerFrame)) << "the title bar went with Cancel";
    EXPECT_TRUE(onlyTheHotkeyPages({XK_Control_L, XK_Alt_L}, {XK_Control_L}));
}

}  // namespace

namespace {

// The number of pixels of colour in a rectangle of window win (relative to its top-left).
int countIn(Client& client, uint32_t win, int x, int y, int w, int h, uint32_t colour)
{
    auto g = client.geometry(win);
    if (!g)
        return -1;
    const std::vector<uint32_t> px = grab(client, Geometry{g->x + x, g->y + y, w, h, g->screenHeight});
    return static_cast<int>(std::count(px.begin(), px.end(), colour));
}

// A check box shows its mark: black pels inside the box at its left end.
bool showsMark(Client& client, uint32_t box)
{
    auto g = client.geometry(box);
    return g && countIn(client, box, 3, g->height / 2 - 4, 9, 9, kBlack) > 0;
}

// Black text (not the halftone of a disabled control) right of the box, or anywhere in a field.
bool showsBlack(Client& client, uint32_t win, int from = 0)
{
    auto g = client.geometry(win);
    return g && countIn(client, win, from, 0, g->width - from, g->height, kBlack) > 0;
}

// Painted over everything that any other client drew on the screen there (coverOnScreen).
constexpr uint32_t kCover = 0xFF00FF;

// Drawn at all: a window whose pixels have not come yet shows what was on the screen before it,
// black where nothing was, the cover where a page before it was painted over.
bool drawn(Client& client, uint32_t win)
{
    auto g = client.geometry(win);
    return g && countIn(client, win, 0, 0, g->width, g->height, kBlack) < g->width * g->height &&
           countIn(client, win, 0, 0, g->width, g->height, kCover) == 0;
}

// Paints the cover over win and the windows inside it, as any X client may: what its program
// shows there afterwards has been drawn since. Windows have no background of their own, so a
// page mapped over another shows the one before until its own pixels come.
void coverOnScreen(Client& client, uint32_t win)
{
    xcb_connection_t* c = client.connection();
    auto g = client.geometry(win);
    if (!g)
        return;
    const xcb_gcontext_t gc = xcb_generate_id(c);
    const uint32_t values[] = {kCover, XCB_SUBWINDOW_MODE_INCLUDE_INFERIORS};
    xcb_create_gc(c, gc, win, XCB_GC_FOREGROUND | XCB_GC_SUBWINDOW_MODE, values);
    const xcb_rectangle_t all{0, 0, static_cast<uint16_t>(g->width), static_cast<uint16_t>(g->height)};
    xcb_poly_fill_rectangle(c, win, gc, 1, &all);
    xcb_free_gc(c, gc);
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // drawn before we go on
}

enum Look { Checked, Unchecked, Disabled, Text, Shown };

struct PageProbe {
    int page;
    uint32_t tabControl;  // shows once the page is on top
    std::vector<std::pair<uint32_t, Look>> controls;
};

// Every page and the Window Information dialog as they are drawn, checked by probes of the
// controls that matter: the check marks and the disabled "Show Window Text" as the settings say,
// the fields that show numbers, and every control inside the page, clear of the tabs. The first
// page is compared with the picture kept in golden/misc1.ppm. Each picture is also written to
// screens/ beside the test binary.
TEST_F(Commands, NotebookPagesAndWindowInformationAsDrawn)
{
    ASSERT_NO_FATAL_FAILURE(start({"RepositionMouse=1", "ClickActivate=0", "Priority=5", "RecoverOnShutdown=1",
                                   "SwitchToFocus=0", "ShowWindows=0", "ShowWindowText=1", "ShowTitlebar=1",
                                   "StartMinimized=0", "PanAtTop=1", "PanAtBottom=0", "WrapAround=1",
                                   "Hotkey-CONTROL=1", "Hotkey-SHIFT=0", "Hotkey-ALT=1"}));
    const fs::path screens = fs::path(pmx::testing::programPath("x")).parent_path() / "screens";
    fs::create_directories(screens);
    ASSERT_TRUE(openNotebook());
    const PageProbe pages[] = {
        {0, 302, {{302, Text}, {305, Text}, {307, Text}, {308, Text}, {309, Checked}, {310, Unchecked}}},
        {1, 352, {{352, Unchecked}, {353, Shown}, {355, Text}, {356, Shown}, {358, Checked}, {360, Unchecked}}},
        {2, 402, {{402, Unchecked}, {403, Checked}, {406, Shown}, {407, Text}, {408, Unchecked}, {409, Disabled},
                  {410, Text}}},
        {3, 452, {{452, Shown}, {453, Text}, {454, Text}, {455, Shown}, {456, Text}}},
        {4, 501, {{501, Shown}, {502, Shown}, {503, Shown}}},
        {5, 551, {{551, Shown}, {552, Shown}, {553, Shown}}},
        {6, 602, {{602, Checked}, {603, Unchecked}, {606, Checked}, {607, Text}, {609, Text}, {610, Text}}},
        {7, 652, {{652, Checked}, {653, Unchecked}, {654, Checked}, {655, Checked}}},
    };
    const Geometry nb = control(291);
    const int tabsLeft = nb.x + nb.width - 78;
    for (const PageProbe& p : pages) {
        SCOPED_TRACE("page " + std::to_string(p.page + 1));
        if (p.page > 0) {
            // The page on top until now: its dialog window (4102 is the first page's).
            const uint32_t before = findControl(client, book, 4102 + p.page - 1);
            ASSERT_NE(before, 0u);
            coverOnScreen(client, before);
        }
        ASSERT_TRUE(turnTo(p.page, p.tabControl));
        for (const auto& [id, look] : p.controls) {
            SCOPED_TRACE("control " + std::to_string(id));
            const uint32_t w = findControl(client, book, id);
            ASSERT_NE(w, 0u);
            const Geometry g = *client.geometry(w);
            EXPECT_TRUE(g.x >= nb.x && g.x + g.width <= tabsLeft && g.y >= nb.y && g.y + g.height <= nb.y + nb.height)
                << "outside the page at " << g.x << "," << g.y << " " << g.width << "x" << g.height;
            switch (look) {
            case Checked: EXPECT_TRUE(waitUntil([&] { return drawn(client, w) && showsMark(client, w); })); break;
            case Unchecked:
                ASSERT_TRUE(waitUntil([&] { return drawn(client, w); }));
                EXPECT_FALSE(showsMark(client, w));
                break;
            case Disabled:
                ASSERT_TRUE(waitUntil([&] { return drawn(client, w); }));
                EXPECT_FALSE(showsBlack(client, w, 16)) << "drawn as enabled";
                break;
            case Text:
                EXPECT_TRUE(waitUntil([&] { return drawn(client, w) && showsBlack(client, w); })) << "shows no text";
                break;
            case Shown:
                EXPECT_GT(g.width * g.height, 0);
                EXPECT_TRUE(waitUntil([&] { return drawn(client, w); }));
                break;
            }
        }
        client.screenshot((screens / ("notebook-page" + std::to_string(p.page + 1) + ".png")).string());
        if (p.page == 0) {
            std::ostringstream ppm;
            const uint32_t pageWindow = findControl(client, book, 4102);
            ASSERT_NE(pageWindow, 0u);
            const Geometry bg = *client.geometry(pageWindow);
            ppm << "P6\n" << bg.width << " " << bg.height << "\n255\n";
            for (uint32_t px : grab(client, bg))
                ppm << char(px >> 16) << char(px >> 8) << char(px);
            const std::string want = fileText(std::string(DIALOGS_GOLDEN) + "/misc1.ppm");
            if (want != ppm.str()) {
                std::ofstream((screens / "misc1.ppm").string(), std::ios::binary) << ppm.str();
                ADD_FAILURE() << "the first page differs from golden/misc1.ppm; see " << (screens / "misc1.ppm");
            }
        }
    }
    clickControl(DID_CANCEL, 10, 5);
    ASSERT_TRUE(waitUntil([&] { return !client.viewable(book); }));

    ASSERT_TRUE(command('w'));
    const uint32_t info = client.waitForWindow("Window Information");
    ASSERT_NE(info, 0u);
    for (uint32_t id : {251u, 252u, 255u, 254u, 1u, 2u}) {
        uint32_t w = 0;
        ASSERT_TRUE(waitUntil([&] { return (w = findControl(client, info, id)) != 0; })) << id;
        EXPECT_TRUE(waitUntil([&] { return showsBlack(client, w); })) << "control " << id << " shows no text";
    }
    const uint32_t list = findControl(client, info, 253);
    ASSERT_NE(list, 0u);
    const Geometry lg = *client.geometry(list), ig = *client.geometry(info);
    EXPECT_TRUE(lg.y > ig.y + 20 && lg.y + lg.height < ig.y + ig.height) << "the list overlaps the title bar";
    client.screenshot((screens / "window-information.png").string());
    ASSERT_TRUE(keyFor(info, XK_Escape));
}

}  // namespace

namespace {

// The Window Information dialog, its list of the tracked windows (topmost first: the xterm,
// Gamma, Beta, Alpha as they were started, then whatever the test added), and its kind field.
class WindowInformation : public Commands {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(start()); }

    bool open()
    {
        if (!command('w'))
            return false;
        info = client.waitForWindow("Window Information");
        if (!info || !waitUntil([&] { return findControl(client, info, 253) != 0; })) return false;
        // Drawn: the list's white shows at its bottom (a window is black until its pixels come).
        const uint32_t list = findControl(client, info, 253);
        return waitUntil([&] {
            auto g = client.geometry(list);
            return g && countIn(client, list, 4, g->height - 8, 40, 4, 0xFFFFFF) > 0;
        });
    }

    Geometry item(uint32_t id)
    {
        uint32_t w = 0;
        waitUntil([&] { return (w = findControl(client, info, id)) != 0; });
        return w ? *client.geometry(w) : Geometry{};
    }

    void press(uint32_t id)
    {
        Geometry g = item(id);
        client.click(g.x + g.width / 2, g.y + g.height / 2);
    }

    // Selects list line i with a click.
    void select(int line)
    {
        Geometry list = item(253);
        client.click(list.x + 30, list.y + 8 + 16 * line);
    }

    // The pixels of the kind field once they stay the same for a moment.
    std::vector<uint32_t> kindShown()
    {
        const Geometry g = item(256);
        std::vector<uint32_t> last = grab(client, g);
        waitUntil([&] {
            std::vector<uint32_t> now = grab(client, g);
            const bool same = now == last;
            last = now;
            return same && std::count(now.begin(), now.end(), kBlack) > 0;
        });
        return last;
    }

    uint32_t info = 0;
};

constexpr int kAlphaLine = 3, kBetaLine = 2;

TEST_F(WindowInformation, StickyTwiceLeavesTheKindAndStickyWithOkKeepsTheWindowStill)
{
    ASSERT_TRUE(open());
    // The list shows a line per tracked window: the four of the scene, and nothing below them.
    const uint32_t list = findControl(client, info, 253);
    auto inked = [&](int line) { return countIn(client, list, 20, 2 + 16 * line, 100, 12, kBlack) > 0; };
    waitUntil([&] { return inked(0) && inked(3) && !inked(4); });
    for (int line = 0; line < 5; ++line)
        EXPECT_EQ(inked(line), line < 4) << "line " << line;

    // Beta: Sticky twice, which changes nothing; Alpha: Sticky once. Then OK and a desk change.
    select(kBetaLine);
    const std::vector<uint32_t> normal = kindShown();
    press(255);
    EXPECT_TRUE(waitUntil([&] { return kindShown() != normal; })) << "the kind did not change";
    press(255);
    EXPECT_TRUE(waitUntil([&] { return kindShown() == normal; })) << "Sticky twice is not Normal again";
    select(kAlphaLine);
    press(255);
    press(DID_OK);
    ASSERT_TRUE(waitUntil([&] { return !client.viewable(info); }));

    const PmRect alphaAt = *pmRect(client, alpha->frame), betaAt = *pmRect(client, beta->frame);
    auto [x, y] = view->rootPoint(75, 100);
    client.click(x, y);
    ASSERT_TRUE(waitUntil([&] { return pmRect(client, beta->frame)->x == betaAt.x - 1024; }));
    EXPECT_TRUE(pmRect(client, alpha->frame) == alphaAt) << "the window made sticky moved";
}

TEST_F(WindowInformation, MinimizedAndSpecialWindowsAreNamedAndStickyOnThemBeeps)
{
    // A minimized frame with its icon title, there before the pager starts: the newest windows,
    // so the first two lines of the list.
    pager.reset();
    pagerFrame = 0;
    Sample mini = startSample("Mini", 400, 400, 200, 100, {"--minimized"});
    ASSERT_NE(mini.frame, 0u);
    ASSERT_TRUE(waitUntil([&] { return pmRect(client, mini.frame)->cx < 100; }));
    ASSERT_NO_FATAL_FAILURE(startPager());
    ASSERT_TRUE(open());
    // One line is the minimized frame, the other its icon title: the kind field names each, once
    // the click has selected it.
    std::set<std::string> left = {"Minimized", "Special"};
    for (int line : {0, 1}) {
        SCOPED_TRACE("line " + std::to_string(line));
        select(line);
        std::string kind;
        EXPECT_TRUE(waitUntil([&] { return left.count(kind = client.name(findControl(client, info, 256))) > 0; }))
            << "the kind shown is \"" << kind << "\"";
        left.erase(kind);
        kindShown();
        client.startBellWatch();
        press(255);
        EXPECT_TRUE(refusalBeep(client)) << "no beep";
    }
    press(DID_CANCEL);
    EXPECT_TRUE(waitUntil([&] { return !client.viewable(info); }));
}

TEST_F(WindowInformation, RecoverBringsOneWindowBackWhileTheDialogStaysOpen)
{
    ASSERT_NO_FATAL_FAILURE(viewRightDesk());
    const PmRect betaAt = *pmRect(client, beta->frame);
    ASSERT_TRUE(open());
    select(kAlphaLine);
    press(254);
    EXPECT_TRUE(waitUntil([&] { return pmRect(client, alpha->frame)->x == 100; })) << "Alpha was not recovered";
    EXPECT_TRUE(client.viewable(info));
    EXPECT_TRUE(pmRect(client, beta->frame) == betaAt) << "another window moved";
    press(DID_CANCEL);
    EXPECT_TRUE(waitUntil([&] { return !client.viewable(info); }));
}

}  // namespace

namespace {

// Load Configuration reads the file again and puts it into force at once: a ShowTitlebar that
// differs detaches the title bar; the view stays where it is.
TEST_F(Commands, LoadConfigurationPutsTheFileIntoForce)
{
    ASSERT_NO_FATAL_FAILURE(start({"ShowTitlebar=1"}));
    ASSERT_NO_FATAL_FAILURE(viewRightDesk());
    const PmRect alphaAt = *pmRect(client, alpha->frame);
    ASSERT_TRUE(hasTitleBar(client, pagerFrame));
    {
        std::ofstream out(pager->dir() + "/ZEVRINDO.INI", std::ios::binary | std::ios::app);
        out << "ShowTitlebar=0\r\n";
    }
    ASSERT_TRUE(command('l'));
    EXPECT_TRUE(waitUntil([&] { return !hasTitleBar(client, pagerFrame); })) << "the title bar stays";
    EXPECT_TRUE(pmRect(client, alpha->frame) == alphaAt) << "the view changed";
}

}  // namespace
