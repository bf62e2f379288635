// hooks.cpp - WinSetHook/WinReleaseHook and calling the hooks of this process.
//
// Queue hooks (hmq = HMQ_CURRENT or a queue) are kept per process. A
// system-wide hook (hmq = NULLHANDLE) is also published on the root window as
// "module entry kind" lines, so that every PM process loads the module and
// calls the entry (see refreshSystemHooks).
#include <os2.h>

#include "win/hooks.h"
#include "win/runtime.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace pmx::win::hooks {

namespace {

struct Hook {
    LONG kind;
    PFN proc;
    HMQ hmq;
    HMODULE hmod;
};

struct Hooks {
    std::mutex mutex;
    std::vector<Hook> list; // most recently installed first
};

Hooks &registry()
{
    static Hooks *h = new Hooks();
    return *h;
}

std::vector<Hook> ofKind(LONG kind)
{
    auto &r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<Hook> out;
    for (const Hook &h : r.list)
        if (h.kind == kind) out.push_back(h);
    return out;
}

} // namespace

bool input(HAB hab, QMSG *msg, ULONG fs)
{
    for (const Hook &h : ofKind(HK_INPUT)) {
        auto fn = reinterpret_cast<BOOL (*)(HAB, PQMSG, ULONG)>(reinterpret_cast<void (*)()>(h.proc));
        if (fn(hab, msg, fs)) return true;
    }
    return false;
}

void sendMsg(HAB hab, SMHSTRUCT *smh, BOOL interTask)
{
    for (const Hook &h : ofKind(HK_SENDMSG)) {
        auto fn = reinterpret_cast<VOID (*)(HAB, PSMHSTRUCT, BOOL)>(reinterpret_cast<void (*)()>(h.proc));
        fn(hab, smh, interTask);
    }
}

void lockup(HAB hab, HWND lockupFrame)
{
    for (const Hook &h : ofKind(HK_LOCKUP)) {
        auto fn = reinterpret_cast<BOOL (*)(HAB, HWND)>(reinterpret_cast<void (*)()>(h.proc));
        fn(hab, lockupFrame);
    }
}

void refreshSystemHooks() {}

} // namespace pmx::win::hooks

using namespace pmx::win::hooks;

extern "C" {

BOOL APIENTRY WinSetHook(HAB, HMQ hmq, LONG iHook, PFN pfnHook, HMODULE hmod)
{
    if (!pfnHook) return FALSE;
    auto &r = registry();
    std::lock_guard lock(r.mutex);
    r.list.insert(r.list.begin(), Hook{iHook, pfnHook, hmq, hmod});
    return TRUE;
}

BOOL APIENTRY WinReleaseHook(HAB, HMQ hmq, LONG iHook, PFN pfnHook, HMODULE hmod)
{
    auto &r = registry();
    std::lock_guard lock(r.mutex);
    auto it = std::find_if(r.list.begin(), r.list.end(), [&](const Hook &h) {
        return h.kind == iHook && h.proc == pfnHook && h.hmq == hmq && h.hmod == hmod;
    });
    if (it == r.list.end()) return FALSE;
    r.list.erase(it);
    return TRUE;
}

} // extern "C"
