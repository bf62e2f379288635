// The pager's commands, closing and dialogs for real: Zevrindo with its hook library on a private X
// server beside PM sample programs and an xterm, driven through XTEST like a user: a right click
// opens the popup menu, its mnemonics choose the commands, message boxes and dialogs are answered
// with keys, and the tests watch the real windows, the process and the configuration file.
#include "harness.h"
#include "session.h"

#include <os2.h>

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <fstream>
#include <sstream>

namespace {

using namespace pager_test;

constexpr uint32_t kDesk = 0x000080;  // Dark Blue: a desk cell outside the view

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

    void startPager(std::vector<std::string> extra = {})
    {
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

    // Moves the view one desk to the right by a click on that cell in the pager.
    void viewRightDesk()
    {
        const int before = pmRect(client, alpha->frame)->x;
        auto [x, y] = view->rootPoint(75, 100);
        client.click(x, y);
        ASSERT_TRUE(waitUntil([&] { return pmRect(client, alpha->frame)->x == before - 1024; }));
    }

    bool ended(int timeoutMs = 10000) { return pager->process().wait(timeoutMs).has_value(); }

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
        client.key(XK_Escape);
        EXPECT_TRUE(waitUntil([&] { return !client.viewable(dialog); }));
    }
    EXPECT_TRUE(pager->process().running());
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
        client.key(XK_Escape);  // Cancel
        ASSERT_TRUE(waitUntil([&] { return !client.viewable(box); }));
        EXPECT_FALSE(ended(300)) << "Cancel ended the pager";
        EXPECT_TRUE(client.viewable(pagerFrame));
    }
    ASSERT_TRUE(command('q'));
    ASSERT_NE(messageBox(), 0u);
    client.key(XK_Return);  // Yes, the default button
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
