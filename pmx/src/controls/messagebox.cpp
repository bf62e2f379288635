// messagebox.cpp - WinMessageBox: a modal dialog laid out at run time from its text: the
// title, the system icon of the MB_ICON* style, the word-wrapped text and a centred row of
// push buttons whose ids are the MBID_* results.
#include <os2.h>

#include "controls/control_draw.h"
#include "dialog/dialog.h"
#include "dialog/items.h"
#include "win/runtime.h"

#include <algorithm>
#include <string>
#include <vector>

namespace pmx::controls {

namespace {

// The id serves twice: it is the window id of the push button and, when that button is pressed,
// the result of WinMessageBox.
struct BoxButton {
    ULONG id;
    const char *text;
};

// The buttons of an MB_* button style, in their order on the screen.
std::vector<BoxButton> buttonsFor(ULONG flStyle)
{
    const BoxButton ok{MBID_OK, "OK"}, cancel{MBID_CANCEL, "Cancel"}, yes{MBID_YES, "~Yes"}, no{MBID_NO, "~No"},
        retry{MBID_RETRY, "~Retry"}, abort{MBID_ABORT, "~Abort"}, ignore{MBID_IGNORE, "~Ignore"},
        enter{MBID_ENTER, "~Enter"};
    std::vector<BoxButton> list;
    // The low four bits hold one number, not a set of flags, so they are compared whole. A number
    // without a case gives OK alone, so the list is never empty, which layoutBox needs when it
    // computes buttons.size() - 1.
    switch (flStyle & 0xF) {
    case MB_OKCANCEL: list = {ok, cancel}; break;
    case MB_RETRYCANCEL: list = {retry, cancel}; break;
    case MB_ABORTRETRYIGNORE: list = {abort, retry, ignore}; break;
    case MB_YESNO: list = {yes, no}; break;
    case MB_YESNOCANCEL: list = {yes, no, cancel}; break;
    case MB_CANCEL: list = {cancel}; break;
    case MB_ENTER: list = {enter}; break;
    case MB_ENTERCANCEL: list = {enter, cancel}; break;
    default: list = {ok}; break;
    }
    // Help comes last, so the places of the other buttons, and with them the default index, stay
    // the same.
    if (flStyle & MB_HELP) list.push_back({MBID_HELP, "Help"});
    return list;
}

// Returns 0 for a box without an icon; layoutBox then leaves out both the icon and its gap.
LONG iconFor(ULONG flStyle)
{
    switch (flStyle & 0x70) {
    case MB_ICONQUESTION: return SPTR_ICONQUESTION;
    case MB_ICONEXCLAMATION: return SPTR_ICONWARNING;
    case MB_ICONASTERISK: return SPTR_ICONINFORMATION;
    case MB_ICONHAND: return SPTR_ICONERROR;
    default: return 0;
    }
}

// The result a box gives when it is closed without a button: Cancel, or its only button.
ULONG closeResult(HWND hwnd)
{
    if (WinWindowFromID(hwnd, MBID_CANCEL)) return MBID_CANCEL;
    std::vector<HWND> buttons;
    for (HWND h : dialog::items(hwnd))
        if (dialog::queryDlgCode(h) & DLGC_PUSHBUTTON) buttons.push_back(h);
    // Yes/No has two push buttons and no Cancel, so the answer is 0 and WM_CLOSE leaves the box
    // open until a button is chosen.
    return buttons.size() == 1 ? WinQueryWindowUShort(buttons[0], QWS_ID) : 0;
}

MRESULT EXPENTRY messageBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        for (HWND h : dialog::items(hwnd))
            if (dialog::queryDlgCode(h) & DLGC_DEFAULT) {
                WinSetFocus(HWND_DESKTOP, h);
                // TRUE tells the dialog code that the focus has been set here, so it does not move
                // it to the first control.
                return MRFROMLONG(TRUE);
            }
        return MRFROMLONG(FALSE);
    case WM_COMMAND: {
        // Esc arrives as DID_CANCEL (= MBID_CANCEL): it counts only where there is a Cancel button.
        const USHORT id = SHORT1FROMMP(mp1);
        // The range keeps out ids that are no result, and the window lookup those whose button
        // this box lacks, such as Esc in a Yes/No box.
        if (id >= MBID_OK && id <= MBID_ENTER && WinWindowFromID(hwnd, id)) WinDismissDlg(hwnd, id);
        return 0;
    }
    case WM_CLOSE:
        if (ULONG id = closeResult(hwnd)) WinDismissDlg(hwnd, id);
        return 0;
    // A button with BS_HELP sends WM_HELP instead of WM_COMMAND, so pressing Help leaves the box
    // open.
    case WM_HELP:
        return 0;
    default:
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

// Layout, in pels.
constexpr LONG kMargin = 12;
constexpr LONG kIconGap = 12;
constexpr LONG kButtonGap = 8;
// This limits only the wrapping of the text; a wide row of buttons can still make the box wider.
constexpr LONG kMaxTextWidth = 380;
constexpr LONG kMinButtonWidth = 72;
constexpr LONG kMinBoxWidth = 180;

// Builds the box without creating a window. Coordinates count from the lower left corner of the
// frame, so the parts stack upwards: border, margin, buttons, margin, icon and text, margin, title
// bar.
dialog::DialogSpec layoutBox(const char *text, const char *title, ULONG idWindow, ULONG flStyle)
{
    // No window exists yet, so the sizes come from the default control font and fit only while the
    // controls draw with that font.
    MeasureScope measure(kDefaultControlFont);
    HPS hps = measure.hps();
    const LONG lh = fontLineHeight(hps);
    const LONG icon = iconFor(flStyle);
    const LONG iconSide = icon ? WinQuerySysValue(HWND_DESKTOP, SV_CXICON) : 0;

    const TextExtent extent = measureTextBlock(hps, text, kMaxTextWidth, DT_WORDBREAK);
    // Empty text still gets a label at least one pel wide and one line high.
    const LONG textWidth = std::max<LONG>(extent.width + 2, 1);
    const LONG textHeight = std::max<LONG>(extent.lines, 1) * lh;

    std::vector<BoxButton> buttons = buttonsFor(flStyle);
    std::vector<LONG> widths;
    const LONG buttonCy = lh + 12;
    LONG buttonsWidth = 0;
    for (const BoxButton &b : buttons) {
        RECTL r{0, 0, 1000, 100};
        // DT_QUERYEXTENT draws nothing and puts the bounds of the text into r; DT_MNEMONIC keeps
        // the ~ out of the width.
        WinDrawText(hps, -1, const_cast<PCH>(b.text), &r, 0, 0, DT_QUERYEXTENT | DT_MNEMONIC);
        widths.push_back(std::max<LONG>(kMinButtonWidth, r.xRight - r.xLeft + 24));
        buttonsWidth += widths.back();
    }
    // Gaps lie only between buttons: three of 72 pels take 216 + 2 * 8 = 232.
    buttonsWidth += kButtonGap * static_cast<LONG>(buttons.size() - 1);

    const LONG border = WinQuerySysValue(HWND_DESKTOP, SV_CXDLGFRAME);
    const LONG titleBar = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
    const LONG contentWidth = (icon ? iconSide + kIconGap : 0) + textWidth;
    // The widest of content, button row and minimum wins. With 100 pels of text, no icon and a 232
    // pel row, it is max(100, 232, 156) + 24 = 256.
    const LONG innerWidth = std::max({contentWidth, buttonsWidth, kMinBoxWidth - 2 * kMargin}) + 2 * kMargin;
    const LONG topBlock = std::max(iconSide, textHeight);
    const LONG innerHeight = kMargin + buttonCy + kMargin + topBlock + kMargin;

    dialog::DialogSpec desc;
    // Only a null title becomes "Error"; an empty one stays empty.
    desc.title = title ? title : "Error";
    // Not WS_VISIBLE: WinProcessDlg shows the box, with the focus on the default button.
    desc.style = WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER;
    desc.frameFlags = FCF_TITLEBAR | FCF_DLGBORDER | ((flStyle & MB_MOVEABLE) ? FCF_SYSMENU : 0);
    desc.id = idWindow & 0xFFFF;
    desc.cx = innerWidth + 2 * border;
    desc.cy = innerHeight + 2 * border + titleBar;
    desc.placement = dialog::Placement::Centred;

    const LONG blockBottom = border + kMargin + buttonCy + kMargin;
    LONG x = border + kMargin;
    if (icon) {
        dialog::ItemSpec item;
        item.pszClass = WC_STATIC;
        item.text = "#" + std::to_string(icon);
        item.style = WS_VISIBLE | SS_SYSICON;
        item.x = x;
        // The top edge of the icon meets the top of the block, also when the text is taller.
        item.y = blockBottom + topBlock - iconSide;
        item.cx = iconSide;
        item.cy = iconSide;
        desc.items.push_back(item);
        x += iconSide + kIconGap;
    }
    dialog::ItemSpec label;
    label.pszClass = WC_STATIC;
    label.text = text ? text : "";
    label.style = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK;
    label.x = x;
    // The label takes all the room up to the right margin. That is never less than textWidth, so
    // the text does not wrap into more lines than were measured.
    label.cx = border + innerWidth - kMargin - x;
    label.cy = textHeight;
    // Text lower than the icon is centred beside it: a 32 pel icon and 16 pels of text leave 8
    // pels above and below. Taller text fills the block.
    label.y = blockBottom + topBlock - textHeight - (textHeight < iconSide ? (iconSide - textHeight) / 2 : 0);
    desc.items.push_back(label);

    // Bits 8 and 9 hold the zero-based index of the default button. An index past the row is cut
    // to the last button: 0x200 with OK and Cancel gives 2, cut to 1, so Cancel.
    const size_t defIndex = std::min<size_t>((flStyle & 0x300) >> 8, buttons.size() - 1);
    LONG bx = border + (innerWidth - buttonsWidth) / 2;
    for (size_t i = 0; i < buttons.size(); ++i) {
        dialog::ItemSpec item;
        item.pszClass = WC_BUTTON;
        item.text = buttons[i].text;
        item.id = buttons[i].id;
        // Only the first button starts a group, so the arrow keys treat the row as one. BS_DEFAULT
        // marks the button that WM_INITDLG looks for.
        item.style = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | (i == 0 ? WS_GROUP : 0) |
                     (i == defIndex ? BS_DEFAULT : 0) | (buttons[i].id == MBID_HELP ? BS_HELP : 0);
        item.x = bx;
        item.y = border + kMargin;
        item.cx = widths[i];
        item.cy = buttonCy;
        desc.items.push_back(item);
        bx += widths[i] + kButtonGap;
    }
    return desc;
}

} // namespace

} // namespace pmx::controls

extern "C" ULONG APIENTRY WinMessageBox(HWND hwndParent, HWND hwndOwner, PSZ pszText, PSZ pszCaption, ULONG idWindow,
                                        ULONG flStyle)
{
    pmx::win::Runtime &rt = pmx::win::Runtime::get();
    if (!rt.ensureDisplay() || !rt.currentQueue()) return MBID_ERROR;
    const pmx::dialog::DialogSpec desc = pmx::controls::layoutBox(pszText, pszCaption, idWindow, flStyle);
    HWND hwnd = pmx::dialog::createDialog(hwndParent, hwndOwner, pmx::controls::messageBoxProc, desc, nullptr);
    if (!hwnd) return MBID_ERROR;
    // Runs the modal loop until messageBoxProc calls WinDismissDlg. Dismissing ends the loop but
    // does not destroy the window, so that is done here, before the dialog code forgets the
    // handle.
    const ULONG result = WinProcessDlg(hwnd);
    WinDestroyWindow(hwnd);
    pmx::dialog::forget(hwnd);
    return result == DID_ERROR ? MBID_ERROR : result;
}
