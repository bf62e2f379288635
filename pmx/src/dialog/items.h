// items.h - the items of a dialog window in dialog order, and their WS_GROUP groups, as the
// dialog manager, WinEnumDlgItem and the radio buttons walk them.
#pragma once

#include <os2.h>

#include <vector>

namespace pmx::dialog {

// The items of a dialog (or of any window holding controls) in dialog order, which is
// creation (template) order: its child windows without the frame controls (FID_*).
std::vector<HWND> items(HWND hwndDlg);

// The item of hwndDlg that is hwnd or contains it; NULLHANDLE if none.
HWND itemOf(HWND hwndDlg, HWND hwnd);

// The items of item's group, in order: from the item with WS_GROUP that starts the group (or
// the first item) up to, not including, the next item with WS_GROUP.
std::vector<HWND> groupOf(HWND hwndDlg, HWND item);

// The index of item in list, or -1.
long indexIn(const std::vector<HWND> &list, HWND item);

// From position start, the next (dir +1) or previous (-1) entry that passes accept, wrapping
// around; start itself is considered last (start -1 begins with the first entry). NULLHANDLE
// if none does.
template <typename Accept> HWND nextAccepted(const std::vector<HWND> &list, long start, int dir, Accept accept)
{
    const long n = static_cast<long>(list.size());
    for (long k = 1; k <= n; ++k) {
        long i = ((start + dir * k) % n + n) % n;
        if (accept(list[static_cast<size_t>(i)])) return list[static_cast<size_t>(i)];
    }
    return NULLHANDLE;
}

// The WM_QUERYDLGCODE answer of a window (DLGC_*), 0 for none.
ULONG queryDlgCode(HWND hwnd);

// True for an item that can take the focus: WS_VISIBLE and not WS_DISABLED itself (its
// dialog may still be hidden).
bool canFocus(HWND item);

} // namespace pmx::dialog
