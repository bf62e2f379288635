// tables_test.cpp - the tables pmxrc made of fixture.rc, read through pmx's lookups.
#include "res/resources.h"

#include "fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace pmx::res;

namespace {

// Looks up the fixture's compiled resources by id and compares them field by field with values
// written out here, then checks the Win calls that load strings and pointers from the same tables.
// NULLHANDLE selects the program's own tables. Lookups return null for an unknown id, so the tests
// assert on a result before they read through it. Binary data is compared as strings built from a
// pointer and a byte count, which keeps embedded NULs in the comparison. Some expectations go by
// position, so the order of statements in the fixture script matters.
std::string bytesOf(const BYTE *data, ULONG cb) { return std::string(reinterpret_cast<const char *>(data), cb); }

// Returns the first control with the id, or null. Id 65535 occurs twice in the fixture dialog, so
// this suits the ids that are used once. d must not be null.
const ControlTemplate *control(const DialogTemplate *d, ULONG id)
{
    for (ULONG i = 0; i < d->cControls; ++i)
        if (d->controls[i].id == id) return &d->controls[i];
    return nullptr;
}

} // namespace

TEST(ResourceTables, DialogFrame)
{
    const DialogTemplate *d = findDialog(NULLHANDLE, ID_DLG);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowId, ULONG(ID_DLG));
    EXPECT_STREQ(d->text, "Fixture Dialog");
    EXPECT_EQ((std::vector<LONG>{d->x, d->y, d->cx, d->cy}), (std::vector<LONG>{80, 80, 200, 80}));
    // The whole style word is compared, so an unexpected extra bit fails as well as a missing one.
    EXPECT_EQ(d->style, ULONG(WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER));
    EXPECT_EQ(d->frameFlags, ULONG(FCF_TITLEBAR | FCF_DLGBORDER));
    ASSERT_EQ(d->cPresParams, 1u);
    EXPECT_EQ(d->presParams[0].id, ULONG(PP_FONTNAMESIZE));
    // The count includes the terminating NUL: six characters and the NUL make 7 bytes.
    EXPECT_EQ(bytesOf(d->presParams[0].data, d->presParams[0].cb), std::string("8.Helv", 7));
    // The 19 controls listed in ControlStatements, and the custom control 115 after them.
    EXPECT_EQ(d->cControls, 20u);

    const DialogTemplate *empty = findDialog(NULLHANDLE, ID_NODATA);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->cControls, 0u);
    // A dialog without controls has a null array, while its missing title is an empty string and
    // not null.
    EXPECT_EQ(empty->controls, nullptr);
    EXPECT_STREQ(empty->text, "");
    EXPECT_EQ(findDialog(NULLHANDLE, 9999), nullptr);
}

// Every control statement: class, text, position, and style (the statement's
// default with the given bits added).
TEST(ResourceTables, ControlStatements)
{
    struct Case {
        ULONG id;
        PSZ cls;
        const char *text;
        LONG x, y, cx, cy;
        ULONG style;
    };
    // Position i here is control i of the template, so a control added to the script needs its row
    // at the same place. The -6 in the last row equals IDC_OFFSET, and "%%" stays two characters
    // because the text isn't a format string.
    const Case cases[] = {
        {65535, WC_STATIC, "#4097", 8, 56, 0, 0, SS_ICON | WS_VISIBLE},
        {DID_OK, WC_BUTTON, "~OK", 80, 8, 40, 16, BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_GROUP | WS_VISIBLE},
        {DID_CANCEL, WC_BUTTON, "Cancel", 130, 8, 40, 16, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE},
        {101, WC_STATIC, "Left", 1, 2, 3, 4, SS_TEXT | DT_LEFT | DT_TOP | WS_GROUP | WS_VISIBLE},
        {102, WC_STATIC, "Centre", 5, 6, 7, 8, SS_TEXT | DT_CENTER | DT_TOP | WS_GROUP | WS_VISIBLE},
        {103, WC_STATIC, "Right", 9, 10, 11, 12, SS_TEXT | DT_RIGHT | DT_VCENTER | WS_GROUP | WS_VISIBLE},
        {104, WC_STATIC, "Group", 2, 81, 142, 46, SS_GROUPBOX | WS_GROUP | WS_VISIBLE},
        {105, WC_BUTTON, "Check", 8, 23, 120, 10, BS_CHECKBOX | WS_TABSTOP | WS_VISIBLE},
        {106, WC_BUTTON, "Auto check", 8, 10, 120, 10, BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE},
        {107, WC_BUTTON, "Radio", 8, 30, 50, 10, BS_RADIOBUTTON | WS_TABSTOP | WS_VISIBLE},
        {108, WC_BUTTON, "Auto radio", 60, 30, 50, 10, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_VISIBLE},
        {109, WC_ENTRYFIELD, "entry", 70, 100, 60, 8, ES_LEFT | ES_MARGIN | ES_AUTOSCROLL | WS_TABSTOP | WS_VISIBLE},
        {110, WC_LISTBOX, "", 16, 5, 220, 97, WS_TABSTOP | WS_VISIBLE},
        {111, WC_COMBOBOX, "", 60, 55, 78, 65, CBS_SIMPLE | CBS_DROPDOWNLIST | WS_TABSTOP | WS_VISIBLE},
        {112, WC_SPINBUTTON, "", 75, 104, 18, 12, SPBS_MASTER | SPBS_NUMERICONLY | WS_TABSTOP | WS_VISIBLE},
        {IDC_SLIDER, WC_SLIDER, "", 45, 65, 80, 16, SLS_SNAPTOINCREMENT | SLS_BUTTONSRIGHT | WS_TABSTOP | WS_VISIBLE},
        {113, WC_NOTEBOOK, "", 30, 18, 220, 167, BKS_BACKPAGESBR | BKS_MAJORTABRIGHT | WS_TABSTOP | WS_VISIBLE},
        {114, WC_MLE, "lines", 1, 1, 20, 20, WS_TABSTOP | WS_VISIBLE},
        {65535, WC_STATIC, "X-Slide %%", 15, -6, 44, 8, SS_TEXT | WS_GROUP | WS_VISIBLE},
    };
    const DialogTemplate *d = findDialog(NULLHANDLE, ID_DLG);
    ASSERT_NE(d, nullptr);
    // Template order is kept: the cases follow it.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        const ControlTemplate &t = d->controls[i];
        SCOPED_TRACE("control " + std::to_string(i) + " id " + std::to_string(c.id));
        EXPECT_EQ(t.id, c.id);
        // A WC_* value is a number held in a pointer. The template keeps it whole in classValue
        // and also as text, "#" with the low 16 bits in decimal: low bits 0x0003 give "#3".
        ULONG wc = static_cast<ULONG>(reinterpret_cast<uintptr_t>(c.cls));
        EXPECT_EQ(t.classValue, wc);
        EXPECT_EQ(std::string(t.className), "#" + std::to_string(wc & 0xFFFF));
        // Compared as pointers, since a WC_* value points to no text that could be read.
        EXPECT_EQ(t.pszClass(), c.cls);
        EXPECT_STREQ(t.text, c.text);
        EXPECT_EQ((std::vector<LONG>{t.x, t.y, t.cx, t.cy}), (std::vector<LONG>{c.x, c.y, c.cx, c.cy}));
        EXPECT_EQ(t.style, c.style);
    }
}

TEST(ResourceTables, ControlDataPresParamsAndNamedClass)
{
    const DialogTemplate *d = findDialog(NULLHANDLE, ID_DLG);
    ASSERT_NE(d, nullptr);

    const ControlTemplate *list = control(d, 110);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->cPresParams, 1u);
    // 20 characters and the NUL make 21 bytes.
    EXPECT_EQ(bytesOf(list->presParams[0].data, list->presParams[0].cb), std::string("10.System Monospaced", 21));
    EXPECT_EQ(list->ctlData, nullptr);

    // Slider data as SLDCDATA: cbSize 12, 32 scale-1 increments, the rest 0.
    const ControlTemplate *slider = control(d, IDC_SLIDER);
    ASSERT_NE(slider, nullptr);
    // The size must match before the copy below, which reads sizeof sd bytes from the table.
    ASSERT_EQ(slider->cbCtlData, sizeof(SLDCDATA));
    SLDCDATA sd;
    // Copying into a local structure avoids relying on the alignment of the byte data.
    std::memcpy(&sd, slider->ctlData, sizeof sd);
    EXPECT_EQ(sd.cbSize, 12u);
    EXPECT_EQ(sd.usScale1Increments, 32);
    EXPECT_EQ(sd.usScale1Spacing, 0);
    EXPECT_EQ(sd.usScale2Increments, 0);

    const ControlTemplate *custom = control(d, 115);
    ASSERT_NE(custom, nullptr);
    EXPECT_STREQ(custom->className, "FixtureClass");
    // A class given by name has classValue 0, and pszClass then returns the name itself, so it can
    // be compared as text.
    EXPECT_EQ(custom->classValue, 0u);
    EXPECT_STREQ(custom->pszClass(), "FixtureClass");
    EXPECT_EQ(custom->style, ULONG(WS_VISIBLE));
    // A long (L), a string with its NUL, and a 16-bit word.
    EXPECT_EQ(bytesOf(custom->ctlData, custom->cbCtlData), std::string("\x78\x56\x34\x12" "ab\0" "\xff\xff", 9));
    ASSERT_EQ(custom->cPresParams, 2u);
    EXPECT_EQ(custom->presParams[0].id, ULONG(PP_FOREGROUNDCOLOR));
    // A colour is stored as a 32-bit little-endian value: these four bytes are 0x00FF0000.
    EXPECT_EQ(bytesOf(custom->presParams[0].data, custom->presParams[0].cb), std::string("\0\0\xff\0", 4));
    EXPECT_EQ(custom->presParams[1].id, ULONG(PP_USER));
    // A string and a number follow each other without padding: "a" with its NUL takes 2 bytes, the
    // 32-bit value 7 takes 4, together 6.
    EXPECT_EQ(bytesOf(custom->presParams[1].data, custom->presParams[1].cb), std::string("a\0\x07\0\0\0", 6));
}

TEST(ResourceTables, MenuTreeAndMnemonics)
{
    const MenuTemplate *m = findMenu(NULLHANDLE, ID_MENU);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->id, ULONG(ID_MENU));
    struct Item {
        const char *text;
        ULONG id, style, attribute;
        bool submenu;
        char mnemonic;
    };
    // The mnemonic is the character after the tilde with its case kept: "Sa~ve" gives 'v', "~Open"
    // gives 'O'.
    const Item top[] = {
        {"~Open", IDM_OPEN, MIS_TEXT, 0, false, 'O'},
        {"Sa~ve", IDM_SAVE, MIS_TEXT, MIA_DISABLED | MIA_CHECKED, false, 'v'},
        {nullptr, 0, MIS_SEPARATOR, 0, false, 0},
        {"~More", IDM_MORE, MIS_TEXT | MIS_SUBMENU, 0, true, 'M'},
        {"~Quit", IDM_QUIT, MIS_TEXT, 0, false, 'Q'},
    };
    // Fatal, so that the loop can't index past the end of a shorter menu.
    ASSERT_EQ(m->cItems, std::size(top));
    for (size_t i = 0; i < std::size(top); ++i) {
        const MenuItemTemplate &it = m->items[i];
        SCOPED_TRACE("item " + std::to_string(i));
        if (top[i].text) EXPECT_STREQ(it.text, top[i].text);
        else EXPECT_EQ(it.text, nullptr);
        EXPECT_EQ(it.id, top[i].id);
        EXPECT_EQ(it.style, top[i].style);
        EXPECT_EQ(it.attribute, top[i].attribute);
        EXPECT_EQ(it.submenu != nullptr, top[i].submenu);
        // The separator's text is null; mnemonic accepts that and returns 0.
        EXPECT_EQ(mnemonic(it.text), top[i].mnemonic);
    }

    const MenuTemplate *more = m->items[3].submenu;
    ASSERT_NE(more, nullptr);
    // A submenu carries the id of the item that opens it.
    EXPECT_EQ(more->id, ULONG(IDM_MORE));
    ASSERT_EQ(more->cItems, 2u);
    // IDM_MORE is 0x100 | 0x10 = 0x110, so IDM_X is 0x220 - 1 = 0x21F. This shows that pmxrc
    // evaluates nested macros with shifts and parentheses.
    EXPECT_EQ(more->items[0].id, ULONG(IDM_X));
    EXPECT_EQ(more->items[0].style, ULONG(MIS_TEXT | MIS_BREAK));
    EXPECT_EQ(mnemonic(more->items[0].text), 'x'); // "~~" is a literal tilde
    const MenuItemTemplate &deep = more->items[1];
    EXPECT_EQ(deep.style, ULONG(MIS_TEXT | MIS_SUBMENU));
    EXPECT_EQ(deep.attribute, ULONG(MIA_FRAMED));
    ASSERT_NE(deep.submenu, nullptr);
    ASSERT_EQ(deep.submenu->cItems, 1u);
    EXPECT_STREQ(deep.submenu->items[0].text, "Leaf");
    EXPECT_EQ(deep.submenu->items[0].id, ULONG(IDM_LEAF));
    EXPECT_EQ(mnemonic("Leaf"), 0);
    // Ids are separate for each kind of resource: 4098 is a dialog here, so looking for a menu
    // with that id finds nothing.
    EXPECT_EQ(findMenu(NULLHANDLE, ID_DLG), nullptr);
}

TEST(ResourceTables, StringsAndWinLoadString)
{
    // ID_LONG expands to 4097 + 2 = 4099, the same number as ID_MENU. The two coexist because one
    // is a string and the other a menu.
    EXPECT_STREQ(findString(NULLHANDLE, ID_LONG), "Say \"hi\" \"twice\"\tand joined");
    EXPECT_STREQ(findString(NULLHANDLE, ID_COND), "conditional");
    struct Case {
        ULONG id;
        LONG cchMax;
        LONG length;
        const char *text;
    };
    // cchMax counts the NUL. "Fixture" needs 8, so 7 leaves room for six characters and 1 for the
    // NUL alone. An unknown id gives the same result as an empty string: length 0 and an empty
    // buffer.
    const Case cases[] = {
        {ID_APP, 64, 7, "Fixture"},
        {ID_APP, 8, 7, "Fixture"},  // exactly fits with its NUL
        {ID_APP, 7, 6, "Fixtur"},   // truncated to cchMax - 1
        {ID_APP, 1, 0, ""},
        {ID_EMPTY, 64, 0, ""},
        {ID_DLG, 64, 0, ""},        // no such string
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("id " + std::to_string(c.id) + " cchMax " + std::to_string(c.cchMax));
        char buf[64];
        // The filler makes a write past the NUL visible: for length 7 the NUL is at index 7 and
        // index 8 must still hold '#'.
        std::memset(buf, '#', sizeof buf);
        EXPECT_EQ(WinLoadString(0, NULLHANDLE, c.id, c.cchMax, buf), c.length);
        EXPECT_STREQ(buf, c.text);
        EXPECT_EQ(buf[c.length + 1], '#'); // nothing written past the NUL
    }
    // With cchMax 0 there is no room even for a NUL, so the buffer must stay as it was.
    char untouched = 'z';
    EXPECT_EQ(WinLoadString(0, NULLHANDLE, ID_APP, 0, &untouched), 0);
    EXPECT_EQ(untouched, 'z');
}

TEST(ResourceTables, IconPixelsAndPointers)
{
    const uint32_t expected[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x00000000,
                                 0xFFFFFFFF, 0xFF000000, 0x80808080, 0xFFFFFF00};
    const IconTemplate *icon = findIcon(NULLHANDLE, ID_APP);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->cx, 4);
    EXPECT_EQ(icon->cy, 2);
    // The table gives a bare pointer without a length; the 8 comes from the size checked above, 4
    // * 2.
    EXPECT_EQ(std::vector<uint32_t>(icon->pixels, icon->pixels + 8), std::vector<uint32_t>(expected, expected + 8));
    EXPECT_NE(findIcon(NULLHANDLE, ID_ARROW), nullptr); // POINTER is the same kind of resource

    HPOINTER a = WinLoadPointer(HWND_DESKTOP, NULLHANDLE, ID_APP);
    HPOINTER b = WinLoadPointer(HWND_DESKTOP, NULLHANDLE, ID_APP);
    ASSERT_NE(a, NULLHANDLE);
    // Loading the same icon twice gives two handles, and each is destroyed on its own.
    EXPECT_NE(a, b);
    // Held past the destruction of a, to show below that the pixels outlive the handle.
    auto image = iconPixels(a);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->cx, 4);
    EXPECT_EQ(image->cy, 2);
    EXPECT_EQ(image->pixels, std::vector<uint32_t>(expected, expected + 8));

    EXPECT_TRUE(WinDestroyPointer(a));
    EXPECT_EQ(iconPixels(a), nullptr);
    // A second destroy of the same handle fails, and b still has its image afterwards.
    EXPECT_FALSE(WinDestroyPointer(a));
    EXPECT_EQ(image->pixels.size(), 8u); // a holder keeps its copy
    EXPECT_NE(iconPixels(b), nullptr);
    EXPECT_TRUE(WinDestroyPointer(b));

    EXPECT_EQ(WinLoadPointer(HWND_DESKTOP, NULLHANDLE, 9999), NULLHANDLE);
    EXPECT_EQ(iconPixels(NULLHANDLE), nullptr);
}
