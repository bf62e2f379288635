// thread.cpp - threads: DosCreateThread, DosExit, DosSleep, and the registry
// of threads with their TIDs and thread information blocks (threads.h).
#include "dos/threads.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <map>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

namespace pmx::dos {

namespace {

constexpr ULONG kRegularLevel0 = PRTYC_REGULAR << 8;

struct Registry {
    std::mutex mutex;
    std::map<TID, ThreadRecord*> threads;
    TID nextTid = 2; // 1 is the main thread's
};

Registry& registry()
{
    // Never destroyed: threads may still use it while the process exits.
    static Registry* instance = new Registry;
    return *instance;
}

// Owns the calling thread's record and takes it out of the registry when the thread ends.
struct ThreadSlot {
    std::unique_ptr<ThreadRecord> record;
    ~ThreadSlot()
    {
        if (!record)
            return;
        Registry& reg = registry();
        std::lock_guard lock(reg.mutex);
        reg.threads.erase(record->tib2.tib2_ultid);
    }
};

thread_local ThreadSlot slot;

std::unique_ptr<ThreadRecord> newRecord(TID tid, ULONG priority)
{
    auto record = std::make_unique<ThreadRecord>();
    record->tib2.tib2_ultid = tid;
    record->tib2.tib2_ulpri = priority;
    record->tib2.tib2_version = 20;
    record->tib.tib_ptib2 = &record->tib2;
    record->tib.tib_version = 20;
    record->tib.tib_ordinal = tid;
    return record;
}

// Fills in what only the thread itself can know: its Linux task id and stack.
void bindToCallingThread(ThreadRecord& record)
{
    record.linuxTid = gettid();
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        void* base = nullptr;
        size_t size = 0;
        if (pthread_attr_getstack(&attr, &base, &size) == 0) {
            record.tib.tib_pstack = base;
            record.tib.tib_pstacklimit = static_cast<char*>(base) + size;
        }
        pthread_attr_destroy(&attr);
    }
}

struct StartData {
    PFNTHREAD fn;
    ULONG arg;
    std::unique_ptr<ThreadRecord> record;
};

void* threadMain(void* p)
{
    std::unique_ptr<StartData> start(static_cast<StartData*>(p));
    {
        Registry& reg = registry();
        std::lock_guard lock(reg.mutex);
        bindToCallingThread(*start->record);
        applyPriority(*start->record);
    }
    slot.record = std::move(start->record);
    start->fn(start->arg);
    return nullptr;
}

int runningThreads()
{
    DIR* dir = opendir("/proc/self/task");
    if (!dir)
        return 0;
    int count = 0;
    while (dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.')
            ++count;
    closedir(dir);
    return count;
}

} // namespace

ThreadRecord& currentThread()
{
    if (!slot.record) {
        Registry& reg = registry();
        std::lock_guard lock(reg.mutex);
        TID tid = gettid() == getpid() ? 1 : reg.nextTid++;
        slot.record = newRecord(tid, kRegularLevel0);
        bindToCallingThread(*slot.record);
        reg.threads[tid] = slot.record.get();
    }
    return *slot.record;
}

TID currentTid() { return currentThread().tib2.tib2_ultid; }

bool withThread(TID tid, const std::function<void(ThreadRecord&)>& fn)
{
    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    auto it = reg.threads.find(tid);
    if (it == reg.threads.end())
        return false;
    fn(*it->second);
    return true;
}

void forEachThread(const std::function<void(ThreadRecord&)>& fn)
{
    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    for (auto& [tid, record] : reg.threads)
        fn(*record);
}

} // namespace pmx::dos

using namespace pmx::dos;

APIRET APIENTRY DosCreateThread(PTID ptid, PFNTHREAD pfn, ULONG param, ULONG flag, ULONG cbStack)
{
    if (!ptid || !pfn)
        return ERROR_INVALID_PARAMETER;
    if (flag & ~ULONG(CREATE_SUSPENDED | STACK_COMMITTED))
        return ERROR_INVALID_PARAMETER;
    if (flag & CREATE_SUSPENDED) // pmx has no DosResumeThread
        return ERROR_INVALID_PARAMETER;

    // PM rounds the stack up to 4 KB; Linux also wants at least its minimum and whole pages.
    size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    size_t stack = (static_cast<size_t>(cbStack) + 4095) & ~size_t(4095);
    if (stack < static_cast<size_t>(PTHREAD_STACK_MIN))
        stack = static_cast<size_t>(PTHREAD_STACK_MIN);
    stack = (stack + page - 1) / page * page;

    ULONG priority = currentThread().tib2.tib2_ulpri; // the new thread starts at its creator's priority
    auto start = std::make_unique<StartData>();
    start->fn = pfn;
    start->arg = param;
    TID tid;
    {
        Registry& reg = registry();
        std::lock_guard lock(reg.mutex);
        tid = reg.nextTid++;
        start->record = newRecord(tid, priority);
        reg.threads[tid] = start->record.get();
    }

    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    int rc = pthread_attr_setstacksize(&attr, stack);
    pthread_t thread;
    ThreadRecord* record = start->record.get();
    if (rc == 0)
        rc = pthread_create(&thread, &attr, threadMain, start.get());
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        Registry& reg = registry();
        std::lock_guard lock(reg.mutex);
        reg.threads.erase(record->tib2.tib2_ultid);
        return rc == EAGAIN ? ERROR_MAX_THRDS_REACHED : ERROR_NOT_ENOUGH_MEMORY;
    }
    start.release(); // the thread owns it now
    *ptid = tid;
    return NO_ERROR;
}

VOID APIENTRY DosExit(ULONG action, ULONG result)
{
    // The last thread to leave ends the process with its result as exit status.
    if (action == EXIT_PROCESS || runningThreads() <= 1)
        std::exit(static_cast<int>(result));
    pthread_exit(nullptr);
}

APIRET APIENTRY DosSleep(ULONG ms)
{
    if (ms == 0) {
        sched_yield();
        return NO_ERROR;
    }
    timespec left { static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L };
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
    return NO_ERROR;
}
