// The program's start-up and shutdown, run as a real process from a directory of its own on a
// private X server: its first start, the configuration file, the single-instance guard, the
// pager frame's placement, the WPS warning, the hook library's binding, and where it cannot run.
#include <os2.h>

#include "program_run.h"

#include <X11/keysym.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace pmx::testing;
using namespace startup_test;

namespace {

const char *const kNewIni = "New INI file created\nConfigure settings through the notebook";
const char *const kNoDll = "Could not find DLL!";
const char *const kWrongDll = "Wrong version of DLL!";
const char *const kRunning = "Zevrindo is already running...";
const char *const kProblems = "Problems reading/creating INI file";
const char *const kNoWps = "Warning:  WPS not found, please change settings in notebook";

// The four lines of the pager frame's place in a written file.
std::string pagerLines(const std::string &ini)
{
    const size_t from = ini.find("Pager_X=");
    const size_t to = ini.find("ColorNormal=");
    return from == std::string::npos || to == std::string::npos ? "" : ini.substr(from, to - from);
}

// The About box, answered with Enter on its default button or with a click on it.
void answerAbout(Client &client, bool withEnter)
{
    uint32_t about = client.waitForWindow("About Zevrindo");
    ASSERT_NE(about, 0u) << "no About box";
    if (withEnter) {
        ASSERT_TRUE(client.key(XK_Return));
        ASSERT_TRUE(waitUntil([&] { return !client.viewable(about); })) << "the About box stays";
    } else {
        ASSERT_TRUE(answerBox(client, "About Zevrindo"));
    }
}

// Where the frame is, as PM places it: x, y of the lower-left corner and the size.
std::string pmPlace(Client &client, uint32_t win)
{
    auto g = client.geometry(win);
    if (!g)
        return "gone";
    return std::to_string(g->x) + "," + std::to_string(g->pmY()) + " " + std::to_string(g->width) + "x" +
           std::to_string(g->height);
}

// The program started from a directory with the given settings and a hook library that cannot
// be loaded: it stops at its "Could not find DLL!" box, with the pager frame already created.
struct BlockedRun {
    explicit BlockedRun(const std::string &settings, const std::string &sub = "") : dir(sub)
    {
        ensureDesktop();
        dir.writeIni(iniText(settings));
        dir.blockHooks();
    }
    // Waits for the box of the started process, then for the pager frame.
    void reachBox(Process started)
    {
        process.emplace(std::move(started));
        ASSERT_TRUE(waitForText(client, kNoDll)) << process->stderrText();
        frame = waitForPagerFrame(client);
        ASSERT_NE(frame, 0u);
    }
    void reachBox() { reachBox(dir.start()); }
    // Answers the box; the exit status that follows.
    std::optional<int> finish()
    {
        EXPECT_TRUE(answerBox(client, kNoDll));
        return process->wait(15000);
    }

    ProgramDir dir;
    Client client;
    std::optional<Process> process;
    uint32_t frame = 0;
};

TEST(Startup, FirstStartShowsAboutThenNoticeThenThePagerAndEndsWithoutTheHookLibrary)
{
    ensureDesktop();
    ProgramDir dir;
    dir.blockHooks();
    Client client;
    Process zevrindo = dir.start({"an-ignored-argument"});

    uint32_t about = client.waitForWindow("About Zevrindo");
    ASSERT_NE(about, 0u) << zevrindo.stderrText();
    EXPECT_TRUE(dir.hasIni()); // written before the About box
    EXPECT_EQ(waitForPagerFrame(client, 0), 0u);
    ASSERT_NO_FATAL_FAILURE(answerAbout(client, true));

    ASSERT_TRUE(waitForText(client, kNewIni));
    EXPECT_EQ(waitForPagerFrame(client, 0), 0u);
    ASSERT_TRUE(answerBox(client, kNewIni));

    ASSERT_TRUE(waitForText(client, kNoDll));
    const uint32_t frame = waitForPagerFrame(client);
    ASSERT_NE(frame, 0u);
    EXPECT_TRUE(client.viewable(frame));
    EXPECT_EQ(pmPlace(client, frame), "4,4 188x203");
    ASSERT_TRUE(answerBox(client, kNoDll));

    EXPECT_EQ(zevrindo.wait(15000), 0);
    const std::string ini = dir.readIni();
    EXPECT_EQ(ini.rfind(";;\r\n;; Configuration file for Zevrindo", 0), 0u) << ini;
    EXPECT_EQ(pagerLines(ini), "Pager_X=4\r\nPager_Y=4\r\nPager_X_Size=188\r\nPager_Y_Size=203\r\n");
    EXPECT_NE(ini.find("\r\nX-Desktops=3\r\n"), std::string::npos);
}

TEST(Startup, SecondInstanceWritesItsFileShowsTheBoxesAndIsTurnedAway)
{
    BlockedRun first("Pager_X=300\nPager_Y=300\n");
    ASSERT_NO_FATAL_FAILURE(first.reachBox());
    Client &client = first.client;

    ProgramDir second;
    Process two = second.start();
    ASSERT_NO_FATAL_FAILURE(answerAbout(client, false));
    ASSERT_TRUE(answerBox(client, kNewIni));
    ASSERT_TRUE(answerBox(client, kRunning));
    EXPECT_EQ(two.wait(15000), 1);
    EXPECT_NE(second.readIni().find("Pager_X_Size=188\r\n"), std::string::npos);

    EXPECT_TRUE(first.process->running());
    EXPECT_EQ(first.finish(), 0);

    // With the first one gone the name is free again.
    ASSERT_NO_FATAL_FAILURE(first.reachBox());
    EXPECT_EQ(first.finish(), 0);
}

// Without XDG_RUNTIME_DIR the names live in a fallback directory below TMPDIR. When that
// directory is not the user's own with mode 0700 (another user made it first, it is open to
// others, it is a link), no name can be made there, so the program cannot know whether another
// instance runs: it says so and does not start, and leaves the directory as it found it.
struct SquattedCase {
    const char *name;
    bool needsRoot;
    void (*prepare)(const std::string &fallback, const std::string &elsewhere);
};

const SquattedCase squattedCases[] = {
    {"MadeByAnotherUser", true,
     [](const std::string &fallback, const std::string &) {
         ASSERT_EQ(mkdir(fallback.c_str(), 0700), 0);
         ASSERT_EQ(chown(fallback.c_str(), 65534, 65534), 0);
     }},
    {"OpenToOthers", false,
     [](const std::string &fallback, const std::string &) {
         ASSERT_EQ(mkdir(fallback.c_str(), 0700), 0);
         ASSERT_EQ(chmod(fallback.c_str(), 0755), 0);
     }},
    {"ALinkToADirectoryOfOurs", false,
     [](const std::string &fallback, const std::string &elsewhere) {
         ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
         ASSERT_EQ(symlink(elsewhere.c_str(), fallback.c_str()), 0);
     }},
};

TEST(Startup, NameDirectoryOfSomeoneElseRefusesToStartWithAMessage)
{
    const char *const kNoName = "Cannot create the semaphore \\SEM32\\ZEVRINDO (error 8)\n"
                                "Zevrindo cannot make sure that it runs only once and does not start";
    ensureDesktop();
    Client client;
    for (const SquattedCase &c : squattedCases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && geteuid() != 0)
            continue;
        ProgramDir dir;
        dir.writeIni(iniText("Pager_X=300\n"));
        const std::string fallback = dir.root() + "/pmx-" + std::to_string(geteuid());
        const std::string elsewhere = dir.root() + "/elsewhere";
        ASSERT_NO_FATAL_FAILURE(c.prepare(fallback, elsewhere));

        Process run = dir.start({}, {{"XDG_RUNTIME_DIR", std::nullopt}, {"TMPDIR", dir.root()}});
        ASSERT_TRUE(answerBox(client, kNoName)) << run.stderrText();
        EXPECT_EQ(run.wait(15000), 1);
        EXPECT_EQ(waitForPagerFrame(client, 0), 0u) << "no pager was made";
        EXPECT_TRUE(std::filesystem::is_empty(fallback));
        if (c.needsRoot)
            chown(fallback.c_str(), 0, 0); // so that the directory can be removed
    }
}

// The pager frame as the settings place it.
struct PlaceCase {
    const char *name;
    const char *settings;
    bool viewable;
    bool minimized;
    const char *place; // x,y cx x cy; nullptr: not checked
};

const PlaceCase placeCases[] = {
    {"Shown", "Flash=0\nStartMinimized=0\nPager_X=120\nPager_Y=90\nPager_X_Size=300\nPager_Y_Size=250\n",
     true, false, "120,90 300x250"},
    {"Minimized", "Flash=0\nStartMinimized=1\n", true, true, nullptr},
    {"Hidden", "Flash=1\nStartMinimized=0\nPager_X=120\nPager_Y=90\nPager_X_Size=300\nPager_Y_Size=250\n",
     false, false, "120,90 300x250"},
    {"HiddenAndMinimized", "Flash=1\nStartMinimized=1\n", false, true, nullptr},
};

void PrintTo(const PlaceCase &c, std::ostream *os)
{
    *os << c.name;
}

class PagerPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PagerPlace, FrameIsPlacedFromTheFile)
{
    const PlaceCase &c = GetParam();
    BlockedRun run(c.settings);
    ASSERT_NO_FATAL_FAILURE(run.reachBox());
    EXPECT_EQ(run.client.viewable(run.frame), c.viewable);
    if (c.place) {
        EXPECT_EQ(pmPlace(run.client, run.frame), c.place);
    }
    const std::vector<uint32_t> state = run.client.propertyCardinals(run.frame, "WM_STATE");
    EXPECT_EQ(!state.empty() && state[0] == 3, c.minimized);
    EXPECT_EQ(run.finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(Settings, PagerPlace, ::testing::ValuesIn(placeCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Startup, PagerFrameCanBeSizedDownToTenByTen)
{
    BlockedRun run("Pager_X=200\nPager_Y=200\nPager_X_Size=188\nPager_Y_Size=203\n");
    ASSERT_NO_FATAL_FAILURE(run.reachBox());
    Client &client = run.client;
    const uint32_t frame = run.frame;
    auto g = client.geometry(frame);
    ASSERT_TRUE(g);

    // Drag the lower-right corner of the sizing border far up and to the left.
    const int x = g->x + g->width - 2;
    const int y = g->y + g->height - 2;
    client.movePointer(x, y);
    client.buttonDown(1);
    for (int step = 1; step <= 10; ++step)
        client.movePointer(x - step * 30, y - step * 30);
    client.buttonUp(1);

    EXPECT_TRUE(waitUntil([&] {
        auto now = client.geometry(frame);
        return now && now->width == 10 && now->height == 10;
    })) << pmPlace(client, frame);
    auto now = client.geometry(frame);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->x, g->x);
    EXPECT_EQ(now->y, g->y); // the top edge stays where it was
    EXPECT_EQ(run.finish(), 0);
}

TEST(Startup, HeldWpsWithoutDesktopWindowWarnsAndGoesOn)
{
    BlockedRun run("HoldWPS=1\nWPSName=No such desktop\n");
    Process zevrindo = run.dir.start();
    ASSERT_TRUE(answerBox(run.client, kNoWps)) << zevrindo.stderrText();
    ASSERT_NO_FATAL_FAILURE(run.reachBox(std::move(zevrindo)));
    EXPECT_EQ(run.finish(), 0);
}

// The nice values of the threads of process pid, the main thread first.
std::vector<int> threadNices(pid_t pid)
{
    std::vector<int> nices;
    auto niceOf = [](const std::string &statFile) {
        std::ifstream in(statFile);
        std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::string field;
        for (int i = 3; i <= 19 && fields >> field; ++i) {
        }
        return std::stoi(field); // field 19: nice
    };
    const std::string task = "/proc/" + std::to_string(pid) + "/task";
    nices.push_back(niceOf(task + "/" + std::to_string(pid) + "/stat"));
    for (const auto &entry : std::filesystem::directory_iterator(task))
        if (entry.path().filename() != std::to_string(pid))
            nices.push_back(niceOf(entry.path().string() + "/stat"));
    return nices;
}

// Priority levels added at start-up, as the system shows them in the threads' nice values.
struct PriorityCase {
    LONG priority;
    int niceDelta;
};

void PrintTo(const PriorityCase &c, std::ostream *os)
{
    *os << "Priority=" << c.priority;
}

class StartPriority : public ::testing::TestWithParam<PriorityCase> {};

TEST_P(StartPriority, MainThreadAndWorkersRunAtTheRaisedLevel)
{
    const PriorityCase &c = GetParam();
    BlockedRun run("Priority=" + std::to_string(c.priority) + "\n");
    ASSERT_NO_FATAL_FAILURE(run.reachBox());
    const int base = getpriority(PRIO_PROCESS, 0);
    const std::vector<int> nices = threadNices(run.process->pid());
    EXPECT_EQ(nices[0], base + c.niceDelta);
    EXPECT_GE(std::count(nices.begin(), nices.end(), base + c.niceDelta), 3) << "main thread and both workers";
    EXPECT_EQ(run.finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, StartPriority,
                         ::testing::Values(PriorityCase{0, 0}, PriorityCase{8, -2}, PriorityCase{31, -7}));

// Hook libraries that the program must refuse.
class RefusedHooks : public ::testing::TestWithParam<const char *> {};

TEST_P(RefusedHooks, LibraryIsRefusedAndTheProgramEnds)
{
    ensureDesktop();
    ProgramDir dir;
    dir.writeIni(iniText("Flash=0\n"));
    dir.useHooks(GetParam());
    Client client;
    Process zevrindo = dir.start();
    ASSERT_TRUE(answerBox(client, kWrongDll)) << zevrindo.stderrText();
    EXPECT_EQ(zevrindo.wait(15000), 0);
}

INSTANTIATE_TEST_SUITE_P(Modules, RefusedHooks,
                         ::testing::Values("fakehooks_v5", "fakehooks_v7", "fakehooks_noinit"));

TEST(Startup, WithTheHookLibraryTheLoopRunsUntilThePagerCloses)
{
    ensureDesktop();
    ProgramDir dir;
    dir.writeIni(iniText("Flash=0\nRecoverOnShutdown=0\n"));
    dir.useHooks("zevrindo");
    Client client;
    Process zevrindo = dir.start();
    const uint32_t frame = waitForPagerFrame(client);
    ASSERT_NE(frame, 0u) << zevrindo.stderrText();
    ASSERT_TRUE(waitUntil([&] { return !client.propertyString(client.root(), "_PMX_HOOKS").empty(); }));
    EXPECT_EQ(waitForText(client, kNoDll, 500), 0u);
    EXPECT_TRUE(zevrindo.running());

    const HAB hab = WinInitialize(0);
    ASSERT_NE(WinCreateMsgQueue(hab, 0), NULLHANDLE);
    ASSERT_TRUE(WinPostMsg(pagerClientOf(client, frame), WM_CLOSE, 0, 0));
    EXPECT_EQ(zevrindo.wait(15000), 0);
    EXPECT_EQ(client.propertyString(client.root(), "_PMX_HOOKS"), "");
}

// Ways of starting the program: the file beside the executable is the one read.
struct PathCase {
    const char *name;
    const char *sub;  // directory of the program below the temporary directory
    int how;          // 0 full path, 1 through PATH from elsewhere, 2 relative path from the parent
};

const PathCase pathCases[] = {
    {"FullPath", "", 0},
    {"PathLongerThanSixtyFourCharacters",
     "a-directory-whose-name-alone-is-longer-than-sixty-four-characters-to-be-sure", 0},
    {"ThroughPath", "bin", 1},
    {"RelativePath", "here", 2},
};

void PrintTo(const PathCase &c, std::ostream *os)
{
    *os << c.name;
}

class StartPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(StartPath, FileBesideTheExecutableIsRead)
{
    const PathCase &c = GetParam();
    BlockedRun run("Pager_X=222\nPager_Y=111\nPager_X_Size=150\nPager_Y_Size=140\n", c.sub);
    const ProgramDir &dir = run.dir;
    ASSERT_TRUE(c.how != 0 || *c.sub == '\0' || dir.exe().size() > 64);
    ASSERT_NO_FATAL_FAILURE(run.reachBox(
        c.how == 0   ? dir.start()
        : c.how == 1 ? Process::start({"Zevrindo"}, {{"PATH", dir.dir() + ":/usr/bin:/bin"}}, dir.root())
                     : Process::start({std::string("./") + c.sub + "/Zevrindo"}, {}, dir.root())));
    EXPECT_EQ(pmPlace(run.client, run.frame), "222,111 150x140");
    EXPECT_EQ(run.finish(), 0);
    EXPECT_FALSE(*c.sub != '\0' && std::filesystem::exists(dir.root() + "/ZEVRINDO.INI"));
}

INSTANTIATE_TEST_SUITE_P(Ways, StartPath, ::testing::ValuesIn(pathCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A directory the program may not write, run by an ordinary user.
struct LockedCase {
    const char *name;
    const char *ini;   // nullptr: no file
    bool readable;     // the file may be read
    const char *box;   // the box shown
    int status;
};

const LockedCase lockedCases[] = {
    {"NoFileCannotBeCreated", nullptr, false, kProblems, 1},
    {"UnreadableFileCannotBeReplaced", "Pager_X=222\n", false, kProblems, 1},
    {"ReadableFileIsRead", "Pager_X=222\nPager_Y=111\nPager_X_Size=150\nPager_Y_Size=140\n", true, kNoDll, 0},
};

void PrintTo(const LockedCase &c, std::ostream *os)
{
    *os << c.name;
}

class LockedDirectory : public ::testing::TestWithParam<LockedCase> {};

TEST_P(LockedDirectory, ProgramReadsOrGivesUp)
{
    const LockedCase &c = GetParam();
    ensureDesktop();
    ProgramDir dir;
    if (c.ini)
        dir.writeIni(iniText(c.ini));
    dir.blockHooks();
    const std::string before = dir.readIni();
    dir.openTo(false);
    if (c.ini)
        std::filesystem::permissions(dir.ini(), c.readable ? std::filesystem::perms::owner_read |
                                                                 std::filesystem::perms::others_read
                                                           : std::filesystem::perms::none);
    Client client;
    Process zevrindo = Process::start({"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", dir.exe()},
                                      {{"XDG_RUNTIME_DIR", std::nullopt}, {"HOME", dir.root()}}, dir.dir());

    ASSERT_TRUE(waitForText(client, c.box)) << zevrindo.stderrText();
    if (c.status == 0) {
        EXPECT_EQ(pmPlace(client, waitForPagerFrame(client)), "222,111 150x140");
    }
    ASSERT_TRUE(answerBox(client, c.box));
    EXPECT_EQ(zevrindo.wait(15000), c.status);
    EXPECT_EQ(dir.readIni(), before);
}

INSTANTIATE_TEST_SUITE_P(Files, LockedDirectory, ::testing::ValuesIn(lockedCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Where no X display can be opened the program says so on the terminal.
struct NoDisplayCase {
    const char *name;
    std::optional<std::string> display;
    const char *lastLine;
};

const NoDisplayCase noDisplayCases[] = {
    {"DisplayCannotBeOpened", ":987", "Could not open the X display \":987\".\n"},
    {"NoDisplaySet", std::nullopt, "Could not open an X display: DISPLAY is not set.\n"},
};

void PrintTo(const NoDisplayCase &c, std::ostream *os)
{
    *os << c.name;
}

class NoDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoDisplay, ProgramPrintsWhyAndEndsWithStatusOne)
{
    const NoDisplayCase &c = GetParam();
    ProgramDir dir;
    Process zevrindo = dir.start({}, {{"DISPLAY", c.display}});
    EXPECT_EQ(zevrindo.wait(15000), 1);
    EXPECT_EQ(zevrindo.stdoutText(),
              std::string("Get a real OS!\nZevrindo needs OS/2 2.x and up.\n") + c.lastLine);
    EXPECT_FALSE(dir.hasIni());
}

INSTANTIATE_TEST_SUITE_P(Displays, NoDisplay, ::testing::ValuesIn(noDisplayCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
