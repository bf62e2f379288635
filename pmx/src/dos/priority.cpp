// priority.cpp - DosSetPriority: PM priority classes and levels kept per
// thread in tib2_ulpri (class in bits 8-15, level 0-31 in bits 0-7) and
// mapped onto each thread's Linux nice value as far as the system allows.
#include "dos/threads.h"

#include <algorithm>
#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>

namespace pmx::dos {

namespace {

constexpr LONG kMaxLevel = 31;

// The nice value the process had before pmx changed anything: regular class, level 0.
int baseNice()
{
    static const int base = [] {
        errno = 0;
        int value = getpriority(PRIO_PROCESS, 0);
        return errno == 0 ? value : 0;
    }();
    return base;
}

// PM's class order, lowest first: idle time, regular, foreground server, time critical.
int niceFor(ULONG cls, ULONG level)
{
    int nice;
    switch (cls) {
    case PRTYC_IDLETIME: nice = 19 - static_cast<int>(level) / 8; break;
    case PRTYC_FOREGROUNDSERVER: nice = baseNice() - 8 - static_cast<int>(level) / 8; break;
    case PRTYC_TIMECRITICAL: nice = baseNice() - 12 - static_cast<int>(level) / 4; break;
    default: nice = baseNice() - static_cast<int>(level) / 4; break;
    }
    return std::clamp(nice, -20, 19);
}

// New class and level after a change; the level stays within 0-31.
ULONG changedPriority(ULONG current, ULONG cls, LONG delta)
{
    ULONG newClass = cls == PRTYC_NOCHANGE ? (current >> 8) & 0xFF : cls;
    LONG level = std::clamp(static_cast<LONG>(current & 0xFF) + delta, LONG(0), kMaxLevel);
    return (newClass << 8) | static_cast<ULONG>(level);
}

void change(ThreadRecord& thread, ULONG cls, LONG delta)
{
    __atomic_store_n(&thread.tib2.tib2_ulpri, changedPriority(thread.tib2.tib2_ulpri, cls, delta),
                     __ATOMIC_RELAXED);
    applyPriority(thread);
}

} // namespace

void applyPriority(const ThreadRecord& thread)
{
    if (thread.linuxTid == 0)
        return;
    ULONG pri = thread.tib2.tib2_ulpri;
    // Raising priority (a lower nice value) usually needs a privilege this
    // process lacks; PM's bookkeeping goes on regardless.
    setpriority(PRIO_PROCESS, static_cast<id_t>(thread.linuxTid), niceFor((pri >> 8) & 0xFF, pri & 0xFF));
}

} // namespace pmx::dos

using namespace pmx::dos;

APIRET APIENTRY DosSetPriority(ULONG scope, ULONG cls, LONG delta, ULONG id)
{
    if (scope > PRTYS_THREAD)
        return ERROR_INVALID_SCOPE;
    if (cls > PRTYC_FOREGROUNDSERVER)
        return ERROR_INVALID_PCLASS;
    if (delta < PRTYD_MINIMUM || delta > PRTYD_MAXIMUM)
        return ERROR_INVALID_PDELTA;
    baseNice(); // fixed before the first change
    currentThread(); // the caller is always known by the registry

    if (scope == PRTYS_THREAD) {
        TID tid = id == 0 ? currentTid() : id;
        return withThread(tid, [&](ThreadRecord& t) { change(t, cls, delta); }) ? NO_ERROR
                                                                               : ERROR_INVALID_THREADID;
    }
    // Only this process's own priorities are known to pmx.
    if (id != 0 && id != static_cast<ULONG>(getpid()))
        return ERROR_INVALID_PROCID;
    forEachThread([&](ThreadRecord& t) { change(t, cls, delta); });
    return NO_ERROR;
}
