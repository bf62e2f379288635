// pmxrc_test.cpp - pmxrc as a process on bad input: exit status and a message with file:line.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Starts pmxrc as a child process on small resource scripts and checks its exit status, its stderr
// text and the files it writes. The fixture makes a temporary directory before a test and removes
// it afterwards; outputs and captured stderr go there, so it must exist before runPmxrc is called.
// The tests expect status 0 for good input, 1 for an error in the input and 2 for a bad command
// line.
extern char **environ;
namespace fs = std::filesystem;

namespace {

struct Outcome {
    // Stays -1 when the process can't be started and is -1 when a signal ends it, so neither
    // passes for an exit code.
    int status = -1;
    std::string err;
};

// Runs pmxrc with the arguments, stderr captured to a file.
Outcome runPmxrc(const std::vector<std::string> &args, const fs::path &dir)
{
    std::vector<std::string> argv{PMXRC_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char *> cargv;
    // The pointers are taken once argv has its final size, because a later insertion could move
    // the strings and leave them dangling.
    for (std::string &a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    fs::path errFile = dir / "stderr.txt";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The child opens the file as its descriptor 2. O_TRUNC drops the text of the run before, so a
    // case can't match an earlier case's message.
    posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    Outcome r;
    if (posix_spawn(&pid, PMXRC_PATH, &fa, nullptr, cargv.data(), environ) == 0) {
        int ws = 0;
        // The stderr file is complete, and can be read below, once the child has ended.
        waitpid(pid, &ws, 0);
        r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
    }
    posix_spawn_file_actions_destroy(&fa);
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    r.err = ss.str();
    return r;
}

void writeFile(const fs::path &p, const std::string &text)
{
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // pmxrc starts.
    std::ofstream(p, std::ios::binary) << text;
}

class PmxrcProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time out of each other's
        // directory.
        dir_ = fs::temp_directory_path() / ("pmxrc_test_" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

} // namespace

TEST_F(PmxrcProcess, BadInputNamesFileAndLine)
{
    struct Case {
        const char *name;
        const char *rc;
        const char *header; // written as bad.h when not null
        const char *message; // expected in stderr, after the file name
    };
    const Case cases[] = {
        {"unknown name", "#include <os2.h>\nMENU 1\nBEGIN\n  MENUITEM \"~Open\", IDM_NOPE\nEND\n", nullptr,
         "bad.rc:4: error: unknown name 'IDM_NOPE'"},
        {"misspelt style", "DLGTEMPLATE 1\nBEGIN\n DIALOG \"\", 1, 0, 0, 9, 9\n BEGIN\n"
                           "  LTEXT \"a\", 2, 0, 0, 9, 9, WS_VISIBL\n END\nEND\n",
         nullptr, "bad.rc:5: error: unknown name 'WS_VISIBL'"},
        {"missing comma", "MENU 1\nBEGIN\n  MENUITEM \"~Open\" 5\nEND\n", nullptr,
         "bad.rc:3: error: expected ',' after the menu text, found 5"},
        {"missing END", "STRINGTABLE\nBEGIN\n  1 \"one\"\n", nullptr, "bad.rc:3: error: missing END of STRINGTABLE begun at line 1"},
        {"unknown statement", "\nACCELTABLE 1\n", nullptr, "bad.rc:2: error: unknown statement 'ACCELTABLE'"},
        {"unknown control", "DLGTEMPLATE 1\nBEGIN\n DIALOG \"\", 1, 0, 0, 9, 9\n BEGIN\n  BUTTON \"a\", 2\n END\nEND\n",
         nullptr, "bad.rc:5: error: unknown control statement 'BUTTON'"},
        {"unterminated string", "STRINGTABLE\nBEGIN\n  1 \"one\nEND\n", nullptr, "bad.rc:3: error: unterminated string"},
        {"duplicate id", "STRINGTABLE\nBEGIN\n  7 \"a\"\n  7 \"b\"\nEND\n", nullptr,
         "bad.rc:4: error: duplicate string id 7 (first defined at "},
        {"class not a WC_ value", "DLGTEMPLATE 1\nBEGIN\n DIALOG \"\", 1, 0, 0, 9, 9\n BEGIN\n"
                                  "  CONTROL \"\", 2, 0, 0, 9, 9, 5, 0\n END\nEND\n",
         nullptr, "bad.rc:5: error: control class must be a WC_* value or a quoted class name"},
        {"division by zero", "#define N 0\nSTRINGTABLE\nBEGIN\n  (4 / N) \"x\"\nEND\n", nullptr,
         "bad.rc:4: error: division by zero"},
        {"missing icon file", "ICON 1 \"nope.png\"\n", nullptr, "bad.rc:1: error: cannot find icon file 'nope.png'"},
        {"broken icon file", "ICON 1 \"bad.h\"\n", "not a png", "bad.rc:1: error: cannot read icon '"},
        {"missing header", "#include \"nope.h\"\n", nullptr, "bad.rc:1: error: cannot find include file 'nope.h'"},
        {"error in a header", "#include \"bad.h\"\n", "#define A 1\n#if A\n#error stop here\n#endif\n",
         "bad.h:3: error: #error stop here"},
        {"unbalanced #if", "#include \"bad.h\"\n", "#ifdef X\n", "bad.h:1: error: #if without #endif at the end of the file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fs::path rc = dir_ / "bad.rc", out = dir_ / "out.cpp";
        fs::remove(out);
        writeFile(rc, c.rc);
        // Without a header, the bad.h of an earlier case stays in the directory; the cases with a
        // null header don't refer to it.
        if (c.header) writeFile(dir_ / "bad.h", c.header);
        Outcome r = runPmxrc({"--os2h", OS2H_PATH, "-o", out.string(), rc.string()}, dir_);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(out)) << "no output is written on an error";
    }
}

TEST_F(PmxrcProcess, GoodInputWritesTablesAndDependencies)
{
    fs::path out = dir_ / "out.cpp", dep = dir_ / "out.d";
    fs::path rc = fs::path(FIXTURE_DIR) / "fixture.rc";
    Outcome r = runPmxrc({"--os2h", OS2H_PATH, "--symbol", "fixture_table", "--depfile", dep.string(), "-o",
                      out.string(), rc.string()},
                     dir_);
    // Fatal, because the checks below read files that exist only after a successful run.
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(out);
    std::stringstream code;
    code << in.rdbuf();
    EXPECT_NE(code.str().find("extern \"C\" const pmx::res::ResourceTable fixture_table"), std::string::npos);
    std::ifstream din(dep);
    std::stringstream deps;
    deps << din.rdbuf();
    for (const char *f : {"fixture.rc", "fixture.h", "fixture.png", "os2.h"})
        EXPECT_NE(deps.str().find(f), std::string::npos) << f << " missing from\n" << deps.str();
}

TEST_F(PmxrcProcess, BadCommandLine)
{
    // The option lacks its value, so pmxrc stops at the command line with status 2.
    Outcome r = runPmxrc({"-o"}, dir_);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("usage: pmxrc"), std::string::npos) << r.err;
}
