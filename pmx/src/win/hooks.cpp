// hooks.cpp - WinSetHook/WinReleaseHook and calling the hooks of this process.
//
// Queue hooks (hmq = HMQ_CURRENT or a queue) are kept per process. A
// system-wide hook (hmq = NULLHANDLE) is also published on the display
// (hooklist.h), so that every PM process loads the module through
// DosLoadModule (which maps its shared data segment) and calls the entry. Only
// the published hooks that the list trusts are loaded, and a hook is called
// once however often it is published: an entry already in the table (installed
// here, or loaded for another line) is not taken again. The end of a publisher's
// anchor window (its connection to the display gone) has the list read again
// at once. Queue hooks are called
// before system hooks; within each, the most recent first.
#include <os2.h>

#include "win/hooklist.h"
#include "win/hooks.h"
#include "win/ops.h"
#include "win/runtime.h"

#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace pmx::win::hooks {

namespace {

using Hooks = HookTable;

Hooks &registry() { return Runtime::get().hookTable(); }

void insert(Hooks &r, const Hook &h)
{
    auto at = r.list.begin();
    if (h.system)
        at = std::find_if(r.list.begin(), r.list.end(), [](const Hook &x) { return x.system; });
    r.list.insert(at, h);
}

// Frees the modules of dropped hooks once no hook call is in progress.
void freeRetired(Hooks &r)
{
    std::vector<HMODULE> modules;
    {
        std::lock_guard lock(r.mutex);
        if (r.calling.load() != 0) return;
        modules.swap(r.retired);
        r.anyRetired.store(false);
    }
    for (HMODULE m : modules) DosFreeModule(m);
}

// A hook call in progress for as long as it lives; the last one to end frees what was retired.
struct Calling {
    Hooks &r = registry();
    Calling() { r.calling.fetch_add(1); }
    ~Calling()
    {
        if (r.calling.fetch_sub(1) == 1 && r.anyRetired.load()) freeRetired(r);
    }
};

// The entry points of the hooks of one kind, in calling order. Only the pointers are taken: this
// runs for every message of the process. Called while a Calling lives, so the modules stay.
std::vector<PFN> ofKind(LONG kind)
{
    auto &r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<PFN> out;
    for (const Hook &h : r.list)
        if (h.kind == kind) out.push_back(h.proc);
    return out;
}

template <typename Fn> Fn as(PFN p) { return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(p)); }

// What a loaded hook is known by: its kind, entry and module, whoever published it.
std::string loadedKey(const hooklist::Entry &e) { return std::to_string(e.kind) + " " + e.entry + " " + e.module; }

// Publishes the system hooks installed here, as they are now. Called with r.publish held.
bool publishInstalled(Hooks &r)
{
    std::vector<std::string> lines;
    {
        std::lock_guard lock(r.mutex);
        for (const Hook &h : r.list)
            if (h.system && !h.loaded) lines.push_back(h.key);
    }
    return hooklist::publish(lines);
}

} // namespace

bool input(HAB hab, QMSG *msg, ULONG fs)
{
    Calling calling;
    for (PFN proc : ofKind(HK_INPUT))
        if (as<BOOL (*)(HAB, PQMSG, ULONG)>(proc)(hab, msg, fs)) return true;
    return false;
}

void sendMsg(HAB hab, SMHSTRUCT *smh, BOOL interTask)
{
    Calling calling;
    for (PFN proc : ofKind(HK_SENDMSG)) as<VOID (*)(HAB, PSMHSTRUCT, BOOL)>(proc)(hab, smh, interTask);
}

void lockup(HAB hab, HWND lockupFrame)
{
    Calling calling;
    for (PFN proc : ofKind(HK_LOCKUP)) as<BOOL (*)(HAB, HWND)>(proc)(hab, lockupFrame);
}

bool installsSystemHooks()
{
    auto &r = registry();
    std::lock_guard lock(r.mutex);
    return std::any_of(r.list.begin(), r.list.end(), [](const Hook &h) { return h.system && !h.loaded; });
}

void refreshSystemHooks(pid_t gonePid, uint64_t goneStart)
{
    std::vector<hooklist::Entry> entries;
    for (hooklist::Entry &e : hooklist::trusted(gonePid, goneStart))
        if (e.pid != getpid()) entries.push_back(std::move(e)); // installed here: already in the table

    auto &r = registry();
    {
        std::lock_guard lock(r.mutex);
        // Drop loaded hooks that no trusted line publishes any more.
        for (auto it = r.list.begin(); it != r.list.end();) {
            const bool published = std::any_of(entries.begin(), entries.end(),
                                               [&](const hooklist::Entry &e) { return loadedKey(e) == it->key; });
            if (it->loaded && !published) {
                r.retired.push_back(it->hmod);
                r.anyRetired.store(true);
                it = r.list.erase(it);
            } else {
                ++it;
            }
        }
    }
    freeRetired(r); // at once unless a hook call is in progress; else when the last one ends

    std::vector<std::pair<pid_t, uint64_t>> gone; // anchors gone before their end could be watched
    for (const hooklist::Entry &e : entries) {
        const std::string key = loadedKey(e);
        {
            std::lock_guard lock(r.mutex);
            if (std::any_of(r.list.begin(), r.list.end(), [&](const Hook &h) { return h.loaded && h.key == key; }))
                continue;
        }
        HMODULE hmod = 0;
        char fail[260];
        if (DosLoadModule(fail, sizeof fail, e.module.c_str(), &hmod) != NO_ERROR) continue;
        PFN proc = nullptr;
        if (DosQueryProcAddr(hmod, 0, e.entry.c_str(), &proc) != NO_ERROR || !proc) {
            DosFreeModule(hmod);
            continue;
        }
        {
            std::lock_guard lock(r.mutex);
            // The same entry installed here, or loaded for another line, is called once only.
            if (std::any_of(r.list.begin(), r.list.end(),
                            [&](const Hook &h) { return h.kind == e.kind && h.proc == proc; })) {
                DosFreeModule(hmod);
                continue;
            }
            insert(r, Hook{e.kind, proc, NULLHANDLE, hmod, true, true, key, e.anchor, e.pid, e.start});
        }
        if (e.anchor && !Runtime::get().display().watchDestroy(e.anchor)) gone.emplace_back(e.pid, e.start);
    }
    for (auto [pid, start] : gone) refreshSystemHooks(pid, start);
}

bool publisherGone(uint32_t window)
{
    if (!window) return false;
    auto &r = registry();
    pid_t pid = 0;
    uint64_t start = 0;
    {
        std::lock_guard lock(r.mutex);
        auto it = std::find_if(r.list.begin(), r.list.end(), [&](const Hook &h) { return h.loaded && h.anchor == window; });
        if (it == r.list.end()) return false;
        // Named by its process, not its window: a client connected since may have been given
        // the gone one's ids, its anchor among them.
        pid = it->publisherPid;
        start = it->publisherStart;
    }
    refreshSystemHooks(pid, start);
    return true;
}

} // namespace pmx::win::hooks

using namespace pmx::win::hooks;

extern "C" {

BOOL APIENTRY WinSetHook(HAB, HMQ hmq, LONG iHook, PFN pfnHook, HMODULE hmod)
{
    if (!pfnHook) return FALSE;
    const bool system = hmq == NULLHANDLE;
    std::string key = system ? pmx::win::hooklist::lineFor(iHook, pfnHook) : std::string();
    if (system && key.empty()) return FALSE; // a system hook must live in a module
    auto &r = registry();
    const bool firstSystemHook = system && !installsSystemHooks();
    {
        std::lock_guard lock(r.mutex);
        // A hook loaded for another process's line that this process now installs itself.
        std::erase_if(r.list, [&](const Hook &h) { return h.loaded && h.kind == iHook && h.proc == pfnHook; });
        insert(r, Hook{iHook, pfnHook, hmq, hmod, system, false, key});
    }
    if (system) {
        std::lock_guard lock(r.publish);
        if (!publishInstalled(r)) {
            std::lock_guard guard(r.mutex);
            std::erase_if(r.list, [&](const Hook &h) { return !h.loaded && h.system && h.key == key; });
            return FALSE;
        }
    }
    if (firstSystemHook) pmx::win::keepAllAsPagersOwn();
    return TRUE;
}

BOOL APIENTRY WinReleaseHook(HAB, HMQ hmq, LONG iHook, PFN pfnHook, HMODULE hmod)
{
    auto &r = registry();
    bool system = false;
    {
        std::lock_guard lock(r.mutex);
        auto it = std::find_if(r.list.begin(), r.list.end(), [&](const Hook &h) {
            return !h.loaded && h.kind == iHook && h.proc == pfnHook && h.hmq == hmq && h.hmod == hmod;
        });
        if (it == r.list.end()) return FALSE;
        system = it->system;
        r.list.erase(it);
    }
    if (system) {
        std::lock_guard lock(r.publish);
        publishInstalled(r);
    }
    return TRUE;
}

} // extern "C"
