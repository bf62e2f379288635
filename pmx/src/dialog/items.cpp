// items.cpp - dialog items: their order and groups, WinEnumDlgItem, the WinxxxDlgItemyyy
// conveniences and WinMapDlgPoints.
#include "dialog/items.h"

#include "res/resources.h"
#include "win/runtime.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace pmx::dialog {

namespace {

// The id range FID_SYSMENU to FID_HORZSCROLL is reserved: a child whose id falls in it counts as a
// frame control even without the internal flag, so items() leaves it out and itemOf() answers
// NULLHANDLE for it.
bool isFrameControl(const win::Window &w) { return w.internal || (w.id >= FID_SYSMENU && w.id <= FID_HORZSCROLL); }

ULONG styleOf(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE); }

bool isTabStop(HWND h) { return (styleOf(h) & WS_TABSTOP) && canFocus(h); }

} // namespace

long indexIn(const std::vector<HWND> &list, HWND item)
{
    auto it = std::find(list.begin(), list.end(), item);
    return it == list.end() ? -1 : static_cast<long>(it - list.begin());
}

std::vector<HWND> items(HWND hwndDlg)
{
    win::Runtime &rt = win::Runtime::get();
    std::vector<HWND> result;
    auto dlg = rt.find(hwndDlg);
    if (!dlg) return result;
    std::vector<HWND> kids;
    {
        // Only the copy of the child list is made under the lock. The loop below works on that
        // snapshot, and a child that rt.find no longer knows by then is dropped.
        std::lock_guard guard(rt.lock());
        kids = dlg->children;
    }
    for (HWND c : kids)
        if (auto w = rt.find(c); w && !isFrameControl(*w)) result.push_back(c);
    return result;
}

HWND itemOf(HWND hwndDlg, HWND hwnd)
{
    win::Runtime &rt = win::Runtime::get();
    // Climbs the parent chain until a direct child of the dialog is reached, so a window nested
    // inside a control yields that control. The depth limit ends the walk after 64 levels; hwndDlg
    // itself is not its own item and gives NULLHANDLE.
    for (int depth = 0; hwnd && depth < 64; ++depth) {
        auto w = rt.find(hwnd);
        if (!w) return NULLHANDLE;
        if (w->parent == hwndDlg) return isFrameControl(*w) ? NULLHANDLE : hwnd;
        hwnd = w->parent;
    }
    return NULLHANDLE;
}

std::vector<HWND> groupOf(HWND hwndDlg, HWND item)
{
    const std::vector<HWND> all = items(hwndDlg);
    long i = indexIn(all, item);
    if (i < 0) return {};
    // The backward search tests the item itself, the forward one begins after it, so an item with
    // WS_GROUP starts its own group instead of ending it. With A(WS_GROUP) B C(WS_GROUP) D, item B
    // gives first 0 and end 2, so A B; item C gives 2 and 4, so C D.
    long first = i;
    while (first > 0 && !(styleOf(all[static_cast<size_t>(first)]) & WS_GROUP)) --first;
    long end = i + 1;
    while (end < static_cast<long>(all.size()) && !(styleOf(all[static_cast<size_t>(end)]) & WS_GROUP)) ++end;
    return std::vector<HWND>(all.begin() + first, all.begin() + end);
}

ULONG queryDlgCode(HWND hwnd)
{
    return hwnd ? LONGFROMMR(WinSendMsg(hwnd, WM_QUERYDLGCODE, nullptr, nullptr)) : 0;
}

bool canFocus(HWND item)
{
    // The item's own state: a dialog's items are looked at before the dialog is shown.
    const ULONG style = styleOf(item);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED) && win::Runtime::get().find(item);
}

} // namespace pmx::dialog

using namespace pmx::dialog;

extern "C" {

HWND APIENTRY WinEnumDlgItem(HWND hwndDlg, HWND hwnd, ULONG code)
{
    const std::vector<HWND> all = items(hwndDlg);
    if (all.empty()) return NULLHANDLE;
    HWND item = hwnd ? itemOf(hwndDlg, hwnd) : NULLHANDLE;
    switch (code) {
    case EDI_FIRSTTABITEM: return nextAccepted(all, -1, +1, isTabStop);
    case EDI_LASTTABITEM: return nextAccepted(all, static_cast<long>(all.size()), -1, isTabStop);
    case EDI_NEXTTABITEM:
    case EDI_PREVTABITEM: {
        long i = item ? indexIn(all, item) : -1;
        const int dir = code == EDI_NEXTTABITEM ? +1 : -1;
        // Without a current item the search starts just outside the list. With three items, going
        // back from 3 tries index 2 first; starting from -1 would try index 1 and pass over the
        // last item until later.
        if (i < 0) i = dir > 0 ? -1 : static_cast<long>(all.size());
        return nextAccepted(all, i, dir, isTabStop);
    }
    case EDI_FIRSTGROUPITEM:
    case EDI_LASTGROUPITEM:
    case EDI_NEXTGROUPITEM:
    case EDI_PREVGROUPITEM: {
        if (!item) item = all.front();
        const std::vector<HWND> group = groupOf(hwndDlg, item);
        // groupOf reads the children afresh, so the group is empty if the item has gone since the
        // list above was taken.
        if (group.empty()) return NULLHANDLE;
        // First and last are taken by position alone, so they can be a label or a disabled item,
        // unlike the next and previous cases.
        if (code == EDI_FIRSTGROUPITEM) return group.front();
        if (code == EDI_LASTGROUPITEM) return group.back();
        // The arrow keys walk the controls of a group, not its labels.
        auto control = [](HWND h) {
            return canFocus(h) && !(queryDlgCode(h) & DLGC_STATIC);
        };
        const HWND found = nextAccepted(group, indexIn(group, item), code == EDI_NEXTGROUPITEM ? +1 : -1, control);
        // With no control to move to, the item itself is returned, which handleDialogKey takes as
        // no move.
        return found ? found : item;
    }
    default: return NULLHANDLE;
    }
}

MRESULT APIENTRY WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    HWND item = WinWindowFromID(hwndDlg, idItem);
    return item ? WinSendMsg(item, msg, mp1, mp2) : nullptr;
}

ULONG APIENTRY WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG lMaxText, PSZ pszText)
{
    if (!pszText || lMaxText <= 0) return 0;
    // Leaves an empty string in the buffer even when the dialog has no such item.
    pszText[0] = '\0';
    HWND item = WinWindowFromID(hwndDlg, idItem);
    return item ? static_cast<ULONG>(WinQueryWindowText(item, lMaxText, pszText)) : 0;
}

BOOL APIENTRY WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PSZ pszText)
{
    HWND item = WinWindowFromID(hwndDlg, idItem);
    return item ? WinSetWindowText(item, pszText) : FALSE;
}

BOOL APIENTRY WinQueryDlgItemShort(HWND hwndDlg, ULONG idItem, PSHORT pResult, BOOL fSigned)
{
    if (!pResult) return FALSE;
    char text[64];
    if (!WinWindowFromID(hwndDlg, idItem)) return FALSE;
    WinQueryDlgItemText(hwndDlg, idItem, sizeof text, text);
    char *p = text;
    while (*p == ' ') ++p;
    // A minus sign is refused here for unsigned reads because strtol would accept it.
    if (!*p || (!fSigned && *p == '-')) return FALSE;
    char *end = nullptr;
    const long value = std::strtol(p, &end, 10);
    while (end && *end == ' ') ++end;
    // Only blanks may follow the number: "12 " passes, "12a" fails. Text without digits fails too,
    // as strtol then leaves end at the start of the text.
    if (!end || *end) return FALSE;
    // The range depends on fSigned, but the result is always stored through a SHORT: an unsigned
    // 40000 is kept as the bits of -25536, and the caller must read it back as a USHORT. On
    // failure *pResult is left untouched.
    if (fSigned ? (value < -32768 || value > 32767) : (value < 0 || value > 65535)) return FALSE;
    *pResult = static_cast<SHORT>(value);
    return TRUE;
}

BOOL APIENTRY WinSetDlgItemShort(HWND hwndDlg, ULONG idItem, USHORT usValue, BOOL fSigned)
{
    char text[16];
    // The same 16 bits print differently: 65535 becomes "-1" when signed and "65535" when not.
    if (fSigned)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<SHORT>(usValue)));
    else
        std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(usValue));
    return WinSetDlgItemText(hwndDlg, idItem, text);
}

BOOL APIENTRY WinMapDlgPoints(HWND, PPOINTL prgwptl, ULONG cwpt, BOOL fCalcWindowCoords)
{
    if (!prgwptl) return FALSE;
    // Points are converted in place, overwriting the caller's array; a count of zero changes
    // nothing and still succeeds.
    for (ULONG i = 0; i < cwpt; ++i)
        prgwptl[i] = fCalcWindowCoords ? pmx::res::dialogUnitsToPixels(prgwptl[i])
                                       : pmx::res::pixelsToDialogUnits(prgwptl[i]);
    return TRUE;
}

} // extern "C"
