// thread_test.cpp - threads, priorities and the information blocks.
#include "dos_test_support.h"

#include <os2.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

using dostest::DosThread;

namespace {

// Reads the priority of the calling thread, so it must run on the thread being examined. The class
// is in the high byte and the level in the low byte: 0x0205 is class 2, level 5.
ULONG currentPriority()
{
    PTIB tib = nullptr;
    DosGetInfoBlocks(&tib, nullptr);
    return tib->tib_ptib2->tib2_ulpri;
}

// Asks the system for the attributes of the running thread, which shows the stack it really got
// rather than the size requested.
size_t currentStackSize()
{
    pthread_attr_t attr;
    size_t size = 0;
    pthread_getattr_np(pthread_self(), &attr);
    pthread_attr_getstacksize(&attr, &size);
    pthread_attr_destroy(&attr);
    return size;
}

} // namespace

TEST(Thread, StackIsRoundedUpAndTheThreadKnowsItsTid)
{
    struct Case {
        ULONG requested;
        // A lower bound only, so a larger stack passes too. 100000 bytes are 24.4 pages of 4096,
        // which makes 25 pages or 102400.
        size_t atLeast;
    } cases[] = {
        { 32768, 32768 },
        { 100000, 102400 },                                        // rounded up to 4 KB
        { 1, static_cast<size_t>(PTHREAD_STACK_MIN) },            // never below the system's minimum
    };
    for (const Case& c : cases) {
        size_t size = 0;
        TID own = 0;
        bool stackInTib = false;
        // The stack and the information block can only be examined from inside the thread, so it
        // stores what it finds and the checks follow after the join.
        DosThread thread([&] {
            size = currentStackSize();
            PTIB tib = nullptr;
            DosGetInfoBlocks(&tib, nullptr);
            own = tib->tib_ptib2->tib2_ultid;
            // The address of a local must lie within the block's stack range, whose lower end is
            // inclusive and upper end exclusive.
            int onStack = 0;
            stackInTib = static_cast<void*>(&onStack) >= tib->tib_pstack && static_cast<void*>(&onStack) < tib->tib_pstacklimit;
        }, c.requested);
        ASSERT_EQ(thread.createResult(), NO_ERROR);
        ASSERT_TRUE(thread.join());
        EXPECT_GE(size, c.atLeast) << c.requested;
#if !defined(__SANITIZE_THREAD__)
        // (ThreadSanitizer keeps its per-thread state in part of every thread's stack.)
        EXPECT_EQ(size % 4096, 0u);
#endif
        EXPECT_TRUE(stackInTib);
        EXPECT_EQ(own, thread.tid());
        EXPECT_GT(own, 1u); // 1 is the main thread
    }
}

// Atomic because the main thread polls it while the new thread stores it.
std::atomic<TID> exitingTid { 0 };

// The id is published before DosExit, since nothing after that call would run.
void exitingThread(ULONG)
{
    PTIB tib = nullptr;
    DosGetInfoBlocks(&tib, nullptr);
    exitingTid = tib->tib_ptib2->tib2_ultid;
    DosExit(EXIT_THREAD, 0);
}

TEST(Thread, ExitEndsTheThreadOrTheProcess)
{
    // A thread that leaves with DosExit is gone; the process goes on.
    TID tid = 0;
    ASSERT_EQ(DosCreateThread(&tid, exitingThread, 0, CREATE_READY, 65536), NO_ERROR);
    // The first condition shows that the thread has run, the second that its id is no longer
    // known. Keeping the class and adding 0 changes nothing, so the call serves purely as a probe
    // for the thread.
    ASSERT_TRUE(pmx::testing::waitUntil([&] {
        return exitingTid == tid && DosSetPriority(PRTYS_THREAD, PRTYC_NOCHANGE, 0, tid) == ERROR_INVALID_THREADID;
    }));

    // These run in helper processes because ending the process here would end the test run; the
    // number passed in must come back as the exit code.
    EXPECT_EQ(dostest::startHelper({ "exit-process", "7" }).wait(10000), 7);
    EXPECT_EQ(dostest::startHelper({ "exit-last-thread", "5" }).wait(10000), 5);
}

TEST(Priority, SetAndReadBack)
{
    ULONG start = 0;
    std::vector<std::pair<APIRET, ULONG>> got;
    DosThread thread([&] {
        start = currentPriority();
        // The priority is read back after failed calls as well, so each refusal must also leave it
        // unchanged.
        auto step = [&](ULONG scope, ULONG cls, LONG delta, ULONG id) {
            APIRET rc = DosSetPriority(scope, cls, delta, id);
            got.emplace_back(rc, currentPriority());
        };
        step(PRTYS_THREAD, PRTYC_NOCHANGE, 5, 0);
        // Level 5 plus 31 would be 36 and is held at 31, giving 0x021F.
        step(PRTYS_THREAD, PRTYC_NOCHANGE, 31, 0);                 // the level stops at 31
        step(PRTYS_THREAD, PRTYC_NOCHANGE, -31, 0);
        step(PRTYS_THREAD, PRTYC_NOCHANGE, -1, 0);                 // and at 0
        step(PRTYS_THREAD, PRTYC_TIMECRITICAL, 3, 0);
        // A change of class keeps the level and applies the delta to it: 0x0303 becomes 0x0103,
        // not 0x0100.
        step(PRTYS_THREAD, PRTYC_IDLETIME, 0, 0);
        // From here on each call has one bad argument, in turn the scope, class, delta, thread id
        // and process id, and 0x0103 must survive them all.
        step(3, PRTYC_NOCHANGE, 0, 0);
        step(PRTYS_THREAD, 5, 0, 0);
        step(PRTYS_THREAD, PRTYC_NOCHANGE, 32, 0);
        step(PRTYS_THREAD, PRTYC_NOCHANGE, 0, 99999);
        step(PRTYS_PROCESS, PRTYC_NOCHANGE, 0, static_cast<ULONG>(getpid()) + 1);
    });
    ASSERT_TRUE(thread.join());
    EXPECT_EQ(start, 0x0200u); // regular class, level 0
    std::vector<std::pair<APIRET, ULONG>> expected {
        { NO_ERROR, 0x0205 },
        { NO_ERROR, 0x021F },
        { NO_ERROR, 0x0200 },
        { NO_ERROR, 0x0200 },
        { NO_ERROR, 0x0303 },
        { NO_ERROR, 0x0103 },
        { ERROR_INVALID_SCOPE, 0x0103 },
        { ERROR_INVALID_PCLASS, 0x0103 },
        { ERROR_INVALID_PDELTA, 0x0103 },
        { ERROR_INVALID_THREADID, 0x0103 },
        { ERROR_INVALID_PROCID, 0x0103 },
    };
    EXPECT_EQ(got, expected);
}

TEST(Priority, ProcessScopeChangesEveryThreadAndTheNiceValue)
{
    // Lowering priority is always allowed, so the nice value must follow it.
    std::promise<void> changed;
    // Holds the other thread until the priority has been changed, so that it is alive to be
    // reached and reads its values only afterwards.
    auto changedFuture = changed.get_future().share();
    ULONG seen = 0;
    int nice = 0;
    DosThread other([&] {
        changedFuture.wait();
        seen = currentPriority();
        // On Linux the nice value belongs to a thread, so the thread id is passed although the
        // constant says process.
        nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
        DosSetPriority(PRTYS_THREAD, PRTYC_REGULAR, -31, 0);
    });
    // The new thread is already registered; the whole process becomes idle time.
    ULONG before = currentPriority();
    ASSERT_EQ(DosSetPriority(PRTYS_PROCESS, PRTYC_IDLETIME, 2, 0), NO_ERROR);
    ULONG mine = currentPriority();
    changed.set_value();
    ASSERT_TRUE(other.join());
    EXPECT_EQ(mine >> 8, ULONG(PRTYC_IDLETIME));
    // The delta is added to the level the thread had before, up to the limit: 0 becomes 2, while
    // 30 would become 31.
    EXPECT_EQ(mine & 0xFF, std::min<ULONG>((before & 0xFF) + 2, 31));
    EXPECT_EQ(seen, mine);
    EXPECT_EQ(nice, 19);
    // Back to where this thread was; the system may refuse the lower nice value, pmx does not.
    EXPECT_EQ(DosSetPriority(PRTYS_PROCESS, (before >> 8) & 0xFF, static_cast<LONG>(before & 0xFF) - 31, 0), NO_ERROR);
}

TEST(InfoBlocks, ProcessAndThreadBlocks)
{
    PTIB tib = nullptr;
    PPIB pib = nullptr;
    ASSERT_EQ(DosGetInfoBlocks(&tib, &pib), NO_ERROR);
    EXPECT_EQ(tib->tib_ptib2->tib2_ultid, 1u); // gtest runs the tests on the main thread
    EXPECT_EQ(pib->pib_ulpid, static_cast<ULONG>(getpid()));
    EXPECT_EQ(pib->pib_ulppid, static_cast<ULONG>(getppid()));
    EXPECT_EQ(pib->pib_ultype, 3u);

    // Program path, NUL, the arguments separated by blanks, NUL, NUL.
    char exe[4096];
    // readlink writes no terminating NUL, so one byte is kept free for it.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    exe[n] = '\0';
    const char* cmd = pib->pib_pchcmd;
    // The comparison stops at the first NUL and so covers the program path alone; the arguments
    // begin one byte after that NUL.
    EXPECT_STREQ(cmd, exe);
    const char* args = cmd + std::strlen(cmd) + 1;
    EXPECT_EQ(std::string(args), dostest::argumentString());
    // The index skips the NUL that ends the arguments and lands on the second one, which closes
    // the whole block.
    EXPECT_EQ(args[std::strlen(args) + 1], '\0');

    // Either pointer may be null when only the other block is wanted; currentPriority relies on
    // this.
    ASSERT_EQ(DosGetInfoBlocks(nullptr, &pib), NO_ERROR);
    ASSERT_EQ(DosGetInfoBlocks(&tib, nullptr), NO_ERROR);
}
