// Zevrindo beside other window managers from Debian's packages, each started by the test with its
// default key bindings: the hotkeys a manager holds for itself are named once in a message box,
// and once the modifiers are changed in the settings notebook the hotkeys reach the pager; a manager that keeps windows on the screen (openbox) is found before any window
// moves, said so, and nothing moves; under one that does not, nothing is said about it.
#include "beside_session.h"

#include "program_run.h"
#include "session.h"

#include <X11/keysym.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace wm_test;
using pager_test::PagerProgram;
using pager_test::PagerView;

constexpr uint32_t kCurrent = 0x0000FF; // ColorCurrent "Blue": the desk in view
constexpr uint32_t kDesk = 0x000080;    // ColorNormal "Dark Blue": any other desk

const char* const kNoPaging =
    "The window manager keeps windows on the screen: it cannot be paged by moving windows\n"
    "Zevrindo moves no windows and leaves every window where it is";

std::string heldText(const std::string& keys, bool several)
{
    return "Another program, probably the window manager, holds the hotkey" + std::string(several ? "s " : " ") +
           keys +
           " for itself\n"
           "Choose other hotkey modifiers on the page Keyboard of the settings notebook (Configure in the pager's "
           "menu), or set Hotkey-CONTROL, Hotkey-SHIFT and Hotkey-ALT in the file ZEVRINDO.INI";
}

// The scene's configuration with the hotkey modifiers given (the file's hotkey lines only add).
std::vector<std::string> config(const std::vector<std::string>& hotkeys)
{
    std::vector<std::string> ini;
    for (const std::string& line : pager_test::sceneConfig({"HoldWPS=0"}))
        if (line.rfind("Hotkey-", 0) != 0)
            ini.push_back(line);
    ini.insert(ini.end(), hotkeys.begin(), hotkeys.end());
    return ini;
}

struct Case {
    const char* manager;
    bool clamps;
    const char* heldKeys; // the default hotkeys it holds, as the message names them; "" for none
};

class Paging : public ::testing::Test {
protected:
    Client client;
    std::optional<Manager> manager; // as installed: its default key bindings
    pager_test::XProgram term;
    std::optional<PagerProgram> pager;
    std::optional<PagerView> view;
    uint32_t pagerClient = 0;

    void start(const Case& c)
    {
        manager.emplace(c.manager, Bindings::ManagerDefaults);
        ASSERT_TRUE(manager->waitRunning(client)) << manager->report();
        term = pager_test::startXterm(client, "Paged Term", "40x10+100+100");
        ASSERT_NE(term.window, 0u);
        pager.emplace(config({"Hotkey-CONTROL=1", "Hotkey-ALT=1"}));
    }

    // The pager's client once it is drawn, found below whatever frame the manager gave it.
    bool findPager()
    {
        uint32_t found = 0;
        waitUntil([&] {
            for (uint32_t w : client.findWindows("Zevrindo"))
                if (uint32_t c = pager_test::clientOf(client, w)) found = c;
            return found != 0;
        }, kWait);
        if (!found) return false;
        pagerClient = found;
        view.emplace(client, found);
        return waitUntil([&] { return view->pixel(45, 85) == kCurrent; }, kWait);
    }

    // Chooses the command of the pager's popup menu by its mnemonic; 0 closes the menu with Esc.
    bool command(char mnemonic) { return pager_test::popupCommand(client, *view, mnemonic, kWait); }

    // Answers the box that shows text with its OK button. A click that comes while the manager
    // still takes the box in may go nowhere: the box is answered again while it shows.
    bool answer(const std::string& text)
    {
        for (int attempt = 0; attempt < 3; ++attempt)
            if (startup_test::answerBox(client, text)) return true;
        return false;
    }

    // Clicks the middle of the viewable window named name (a control, by its text).
    bool clickNamed(const std::string& name)
    {
        const uint32_t w = client.waitForWindow(name, kWait);
        auto g = w ? client.geometry(w) : std::nullopt;
        if (!g) return false;
        client.click(g->x + g->width / 2, g->y + g->height / 2);
        return true;
    }

    // The hotkey modifiers set to Ctrl+Shift in the settings notebook, as a user does it: Configure
    // from the popup menu, Alt+PgDn to its last page, Keyboard, a click on Alt and one on Shift,
    // then OK.
    bool modifiersInNotebook()
    {
        if (!command('c')) return false;
        const uint32_t book = client.waitForWindow("Zevrindo Settings", kWait);
        if (!book) return false;
        for (int page = 1; page < 8; ++page)
            client.key(XK_Next, {XK_Alt_L});
        if (!client.waitForWindow("'P' Grabs Focus", kWait)) return false;
        if (!clickNamed("Alt") || !clickNamed("Shift") || !clickNamed("~OK")) return false;
        // The pager puts the settings into force once the notebook has gone; its popup menu
        // opens (and is closed again) only after that.
        return waitUntil([&] { return !client.viewable(book); }, kWait) && command(0);
    }

    void heldHotkeysAreNamedOnceAndOtherModifiersWork(const Case& c);
};

void Paging::heldHotkeysAreNamedOnceAndOtherModifiersWork(const Case& c)
{
    ASSERT_NO_FATAL_FAILURE(start(c));
    const auto termBefore = client.geometry(term.window);
    ASSERT_TRUE(termBefore);
    if (c.clamps) {
        ASSERT_TRUE(answer(kNoPaging)) << pager->process().stderrText();
    }
    const std::string held = heldText(c.heldKeys, std::string(c.heldKeys).find(',') != std::string::npos);
    if (*c.heldKeys) {
        ASSERT_TRUE(answer(held)) << pager->process().stderrText();
    }
    ASSERT_TRUE(findPager()) << pager->process().stderrText();

    // Read again with the same modifiers: nothing is said a second time.
    ASSERT_TRUE(command('l'));
    if (*c.heldKeys && !c.clamps) {
        // A held hotkey typed into the xterm is the manager's alone: it changes its own
        // workspace, and the pager's desk stays. The hotkey that follows, one the manager does
        // not hold, is the pager's: one desk down from the start, and back up.
        auto desktop = [&] {
            auto v = client.propertyCardinals(client.root(), "_NET_CURRENT_DESKTOP");
            return v.empty() ? -1 : static_cast<int>(v[0]);
        };
        client.click(termBefore->x + termBefore->width / 2, termBefore->y + termBefore->height / 2);
        ASSERT_TRUE(waitUntil([&] { return pager_test::focusIn(client, term.window); }, kWait));
        ASSERT_TRUE(client.key(XK_Right, {XK_Control_L, XK_Alt_L}));
        ASSERT_TRUE(waitUntil([&] { return desktop() == 1; }, kWait)) << "the manager did not get its key";
        // Back on the manager's first workspace, where the pager and the xterm show.
        ASSERT_EQ(run({"wmctrl", "-s", "0"}), 0);
        ASSERT_TRUE(waitUntil([&] {
            return desktop() == 0 && client.viewable(pagerClient) && client.viewable(term.window);
        }, kWait));
        client.click(termBefore->x + termBefore->width / 2, termBefore->y + termBefore->height / 2);
        ASSERT_TRUE(waitUntil([&] { return pager_test::focusIn(client, term.window); }, kWait));
        ASSERT_TRUE(client.key(XK_Down, {XK_Control_L, XK_Alt_L}));
        EXPECT_TRUE(waitUntil([&] { return view->pixel(45, 45) == kCurrent && view->pixel(95, 45) == kDesk; }, kWait))
            << "the pager acted on the manager's key";
        ASSERT_TRUE(client.key(XK_Up, {XK_Control_L, XK_Alt_L}));
        ASSERT_TRUE(waitUntil([&] {
            auto g = client.geometry(term.window);
            return view->pixel(45, 85) == kCurrent && g && g->x == termBefore->x && g->y == termBefore->y;
        }, kWait));
        // The pager active again, as through a task bar, for its menu's keys.
        ASSERT_EQ(run({"wmctrl", "-a", "Zevrindo"}), 0);
        ASSERT_TRUE(waitUntil([&] { return pager_test::focusIn(client, topLevelOf(client, pagerClient)); }, kWait));
    }
    // Ctrl+Shift is free in the manager's default bindings.
    ASSERT_TRUE(modifiersInNotebook());
    // Typed into the xterm, as a user works.
    client.click(termBefore->x + termBefore->width / 2, termBefore->y + termBefore->height / 2);
    ASSERT_TRUE(waitUntil([&] { return pager_test::focusIn(client, term.window); }, kWait));
    client.startBellWatch();
    ASSERT_TRUE(client.key(XK_Right, {XK_Control_L, XK_Shift_L}));
    if (c.clamps) {
        // The hotkey arrives and is refused with the program's beep; no window moved.
        bool refused = false;
        while (auto bell = client.waitForBell(kWait))
            if ((refused = bell->pitch == 500)) break;
        EXPECT_TRUE(refused) << "the hotkey did not reach the pager";
        EXPECT_EQ(view->pixel(45, 85), kCurrent);
        // Nor does a drag in the pager send the xterm to the next desk.
        refused = false;
        // The first step passes the motion threshold and tracking begins; the rectangle follows
        // the pointer from there into the middle of the next desk.
        auto [fromX, fromY] = view->rootPoint(10, 110);
        client.movePointer(fromX, fromY);
        client.buttonDown(1);
        for (int step = 1; step <= 13; ++step) {
            auto [x, y] = view->rootPoint(10 + step * 5, 110);
            client.movePointer(x, y);
            if (step == 1) {
                ASSERT_NE(client.waitForWindow("pmx tracking", kWait), 0u) << "the drag never began";
            }
        }
        client.buttonUp(1);
        while (auto bell = client.waitForBell(kWait))
            if ((refused = bell->pitch == 500)) break;
        EXPECT_TRUE(refused) << "the drag was not refused";
        auto termAfter = client.geometry(term.window);
        ASSERT_TRUE(termAfter);
        EXPECT_EQ(termAfter->x, termBefore->x);
        EXPECT_EQ(termAfter->y, termBefore->y);
    } else {
        EXPECT_TRUE(waitUntil([&] {
            return view->pixel(95, 85) == kCurrent && view->pixel(45, 85) == kDesk && view->pixel(145, 85) == kDesk;
        }, kWait))
            << "the hotkey did not change the desk";
    }
    // No box came again, and none about paging where the manager lets windows go.
    EXPECT_TRUE(client.findWindows(held).empty());
    if (!c.clamps) {
        EXPECT_TRUE(client.findWindows(kNoPaging).empty());
    }
    EXPECT_TRUE(pager->process().running());
}

// openbox holds Ctrl+Alt with every arrow for its desktops and keeps a tenth of each window on the
// screen; fluxbox holds Ctrl+Alt with Left and Right and lets windows go anywhere; fvwm3 started
// with no key bindings of its own holds none.
TEST_F(Paging, Openbox)
{
    heldHotkeysAreNamedOnceAndOtherModifiersWork(
        {"openbox", true, "Ctrl+Alt+Left, Ctrl+Alt+Right, Ctrl+Alt+Up, Ctrl+Alt+Down"});
}

TEST_F(Paging, Fluxbox) { heldHotkeysAreNamedOnceAndOtherModifiersWork({"fluxbox", false, "Ctrl+Alt+Left, Ctrl+Alt+Right"}); }

TEST_F(Paging, Fvwm3) { heldHotkeysAreNamedOnceAndOtherModifiersWork({"fvwm3", false, ""}); }

} // namespace
