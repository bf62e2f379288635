// hooks.h - calling the installed PM hooks.
//
// WinSetHook/WinReleaseHook (hooks.cpp) keep the hooks of this process: queue
// hooks, and the system-wide hooks published on the display that every PM
// process loads. The message code calls them here, at the points PM does.
#pragma once

#include <os2.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace pmx::win::hooks {

struct Hook {
    LONG kind;
    PFN proc;
    HMQ hmq;
    HMODULE hmod;
    bool system;     // system-wide
    bool loaded;     // loaded here from the published list (not installed by this process)
    std::string key; // installed here: its published line; loaded: "kind entry module"
    uint32_t anchor = 0; // loaded: the publisher's anchor window (hooklist.h)
    pid_t publisherPid = 0;      // loaded: the publisher whose anchor that is
    uint64_t publisherStart = 0; // and its start time
};

// The hooks of this process.
struct HookTable {
    std::mutex mutex;
    std::vector<Hook> list; // queue hooks first, then system hooks, most recent first in each
    std::mutex publish;     // serialises changes of the published list within this process
    // Hook calls in progress in this process, on any thread: a caller holds entry points taken
    // from the list, so the module of a hook dropped meanwhile stays mapped until none is.
    std::atomic<int> calling{0};
    std::atomic<bool> anyRetired{false};
    std::vector<HMODULE> retired; // modules of dropped hooks not freed yet (under mutex)
};

// HK_INPUT: just before WinGetMsg/WinPeekMsg return a posted message. True = swallow it.
bool input(HAB hab, QMSG *msg, ULONG fs);
// HK_SENDMSG: when a message is sent to a window of this process.
void sendMsg(HAB hab, SMHSTRUCT *smh, BOOL interTask);
// HK_LOCKUP: when a lockup starts in this process.
void lockup(HAB hab, HWND lockupFrame);
// Loads or drops the system-wide hooks after the published list changed, or after the anchor
// of the publisher gonePid (when not 0) started at goneStart was destroyed: that publisher
// counts as gone then.
void refreshSystemHooks(pid_t gonePid = 0, uint64_t goneStart = 0);
// A window has been destroyed: when it was the anchor of a publisher whose hooks this process
// loaded, the published list is read again (which takes a gone publisher's lines off and drops
// its hooks here) and true is returned.
bool publisherGone(uint32_t window);
// Whether this process installed a system-wide hook (and so calls hooks for foreign programs).
bool installsSystemHooks();

} // namespace pmx::win::hooks
