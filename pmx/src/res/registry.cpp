// registry.cpp - the tables that generated resource files register, and lookups by module and id.
//
// A table is keyed by the module its generated code lives in, found from the
// address of the table itself (dladdr), so shared libraries loaded with
// DosLoadModule carry resources just like the executable. A module handle is
// matched to a table by the module's file (DosQueryModuleName).
#include "res/resources.h"

#include <dlfcn.h>
#include <link.h>

#include <filesystem>
#include <mutex>
#include <string>

// The module table may not be linked into every build of pmx.
#pragma weak DosQueryModuleName

namespace pmx::res {
namespace {

std::string canonicalPath(const std::string &path)
{
    std::error_code ec;
    std::filesystem::path p = std::filesystem::canonical(path, ec);
    return ec ? path : p.string();
}

class Registry {
public:
    void add(const void *anchor, const ResourceTable *table)
    {
        Entry e;
        e.table = table;
        Dl_info info{};
        struct link_map *map = nullptr;
        if (dladdr1(anchor, &info, reinterpret_cast<void **>(&map), RTLD_DL_LINKMAP) && map &&
            map->l_name && map->l_name[0]) {
            e.path = canonicalPath(map->l_name);
        } else {
            e.executable = true; // the main program's link map has no name
            e.path = canonicalPath("/proc/self/exe");
        }
        std::lock_guard lock(mutex_);
        entries_.push_back(std::move(e));
    }

    void remove(const ResourceTable *table)
    {
        std::lock_guard lock(mutex_);
        std::erase_if(entries_, [&](const Entry &e) { return e.table == table; });
    }

    // Calls pick(table) on the tables of hmod in registration order until it
    // returns non-null.
    template <typename T, typename Pick>
    const T *find(HMODULE hmod, Pick pick)
    {
        std::string path;
        if (hmod != NULLHANDLE) {
            char name[4096];
            if (!&DosQueryModuleName || DosQueryModuleName(hmod, sizeof name, name) != NO_ERROR) return nullptr;
            path = canonicalPath(name);
        }
        std::lock_guard lock(mutex_);
        for (const Entry &e : entries_) {
            if (hmod == NULLHANDLE ? !e.executable : e.path != path) continue;
            if (const T *found = pick(*e.table)) return found;
        }
        return nullptr;
    }

private:
    struct Entry {
        const ResourceTable *table = nullptr;
        bool executable = false;
        std::string path;
    };
    std::mutex mutex_;
    std::vector<Entry> entries_;
};

// Never destroyed: modules unregister from their own static destructors,
// which may run after this file's.
Registry &registry()
{
    static Registry *r = new Registry;
    return *r;
}

template <typename T>
const T *byId(const T *items, ULONG count, ULONG id)
{
    for (ULONG i = 0; i < count; ++i)
        if (items[i].id == id) return &items[i];
    return nullptr;
}

} // namespace

const DialogTemplate *findDialog(HMODULE hmod, ULONG id)
{
    return registry().find<DialogTemplate>(hmod, [&](const ResourceTable &t) { return byId(t.dialogs, t.cDialogs, id); });
}

const MenuTemplate *findMenu(HMODULE hmod, ULONG id)
{
    return registry().find<MenuTemplate>(hmod, [&](const ResourceTable &t) { return byId(t.menus, t.cMenus, id); });
}

const IconTemplate *findIcon(HMODULE hmod, ULONG id)
{
    return registry().find<IconTemplate>(hmod, [&](const ResourceTable &t) { return byId(t.icons, t.cIcons, id); });
}

const char *findString(HMODULE hmod, ULONG id)
{
    const StringTemplate *s = registry().find<StringTemplate>(
        hmod, [&](const ResourceTable &t) { return byId(t.strings, t.cStrings, id); });
    return s ? s->text : nullptr;
}

} // namespace pmx::res

extern "C" PMX_EXPORT void pmx_register_resources(const void *anchor, const pmx::res::ResourceTable *table)
{
    if (table) pmx::res::registry().add(anchor, table);
}

extern "C" PMX_EXPORT void pmx_unregister_resources(const pmx::res::ResourceTable *table)
{
    pmx::res::registry().remove(table);
}
