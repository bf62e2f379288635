// threads.h - the registry of the process's threads as PM sees them: each
// thread's TID, its thread information block (TIB, TIB2) and the Linux task
// behind it. A thread enters the registry when it is created through
// DosCreateThread or when it first calls a service that needs its TID.
#pragma once

#include <functional>
#include <os2.h>
#include <sys/types.h>

namespace pmx::dos {

struct ThreadRecord {
    TIB tib {};
    TIB2 tib2 {};
    pid_t linuxTid = 0; // 0 until the thread runs
};

// The calling thread's record (entered on first use).
ThreadRecord& currentThread();

// The calling thread's PM thread id (1 for the process's main thread).
TID currentTid();

// Runs fn on thread tid's record under the registry lock; false if there is no such thread.
bool withThread(TID tid, const std::function<void(ThreadRecord&)>& fn);

// Runs fn on every registered thread under the registry lock.
void forEachThread(const std::function<void(ThreadRecord&)>& fn);

// Brings a thread's nice value in line with its PM priority (tib2_ulpri), as
// far as the system lets this process; implemented with the priority calls.
void applyPriority(const ThreadRecord& thread);

} // namespace pmx::dos
