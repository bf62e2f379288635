// sample.h - the sample programs as processes of their own, and PM lookups from the test process.
#pragma once

#define INCL_WIN
#include <os2.h>

#include "harness.h"

#include <sstream>
#include <string>
#include <vector>

namespace frametest {

// The test process's own anchor block (its PM calls query other processes' windows).
inline HAB pm()
{
    static HAB hab = WinInitialize(0);
    return hab;
}

struct Sample {
    pmx::testing::Process process;
    HWND frame = 0;
    HWND client = 0;
};

// Starts a program that prints "ready <frame> [<client>]" once its window is shown.
inline Sample startProgram(const std::string &program, const std::vector<std::string> &args)
{
    std::vector<std::string> argv{pmx::testing::programPath(program)};
    argv.insert(argv.end(), args.begin(), args.end());
    Sample s{pmx::testing::Process::start(argv)};
    EXPECT_TRUE(pmx::testing::waitUntil([&] { return s.process.stdoutText().find("ready") != std::string::npos; }))
        << s.process.stderrText();
    std::istringstream in(s.process.stdoutText());
    std::string word;
    in >> word >> s.frame >> s.client;
    return s;
}

inline Sample startSample(const std::vector<std::string> &args) { return startProgram("pmsample", args); }

inline std::string textOf(HWND hwnd)
{
    char text[256] = "";
    WinQueryWindowText(hwnd, sizeof text, text);
    return text;
}

inline std::string classOf(HWND hwnd)
{
    char name[64] = "";
    WinQueryClassName(hwnd, sizeof name, name);
    return name;
}

// The desktop's children as WinBeginEnumWindows lists them, top first.
inline std::vector<HWND> desktopChildren()
{
    std::vector<HWND> out;
    HENUM henum = WinBeginEnumWindows(HWND_DESKTOP);
    for (HWND h; (h = WinGetNextWindow(henum)) != NULLHANDLE;) out.push_back(h);
    WinEndEnumWindows(henum);
    return out;
}

// The first desktop child with this text (and class, when given), 0 if none.
inline HWND findTopLevel(const std::string &text, const std::string &cls = "")
{
    for (HWND h : desktopChildren())
        if (textOf(h) == text && (cls.empty() || classOf(h) == cls)) return h;
    return 0;
}

} // namespace frametest
