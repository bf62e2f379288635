// Another window manager from Debian's packages on the test display, started by the test with
// a configuration of its own in a home of its own, and what the tests know of each manager.
#pragma once

#include "wm_session.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace wm_test {

// What a manager does that the tests depend on.
struct ManagerTraits {
    const char* name;
    // Whether it lets a program's frame be moved off the screen by a configure request (a pager
    // that pages by moving needs it): openbox keeps a part of every window on the screen, i3
    // refuses a place on no output.
    bool movesOffScreen;
    // Whether it takes the WM_S0 selection (ICCCM 2.8) once it manages the screen.
    bool ownsWmS0;
    // Whether it takes _NET_WM_STATE_SKIP_TASKBAR and _SKIP_PAGER only as a window is mapped
    // (fvwm3 turns down the EWMH client messages for them).
    bool skipStatesAtMapOnly;
};

inline constexpr ManagerTraits kManagers[] = {
    {"openbox", false, true, false},
    {"fluxbox", true, false, false},
    {"i3", false, true, false},
    {"fvwm3", true, true, true},
};

inline const ManagerTraits& traitsOf(const std::string& name)
{
    for (const ManagerTraits& t : kManagers)
        if (name == t.name) return t;
    throw std::runtime_error("no traits for the window manager " + name);
}

// Which key bindings the manager has.
enum class Bindings {
    NoPagerKeys,     // its own defaults less those on Ctrl+Alt+arrows, which the pager's hotkeys use
    ManagerDefaults, // as installed (openbox and fluxbox switch their workspaces with Ctrl+Alt+arrows)
};

// The manager, started with a configuration of the test's own in a home of its own.
class Manager {
public:
    explicit Manager(const std::string& name, Bindings bindings = Bindings::NoPagerKeys) : name_(name)
    {
        char pattern[] = "/tmp/wm-beside-XXXXXX";
        home_ = mkdtemp(pattern);
        std::vector<std::string> argv;
        const bool own = bindings == Bindings::NoPagerKeys;
        if (name == "openbox") {
            // Its rc.xml in the home, less the workspace keys when asked.
            if (own) {
                std::filesystem::create_directories(home_ + "/.config/openbox");
                const std::regex keys(R"re(<keybind key="C-A-(Left|Right|Up|Down)">[\s\S]*?</keybind>)re");
                write(".config/openbox/rc.xml", std::regex_replace(read("/etc/xdg/openbox/rc.xml"), keys, ""));
            }
            argv = {"openbox", "--sm-disable"};
        } else if (name == "fluxbox") {
            // fluxbox copies its default keys into a home that has none; its own copy less the
            // workspace keys when asked.
            if (own) {
                std::filesystem::create_directories(home_ + "/.fluxbox");
                const std::regex keys(R"(^Control Mod1 (Left|Right|Up|Down) .*$)", std::regex::multiline);
                write(".fluxbox/keys", std::regex_replace(read("/etc/X11/fluxbox/keys"), keys, ""));
            }
            argv = {"fluxbox"};
        } else if (name == "i3") {
            // Every window floating, as a pager needs.
            write("i3.conf", "# i3 config file (v4)\nfont pango:monospace 8\nfor_window [class=\".*\"] floating enable\n");
            argv = {"i3", "-c", home_ + "/i3.conf"};
        } else if (name == "fvwm3") {
            // fvwm honours _MOTIF_WM_HINTS only when told to.
            write("fvwm.conf", "Style * MwmDecor, MwmFunctions\n");
            argv = {"fvwm3", "-f", home_ + "/fvwm.conf"};
        }
        process_.emplace(Process::start(argv, {{"HOME", home_}, {"XDG_CONFIG_HOME", home_ + "/.config"}}));
    }
    ~Manager()
    {
        process_.reset();
        std::error_code ec;
        std::filesystem::remove_all(home_, ec);
    }
    // True once the manager owns the WM_S0 selection, announced itself (EWMH check window) and
    // manages windows: a probe program (an xclock) gets its WM_STATE. A manager announces itself
    // before its event loop runs, and openbox leaves a window that is mapped while it still
    // starts unmanaged for good (it then sits idle, as if it managed nothing): a probe that gets
    // no WM_STATE for a while is replaced by a new one.
    bool waitRunning(Client& client)
    {
        const bool announced = waitUntil([&] {
            auto check = client.propertyCardinals(client.root(), "_NET_SUPPORTING_WM_CHECK");
            return (!traits().ownsWmS0 || selectionOwner(client, "WM_S0") != 0) && !check.empty() &&
                   client.geometry(check[0]).has_value();
        }, kWait);
        if (!announced) return false;
        constexpr int kProbeWait = 4000;
        for (int tries = 0; tries < kWait / kProbeWait; ++tries) {
            const std::string title = "manager probe " + std::to_string(tries);
            Process probe = Process::start({"xclock", "-geometry", "40x40+10+10", "-title", title});
            if (waitUntil([&] { return findTitled(client, title) != 0; }, kProbeWait)) return true;
        }
        return false;
    }
    const std::string& name() const { return name_; }
    const ManagerTraits& traits() const { return traitsOf(name_); }
    Process& process() { return *process_; }
    // What the manager wrote, and whether it ended, for a failure's message.
    std::string report() { return (process_->running() ? "" : "(the manager ended) ") + process_->stderrText(); }

private:
    static std::string read(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void write(const std::string& file, const std::string& text) { std::ofstream(home_ + "/" + file) << text; }
    std::string name_;
    std::string home_;
    std::optional<Process> process_;
};

} // namespace wm_test
