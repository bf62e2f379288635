// A pager session for the integration tests: Zevrindo run from a directory of its own with
// a ZEVRINDO.INI written by the test, next to sample programs on the test display; and the
// geometry of the pager's client window as the X server reports it.
#pragma once

#include "harness.h"

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pager_test {

using pmx::testing::Client;
using pmx::testing::Geometry;
using pmx::testing::Process;
using pmx::testing::waitUntil;

// Zevrindo with its hook library, copied into a fresh directory (the program keeps its
// configuration file beside itself), started with the given configuration lines.
class PagerProgram {
public:
    explicit PagerProgram(const std::vector<std::string>& ini)
    {
        char pattern[] = "/tmp/zevrindo-test-XXXXXX";
        dir_ = mkdtemp(pattern);
        const std::filesystem::path bin = std::filesystem::path(pmx::testing::programPath("Zevrindo")).parent_path();
        for (const char* file : {"Zevrindo", "zevrindo.so"})
            std::filesystem::copy_file(bin / file, dir_ + "/" + file);
        std::ofstream out(dir_ + "/ZEVRINDO.INI", std::ios::binary);
        for (const std::string& line : ini)
            out << line << "\r\n";
        out.close();
        process_.emplace(Process::start({dir_ + "/Zevrindo"}, {{"LD_LIBRARY_PATH", bin.string()}}));
    }
    ~PagerProgram()
    {
        process_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    Process& process() { return *process_; }
    // The directory the program runs from, where it keeps ZEVRINDO.INI.
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
    std::optional<Process> process_;
};

// The configuration of the fixed scene: a 3 by 3 grid seen from the top-left desk, a pager
// frame whose client is 150 by 120 (the worked example of the layout), distinct colours,
// no titles, nothing that moves by itself.
inline std::vector<std::string> sceneConfig(std::vector<std::string> extra = {})
{
    std::vector<std::string> ini = {
        "X-Desktops=3", "Y-Desktops=3", "X-Start=1", "Y-Start=3",
        "Pager_X=700", "Pager_Y=500", "Pager_X_Size=158", "Pager_Y_Size=148",
        "ColorNormal=Dark Blue", "ColorCurrent=Blue", "ColorDivider=Pale Gray",
        "ColorNormalApp=Yellow", "ColorCurrentApp=Green", "ColorAppBorder=Red",
        "ShowWindows=1", "ShowWindowText=0", "HoldWPS=1", "WPSName=Desktop",
        "PanAtTop=0", "PanAtBottom=0", "PanAtLeft=0", "PanAtRight=0", "SwitchToFocus=0",
        "Float=0", "Flash=0", "WrapAround=0", "RecoverOnShutdown=0", "ClickActivate=1",
        "Hotkey-CONTROL=1", "Hotkey-SHIFT=0", "Hotkey-ALT=1", "ReturnKeystrokes=1",
        "Sticky=Sticky",
    };
    ini.insert(ini.end(), extra.begin(), extra.end());
    return ini;
}

// A window's rectangle in PM terms (lower-left corner, y up).
struct PmRect {
    int x = 0, y = 0, cx = 0, cy = 0;
    bool operator==(const PmRect&) const = default;
};

inline std::optional<PmRect> pmRect(Client& client, uint32_t win)
{
    auto g = client.geometry(win);
    if (!g)
        return std::nullopt;
    return PmRect{g->x, g->pmY(), g->width, g->height};
}

// The client window of the pager frame (the child with id FID_CLIENT); 0 when it has none yet.
inline uint32_t clientOf(Client& client, uint32_t frame)
{
    xcb_connection_t* c = client.connection();
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, frame), nullptr);
    if (!tree)
        return 0;
    uint32_t found = 0;
    xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
        // A PM window publishes { flags, pid, tid, style, id, owner }: the client has id FID_CLIENT.
        std::vector<uint32_t> info = client.propertyCardinals(children[i], "_PMX_INFO");
        if (info.size() > 4 && info[4] == 0x8008)
            found = children[i];
    }
    free(tree);
    return found;
}

// The client of the pager frame once it has the scene's size of 150 by 120; 0 on timeout.
inline uint32_t sceneClient(Client& client, uint32_t frame)
{
    uint32_t found = 0;
    waitUntil([&] {
        found = clientOf(client, frame);
        auto g = found ? client.geometry(found) : std::nullopt;
        return g && g->width == 150 && g->height == 120;
    });
    return found;
}

// True when the X input focus is win or one of its descendants.
inline bool focusIn(Client& client, uint32_t win)
{
    xcb_connection_t* c = client.connection();
    xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    if (!focus)
        return false;
    uint32_t w = focus->focus;
    free(focus);
    while (w != 0 && w != client.root()) {
        if (w == win)
            return true;
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        if (!tree)
            return false;
        w = tree->parent;
        free(tree);
    }
    return false;
}

// The pager's client as seen on the screen: reads pixels in pager coordinates (origin at
// its lower-left corner, y up).
class PagerView {
public:
    PagerView(Client& client, uint32_t clientWindow) : client_(client), window_(clientWindow) {}
    std::optional<Geometry> geometry() { return client_.geometry(window_); }
    // The colour at pager point (px, py), or 0xFF000000 when the client is gone.
    uint32_t pixel(int px, int py)
    {
        auto g = geometry();
        if (!g)
            return 0xFF000000u;
        return client_.pixel(g->x + px, g->y + g->height - 1 - py);
    }
    // The root position of pager point (px, py).
    std::pair<int, int> rootPoint(int px, int py)
    {
        auto g = geometry();
        return {g->x + px, g->y + g->height - 1 - py};
    }

private:
    Client& client_;
    uint32_t window_;
};

// A pmsample frame window: "ready <frame> <client>" once shown.
struct Sample {
    Process process;
    uint32_t frame = 0;
};

inline Sample startSample(const std::string& title, int x, int y, int cx, int cy,
                          std::vector<std::string> extra = {})
{
    std::vector<std::string> argv = {pmx::testing::programPath("pmsample"), title, "--pos",
                                     std::to_string(x), std::to_string(y), std::to_string(cx),
                                     std::to_string(cy)};
    argv.insert(argv.end(), extra.begin(), extra.end());
    Sample s{Process::start(argv)};
    waitUntil([&] { return s.process.stdoutText().rfind("ready ", 0) == 0 || !s.process.running(); });
    const std::string out = s.process.stdoutText();
    if (out.rfind("ready ", 0) == 0)
        s.frame = static_cast<uint32_t>(std::strtoul(out.c_str() + 6, nullptr, 10));
    return s;
}

// The PM windows of the fixed scene: the held WPS window (a frame with a window-list entry
// titled as WPSName), a window on the top-left desk, one on the desk to its right, and a
// sticky one.
struct SceneWindows {
    std::optional<Sample> desktop, alpha, beta, sticky;
    bool start()
    {
        desktop.emplace(startSample("Desktop", 450, 600, 150, 100));
        alpha.emplace(startSample("Alpha", 100, 200, 300, 200));
        beta.emplace(startSample("Beta", 1124, 300, 200, 100));
        sticky.emplace(startSample("Sticky Note", 600, 50, 200, 100));
        return desktop->frame && alpha->frame && beta->frame && sticky->frame;
    }
};

// An X program that is no PM program: an xterm without border, titled title.
struct XProgram {
    std::optional<Process> process;
    uint32_t window = 0;
};

inline XProgram startXterm(Client& client, const std::string& title, const std::string& geometry)
{
    XProgram x;
    x.process.emplace(Process::start({"xterm", "-bw", "0", "-T", title, "-geometry", geometry}));
    // The top-level window that holds it: the PM frame its window manager gave it when the
    // desktop manages the display (its title is the xterm's), else the xterm itself.
    uint32_t w = client.waitForWindow(title);
    for (int depth = 0; w && depth < 16; ++depth) {
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(client.connection(), xcb_query_tree(client.connection(), w), nullptr);
        if (!tree)
            break;
        const uint32_t parent = tree->parent;
        free(tree);
        if (parent == client.root())
            break;
        w = parent;
    }
    x.window = w;
    return x;
}

// The children of the root, bottom of the stack first.
inline std::vector<uint32_t> rootStack(Client& client)
{
    xcb_connection_t* c = client.connection();
    std::vector<uint32_t> out;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, client.root()), nullptr);
    if (!tree)
        return out;
    xcb_window_t* children = xcb_query_tree_children(tree);
    out.assign(children, children + xcb_query_tree_children_length(tree));
    free(tree);
    return out;
}

// Chooses a command of the pager's popup menu (a right click on the pager) by its mnemonic;
// 0 closes the menu with Esc. True once the menu has gone again. A right click that comes while
// a window manager still hands the activation back from a closed dialog may open nothing: the
// menu is asked for again.
inline bool popupCommand(Client& client, PagerView& view, char mnemonic, int timeoutMs)
{
    uint32_t menu = 0;
    for (int attempt = 0; attempt < 3 && !menu; ++attempt) {
        auto [x, y] = view.rootPoint(75, 20);
        client.click(x, y, 3);
        waitUntil([&] {
            for (uint32_t w : rootStack(client))
                if (client.viewable(w) && client.propertyString(w, "_PMX_CLASS") == "#4") menu = w;
            return menu != 0;
        }, timeoutMs / 3);
    }
    if (!menu)
        return false;
    if (mnemonic)
        client.type(std::string(1, mnemonic));
    else
        client.key(XK_Escape);
    return waitUntil([&] { return !client.viewable(menu); }, timeoutMs);
}

}  // namespace pager_test
