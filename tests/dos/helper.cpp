// helper.cpp - the commands this test binary runs as a helper process; each
// prints its results as one line of numbers on standard output.
#include "dos_test_support.h"

#include <os2.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace dostest {

namespace {

ULONG number(const std::string& text) { return static_cast<ULONG>(std::stoul(text)); }

void report(std::initializer_list<ULONG> values)
{
    for (ULONG v : values)
        std::printf("%lu ", static_cast<unsigned long>(v));
    std::printf("\n");
    std::fflush(stdout);
}

template <typename F>
ULONG callModule(HMODULE hmod, const char* name, F call)
{
    PFN pfn = nullptr;
    if (DosQueryProcAddr(hmod, 0, name, &pfn) != NO_ERROR)
        return 0xFFFFFFFF;
    return call(pfn);
}

ULONG getter(HMODULE hmod, const char* name)
{
    return callModule(hmod, name, [](PFN pfn) { return reinterpret_cast<ULONG (*)()>(pfn)(); });
}

void exitProcessThread(ULONG code) { DosExit(EXIT_PROCESS, code); }

} // namespace

int helperMain(const std::vector<std::string>& c)
{
    const std::string& cmd = c.at(0);
    if (cmd == "create-mutex") { // name
        HMTX h = 0;
        report({ DosCreateMutexSem(c.at(1).c_str(), &h, 0, FALSE) });
    } else if (cmd == "open-mutex") { // name
        HMTX h = 0;
        report({ DosOpenMutexSem(c.at(1).c_str(), &h) });
    } else if (cmd == "request-mutex") { // name timeout: open, request, release
        HMTX h = 0;
        APIRET open = DosOpenMutexSem(c.at(1).c_str(), &h);
        APIRET request = DosRequestMutexSem(h, number(c.at(2)));
        APIRET release = request == NO_ERROR ? DosReleaseMutexSem(h) : request;
        report({ open, request, release });
    } else if (cmd == "create-queue") { // name
        HQUEUE hq = 0;
        report({ DosCreateQueue(&hq, QUE_FIFO, c.at(1).c_str()) });
    } else if (cmd == "open-queue") { // name
        HQUEUE hq = 0;
        PID owner = 0;
        report({ DosOpenQueue(&owner, &hq, c.at(1).c_str()) });
    } else if (cmd == "hold") { // mutex-name queue-name: create both, then wait to be killed
        HMTX h = 0;
        HQUEUE hq = 0;
        APIRET m = DosCreateMutexSem(c.at(1).c_str(), &h, 0, FALSE);
        APIRET q = DosCreateQueue(&hq, QUE_FIFO, c.at(2).c_str());
        std::printf("held ");
        report({ m, q });
        for (;;)
            pause();
    } else if (cmd == "hold-owned") { // mutex-name: create it owned, then wait to be killed
        HMTX h = 0;
        APIRET m = DosCreateMutexSem(c.at(1).c_str(), &h, 0, TRUE);
        std::printf("held ");
        report({ m });
        for (;;)
            pause();
    } else if (cmd == "module-get") { // module: shared value, shared tail byte, private value
        HMODULE hmod = 0;
        APIRET rc = DosLoadModule(nullptr, 0, c.at(1).c_str(), &hmod);
        report({ rc, getter(hmod, "TESTGETSHARED"), getter(hmod, "TESTGETSHAREDTAIL"), getter(hmod, "TESTGETPRIVATE") });
    } else if (cmd == "module-set") { // module value: sets the shared and the private value
        HMODULE hmod = 0;
        APIRET rc = DosLoadModule(nullptr, 0, c.at(1).c_str(), &hmod);
        ULONG value = number(c.at(2));
        auto set = [value](PFN pfn) {
            reinterpret_cast<void (*)(ULONG)>(reinterpret_cast<void (*)()>(pfn))(value);
            return ULONG(0);
        };
        callModule(hmod, "TESTSETSHARED", set);
        callModule(hmod, "TESTSETPRIVATE", set);
        report({ rc });
    } else if (cmd == "exit-process") { // code: a second thread ends the whole process
        TID tid = 0;
        DosCreateThread(&tid, exitProcessThread, number(c.at(1)), CREATE_READY, 65536);
        for (;;)
            pause();
    } else if (cmd == "exit-last-thread") { // code: the only thread leaves
        DosExit(EXIT_THREAD, number(c.at(1)));
    } else {
        return 100;
    }
    return 0;
}

} // namespace dostest
