// Helpers of the configuration tests: a temporary directory that stands for
// the executable's directory, file access, and a fixed clock.
#pragma once

#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "config/configfile.h"

// A fresh directory for one test, removed afterwards.
class ConfigDir {
public:
    ConfigDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zevrindo-config-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
    }
    ~ConfigDir() { std::filesystem::remove_all(dir_); }
    ConfigDir(const ConfigDir &) = delete;
    ConfigDir &operator=(const ConfigDir &) = delete;

    const std::string &dir() const { return dir_; }
    std::string program() const { return dir_ + "/Zevrindo"; }
    std::string ini() const { return dir_ + "/ZEVRINDO.INI"; }

private:
    std::string dir_;
};

inline std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A numeric field and the value it must hold after text (a field name or a
// line of the file).
struct NumberCase {
    const char *text;
    SETTINGLONG SETTINGS::*member;
    LONG expected;
};

// Reads a configuration file holding bytes; returns readConfig's result.
inline int readConfigText(const std::string &bytes)
{
    ConfigDir dir;
    writeFile(dir.ini(), bytes);
    return readConfig(dir.program().c_str());
}

// The clock of the writer's header, fixed at Tue Mar  5 09:07:03 1996.
// The program's own clock, kept before any test replaces it.
inline VOID (*const systemNow)(struct tm *now) = configNow;

inline const struct tm fixedTime = [] {
    struct tm t;
    memset(&t, 0, sizeof t);
    t.tm_year = 96;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 9;
    t.tm_min = 7;
    t.tm_sec = 3;
    t.tm_wday = 2;
    return t;
}();

inline void fixedNow(struct tm *now) { *now = fixedTime; }

// Every test starts from the same program state: the screen of the tests'
// start-up, an empty sticky list, no pending flags, the fixed clock.
class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        screenCx = 1024;
        screenCy = 768;
        hwndFrame = NULLHANDLE;
        configNow = fixedNow;
        configChanged = FALSE;
        titlebarChanged = FALSE;
        Settings = SETTINGS{};
        loadDefaults();
    }
};
