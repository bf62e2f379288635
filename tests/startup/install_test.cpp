// The installed program: `cmake --install` into a temporary prefix, then the installed Zevrindo
// run by an ordinary user on the test display, the way a user runs it after installing. Its
// directory is not the user's to write, so its first start writes the configuration into the
// user's configuration directory; it finds its hook library in the installed module directory
// and libpmx through its run path (no LD_LIBRARY_PATH); a hotkey typed in an installed sample
// program changes the desk. A PM program of someone else's builds on the installed pmx through
// its CMake package, resources included.
#define INCL_WIN
#include <os2.h>

#include "program_run.h"

#include <X11/keysym.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <csignal>
#include <unistd.h>

using namespace pmx::testing;
using namespace startup_test;
namespace fs = std::filesystem;

namespace {

// A temporary directory that every user may enter; removed at the end.
struct TempDir {
    TempDir()
    {
        char pattern[] = "/tmp/zevrindo-install-XXXXXX";
        path = mkdtemp(pattern);
        fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    }
    ~TempDir()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string path;
};

// Runs a program as the user nobody (root may write anywhere, an ordinary user may not).
std::vector<std::string> asNobody(std::vector<std::string> argv)
{
    std::vector<std::string> out{"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
    out.insert(out.end(), argv.begin(), argv.end());
    return out;
}

// The build installed once into a temporary prefix for the tests of this file.
class Install : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        prefix = new TempDir;
        Process install = Process::start({CMAKE_COMMAND, "--install", BUILD_DIR, "--prefix", prefix->path});
        installed = install.wait(120000) == 0;
        if (!installed)
            std::fprintf(stderr, "%s%s", install.stdoutText().c_str(), install.stderrText().c_str());
    }
    static void TearDownTestSuite()
    {
        delete prefix;
        prefix = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(installed) << "cmake --install failed"; }

    static TempDir *prefix;
    static bool installed;
};
TempDir *Install::prefix = nullptr;
bool Install::installed = false;

TEST_F(Install, TheInstalledProgramRunsFromItsPrefix)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "runs the installed program as another user, which needs root";
    TempDir home;
    const std::string bin = prefix->path + "/bin";
    for (const char *file : {"bin/Zevrindo", "bin/pmsample", "bin/pmxrc", "lib/libpmx.so", "lib/pmx/zevrindo.so",
                             "include/pmx/os2.h", "lib/cmake/pmx/pmxConfig.cmake", "share/man/man1/Zevrindo.1"})
        EXPECT_TRUE(fs::exists(prefix->path + "/" + file)) << file;
    ASSERT_EQ(chown(home.path.c_str(), 65534, 65534), 0);

    ensureDesktop();
    const EnvOverrides env = {{"XDG_CONFIG_HOME", home.path + "/config"}, {"HOME", home.path},
                              {"XDG_RUNTIME_DIR", std::nullopt}, {"LD_LIBRARY_PATH", std::nullopt}};
    Client client;
    Process sample = Process::start(asNobody({bin + "/pmsample", "Installed sample", "--pos", "300", "300", "300", "200"}),
                                    env, home.path);
    const uint32_t frame = client.waitForWindow("Installed sample");
    ASSERT_NE(frame, 0u) << sample.stderrText();
    Process zevrindo = Process::start(asNobody({bin + "/Zevrindo"}), env, home.path);

    ASSERT_TRUE(answerBox(client, "About Zevrindo")) << zevrindo.stderrText();
    ASSERT_TRUE(answerBox(client, "New INI file created\nConfigure settings through the notebook"));
    ASSERT_NE(waitForPagerFrame(client), 0u) << zevrindo.stderrText();
    EXPECT_TRUE(fs::exists(home.path + "/config/zevrindo/ZEVRINDO.INI"));
    EXPECT_FALSE(fs::exists(bin + "/ZEVRINDO.INI"));
    ASSERT_TRUE(waitUntil([&] { return !client.propertyString(client.root(), "_PMX_HOOKS").empty(); }))
        << "the hook library was not installed";

    const auto before = client.geometry(frame);
    ASSERT_TRUE(before);
    client.click(before->x + before->width / 2, before->y + before->height / 2);
    ASSERT_TRUE(client.key(XK_Right, {XK_Control_L, XK_Alt_L}));
    EXPECT_TRUE(waitUntil([&] {
        auto g = client.geometry(frame);
        return g && g->x == before->x - client.screenWidth();
    })) << "the hotkey did not change the desk";
}

// cmake, find_package(pmx), pmx_add_resources and a run of the program built.
TEST_F(Install, AProgramBuildsOnTheInstalledPmx)
{
    TempDir build;
    const std::string sanitize = SANITIZE_FLAGS;
    Process configure = Process::start({CMAKE_COMMAND, "-S", INSTALLED_PROGRAM_DIR, "-B", build.path,
                                        "-DCMAKE_PREFIX_PATH=" + prefix->path, "-DCMAKE_CXX_FLAGS=" + sanitize,
                                        "-DCMAKE_EXE_LINKER_FLAGS=" + sanitize});
    ASSERT_EQ(configure.wait(120000), 0) << configure.stdoutText() << configure.stderrText();
    Process make = Process::start({CMAKE_COMMAND, "--build", build.path});
    ASSERT_EQ(make.wait(300000), 0) << make.stdoutText() << make.stderrText();
    Process hello = Process::start({build.path + "/hello"}, {{"LD_LIBRARY_PATH", std::nullopt}});
    EXPECT_EQ(hello.wait(30000), 0) << hello.stderrText();
    EXPECT_EQ(hello.stdoutText(), "Hello from an installed pmx\n");
}

// The process running the program at path, or 0.
pid_t processOf(const std::string &path)
{
    for (const auto &entry : fs::directory_iterator("/proc")) {
        std::error_code ec;
        const fs::path exe = fs::read_symlink(entry.path() / "exe", ec);
        if (!ec && exe == path)
            return static_cast<pid_t>(std::stol(entry.path().filename().string()));
    }
    return 0;
}

// The X session command: the desktop, then Zevrindo; a killed pager comes back, Quit ends
// the session and the desktop with it.
TEST_F(Install, TheSessionCommandRunsTheDesktopAndZevrindoUntilQuit)
{
    TempDir home;
    const std::string bin = prefix->path + "/bin";
    ASSERT_TRUE(fs::exists(bin + "/zevrindo-session"));
    ASSERT_TRUE(fs::exists(prefix->path + "/share/xsessions/zevrindo.desktop"));
    Client client;
    Process session = Process::start({bin + "/zevrindo-session"},
                                     {{"XDG_CONFIG_HOME", home.path + "/config"}, {"HOME", home.path},
                                      {"LD_LIBRARY_PATH", std::nullopt}},
                                     home.path);
    ASSERT_NE(client.waitForWindow("Desktop"), 0u) << session.stderrText();
    ASSERT_TRUE(answerBox(client, "About Zevrindo")) << session.stderrText();
    ASSERT_TRUE(answerBox(client, "New INI file created\nConfigure settings through the notebook"));
    const uint32_t first = waitForPagerFrame(client);
    ASSERT_NE(first, 0u) << session.stderrText();

    const pid_t pager = processOf(bin + "/Zevrindo");
    ASSERT_GT(pager, 0);
    ASSERT_EQ(::kill(pager, SIGKILL), 0);
    uint32_t second = 0;
    ASSERT_TRUE(waitUntil([&] {
        second = waitForPagerFrame(client, 100);
        return second != 0 && second != first && client.viewable(second);
    }, 20000)) << "the pager was not started again: " << session.stderrText();

    const HAB hab = WinInitialize(0);
    ASSERT_NE(WinCreateMsgQueue(hab, 0), NULLHANDLE);
    ASSERT_TRUE(WinPostMsg(pagerClientOf(client, second), WM_CLOSE, 0, 0));
    EXPECT_EQ(session.wait(20000), 0) << session.stderrText();
    EXPECT_TRUE(waitUntil([&] { return client.findWindows("Desktop").empty(); })) << "the desktop stays";
}

} // namespace
