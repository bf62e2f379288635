// main.cpp - main() of the Control Program tests. Each run gets a private
// XDG_RUNTIME_DIR, so named objects of test binaries running side by side
// never meet; helper processes (this binary started with --helper) inherit it.
#include "dos_test_support.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <ftw.h>
#include <unistd.h>

namespace dostest {

namespace {
std::string selfPath()
{
    char buffer[4096];
    // readlink adds no terminator, so the string is built from the returned length. A failed call
    // gives an empty path.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}
} // namespace

// main() looks for "--helper" as the first argument and hands the rest to helperMain(), so the
// command name must come first in command.
pmx::testing::Process startHelper(const std::vector<std::string>& command, pmx::testing::EnvOverrides env)
{
    std::vector<std::string> argv { selfPath(), "--helper" };
    argv.insert(argv.end(), command.begin(), command.end());
    return pmx::testing::Process::start(argv, env);
}

bool waitForOutput(pmx::testing::Process& helper, const std::string& word)
{
    return pmx::testing::waitUntil([&] { return helper.stdoutText().find(word) != std::string::npos; });
}

// An empty result can also come from a helper that ended without printing, as with an unknown
// command.
std::string runHelper(const std::vector<std::string>& command, pmx::testing::EnvOverrides env)
{
    auto helper = startHelper(command, env);
    if (!helper.wait(10000))
        return "";
    return helper.stdoutText();
}

bool waitUntilBlocked(pid_t tid)
{
    std::string path = "/proc/self/task/" + std::to_string(tid) + "/stat";
    return pmx::testing::waitUntil([&] {
        std::ifstream in(path);
        std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The thread name stands in parentheses and may itself contain blanks or ')', so the
        // search is for the last one. The state letter follows one blank later: in "42 (a) b) S 1"
        // that is the S. An unreadable file gives empty text and simply means another try.
        size_t paren = stat.rfind(')');
        return paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] == 'S';
    });
}

namespace {
std::string arguments;
} // namespace

std::string argumentString() { return arguments; }
void setArguments(const std::string& text) { arguments = text; }

namespace {
// DosCreateThread passes one ULONG, too small for a pointer: threads find their
// DosThread through a slot number.
std::mutex slotsMutex;
std::map<ULONG, DosThread*> slots;
ULONG nextSlot = 1;
} // namespace

DosThread::DosThread(std::function<void()> body, ULONG stackSize) : body_(std::move(body))
{
    // The future and the slot entry must exist before DosCreateThread, because the new thread may
    // run start() at once.
    finished_ = done_.get_future();
    ULONG slot;
    {
        std::lock_guard lock(slotsMutex);
        slot = nextSlot++;
        slots[slot] = this;
    }
    rc_ = DosCreateThread(&tid_, &DosThread::start, slot, CREATE_READY, stackSize);
}

DosThread::~DosThread() { join(); }

bool DosThread::join()
{
    // When creation failed nobody will ever fulfil done_, so the answer is false without waiting.
    // wait_for leaves the future usable, which lets the destructor join again after an explicit
    // join().
    return rc_ == NO_ERROR && finished_.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
}

void DosThread::start(ULONG slot)
{
    DosThread* self;
    {
        // The lock ends before the body runs: a body that makes another DosThread needs the same
        // mutex in that constructor.
        std::lock_guard lock(slotsMutex);
        self = slots[slot];
        slots.erase(slot);
    }
    self->body_();
    self->done_.set_value();
}

} // namespace dostest

int main(int argc, char** argv)
{
    // Handled before a directory is made, so a helper keeps the XDG_RUNTIME_DIR it inherited and
    // can find its parent's named objects.
    if (argc >= 2 && std::string(argv[1]) == "--helper")
        return dostest::helperMain(std::vector<std::string>(argv + 2, argv + argc));

    // Saved before InitGoogleTest, which removes the flags it recognises from argv.
    for (int i = 1; i < argc; ++i)
        dostest::setArguments(i == 1 ? argv[i] : dostest::argumentString() + " " + argv[i]);
    char dir[] = "/tmp/pmx-dos-tests-XXXXXX";
    if (!mkdtemp(dir))
        return 2;
    setenv("XDG_RUNTIME_DIR", dir, 1);
    ::testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    // FTW_DEPTH visits the contents before their directory, which remove() can delete only when
    // empty; FTW_PHYS keeps the walk from following symbolic links out of the tree.
    nftw(dir, [](const char* path, const struct stat*, int, FTW*) { return remove(path); }, 16, FTW_DEPTH | FTW_PHYS);
    return rc;
}
