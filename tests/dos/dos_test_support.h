// dos_test_support.h - helpers of the Control Program tests: running this
// test binary again as a helper process with a command, and reading what the
// helper reports on its standard output.
#pragma once

#include "harness.h"

#include <os2.h>

#include <functional>
#include <future>
#include <string>
#include <vector>

namespace dostest {

// Starts this binary as a helper running command with args (see helper.cpp).
pmx::testing::Process startHelper(const std::vector<std::string>& command, pmx::testing::EnvOverrides env = {});

// Waits until the helper has written a line containing word; false on timeout.
bool waitForOutput(pmx::testing::Process& helper, const std::string& word);

// Runs a helper to its end and returns its standard output ("" when it did not end in time).
std::string runHelper(const std::vector<std::string>& command, pmx::testing::EnvOverrides env = {});

// A function run on a thread made by DosCreateThread; join() waits for its end.
class DosThread {
public:
    explicit DosThread(std::function<void()> body, ULONG stackSize = 65536);
    ~DosThread();
    // Waits (up to 10 s) for the body to return; false when it did not.
    bool join();
    TID tid() const { return tid_; }
    APIRET createResult() const { return rc_; }

private:
    static void start(ULONG slot);
    std::function<void()> body_;
    std::promise<void> done_;
    std::future<void> finished_;
    TID tid_ = 0;
    APIRET rc_ = 0;
};

// Waits until the thread with Linux task id tid sleeps (is blocked in the kernel); false on timeout.
bool waitUntilBlocked(pid_t tid);

// The arguments this test binary was started with (after its name), separated by blanks.
std::string argumentString();
void setArguments(const std::string& text);

// Runs a helper command in this process (main() does when started as a helper).
int helperMain(const std::vector<std::string>& command);

} // namespace dostest
