// Spin buttons, sliders and the notebook in another process's settings notebook (bookprobe),
// driven like a user through XTEST on a real X server and watched from outside: the X windows of
// the controls (found by their PM window ids), the input focus, the pixels on the screen, and
// what the probe prints.
#define INCL_WIN
#include <os2.h>

#include "book.h"
#include "harness.h"

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace pmx::testing;

namespace {

// The probe program and the lines it prints.
struct Probe {
    Process process;
    bool printed(const std::string &line) const { return process.countLines(line) > 0; }
    bool waitFor(const std::string &line) const { return process.waitForLine(line); }
    int count(const std::string &line) const { return process.countLines(line); }
    bool waitForMore(const std::string &line, int before) const { return process.waitForLine(line, before); }
    std::string out() const { return process.stdoutText(); }
    // The lines printed so far that start with prefix.
    int countStarting(const std::string &prefix) const
    {
        std::istringstream lines(process.stdoutText());
        int n = 0;
        for (std::string line; std::getline(lines, line);) n += line.rfind(prefix + " ", 0) == 0;
        return n;
    }
    // The words of the last line that starts with prefix, waiting for one after the first
    // `after` of them.
    std::vector<std::string> lastLine(const std::string &prefix, int after = 0) const
    {
        std::vector<std::string> words;
        waitUntil([&] {
            std::istringstream lines(process.stdoutText());
            words.clear();
            int n = 0;
            for (std::string line; std::getline(lines, line);)
                if (line.rfind(prefix + " ", 0) == 0) {
                    ++n;
                    words.clear();
                    std::istringstream in(line);
                    for (std::string w; in >> w;) words.push_back(w);
                }
            return n > after;
        });
        return words;
    }
};

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The X window of the PM window with id under win (depth first), 0 if none.
uint32_t findById(Client &client, uint32_t win, uint32_t id)
{
    xcb_connection_t *c = client.connection();
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, win), nullptr), &std::free);
    if (!tree) return 0;
    const xcb_window_t *kids = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        std::vector<uint32_t> info = client.propertyCardinals(kids[i], "_PMX_INFO");
        if (info.size() >= 5 && info[4] == id) return kids[i];
        if (uint32_t found = findById(client, kids[i], id)) return found;
    }
    return 0;
}

bool focusInside(Client &client, uint32_t win)
{
    xcb_connection_t *c = client.connection();
    Reply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);
    if (!focus) return false;
    for (uint32_t w = focus->focus; w && w != client.root();) {
        if (w == win) return true;
        Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr), &std::free);
        if (!tree) return false;
        w = tree->parent;
    }
    return false;
}

// A running notebook with its dialog focused.
struct Book {
    Client &client;
    Probe probe;
    uint32_t dialog = 0;
    explicit Book(Client &c) : client(c), probe{Process::start({programPath("bookprobe"), "book"})} {}
    bool open()
    {
        if (!probe.waitFor("ready")) return false;
        dialog = client.waitForWindow("Book Probe");
        return dialog && waitUntil([&] { return focusInside(client, dialog); });
    }
    // A control's X geometry, waiting for it to be on the screen.
    std::optional<Geometry> control(uint32_t id)
    {
        std::optional<Geometry> g;
        waitUntil([&] {
            uint32_t w = findById(client, dialog, id);
            if (!w || !client.viewable(w)) return false;
            g = client.geometry(w);
            return g.has_value();
        });
        return g;
    }
    bool focusOn(uint32_t id)
    {
        return waitUntil([&] {
            uint32_t w = findById(client, dialog, id);
            return w && focusInside(client, w);
        });
    }
};

bool isInk(uint32_t rgb) { return ((rgb >> 16) & 0xFF) < 0x60 && ((rgb >> 8) & 0xFF) < 0x60 && (rgb & 0xFF) < 0x60; }

// The dark pixels in a rectangle of the screen, as a string of their offsets (to compare).
std::string inkIn(Client &client, int x, int y, int w, int h)
{
    if (w <= 0 || h <= 0) return {};
    xcb_connection_t *c = client.connection();
    Reply<xcb_get_image_reply_t> image(
        xcb_get_image_reply(c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, client.root(), x, y, w, h, 0xFFFFFFFF), nullptr),
        &std::free);
    if (!image || xcb_get_image_data_length(image.get()) < w * h * 4) return {};
    const auto *px = reinterpret_cast<const uint32_t *>(xcb_get_image_data(image.get()));
    std::string ink;
    for (int i = 0; i < w * h; ++i)
        if (isInk(px[i] & 0xFFFFFF)) ink += std::to_string(i) + ",";
    return ink;
}

} // namespace

TEST(SpinButton, ArrowsByMouseAndKeysStepAndWrapWithNotifications)
{
    Client client;
    Book book(client);
    ASSERT_TRUE(book.open()) << book.probe.out();
    auto spin = book.control(IDC_SPINX);
    ASSERT_TRUE(spin);
    // The arrows are at the right end: up above down.
    const int ax = spin->x + spin->width - 3;
    // The field shows the value; the arrows are drawn beside it.
    const int fieldW = spin->width - (spin->height * 3 / 5);
    auto field = [&] { return inkIn(client, spin->x + 2, spin->y + 2, fieldW - 4, spin->height - 4); };
    std::string three;
    ASSERT_TRUE(waitUntil([&] { return !(three = field()).empty(); }));
    EXPECT_FALSE(inkIn(client, spin->x + fieldW + 2, spin->y + 2, spin->width - fieldW - 4, spin->height / 2 - 3).empty());
    client.click(ax, spin->y + 3);
    EXPECT_TRUE(book.probe.waitFor("control 302 up 3")) << book.probe.out();
    // With the focus elsewhere the field shows its new value in plain ink, then the focus back.
    auto other = book.control(IDC_SPINY);
    ASSERT_TRUE(other);
    client.click(other->x + 3, other->y + other->height / 2);
    EXPECT_TRUE(waitUntil([&] { std::string now = field(); return !now.empty() && now != three; })) << "4 is drawn";
    client.click(spin->x + 3, spin->y + spin->height / 2);
    EXPECT_TRUE(book.probe.waitFor("control 302 endspin 3")) << book.probe.out();
    client.click(ax, spin->y + spin->height - 3);
    EXPECT_TRUE(book.probe.waitFor("control 302 down 2")) << book.probe.out();
    client.click(ax, spin->y + spin->height - 3);
    EXPECT_TRUE(book.probe.waitFor("control 302 down 1")) << book.probe.out();
    ASSERT_TRUE(book.focusOn(IDC_SPINX)) << "a click on the arrows gives the spin button the focus";

    // The keys step too, and both ends wrap around.
    struct Step {
        uint32_t key;
        const char *expected;
    } steps[] = {{XK_Down, "control 302 down 0"}, {XK_Down, "control 302 down 8"},
                 {XK_Up, "control 302 up 0"}, {XK_Up, "control 302 up 1"}};
    for (const Step &s : steps) {
        client.key(s.key);
        EXPECT_TRUE(book.probe.waitFor(s.expected)) << s.expected << "\n" << book.probe.out();
    }

    // An arrow held down repeats until it is let go.
    client.movePointer(ax, spin->y + 3);
    client.buttonDown(1);
    EXPECT_TRUE(book.probe.waitForMore("control 302 up 4", book.probe.count("control 302 up 4"))) << book.probe.out();
    client.buttonUp(1);
    std::vector<std::string> last;
    ASSERT_TRUE(waitUntil([&] {
        last = book.probe.lastLine("control 302");
        return last.size() == 4 && last[2] == "endspin";
    })) << book.probe.out();
    client.key(XK_Return);
    EXPECT_TRUE(book.probe.waitFor("query 302 " + std::to_string(std::stoi(last[3]) + 1) + " 1")) << book.probe.out();
    EXPECT_TRUE(book.probe.waitFor("result 1")) << book.probe.out();
}

TEST(SpinButton, MasterArrowsTurnTheServantThatHasTheFocus)
{
    Client client;
    Book book(client);
    ASSERT_TRUE(book.open()) << book.probe.out();
    client.key(XK_k, {XK_Alt_L});
    ASSERT_TRUE(book.probe.waitFor("page 8")) << book.probe.out();
    auto hours = book.control(IDC_HOURS), minutes = book.control(IDC_MINUTES);
    ASSERT_TRUE(hours && minutes);
    const int upX = hours->x + hours->width - 3, upY = hours->y + 3;
    // The numbers come from the spin buttons' control data: limits 0 to 23 and 0 to 59.
    client.click(minutes->x + 3, minutes->y + minutes->height / 2);
    ASSERT_TRUE(book.focusOn(IDC_MINUTES));
    client.click(upX, upY);
    EXPECT_TRUE(book.probe.waitFor("control 661 up 1")) << book.probe.out();
    EXPECT_TRUE(book.focusOn(IDC_MINUTES)) << "the servant keeps the focus";
    client.key(XK_Down);
    client.key(XK_Down);
    EXPECT_TRUE(book.probe.waitFor("control 661 down 59")) << "wraps at its lower limit\n" << book.probe.out();
    EXPECT_EQ(book.probe.out().find("control 660 up"), std::string::npos) << "the master itself stayed";
    client.click(hours->x + 3, hours->y + hours->height / 2);
    ASSERT_TRUE(book.focusOn(IDC_HOURS));
    client.click(upX, upY);
    EXPECT_TRUE(book.probe.waitFor("control 660 up 1")) << book.probe.out();
}

TEST(SpinButton, TypedTextCountsOnlyWhenItIsOneOfTheValues)
{
    struct Case {
        const char *name;
        std::string typed;
        std::vector<uint32_t> keysAfter;
        std::vector<std::string> expected;
    } cases[] = {
        {"a value of the array is taken", "7", {}, {"query 302 7 1"}},
        {"text outside the array keeps the value", "0", {}, {"query 302 3 0"}},
        {"a number beyond the array keeps the value", "12", {}, {"query 302 3 0"}},
        {"letters are refused by a numeric spin button", "x", {}, {"query 302 3 1"}},
        {"the arrows step on from a typed value", "7", {XK_Up}, {"control 302 up 7", "query 302 8 1"}},
        {"the arrows step on from the value when the text is none",
         "0",
         {XK_Up},
         {"control 302 up 3", "query 302 4 1"}},
    };
    Client client;
    for (const Case &c : cases) {
        Book book(client);
        ASSERT_TRUE(book.open()) << c.name << "\n" << book.probe.out();
        // From the tabs, Tab goes into the page: its first spin button, its text selected.
        client.key(XK_Tab);
        ASSERT_TRUE(book.focusOn(IDC_SPINX)) << c.name;
        client.type(c.typed);
        for (uint32_t k : c.keysAfter) client.key(k);
        client.key(XK_Return);
        for (const std::string &line : c.expected) EXPECT_TRUE(book.probe.waitFor(line)) << c.name << ": " << line << "\n" << book.probe.out();
        // The other forms and spin buttons of the page, untouched.
        EXPECT_TRUE(book.probe.waitFor("query 303 3 1")) << c.name;
        EXPECT_TRUE(book.probe.waitFor("query 307 10 1")) << c.name;
        EXPECT_TRUE(book.probe.waitFor("index 607 0 1")) << c.name << ": an invalid position leaves the first item";
        EXPECT_TRUE(book.probe.waitFor("result 1")) << c.name;
    }
}

TEST(Slider, DragTracksThenChangesAtRestSnappedAndKeysAndButtonsStep)
{
    Client client;
    Book book(client);
    ASSERT_TRUE(book.open()) << book.probe.out();
    client.key(XK_Next, {XK_Alt_L});
    ASSERT_TRUE(book.probe.waitFor("page 2")) << book.probe.out();
    std::vector<std::string> arm = book.probe.lastLine("slider 356");
    ASSERT_EQ(arm.size(), 8u) << book.probe.out();
    const int x = std::stoi(arm[2]), y = std::stoi(arm[3]), range = std::stoi(arm[7]);
    ASSERT_EQ(std::stoi(arm[6]), 5 * range / 31) << "placed on increment 5";

    // The drag: the arm follows with SLN_SLIDERTRACK, the change comes when it is let go.
    // Where the arm snaps after a move of 40 pels: the increment nearest to it.
    const int pels = std::min(range, std::stoi(arm[6]) + 40);
    const int expected = (pels * 31 * 2 + range) / (2 * range);
    client.movePointer(x, y);
    client.buttonDown(1);
    for (int dx = 8; dx <= 40; dx += 8) client.movePointer(x + dx, y);
    ASSERT_TRUE(book.probe.waitFor("control 356 track " + std::to_string(expected))) << book.probe.out();
    int tracks = 0;
    for (size_t at = book.probe.out().find("control 356 track"); at != std::string::npos;
         at = book.probe.out().find("control 356 track", at + 1))
        ++tracks;
    EXPECT_GE(tracks, 2) << "it tracked on the way";
    EXPECT_EQ(book.probe.out().find("control 356 change"), std::string::npos) << "no change while dragging";
    // The arm at rest is reported after its change.
    const int reports = book.probe.countStarting("slider 356");
    client.buttonUp(1);
    EXPECT_TRUE(book.probe.waitFor("control 356 change " + std::to_string(expected))) << book.probe.out();
    arm = book.probe.lastLine("slider 356", reports);
    ASSERT_EQ(arm.size(), 8u);
    EXPECT_EQ(std::stoi(arm[6]), expected * range / 31) << "the arm stands on its increment";
    // It is drawn there: the groove down its middle, dark then light; the shaft where it was.
    const int armX = std::stoi(arm[2]), armY = std::stoi(arm[3]);
    EXPECT_TRUE(waitUntil([&] { return client.pixel(armX - 1, armY) == 0x808080 && client.pixel(armX, armY) == 0xFFFFFF; }))
        << std::hex << client.pixel(armX - 1, armY) << " " << client.pixel(armX, armY);
    EXPECT_NE(client.pixel(x, y), 0xFFFFFFu) << "no arm left behind";
    ASSERT_TRUE(book.focusOn(IDC_PRIORITY));

    // Keys and the buttons at the right end step one increment, Home and End go to the ends.
    auto slider = book.control(IDC_PRIORITY);
    ASSERT_TRUE(slider);
    const int buttonSize = std::stoi(arm[5]); // as high as the arm
    const int by = slider->y + slider->height / 2;
    const int rightButton = slider->x + slider->width - buttonSize / 2, leftButton = rightButton - buttonSize;
    struct Step {
        uint32_t key; // 0: click at x
        int clickX;
        std::string expected;
    } steps[] = {
        {XK_Right, 0, "control 356 change " + std::to_string(expected + 1)},
        {XK_End, 0, "control 356 change 31"},
        {0, leftButton, "control 356 change 30"},
        {XK_Home, 0, "control 356 change 0"},
        {0, rightButton, "control 356 change 1"},
    };
    for (const Step &s : steps) {
        if (s.key)
            client.key(s.key);
        else
            client.click(s.clickX, by);
        EXPECT_TRUE(book.probe.waitFor(s.expected)) << s.expected << "\n" << book.probe.out();
    }

    // The slider with its buttons at the left end, on the next page.
    client.key(XK_Next, {XK_Alt_L});
    ASSERT_TRUE(book.probe.waitFor("page 3")) << book.probe.out();
    auto flash = book.control(IDC_FLASHDELAY);
    ASSERT_TRUE(flash);
    client.click(flash->x + buttonSize / 2, flash->y + flash->height / 2);
    EXPECT_TRUE(book.probe.waitFor("control 406 change 9")) << book.probe.out();

    // A vertical slider with its buttons at the top: Up and Down step it, the upper button too.
    client.key(XK_Next, {XK_Alt_L});
    ASSERT_TRUE(book.probe.waitFor("page 4")) << book.probe.out();
    auto vertical = book.control(IDC_VERTICAL);
    ASSERT_TRUE(vertical);
    client.click(vertical->x + vertical->width / 2, vertical->y + 4);
    EXPECT_TRUE(book.probe.waitFor("control 457 change 1")) << book.probe.out();
    for (const auto &[key, expected] : std::vector<std::pair<uint32_t, std::string>>{
             {XK_Up, "control 457 change 2"}, {XK_End, "control 457 change 9"},
             {XK_Down, "control 457 change 8"}, {XK_Home, "control 457 change 0"}}) {
        client.key(key);
        EXPECT_TRUE(book.probe.waitFor(expected)) << expected << "\n" << book.probe.out();
    }
    client.key(XK_Return);
    EXPECT_TRUE(book.probe.waitFor("arm 356 1")) << book.probe.out();
    EXPECT_TRUE(book.probe.waitFor("arm 406 9")) << book.probe.out();
}

TEST(Notebook, PagesTurnByTabClicksAndKeysAndTheFocusMovesIntoThePage)
{
    Client client;
    Book book(client);
    ASSERT_TRUE(book.open()) << book.probe.out();
    std::vector<std::string> tabs = book.probe.lastLine("tabs");
    ASSERT_EQ(tabs.size(), 3u);
    const int tabCx = std::stoi(tabs[1]), tabCy = std::stoi(tabs[2]);
    auto nb = book.control(IDC_NOTEBOOK);
    ASSERT_TRUE(nb);
    auto page1 = book.control(IDD_PAGE1);
    ASSERT_TRUE(page1) << "the first page's dialog is shown";
    // The page dialog lies inside the notebook, left of the tabs.
    EXPECT_GE(page1->x, nb->x);
    EXPECT_LE(page1->x + page1->width, nb->x + nb->width - tabCx);
    EXPECT_GE(page1->y, nb->y);
    EXPECT_LE(page1->y + page1->height, nb->y + nb->height);
    client.screenshot(std::string(PMX_BIN_DIR) + "/notebook.png");

    // Every tab shows its text; the status line shows the top page's.
    const int tabX = nb->x + nb->width - tabCx;
    auto tabInk = [&](int n) { return inkIn(client, tabX + 2, nb->y + 4 + (n - 1) * tabCy + 2, tabCx - 4, tabCy - 4); };
    for (int n = 1; n <= 8; ++n) EXPECT_TRUE(waitUntil([&] { return !tabInk(n).empty(); })) << "tab " << n;
    const int statusY = page1->y + page1->height + 4;
    auto statusInk = [&] { return inkIn(client, page1->x, statusY, page1->width - 50, nb->y + nb->height - statusY - 8); };
    std::string status1;
    ASSERT_TRUE(waitUntil([&] { return !(status1 = statusInk()).empty(); }));

    // A click on a tab turns to its page and hides the page before.
    client.click(tabX + tabCx / 2, nb->y + 4 + 2 * tabCy + tabCy / 2);
    EXPECT_TRUE(book.probe.waitFor("page 3")) << book.probe.out();
    EXPECT_TRUE(book.control(IDD_PAGE3));
    EXPECT_TRUE(waitUntil([&] { return !client.viewable(findById(client, book.dialog, IDD_PAGE1)); }));
    EXPECT_TRUE(waitUntil([&] { std::string s = statusInk(); return !s.empty() && s != status1; }))
        << "the status line shows the new page's text";
    client.screenshot(std::string(PMX_BIN_DIR) + "/notebook_page3.png");
    ASSERT_TRUE(book.focusOn(IDC_NOTEBOOK)) << "the clicked tabs have the focus";

    // Keys on the tabs, Alt+PgDn/PgUp and the tabs' mnemonics.
    struct Key {
        uint32_t key;
        std::vector<uint32_t> modifiers;
        const char *expected;
    } keys[] = {
        {XK_Down, {}, "page 4"},      {XK_End, {}, "page 8"},
        {XK_Up, {}, "page 7"},        {XK_Home, {}, "page 1"},
        {XK_c, {XK_Alt_L}, "page 5"}, {XK_Prior, {XK_Alt_L}, "page 4"},
        {XK_Next, {XK_Alt_L}, "page 5"}, {XK_1, {XK_Alt_L}, "page 1"},
    };
    for (const Key &k : keys) {
        const int before = book.probe.count(k.expected);
        client.key(k.key, k.modifiers);
        EXPECT_TRUE(book.probe.waitForMore(k.expected, before)) << k.expected << "\n" << book.probe.out();
    }

    // Tab goes from the tabs into the page, Shift+Tab back out; from the page's last tab stop
    // Tab goes on to the dialog's buttons.
    client.key(XK_Tab);
    ASSERT_TRUE(book.focusOn(IDC_SPINX)) << book.probe.out();
    client.key(XK_Up);
    EXPECT_TRUE(book.probe.waitFor("control 302 up 3")) << book.probe.out();
    client.key(XK_Tab, {XK_Shift_L});
    ASSERT_TRUE(book.focusOn(IDC_NOTEBOOK)) << "Shift+Tab from the page's first control goes back to the tabs";
    client.key(XK_Tab);
    ASSERT_TRUE(book.focusOn(IDC_SPINX));
    // Alt+PgDn turns the page from inside it too; the focus goes back to the tabs.
    client.key(XK_Next, {XK_Alt_L});
    ASSERT_TRUE(book.probe.waitFor("page 2")) << book.probe.out();
    ASSERT_TRUE(book.focusOn(IDC_NOTEBOOK));
    client.key(XK_Tab);
    ASSERT_TRUE(book.focusOn(IDC_PRIORITY));
    client.key(XK_Tab);
    ASSERT_TRUE(book.focusOn(IDC_PAGE2CHECK));
    client.key(XK_Tab);
    ASSERT_TRUE(book.focusOn(DID_OK)) << "out of the page to the OK button";
    client.key(XK_space);
    EXPECT_TRUE(book.probe.waitFor("result 1")) << book.probe.out();
    EXPECT_FALSE(book.probe.printed("control 358 clicked 1"));
}
