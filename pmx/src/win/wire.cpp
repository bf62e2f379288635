// wire.cpp - the check of posts from other processes (see wire.h).
#include "win/wire.h"

#include "win/runtime.h"

namespace pmx::win::wire {

bool acceptsPost(ULONG msg)
{
    if (msg >= WM_USER) return msg <= 0xFFFF;
    if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) return true;
    if (msg >= WM_EXTMOUSEFIRST && msg <= WM_EXTMOUSELAST) return true;
    switch (msg) {
    case WM_NULL:
    case WM_CLOSE:
    case WM_COMMAND:
    case WM_SYSCOMMAND:
    case WM_HELP:
    case WM_CHAR:
    case WM_VIOCHAR:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_BEGINDRAG:
    case WM_ENDDRAG:
    case WM_SINGLESELECT:
    case WM_OPEN:
    case WM_CONTEXTMENU:
        return true;
    default:
        // Everything else is PM's own traffic between a window and the system, often with
        // pointers (WM_CREATE, WM_WINDOWPOSCHANGED, WM_QUERYWINDOWPARAMS, ...), pmx's queue
        // messages, and the end of a message loop (WM_QUIT), which only the program gives.
        return false;
    }
}

bool acceptsSetPos(ULONG fl, bool topLevel)
{
    constexpr ULONG kKnown = SWP_SIZE | SWP_MOVE | SWP_ZORDER | SWP_SHOW | SWP_HIDE | SWP_NOREDRAW |
                             SWP_NOADJUST | SWP_ACTIVATE | SWP_DEACTIVATE | SWP_MINIMIZE | SWP_MAXIMIZE |
                             SWP_RESTORE;
    // Another program moves the top-level windows of this one (a pager, recovery); what lies
    // inside them is this program's own layout.
    return topLevel && (fl & ~kKnown) == 0;
}

void refuse(HWND window)
{
    Runtime &rt = Runtime::get();
    Refusals &r = rt.refusals();
    const uint32_t total = r.count.fetch_add(1) + 1;
    uint32_t atom = r.atom.load();
    if (!atom) {
        atom = rt.display().atom("_PMX_REFUSED");
        r.atom.store(atom);
    }
    if (atom) rt.display().setCardinals(window, atom, {total});
}

} // namespace pmx::win::wire
