// Buttons and the dialog item calls, in the test process itself: controls created with
// WinCreateWindow in a window of the test, driven with their messages (BM_*, WM_QUERYDLGCODE)
// and the WinxxxDlgItem calls, with the notifications their owner receives.
#define INCL_WIN
#include <os2.h>

#include "control_owner.h"
#include "harness.h"

#include <string>
#include <vector>

using namespace pmx::testing;

using Controls = ControlOwner;

// WS_GROUP starts a group that runs to the next control with that style: r1, r2 and r3 form one,
// and other starts the next.
TEST_F(Controls, AutoRadioButtonsCheckOneOfTheirGroup)
{
    HWND r1 = add(WC_BUTTON, "One", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 1);
    HWND r2 = add(WC_BUTTON, "Two", BS_AUTORADIOBUTTON, 2);
    HWND r3 = add(WC_BUTTON, "Three", BS_AUTORADIOBUTTON, 3);
    HWND other = add(WC_BUTTON, "Other group", BS_AUTORADIOBUTTON | WS_GROUP, 4);
    // Checked beforehand, so that the click on r2 would show it if the clearing went past the end
    // of the group.
    send(other, BM_SETCHECK, 1);
    send(r1, BM_SETCHECK, 1);
    // The index is zero-based within the group and may be asked of any member: r3 answers 0
    // because r1 is checked. After the click, r1 answers 1 for r2.
    EXPECT_EQ(send(r3, BM_QUERYCHECKINDEX), 0u);

    send(r2, BM_CLICK);
    EXPECT_EQ(send(r1, BM_QUERYCHECK), 0u);
    EXPECT_EQ(send(r2, BM_QUERYCHECK), 1u);
    EXPECT_EQ(send(r3, BM_QUERYCHECK), 0u);
    EXPECT_EQ(send(other, BM_QUERYCHECK), 1u) << "another group is left alone";
    EXPECT_EQ(send(r1, BM_QUERYCHECKINDEX), 1u);
    // The tab stop follows the checked button.
    EXPECT_FALSE(WinQueryWindowULong(r1, QWL_STYLE) & WS_TABSTOP);
    EXPECT_TRUE(WinQueryWindowULong(r2, QWL_STYLE) & WS_TABSTOP);
    // The list has not been cleared since the buttons were created, so one entry also shows that
    // the two BM_SETCHECK calls and the unchecking of r1 notified nobody.
    ASSERT_EQ(notifications().size(), 1u);
    EXPECT_EQ(notifications()[0], std::make_pair(USHORT(2), USHORT(BN_CLICKED)));
}

TEST_F(Controls, CheckStatesAndTheirMessages)
{
    // Each row is traced from an unchecked button. BS_AUTO3STATE set to 1 goes on to 2 with the
    // click; BS_AUTOCHECKBOX set to 2 stores 1, and the click takes it back to 0.
    struct Case {
        ULONG style;
        ULONG set;          // BM_SETCHECK value
        ULONG afterSet;     // BM_QUERYCHECK after it
        ULONG afterClick;   // BM_QUERYCHECK after a BM_CLICK
        bool notifies;      // the click sends WM_CONTROL BN_CLICKED
    } cases[] = {
        {BS_AUTOCHECKBOX, 1, 1, 0, true},
        {BS_AUTOCHECKBOX, 2, 1, 0, true},   // two states only
        {BS_CHECKBOX, 1, 1, 1, true},       // not automatic: the owner decides
        {BS_AUTO3STATE, 1, 1, 2, true},
        {BS_3STATE, 2, 2, 2, true},
        {BS_PUSHBUTTON, 1, 0, 0, false},    // push buttons have no check state
    };
    ULONG id = 10;
    for (const Case &c : cases) {
        HWND b = add(WC_BUTTON, "Box", c.style, ++id);
        // The list collects over the whole test, so it is emptied for each row. BM_SETCHECK comes
        // after this and must therefore stay silent too, or the count below would be 2.
        notifications().clear();
        // The reply is the state before the call, which is 0 because every row gets a new button.
        EXPECT_EQ(send(b, BM_SETCHECK, c.set), 0u) << "the previous state";
        EXPECT_EQ(send(b, BM_QUERYCHECK), c.afterSet) << c.style;
        send(b, BM_CLICK);
        EXPECT_EQ(send(b, BM_QUERYCHECK), c.afterClick) << c.style;
        EXPECT_EQ(notifications().size(), c.notifies ? 1u : 0u) << c.style;
        WinDestroyWindow(b);
    }
}

TEST_F(Controls, PushButtonPostsWmCommandAndCarriesTheDefaultEmphasis)
{
    HWND b = add(WC_BUTTON, "~Go", BS_PUSHBUTTON, 7);
    EXPECT_EQ(send(b, WM_QUERYDLGCODE), ULONG(DLGC_BUTTON | DLGC_PUSHBUTTON));
    send(b, BM_SETDEFAULT, TRUE);
    EXPECT_EQ(send(b, WM_QUERYDLGCODE), ULONG(DLGC_BUTTON | DLGC_PUSHBUTTON | DLGC_DEFAULT));
    EXPECT_TRUE(WinQueryWindowULong(b, QWL_STYLE) & BS_DEFAULT);
    // The tilde marks the character after it, and case does not matter: 'g' matches the G of
    // "~Go", while 'o' is only an ordinary letter of the text.
    EXPECT_TRUE(send(b, WM_MATCHMNEMONIC, 'g'));
    EXPECT_FALSE(send(b, WM_MATCHMNEMONIC, 'o'));

    send(b, BM_CLICK);
    QMSG qmsg;
    // WM_COMMAND is posted, so it waits in the queue and never reaches the notification list. The
    // assertion stops the test before an unfilled qmsg is read.
    ASSERT_TRUE(WinPeekMsg(hab, &qmsg, owner, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(SHORT1FROMMP(qmsg.mp1), 7);
    EXPECT_EQ(SHORT1FROMMP(qmsg.mp2), CMDSRC_PUSHBUTTON);
    EXPECT_EQ(SHORT2FROMMP(qmsg.mp2), FALSE) << "not by the pointer";
    EXPECT_TRUE(notifications().empty()) << "push buttons send no BN_CLICKED";
}

TEST_F(Controls, DialogItemCallsAndTheirOrder)
{
    // Two groups result: label, first and second, then third alone. The tab stops are first and
    // third, whatever group they are in.
    HWND label = add(WC_STATIC, "~Name", SS_TEXT | DT_MNEMONIC | WS_GROUP, 20);
    HWND first = add(WC_BUTTON, "A", BS_AUTOCHECKBOX | WS_TABSTOP, 21);
    HWND second = add(WC_BUTTON, "B", BS_AUTOCHECKBOX, 22);
    HWND third = add(WC_BUTTON, "C", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 23);
    EXPECT_EQ(send(label, WM_QUERYDLGCODE), ULONG(DLGC_STATIC));
    EXPECT_TRUE(send(label, WM_MATCHMNEMONIC, 'N'));

    EXPECT_EQ(WinEnumDlgItem(owner, NULLHANDLE, EDI_FIRSTTABITEM), first);
    EXPECT_EQ(WinEnumDlgItem(owner, NULLHANDLE, EDI_LASTTABITEM), third);
    // second is passed over because it lacks WS_TABSTOP; group borders do not stop the tab order.
    EXPECT_EQ(WinEnumDlgItem(owner, first, EDI_NEXTTABITEM), third);
    EXPECT_EQ(WinEnumDlgItem(owner, third, EDI_NEXTTABITEM), first) << "wraps";
    EXPECT_EQ(WinEnumDlgItem(owner, first, EDI_PREVTABITEM), third);
    // The group's first item is the label itself, although stepping through the group with
    // EDI_NEXTGROUPITEM leaves it out.
    EXPECT_EQ(WinEnumDlgItem(owner, second, EDI_FIRSTGROUPITEM), label);
    EXPECT_EQ(WinEnumDlgItem(owner, label, EDI_LASTGROUPITEM), second);
    EXPECT_EQ(WinEnumDlgItem(owner, second, EDI_NEXTGROUPITEM), first) << "wraps inside the group, past the label";
    EXPECT_EQ(WinEnumDlgItem(owner, first, EDI_PREVGROUPITEM), second);
    // first stays disabled to the end; the calls below use only items 20 and 22.
    WinEnableWindow(first, FALSE);
    EXPECT_EQ(WinEnumDlgItem(owner, NULLHANDLE, EDI_FIRSTTABITEM), third) << "disabled items take no focus";

    // A conversion needs the whole text to be a number in range: "-7" is valid only as signed,
    // 70000 exceeds the unsigned maximum of 65535, and trailing letters or an empty text fail.
    struct ShortCase {
        const char *text;
        BOOL fSigned;
        BOOL ok;
        SHORT value;
    } shorts[] = {
        {"42", FALSE, TRUE, 42}, {"-7", TRUE, TRUE, -7}, {"-7", FALSE, FALSE, 0},
        {"70000", FALSE, FALSE, 0}, {"12ab", TRUE, FALSE, 0}, {"", TRUE, FALSE, 0},
    };
    for (const ShortCase &c : shorts) {
        // The static label serves as the text holder, since the item calls find a window by its id
        // and work on its text.
        WinSetDlgItemText(owner, 20, (PSZ)c.text);
        SHORT value = 0;
        EXPECT_EQ(WinQueryDlgItemShort(owner, 20, &value, c.fSigned), c.ok) << c.text;
        // The value is compared only after a success; what a failed call leaves in it is not fixed
        // here.
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    // The cast makes 65236 of -300 (65536 - 300); TRUE has the same 16 bits written as a signed
    // number again.
    WinSetDlgItemShort(owner, 20, (USHORT)-300, TRUE);
    char text[16];
    WinQueryDlgItemText(owner, 20, sizeof text, text);
    EXPECT_STREQ(text, "-300");
    // The reply is the previous check state, 0; the query after it sees the new one.
    EXPECT_EQ((ULONG)(uintptr_t)WinSendDlgItemMsg(owner, 22, BM_SETCHECK, MPFROMSHORT(1), nullptr), 0u);
    EXPECT_EQ(WinQueryButtonCheckstate(owner, 22), 1u);
}
