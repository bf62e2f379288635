// names_test.cpp - named semaphores and queues between real processes: one
// name per user and display, duplicates refused, names of a killed holder
// free again, the private directory refused when others may write into it.
#include "dos_test_support.h"

#include <os2.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using dostest::runHelper;
using dostest::startHelper;
using dostest::waitForOutput;

TEST(NamedObjects, CreateOfANameHeldByThisProcessIsRefusedInAnother)
{
    HMTX hmtx = 0;
    HQUEUE hq = 0;
    ASSERT_EQ(DosCreateMutexSem("\\SEM32\\NAMES_HELD", &hmtx, 0, FALSE), NO_ERROR);
    ASSERT_EQ(DosCreateQueue(&hq, QUE_FIFO, "\\QUEUES\\NAMES_HELD"), NO_ERROR);

    // Names compare without regard to case.
    EXPECT_EQ(runHelper({ "create-mutex", "\\sem32\\names_held" }), "285 \n");
    EXPECT_EQ(runHelper({ "open-mutex", "\\SEM32\\Names_Held" }), "0 \n");
    EXPECT_EQ(runHelper({ "create-queue", "\\queues\\names_held" }), "332 \n");
    // A queue's elements point into its owner's memory: other processes cannot open it.
    EXPECT_EQ(runHelper({ "open-queue", "\\QUEUES\\NAMES_HELD" }), "343 \n");

    ASSERT_EQ(DosCloseMutexSem(hmtx), NO_ERROR);
    ASSERT_EQ(DosCloseQueue(hq), NO_ERROR);
    EXPECT_EQ(runHelper({ "create-mutex", "\\SEM32\\NAMES_HELD" }), "0 \n");
    EXPECT_EQ(runHelper({ "open-mutex", "\\SEM32\\NAMES_HELD" }), "187 \n");
    EXPECT_EQ(runHelper({ "create-queue", "\\QUEUES\\NAMES_HELD" }), "0 \n");
}

TEST(NamedObjects, NamesOfAKilledHolderAreFreeAgain)
{
    auto holder = startHelper({ "hold", "\\SEM32\\NAMES_KILLED", "\\QUEUES\\NAMES_KILLED" });
    ASSERT_TRUE(waitForOutput(holder, "held 0 0 \n")) << holder.stdoutText();

    HMTX hmtx = 0;
    HQUEUE hq = 0;
    EXPECT_EQ(DosCreateMutexSem("\\SEM32\\NAMES_KILLED", &hmtx, 0, FALSE), ERROR_DUPLICATE_NAME);
    EXPECT_EQ(DosCreateQueue(&hq, QUE_FIFO, "\\QUEUES\\NAMES_KILLED"), ERROR_QUE_DUPLICATE);

    holder.kill(SIGKILL);
    ASSERT_TRUE(holder.wait(10000));
    ASSERT_EQ(DosCreateMutexSem("\\SEM32\\NAMES_KILLED", &hmtx, 0, FALSE), NO_ERROR);
    ASSERT_EQ(DosCreateQueue(&hq, QUE_FIFO, "\\QUEUES\\NAMES_KILLED"), NO_ERROR);
    EXPECT_EQ(DosCloseMutexSem(hmtx), NO_ERROR);
    EXPECT_EQ(DosCloseQueue(hq), NO_ERROR);
}

TEST(NamedObjects, NamesArePerDisplay)
{
    struct Case {
        const char* otherDisplay;
        const char* expected;
    } cases[] = {
        { ":57", "285 \n" },        // the same display
        { ":57.0", "285 \n" },      // the same display, screen given
        { "unix:57.1", "285 \n" },  // the same display, local transport named
        { ":58", "0 \n" },          // another display has names of its own
    };
    auto holder = startHelper({ "hold", "\\SEM32\\NAMES_DISPLAY", "\\QUEUES\\NAMES_DISPLAY" }, { { "DISPLAY", ":57" } });
    ASSERT_TRUE(waitForOutput(holder, "held 0 0 \n")) << holder.stdoutText();
    for (const Case& c : cases)
        EXPECT_EQ(runHelper({ "create-mutex", "\\SEM32\\NAMES_DISPLAY" }, { { "DISPLAY", c.otherDisplay } }), c.expected)
            << c.otherDisplay;
}

TEST(NamedObjects, ADirectoryOthersMayWriteIsNotUsed)
{
    // A runtime directory whose pmx folder is world-writable: pmx must not put names there.
    std::string runtime = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/unsafe";
    std::filesystem::create_directories(runtime + "/pmx");
    ASSERT_EQ(chmod((runtime + "/pmx").c_str(), 0777), 0);

    auto holder = startHelper({ "hold", "\\SEM32\\NAMES_UNSAFE_DIR", "\\QUEUES\\NAMES_UNSAFE_DIR" },
                              { { "XDG_RUNTIME_DIR", runtime }, { "DISPLAY", ":59" } });
    ASSERT_TRUE(waitForOutput(holder, "held 0 0 \n")) << holder.stdoutText();
    EXPECT_TRUE(std::filesystem::is_empty(runtime + "/pmx"));

    // The names went to the private fallback directory, which is ours alone.
    std::string fallback = "/tmp/pmx-" + std::to_string(geteuid());
    struct stat st {};
    ASSERT_EQ(lstat(fallback.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_uid, geteuid());
    EXPECT_EQ(st.st_mode & 077, 0u);
    EXPECT_EQ(runHelper({ "create-mutex", "\\SEM32\\NAMES_UNSAFE_DIR" },
                        { { "XDG_RUNTIME_DIR", std::nullopt }, { "DISPLAY", ":59" } }),
              "285 \n");
}
