// Running the built program in a directory of its own and answering its boxes.
#include "program_run.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;
using namespace pmx::testing;

namespace startup_test {

// An empty sub makes dir_ and root_ the same path. With "bin" the program is copied to root_/bin
// and root_ itself holds only that directory.
ProgramDir::ProgramDir(const std::string &sub)
{
    std::string tmpl = (fs::temp_directory_path() / "zevrindo-XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("no temporary directory");
    // mkdtemp replaces the X's inside tmpl itself, so the path can be taken only after the call.
    root_ = tmpl;
    dir_ = sub.empty() ? root_ : root_ + "/" + sub;
    fs::create_directories(dir_);
    fs::copy_file(programPath("Zevrindo"), exe());
}

ProgramDir::~ProgramDir()
{
    std::error_code ec;
    // openTo(false) removes the owner's write permission, without which an ordinary user cannot
    // delete the entries. The walk goes from dir_ up to root_ and stops at the parent, whose path
    // is shorter. Errors go to ec because a destructor must not throw.
    for (fs::path p = dir_; p.string().size() >= root_.size(); p = p.parent_path())
        fs::permissions(p, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
}

void ProgramDir::writeIni(const std::string &text) const
{
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // a later start().
    std::ofstream(ini(), std::ios::binary) << text;
}

std::string ProgramDir::readIni() const
{
    std::ifstream in(ini(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool ProgramDir::hasIni() const
{
    return fs::exists(ini());
}

void ProgramDir::useHooks(const std::string &module) const
{
    // Whatever the module is called, it gets the one name zevrindo.so and replaces an earlier
    // copy.
    fs::copy_file(programPath(module + ".so"), dir_ + "/zevrindo.so", fs::copy_options::overwrite_existing);
}

void ProgramDir::blockHooks() const
{
    std::ofstream(dir_ + "/zevrindo.so") << "not a module\n";
}

void ProgramDir::openTo(bool writable) const
{
    // Every directory from dir_ up to root_ needs the execute bit, or another user could not reach
    // the program. The modes are replaced, not added to, giving 0755.
    for (fs::path p = dir_; p.string().size() >= root_.size(); p = p.parent_path())
        fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    // Group and others have no write bit by now, so dropping the owner's leaves dir_ at 0555; a
    // root_ above it stays 0755.
    if (!writable)
        fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::remove);
}

Process ProgramDir::start(const std::vector<std::string> &args, const EnvOverrides &env) const
{
    std::vector<std::string> argv{exe()};
    argv.insert(argv.end(), args.begin(), args.end());
    return Process::start(argv, env, dir_);
}

void ensureDesktop()
{
    // Shared by all tests of the binary; a desktop that has ended is started again on the next
    // call.
    static std::optional<Process> desktop;
    if (desktop && desktop->running())
        return;
    desktop.emplace(Process::start({programPath("pmdesktop")}));
    if (!waitUntil([] { return desktop->stdoutText().find("ready") != std::string::npos; }))
        throw std::runtime_error("pmdesktop did not come up: " + desktop->stderrText());
}

std::string iniText(const std::string &lines)
{
    // "A=1\nB=2\n" becomes "A=1\r\nB=2\r\n". Input that already has CR LF would get a second CR.
    std::string out;
    for (char c : lines) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

uint32_t waitForText(Client &client, const std::string &text, int timeoutMs)
{
    return client.waitForWindow(text, timeoutMs);
}

namespace {

struct Tree {
    uint32_t parent = 0;
    std::vector<uint32_t> children; // bottom to top
};

std::optional<Tree> queryTree(Client &client, uint32_t win)
{
    xcb_query_tree_reply_t *r =
        xcb_query_tree_reply(client.connection(), xcb_query_tree(client.connection(), win), nullptr);
    // A window destroyed in the meantime gives no reply, which callers treat as an ordinary
    // outcome.
    if (!r)
        return std::nullopt;
    Tree t;
    t.parent = r->parent;
    const xcb_window_t *c = xcb_query_tree_children(r);
    // The child array lies inside the reply, so it is copied before the reply is freed.
    t.children.assign(c, c + xcb_query_tree_children_length(r));
    free(r);
    return t;
}

// Adds a match before the matches below it, siblings from bottom to top. win itself is not tested,
// and a window that vanishes ends only its own branch.
void collectNamed(Client &client, uint32_t win, const std::string &name, std::vector<uint32_t> &out)
{
    auto t = queryTree(client, win);
    if (!t)
        return;
    for (uint32_t c : t->children) {
        if (client.name(c) == name)
            out.push_back(c);
        collectNamed(client, c, name, out);
    }
}

} // namespace

// Climbs parent by parent. The root has parent 0, so passing the root, or 0, ends in 0.
uint32_t topLevelOf(Client &client, uint32_t win)
{
    while (win) {
        auto t = queryTree(client, win);
        if (!t)
            return 0;
        if (t->parent == client.root())
            return win;
        win = t->parent;
    }
    return 0;
}

std::vector<uint32_t> descendantsNamed(Client &client, uint32_t win, const std::string &name)
{
    std::vector<uint32_t> out;
    collectNamed(client, win, name, out);
    return out;
}

std::vector<uint32_t> topLevelsNamed(Client &client, const std::string &name)
{
    std::vector<uint32_t> out;
    // The server lists children bottom to top, hence the reverse walk.
    if (auto t = queryTree(client, client.root()))
        for (auto it = t->children.rbegin(); it != t->children.rend(); ++it)
            if (client.name(*it) == name)
                out.push_back(*it);
    return out;
}

bool answerBox(Client &client, const std::string &text)
{
    uint32_t textWin = waitForText(client, text);
    if (!textWin)
        return false;
    uint32_t box = topLevelOf(client, textWin);
    uint32_t ok = 0;
    // The text can be visible before its button is, so the search repeats until a viewable OK
    // turns up. A timeout leaves ok at 0, which is tested below.
    waitUntil([&] {
        for (uint32_t w : descendantsNamed(client, box, "OK"))
            if (client.viewable(w))
                ok = w;
        return ok != 0;
    });
    auto g = client.geometry(ok);
    if (!ok || !g)
        return false;
    client.click(g->x + g->width / 2, g->y + g->height / 2);
    // Success is judged by the text window no longer being viewable, not by the click having been
    // sent.
    return waitUntil([&] { return !client.viewable(textWin); });
}

uint32_t pagerClientOf(Client &client, uint32_t frame)
{
    // Looks only at direct children of frame.
    if (auto t = queryTree(client, frame))
        for (uint32_t c : t->children)
            if (client.propertyString(c, "_PMX_CLASS") == "Zevrindo")
                return c;
    return 0;
}

uint32_t waitForPagerFrame(Client &client, int timeoutMs)
{
    uint32_t frame = 0;
    waitUntil(
        [&] {
            // The title alone is not enough: the window must also hold the pager client. With
            // several matches the lowest in the stacking order wins, as the loop does not stop at
            // the first.
            for (uint32_t w : topLevelsNamed(client, "Zevrindo"))
                if (pagerClientOf(client, w))
                    frame = w;
            return frame != 0;
        },
        timeoutMs);
    return frame;
}

} // namespace startup_test
