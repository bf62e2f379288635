// dialogs_open - how long Zevrindo takes to open its settings notebook and its Window
// Information dialog with 256 tracked windows, on a private Xvfb, as a user opens them: a right
// click in the pager, the command's mnemonic, and the time from that key press until the
// dialog's frame is mapped, until a control of it shows its picture, and until the whole
// dialog's picture stops changing (settled). Prints figures; it is not a test.
//
//   dialogs_open [--times 20] [--under "strace -f -tt -o /tmp/z.strace"]
//
// --under runs Zevrindo under the given command (a tracer or profiler).
//
// The 256 windows are one pmmany process with 255 frames spread over the 3 by 3 desks, and the
// pager itself. Each dialog is closed again with Esc before the next opening. While the dialog
// opens, the bench asks the X server as little as it can: the frame is seen mapped through
// events on a connection of its own, the control is looked up one tree level at a time in the
// dialog alone, and pictures are read in one request each. (A walk of the whole window tree,
// 256 frames with their controls, costs the single-threaded server longer than the opening
// itself, and the pager's requests wait behind it.)
#include "harness.h"

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using pmx::testing::Client;
using pmx::testing::Geometry;
using pmx::testing::Process;
using pmx::testing::waitUntil;
using pmx::testing::XServer;
using Clock = std::chrono::steady_clock;

namespace {

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Sees the root's children being mapped, on a connection of its own, so that finding the
// dialog costs the X server nothing while the pager is opening it (a walk of the whole tree of
// 256 frames and their controls takes longer than the opening itself).
class MapWatch {
public:
    explicit MapWatch(const std::string &display)
    {
        conn_ = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(conn_)) return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(conn_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_aux_sync();
    }
    ~MapWatch() { xcb_disconnect(conn_); }
    MapWatch(const MapWatch &) = delete;
    MapWatch &operator=(const MapWatch &) = delete;

    bool ok() const { return !xcb_connection_has_error(conn_); }

    // Forgets the windows mapped so far.
    void reset()
    {
        xcb_aux_sync();
        while (xcb_generic_event_t *e = xcb_poll_for_event(conn_)) free(e);
        mapped_.clear();
    }

    // A root child mapped since reset() whose WM_NAME is title; waits up to waitMs for
    // further windows to be mapped; 0 when none.
    uint32_t mapped(const std::string &title, int waitMs)
    {
        pollfd fd = {xcb_get_file_descriptor(conn_), POLLIN, 0};
        for (bool waited = false;; waited = true) {
            while (xcb_generic_event_t *e = xcb_poll_for_event(conn_)) {
                if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY)
                    mapped_.push_back(reinterpret_cast<xcb_map_notify_event_t *>(e)->window);
                free(e);
            }
            for (uint32_t w : mapped_)
                if (name(w) == title) return w;
            if (waited || ::poll(&fd, 1, waitMs) <= 0) return 0;
        }
    }

private:
    void xcb_aux_sync() { free(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr)); }

    std::string name(uint32_t w)
    {
        xcb_get_property_reply_t *r = xcb_get_property_reply(
            conn_, xcb_get_property(conn_, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
        std::string text = r ? std::string(static_cast<const char *>(xcb_get_property_value(r)),
                                           xcb_get_property_value_length(r))
                             : std::string();
        free(r);
        return text;
    }

    xcb_connection_t *conn_ = nullptr;
    uint32_t root_ = 0;
    std::vector<uint32_t> mapped_;
};

// The viewable descendant of top with PM window id id, 0 if none. One level of the tree at a
// time, its requests sent together.
uint32_t findControl(Client &client, uint32_t top, uint32_t id)
{
    xcb_connection_t *c = client.connection();
    const xcb_atom_t info = client.atom("_PMX_INFO");
    std::vector<uint32_t> level = {top};
    while (!level.empty()) {
        std::vector<xcb_query_tree_cookie_t> trees;
        for (uint32_t w : level) trees.push_back(xcb_query_tree(c, w));
        std::vector<uint32_t> children;
        for (xcb_query_tree_cookie_t cookie : trees) {
            xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, cookie, nullptr);
            if (!tree) continue;
            children.insert(children.end(), xcb_query_tree_children(tree),
                            xcb_query_tree_children(tree) + xcb_query_tree_children_length(tree));
            free(tree);
        }
        std::vector<xcb_get_window_attributes_cookie_t> attrs;
        std::vector<xcb_get_property_cookie_t> props;
        for (uint32_t w : children) {
            attrs.push_back(xcb_get_window_attributes(c, w));
            props.push_back(xcb_get_property(c, 0, w, info, XCB_GET_PROPERTY_TYPE_ANY, 0, 8));
        }
        level.clear();
        uint32_t found = 0;
        for (size_t i = 0; i < children.size(); ++i) {
            xcb_get_window_attributes_reply_t *a = xcb_get_window_attributes_reply(c, attrs[i], nullptr);
            xcb_get_property_reply_t *p = xcb_get_property_reply(c, props[i], nullptr);
            const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
            if (viewable && p && p->format == 32 && xcb_get_property_value_length(p) > 4 * 4 &&
                static_cast<const uint32_t *>(xcb_get_property_value(p))[4] == id && !found)
                found = children[i];
            if (viewable) level.push_back(children[i]);
            free(a);
            free(p);
        }
        if (found) return found;
    }
    return 0;
}

// True when the window shows more than one colour (something is drawn in it): its pixel at
// (1, 1) against eight along its middle row, read in one round trip.
bool drawn(Client &client, const Geometry &g)
{
    if (g.width < 2 || g.height < 2) return false;
    xcb_connection_t *c = client.connection();
    auto corner = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, client.root(), g.x + 1, g.y + 1, 1, 1, ~0u);
    auto row = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, client.root(), g.x, g.y + g.height / 2, g.width, 1, ~0u);
    xcb_get_image_reply_t *a = xcb_get_image_reply(c, corner, nullptr);
    xcb_get_image_reply_t *b = xcb_get_image_reply(c, row, nullptr);
    bool differs = false;
    if (a && b) {
        const int bytes = xcb_get_image_data_length(a);
        const uint8_t *first = xcb_get_image_data(a), *line = xcb_get_image_data(b);
        for (int i = 1; i < 8 && bytes > 0; ++i) {
            const int at = g.width * i / 8 * bytes;
            if (at + bytes <= xcb_get_image_data_length(b) && std::memcmp(first, line + at, bytes) != 0)
                differs = true;
        }
    }
    free(a);
    free(b);
    return differs;
}

// The picture of the rectangle g as the X server holds it; empty when it cannot be read.
std::vector<uint8_t> picture(Client &client, const Geometry &g)
{
    xcb_connection_t *c = client.connection();
    xcb_get_image_reply_t *r = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, client.root(), g.x, g.y, g.width, g.height, ~0u), nullptr);
    std::vector<uint8_t> bytes;
    if (r) bytes.assign(xcb_get_image_data(r), xcb_get_image_data(r) + xcb_get_image_data_length(r));
    free(r);
    return bytes;
}

// When the picture of the dialog win last changed (ms since t0), watched from drawnAt until
// it has stayed the same for 300 ms; drawnAt when it did not change.
double settled(Client &client, uint32_t win, Clock::time_point t0, double drawnAt)
{
    const std::optional<Geometry> g = client.geometry(win);
    if (!g) return drawnAt;
    std::vector<uint8_t> last = picture(client, *g);
    double changedAt = drawnAt;
    auto quiet = Clock::now();
    while (msSince(quiet) < 300) {
        std::vector<uint8_t> now = picture(client, *g);
        if (now != last) {
            changedAt = msSince(t0);
            quiet = Clock::now();
            last.swap(now);
        }
    }
    return changedAt;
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

// "median 41.2  90th 55.0  best 30.1  first 60.3" of ms, taken in order.
std::string summary(const std::vector<double> &ms)
{
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    char text[128];
    std::snprintf(text, sizeof text, "median %5.1f  90th %5.1f  best %5.1f  first %5.1f", sorted[sorted.size() / 2],
                  sorted[std::min(sorted.size() - 1, sorted.size() * 9 / 10)], sorted.front(), ms.front());
    return text;
}

// "strace -f -o x" into its words.
std::vector<std::string> words(const std::string &text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

}  // namespace

int main(int argc, char **argv)
{
    int times = 20;
    std::vector<std::string> under;
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--times")) times = std::max(1, std::atoi(argv[i + 1]));
        if (!std::strcmp(argv[i], "--under")) under = words(argv[i + 1]);
    }
    XServer server;
    const pmx::testing::EnvOverrides env = {{"DISPLAY", server.display()}};
    Client client(server.display());
    MapWatch watch(server.display());
    if (!watch.ok()) {
        std::fprintf(stderr, "cannot connect to %s\n", server.display().c_str());
        return 1;
    }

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
        std::vector<std::string> command = under;
        command.push_back(dir + "/Zevrindo");
        Process pager = Process::start(command, {{"DISPLAY", server.display()}, {"LD_LIBRARY_PATH", bin.string()}});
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
                    "(ms from the key press that chooses the command until the dialog's frame is mapped, until\n"
                    "a control of it shows its picture, and until the dialog's picture last changed):\n",
                    times);
        for (const Dialog &d : dialogs) {
            std::vector<double> mappedMs, drawnMs, settledMs;
            for (int i = 0; i < times; ++i) {
                client.click(px, py, 3);
                if (!waitUntil([&] { return openMenu(client) != 0; }, 20000)) {
                    std::fprintf(stderr, "the popup menu did not open\n");
                    status = 1;
                    break;
                }
                watch.reset();
                const auto t0 = Clock::now();
                client.type(std::string(1, d.mnemonic));
                uint32_t win = 0, control = 0;
                std::optional<Geometry> place;
                double mappedAt = 0;
                const bool ok = waitUntil([&] {
                    if (!win && (win = watch.mapped(d.title, 1))) mappedAt = msSince(t0);
                    if (win && !control && (control = findControl(client, win, d.control)))
                        place = client.geometry(control);
                    return place && drawn(client, *place);
                }, 20000, 0);
                const double drawnAt = msSince(t0);
                if (!ok) {
                    std::fprintf(stderr, "%s did not open\n", d.name);
                    status = 1;
                    break;
                }
                const double settledAt = settled(client, win, t0, drawnAt);
                mappedMs.push_back(mappedAt);
                drawnMs.push_back(drawnAt);
                settledMs.push_back(settledAt);
                client.key(XK_Escape);
                waitUntil([&] { return !client.viewable(win); }, 20000);
            }
            if (drawnMs.empty()) continue;
            std::printf("  %s\n    mapped   %s\n    drawn    %s\n    settled  %s\n", d.name,
                        summary(mappedMs).c_str(), summary(drawnMs).c_str(), summary(settledMs).c_str());
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return status;
}
