// mutex_test.cpp - mutex semaphores: ownership, recursion, timeouts,
// release by a non-owner, closing, and ownership shared with another process.
#include "dos_test_support.h"

#include <os2.h>

#include <csignal>
#include <unistd.h>

using dostest::DosThread;

namespace {

// An anonymous and a named semaphore must behave the same within the process.
class Mutex : public ::testing::TestWithParam<const char*> {};

APIRET requestOnOtherThread(HMTX hmtx, ULONG timeout)
{
    APIRET rc = 0xFFFF;
    DosThread other([&] { rc = DosRequestMutexSem(hmtx, timeout); if (rc == NO_ERROR) DosReleaseMutexSem(hmtx); });
    EXPECT_TRUE(other.join());
    return rc;
}


// A thread that requests hmtx without a time limit (releasing it again once it has it): started
// blocked, its answer comes once the semaphore is free.
class BlockedRequest {
public:
    explicit BlockedRequest(HMTX hmtx)
        : thread_([this, hmtx] {
              started_.set_value(gettid());
              APIRET rc = DosRequestMutexSem(hmtx, SEM_INDEFINITE_WAIT);
              got_.set_value(rc);
              if (rc == NO_ERROR)
                  DosReleaseMutexSem(hmtx);
          })
    {
        result_ = got_.get_future();
    }
    // True once the request waits in the kernel.
    bool blocked() { return dostest::waitUntilBlocked(started_.get_future().get()); }
    std::future<APIRET>& result() { return result_; }
    bool join() { return thread_.join(); }

private:
    std::promise<APIRET> got_;
    std::promise<pid_t> started_;
    std::future<APIRET> result_;
    DosThread thread_;
};

} // namespace

TEST_P(Mutex, OwnerMayRequestAgainAndOthersWaitOrTimeOut)
{
    HMTX hmtx = 0;
    ASSERT_EQ(DosCreateMutexSem(GetParam(), &hmtx, 0, FALSE), NO_ERROR);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(DosRequestMutexSem(hmtx, SEM_INDEFINITE_WAIT), NO_ERROR);

    EXPECT_EQ(requestOnOtherThread(hmtx, SEM_IMMEDIATE_RETURN), ERROR_TIMEOUT);
    EXPECT_EQ(requestOnOtherThread(hmtx, 30), ERROR_TIMEOUT);
    APIRET foreignRelease = 0;
    DosThread([&] { foreignRelease = DosReleaseMutexSem(hmtx); }).join();
    EXPECT_EQ(foreignRelease, ERROR_NOT_OWNER);
    EXPECT_EQ(DosCloseMutexSem(hmtx), ERROR_SEM_BUSY);

    // Each request needs its own release; only the last one frees the semaphore.
    EXPECT_EQ(DosReleaseMutexSem(hmtx), NO_ERROR);
    EXPECT_EQ(DosReleaseMutexSem(hmtx), NO_ERROR);
    EXPECT_EQ(requestOnOtherThread(hmtx, SEM_IMMEDIATE_RETURN), ERROR_TIMEOUT);
    EXPECT_EQ(DosReleaseMutexSem(hmtx), NO_ERROR);
    EXPECT_EQ(DosReleaseMutexSem(hmtx), ERROR_NOT_OWNER);
    EXPECT_EQ(requestOnOtherThread(hmtx, SEM_IMMEDIATE_RETURN), NO_ERROR);
    EXPECT_EQ(DosCloseMutexSem(hmtx), NO_ERROR);
    EXPECT_EQ(DosRequestMutexSem(hmtx, SEM_IMMEDIATE_RETURN), ERROR_INVALID_HANDLE);
}

TEST_P(Mutex, BlockedRequestGetsTheSemaphoreOnRelease)
{
    HMTX hmtx = 0;
    ASSERT_EQ(DosCreateMutexSem(GetParam(), &hmtx, 0, TRUE), NO_ERROR); // created owned
    BlockedRequest waiter(hmtx);
    auto& result = waiter.result();
    ASSERT_TRUE(waiter.blocked());
    EXPECT_EQ(result.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    EXPECT_EQ(DosReleaseMutexSem(hmtx), NO_ERROR);
    ASSERT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(result.get(), NO_ERROR);
    ASSERT_TRUE(waiter.join());
    EXPECT_EQ(DosCloseMutexSem(hmtx), NO_ERROR);
}

TEST_P(Mutex, RecursionStopsAt65535Requests)
{
    HMTX hmtx = 0;
    ASSERT_EQ(DosCreateMutexSem(GetParam(), &hmtx, 0, FALSE), NO_ERROR);
    for (int i = 0; i < 65535; ++i)
        ASSERT_EQ(DosRequestMutexSem(hmtx, SEM_IMMEDIATE_RETURN), NO_ERROR) << i;
    EXPECT_EQ(DosRequestMutexSem(hmtx, SEM_IMMEDIATE_RETURN), ERROR_TOO_MANY_SEM_REQUESTS);
    for (int i = 0; i < 65535; ++i)
        ASSERT_EQ(DosReleaseMutexSem(hmtx), NO_ERROR) << i;
    EXPECT_EQ(DosCloseMutexSem(hmtx), NO_ERROR);
}

INSTANTIATE_TEST_SUITE_P(AnonymousAndNamed, Mutex, ::testing::Values(nullptr, "\\SEM32\\MUTEX_TEST"),
                         [](const auto& info) { return info.param ? "Named" : "Anonymous"; });

TEST(MutexNames, OpenAddsAUseAndEveryUseIsClosed)
{
    HMTX created = 0, opened = 0;
    ASSERT_EQ(DosCreateMutexSem("\\SEM32\\MUTEX_OPENS", &created, DC_SEM_SHARED, FALSE), NO_ERROR);
    ASSERT_EQ(DosOpenMutexSem("\\sem32\\mutex_opens", &opened), NO_ERROR);
    EXPECT_EQ(opened, created);
    HMTX again = 0;
    EXPECT_EQ(DosCreateMutexSem("\\SEM32\\MUTEX_OPENS", &again, 0, FALSE), ERROR_DUPLICATE_NAME);
    EXPECT_EQ(DosCloseMutexSem(created), NO_ERROR);
    EXPECT_EQ(DosRequestMutexSem(opened, SEM_IMMEDIATE_RETURN), NO_ERROR); // still open once
    EXPECT_EQ(DosReleaseMutexSem(opened), NO_ERROR);
    EXPECT_EQ(DosCloseMutexSem(opened), NO_ERROR);
    EXPECT_EQ(DosOpenMutexSem("\\SEM32\\MUTEX_OPENS", &opened), ERROR_SEM_NOT_FOUND);
}

TEST(MutexNames, BadNamesAndArguments)
{
    HMTX hmtx = 0;
    EXPECT_EQ(DosCreateMutexSem("\\SEM\\X", &hmtx, 0, FALSE), ERROR_INVALID_NAME);
    EXPECT_EQ(DosCreateMutexSem("\\SEM32\\", &hmtx, 0, FALSE), ERROR_INVALID_NAME);
    EXPECT_EQ(DosCreateMutexSem(("\\SEM32\\" + std::string(250, 'A')).c_str(), &hmtx, 0, FALSE), ERROR_INVALID_NAME);
    EXPECT_EQ(DosCreateMutexSem(nullptr, &hmtx, 0x10, FALSE), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosCreateMutexSem(nullptr, nullptr, 0, FALSE), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosReleaseMutexSem(0), ERROR_INVALID_HANDLE);

    // The longest name there is works, though it is longer than a file name may be.
    std::string longest = "\\SEM32\\" + std::string(248, 'L');
    ASSERT_EQ(DosCreateMutexSem(longest.c_str(), &hmtx, 0, FALSE), NO_ERROR);
    EXPECT_EQ(dostest::runHelper({ "create-mutex", longest }), "285 \n");
    EXPECT_EQ(DosCloseMutexSem(hmtx), NO_ERROR);
}

TEST(MutexNames, OwnershipIsSharedWithAnotherProcess)
{
    HMTX hmtx = 0;
    ASSERT_EQ(DosCreateMutexSem("\\SEM32\\MUTEX_CROSS", &hmtx, 0, FALSE), NO_ERROR);
    ASSERT_EQ(DosRequestMutexSem(hmtx, SEM_INDEFINITE_WAIT), NO_ERROR);
    EXPECT_EQ(dostest::runHelper({ "request-mutex", "\\SEM32\\MUTEX_CROSS", "50" }), "0 640 640 \n");
    ASSERT_EQ(DosReleaseMutexSem(hmtx), NO_ERROR);
    EXPECT_EQ(dostest::runHelper({ "request-mutex", "\\SEM32\\MUTEX_CROSS", "0" }), "0 0 0 \n");

    // And the other way round: a process that owns it keeps this one out.
    ASSERT_EQ(DosCloseMutexSem(hmtx), NO_ERROR);
    auto owner = dostest::startHelper({ "hold-owned", "\\SEM32\\MUTEX_CROSS" });
    ASSERT_TRUE(dostest::waitForOutput(owner, "held 0 \n"));
    ASSERT_EQ(DosOpenMutexSem("\\SEM32\\MUTEX_CROSS", &hmtx), NO_ERROR);
    EXPECT_EQ(DosRequestMutexSem(hmtx, SEM_IMMEDIATE_RETURN), ERROR_TIMEOUT);
    owner.kill(SIGKILL);
    ASSERT_TRUE(owner.wait(10000));
    EXPECT_EQ(DosRequestMutexSem(hmtx, SEM_INDEFINITE_WAIT), NO_ERROR);
    EXPECT_EQ(DosReleaseMutexSem(hmtx), NO_ERROR);
    EXPECT_EQ(DosCloseMutexSem(hmtx), NO_ERROR);
}

TEST(MutexNames, AKilledOwnerLeavesTheSemaphoreToTheNextRequest)
{
    // A request that already waits gets the semaphore as soon as the owning process is killed,
    // and so do later requests; the name is free again once the last user closes it.
    auto owner = dostest::startHelper({ "hold-owned", "\\SEM32\\MUTEX_DEATH" });
    ASSERT_TRUE(dostest::waitForOutput(owner, "held 0 \n"));
    HMTX hmtx = 0;
    ASSERT_EQ(DosOpenMutexSem("\\SEM32\\MUTEX_DEATH", &hmtx), NO_ERROR);
    EXPECT_EQ(DosRequestMutexSem(hmtx, 20), ERROR_TIMEOUT);

    BlockedRequest waiter(hmtx);
    auto& result = waiter.result();
    ASSERT_TRUE(waiter.blocked());
    owner.kill(SIGKILL);
    ASSERT_EQ(result.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(result.get(), NO_ERROR);
    ASSERT_TRUE(waiter.join());
    ASSERT_TRUE(owner.wait(10000));

    EXPECT_EQ(DosRequestMutexSem(hmtx, SEM_IMMEDIATE_RETURN), NO_ERROR);
    EXPECT_EQ(DosReleaseMutexSem(hmtx), NO_ERROR);
    EXPECT_EQ(DosCloseMutexSem(hmtx), NO_ERROR);
    ASSERT_EQ(DosCreateMutexSem("\\SEM32\\MUTEX_DEATH", &hmtx, 0, FALSE), NO_ERROR);
    EXPECT_EQ(dostest::runHelper({ "request-mutex", "\\SEM32\\MUTEX_DEATH", "0" }), "0 0 0 \n");
    EXPECT_EQ(DosCloseMutexSem(hmtx), NO_ERROR);
}
