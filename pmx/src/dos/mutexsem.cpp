// mutexsem.cpp - mutex semaphores: DosCreateMutexSem, DosOpenMutexSem,
// DosRequestMutexSem, DosReleaseMutexSem, DosCloseMutexSem.
//
// Within the process a semaphore is a recursive, owner-tracked lock. A named
// one ("\SEM32\...") also holds its name file (names.h) for as long as it is
// open in the creating process, so a second create anywhere answers
// ERROR_DUPLICATE_NAME. Another process that opens the name shares the lock:
// whichever process owns the semaphore holds a lock on the name file's owner
// byte, taken on the first request and dropped on the last release.
#include "dos/handles.h"
#include "dos/names.h"
#include "dos/threads.h"

#include <os2.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace pmx::dos {

namespace {

using Clock = std::chrono::steady_clock;

constexpr ULONG kMaxRequests = 65535;
constexpr std::string_view kPrefix = "\\SEM32\\";

struct MutexSem {
    std::mutex mutex;
    std::condition_variable released;
    TID owner = 0;
    ULONG count = 0;
    ULONG waiters = 0;
    ULONG opens = 1;
    std::string name; // canonical; empty for an anonymous semaphore
    NameFile file;    // the name file of a named semaphore
};

struct MutexRegistry {
    HandleTable<MutexSem> handles { 0x4D };
    std::mutex namesMutex; // orders creates, opens and closes of names
    std::map<std::string, HMTX> names;
};

MutexRegistry& registry()
{
    // Never destroyed: threads may still use it while the process exits.
    static MutexRegistry* instance = new MutexRegistry;
    return *instance;
}

// Takes the cross-process owner lock of a named semaphore before the deadline.
bool lockOwnerByte(int fd, bool forever, Clock::time_point deadline)
{
    if (forever)
        return waitLockByte(fd, kOwnerByte, LockKind::Write);
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (tryLockByte(fd, kOwnerByte, LockKind::Write))
            return true;
        auto now = Clock::now();
        if (now >= deadline)
            return false;
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(10));
    }
}

} // namespace

} // namespace pmx::dos

using namespace pmx::dos;

APIRET APIENTRY DosCreateMutexSem(PCSZ pszName, PHMTX phmtx, ULONG flAttr, BOOL32 fState)
{
    if (!phmtx || (flAttr & ~ULONG(DC_SEM_SHARED)))
        return ERROR_INVALID_PARAMETER;
    auto sem = std::make_shared<MutexSem>();
    MutexRegistry& reg = registry();
    std::unique_lock names(reg.namesMutex, std::defer_lock);
    if (pszName) {
        if (!objectName(pszName, kPrefix, sem->name))
            return ERROR_INVALID_NAME;
        names.lock();
        if (reg.names.count(sem->name))
            return ERROR_DUPLICATE_NAME;
        switch (NameFile::create(sem->name, sem->file)) {
        case NameFile::Result::Done: break;
        case NameFile::Result::Duplicate: return ERROR_DUPLICATE_NAME;
        default: return ERROR_NOT_ENOUGH_MEMORY;
        }
    }
    if (fState) {
        if (sem->file.valid() && !waitLockByte(sem->file.fd(), kOwnerByte, LockKind::Write))
            return ERROR_NOT_ENOUGH_MEMORY;
        sem->owner = currentTid();
        sem->count = 1;
    }
    HMTX handle = reg.handles.add(sem);
    if (!sem->name.empty())
        reg.names[sem->name] = handle;
    *phmtx = handle;
    return NO_ERROR;
}

APIRET APIENTRY DosOpenMutexSem(PCSZ pszName, PHMTX phmtx)
{
    if (!phmtx)
        return ERROR_INVALID_PARAMETER;
    MutexRegistry& reg = registry();
    std::lock_guard names(reg.namesMutex);
    if (!pszName) {
        auto sem = reg.handles.find(*phmtx);
        if (!sem)
            return ERROR_INVALID_HANDLE;
        std::lock_guard lock(sem->mutex);
        ++sem->opens;
        return NO_ERROR;
    }
    std::string name;
    if (!objectName(pszName, kPrefix, name))
        return ERROR_INVALID_NAME;
    if (auto it = reg.names.find(name); it != reg.names.end()) {
        if (auto sem = reg.handles.find(it->second)) {
            std::lock_guard lock(sem->mutex);
            ++sem->opens;
            *phmtx = it->second;
            return NO_ERROR;
        }
    }
    // Held by another process: share its lock through the name file.
    auto sem = std::make_shared<MutexSem>();
    sem->name = name;
    if (NameFile::attach(name, sem->file) != NameFile::Result::Done)
        return ERROR_SEM_NOT_FOUND;
    HMTX handle = reg.handles.add(sem);
    reg.names[name] = handle;
    *phmtx = handle;
    return NO_ERROR;
}

APIRET APIENTRY DosRequestMutexSem(HMTX hmtx, ULONG ulTimeout)
{
    auto sem = registry().handles.find(hmtx);
    if (!sem)
        return ERROR_INVALID_HANDLE;
    TID self = currentTid();
    bool forever = ulTimeout == SEM_INDEFINITE_WAIT;
    auto deadline = Clock::now() + std::chrono::milliseconds(forever ? 0 : ulTimeout);

    std::unique_lock lock(sem->mutex);
    if (sem->owner == self) {
        if (sem->count >= kMaxRequests)
            return ERROR_TOO_MANY_SEM_REQUESTS;
        ++sem->count;
        return NO_ERROR;
    }
    ++sem->waiters;
    auto free = [&] { return sem->owner == 0; };
    bool got = forever ? (sem->released.wait(lock, free), true) : sem->released.wait_until(lock, deadline, free);
    --sem->waiters;
    if (!got)
        return ERROR_TIMEOUT;
    sem->owner = self;
    sem->count = 1;
    if (!sem->file.valid())
        return NO_ERROR;

    // The process's claim is settled; now the claim against other processes.
    ++sem->waiters;
    lock.unlock();
    bool locked = lockOwnerByte(sem->file.fd(), forever, deadline);
    lock.lock();
    --sem->waiters;
    if (locked)
        return NO_ERROR;
    sem->owner = 0;
    sem->count = 0;
    sem->released.notify_one();
    return ERROR_TIMEOUT;
}

APIRET APIENTRY DosReleaseMutexSem(HMTX hmtx)
{
    auto sem = registry().handles.find(hmtx);
    if (!sem)
        return ERROR_INVALID_HANDLE;
    std::lock_guard lock(sem->mutex);
    if (sem->owner != currentTid())
        return ERROR_NOT_OWNER;
    if (--sem->count == 0) {
        if (sem->file.valid())
            tryLockByte(sem->file.fd(), kOwnerByte, LockKind::None);
        sem->owner = 0;
        sem->released.notify_one();
    }
    return NO_ERROR;
}

APIRET APIENTRY DosCloseMutexSem(HMTX hmtx)
{
    MutexRegistry& reg = registry();
    std::lock_guard names(reg.namesMutex);
    auto sem = reg.handles.find(hmtx);
    if (!sem)
        return ERROR_INVALID_HANDLE;
    std::lock_guard lock(sem->mutex);
    if (sem->owner != 0 || sem->waiters != 0)
        return ERROR_SEM_BUSY;
    if (--sem->opens > 0)
        return NO_ERROR;
    reg.handles.remove(hmtx);
    if (!sem->name.empty())
        reg.names.erase(sem->name);
    sem->file = NameFile(); // gives the name back
    return NO_ERROR;
}
