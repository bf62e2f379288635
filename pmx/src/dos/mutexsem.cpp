// mutexsem.cpp - mutex semaphores: DosCreateMutexSem, DosOpenMutexSem,
// DosRequestMutexSem, DosReleaseMutexSem, DosCloseMutexSem.
//
// Within the process a semaphore is a recursive, owner-tracked lock. A named
// one ("\SEM32\...") also holds its name file (names.h) for as long as it is
// open in the creating process, so a second create anywhere answers
// ERROR_DUPLICATE_NAME. Another process that opens the name shares the lock:
// the name file holds a process-shared, robust futex mutex (mapped into every
// process that has the name open), which the owning thread takes on the first
// request and gives back on the last release. Taking and giving it back costs
// no system call while nobody else wants it, and the kernel frees it when its
// holder dies in any way.
#include "dos/handles.h"
#include "dos/names.h"
#include "dos/threads.h"

#include <os2.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <map>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace pmx::dos {

namespace {

using Clock = std::chrono::steady_clock;

constexpr ULONG kMaxRequests = 65535;
constexpr std::string_view kPrefix = "\\SEM32\\";

// What a named semaphore's file holds: the lock shared by every process with the name open.
struct SharedLock {
    std::atomic<uint32_t> ready; // kReady once the creator has set the mutex up
    pthread_mutex_t mutex;       // process-shared and robust
};
constexpr uint32_t kReady = 0x504D5853; // "PMXS"
constexpr size_t kSharedBytes = 4096;
static_assert(sizeof(SharedLock) <= kSharedBytes);

// A mapping of a name file's SharedLock.
class SharedMapping {
public:
    SharedMapping() = default;
    SharedMapping(const SharedMapping &) = delete;
    SharedMapping &operator=(const SharedMapping &) = delete;
    ~SharedMapping()
    {
        if (lock_)
            munmap(lock_, kSharedBytes);
    }

    // The creator: sizes the (fresh) file and sets the mutex up.
    bool create(int fd)
    {
        if (ftruncate(fd, kSharedBytes) != 0 || !map(fd))
            return false;
        pthread_mutexattr_t attr;
        pthread_mutexattr_init(&attr);
        pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
        pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST);
        const bool done = pthread_mutex_init(&lock_->mutex, &attr) == 0;
        pthread_mutexattr_destroy(&attr);
        if (done)
            lock_->ready.store(kReady, std::memory_order_release);
        return done;
    }

    // Another process: maps the creator's lock, waiting a moment for a creator that is still
    // setting it up.
    bool attach(int fd)
    {
        for (int tries = 0; tries < 1000; ++tries) {
            struct stat st {};
            if (fstat(fd, &st) != 0)
                return false;
            if (st.st_size >= static_cast<off_t>(kSharedBytes) && (lock_ || map(fd)) &&
                lock_->ready.load(std::memory_order_acquire) == kReady)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    pthread_mutex_t *mutex() const { return lock_ ? &lock_->mutex : nullptr; }

private:
    bool map(int fd)
    {
        // Through an open file description of its own: a mapping keeps its description alive,
        // and the name file's description holds the name's lock, which must end with the
        // descriptor (or the process), not whenever the mapping is finally torn down.
        const int own = open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_RDWR | O_CLOEXEC);
        if (own < 0)
            return false;
        void *p = mmap(nullptr, kSharedBytes, PROT_READ | PROT_WRITE, MAP_SHARED, own, 0);
        close(own);
        if (p == MAP_FAILED)
            return false;
        lock_ = static_cast<SharedLock *>(p);
        return true;
    }

    SharedLock *lock_ = nullptr;
};

// The state of a semaphore in this process. owner and count say who holds it: owner is
// changed with atomic operations, so a request and a release that find it free (or their own)
// need no lock; count is read and written only by the owner. A request that must wait does so
// under mutex, on released, counted in waiters; a release that sees a waiter wakes it.
struct MutexSem {
    std::mutex mutex;
    std::condition_variable released;
    std::atomic<TID> owner { 0 };
    ULONG count = 0;
    std::atomic<ULONG> waiters { 0 };
    ULONG opens = 1;
    std::string name;     // canonical; empty for an anonymous semaphore
    NameFile file;        // the name file of a named semaphore
    SharedMapping shared; // its lock shared with other processes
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

// The semaphores this thread used last, so that a request or release finds its semaphore
// without the handle table's lock. An entry is good while no handle was closed since it was
// made.
struct FoundSem {
    HMTX handle = 0;
    uint64_t removals = 0;
    std::shared_ptr<MutexSem> sem;
};
constexpr size_t kFoundSems = 4;
thread_local FoundSem foundSems[kFoundSems];
thread_local size_t nextFoundSem = 0;

// The semaphore of a handle, nullptr when it is not (or no longer) valid. The pointer stays
// good on this thread until its next call.
MutexSem* findSem(HMTX hmtx)
{
    MutexRegistry& reg = registry();
    const uint64_t removals = reg.handles.removals();
    for (FoundSem& f : foundSems)
        if (f.handle == hmtx && f.removals == removals && f.sem)
            return f.sem.get();
    std::shared_ptr<MutexSem> sem = reg.handles.find(hmtx);
    if (!sem)
        return nullptr;
    FoundSem& slot = foundSems[nextFoundSem++ % kFoundSems];
    slot.handle = hmtx;
    slot.removals = removals;
    slot.sem = std::move(sem);
    return slot.sem.get();
}

// Makes the calling thread the owner when nobody in the process holds the semaphore.
bool claim(MutexSem& sem, TID self)
{
    TID free = 0;
    return sem.owner.compare_exchange_strong(free, self, std::memory_order_acquire, std::memory_order_relaxed);
}

// The owner gives the semaphore back and wakes a thread of the process that waits for it.
void giveBack(MutexSem& sem)
{
    sem.owner.store(0, std::memory_order_seq_cst);
    if (sem.waiters.load(std::memory_order_seq_cst) != 0) {
        std::lock_guard lock(sem.mutex);
        sem.released.notify_one();
    }
}

// Takes the lock shared with other processes before the deadline. A holder that died with it
// held leaves it to the next taker, who makes it usable again.
bool lockShared(pthread_mutex_t *mutex, bool forever, Clock::time_point deadline)
{
    int rc;
    if (deadline == Clock::time_point{} && !forever) {
        rc = pthread_mutex_trylock(mutex);
    } else if (forever) {
        rc = pthread_mutex_lock(mutex);
    } else if (Clock::now() >= deadline) {
        rc = pthread_mutex_trylock(mutex);
    } else {
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now());
        timespec until {};
        clock_gettime(CLOCK_MONOTONIC, &until);
        const long long ns = until.tv_nsec + std::max<long long>(left.count(), 0);
        until.tv_sec += static_cast<time_t>(ns / 1000000000);
        until.tv_nsec = static_cast<long>(ns % 1000000000);
        do
            rc = pthread_mutex_clocklock(mutex, CLOCK_MONOTONIC, &until);
        while (rc == EINTR);
    }
    if (rc == EOWNERDEAD)
        rc = pthread_mutex_consistent(mutex);
    return rc == 0;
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
        if (!sem->shared.create(sem->file.fd()))
            return ERROR_NOT_ENOUGH_MEMORY;
    }
    if (fState) {
        if (sem->file.valid() && !lockShared(sem->shared.mutex(), true, Clock::now()))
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
    if (NameFile::attach(name, sem->file) != NameFile::Result::Done || !sem->shared.attach(sem->file.fd()))
        return ERROR_SEM_NOT_FOUND;
    HMTX handle = reg.handles.add(sem);
    reg.names[name] = handle;
    *phmtx = handle;
    return NO_ERROR;
}

APIRET APIENTRY DosRequestMutexSem(HMTX hmtx, ULONG ulTimeout)
{
    MutexSem* sem = findSem(hmtx);
    if (!sem)
        return ERROR_INVALID_HANDLE;
    const TID self = currentTid();
    if (sem->owner.load(std::memory_order_relaxed) == self) {
        if (sem->count >= kMaxRequests)
            return ERROR_TOO_MANY_SEM_REQUESTS;
        ++sem->count;
        return NO_ERROR;
    }
    const bool forever = ulTimeout == SEM_INDEFINITE_WAIT;
    if (!claim(*sem, self)) {
        const auto deadline = forever ? Clock::time_point{} : Clock::now() + std::chrono::milliseconds(ulTimeout);
        std::unique_lock lock(sem->mutex);
        // Counted before the owner is looked at again: a release that gives the semaphore
        // back meanwhile sees the waiter and wakes it.
        sem->waiters.fetch_add(1);
        bool got = claim(*sem, self);
        while (!got) {
            if (forever)
                sem->released.wait(lock);
            else if (sem->released.wait_until(lock, deadline) == std::cv_status::timeout) {
                got = claim(*sem, self);
                break;
            }
            got = claim(*sem, self);
        }
        sem->waiters.fetch_sub(1);
        if (!got)
            return ERROR_TIMEOUT;
    }
    sem->count = 1;
    if (!sem->file.valid())
        return NO_ERROR;

    // The process's claim is settled; now the claim against other processes: at once when
    // nobody else has it, else waiting while the threads of this process wait for this one.
    if (lockShared(sem->shared.mutex(), false, Clock::time_point{}))
        return NO_ERROR;
    const auto until = forever ? Clock::time_point{} : Clock::now() + std::chrono::milliseconds(ulTimeout);
    if (lockShared(sem->shared.mutex(), forever, until))
        return NO_ERROR;
    sem->count = 0;
    giveBack(*sem);
    return ERROR_TIMEOUT;
}

APIRET APIENTRY DosReleaseMutexSem(HMTX hmtx)
{
    MutexSem* sem = findSem(hmtx);
    if (!sem)
        return ERROR_INVALID_HANDLE;
    if (sem->owner.load(std::memory_order_relaxed) != currentTid())
        return ERROR_NOT_OWNER;
    if (--sem->count == 0) {
        if (sem->file.valid())
            pthread_mutex_unlock(sem->shared.mutex());
        giveBack(*sem);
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
