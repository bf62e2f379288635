// The menu control against a real X server: a pop-up menu loaded from a compiled template,
// opened with WinPopupMenu and driven through XTEST like a user; the item messages; and an
// item a program adds to a frame's system menu.
#define INCL_WIN
#include <os2.h>

#include "harness.h"
#include "menu_ids.h"

#include <X11/keysym.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace pmx::testing;

namespace {

// The parameters are kept raw because their meaning depends on the message: mp2 is a menu handle
// in WM_INITMENU but a source and pointer flag in WM_COMMAND.
struct Logged {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1, mp2;
};

std::vector<Logged> &messages()
{
    // Created on first use and shared by the whole process, since a window procedure has no access
    // to the fixture. SetUp, and tests that loop over cases, must clear it.
    static std::vector<Logged> list;
    return list;
}

// Records what menus tell their owner (and, for frames, what reaches the client).
MRESULT EXPENTRY recordingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITMENU:
    case WM_MENUSELECT:
    case WM_MENUEND:
    case WM_COMMAND:
    case WM_SYSCOMMAND:
        messages().push_back({hwnd, msg, mp1, mp2});
        // Commands end here, so the log is their only effect. The menu notifications go on to the
        // default procedure, which supplies the usual reply.
        if (msg == WM_COMMAND || msg == WM_SYSCOMMAND) return nullptr;
        break;
    default:
        break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

HAB anchor()
{
    // The lambda runs on the first call only, so all tests share one anchor, one queue and one
    // registration of the class.
    static HAB hab = [] {
        HAB h = WinInitialize(0);
        WinCreateMsgQueue(h, 0);
        WinRegisterClass(h, const_cast<PSZ>("MenuOwner"), recordingProc, 0, 0);
        return h;
    }();
    return hab;
}

// Menu messages report failure as a negative SHORT, while SHORT1FROMMR yields an unsigned value.
// Without the cast 0xFFFF would compare as 65535 and never equal -1.
SHORT shortOf(MRESULT mr) { return static_cast<SHORT>(SHORT1FROMMR(mr)); }

class Menus : public ::testing::Test {
protected:
    void SetUp() override
    {
        hab = anchor();
        // Cleared before the owner exists, so the log holds everything from its creation onwards.
        messages().clear();
        owner = WinCreateWindow(HWND_DESKTOP, const_cast<PSZ>("MenuOwner"), const_cast<PSZ>("menu owner"), WS_VISIBLE,
                                0, 0, 120, 80, NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
        ASSERT_NE(owner, NULLHANDLE);
        // The menu is loaded from the template but not shown; open() does that. Its owner is the
        // recording window, which is how its notifications reach the log.
        menu = WinLoadMenu(owner, NULLHANDLE, ID_POPUP);
        ASSERT_NE(menu, NULLHANDLE);
    }

    void TearDown() override
    {
        WinDestroyWindow(owner);
        // Handles what the destruction left in the queue, so that it is not dispatched in the
        // middle of the next test.
        pump();
    }

    void pump()
    {
        // No window or message filter is set, so every queued message is dispatched. WinPeekMsg
        // does not block, and the loop ends once the queue is empty.
        QMSG q;
        while (WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &q);
    }

    // Waits for cond while this thread's messages are handled.
    bool waitFor(const std::function<bool()> &cond)
    {
        // Messages are pumped before each look at the condition, because the windows belong to
        // this thread and react only when it dispatches.
        return waitUntil([&] {
            pump();
            return cond();
        });
    }

    std::vector<Logged> logged(ULONG msg) const
    {
        // Copies the entries, so a result stays valid when the log grows or is cleared.
        std::vector<Logged> out;
        for (const Logged &l : messages())
            if (l.msg == msg) out.push_back(l);
        return out;
    }

    // Opens the menu with the PM point (x, y) and waits until it is on the screen.
    std::optional<Geometry> open(LONG x, LONG y, ULONG fs = PU_MOUSEBUTTON1 | PU_KEYBOARD, LONG idItem = 0)
    {
        // An empty result means either that the call was refused or that the menu did not become
        // visible in time. On success the geometry is the one on the X server, not the one PM
        // reports.
        if (!WinPopupMenu(HWND_DESKTOP, owner, menu, x, y, idItem, fs)) return std::nullopt;
        if (!waitFor([&] { return client.viewable(menu); })) return std::nullopt;
        return client.geometry(menu);
    }

    HWND submenuOf(HWND m, USHORT id)
    {
        MENUITEM mi{};
        // FALSE keeps the search to this menu and out of its pull-downs. NULLHANDLE comes back
        // when the item is not found.
        if (!WinSendMsg(m, MM_QUERYITEM, MPFROM2SHORT(id, FALSE), MPFROMP(&mi))) return NULLHANDLE;
        return mi.hwndSubMenu;
    }

    // The centre of an item of a shown menu window, in X root coordinates.
    std::pair<int, int> itemCentre(HWND m, USHORT id)
    {
        RECTL r{};
        EXPECT_TRUE(WinSendMsg(m, MM_QUERYITEMRECT, MPFROM2SHORT(id, FALSE), MPFROMP(&r)));
        auto g = client.geometry(m);
        EXPECT_TRUE(g);
        // ASSERT_TRUE returns without a value and cannot be used in a function that has one, so
        // the failure is recorded above and a dummy point is returned.
        if (!g) return {0, 0};
        // PM measures upwards from the bottom row of the window, X downwards from the top of the
        // screen. With g->y 100, height 200 and an item from 0 to 20, pmY is 10 and the result 100
        // + 200 - 1 - 10 = 289.
        const int pmY = (r.yBottom + r.yTop) / 2;
        return {g->x + (r.xLeft + r.xRight) / 2, g->y + g->height - 1 - pmY};
    }

    // Waits for the command that a choice posts, and for the menu to be gone again.
    std::optional<Logged> waitForCommand()
    {
        if (!waitFor([&] { return !logged(WM_COMMAND).empty(); })) return std::nullopt;
        // A menu that stays open is a failure, but the command is still returned so that the
        // caller can check it. Only the fixture's pop-up is watched, not its pull-downs.
        EXPECT_TRUE(waitUntil([&] { return !client.viewable(menu); }));
        return logged(WM_COMMAND).front();
    }

    HAB hab = 0;
    HWND owner = 0;
    HWND menu = 0;
    Client client;
};

} // namespace

TEST_F(Menus, OpensAtThePointAndAClickOnAnItemPostsItsCommand)
{
    auto g = open(300, 400);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->x, 300);
    // The point given is the menu's bottom left corner, so the menu grows upwards and to the right
    // of it.
    EXPECT_EQ(g->pmY(), 400);
    // Stops the test on an empty log, where front() below would be undefined.
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().front().msg, static_cast<ULONG>(WM_INITMENU)) << "WM_INITMENU comes before anything else";
    EXPECT_EQ(SHORT1FROMMP(messages().front().mp1), ID_POPUP);
    EXPECT_EQ(HWNDFROMMP(messages().front().mp2), menu);

    auto [x, y] = itemCentre(menu, IDM_SECOND);
    client.click(x, y);
    auto cmd = waitForCommand();
    ASSERT_TRUE(cmd);
    EXPECT_EQ(cmd->hwnd, owner);
    EXPECT_EQ(SHORT1FROMMP(cmd->mp1), IDM_SECOND);
    EXPECT_EQ(SHORT1FROMMP(cmd->mp2), CMDSRC_MENU);
    EXPECT_EQ(SHORT2FROMMP(cmd->mp2), TRUE) << "chosen with the pointer";
    // Merely highlighting an item also sends WM_MENUSELECT, so the loop looks for one entry that
    // has the right id, the posting flag in the high half of mp1, and this menu's handle.
    bool posted = false;
    for (const Logged &l : logged(WM_MENUSELECT))
        posted |= SHORT1FROMMP(l.mp1) == IDM_SECOND && SHORT2FROMMP(l.mp1) == TRUE && HWNDFROMMP(l.mp2) == menu;
    EXPECT_TRUE(posted) << "WM_MENUSELECT with fPost for the chosen item";
    // No pull-down was opened, so exactly one menu ends.
    ASSERT_EQ(logged(WM_MENUEND).size(), 1u);
    EXPECT_EQ(HWNDFROMMP(logged(WM_MENUEND)[0].mp2), menu);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE) << "the pointer is free again";
}

TEST_F(Menus, AClickOnADisabledItemChoosesNothingAndTheMenuStaysOpen)
{
    ASSERT_TRUE(open(200, 200));
    auto [dx, dy] = itemCentre(menu, IDM_DISABLED);
    client.click(dx, dy);
    // The click has been handled once the highlight has moved onto the disabled item.
    ASSERT_TRUE(waitFor([&] {
        return WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(IDM_DISABLED, FALSE), MPFROMSHORT(MIA_HILITED));
    }));
    EXPECT_TRUE(logged(WM_COMMAND).empty());
    EXPECT_TRUE(client.viewable(menu));
    // A working click on an enabled item shows that the menu still takes input after the refused
    // one, and closes it.
    auto [x, y] = itemCentre(menu, IDM_FIRST);
    client.click(x, y);
    auto cmd = waitForCommand();
    ASSERT_TRUE(cmd);
    EXPECT_EQ(SHORT1FROMMP(cmd->mp1), IDM_FIRST);
}

TEST_F(Menus, PlacementFollowsThePositionAndConstrainFlags)
{
    struct Case {
        const char *what;
        LONG x, y;
        ULONG fs;
        bool constrained;
    } cases[] = {
        {"plain point", 250, 300, PU_KEYBOARD, false},
        {"off the top right, kept on screen", 1000, 740, PU_HCONSTRAIN | PU_VCONSTRAIN | PU_KEYBOARD, true},
        {"off the top right, left there", 1000, 740, PU_KEYBOARD, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto g = open(c.x, c.y, c.fs);
        ASSERT_TRUE(g);
        if (c.constrained) {
            // The test screen is 1024 by 768. A menu 150 wide and 200 high is pushed back to x 874
            // and PM y 568, so that its edges touch the right and top of the screen.
            EXPECT_EQ(g->x, 1024 - g->width);
            EXPECT_EQ(g->pmY(), 768 - g->height);
        } else {
            EXPECT_EQ(g->x, c.x);
            EXPECT_EQ(g->pmY(), c.y);
        }
        client.key(XK_Escape);
        // The same menu window is opened again in the next case, so it must be gone first;
        // otherwise open() could take the old position for the new one.
        ASSERT_TRUE(waitFor([&] { return !client.viewable(menu); }));
    }

    // PU_POSITIONONITEM puts the item under the point; PU_SELECTITEM highlights it.
    ASSERT_TRUE(open(400, 300, PU_POSITIONONITEM | PU_SELECTITEM | PU_KEYBOARD, IDM_CHECKED));
    auto [x, y] = itemCentre(menu, IDM_CHECKED);
    // 767 - y turns the X row back into a PM row: 467 becomes 300. Two pixels of play allow for
    // halving the item's height.
    EXPECT_NEAR(767 - y, 300, 2);
    RECTL r{};
    WinSendMsg(menu, MM_QUERYITEMRECT, MPFROM2SHORT(IDM_CHECKED, FALSE), MPFROMP(&r));
    auto g = client.geometry(menu);
    ASSERT_TRUE(g);
    // Horizontally the point need only lie within the item. The right edge of a PM rectangle is
    // exclusive, hence the strict comparison.
    EXPECT_GE(400, g->x + r.xLeft);
    EXPECT_LT(400, g->x + r.xRight);
    EXPECT_TRUE(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(IDM_CHECKED, FALSE), MPFROMSHORT(MIA_HILITED)));
    EXPECT_EQ(shortOf(WinSendMsg(menu, MM_QUERYSELITEMID, MPFROM2SHORT(0, FALSE), nullptr)), IDM_CHECKED);
    (void)x;
}

TEST_F(Menus, EscapeOrAClickOutsideDismissesWithoutACommand)
{
    struct Case {
        const char *what;
        std::function<void(Client &)> act;
    } cases[] = {
        {"Esc", [](Client &c) { c.key(XK_Escape); }},
        {"click outside", [](Client &c) { c.click(900, 60); }},
        {"button 3 outside", [](Client &c) { c.click(20, 700, 3); }},
        {"mnemonic of a disabled item, then Esc",
         [](Client &c) {
             // The letter belongs to a disabled item, so it must not post a command; Esc then ends
             // the menu as in the first case.
             c.type("a");
             c.key(XK_Escape);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the WM_MENUEND of the case before would satisfy the wait below at once.
        messages().clear();
        ASSERT_TRUE(open(300, 300));
        c.act(client);
        ASSERT_TRUE(waitFor([&] { return !logged(WM_MENUEND).empty(); }));
        EXPECT_TRUE(waitUntil([&] { return !client.viewable(menu); }));
        // A command could still be waiting in the queue after the menu has ended. Dispatching it
        // now makes the check for an empty log mean something.
        pump();
        EXPECT_TRUE(logged(WM_COMMAND).empty());
        EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
    }
}

TEST_F(Menus, KeyboardChoosesItems)
{
    // The rows rest on the template's order. Five times Down passes First, Second, Disabled,
    // Checked and More: separators are skipped, disabled items are not. Right then opens the
    // pull-down with its first item highlighted, which Enter chooses. After Esc the highlight is
    // still on More, so one Down reaches Quit.
    struct Case {
        const char *what;
        std::vector<uint32_t> keys; // keysyms, in order
        USHORT expected;
    } cases[] = {
        {"Down, Enter", {XK_Down, XK_Return}, IDM_FIRST},
        {"Down twice skips the separator", {XK_Down, XK_Down, XK_Return}, IDM_SECOND},
        {"Up wraps to the last item", {XK_Up, XK_Return}, IDM_QUIT},
        {"mnemonic", {XK_s}, IDM_SECOND},
        {"mnemonic of a pull-down, then of its item", {XK_r, XK_i}, IDM_INNER},
        {"Right opens the highlighted pull-down",
         {XK_Down, XK_Down, XK_Down, XK_Down, XK_Down, XK_Right, XK_Return},
         IDM_INNER},
        {"Esc closes only the pull-down", {XK_r, XK_Escape, XK_Down, XK_Return}, IDM_QUIT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        messages().clear();
        ASSERT_TRUE(open(300, 300));
        // The keys go out without a pause; the menu works through them in order while
        // waitForCommand pumps.
        for (uint32_t k : c.keys) client.key(k);
        auto cmd = waitForCommand();
        ASSERT_TRUE(cmd);
        EXPECT_EQ(SHORT1FROMMP(cmd->mp1), c.expected);
        EXPECT_EQ(SHORT2FROMMP(cmd->mp2), FALSE) << "chosen with the keyboard";
        EXPECT_EQ(logged(WM_COMMAND).size(), 1u);
        // waitForCommand has seen only the pop-up disappear, so the pull-down is checked
        // separately.
        EXPECT_FALSE(client.viewable(submenuOf(menu, IDM_MORE)));
    }
}

TEST_F(Menus, OpenedWithTheButtonDownItChoosesWhereTheButtonIsReleased)
{
    struct Case {
        const char *what;
        bool releaseOnItem;
    } cases[] = {{"released on an item", true}, {"dragged over the menu and released outside", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        messages().clear();
        // PM point (280, 280) is X row 487. It lies left of and below the corner at (300, 300), so
        // the button goes down outside the menu.
        client.movePointer(280, 767 - 280);
        client.buttonDown(3); // X button 3, the right one, is PM button 2
        // PU_MOUSEBUTTON2DOWN tells the menu that the button is already held, so the coming
        // release counts as the choice.
        auto g = open(300, 300, PU_MOUSEBUTTON2DOWN | PU_MOUSEBUTTON2 | PU_KEYBOARD);
        ASSERT_TRUE(g);
        auto [x, y] = itemCentre(menu, IDM_CHECKED);
        client.movePointer(x, y);
        // The button may be released only after the menu has seen the pointer on the item. In the
        // second case this also proves that the drag really crossed the menu before leaving it.
        ASSERT_TRUE(waitFor([&] {
            return WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(IDM_CHECKED, FALSE), MPFROMSHORT(MIA_HILITED));
        }));
        // The highlight was on an item a moment ago; releasing out here must not choose it.
        if (!c.releaseOnItem) client.movePointer(900, 100);
        client.buttonUp(3);
        ASSERT_TRUE(waitFor([&] { return !logged(WM_MENUEND).empty(); }));
        EXPECT_TRUE(waitUntil([&] { return !client.viewable(menu); }));
        pump();
        if (c.releaseOnItem) {
            ASSERT_EQ(logged(WM_COMMAND).size(), 1u);
            EXPECT_EQ(SHORT1FROMMP(logged(WM_COMMAND)[0].mp1), IDM_CHECKED);
        } else {
            EXPECT_TRUE(logged(WM_COMMAND).empty());
        }
    }
}

TEST_F(Menus, PointingAtAPullDownItemOpensItAndAClickInsideChooses)
{
    ASSERT_TRUE(open(300, 300));
    // The handle is known before the pull-down is ever shown, which lets the test wait for that
    // very window.
    const HWND more = submenuOf(menu, IDM_MORE);
    ASSERT_NE(more, NULLHANDLE);
    auto [mx, my] = itemCentre(menu, IDM_MORE);
    client.movePointer(mx, my);
    // Pointing alone must open the pull-down, as no button has been pressed yet.
    ASSERT_TRUE(waitFor([&] { return client.viewable(more); }));
    bool initialised = false;
    // The pop-up has sent its own WM_INITMENU, so the entry is picked by the item's id together
    // with the pull-down's handle.
    for (const Logged &l : logged(WM_INITMENU))
        initialised |= SHORT1FROMMP(l.mp1) == IDM_MORE && HWNDFROMMP(l.mp2) == more;
    EXPECT_TRUE(initialised) << "WM_INITMENU for the pull-down";
    auto pull = client.geometry(more);
    auto pop = client.geometry(menu);
    ASSERT_TRUE(pull && pop);
    // The allowance of 4 lets the pull-down overlap the border of its parent by up to four pixels.
    EXPECT_GE(pull->x, pop->x + pop->width - 4) << "it opens beside its menu";

    auto [x, y] = itemCentre(more, IDM_INNER);
    client.movePointer(x, y); // the way a hand moves there, along the pull-down
    client.click(x, y);
    auto cmd = waitForCommand();
    ASSERT_TRUE(cmd);
    EXPECT_EQ(SHORT1FROMMP(cmd->mp1), IDM_INNER);
    EXPECT_TRUE(waitUntil([&] { return !client.viewable(more); }));
    EXPECT_EQ(logged(WM_MENUEND).size(), 2u) << "one for the pull-down, one for the pop-up";
}

TEST_F(Menus, TheOpenMenuIsDrawnWithItsHighlightAndGreyBackground)
{
    auto g = open(300, 300, PU_SELECTITEM | PU_KEYBOARD, IDM_SECOND);
    ASSERT_TRUE(g);
    // Reads one pixel, two columns in from the item's left edge and halfway up, with the same turn
    // from PM to X rows as itemCentre. It uses the geometry taken at opening, so the menu must not
    // move.
    auto sample = [&](USHORT id) {
        RECTL r{};
        WinSendMsg(menu, MM_QUERYITEMRECT, MPFROM2SHORT(id, FALSE), MPFROMP(&r));
        // The check-mark column, left of the text: only the background shows there.
        return client.pixel(g->x + r.xLeft + 2, g->y + g->height - 1 - (r.yBottom + r.yTop) / 2);
    };
    // Being visible does not mean being painted, so the first sample is repeated until the
    // highlight colour shows. The second item can then be read once.
    EXPECT_TRUE(waitUntil([&] { return sample(IDM_SECOND) == 0x000080u; })) << std::hex << sample(IDM_SECOND);
    EXPECT_EQ(sample(IDM_FIRST), 0xCCCCCCu);
    client.key(XK_Down);
    // Both colours are awaited together: moving the highlight must paint the new item and also
    // restore the old one.
    EXPECT_TRUE(waitFor([&] { return sample(IDM_DISABLED) == 0x000080u && sample(IDM_SECOND) == 0xCCCCCCu; }));
}

TEST_F(Menus, ItemMessagesRoundTrip)
{
    // Menus under HWND_OBJECT are never shown, so this test covers the item list without any
    // display. A null template gives an empty menu.
    HWND m = WinCreateMenu(HWND_OBJECT, nullptr);
    ASSERT_NE(m, NULLHANDLE);
    HWND sub = WinCreateMenu(HWND_OBJECT, nullptr);
    ASSERT_NE(sub, NULLHANDLE);
    auto insert = [](HWND into, SHORT pos, USHORT style, USHORT attr, USHORT id, HWND submenu, const char *text) {
        // The members are position, style, attributes, id, pull-down and item handle. The message
        // returns the position the item was given, which is the value compared below.
        MENUITEM mi{pos, style, attr, id, submenu, 0};
        return shortOf(WinSendMsg(into, MM_INSERTITEM, MPFROMP(&mi), MPFROMP(text)));
    };
    // Traced through: 11 goes to 0 and 12 to 1, then 10 is put in front at 0 and moves both up.
    // The separator therefore gets 3 and the pull-down item 4, which leaves the order 10, 11, 12,
    // 0, 20.
    struct Insert {
        SHORT pos;
        USHORT style, attr, id;
        bool withSub;
        const char *text;
        SHORT expected;
    } inserts[] = {
        {MIT_END, MIS_TEXT, 0, 11, false, "Eleven", 0},
        {MIT_END, MIS_TEXT, 0, 12, false, "Twelve", 1},
        {0, MIS_TEXT, 0, 10, false, "Ten", 0},
        {MIT_END, MIS_SEPARATOR, 0, 0, false, nullptr, 3},
        {MIT_END, MIS_TEXT | MIS_SUBMENU, MIA_CHECKED, 20, true, "Sub", 4},
    };
    // Item 21 exists only in the pull-down. The lookups further down use it to tell a search of
    // one menu from a search that includes pull-downs.
    EXPECT_EQ(insert(sub, MIT_END, MIS_TEXT, 0, 21, 0, "Inner"), 0);
    for (const Insert &i : inserts)
        EXPECT_EQ(insert(m, i.pos, i.style, i.attr, i.id, i.withSub ? sub : 0, i.text), i.expected) << i.id;

    EXPECT_EQ(shortOf(WinSendMsg(m, MM_QUERYITEMCOUNT, nullptr, nullptr)), 5);
    const SHORT order[] = {10, 11, 12, 0, 20};
    for (SHORT pos = 0; pos < 5; ++pos)
        EXPECT_EQ(shortOf(WinSendMsg(m, MM_ITEMIDFROMPOSITION, MPFROMSHORT(pos), nullptr)), order[pos]);
    // Five items occupy positions 0 to 4, so 5 is the first one past the end.
    EXPECT_EQ(shortOf(WinSendMsg(m, MM_ITEMIDFROMPOSITION, MPFROMSHORT(5), nullptr)), MID_ERROR);

    // The pager's way to its pull-down: the item at position 0, then that item.
    MENUITEM mi{};
    ASSERT_TRUE(WinSendMsg(m, MM_QUERYITEM, MPFROM2SHORT(20, FALSE), MPFROMP(&mi)));
    EXPECT_EQ(mi.iPosition, 4);
    EXPECT_TRUE(mi.afStyle & MIS_SUBMENU);
    EXPECT_EQ(mi.afAttribute, MIA_CHECKED);
    EXPECT_EQ(mi.id, 20);
    EXPECT_EQ(mi.hwndSubMenu, sub);
    // Inserting the item also made the outer menu the owner of the pull-down.
    EXPECT_EQ(WinQueryWindow(sub, QW_OWNER), m);
    // With FALSE the nested item is not found; with TRUE it is, and the position reported is the
    // one inside the pull-down.
    EXPECT_FALSE(WinSendMsg(m, MM_QUERYITEM, MPFROM2SHORT(21, FALSE), MPFROMP(&mi)));
    ASSERT_TRUE(WinSendMsg(m, MM_QUERYITEM, MPFROM2SHORT(21, TRUE), MPFROMP(&mi)));
    EXPECT_EQ(mi.iPosition, 0);
    EXPECT_EQ(shortOf(WinSendMsg(m, MM_ITEMPOSITIONFROMID, MPFROM2SHORT(12, FALSE), nullptr)), 2);
    EXPECT_EQ(shortOf(WinSendMsg(m, MM_ITEMPOSITIONFROMID, MPFROM2SHORT(21, TRUE), nullptr)), 0);
    EXPECT_EQ(shortOf(WinSendMsg(m, MM_ITEMPOSITIONFROMID, MPFROM2SHORT(99, TRUE), nullptr)), MIT_NONE);

    char text[64];
    // The length returned leaves out the terminating null: 6 for "Eleven".
    EXPECT_EQ(shortOf(WinSendMsg(m, MM_QUERYITEMTEXT, MPFROM2SHORT(11, sizeof text), MPFROMP(text))), 6);
    EXPECT_STREQ(text, "Eleven");
    EXPECT_TRUE(WinSetMenuItemText(m, 21, "~Changed"));
    // The mnemonic mark counts as a character, so "~Changed" has 8.
    EXPECT_EQ(shortOf(WinSendMsg(m, MM_QUERYITEMTEXTLENGTH, MPFROMSHORT(21), nullptr)), 8);
    // A buffer of 4 holds three characters and the null, so the text is cut to "~Ch" and still
    // terminated.
    EXPECT_EQ(shortOf(WinSendMsg(m, MM_QUERYITEMTEXT, MPFROM2SHORT(21, 4), MPFROMP(text))), 3);
    EXPECT_STREQ(text, "~Ch");

    EXPECT_TRUE(WinEnableMenuItem(m, 12, FALSE));
    EXPECT_FALSE(WinIsMenuItemEnabled(m, 12));
    // Two attributes are asked for and only the one that is set comes back, so the result is a
    // mask and not a plain yes or no.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(m, MM_QUERYITEMATTR, MPFROM2SHORT(12, FALSE),
                                      MPFROMSHORT(MIA_DISABLED | MIA_CHECKED))),
              MIA_DISABLED);
    EXPECT_TRUE(WinCheckMenuItem(m, 21, TRUE));
    EXPECT_TRUE(WinIsMenuItemChecked(m, 21));

    // Remove keeps a pull-down alive; delete destroys it.
    EXPECT_EQ(shortOf(WinSendMsg(m, MM_REMOVEITEM, MPFROM2SHORT(20, FALSE), nullptr)), 4);
    EXPECT_TRUE(WinIsWindow(hab, sub));
    // Putting the surviving pull-down back at 1 gives 10, 20, 11, 12 and the separator. Deleting
    // 20 then returns the four items left.
    EXPECT_EQ(insert(m, 1, MIS_TEXT | MIS_SUBMENU, 0, 20, sub, "Again"), 1);
    EXPECT_EQ(shortOf(WinSendMsg(m, MM_DELETEITEM, MPFROM2SHORT(20, FALSE), nullptr)), 4);
    EXPECT_FALSE(WinIsWindow(hab, sub));
    // The list is now 10, 12 and the separator, which is why the count is 3 and position 1 holds
    // 12.
    EXPECT_EQ(shortOf(WinSendMsg(m, MM_DELETEITEM, MPFROM2SHORT(11, FALSE), nullptr)), 3);
    EXPECT_EQ(shortOf(WinSendMsg(m, MM_ITEMIDFROMPOSITION, MPFROMSHORT(1), nullptr)), 12);
    WinDestroyWindow(m);
}

TEST_F(Menus, AnItemAddedToAFramesSystemMenuReachesTheClientAndSystemItemsReachTheFrame)
{
    // The client is given the recording class, so commands the frame hands on end up in the log.
    // The frame itself has its own window procedure.
    ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_SIZEBORDER;
    HWND hwndClient = 0;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, const_cast<PSZ>("MenuOwner"),
                                    const_cast<PSZ>("system menu frame"), 0, NULLHANDLE, 0, &hwndClient);
    ASSERT_NE(frame, NULLHANDLE);
    ASSERT_NE(hwndClient, NULLHANDLE);
    WinSetWindowPos(frame, HWND_TOP, 100, 300, 320, 200, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);

    // What the pager does at creation: the pull-down behind the item at position 0, extended at its end.
    const HWND sys = WinWindowFromID(frame, FID_SYSMENU);
    ASSERT_NE(sys, NULLHANDLE);
    // The id of the button's item is asked for by position instead of being assumed, since only
    // the place is given.
    const USHORT first = SHORT1FROMMR(WinSendMsg(sys, MM_ITEMIDFROMPOSITION, MPFROMSHORT(0), nullptr));
    MENUITEM mi{};
    ASSERT_TRUE(WinSendMsg(sys, MM_QUERYITEM, MPFROM2SHORT(first, FALSE), MPFROMP(&mi)));
    const HWND pull = mi.hwndSubMenu;
    ASSERT_NE(pull, NULLHANDLE);
    MENUITEM sep{MIT_END, MIS_SEPARATOR, 0, 0, 0, 0};
    MENUITEM about{MIT_END, MIS_TEXT, 0, 1001, 0, 0};
    WinSendMsg(pull, MM_INSERTITEM, MPFROMP(&sep), nullptr);
    // A result above 0 rules out both an error, which is negative, and an item that landed in
    // front of the system's own entries.
    EXPECT_GT(shortOf(WinSendMsg(pull, MM_INSERTITEM, MPFROMP(&about), MPFROMP("A~bout Zevrindo..."))), 0);

    // Opens the pull-down by a click in the middle of the button. Position and click are both in X
    // coordinates, so no row needs turning.
    auto drop = [&] {
        auto button = client.geometry(sys);
        if (!button) return false;
        client.click(button->x + button->width / 2, button->y + button->height / 2);
        return waitFor([&] { return client.viewable(pull); });
    };
    // The frame has only just been shown; the button must be on the screen before drop() can ask
    // where it is.
    ASSERT_TRUE(waitFor([&] { return client.viewable(sys); }));
    ASSERT_TRUE(drop());
    auto pg = client.geometry(pull);
    auto bg = client.geometry(sys);
    ASSERT_TRUE(pg && bg);
    EXPECT_EQ(pg->x, bg->x) << "the pull-down drops from the system-menu button";
    // X rows grow downwards, so the top of the pull-down equals the row just below the button.
    EXPECT_EQ(pg->y, bg->y + bg->height);

    auto [x, y] = itemCentre(pull, 1001);
    client.click(x, y);
    ASSERT_TRUE(waitFor([&] { return !logged(WM_COMMAND).empty(); }));
    const Logged cmd = logged(WM_COMMAND).front();
    EXPECT_EQ(cmd.hwnd, hwndClient);
    EXPECT_EQ(SHORT1FROMMP(cmd.mp1), 1001);
    EXPECT_EQ(SHORT1FROMMP(cmd.mp2), CMDSRC_MENU);
    // The wait is on this pull-down because waitForCommand looks at the fixture's pop-up, which
    // was never opened here.
    EXPECT_TRUE(waitUntil([&] { return !client.viewable(pull); }));

    // From the keyboard: menu mode started on the button drops the pull-down; a mnemonic chooses.
    messages().clear();
    // TRUE asks for the pull-down to be shown at once, FALSE says that this is no return to an
    // earlier menu mode.
    WinSendMsg(sys, MM_STARTMENUMODE, MPFROM2SHORT(TRUE, FALSE), nullptr);
    ASSERT_TRUE(waitFor([&] { return client.viewable(pull); }));
    client.type("b");
    ASSERT_TRUE(waitFor([&] { return !logged(WM_COMMAND).empty(); }));
    EXPECT_EQ(logged(WM_COMMAND).front().hwnd, hwndClient);
    EXPECT_EQ(SHORT1FROMMP(logged(WM_COMMAND).front().mp1), 1001);
    EXPECT_EQ(SHORT2FROMMP(logged(WM_COMMAND).front().mp2), FALSE);
    EXPECT_TRUE(waitUntil([&] { return !client.viewable(pull); }));

    // A system item goes to the frame as WM_SYSCOMMAND, which acts on it.
    ASSERT_TRUE(drop());
    auto [mx, my] = itemCentre(pull, SC_MINIMIZE);
    client.click(mx, my);
    // The minimized flag on the frame proves that the command arrived and was carried out; the log
    // could not show it, as it does not record the frame's own messages.
    EXPECT_TRUE(waitFor([&] {
        SWP swp;
        return WinQueryWindowPos(frame, &swp) && (swp.fl & SWP_MINIMIZE);
    }));
    // The one entry is the keyboard choice from before, as the log has not been cleared since.
    // Minimizing must not add a WM_COMMAND.
    EXPECT_EQ(logged(WM_COMMAND).size(), 1u);
    WinDestroyWindow(frame);
}

TEST_F(Menus, AMenuLoadedForAFrameIsItsActionBar)
{
    ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER;
    HWND hwndClient = 0;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, const_cast<PSZ>("MenuOwner"),
                                    const_cast<PSZ>("action bar frame"), 0, NULLHANDLE, 0, &hwndClient);
    ASSERT_NE(frame, NULLHANDLE);
    const HWND bar = WinLoadMenu(frame, NULLHANDLE, ID_POPUP);
    ASSERT_NE(bar, NULLHANDLE);
    EXPECT_EQ(WinWindowFromID(frame, FID_MENU), bar);
    EXPECT_EQ(WinQueryWindow(bar, QW_PARENT), frame);
    // The menu was attached after the frame was created, so the frame must be told to format
    // itself again with FCF_MENU before the bar gets its place.
    WinSendMsg(frame, WM_UPDATEFRAME, MPFROMLONG(fcf | FCF_MENU), nullptr);
    WinSetWindowPos(frame, HWND_TOP, 200, 200, 400, 250, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);
    ASSERT_TRUE(waitFor([&] { return client.viewable(bar); }));

    struct Case {
        const char *what;
        USHORT barItem;  // clicked on the bar
        USHORT pullItem; // then clicked in its pull-down (0: none)
        USHORT expected;
    } cases[] = {
        {"a command on the bar", IDM_SECOND, 0, IDM_SECOND},
        {"an item of a pull-down", IDM_MORE, IDM_INNER, IDM_INNER},
    };
    // Both cases use this handle. In the first the pull-down never opens, so waiting for it to be
    // hidden succeeds at once.
    const HWND more = submenuOf(bar, IDM_MORE);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs an empty log, since the first entry found is taken as its result.
        messages().clear();
        auto [bx, by] = itemCentre(bar, c.barItem);
        client.click(bx, by);
        if (c.pullItem) {
            ASSERT_TRUE(waitFor([&] { return client.viewable(more); }));
            auto pg = client.geometry(more);
            auto bg = client.geometry(bar);
            ASSERT_TRUE(pg && bg);
            EXPECT_EQ(pg->y, bg->y + bg->height) << "it drops below the bar";
            auto [x, y] = itemCentre(more, c.pullItem);
            // The pointer is moved onto the item before the click, so the menu follows it from the
            // bar into the pull-down.
            client.movePointer(x, y);
            client.click(x, y);
        }
        ASSERT_TRUE(waitFor([&] { return !logged(WM_COMMAND).empty(); }));
        EXPECT_EQ(logged(WM_COMMAND).front().hwnd, hwndClient) << "the frame passes it to its client";
        EXPECT_EQ(SHORT1FROMMP(logged(WM_COMMAND).front().mp1), c.expected);
        EXPECT_TRUE(waitUntil([&] { return !client.viewable(more); }));
        // After every choice the menu must have given up the pointer, or the click of the next
        // case could go to the wrong window.
        EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
    }
    WinDestroyWindow(frame);
}
