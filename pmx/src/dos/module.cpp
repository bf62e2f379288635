// module.cpp - modules: DosLoadModule, DosQueryProcAddr, DosFreeModule,
// DosQueryModuleName, and the program's own module handle (modules.h).
//
// A module is a shared object opened with dlopen. A bare name "name" is the
// file "name.so", looked for in the program's directory first, then in the
// installed module directory beside it (../lib/pmx, where an installed program
// finds its modules), then on the library path; a name with a '/' is that very
// file. Ordinals come from the
// module's optional exported table pmx_ordinals (see os2.h). A module's
// PMX_SHARED data are mapped onto its shared file on the first load
// (sharedseg.h).
#include "dos/modules.h"
#include "dos/handles.h"
#include "dos/sharedseg.h"

#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <map>
#include <memory>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace pmx::dos {

namespace {

struct Module {
    void* dl = nullptr;
    std::string path;
    ULONG loads = 1;
    bool program = false;
    SharedSegment segment;
};

struct ModuleRegistry {
    HandleTable<Module> handles { 0x4C };
    std::mutex mutex; // orders loads and frees
    std::map<void*, HMODULE> byHandle;
    HMODULE program = 0;
    std::vector<SharedSegment> retained; // segments of modules that stayed loaded after their last free
};

ModuleRegistry& registry()
{
    // Never destroyed: threads may still use it while the process exits.
    static ModuleRegistry* instance = new ModuleRegistry;
    return *instance;
}

std::string lowerCase(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool fileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// Opens a module by name as described above; nullptr with an OS/2 code on failure.
void* openModule(const std::string& name, APIRET& rc)
{
    constexpr int kFlags = RTLD_NOW | RTLD_LOCAL;
    rc = ERROR_FILE_NOT_FOUND;
    if (name.find('/') != std::string::npos) {
        if (!fileExists(name))
            return nullptr;
        void* dl = dlopen(name.c_str(), kFlags);
        rc = dl ? NO_ERROR : ERROR_MOD_NOT_FOUND;
        return dl;
    }
    std::string file = name;
    if (lowerCase(file).size() < 3 || lowerCase(file).compare(file.size() - 3, 3, ".so") != 0)
        file += ".so";
    std::vector<std::string> files { file };
    if (lowerCase(file) != file)
        files.push_back(lowerCase(file));

    std::string exe = executablePath();
    std::string dir = exe.substr(0, exe.rfind('/') + 1);
    for (const std::string& where : { dir, dir.empty() ? dir : dir + "../lib/pmx/" }) {
        for (const auto& f : files) {
            if (where.empty() || !fileExists(where + f))
                continue;
            void* dl = dlopen((where + f).c_str(), kFlags);
            rc = dl ? NO_ERROR : ERROR_MOD_NOT_FOUND;
            return dl;
        }
    }
    for (const auto& f : files) {
        if (void* dl = dlopen(f.c_str(), kFlags)) {
            rc = NO_ERROR;
            return dl;
        }
        // A module that is there but cannot be loaded differs from no module at all.
        const char* error = dlerror();
        if (error && std::strncmp(error, f.c_str(), f.size()) == 0 && !std::strstr(error, "No such file"))
            rc = ERROR_MOD_NOT_FOUND;
    }
    return nullptr;
}

void copyName(PSZ buffer, ULONG size, const std::string& name)
{
    if (!buffer || size == 0)
        return;
    size_t n = std::min<size_t>(name.size(), size - 1);
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
}

} // namespace

HMODULE executableModule()
{
    ModuleRegistry& reg = registry();
    std::lock_guard lock(reg.mutex);
    if (!reg.program) {
        auto module = std::make_shared<Module>();
        module->dl = dlopen(nullptr, RTLD_NOW);
        module->path = executablePath();
        module->program = true;
        reg.program = reg.handles.add(module);
        reg.byHandle[module->dl] = reg.program;
    }
    return reg.program;
}

std::string executablePath()
{
    std::vector<char> buffer(4096);
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    return n > 0 ? std::string(buffer.data(), static_cast<size_t>(n)) : std::string();
}

} // namespace pmx::dos

using namespace pmx::dos;

APIRET APIENTRY DosLoadModule(PSZ pszFailName, ULONG cbFailName, PCSZ pszModName, PHMODULE phmod)
{
    if (!pszModName || !*pszModName || !phmod)
        return ERROR_INVALID_PARAMETER;
    executableModule(); // the program's handle exists before any other
    ModuleRegistry& reg = registry();
    std::lock_guard lock(reg.mutex);
    APIRET rc;
    void* dl = openModule(pszModName, rc);
    if (!dl) {
        copyName(pszFailName, cbFailName, pszModName);
        return rc;
    }
    if (auto it = reg.byHandle.find(dl); it != reg.byHandle.end()) {
        dlclose(dl); // the module keeps the one reference its first load took
        auto module = reg.handles.find(it->second);
        ++module->loads;
        *phmod = it->second;
        return NO_ERROR;
    }
    auto module = std::make_shared<Module>();
    module->dl = dl;
    link_map* map = nullptr;
    if (dlinfo(dl, RTLD_DI_LINKMAP, &map) != 0 || !map) {
        dlclose(dl);
        copyName(pszFailName, cbFailName, pszModName);
        return ERROR_MOD_NOT_FOUND;
    }
    module->path = map->l_name;
    switch (SharedSegment::attach(module->path, map->l_addr, module->segment)) {
    case SharedSegment::Result::Mapped:
    case SharedSegment::Result::NoSection: break;
    default:
        // Loading it with private copies of its shared data would quietly break it.
        dlclose(dl);
        copyName(pszFailName, cbFailName, pszModName);
        return ERROR_INIT_ROUTINE_FAILED;
    }
    HMODULE handle = reg.handles.add(module);
    reg.byHandle[dl] = handle;
    *phmod = handle;
    return NO_ERROR;
}

APIRET APIENTRY DosQueryProcAddr(HMODULE hmod, ULONG ordinal, PCSZ pszName, PFN* ppfn)
{
    auto module = registry().handles.find(hmod);
    if (!module)
        return ERROR_INVALID_HANDLE;
    if (!ppfn)
        return ERROR_INVALID_PARAMETER;
    std::string name;
    if (ordinal == 0) {
        if (!pszName || !*pszName)
            return ERROR_INVALID_NAME;
        name = pszName;
    } else {
        auto table = static_cast<const char* const*>(dlsym(module->dl, "pmx_ordinals"));
        for (ULONG i = 0; table && table[i] && name.empty(); ++i)
            if (i == ordinal - 1)
                name = table[i];
        if (name.empty())
            return ERROR_INVALID_ORDINAL;
    }
    void* entry = dlsym(module->dl, name.c_str());
    if (!entry)
        return ordinal == 0 ? ERROR_PROC_NOT_FOUND : ERROR_INVALID_ORDINAL;
    *ppfn = reinterpret_cast<PFN>(entry);
    return NO_ERROR;
}

APIRET APIENTRY DosFreeModule(HMODULE hmod)
{
    ModuleRegistry& reg = registry();
    std::lock_guard lock(reg.mutex);
    auto module = reg.handles.find(hmod);
    if (!module)
        return ERROR_INVALID_HANDLE;
    if (module->program || --module->loads > 0)
        return NO_ERROR;
    reg.handles.remove(hmod);
    reg.byHandle.erase(module->dl);
    dlclose(module->dl);
    // Someone else may hold the module too; its shared data stay mapped then,
    // and this process keeps taking part in them.
    if (void* still = dlopen(module->path.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
        dlclose(still);
        if (module->segment.mapped())
            reg.retained.push_back(std::move(module->segment));
    }
    return NO_ERROR;
}

APIRET APIENTRY DosQueryModuleName(HMODULE hmod, ULONG cbName, PCHAR pch)
{
    auto module = registry().handles.find(hmod);
    if (!module)
        return ERROR_INVALID_HANDLE;
    if (!pch || module->path.size() + 1 > cbName)
        return ERROR_BAD_LENGTH;
    std::memcpy(pch, module->path.c_str(), module->path.size() + 1);
    return NO_ERROR;
}
