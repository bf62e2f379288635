// hooks.cpp - WinSetHook/WinReleaseHook and calling the hooks of this process.
//
// Queue hooks (hmq = HMQ_CURRENT or a queue) are kept per process. A
// system-wide hook (hmq = NULLHANDLE) is also published on the root window as
// one "kind pid module entry" line, so that every PM process loads the module
// through DosLoadModule (which maps its shared data segment) and calls the
// entry. Only modules that are safe to load are taken from that list: an
// absolute path to a regular file owned by this user (or root) and writable by
// no one else, published by a live process of this user. Queue hooks are called
// before system hooks; within each, the most recent first.
#include <os2.h>

#include "win/hooks.h"
#include "win/runtime.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <sstream>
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

// The entry points of the hooks of one kind, in calling order. Only the pointers are taken: this
// runs for every message of the process.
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

bool safeModule(const std::string &path)
{
    if (path.empty() || path[0] != '/') return false;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (st.st_uid != geteuid() && st.st_uid != 0) return false;
    return (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool liveProcessOfThisUser(pid_t pid)
{
    if (pid <= 0) return false;
    if (kill(pid, 0) != 0 && errno != EPERM) return false;
    struct stat st {};
    std::string proc = "/proc/" + std::to_string(pid);
    return stat(proc.c_str(), &st) == 0 && st.st_uid == geteuid();
}

std::string publishedList()
{
    Runtime &rt = Runtime::get();
    if (!rt.connected()) return {};
    return rt.display().getString(rt.desktop(), rt.display().atoms().PMX_HOOKS).value_or(std::string());
}

void publish(const std::string &list)
{
    Runtime &rt = Runtime::get();
    if (list.empty())
        rt.display().deleteProperty(rt.desktop(), rt.display().atoms().PMX_HOOKS);
    else
        rt.display().setString(rt.desktop(), rt.display().atoms().PMX_HOOKS, list);
    rt.display().flush();
}

std::string keyFor(LONG kind, PFN proc)
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void *>(proc), &info) || !info.dli_fname || !info.dli_sname) return {};
    char real[4096];
    if (!realpath(info.dli_fname, real)) return {};
    return std::to_string(kind) + " " + std::to_string(getpid()) + " " + real + " " + info.dli_sname;
}

} // namespace

bool input(HAB hab, QMSG *msg, ULONG fs)
{
    for (PFN proc : ofKind(HK_INPUT))
        if (as<BOOL (*)(HAB, PQMSG, ULONG)>(proc)(hab, msg, fs)) return true;
    return false;
}

void sendMsg(HAB hab, SMHSTRUCT *smh, BOOL interTask)
{
    for (PFN proc : ofKind(HK_SENDMSG)) as<VOID (*)(HAB, PSMHSTRUCT, BOOL)>(proc)(hab, smh, interTask);
}

void lockup(HAB hab, HWND lockupFrame)
{
    for (PFN proc : ofKind(HK_LOCKUP)) as<BOOL (*)(HAB, HWND)>(proc)(hab, lockupFrame);
}

bool installsSystemHooks()
{
    auto &r = registry();
    std::lock_guard lock(r.mutex);
    return std::any_of(r.list.begin(), r.list.end(), [](const Hook &h) { return h.system && !h.loaded; });
}

void refreshSystemHooks()
{
    const std::string list = publishedList();
    std::vector<std::string> keys;
    std::istringstream lines(list);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) keys.push_back(line);

    auto &r = registry();
    std::vector<HMODULE> unload;
    {
        std::lock_guard lock(r.mutex);
        // Drop loaded hooks that are no longer published.
        for (auto it = r.list.begin(); it != r.list.end();) {
            if (it->loaded && std::find(keys.begin(), keys.end(), it->key) == keys.end()) {
                unload.push_back(it->hmod);
                it = r.list.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (HMODULE m : unload) DosFreeModule(m);

    for (const std::string &key : keys) {
        std::istringstream in(key);
        LONG kind = 0;
        pid_t pid = 0;
        std::string module, entry;
        if (!(in >> kind >> pid >> module >> entry)) continue;
        if (pid == getpid()) continue; // installed here: already in the list
        {
            std::lock_guard lock(r.mutex);
            if (std::any_of(r.list.begin(), r.list.end(), [&](const Hook &h) { return h.key == key; })) continue;
        }
        if (!liveProcessOfThisUser(pid) || !safeModule(module)) continue;
        HMODULE hmod = 0;
        char fail[260];
        if (DosLoadModule(fail, sizeof fail, module.c_str(), &hmod) != NO_ERROR) continue;
        PFN proc = nullptr;
        if (DosQueryProcAddr(hmod, 0, entry.c_str(), &proc) != NO_ERROR || !proc) {
            DosFreeModule(hmod);
            continue;
        }
        std::lock_guard lock(r.mutex);
        insert(r, Hook{kind, proc, NULLHANDLE, hmod, true, true, key});
    }
}

} // namespace pmx::win::hooks

using namespace pmx::win::hooks;

extern "C" {

BOOL APIENTRY WinSetHook(HAB, HMQ hmq, LONG iHook, PFN pfnHook, HMODULE hmod)
{
    if (!pfnHook) return FALSE;
    const bool system = hmq == NULLHANDLE;
    std::string key = system ? keyFor(iHook, pfnHook) : std::string();
    if (system && key.empty()) return FALSE; // a system hook must live in a module
    {
        auto &r = registry();
        std::lock_guard lock(r.mutex);
        insert(r, Hook{iHook, pfnHook, hmq, hmod, system, false, key});
    }
    if (system) {
        std::lock_guard lock(registry().publish);
        publish(publishedList() + key + "\n");
    }
    return TRUE;
}

BOOL APIENTRY WinReleaseHook(HAB, HMQ hmq, LONG iHook, PFN pfnHook, HMODULE hmod)
{
    std::string key;
    {
        auto &r = registry();
        std::lock_guard lock(r.mutex);
        auto it = std::find_if(r.list.begin(), r.list.end(), [&](const Hook &h) {
            return !h.loaded && h.kind == iHook && h.proc == pfnHook && h.hmq == hmq && h.hmod == hmod;
        });
        if (it == r.list.end()) return FALSE;
        key = it->key;
        r.list.erase(it);
    }
    if (!key.empty()) {
        std::lock_guard lock(registry().publish);
        std::string list = publishedList(), kept;
        std::istringstream lines(list);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && line != key) kept += line + "\n";
        publish(kept);
    }
    return TRUE;
}

} // extern "C"
