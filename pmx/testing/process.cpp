// Process: child programs started with fork/exec in their own process group, output captured
// to files, waited for with a timeout and stopped for good when the test is done with them.
#include "harness.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace pmx::testing {

namespace {

// Gives what the file holds at this moment, which may grow while the child runs, or an empty
// string when it cannot be opened.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The environment of this process with the overrides applied, as NAME=value strings.
std::vector<std::string> childEnvironment(const EnvOverrides& env)
{
    std::vector<std::string> result;
    for (char** e = environ; e && *e; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        // Overridden names are left out here, so a replaced variable does not appear twice and one
        // mapped to nullopt disappears.
        if (!env.count(name))
            result.push_back(entry);
    }
    for (const auto& [name, value] : env)
        if (value)
            result.push_back(name + "=" + *value);
    return result;
}

// Resolves a program name on the PATH of the child's environment.
std::string resolveProgram(const std::string& program, const EnvOverrides& env)
{
    // A name with a slash goes to exec as it is, so a relative one is resolved after the child's
    // chdir to cwd.
    if (program.find('/') != std::string::npos)
        return program;
    std::string path;
    // An override that removes PATH leaves no directories to search, and the lookup throws.
    if (auto it = env.find("PATH"); it != env.end())
        path = it->second.value_or("");
    else if (const char* p = std::getenv("PATH"))
        path = p;
    std::istringstream dirs(path);
    for (std::string dir; std::getline(dirs, dir, ':');) {
        // An empty entry, as in the middle of /a::/b, stands for the current directory.
        std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    throw std::runtime_error("program not found on PATH: " + program);
}

// The pointers refer to the strings' own buffers, so the vector must outlive the result and stay
// unchanged until exec.
std::vector<char*> cStrings(std::vector<std::string>& strings)
{
    std::vector<char*> result;
    for (auto& s : strings)
        result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

// Close-on-exec keeps these descriptors out of the started programs; the copies dup2 makes on 0, 1
// and 2 do not carry the flag.
int openOrThrow(const std::string& path, int flags)
{
    int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
    return fd;
}

}  // namespace

Process Process::start(std::vector<std::string> argv, EnvOverrides env, std::string cwd)
{
    return launch(std::move(argv), env, cwd, -1, false);
}

// Returns only once exec has succeeded or failed: the child reports an error number through a
// pipe, and a pipe closed without data means the program is running.
Process Process::launch(std::vector<std::string> argv, const EnvOverrides& env,
                        const std::string& cwd, int inheritFd, bool dieWithParent)
{
    if (argv.empty())
        throw std::invalid_argument("Process::start: empty argv");

    // Everything the child needs is prepared here: after fork only async-signal-safe calls.
    std::string program = resolveProgram(argv[0], env);
    std::vector<std::string> envStrings = childEnvironment(env);
    std::vector<char*> cArgv = cStrings(argv);
    std::vector<char*> cEnv = cStrings(envStrings);

    // Created before the fork so that its destructor removes the temporary directory if a later
    // step throws.
    Process p;
    std::string tmpl = (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    tmpl += "/pmx-process-XXXXXX";
    if (!::mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp: " + std::string(std::strerror(errno)));
    p.dir_ = tmpl;

    int in = openOrThrow("/dev/null", O_RDONLY);
    int out = openOrThrow(p.dir_ + "/stdout", O_WRONLY | O_CREAT | O_TRUNC);
    int err = openOrThrow(p.dir_ + "/stderr", O_WRONLY | O_CREAT | O_TRUNC);
    int failPipe[2];  // carries errno when exec fails; closed by a successful exec
    if (::pipe2(failPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe2: " + std::string(std::strerror(errno)));

    sigset_t noSignals;
    sigemptyset(&noSignals);
    const pid_t parent = ::getpid();
    pid_t pid = ::fork();
    if (pid == 0) {
        if (dieWithParent) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            // If the parent died before prctl took effect, no signal would ever arrive; a changed
            // parent id reveals that case.
            if (::getppid() != parent)
                ::_exit(127);
        }
        // The child starts clean whatever this process blocks or ignores.
        ::sigprocmask(SIG_SETMASK, &noSignals, nullptr);
        ::signal(SIGPIPE, SIG_DFL);
        ::setpgid(0, 0);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        // Clears close-on-exec in the child only, so the descriptor keeps its number in the new
        // program.
        if (inheritFd >= 0)
            ::fcntl(inheritFd, F_SETFD, 0);
        int error = 0;
        // A failed chdir travels through the same pipe as a failed exec.
        if (!cwd.empty() && ::chdir(cwd.c_str()) != 0)
            error = errno;
        if (!error) {
            ::execve(program.c_str(), cArgv.data(), cEnv.data());
            // Reached only when execve fails, since on success it does not return.
            error = errno;
        }
        ssize_t ignored = ::write(failPipe[1], &error, sizeof error);
        (void)ignored;
        ::_exit(127);
    }
    // Saved at once because the close calls below may change errno.
    int forkErrno = errno;
    ::close(in);
    ::close(out);
    ::close(err);
    ::close(failPipe[1]);
    if (pid < 0) {
        ::close(failPipe[0]);
        throw std::runtime_error("fork: " + std::string(std::strerror(forkErrno)));
    }
    ::setpgid(pid, pid);  // also done by the child; whichever runs first wins the race
    // From here on p owns the child, and leaving by an exception stops and reaps it.
    p.pid_ = pid;

    // The read ends with 0 bytes when exec closes the child's write end. The parent's own copy had
    // to be closed first, or the read would never see the end.
    int error = 0;
    ssize_t n;
    do
        n = ::read(failPipe[0], &error, sizeof error);
    while (n < 0 && errno == EINTR);
    ::close(failPipe[0]);
    if (n == sizeof error) {
        // The child is about to exit with 127; waiting here records that, and the destructor of p
        // then reaps it without the grace period.
        p.wait(10000);
        throw std::runtime_error("cannot run " + program + (cwd.empty() ? "" : " in " + cwd) +
                                 ": " + std::strerror(error));
    }
    return p;
}

// The source is left with no pid and no directory, so its destructor has nothing to stop or
// delete.
Process::Process(Process&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      status_(std::exchange(other.status_, std::nullopt)),
      dir_(std::exchange(other.dir_, {}))
{
}

Process& Process::operator=(Process&& other) noexcept
{
    if (this != &other) {
        // The child held so far is stopped first, which can block for the grace period of about
        // three seconds.
        release();
        pid_ = std::exchange(other.pid_, -1);
        status_ = std::exchange(other.status_, std::nullopt);
        dir_ = std::exchange(other.dir_, {});
    }
    return *this;
}

Process::~Process()
{
    release();
}

void Process::release()
{
    // Asks the group to end, forces it after 3000 ms, then reaps the leader. The group is killed
    // even if the leader has already exited, because its own children may live on.
    if (pid_ > 0) {
        if (!poll()) {
            ::kill(-pid_, SIGTERM);
            if (!waitUntil([this] { return poll(); }, 3000, 5))
                ::kill(-pid_, SIGKILL);
        }
        // The unreaped leader keeps the group id reserved, so this reaches only its group.
        ::kill(-pid_, SIGKILL);
        // Reaping comes last, since the process id may be reused afterwards; a wait interrupted by
        // a signal is repeated.
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }
    if (!dir_.empty()) {
        // The error code overload does not throw on a failed removal, which matters in a
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        dir_.clear();
    }
}

bool Process::poll()
{
    if (status_)
        return true;
    if (pid_ <= 0)
        return false;
    // With WNOHANG, waitid also returns 0 while the child still runs and leaves si_pid at 0, hence
    // the comparison with pid_. WNOWAIT leaves the child to be reaped by release().
    siginfo_t info{};
    if (::waitid(P_PID, pid_, &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != pid_)
        return false;
    // An exit with 3 gives 3, while SIGKILL, signal 9, gives 137.
    status_ = info.si_code == CLD_EXITED ? info.si_status : 128 + info.si_status;
    return true;
}

bool Process::running()
{
    return pid_ > 0 && !poll();
}

std::optional<int> Process::wait(int timeoutMs)
{
    if (pid_ <= 0)
        return status_;
    // The result can be ignored: status_ is still empty if the time ran out.
    waitUntil([this] { return poll(); }, timeoutMs, 5);
    return status_;
}

void Process::kill(int sig)
{
    // An exit already recorded makes this a no-op. The id cannot belong to another process,
    // because the child stays unreaped until release().
    if (pid_ > 0 && !status_)
        ::kill(pid_, sig);
}

std::string Process::stdoutText() const
{
    return dir_.empty() ? std::string() : readFile(dir_ + "/stdout");
}

std::string Process::stderrText() const
{
    return dir_.empty() ? std::string() : readFile(dir_ + "/stderr");
}

int Process::countLines(const std::string& line) const
{
    // The added newline lets the first line match like the others. An unfinished last line does
    // not count.
    const std::string text = "\n" + stdoutText();
    const std::string whole = "\n" + line + "\n";
    int n = 0;
    // Moving on by one character lets the newline that ends a match begin the next: for a, the
    // text a, a, b on separate lines counts 2.
    for (size_t at = text.find(whole); at != std::string::npos; at = text.find(whole, at + 1)) ++n;
    return n;
}

bool Process::waitForLine(const std::string& line, int before, int timeoutMs) const
{
    // Take before from countLines() ahead of the action: with one such line already there, passing
    // 1 waits for the second.
    return waitUntil([&] { return countLines(line) > before; }, timeoutMs);
}

std::string programPath(const std::string& name)
{
    // Only joins the path; whether the program exists shows when it is started.
    return std::string(PMX_BIN_DIR) + "/" + name;
}

}  // namespace pmx::testing
