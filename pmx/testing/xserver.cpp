// XServer: a private Xvfb per test binary; the server picks a free display and reports it
// through -displayfd, so any number of test binaries can run side by side. A test binary killed
// on a timeout takes its server (and so the server's clients) with it.
#include "harness.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace pmx::testing {

namespace {

// Reads the display number line Xvfb writes to fd once it accepts connections.
std::string readDisplayNumber(int fd, int timeoutMs, Process& server)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string line;
    for (;;) {
        int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        if (left <= 0)
            throw std::runtime_error("Xvfb did not report a display in time: " + server.stderrText());
        pollfd pfd{fd, POLLIN, 0};
        int r = ::poll(&pfd, 1, left);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            throw std::runtime_error("poll: " + std::string(std::strerror(errno)));
        if (r == 0)
            continue;
        char buf[32];
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw std::runtime_error("Xvfb exited before reporting a display: " + server.stderrText());
        line.append(buf, static_cast<size_t>(n));
        if (auto nl = line.find('\n'); nl != std::string::npos) {
            line.resize(nl);
            if (line.empty() || line.find_first_not_of("0123456789") != std::string::npos)
                throw std::runtime_error("Xvfb reported a bad display: " + line);
            return line;
        }
    }
}

}  // namespace

XServer::XServer(int timeoutMs)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe2: " + std::string(std::strerror(errno)));
    try {
        process_ = Process::launch({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                    "1024x768x24", "-nolisten", "tcp", "-noreset", "+extension",
                                    "XTEST", "-maxclients", "512"},
                                   {}, "", fds[1], true);
    } catch (...) {
        ::close(fds[0]);
        ::close(fds[1]);
        throw;
    }
    ::close(fds[1]);
    try {
        display_ = ":" + readDisplayNumber(fds[0], timeoutMs, process_);
    } catch (...) {
        ::close(fds[0]);
        throw;
    }
    ::close(fds[0]);
}

}  // namespace pmx::testing
