// switchlist.cpp - the switch list (Window List) over PM frames and foreign windows.
//
// A PM frame has an entry when it was created with FCF_TASKLIST (or added with
// WinAddSwitchEntry); it is published on the frame's X window so that every
// process sees it. A foreign top-level window has one when it is mapped or
// iconic, has a name and is not transient. An HSWITCH is the window's handle. The icon title
// of a minimized frame has no entry of its own: it answers its frame's.
#include <os2.h>

#include "win/ops.h"
#include "win/runtime.h"

#include <cstring>
#include <unistd.h>

using namespace pmx::win;

namespace {

bool foreignHasEntry(const pmx::x11::TopLevelInfo &t)
{
    if (t.pmFlags & pmx::x11::PMINFO_PM) return t.hasSwitchEntry;
    if (t.overrideRedirect || t.transient) return false;
    return (t.mapped || t.iconic) && !t.name.empty();
}

bool hasEntry(HWND hwnd)
{
    Runtime &rt = Runtime::get();
    if (auto w = rt.find(hwnd)) return w->hasSwitchEntry;
    auto t = rt.display().topLevels().find(hwnd);
    return t && foreignHasEntry(*t);
}

// The frame whose icon title ("#32765") hwnd is, in any process; 0 for any other window.
HWND iconTitleFrame(HWND hwnd)
{
    Runtime &rt = Runtime::get();
    if (auto w = rt.find(hwnd)) return w->className == "#32765" ? w->owner : NULLHANDLE;
    auto t = rt.display().topLevels().find(hwnd);
    return t && (t->pmFlags & pmx::x11::PMINFO_PM) && t->pmClass == "#32765" ? t->pmOwner : NULLHANDLE;
}

} // namespace

extern "C" {

HSWITCH APIENTRY WinQuerySwitchHandle(HWND hwnd, PID pid)
{
    Runtime &rt = Runtime::get();
    if (!rt.connected()) return NULLHANDLE;
    if (hwnd) {
        if (hasEntry(hwnd)) return hwnd;
        // An icon title stands for its minimized frame and answers the frame's entry.
        HWND frame = iconTitleFrame(hwnd);
        return frame && hasEntry(frame) ? frame : NULLHANDLE;
    }
    if (!pid) return NULLHANDLE;
    for (const auto &t : rt.display().topLevels().topFirst())
        if (t.pid == pid && (rt.find(t.id) ? rt.find(t.id)->hasSwitchEntry : foreignHasEntry(t))) return t.id;
    return NULLHANDLE;
}

ULONG APIENTRY WinQuerySwitchEntry(HSWITCH hsw, PSWCNTRL pswctl)
{
    Runtime &rt = Runtime::get();
    if (!pswctl || !hsw || !hasEntry(hsw)) return 1;
    std::memset(pswctl, 0, sizeof *pswctl);
    pswctl->hwnd = hsw;
    std::string title;
    if (auto w = rt.find(hsw)) {
        pswctl->idProcess = static_cast<PID>(getpid());
        pswctl->uchVisibility = w->switchVisibility;
        pswctl->fbJump = w->switchJump;
        pswctl->bProgType = PROG_PM;
        title = w->switchTitle;
    } else if (auto t = rt.display().topLevels().find(hsw)) {
        pswctl->idProcess = t->pid;
        if (t->pmFlags & pmx::x11::PMINFO_PM) {
            pswctl->uchVisibility = t->switchVisibility;
            pswctl->fbJump = t->switchJump;
            pswctl->bProgType = PROG_PM;
            title = t->switchTitle;
        } else {
            pswctl->uchVisibility = SWL_VISIBLE;
            pswctl->fbJump = SWL_JUMPABLE;
            pswctl->bProgType = PROG_DEFAULT;
            title = t->name;
        }
    }
    std::strncpy(pswctl->szSwtitle, title.c_str(), MAXNAMEL);
    pswctl->szSwtitle[MAXNAMEL] = '\0';
    return 0;
}

ULONG APIENTRY WinQuerySwitchList(HAB, PSWBLOCK pswblk, ULONG cbBuf)
{
    Runtime &rt = Runtime::get();
    std::vector<HWND> entries;
    for (const auto &t : rt.display().topLevels().topFirst())
        if (hasEntry(t.id)) entries.push_back(t.id);
    if (!pswblk) return static_cast<ULONG>(entries.size());
    ULONG room = cbBuf >= sizeof(ULONG) ? static_cast<ULONG>((cbBuf - sizeof(ULONG)) / sizeof(SWENTRY)) : 0;
    ULONG n = std::min<ULONG>(room, static_cast<ULONG>(entries.size()));
    pswblk->cswentry = n;
    for (ULONG i = 0; i < n; ++i) {
        pswblk->aswentry[i].hswitch = entries[i];
        WinQuerySwitchEntry(entries[i], &pswblk->aswentry[i].swctl);
    }
    return n;
}

HSWITCH APIENTRY WinAddSwitchEntry(PSWCNTRL pswctl)
{
    if (!pswctl) return NULLHANDLE;
    auto w = Runtime::get().find(pswctl->hwnd);
    if (!w) return NULLHANDLE;
    w->hasSwitchEntry = true;
    w->switchTitle = std::string(pswctl->szSwtitle).substr(0, MAXNAMEL);
    if (w->switchTitle.empty()) w->switchTitle = w->text;
    w->switchVisibility = pswctl->uchVisibility ? pswctl->uchVisibility : SWL_VISIBLE;
    w->switchJump = pswctl->fbJump ? pswctl->fbJump : SWL_JUMPABLE;
    publishSwitchEntry(*w);
    Runtime::get().display().flush();
    return w->hwnd;
}

ULONG APIENTRY WinChangeSwitchEntry(HSWITCH hsw, PSWCNTRL pswctl)
{
    auto w = Runtime::get().find(hsw);
    if (!w || !pswctl || !w->hasSwitchEntry) return 1;
    w->switchTitle = std::string(pswctl->szSwtitle).substr(0, MAXNAMEL);
    w->switchVisibility = pswctl->uchVisibility;
    w->switchJump = pswctl->fbJump;
    publishSwitchEntry(*w);
    Runtime::get().display().flush();
    return 0;
}

ULONG APIENTRY WinRemoveSwitchEntry(HSWITCH hsw)
{
    auto w = Runtime::get().find(hsw);
    if (!w || !w->hasSwitchEntry) return 1;
    w->hasSwitchEntry = false;
    publishSwitchEntry(*w);
    Runtime::get().display().flush();
    return 0;
}

ULONG APIENTRY WinSwitchToProgram(HSWITCH hsw)
{
    return WinSetWindowPos(hsw, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE) ? 0 : 1;
}

} // extern "C"
