// pmxshot - a user's hands and eyes for scripted sessions, on the harness's X client: waits for
// windows, answers boxes with keys, and takes screenshots. Used by scripts/session.sh --screenshot.
//
//   pmxshot [--timeout ms] COMMAND...      (the display is $DISPLAY)
//
// Commands run in order; the first that fails ends pmxshot with status 1:
//   wait TITLE       waits for a viewable window named TITLE
//   gone TITLE       waits until no viewable window is named TITLE
//   class CLASS      waits for a viewable window of the PM class CLASS (its _PMX_CLASS)
//   answer TITLE     waits for a window named TITLE, then presses Enter until it has gone
//   key KEY          taps one key: Return, Escape, Tab, Left, Right, Up, Down, space or a
//                    letter, with modifiers in front joined by '+' (Ctrl+Alt+Right)
//   shot FILE        writes the screen to FILE as PNG
//   settle MS        waits until the screen has not changed for MS milliseconds
// --timeout (default 20000) bounds every wait.
#include "harness.h"

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using pmx::testing::Client;
using pmx::testing::waitUntil;

namespace {

bool keysymOf(const std::string& name, uint32_t* keysym)
{
    static const std::map<std::string, uint32_t> names{
        {"Return", XK_Return}, {"Escape", XK_Escape}, {"Tab", XK_Tab}, {"Left", XK_Left},
        {"Right", XK_Right},   {"Up", XK_Up},         {"Down", XK_Down}, {"space", XK_space},
        {"Ctrl", XK_Control_L}, {"Alt", XK_Alt_L},    {"Shift", XK_Shift_L}};
    if (auto it = names.find(name); it != names.end()) {
        *keysym = it->second;
        return true;
    }
    if (name.size() == 1 && name[0] > ' ' && name[0] < 0x7f) {
        *keysym = static_cast<unsigned char>(name[0]);  // Latin-1 keysyms are the characters
        return true;
    }
    return false;
}

// Waits until a sample of the screen (every 8th pixel of every 8th row) stays the same for ms.
bool settle(Client& client, int ms, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    std::vector<uint32_t> last;
    auto since = Clock::now();
    return waitUntil(
        [&] {
            std::vector<uint32_t> now;
            for (int y = 0; y < client.screenHeight(); y += 64)
                for (int x = 0; x < client.screenWidth(); x += 64)
                    now.push_back(client.pixel(x, y));
            if (now != last) {
                last = now;
                since = Clock::now();
            }
            return Clock::now() - since >= std::chrono::milliseconds(ms);
        },
        timeoutMs, 50);
}

// True when win or a window below it is viewable and of the PM class pmClass.
bool hasClass(Client& client, uint32_t win, const std::string& pmClass)
{
    xcb_connection_t* c = client.connection();
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, win), nullptr);
    if (!tree)
        return false;
    std::vector<uint32_t> kids(xcb_query_tree_children(tree), xcb_query_tree_children(tree) + xcb_query_tree_children_length(tree));
    std::free(tree);
    for (uint32_t kid : kids)
        if ((client.propertyString(kid, "_PMX_CLASS") == pmClass && client.viewable(kid)) ||
            hasClass(client, kid, pmClass))
            return true;
    return false;
}

int usage()
{
    std::fprintf(stderr,
                 "usage: pmxshot [--timeout ms] {wait TITLE | gone TITLE | class CLASS | answer TITLE | key KEY |"
                 " shot FILE | settle MS}...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "pmxshot: DISPLAY is not set\n");
        return 2;
    }
    std::vector<std::string> args(argv + 1, argv + argc);
    int timeoutMs = 20000;
    if (args.size() >= 2 && args[0] == "--timeout") {
        timeoutMs = std::atoi(args[1].c_str());
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty() || args.size() % 2 != 0)
        return usage();

    try {
        Client client(display);
        for (size_t i = 0; i < args.size(); i += 2) {
            const std::string& cmd = args[i];
            const std::string& arg = args[i + 1];
            bool ok = false;
            if (cmd == "wait") {
                ok = client.waitForWindow(arg, timeoutMs) != 0;
            } else if (cmd == "class") {
                ok = waitUntil([&] { return hasClass(client, client.root(), arg); }, timeoutMs, 50);
            } else if (cmd == "gone") {
                ok = waitUntil([&] { return client.findWindows(arg).empty(); }, timeoutMs, 20);
            } else if (cmd == "answer") {
                // A key pressed before the box has the focus is lost; so press again until it goes.
                ok = client.waitForWindow(arg, timeoutMs) != 0 &&
                     waitUntil(
                         [&] {
                             client.key(XK_Return);
                             return waitUntil([&] { return client.findWindows(arg).empty(); }, 500, 20);
                         },
                         timeoutMs, 0);
            } else if (cmd == "key") {
                std::vector<uint32_t> keys;
                ok = true;
                for (size_t from = 0; ok && from <= arg.size();) {
                    size_t plus = arg.find('+', from + 1);  // "+" alone is the key itself
                    if (plus == std::string::npos)
                        plus = arg.size();
                    uint32_t keysym = 0;
                    ok = keysymOf(arg.substr(from, plus - from), &keysym);
                    keys.push_back(keysym);
                    from = plus + 1;
                }
                if (ok) {
                    const uint32_t keysym = keys.back();
                    keys.pop_back();
                    ok = client.key(keysym, keys);
                }
            } else if (cmd == "shot") {
                ok = client.screenshot(arg);
            } else if (cmd == "settle") {
                ok = settle(client, std::atoi(arg.c_str()), timeoutMs);
            } else {
                return usage();
            }
            if (!ok) {
                std::fprintf(stderr, "pmxshot: %s %s failed\n", cmd.c_str(), arg.c_str());
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pmxshot: %s\n", e.what());
        return 1;
    }
    return 0;
}
