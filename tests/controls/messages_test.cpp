// The messages of spin buttons, sliders and notebooks, in the test process itself: controls
// created with WinCreateWindow in a window of the test and driven with their SPBM_*, SLM_* and
// BKM_* messages, with the notifications their owner receives.
#define INCL_WIN
#include <os2.h>

#include "control_owner.h"
#include "harness.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// What the owner heard, with mp2 (and the new page of a page turn).
struct Notification {
    // Taken from the two halves of the WM_CONTROL mp1, as the base class's ownerProc splits it.
    USHORT id, code;
    ULONG mp2;
    // Stays 0 unless the code is one of the two page selection codes, the only ones whose mp2 is
    // read as a structure.
    ULONG pageNew = 0;
};

// Runs on the base fixture's onControl hook, which ownerProc calls synchronously while the control
// is still sending. The hook is a plain function pointer, so its lambda can't capture the fixture;
// what it shares with the tests therefore lives in static functions, and SetUp has to reset that
// state for each test.
class ControlMessages : public ControlOwner {
protected:
    void SetUp() override
    {
        ControlOwner::SetUp();
        WinShowWindow(owner, TRUE); // page windows are visible only inside a visible notebook
        // The list is static and outlives a fixture object, so entries of an earlier test would
        // otherwise be counted in this one.
        heard().clear();
        // No page has the id 0, so 0 refuses nothing.
        vetoPage() = 0;
        // Installed after the owner exists and before a test makes its first control, so
        // notifications sent during creation are recorded too.
        onControl = [](USHORT id, USHORT code, MPARAM mp2) {
            Notification n{id, code, (ULONG)(uintptr_t)mp2};
            if (code == BKN_PAGESELECTED || code == BKN_PAGESELECTEDPENDING) {
                // For other codes mp2 may be something else, such as the window handle a spin
                // button sends, so the cast has to stay behind the test of the code.
                auto *psn = static_cast<PPAGESELECTNOTIFY>(PVOIDFROMMP(mp2));
                n.pageNew = psn->ulPageIdNew;
                // Clearing ulPageIdNew in the pending notification is how an owner refuses a turn.
                // The id was copied to the record just before, so a refused turn still shows which
                // page was asked for.
                if (code == BKN_PAGESELECTEDPENDING && psn->ulPageIdNew == vetoPage()) psn->ulPageIdNew = 0;
            }
            heard().push_back(n);
        };
    }
    void TearDown() override
    {
        // The hook goes first, so that nothing sent while the owner and its controls are destroyed
        // is recorded, and the static pointer doesn't carry over to the next test.
        onControl = nullptr;
        ControlOwner::TearDown();
    }

    static std::vector<Notification> &heard()
    {
        static std::vector<Notification> list;
        return list;
    }
    // BKN_PAGESELECTEDPENDING refuses turning to this page.
    static ULONG &vetoPage()
    {
        static ULONG page = 0;
        return page;
    }
    // The test window is both parent and owner, so the control's WM_CONTROL messages arrive at
    // ownerProc. The class-specific ctlData is passed through as it is and may be null.
    HWND make(PSZ cls, ULONG style, ULONG id, LONG cx, LONG cy, void *ctlData = nullptr)
    {
        return WinCreateWindow(owner, cls, (PSZ) "", style | WS_VISIBLE, 10, 10, cx, cy, owner, HWND_TOP, id, ctlData,
                               nullptr);
    }
    // Hides the base class's send, which takes only mp1 and returns a ULONG. The result here is
    // signed, so callers cast it back to ULONG for page ids and before shifting out a high half.
    static LONG send(HWND h, ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr)
    {
        return (LONG)(uintptr_t)WinSendMsg(h, msg, mp1, mp2);
    }
    // Text beyond 63 characters would be cut, which is ample for the short values compared here.
    static std::string text(HWND h)
    {
        char buf[64];
        WinQueryWindowText(h, sizeof buf, buf);
        return buf;
    }
    // Counts by code alone, whichever control sent it, so a test with several controls gets their
    // sum.
    static int heardCount(USHORT code)
    {
        int n = 0;
        for (const Notification &x : heard()) n += x.code == code;
        return n;
    }
};

} // namespace

TEST_F(ControlMessages, SpinButtonLimitsArraysAndTheQueryForms)
{
    // Text limit 3, then the lower limit before the upper one. The SPBM limit messages take them
    // the other way round, upper in mp1 and lower in mp2.
    SPBCDATA cd{sizeof cd, 3, -5, 5, 0, nullptr};
    HWND spin = make(WC_SPINBUTTON, SPBS_MASTER | SPBS_NUMERICONLY, 7, 60, 20, &cd);
    ASSERT_NE(spin, 0u);
    EXPECT_EQ(text(spin), "0") << "numbers between the control data's limits";
    LONG upper = 0, lower = 0;
    send(spin, SPBM_QUERYLIMITS, MPFROMP(&upper), MPFROMP(&lower));
    EXPECT_EQ(upper, 5);
    EXPECT_EQ(lower, -5);
    // The range -5 to 5 wraps as a ring: five steps reach 5, the sixth goes to -5 and the seventh
    // to -4.
    EXPECT_TRUE(send(spin, SPBM_SPINUP, MPFROMLONG(7)));
    EXPECT_EQ(text(spin), "-4") << "seven up from 0 wraps past 5";
    // From -4, one step down gives -5 and the second wraps to 5.
    EXPECT_TRUE(send(spin, SPBM_SPINDOWN, MPFROMLONG(2)));
    EXPECT_EQ(text(spin), "5");
    EXPECT_FALSE(send(spin, SPBM_SETCURRENTVALUE, MPFROMLONG(6))) << "beyond the limits";
    EXPECT_FALSE(send(spin, SPBM_SETLIMITS, MPFROMLONG(1), MPFROMLONG(2))) << "upper below lower";
    // The current value is still 5 here, as both refused messages left it alone, so the new range
    // 1 to 3 pulls it down to 3.
    EXPECT_TRUE(send(spin, SPBM_SETLIMITS, MPFROMLONG(3), MPFROMLONG(1)));
    EXPECT_EQ(text(spin), "3") << "the value is brought into the new limits";

    // The query forms for typed text that is, and is not, a value.
    struct Case {
        // The rows share one control and depend on their order. The first stores 2, which the
        // refused "9" then gives back as the last valid value. The "1" is read with
        // SPBQ_DONOTUPDATE and so isn't stored, which is why "abc" gives 2 again and not 1.
        const char *typed;
        USHORT how;
        BOOL valid;
        LONG number;         // the number given back
        const char *shownAfter; // the field afterwards
    } cases[] = {
        {"2", SPBQ_UPDATEIFVALID, TRUE, 2, "2"},
        {"9", SPBQ_UPDATEIFVALID, FALSE, 2, "9"},
        {"9", SPBQ_ALWAYSUPDATE, FALSE, 2, "2"},
        {"1", SPBQ_DONOTUPDATE, TRUE, 1, "1"},
        {"abc", SPBQ_DONOTUPDATE, FALSE, 2, "abc"},
    };
    for (const Case &c : cases) {
        WinSetWindowText(spin, (PSZ)c.typed);
        // Lies outside the limits 1 to 3, so a query that writes nothing can't pass for a right
        // answer.
        LONG number = -1;
        // A buffer length of 0 in the low half asks for the number as a LONG; a length above 0
        // asks for text, as with the small buffer further down.
        EXPECT_EQ(send(spin, SPBM_QUERYVALUE, MPFROMP(&number), MPFROM2SHORT(0, c.how)), c.valid) << c.typed << " " << c.how;
        EXPECT_EQ(number, c.number) << c.typed << " " << c.how;
        EXPECT_EQ(text(spin), c.shownAfter) << c.typed << " " << c.how;
    }
    // Spinning starts from typed text that is a value.
    WinSetWindowText(spin, (PSZ) "1");
    // The stored value is still 2 and the field says "1". Reaching "2" shows that the typed text
    // was the start; from the stored value it would be "3".
    send(spin, SPBM_SPINUP, MPFROMLONG(1));
    EXPECT_EQ(text(spin), "2");
    // Room for exactly one digit and the terminator.
    char small[2] = "x";
    send(spin, SPBM_QUERYVALUE, MPFROMP(small), MPFROM2SHORT(sizeof small, SPBQ_UPDATEIFVALID));
    EXPECT_STREQ(small, "2") << "the text form fits its buffer";

    // An array: the index is kept, clamped, and the text is the item.
    PSZ items[] = {(PSZ) "Red", (PSZ) "Green", (PSZ) "Blue"};
    // An array without items is refused, and the numeric value stays for the next message to use
    // as an index.
    EXPECT_FALSE(send(spin, SPBM_SETARRAY, MPFROMP(items), MPFROMLONG(0)));
    EXPECT_TRUE(send(spin, SPBM_SETARRAY, MPFROMP(items), MPFROMLONG(3)));
    EXPECT_EQ(text(spin), "Blu") << "the value 2 is kept as the index; the control data's limit cuts its text";
    // Neither expected limit is -1, so an output left unwritten is noticed. With an array the
    // limits are the first and last index, 0 and 2.
    upper = lower = -1;
    send(spin, SPBM_QUERYLIMITS, MPFROMP(&upper), MPFROMP(&lower));
    EXPECT_EQ(upper, 2);
    EXPECT_EQ(lower, 0);
    EXPECT_TRUE(send(spin, SPBM_SETTEXTLIMIT, MPFROMSHORT(2)));
    EXPECT_EQ(text(spin), "Bl") << "the field is cut at the text limit";
    // Drops the notifications of all the steps above, so that the count below belongs to the one
    // message that follows.
    heard().clear();
    EXPECT_TRUE(send(spin, SPBM_SETCURRENTVALUE, MPFROMLONG(0)));
    EXPECT_EQ(text(spin), "Re");
    // Has to be an ASSERT, because the next line reads the first entry and the list could be
    // empty.
    ASSERT_EQ(heardCount(SPBN_CHANGE), 1) << "the field's change is told";
    EXPECT_EQ(heard()[0].mp2, spin);
    EXPECT_EQ(heardCount(SPBN_UPARROW) + heardCount(SPBN_DOWNARROW), 0) << "no arrow was pressed";
    EXPECT_EQ(send(spin, WM_QUERYDLGCODE), LONG(DLGC_ENTRYFIELD));
}

TEST_F(ControlMessages, SliderArmInIncrementsAndPelsTicksAndScaleTexts)
{
    // Eleven increments, numbered 0 to 10, so 11 is the first invalid index in the checks below.
    SLDCDATA cd{sizeof cd, 11, 0, 0, 0};
    HWND snap = make(WC_SLIDER, SLS_SNAPTOINCREMENT, 8, 200, 40, &cd);
    HWND free = make(WC_SLIDER, SLS_HOMERIGHT | SLS_RIBBONSTRIP, 9, 200, 40, &cd);
    ASSERT_TRUE(snap && free);
    // The pel query packs two numbers: the arm's position in the low half and its range in the
    // high half. The cast to ULONG makes the shift unsigned.
    const ULONG range = (ULONG)send(snap, SLM_QUERYSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_RANGEVALUE)) >> 16;
    ASSERT_GT(range, 100u);
    EXPECT_FALSE(send(snap, SLM_SETSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE), MPFROMLONG(11)));
    EXPECT_TRUE(send(snap, SLM_SETSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE), MPFROMLONG(4)));
    EXPECT_EQ(send(snap, SLM_QUERYSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE)), 4);
    // Increment i lies at i * range / 10 in whole pels, since ten gaps separate eleven increments.
    EXPECT_EQ(send(snap, SLM_QUERYSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_RANGEVALUE)) & 0xFFFF,
              LONG(4 * range / 10));

    // In pels: a snapping arm goes to the nearest increment, a free one stays where it is put.
    const LONG between = LONG(range * 7 / 10 + range / 25); // a little past increment 7
    send(snap, SLM_SETSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_RANGEVALUE), MPFROMLONG(between));
    send(free, SLM_SETSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_RANGEVALUE), MPFROMLONG(between));
    EXPECT_EQ(send(snap, SLM_QUERYSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_RANGEVALUE)) & 0xFFFF,
              LONG(7 * range / 10));
    EXPECT_EQ(send(free, SLM_QUERYSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_RANGEVALUE)) & 0xFFFF, between);
    // A free arm still answers in increments with the nearest one, although it doesn't stand on
    // it.
    EXPECT_EQ(send(free, SLM_QUERYSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE)), 7);
    // Home on the right: the arm's distance counts from the right end.
    const LONG armX = send(free, SLM_QUERYTICKPOS, MPFROMSHORT(0)) & 0xFFFF;
    // The low half of a tick position is its x coordinate.
    const LONG lastX = send(free, SLM_QUERYTICKPOS, MPFROMSHORT(10)) & 0xFFFF;
    EXPECT_GT(armX, lastX) << "increment 0 is at the right";

    EXPECT_EQ(send(snap, SLM_QUERYTICKSIZE, MPFROMSHORT(3)), 0) << "ticks are invisible at first";
    EXPECT_TRUE(send(snap, SLM_SETTICKSIZE, MPFROM2SHORT(SMA_SETALLTICKS, 4)));
    // Comes after the message for all ticks, which would otherwise overwrite this single size;
    // tick 3 shows the common size and tick 5 its own.
    EXPECT_TRUE(send(snap, SLM_SETTICKSIZE, MPFROM2SHORT(5, 9)));
    EXPECT_FALSE(send(snap, SLM_SETTICKSIZE, MPFROM2SHORT(11, 9)));
    EXPECT_EQ(send(snap, SLM_QUERYTICKSIZE, MPFROMSHORT(3)), 4);
    EXPECT_EQ(send(snap, SLM_QUERYTICKSIZE, MPFROMSHORT(5)), 9);
    EXPECT_TRUE(send(snap, SLM_SETSCALETEXT, MPFROMSHORT(10), MPFROMP("Max")));
    char scale[8] = "";
    // The result is the length without the terminator.
    EXPECT_EQ(send(snap, SLM_QUERYSCALETEXT, MPFROM2SHORT(10, sizeof scale), MPFROMP(scale)), 3);
    EXPECT_STREQ(scale, "Max");

    // The shaft and arm dimensions can be set; the arm keeps its increment, also when the
    // slider is resized.
    EXPECT_TRUE(send(snap, SLM_SETSLIDERINFO, MPFROM2SHORT(SMA_SHAFTDIMENSIONS, 0), MPFROM2SHORT(120, 8)));
    EXPECT_EQ(send(snap, SLM_QUERYSLIDERINFO, MPFROM2SHORT(SMA_SHAFTDIMENSIONS, 0)), LONG(MAKEULONG(120, 8)));
    // Increment 7 is where the snapping arm landed when it was set in pels above.
    EXPECT_EQ(send(snap, SLM_QUERYSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE)), 7);
    EXPECT_TRUE(send(snap, SLM_SETSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMDIMENSIONS, 0), MPFROM2SHORT(9, 24)));
    EXPECT_EQ(send(snap, SLM_QUERYSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMDIMENSIONS, 0)), LONG(MAKEULONG(9, 24)));
    EXPECT_EQ(send(snap, SLM_QUERYSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE)), 7);
    // With SWP_SIZE alone the position and z-order arguments are ignored.
    WinSetWindowPos(free, NULLHANDLE, 0, 0, 400, 40, SWP_SIZE);
    EXPECT_EQ(send(free, SLM_QUERYSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE)), 7);
    const ULONG wide = (ULONG)send(free, SLM_QUERYSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_RANGEVALUE));
    // Compares fractions of the range, because the range itself grew with the window. The
    // tolerance absorbs the rounding to whole pels.
    EXPECT_NEAR(double(wide & 0xFFFF) / (wide >> 16), double(between) / range, 0.01) << "a free arm keeps its place";
    // The list hasn't been cleared since SetUp, so this covers every message of the test, creation
    // and resizing included.
    EXPECT_TRUE(heard().empty()) << "setting the arm tells nobody";
}

TEST_F(ControlMessages, NotebookPagesOrderTurnsAndTexts)
{
    HWND book = make(WC_NOTEBOOK, BKS_BACKPAGESBR | BKS_MAJORTABRIGHT, 10, 400, 300);
    ASSERT_NE(book, 0u);
    // Gives the new page's id, or 0 when the insertion fails. The reference page matters only for
    // BKA_NEXT and BKA_PREV.
    auto insert = [&](ULONG ref, USHORT order, USHORT style = BKA_MAJOR | BKA_STATUSTEXTON | BKA_AUTOPAGESIZE) {
        return (ULONG)send(book, BKM_INSERTPAGE, MPFROMLONG(ref), MPFROM2SHORT(style, order));
    };
    // The initializers run from left to right: b alone, then b d, then a b d.
    const ULONG b = insert(0, BKA_FIRST), d = insert(0, BKA_LAST), a = insert(0, BKA_FIRST);
    // Puts c before d and e after it. Their styles differ on purpose: c has a minor tab but no
    // status line, e has neither.
    const ULONG c = insert(d, BKA_PREV, BKA_MINOR), e = insert(d, BKA_NEXT, 0);
    ASSERT_TRUE(a && b && c && d && e);
    EXPECT_EQ(insert(12345, BKA_NEXT), 0u) << "no such reference page";
    // The order is a b c d e; the first page inserted is on top.
    std::vector<ULONG> order;
    // The id 0 given back after the last page ends the walk.
    for (ULONG id = send(book, BKM_QUERYPAGEID, 0, MPFROM2SHORT(BKA_FIRST, 0)); id;
         id = send(book, BKM_QUERYPAGEID, MPFROMLONG(id), MPFROM2SHORT(BKA_NEXT, 0)))
        order.push_back(id);
    EXPECT_EQ(order, (std::vector<ULONG>{a, b, c, d, e}));
    EXPECT_EQ((ULONG)send(book, BKM_QUERYPAGEID, 0, MPFROM2SHORT(BKA_TOP, 0)), b);
    // Asking for the next major page steps over c, which is minor.
    EXPECT_EQ((ULONG)send(book, BKM_QUERYPAGEID, MPFROMLONG(b), MPFROM2SHORT(BKA_NEXT, BKA_MAJOR)), d);
    EXPECT_EQ((ULONG)send(book, BKM_QUERYPAGEID, 0, MPFROM2SHORT(BKA_LAST, BKA_MINOR)), c);
    EXPECT_EQ(send(book, BKM_QUERYPAGECOUNT, 0, MPFROMSHORT(BKA_END)), 5);
    EXPECT_EQ(send(book, BKM_QUERYPAGESTYLE, MPFROMLONG(c)), LONG(BKA_MINOR));

    // Texts: only pages with tabs take tab text, only pages with a status line its text.
    EXPECT_TRUE(send(book, BKM_SETTABTEXT, MPFROMLONG(a), MPFROMP("~Alpha")));
    EXPECT_FALSE(send(book, BKM_SETTABTEXT, MPFROMLONG(e), MPFROMP("Echo")));
    EXPECT_TRUE(send(book, BKM_SETSTATUSLINETEXT, MPFROMLONG(a), MPFROMP("Page A")));
    EXPECT_FALSE(send(book, BKM_SETSTATUSLINETEXT, MPFROMLONG(c), MPFROMP("Page C")));
    char buf[16] = "";
    BOOKTEXT bt{buf, sizeof buf};
    // The length counts the mnemonic's tilde, so "~Alpha" gives 6.
    EXPECT_EQ(send(book, BKM_QUERYTABTEXT, MPFROMLONG(a), MPFROMP(&bt)), 6);
    EXPECT_STREQ(buf, "~Alpha");
    EXPECT_EQ(send(book, BKM_QUERYSTATUSLINETEXT, MPFROMLONG(a), MPFROMP(&bt)), 6);
    EXPECT_STREQ(buf, "Page A");
    EXPECT_TRUE(send(book, BKM_SETPAGEDATA, MPFROMLONG(d), MPFROMLONG(0xBEEF)));
    EXPECT_EQ(send(book, BKM_QUERYPAGEDATA, MPFROMLONG(d)), 0xBEEF);

    // Turning: the owner hears of it before and after, and may refuse.
    heard().clear();
    EXPECT_TRUE(send(book, BKM_TURNTOPAGE, MPFROMLONG(d)));
    ASSERT_EQ(heard().size(), 2u);
    EXPECT_EQ(heard()[0].code, BKN_PAGESELECTEDPENDING);
    EXPECT_EQ(heard()[1].code, BKN_PAGESELECTED);
    EXPECT_EQ(heard()[1].pageNew, d);
    // The hook now clears the new page id when a turn to a is pending, and the control has to
    // answer FALSE.
    vetoPage() = a;
    EXPECT_FALSE(send(book, BKM_TURNTOPAGE, MPFROMLONG(a)));
    EXPECT_EQ((ULONG)send(book, BKM_QUERYPAGEID, 0, MPFROM2SHORT(BKA_TOP, 0)), d) << "the refused turn left d on top";

    // A page window is shown, sized to the page area, only while its page is on top.
    HWND pageD = WinCreateWindow(owner, WC_STATIC, (PSZ) "D", SS_TEXT, 0, 0, 10, 10, owner, HWND_TOP, 21, nullptr, nullptr);
    HWND pageE = WinCreateWindow(owner, WC_STATIC, (PSZ) "E", SS_TEXT, 0, 0, 10, 10, owner, HWND_TOP, 22, nullptr, nullptr);
    // Page d is on top already, so its window appears at once, while e's stays hidden until its
    // page comes up. Both also become children of the notebook.
    EXPECT_TRUE(send(book, BKM_SETPAGEWINDOWHWND, MPFROMLONG(d), MPFROMHWND(pageD)));
    EXPECT_TRUE(send(book, BKM_SETPAGEWINDOWHWND, MPFROMLONG(e), MPFROMHWND(pageE)));
    EXPECT_EQ(WinQueryWindow(pageD, QW_PARENT), book);
    EXPECT_EQ((HWND)send(book, BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(d)), pageD);
    EXPECT_TRUE(WinIsWindowVisible(pageD));
    EXPECT_FALSE(WinIsWindowVisible(pageE));
    RECTL area{0, 0, 400, 300};
    // TRUE turns the notebook's rectangle into that of the page area, and FALSE below does the
    // reverse, so the round trip must give back 0 and 300.
    EXPECT_TRUE(send(book, BKM_CALCPAGERECT, MPFROMP(&area), MPFROMLONG(TRUE)));
    SWP swp;
    WinQueryWindowPos(pageD, &swp);
    // The window's position is relative to the notebook, its parent by now, so it can be compared
    // directly with the calculated rectangle.
    EXPECT_EQ(swp.x, area.xLeft);
    EXPECT_EQ(swp.y, area.yBottom);
    EXPECT_EQ(swp.cx, area.xRight - area.xLeft);
    EXPECT_EQ(swp.cy, area.yTop - area.yBottom);
    RECTL back = area;
    send(book, BKM_CALCPAGERECT, MPFROMP(&back), MPFROMLONG(FALSE));
    EXPECT_EQ(back.xLeft, 0);
    EXPECT_EQ(back.yTop, 300);

    // Deleting the top page puts the next one on top and shows its window.
    heard().clear();
    EXPECT_TRUE(send(book, BKM_DELETEPAGE, MPFROMLONG(d), MPFROMSHORT(BKA_SINGLE)));
    EXPECT_EQ(heardCount(BKN_PAGEDELETED), 1);
    EXPECT_EQ((ULONG)send(book, BKM_QUERYPAGEID, 0, MPFROM2SHORT(BKA_TOP, 0)), e);
    EXPECT_TRUE(WinIsWindowVisible(pageE));
    EXPECT_FALSE(WinIsWindowVisible(pageD));
    EXPECT_EQ(send(book, BKM_QUERYPAGECOUNT, 0, MPFROMSHORT(BKA_END)), 4);
    // BKA_ALL needs no page id, hence the 0.
    EXPECT_TRUE(send(book, BKM_DELETEPAGE, 0, MPFROMSHORT(BKA_ALL)));
    EXPECT_EQ(send(book, BKM_QUERYPAGECOUNT, 0, MPFROMSHORT(BKA_END)), 0);
    EXPECT_EQ((ULONG)send(book, BKM_QUERYPAGEID, 0, MPFROM2SHORT(BKA_TOP, 0)), 0u);
}

// An owner may destroy a control from inside a notification the control sent it.
TEST_F(ControlMessages, ControlsDestroyedByTheirOwnerInTheirNotifications)
{
    // Static because the hook can't capture. It replaces the fixture's hook for this test, so
    // heard() gets nothing here.
    static HWND victim;
    static USHORT victimCode;
    onControl = [](USHORT, USHORT code, MPARAM) {
        if (victim && code == victimCode) {
            HWND gone = victim;
            // Cleared before the window is destroyed, because destruction may send further
            // notifications and the hook would then try to destroy the same window again.
            victim = NULLHANDLE;
            WinDestroyWindow(gone);
        }
    };
    SLDCDATA sl{sizeof sl, 5, 0, 0, 0};
    struct Case {
        PSZ cls;
        USHORT code;
        void *ctlData;
        std::function<void(HWND)> act;
    } cases[] = {
        {WC_SPINBUTTON, SPBN_CHANGE, nullptr, [](HWND h) { send(h, SPBM_SPINUP, MPFROMLONG(1)); }},
        {WC_SLIDER, SLN_CHANGE, &sl,
         [](HWND h) { send(h, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 0), MPFROM2SHORT(0, VK_RIGHT)); }},
        {WC_NOTEBOOK, BKN_PAGESELECTEDPENDING, nullptr,
         [](HWND h) {
             // The first page is on top as soon as it is inserted, so a second one is needed for a
             // turn that sends the pending notification.
             send(h, BKM_INSERTPAGE, 0, MPFROM2SHORT(BKA_MAJOR, BKA_LAST));
             const ULONG second = send(h, BKM_INSERTPAGE, 0, MPFROM2SHORT(BKA_MAJOR, BKA_LAST));
             send(h, BKM_TURNTOPAGE, MPFROMLONG(second));
         }},
        {WC_ENTRYFIELD, EN_CHANGE, nullptr, [](HWND h) { WinSetWindowText(h, (PSZ) "gone"); }},
        {WC_LISTBOX, LN_SELECT, nullptr,
         [](HWND h) {
             // The selection needs an item at index 0 to act on.
             send(h, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP("one"));
             send(h, LM_SELECTITEM, MPFROMSHORT(0), MPFROMLONG(TRUE));
         }},
    };
    for (const Case &c : cases) {
        // Window class constants such as WC_SPINBUTTON are atoms cast to PSZ, not strings, so they
        // are compared as pointers.
        HWND h = make(c.cls, c.cls == WC_SPINBUTTON ? SPBS_MASTER : 0, 30, 200, 40, c.ctlData);
        ASSERT_NE(h, 0u);
        // Set only after creation, so a notification sent while the control is being made can't
        // destroy it too early.
        victim = h;
        victimCode = c.code;
        // The control is destroyed inside this call and has to return from its own message
        // handling without touching freed state.
        c.act(h);
        // Also proves that the expected notification came, since nothing else destroys the window.
        EXPECT_FALSE(WinIsWindow(hab, h)) << c.code;
        // If the notification never came, this keeps the hook from acting on the old window while
        // the next control is created.
        victim = NULLHANDLE;
    }
}
