// hooklist.cpp - publishing system-wide hooks and deciding which published
// ones to believe (see hooklist.h).
#include "win/hooklist.h"

#include "dos/names.h"
#include "win/runtime.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <fstream>
#include <sstream>

namespace pmx::win::hooklist {

namespace {

constexpr size_t kMaxLine = PATH_MAX + 128;
constexpr size_t kMaxRegistration = 64 * 1024;

template <typename T> bool number(std::string_view text, T &out)
{
    if (text.empty() || text.size() > 20) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool identifier(std::string_view text)
{
    if (text.empty() || text.size() > 255) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
    }
    return true;
}

// The next word of text up to a blank, taken off the front.
std::string_view word(std::string_view &text)
{
    const size_t blank = text.find(' ');
    std::string_view w = text.substr(0, blank);
    text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    return w;
}

std::string registrationPath(const std::string &dir, pid_t pid, uint64_t start)
{
    return dir + "/hooks-" + std::to_string(pid) + "-" + std::to_string(start);
}

// Holds this user's lock on changes of the published list while it lives.
class ListLock {
public:
    explicit ListLock(const std::string &dir)
    {
        fd_ = open((dir + "/hooks.lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ >= 0)
            while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~ListLock()
    {
        if (fd_ >= 0) close(fd_); // closing drops the lock
    }
    ListLock(const ListLock &) = delete;
    ListLock &operator=(const ListLock &) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Whether the process runs as the one of this start time, and as this user.
bool liveOfThisUser(pid_t pid, uint64_t start)
{
    auto now = processStart(pid);
    if (!now || *now != start) return false;
    struct stat st {};
    return stat(("/proc/" + std::to_string(pid)).c_str(), &st) == 0 && st.st_uid == geteuid();
}

// Whether the publisher's own registration, in the private directory, holds line; anchor
// is set to the window it names.
bool registered(const std::string &dir, const Entry &e, const std::string &line, uint32_t &anchor)
{
    const int fd = open(registrationPath(dir, e.pid, e.start).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    std::string text;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0 &&
        static_cast<size_t>(st.st_size) <= kMaxRegistration) {
        text.resize(static_cast<size_t>(st.st_size));
        if (read(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) text.clear();
    }
    close(fd);
    std::istringstream lines(text);
    bool found = false;
    for (std::string l; std::getline(lines, l);) {
        std::string_view rest = l;
        uint32_t window = 0;
        if (word(rest) == "anchor" && number(rest, window)) anchor = window;
        if (l == line) found = true;
    }
    return found;
}

bool safeModule(const std::string &path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (st.st_uid != geteuid() && st.st_uid != 0) return false;
    return (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Writes this process's registration: a new file renamed over the old one.
bool writeRegistration(const std::string &dir, const std::vector<std::string> &lines)
{
    const std::string path = registrationPath(dir, getpid(), processStart(getpid()).value_or(0));
    if (lines.empty()) {
        unlink(path.c_str());
        return true;
    }
    const std::string temp = path + ".new";
    unlink(temp.c_str());
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::string text = "anchor " + std::to_string(Runtime::get().objectHolder()) + "\n";
    for (const std::string &l : lines) text += l + "\n";
    const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    if (!ok || rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    return true;
}

std::vector<std::string> readList()
{
    Runtime &rt = Runtime::get();
    std::vector<std::string> lines;
    if (!rt.connected()) return lines;
    std::istringstream in(rt.display().getString(rt.desktop(), rt.display().atoms().PMX_HOOKS).value_or(""));
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) lines.push_back(l);
    return lines;
}

void writeList(const std::vector<std::string> &lines)
{
    Runtime &rt = Runtime::get();
    std::string text;
    for (const std::string &l : lines) text += l + "\n";
    if (text.empty())
        rt.display().deleteProperty(rt.desktop(), rt.display().atoms().PMX_HOOKS);
    else
        rt.display().setString(rt.desktop(), rt.display().atoms().PMX_HOOKS, text);
    // Done before the lock goes: the server orders no requests of different clients, so the
    // next process to take the lock could otherwise still read the list as it was.
    rt.display().sync();
}

// The published lines without those of gone publishers and without malformed ones (whose
// registrations go too); changed is set when anything was left out.
std::vector<std::string> prunedList(const std::string &dir, bool &changed)
{
    std::vector<std::string> kept;
    changed = false;
    for (const std::string &l : readList()) {
        auto e = parse(l);
        if (e && processStart(e->pid) == e->start && std::find(kept.begin(), kept.end(), l) == kept.end()) {
            kept.push_back(l);
            continue;
        }
        if (e && processStart(e->pid) != e->start) unlink(registrationPath(dir, e->pid, e->start).c_str());
        changed = true;
    }
    return kept;
}

// Takes off the lines of the publisher whose anchor has gone, and its registration: its
// connection to the display has ended, although its process may not have ended quite yet.
void dropPublisher(const std::string &dir, std::vector<std::string> &list, pid_t pid, uint64_t start, bool &changed)
{
    const auto before = list.size();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const std::string &l) {
                                  auto e = parse(l);
                                  return e && e->pid == pid && e->start == start;
                              }),
               list.end());
    if (list.size() == before) return;
    unlink(registrationPath(dir, pid, start).c_str());
    changed = true;
}

} // namespace

std::optional<Entry> parse(std::string_view line)
{
    if (line.size() > kMaxLine || line.find('\0') != std::string_view::npos) return std::nullopt;
    Entry e;
    std::string_view rest = line;
    const std::string_view kind = word(rest), pid = word(rest), start = word(rest), entry = word(rest);
    if (!number(kind, e.kind) || e.kind < 0 || e.kind > 255 || !number(pid, e.pid) || e.pid <= 0 ||
        !number(start, e.start) || !identifier(entry))
        return std::nullopt;
    // The module is the rest of the line: an absolute path without control characters.
    if (rest.empty() || rest[0] != '/' ||
        std::any_of(rest.begin(), rest.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
        return std::nullopt;
    e.entry = std::string(entry);
    e.module = std::string(rest);
    return e;
}

std::optional<uint64_t> processStart(pid_t pid)
{
    if (pid <= 0) return std::nullopt;
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat)) return std::nullopt;
    // Field 22, counted after the command name in parentheses (which may hold anything).
    const size_t paren = stat.rfind(')');
    if (paren == std::string::npos) return std::nullopt;
    std::istringstream fields(stat.substr(paren + 1));
    std::string field;
    for (int i = 3; i <= 22; ++i) {
        if (!(fields >> field)) return std::nullopt;
        if (i == 3 && (field == "Z" || field == "X")) return std::nullopt; // ended, not yet reaped
    }
    uint64_t start = 0;
    if (!number(std::string_view(field), start)) return std::nullopt;
    return start;
}

std::string lineFor(LONG kind, PFN proc)
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void *>(proc), &info) || !info.dli_fname || !info.dli_sname) return {};
    char real[PATH_MAX];
    auto start = processStart(getpid());
    if (!realpath(info.dli_fname, real) || !start) return {};
    std::string line = std::to_string(kind) + " " + std::to_string(getpid()) + " " + std::to_string(*start) + " " +
                       info.dli_sname + " " + real;
    return parse(line) ? line : std::string();
}

bool publish(const std::vector<std::string> &lines)
{
    auto dir = dos::objectDirectory();
    if (!dir) return false;
    ListLock lock(*dir);
    if (!lock.held() || !writeRegistration(*dir, lines)) return false;
    bool changed = false;
    std::vector<std::string> list;
    for (const std::string &l : prunedList(*dir, changed)) {
        auto e = parse(l);
        if (!(e && e->pid == getpid())) list.push_back(l);
    }
    for (const std::string &l : lines)
        if (std::find(list.begin(), list.end(), l) == list.end()) list.push_back(l);
    writeList(list);
    return true;
}

std::vector<Entry> trusted(pid_t gonePid, uint64_t goneStart)
{
    std::vector<Entry> out;
    auto dir = dos::objectDirectory();
    if (!dir) return out;
    ListLock lock(*dir);
    if (!lock.held()) return out;
    bool changed = false;
    std::vector<std::string> list = prunedList(*dir, changed);
    if (gonePid) dropPublisher(*dir, list, gonePid, goneStart, changed);
    if (changed) writeList(list);
    for (const std::string &l : list) {
        auto e = parse(l);
        if (!e || !liveOfThisUser(e->pid, e->start) || !registered(*dir, *e, l, e->anchor) || !safeModule(e->module))
            continue;
        const bool seen = std::any_of(out.begin(), out.end(), [&](const Entry &o) {
            return o.kind == e->kind && o.entry == e->entry && o.module == e->module;
        });
        if (!seen) out.push_back(*e);
    }
    return out;
}

} // namespace pmx::win::hooklist
