// dialogs_open - how long Zevrindo takes to open its settings notebook and its Window
// Information dialog with 256 tracked windows, on a private Xvfb, as a user opens them: a right
// click in the pager, the command's mnemonic, and the time from that key press until the
// dialog is on the screen with its first control drawn. Prints figures; it is not a test.
//
//   dialogs_open [--times 10]
//
// The 256 windows are one pmmany process with 255 frames spread over the 3 by 3 desks, and the
// pager itself. Each dialog is closed again with Esc before the next opening.
#include "harness.h"

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using pmx::testing::Client;
using pmx::testing::Process;
using pmx::testing::waitUntil;
using pmx::testing::XServer;
using Clock = std::chrono::steady_clock;

namespace {

// The viewable descendant of top with PM window id id, 0 if none.
uint32_t findControl(Client &client, uint32_t top, uint32_t id)
{
    xcb_connection_t *c = client.connection();
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr);
    if (!tree) return 0;
    std::vector<uint32_t> children(xcb_query_tree_children(tree),
                                   xcb_query_tree_children(tree) + xcb_query_tree_children_length(tree));
    free(tree);
    for (uint32_t w : children) {
        if (!client.viewable(w)) continue;
        std::vector<uint32_t> info = client.propertyCardinals(w, "_PMX_INFO");
        if (info.size() > 4 && info[4] == id) return w;
        if (uint32_t found = findControl(client, w, id)) return found;
    }
    return 0;
}

// True when the window shows more than one colour (something is drawn in it).
bool drawn(Client &client, uint32_t win)
{
    auto g = client.geometry(win);
    if (!g || g->width < 2 || g->height < 2) return false;
    const uint32_t first = client.pixel(g->x + 1, g->y + 1);
    for (int i = 1; i < 8; ++i)
        if (client.pixel(g->x + g->width * i / 8, g->y + g->height / 2) != first) return true;
    return false;
}

// An open menu: a viewable top-level window of the PM menu class; 0 if none.
uint32_t openMenu(Client &client)
{
    xcb_connection_t *c = client.connection();
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, client.root()), nullptr);
    if (!tree) return 0;
    uint32_t found = 0;
    xcb_window_t *children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i)
        if (client.viewable(children[i]) && client.propertyString(children[i], "_PMX_CLASS") == "#4")
            found = children[i];
    free(tree);
    return found;
}

struct Dialog {
    const char *name;
    char mnemonic;
    const char *title;
    uint32_t control;  // a control that is drawn once the dialog is ready
};

}  // namespace

int main(int argc, char **argv)
{
    int times = 10;
    for (int i = 1; i + 1 < argc; ++i)
        if (!std::strcmp(argv[i], "--times")) times = std::max(1, std::atoi(argv[i + 1]));
    XServer server;
    const pmx::testing::EnvOverrides env = {{"DISPLAY", server.display()}};
    Client client(server.display());

    Process many = Process::start({pmx::testing::programPath("pmmany"), "255"}, env);
    if (!waitUntil([&] { return many.stdoutText().rfind("ready", 0) == 0; }, 120000)) {
        std::fprintf(stderr, "pmmany did not start: %s\n", many.stderrText().c_str());
        return 1;
    }
    char pattern[] = "/tmp/zevrindo-bench-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const fs::path bin = fs::path(pmx::testing::programPath("Zevrindo")).parent_path();
    for (const char *file : {"Zevrindo", "zevrindo.so"}) fs::copy_file(bin / file, dir + "/" + file);
    std::ofstream(dir + "/ZEVRINDO.INI", std::ios::binary)
        << "HoldWPS=0\r\nPager_X=700\r\nPager_Y=500\r\nPager_X_Size=158\r\nPager_Y_Size=148\r\n";
    int status = 0;
    {
        Process pager = Process::start({dir + "/Zevrindo"}, {{"DISPLAY", server.display()},
                                                            {"LD_LIBRARY_PATH", bin.string()}});
        const uint32_t frame = client.waitForWindow("Zevrindo", 20000);
        if (!frame) {
            std::fprintf(stderr, "no pager: %s\n", pager.stderrText().c_str());
            return 1;
        }
        auto g = client.geometry(frame);
        const int px = g->x + g->width / 2, py = g->y + g->height - 20;
        const Dialog dialogs[] = {{"settings notebook", 'c', "Zevrindo Settings", 302},
                                  {"Window Information, 256 windows", 'w', "Window Information", 253}};
        std::printf("Opening a dialog from the pager's popup menu with 256 tracked windows, %d times\n"
                    "(ms, from the key press that chooses the command until the dialog is drawn):\n",
                    times);
        for (const Dialog &d : dialogs) {
            std::vector<double> ms;
            for (int i = 0; i < times; ++i) {
                client.click(px, py, 3);
                if (!waitUntil([&] { return openMenu(client) != 0; }, 20000)) {
                    std::fprintf(stderr, "the popup menu did not open\n");
                    status = 1;
                    break;
                }
                const auto t0 = Clock::now();
                client.type(std::string(1, d.mnemonic));
                uint32_t win = 0, control = 0;
                const bool ok = waitUntil([&] {
                    if (!win) win = client.waitForWindow(d.title, 1);
                    if (win && !control) control = findControl(client, win, d.control);
                    return control && drawn(client, control);
                }, 20000, 1);
                const auto t1 = Clock::now();
                if (!ok) {
                    std::fprintf(stderr, "%s did not open\n", d.name);
                    status = 1;
                    break;
                }
                ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                client.key(XK_Escape);
                waitUntil([&] { return !client.viewable(win); }, 20000);
            }
            if (ms.empty()) continue;
            std::vector<double> sorted = ms;
            std::sort(sorted.begin(), sorted.end());
            std::printf("  %-32s median %.1f  best %.1f  first %.1f\n", d.name, sorted[sorted.size() / 2],
                        sorted.front(), ms.front());
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return status;
}
