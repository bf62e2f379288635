// Running the built Zevrindo program as a user would: a copy of the executable in a fresh
// directory of its own (the configuration file lives beside it), its boxes and its pager frame
// found on the test display, boxes answered with a click on their OK button.
#pragma once

#include "harness.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace startup_test {

// A fresh directory (below sub, when given, so the program's path grows) holding a copy of
// the built program. Removed again with everything in it.
class ProgramDir {
public:
    explicit ProgramDir(const std::string &sub = "");
    ~ProgramDir();
    ProgramDir(const ProgramDir &) = delete;
    ProgramDir &operator=(const ProgramDir &) = delete;

    const std::string &root() const { return root_; } // the temporary directory
    const std::string &dir() const { return dir_; }   // where the program is
    std::string exe() const { return dir_ + "/Zevrindo"; }
    std::string ini() const { return dir_ + "/ZEVRINDO.INI"; }

    void writeIni(const std::string &text) const;
    std::string readIni() const; // "" when there is none
    bool hasIni() const;
    // Puts the built module <name>.so beside the program as its hook library.
    void useHooks(const std::string &module) const;
    // A hook library file beside the program that cannot be loaded: the program cannot
    // bind its hooks, whatever else the system holds.
    void blockHooks() const;
    // Lets every user into the directory and read the program; write permission as given.
    void openTo(bool writable) const;

    // Starts the program from its full path in cwd (default: the directory), with args.
    pmx::testing::Process start(const std::vector<std::string> &args = {},
                                const pmx::testing::EnvOverrides &env = {}) const;

private:
    std::string root_;
    std::string dir_;
};

// Starts the session's desktop window (pmdesktop, titled "Desktop", the WPS stand-in) once
// for the test binary and waits until it is shown.
void ensureDesktop();

// The configuration lines for the settings given as "Key=value" lines (LF), with CR LF ends.
std::string iniText(const std::string &lines);

// A viewable window of any depth named text, or 0 after timeoutMs.
uint32_t waitForText(pmx::testing::Client &client, const std::string &text, int timeoutMs = 15000);

// The top-level ancestor (child of the root) of win.
uint32_t topLevelOf(pmx::testing::Client &client, uint32_t win);

// Descendants of win named name, in tree order.
std::vector<uint32_t> descendantsNamed(pmx::testing::Client &client, uint32_t win, const std::string &name);

// Top-level windows named name, mapped or not, topmost first.
std::vector<uint32_t> topLevelsNamed(pmx::testing::Client &client, const std::string &name);

// Waits for the box showing text, clicks the OK button of that box, and waits until it has
// gone. False when there is no such box or it does not go.
bool answerBox(pmx::testing::Client &client, const std::string &text);

// The pager frame: the top-level window named "Zevrindo" that holds the client of class
// "Zevrindo", mapped or not; 0 when there is none within timeoutMs.
uint32_t waitForPagerFrame(pmx::testing::Client &client, int timeoutMs = 15000);

// The pager client (class "Zevrindo") inside frame, or 0.
uint32_t pagerClientOf(pmx::testing::Client &client, uint32_t frame);

} // namespace startup_test
