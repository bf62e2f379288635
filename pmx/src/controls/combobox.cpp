// combobox.cpp - the combo box class WC_COMBOBOX ("#2"): an entry field (CBID_EDIT) over a
// list box (CBID_LIST) in one control. CBS_SIMPLE always shows its list; CBS_DROPDOWN and
// CBS_DROPDOWNLIST show it under the field when the button beside the field is pressed
// (or Alt+Down, F4), and the Up and Down keys step through it either way. The field of a
// CBS_DROPDOWNLIST shows the chosen item only. LM_* messages go to the list, EM_* messages to
// the field; the children's notifications reach the owner as CBN_*.
#include <os2.h>

#include "controls/control_draw.h"
#include "controls/entryfield.h"
#include "controls/parts.h"
#include "gpi/color.h"
#include "win/classes.h"
#include "win/runtime.h"

#include <algorithm>

namespace pmx::controls {

namespace {

constexpr ULONG kCheckFocus = 0x017F;  // posted to itself: has the focus left the combo box?
constexpr LONG kFieldBorder = 2;       // the sunken edge around the field

struct Combo : ControlState {
    HWND edit = NULLHANDLE;
    HWND list = NULLHANDLE;
    bool dropped = false;
    bool buttonDown = false;
    LONG fieldHeight = 0;
};

Combo *comboOf(HWND hwnd) { return controlState<Combo>(hwnd); }
// The kind of combo box; where a template combines kinds (the COMBOBOX statement's default
// CBS_SIMPLE with another), the drop-down kinds win.
ULONG kindOf(HWND hwnd)
{
    const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    return (style & CBS_DROPDOWNLIST) ? CBS_DROPDOWNLIST : (style & CBS_DROPDOWN) ? CBS_DROPDOWN : CBS_SIMPLE;
}
bool dropsDown(HWND hwnd) { return kindOf(hwnd) != CBS_SIMPLE; }

// The field's height: a line of the combo box's font inside the edge.
LONG fieldHeight(HWND hwnd)
{
    MeasureScope measure(controlFont(hwnd));
    return (measure.hps() ? fontLineHeight(measure.hps()) : 16) + 2 * kFieldBorder + 4;
}

struct Layout {
    RECTL field;  // the edge around the entry field
    RECTL button; // the drop-down button; empty for CBS_SIMPLE
    RECTL list;
};

Layout layout(HWND hwnd, const Combo &c)
{
    RECTL r;
    WinQueryWindowRect(hwnd, &r);
    Layout lay;
    const LONG h = std::min(c.fieldHeight, r.yTop - r.yBottom);
    const LONG button = dropsDown(hwnd) ? std::min<LONG>(WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL) + 2, (r.xRight - r.xLeft) / 2) : 0;
    lay.field = RECTL{r.xLeft, r.yTop - h, r.xRight - button, r.yTop};
    lay.button = RECTL{r.xRight - button, r.yTop - h, r.xRight, r.yTop};
    lay.list = RECTL{r.xLeft, r.yBottom, r.xRight, std::max(r.yBottom, r.yTop - h - 1)};
    return lay;
}

void placeChildren(HWND hwnd, Combo &c)
{
    c.fieldHeight = fieldHeight(hwnd);
    const Layout lay = layout(hwnd, c);
    WinSetWindowPos(c.edit, NULLHANDLE, lay.field.xLeft + kFieldBorder, lay.field.yBottom + kFieldBorder,
                    std::max<LONG>(1, lay.field.xRight - lay.field.xLeft - 2 * kFieldBorder),
                    std::max<LONG>(1, lay.field.yTop - lay.field.yBottom - 2 * kFieldBorder),
                    SWP_MOVE | SWP_SIZE | SWP_NOADJUST);
    WinSetWindowPos(c.list, NULLHANDLE, lay.list.xLeft, lay.list.yBottom, lay.list.xRight - lay.list.xLeft,
                    std::max<LONG>(1, lay.list.yTop - lay.list.yBottom), SWP_MOVE | SWP_SIZE | SWP_NOADJUST);
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

void showList(HWND hwnd, Combo &c, bool show)
{
    if (!dropsDown(hwnd) || show == c.dropped) return;
    if (show) {
        // The list drops inside the combo box's own rectangle, as in PM; the combo box keeps its
        // place in the z-order, which is its place in the dialog's order.
        notifyOwner(hwnd, CBN_SHOWLIST);
        const LONG sel = LONGFROMMR(WinSendMsg(c.list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr));
        if (sel >= 0) WinSendMsg(c.list, LM_SETTOPINDEX, MPFROMSHORT(sel), nullptr);
    }
    c.dropped = show;
    WinShowWindow(c.list, show);
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

bool focusInside(HWND hwnd)
{
    const HWND focus = WinQueryFocus(HWND_DESKTOP);
    return focus && (focus == hwnd || WinIsChild(focus, hwnd));
}

// Up and Down step the list's selection, dropped or not; the field follows (LN_SELECT).
void step(Combo &c, LONG delta)
{
    const LONG n = LONGFROMMR(WinSendMsg(c.list, LM_QUERYITEMCOUNT, nullptr, nullptr));
    if (n <= 0) return;
    const LONG sel = LONGFROMMR(WinSendMsg(c.list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr));
    const LONG to = sel < 0 ? (delta > 0 ? 0 : n - 1) : std::clamp<LONG>(sel + delta, 0, n - 1);
    if (to != sel) WinSendMsg(c.list, LM_SELECTITEM, MPFROMSHORT(to), MPFROMSHORT(TRUE));
}

bool handleChar(HWND hwnd, Combo &c, MPARAM mp1, MPARAM mp2)
{
    const USHORT fs = SHORT1FROMMP(mp1);
    if ((fs & KC_KEYUP) || !(fs & KC_VIRTUALKEY)) return false;
    const USHORT vk = SHORT2FROMMP(mp2);
    const bool alt = (fs & KC_ALT) != 0;
    if ((alt && (vk == VK_DOWN || vk == VK_UP)) || vk == VK_F4) {
        showList(hwnd, c, !c.dropped);
        return true;
    }
    if (alt) return false;
    switch (vk) {
    case VK_UP: step(c, -1); return true;
    case VK_DOWN: step(c, +1); return true;
    case VK_PAGEUP:
    case VK_PAGEDOWN:
        if (!c.dropped) return false;
        WinSendMsg(c.list, WM_CHAR, mp1, mp2);
        return true;
    case VK_NEWLINE:
    case VK_ENTER:
        notifyOwner(hwnd, CBN_ENTER);
        if (!c.dropped) return false;
        showList(hwnd, c, false);
        return true;
    case VK_ESC:
        if (!c.dropped) return false;
        showList(hwnd, c, false);
        return true;
    default:
        return false;
    }
}

// The field of a drop-down list: a click opens or closes the list, letters choose an item.
MRESULT EXPENTRY listFieldProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    const HWND combo = WinQueryWindow(hwnd, QW_PARENT);
    Combo *c = comboOf(combo);
    if (!c) return entryFieldWndProc(hwnd, msg, mp1, mp2); // the combo box is going
    switch (msg) {
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
        if (!WinIsWindowEnabled(hwnd)) return MRFROMLONG(TRUE);
        if (WinQueryFocus(HWND_DESKTOP) != hwnd) WinSetFocus(HWND_DESKTOP, hwnd);
        showList(combo, *c, !c->dropped);
        return MRFROMLONG(TRUE);
    case WM_CHAR: {
        const USHORT fs = SHORT1FROMMP(mp1);
        if (!(fs & (KC_KEYUP | KC_CTRL | KC_ALT | KC_VIRTUALKEY)) && (fs & KC_CHAR) && SHORT1FROMMP(mp2) > ' ')
            return WinSendMsg(c->list, WM_CHAR, mp1, mp2);
        const USHORT vk = (fs & KC_VIRTUALKEY) ? SHORT2FROMMP(mp2) : 0;
        if (!(fs & KC_KEYUP) && (vk == VK_HOME || vk == VK_END)) return WinSendMsg(c->list, WM_CHAR, mp1, mp2);
        break;
    }
    default:
        break;
    }
    return entryFieldWndProc(hwnd, msg, mp1, mp2);
}

// The list of a drop-down combo box closes when an item has been clicked.
MRESULT EXPENTRY dropListProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    const HWND combo = WinQueryWindow(hwnd, QW_PARENT);
    Combo *c = comboOf(combo);
    if (!c || msg != WM_BUTTON1UP || !c->dropped) return listBoxWndProc(hwnd, msg, mp1, mp2);
    RECTL r;
    WinQueryWindowRect(hwnd, &r);
    const bool onItems = SHORT1FROMMP(mp1) < r.xRight - WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL) - 2 &&
                         SHORT1FROMMP(mp1) >= 0 && SHORT2FROMMP(mp1) >= 0 && SHORT2FROMMP(mp1) < r.yTop;
    MRESULT result = listBoxWndProc(hwnd, msg, mp1, mp2);
    if (onItems) {
        showList(combo, *c, false);
        if (WinIsWindow(0, c->edit)) WinSetFocus(HWND_DESKTOP, c->edit);
        if (kindOf(combo) == CBS_DROPDOWNLIST) notifyOwner(combo, CBN_ENTER);
    }
    return result;
}

void paintCombo(HWND hwnd, Combo &c)
{
    PaintScope paint(hwnd);
    if (!paint) return;
    HPS hps = paint.hps();
    const RECTL rect = paint.rect();
    const bool disabled = (WinQueryWindowULong(hwnd, QWL_STYLE) & WS_DISABLED) != 0;
    fillRgb(hps, rect, controlColor(WinQueryWindow(hwnd, QW_PARENT), PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX,
                                    SYSCLR_DIALOGBACKGROUND));
    const Layout lay = layout(hwnd, c);
    fillRgb(hps, drawSunkenField(hps, lay.field),
            controlColor(hwnd, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, SYSCLR_ENTRYFIELD));
    if (dropsDown(hwnd)) {
        // PM's drop-down mark: an arrow head over a bar.
        const uint32_t ink = disabled ? gpi::colorToRgb(SYSCLR_BUTTONDARK) : gpi::colorToRgb(SYSCLR_WINDOWTEXT);
        RECTL face = drawButtonFace(hps, lay.button, c.buttonDown);
        const LONG w = face.xRight - face.xLeft, h = face.yTop - face.yBottom;
        const LONG depth = std::max<LONG>(2, std::min(w, h) / 3);
        const LONG cx = face.xLeft + w / 2, cy = face.yBottom + h / 2 + 1;
        drawArrow(hps, RECTL{cx - depth, cy - depth / 2, cx + depth + 1, cy + depth - depth / 2 + 1}, Arrow::Down, ink, depth);
        fillRgb(hps, RECTL{cx - depth + 1, cy - depth / 2 - 3, cx + depth, cy - depth / 2 - 2}, ink);
    }
}

} // namespace

// WC_COMBOBOX (see win/classes.h).
MRESULT EXPENTRY comboBoxWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    StateScope<Combo> scope(hwnd); // the state stays while this call runs, whatever the owner does
    Combo *c = scope.get();
    if (msg == WM_CREATE) {
        c = createState<Combo>(hwnd);
        if (!c) return MRFROMLONG(TRUE);
        const ULONG kind = kindOf(hwnd);
        const ULONG disabled = WinQueryWindowULong(hwnd, QWL_STYLE) & WS_DISABLED;
        const std::string text = creationText(hwnd);
        c->edit = WinCreateWindow(hwnd, WC_ENTRYFIELD, const_cast<PSZ>(text.c_str()),
                                  WS_VISIBLE | ES_AUTOSCROLL | disabled | (kind == CBS_DROPDOWNLIST ? ES_READONLY : 0),
                                  0, 0, 1, 1, hwnd, HWND_TOP, CBID_EDIT, nullptr, nullptr);
        c->list = WinCreateWindow(hwnd, WC_LISTBOX, const_cast<PSZ>(""), (kind == CBS_SIMPLE ? WS_VISIBLE : 0) | disabled,
                                  0, 0, 1, 1, hwnd, HWND_TOP, CBID_LIST, nullptr, nullptr);
        if (!c->edit || !c->list) return MRFROMLONG(TRUE);
        // The field holds the text of any item chosen from the list, longer than the 32
        // characters of a lone entry field.
        WinSendMsg(c->edit, EM_SETTEXTLIMIT, MPFROMSHORT(256), nullptr);
        if (kind == CBS_DROPDOWNLIST) {
            WinSendMsg(c->edit, kEmHideCaret, nullptr, nullptr);
            WinSubclassWindow(c->edit, listFieldProc);
        }
        if (kind != CBS_SIMPLE) WinSubclassWindow(c->list, dropListProc);
        placeChildren(hwnd, *c);
        return 0;
    }
    if (msg == WM_DESTROY) {
        destroyState<Combo>(hwnd);
        return 0;
    }
    if (!c) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    if (msg >= LM_QUERYITEMCOUNT && msg <= LM_DELETEALL) return WinSendMsg(c->list, msg, mp1, mp2);
    if (msg >= EM_QUERYCHANGED && msg <= EM_SETINSERTMODE) return WinSendMsg(c->edit, msg, mp1, mp2);
    switch (msg) {
    case WM_PAINT:
        paintCombo(hwnd, *c);
        return 0;
    case WM_SIZE:
    case WM_PRESPARAMCHANGED:
        placeChildren(hwnd, *c);
        return 0;
    case WM_SETWINDOWPARAMS:
    case WM_QUERYWINDOWPARAMS:
        return WinSendMsg(c->edit, msg, mp1, mp2);
    case WM_SETFOCUS:
        if (SHORT1FROMMP(mp2)) WinSetFocus(HWND_DESKTOP, c->edit);
        return 0;
    case WM_ENABLE:
        WinEnableWindow(c->edit, SHORT1FROMMP(mp1));
        WinEnableWindow(c->list, SHORT1FROMMP(mp1));
        if (!SHORT1FROMMP(mp1)) showList(hwnd, *c, false);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK: {
        if (!WinIsWindowEnabled(hwnd)) return MRFROMLONG(TRUE);
        const Layout lay = layout(hwnd, *c);
        const LONG x = SHORT1FROMMP(mp1), y = SHORT2FROMMP(mp1);
        if (inRect(lay.button, x, y) && dropsDown(hwnd)) {
            if (WinQueryFocus(HWND_DESKTOP) != c->edit) WinSetFocus(HWND_DESKTOP, c->edit);
            c->buttonDown = true;
            showList(hwnd, *c, !c->dropped);
        } else if (inRect(lay.field, x, y)) {
            WinSetFocus(HWND_DESKTOP, c->edit);
        }
        return MRFROMLONG(TRUE);
    }
    case WM_BUTTON1UP:
        if (c->buttonDown) {
            c->buttonDown = false;
            WinInvalidateRect(hwnd, nullptr, FALSE);
        }
        return MRFROMLONG(TRUE);
    case WM_CHAR:
        if (handleChar(hwnd, *c, mp1, mp2)) return MRFROMLONG(TRUE);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_CONTROL: {
        const USHORT id = SHORT1FROMMP(mp1), code = SHORT2FROMMP(mp1);
        if (id == CBID_EDIT) {
            if (code == EN_CHANGE) notifyOwner(hwnd, CBN_EFCHANGE);
            else if (code == EN_SCROLL) notifyOwner(hwnd, CBN_EFSCROLL);
            else if (code == EN_MEMERROR) notifyOwner(hwnd, CBN_MEMERROR);
            else if (code == EN_KILLFOCUS) WinPostMsg(hwnd, kCheckFocus, nullptr, nullptr);
        } else if (id == CBID_LIST) {
            if (code == LN_SELECT) {
                const LONG sel = LONGFROMMR(WinSendMsg(c->list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr));
                if (sel >= 0) {
                    char text[257];
                    WinSendMsg(c->list, LM_QUERYITEMTEXT, MPFROM2SHORT(sel, sizeof text), MPFROMP(text));
                    // The chosen item's text stands selected in the field (EM_CLEAR takes it away).
                    WinSetWindowText(c->edit, text);
                    WinSendMsg(c->edit, EM_SETSEL, MPFROM2SHORT(0, 256), nullptr);
                }
                notifyOwner(hwnd, CBN_LBSELECT);
            } else if (code == LN_SCROLL) {
                notifyOwner(hwnd, CBN_LBSCROLL);
            } else if (code == LN_ENTER) {
                notifyOwner(hwnd, CBN_ENTER);
                showList(hwnd, *c, false);
            } else if (code == LN_KILLFOCUS) {
                WinPostMsg(hwnd, kCheckFocus, nullptr, nullptr);
            }
        }
        return 0;
    }
    case kCheckFocus:
        if (!focusInside(hwnd)) showList(hwnd, *c, false);
        return 0;
    case CBM_SHOWLIST:
        showList(hwnd, *c, SHORT1FROMMP(mp1) != 0);
        return MRFROMLONG(TRUE);
    case CBM_ISLISTSHOWING:
        return MRFROMLONG(!dropsDown(hwnd) || c->dropped);
    case CBM_HILITE:
        WinSendMsg(c->edit, EM_SETSEL, SHORT1FROMMP(mp1) ? MPFROM2SHORT(0, 256) : MPFROM2SHORT(0, 0), nullptr);
        return MRFROMLONG(TRUE);
    case WM_QUERYDLGCODE:
        return MRFROMLONG(DLGC_ENTRYFIELD);
    case WM_MATCHMNEMONIC:
        return MRFROMLONG(FALSE);
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pmx::controls
