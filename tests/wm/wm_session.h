// What the window-manager tests share: starting the desktop and X programs on the test display,
// and reading the window tree and the ICCCM/EWMH properties as another client sees them.
#pragma once

#include "harness.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace wm_test {

using pmx::testing::Client;
using pmx::testing::Geometry;
using pmx::testing::Process;
using pmx::testing::programPath;
using pmx::testing::waitUntil;

constexpr int kWait = 20000; // the machine is shared: generous

// A program that prints "ready <window> ..." on its first line once its window is shown.
struct Ready {
    std::optional<Process> process;
    uint32_t window = 0;
    std::string line;
};

inline Ready startReady(std::vector<std::string> argv, pmx::testing::EnvOverrides env = {})
{
    Ready r;
    r.process.emplace(Process::start(std::move(argv), std::move(env)));
    waitUntil([&] { return r.process->stdoutText().find('\n') != std::string::npos || !r.process->running(); },
              kWait);
    r.line = r.process->stdoutText();
    r.line = r.line.substr(0, r.line.find('\n'));
    if (r.line.rfind("ready ", 0) == 0) r.window = static_cast<uint32_t>(std::strtoul(r.line.c_str() + 6, nullptr, 10));
    return r;
}

// The desktop program: the display's window manager when no other one runs.
inline Ready startDesktop(std::vector<std::string> extra = {})
{
    std::vector<std::string> argv = {programPath("pmdesktop")};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return startReady(argv);
}

inline std::vector<uint32_t> children(Client& client, uint32_t window)
{
    xcb_connection_t* c = client.connection();
    std::vector<uint32_t> out;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
    if (!tree) return out;
    xcb_window_t* kids = xcb_query_tree_children(tree);
    out.assign(kids, kids + xcb_query_tree_children_length(tree));
    free(tree);
    return out;
}

inline uint32_t parentOf(Client& client, uint32_t window)
{
    xcb_connection_t* c = client.connection();
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
    if (!tree) return 0;
    uint32_t parent = tree->parent;
    free(tree);
    return parent;
}

// The child of the root that holds window (window itself when it is one).
inline uint32_t topLevelOf(Client& client, uint32_t window)
{
    for (int depth = 0; window && depth < 32; ++depth) {
        uint32_t parent = parentOf(client, window);
        if (parent == client.root()) return window;
        window = parent;
    }
    return 0;
}

// True when top-level a stands above top-level b.
inline bool above(Client& client, uint32_t a, uint32_t b)
{
    const std::vector<uint32_t> stack = children(client, client.root());
    auto ia = std::find(stack.begin(), stack.end(), a), ib = std::find(stack.begin(), stack.end(), b);
    return ia != stack.end() && ib != stack.end() && ia > ib;
}

// The window of WM_CLASS class cls that carries WM_STATE (the managed client), at any depth; 0 when none.
inline uint32_t findClient(Client& client, const std::string& cls, uint32_t from = 0)
{
    if (!from) from = client.root();
    for (uint32_t w : children(client, from)) {
        const std::string value = client.propertyString(w, "WM_CLASS");
        const size_t nul = value.find('\0');
        const std::string klass = nul == std::string::npos ? "" : value.substr(nul + 1, value.find('\0', nul + 1) - nul - 1);
        if (klass == cls && !client.propertyCardinals(w, "WM_STATE").empty() &&
            client.propertyCardinals(w, "_PMX_INFO").empty())
            return w;
        if (uint32_t inner = findClient(client, cls, w)) return inner;
    }
    return 0;
}

// The managed window (it carries WM_STATE) titled title, at any depth; 0 when none.
inline uint32_t findTitled(Client& client, const std::string& title, uint32_t from = 0)
{
    if (!from) from = client.root();
    for (uint32_t w : children(client, from)) {
        if (client.name(w) == title && !client.propertyCardinals(w, "WM_STATE").empty()) return w;
        if (uint32_t inner = findTitled(client, title, w)) return inner;
    }
    return 0;
}

inline uint32_t waitForTitled(Client& client, const std::string& title)
{
    uint32_t found = 0;
    waitUntil([&] { return (found = findTitled(client, title)) != 0; }, kWait);
    return found;
}

// The owner of the named selection (WM_S0: the window manager's); 0 when none.
inline uint32_t selectionOwner(Client& client, const std::string& selection)
{
    xcb_connection_t* c = client.connection();
    xcb_get_selection_owner_reply_t* r =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, client.atom(selection)), nullptr);
    if (!r) return 0;
    const uint32_t owner = r->owner;
    free(r);
    return owner;
}

inline uint32_t waitForClient(Client& client, const std::string& cls)
{
    uint32_t found = 0;
    waitUntil([&] { return (found = findClient(client, cls)) != 0; }, kWait);
    return found;
}

// The PM frame the window manager put the X client in; 0 while it has none.
inline uint32_t frameOf(Client& client, uint32_t xclient)
{
    uint32_t parent = parentOf(client, xclient);
    if (!parent || parent == client.root()) return 0;
    return client.propertyCardinals(parent, "_PMX_INFO").empty() ? 0 : parent;
}

inline uint32_t waitForFrame(Client& client, uint32_t xclient)
{
    uint32_t frame = 0;
    waitUntil([&] { return (frame = frameOf(client, xclient)) != 0 && client.viewable(frame); }, kWait);
    return frame;
}

inline uint32_t activeWindow(Client& client)
{
    auto v = client.propertyCardinals(client.root(), "_NET_ACTIVE_WINDOW");
    return v.empty() ? 0 : v[0];
}

inline int wmState(Client& client, uint32_t window)
{
    auto v = client.propertyCardinals(window, "WM_STATE");
    return v.empty() ? 0 : static_cast<int>(v[0]);
}

// Runs a command line tool to its end; its exit status, -1 when it did not end in time.
inline int run(std::vector<std::string> argv, std::string* out = nullptr)
{
    Process p = Process::start(std::move(argv));
    auto status = p.wait(kWait);
    if (out) *out = p.stdoutText();
    return status ? *status : -1;
}

inline std::string hex(uint32_t w)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08x", w);
    return buf;
}

} // namespace wm_test
