// waitUntil: polling a condition against a deadline, the only way tests wait.
#include "harness.h"

#include <chrono>
#include <thread>

namespace pmx::testing {

bool waitUntil(std::function<bool()> cond, int timeoutMs, int pollMs)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (cond())
            return true;
        if (Clock::now() >= deadline)
            return cond();
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMs > 0 ? pollMs : 1));
    }
}

}  // namespace pmx::testing
