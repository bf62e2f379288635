// The controls through their messages, in the test process itself: list boxes (sorted
// insertion, deletion, item text, LM_SEARCHSTRING, selection), entry fields (the text limit,
// the selection, EM_CLEAR, read-only fields) and combo boxes (LM_* to the list, EM_* to the
// field), with the notifications their owner receives.
#define INCL_WIN
#include <os2.h>

#include "control_owner.h"
#include "harness.h"

#include <string>
#include <vector>


namespace {

// Adds helpers to the shared fixture that turn message replies and window texts into plain values.
// They are static and keep no state, so they work on any control a test creates.
class ControlMessages : public ControlOwner {
protected:
    // The reply is narrowed to a signed LONG so that it compares directly with indexes and with
    // constants such as LIT_NONE and LIT_ERROR.
    static LONG sendp(HWND h, ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr)
    {
        return (LONG)(intptr_t)WinSendMsg(h, msg, mp1, mp2);
    }
    // The item index goes into the low half of mp1 and the buffer size into the high half, which
    // leaves room for 63 characters and the zero. The reply is not looked at, so the index must be
    // that of an existing item.
    static std::string itemText(HWND h, LONG i)
    {
        char buf[64];
        sendp(h, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof buf), MPFROMP(buf));
        return buf;
    }
    // Reads the texts in index order, so a comparison checks order, duplicates and count at once.
    // It serves combo boxes too, because they answer the same LM_* messages.
    static std::vector<std::string> items(HWND h)
    {
        std::vector<std::string> out;
        for (LONG i = 0; i < sendp(h, LM_QUERYITEMCOUNT); ++i) out.push_back(itemText(h, i));
        return out;
    }
    static std::string text(HWND h)
    {
        char buf[128];
        WinQueryWindowText(h, sizeof buf, buf);
        return buf;
    }
};

} // namespace

TEST_F(ControlMessages, ListBoxInsertsSortedAndAtPlacesDeletesAndSearches)
{
    HWND list = add(WC_LISTBOX, "", 0, 5, 100);
    // The mixed case is deliberate: the order expected below ignores case, whereas a comparison by
    // character code would put "Charlie" and "Delta" before "alpha". The repeated "Charlie" must
    // be kept as a second item.
    for (const char *t : {"Delta", "alpha", "Charlie", "bravo", "Charlie"})
        sendp(list, LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING), MPFROMP(t));
    EXPECT_EQ(items(list), (std::vector<std::string>{"alpha", "bravo", "Charlie", "Charlie", "Delta"}));
    // The reply is the zero-based index of the new item: 5 after the five already there.
    EXPECT_EQ(sendp(list, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP("zulu")), 5);
    // Inserting at 1 moves "bravo" and all after it down by one, so the two "Charlie" items are
    // now at 3 and 4, which the queries below rely on.
    EXPECT_EQ(sendp(list, LM_INSERTITEM, MPFROMSHORT(1), MPFROMP("one")), 1);
    EXPECT_EQ(sendp(list, LM_QUERYITEMCOUNT), 7);
    EXPECT_EQ(itemText(list, 1), "one");
    EXPECT_EQ(sendp(list, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(3)), 7);
    EXPECT_EQ(sendp(list, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(9)), LIT_ERROR);
    char small[4];
    // The reply counts the characters copied, 3, not the full length of 7.
    EXPECT_EQ(sendp(list, LM_QUERYITEMTEXT, MPFROM2SHORT(3, sizeof small), MPFROMP(small)), 3);
    EXPECT_STREQ(small, "Cha") << "cut to the buffer, with its zero";
    EXPECT_EQ(sendp(list, LM_DELETEITEM, MPFROMSHORT(1)), 6) << "the number of items left";
    // Six items are left, at 0 to 5, so 6 is the first index that no longer exists.
    EXPECT_EQ(sendp(list, LM_DELETEITEM, MPFROMSHORT(6)), LIT_ERROR);
    // The sort order belongs to the single insertion, not to the list. Descending, "echo" goes
    // before the first smaller item, which is "alpha" at 0. It is deleted again because the search
    // table counts on the six items listed below.
    sendp(list, LM_INSERTITEM, MPFROMSHORT(LIT_SORTDESCENDING), MPFROMP("echo"));
    EXPECT_EQ(itemText(list, 0), "echo") << "into a list sorted the other way it goes first";
    sendp(list, LM_DELETEITEM, MPFROMSHORT(0));
    // alpha bravo Charlie Charlie Delta zulu
    struct Case {
        USHORT flags;
        // The search begins after this item and comes back round to it. From 3, "ch" is tried on
        // 4, 5, 0 and 1 before it matches at 2.
        SHORT start;
        const char *text;
        LONG found;
    } cases[] = {
        {LSS_CASESENSITIVE, LIT_FIRST, "Delta", 4},
        {LSS_CASESENSITIVE, LIT_FIRST, "delta", LIT_NONE},
        {0, LIT_FIRST, "DELTA", 4},
        {0, LIT_FIRST, "Delt", LIT_NONE},          // the whole item must match
        {LSS_PREFIX, LIT_FIRST, "ch", 2},
        {LSS_PREFIX, 2, "ch", 3},                  // after the start item
        {LSS_PREFIX, 3, "ch", 2},                  // wrapping around
        {LSS_SUBSTRING, LIT_FIRST, "ulu", 5},
        {LSS_SUBSTRING | LSS_CASESENSITIVE, LIT_FIRST, "ULU", LIT_NONE},
        {0, 17, "alpha", LIT_ERROR},               // no such start item
    };
    for (const Case &c : cases)
        EXPECT_EQ(sendp(list, LM_SEARCHSTRING, MPFROM2SHORT(c.flags, c.start), MPFROMP(c.text)), c.found)
            << c.text << " flags " << c.flags << " from " << c.start;
    EXPECT_TRUE(sendp(list, LM_DELETEALL));
    EXPECT_EQ(sendp(list, LM_QUERYITEMCOUNT), 0);
    // An empty list gives LIT_NONE, as LIT_FIRST is a valid start even without items; LIT_ERROR is
    // for a start index that does not exist.
    EXPECT_EQ(sendp(list, LM_SEARCHSTRING, MPFROM2SHORT(0, LIT_FIRST), MPFROMP("alpha")), LIT_NONE);
}

TEST_F(ControlMessages, ListBoxSelectionAndItsNotification)
{
    HWND list = add(WC_LISTBOX, "", 0, 6, 100);
    for (const char *t : {"one", "two", "three"}) sendp(list, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(t));
    EXPECT_EQ(sendp(list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)), LIT_NONE);
    EXPECT_TRUE(sendp(list, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE)));
    EXPECT_TRUE(sendp(list, LM_SELECTITEM, MPFROMSHORT(2), MPFROMSHORT(TRUE)));
    EXPECT_EQ(sendp(list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)), 2) << "one selected item at a time";
    // One LN_SELECT for each of the two selections; item 1 losing its selection adds none.
    EXPECT_EQ(count(6, LN_SELECT), 2u);
    EXPECT_FALSE(sendp(list, LM_SELECTITEM, MPFROMSHORT(5), MPFROMSHORT(TRUE)));
    // LIT_NONE as the index takes the selection away from whatever item has it.
    sendp(list, LM_SELECTITEM, MPFROMSHORT(LIT_NONE), MPFROMSHORT(FALSE));
    EXPECT_EQ(sendp(list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)), LIT_NONE);
    // The handle is a value of the caller's own, kept with the item and handed back unchanged.
    sendp(list, LM_SETITEMHANDLE, MPFROMSHORT(0), MPFROMLONG(0xABCD));
    EXPECT_EQ(sendp(list, LM_QUERYITEMHANDLE, MPFROMSHORT(0)), 0xABCD);
    EXPECT_TRUE(sendp(list, LM_SETITEMTEXT, MPFROMSHORT(0), MPFROMP("uno")));
    EXPECT_EQ(itemText(list, 0), "uno");

    HWND multi = add(WC_LISTBOX, "", LS_MULTIPLESEL, 7, 100);
    for (const char *t : {"a", "b", "c", "d"}) sendp(multi, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(t));
    sendp(multi, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
    sendp(multi, LM_SELECTITEM, MPFROMSHORT(3), MPFROMSHORT(TRUE));
    // To walk through a multiple selection, start with LIT_FIRST and pass each reply as the next
    // start: here 1, then 3, then LIT_NONE as the end.
    EXPECT_EQ(sendp(multi, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)), 1);
    EXPECT_EQ(sendp(multi, LM_QUERYSELECTION, MPFROMSHORT(1)), 3) << "the next selected item";
    EXPECT_EQ(sendp(multi, LM_QUERYSELECTION, MPFROMSHORT(3)), LIT_NONE);
}

TEST_F(ControlMessages, EntryFieldLimitSelectionAndClear)
{
    HWND field = add(WC_ENTRYFIELD, "", ES_MARGIN, 8, 20);
    // PM's default limit: 32 characters.
    const std::string longText(40, 'x');
    WinSetWindowText(field, (PSZ)longText.c_str());
    EXPECT_EQ(text(field), std::string(32, 'x'));
    // Setting the text from the program counts as a change too, not only typing.
    EXPECT_TRUE(sendp(field, EM_QUERYCHANGED));
    EXPECT_FALSE(sendp(field, EM_QUERYCHANGED)) << "the flag is reset by the query";
    EXPECT_TRUE(sendp(field, EM_SETTEXTLIMIT, MPFROMSHORT(5)));
    EXPECT_EQ(text(field), "xxxxx") << "a lower limit cuts the text";
    WinSetWindowText(field, (PSZ) "hello");
    // The end of a selection is exclusive: 1 to 3 covers the "el" of "hello", so clearing it
    // leaves "hlo". EM_QUERYSEL returns the start in the low half and the end in the high half.
    sendp(field, EM_SETSEL, MPFROM2SHORT(1, 3));
    EXPECT_EQ(sendp(field, EM_QUERYSEL), (LONG)(ULONG)MAKELONG(1, 3));
    EXPECT_TRUE(sendp(field, EM_CLEAR));
    EXPECT_EQ(text(field), "hlo");
    EXPECT_FALSE(sendp(field, EM_CLEAR)) << "nothing selected";
    // A lower bound only: the text has been altered four times by now, and the test does not fix
    // which of these notify.
    EXPECT_GE(count(8, EN_CHANGE), 3u);
    EXPECT_EQ(sendp(field, WM_QUERYDLGCODE), DLGC_ENTRYFIELD);

    // ES_MARGIN puts the border around the rectangle given.
    SWP swp;
    // Only bounds are checked, so the test does not depend on the exact width of the border.
    WinQueryWindowPos(field, &swp);
    EXPECT_LT(swp.x, 10);
    EXPECT_GT(swp.cx, 150);

    // Read-only: EM_CLEAR does nothing; EM_SETREADONLY switches.
    sendp(field, EM_SETREADONLY, MPFROMSHORT(TRUE));
    EXPECT_TRUE(sendp(field, EM_QUERYREADONLY));
    // A selection is asked for first, so that the FALSE below is not just the "nothing selected"
    // answer seen earlier.
    sendp(field, EM_SETSEL, MPFROM2SHORT(0, 3));
    EXPECT_FALSE(sendp(field, EM_CLEAR));
    EXPECT_EQ(text(field), "hlo");

    // The text is the window's X name too, as every window's is, but a password's is not.
    pmx::testing::Client client;
    EXPECT_EQ(client.name(field), "hlo");
    HWND password = add(WC_ENTRYFIELD, "secret", ES_UNREADABLE, 7, 20);
    EXPECT_EQ(text(password), "secret");
    // WinQueryWindowText still returns the password, but the X name, which other X clients can
    // read, stays empty. Both ways of giving the text are checked: at creation and by
    // WinSetWindowText.
    EXPECT_EQ(client.name(password), "");
    WinSetWindowText(password, (PSZ) "other");
    EXPECT_EQ(client.name(password), "");

    // A limit from the creator's ENTRYFDATA.
    ENTRYFDATA data{};
    data.cb = sizeof data;
    data.cchEditLimit = 3;
    // The limit must be in force before the creation text is stored, or "abcdef" would not be cut
    // to "abc".
    HWND limited = add(WC_ENTRYFIELD, "abcdef", 0, 9, 20, &data);
    EXPECT_EQ(text(limited), "abc");
}

TEST_F(ControlMessages, ComboBoxPassesListAndFieldMessages)
{
    HWND combo = add(WC_COMBOBOX, "", CBS_DROPDOWN, 10, 100);
    for (const char *t : {"Notes", "Clock", "xclock"})
        sendp(combo, LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING), MPFROMP(t));
    EXPECT_EQ(items(combo), (std::vector<std::string>{"Clock", "Notes", "xclock"}));
    EXPECT_FALSE(sendp(combo, CBM_ISLISTSHOWING));
    // Selecting an item puts its text into the field: CBN_LBSELECT and CBN_EFCHANGE.
    sendp(combo, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
    EXPECT_EQ(text(combo), "Notes");
    EXPECT_EQ(count(10, CBN_LBSELECT), 1u);
    EXPECT_GE(count(10, CBN_EFCHANGE), 1u);
    // EM_CLEAR clears the selected text of the field; the list keeps its items.
    sendp(combo, EM_SETSEL, MPFROM2SHORT(0, 5));
    // The selection 0 to 5 covers all of "Notes", so the field ends up empty.
    EXPECT_TRUE(sendp(combo, EM_CLEAR));
    EXPECT_EQ(text(combo), "");
    // "Notes" is still item 1 although the field was cleared; deleting it leaves two items.
    EXPECT_EQ(sendp(combo, LM_DELETEITEM, MPFROMSHORT(1)), 2);
    // The field takes a text that matches no item of the list.
    WinSetWindowText(combo, (PSZ) "typed");
    EXPECT_EQ(text(combo), "typed");
    // With no buffer and a size of 0 the call copies nothing and returns 0.
    EXPECT_EQ(WinQueryWindowText(WinWindowFromID(combo, CBID_EDIT), 0, nullptr), 0);
    char buf[16];
    WinQueryWindowText(WinWindowFromID(combo, CBID_EDIT), sizeof buf, buf);
    EXPECT_STREQ(buf, "typed") << "the field is the combo box's CBID_EDIT child";
    // The list stays open from here on; the last check needs that, since it shows that disabling
    // is what closes it.
    EXPECT_TRUE(sendp(combo, CBM_SHOWLIST, MPFROMSHORT(TRUE)));
    EXPECT_TRUE(sendp(combo, CBM_ISLISTSHOWING));
    EXPECT_EQ(count(10, CBN_SHOWLIST), 1u);

    // Disabling the combo box disables its field and list.
    WinEnableWindow(combo, FALSE);
    // The two children are looked up by their fixed ids and asked themselves, because the combo
    // box's own state would not show whether it was passed on.
    EXPECT_FALSE(WinIsWindowEnabled(WinWindowFromID(combo, CBID_EDIT)));
    EXPECT_FALSE(WinIsWindowEnabled(WinWindowFromID(combo, CBID_LIST)));
    EXPECT_FALSE(sendp(combo, CBM_ISLISTSHOWING)) << "a disabled combo box closes its list";
}
