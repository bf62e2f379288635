// names.cpp - the per-user, per-display object directory and the name files
// that hold the names of semaphores and queues (see names.h).
#include "dos/names.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pmx::dos {

namespace {

// Creates the directory if needed and accepts it only when it is a real
// directory (not a link) of ours with mode 0700: nobody else may read, enter
// or write it. One made by someone else, or left open, is never used.
bool privateDirectory(const std::string& path)
{
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 07777) == 0700;
}

// $DISPLAY reduced to the display it names: "unix:1.0", ":1" and ":1.0" are one display.
std::string displayKey()
{
    const char* env = std::getenv("DISPLAY");
    std::string display = env ? env : "";
    size_t colon = display.rfind(':');
    if (colon != std::string::npos) {
        size_t dot = display.find('.', colon);
        if (dot != std::string::npos)
            display.resize(dot);
        if (display.compare(0, colon, "unix") == 0)
            display.erase(0, colon);
    }
    return display.empty() ? std::string("none") : display;
}

// A lock description of the given type (F_RDLCK, F_WRLCK, F_UNLCK) for one byte.
struct flock oneByte(off_t byte, short type)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = byte;
    fl.l_len = 1;
    return fl;
}

bool setLock(int fd, off_t byte, LockKind kind, int command)
{
    struct flock fl = oneByte(byte, kind == LockKind::Read ? F_RDLCK : kind == LockKind::Write ? F_WRLCK : F_UNLCK);
    for (;;) {
        if (fcntl(fd, command, &fl) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

std::optional<std::string> namePath(const std::string& canonical)
{
    auto dir = objectDirectory();
    if (!dir)
        return std::nullopt;
    return *dir + "/" + fileNameFor(canonical);
}

} // namespace

std::optional<std::string> objectDirectory()
{
    std::string base;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && privateDirectory(std::string(runtime) + "/pmx"))
        base = std::string(runtime) + "/pmx";
    else {
        const char* tmp = std::getenv("TMPDIR");
        base = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/pmx-" + std::to_string(geteuid());
        if (!privateDirectory(base))
            return std::nullopt;
    }
    std::string dir = base + "/" + fileNameFor(displayKey());
    if (!privateDirectory(dir))
        return std::nullopt;
    return dir;
}

std::string fileNameFor(std::string_view text)
{
    std::string out;
    for (unsigned char c : text) {
        bool safe = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-' || (c == '.' && !out.empty());
        if (safe)
            out += static_cast<char>(c);
        else {
            char esc[4];
            std::snprintf(esc, sizeof esc, "%%%02X", c);
            out += esc;
        }
    }
    if (out.size() > 200) {
        uint64_t hash = 14695981039346656037ull; // FNV-1a over the original text
        for (unsigned char c : text)
            hash = (hash ^ c) * 1099511628211ull;
        char tail[24];
        std::snprintf(tail, sizeof tail, "#%016llx", static_cast<unsigned long long>(hash));
        out.resize(180);
        out += tail;
    }
    return out.empty() ? std::string("%00") : out;
}

std::string canonicalName(std::string_view name)
{
    std::string out(name);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool objectName(const char* name, std::string_view prefix, std::string& canonical)
{
    if (!name)
        return false;
    canonical = canonicalName(name);
    return canonical.size() > prefix.size() && canonical.size() <= 255 &&
           canonical.compare(0, prefix.size(), prefix) == 0;
}

bool stillLinked(int fd, const std::string& path)
{
    struct stat mine {}, linked {};
    return fstat(fd, &mine) == 0 && stat(path.c_str(), &linked) == 0 && mine.st_ino == linked.st_ino &&
           mine.st_dev == linked.st_dev;
}

bool tryLockByte(int fd, off_t byte, LockKind kind) { return setLock(fd, byte, kind, F_OFD_SETLK); }

bool waitLockByte(int fd, off_t byte, LockKind kind) { return setLock(fd, byte, kind, F_OFD_SETLKW); }

bool byteLockedElsewhere(int fd, off_t byte)
{
    struct flock fl = oneByte(byte, F_WRLCK);
    if (fcntl(fd, F_OFD_GETLK, &fl) != 0)
        return false;
    return fl.l_type != F_UNLCK;
}

NameFile::NameFile(NameFile&& other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)), creator_(other.creator_)
{
    other.fd_ = -1;
}

NameFile& NameFile::operator=(NameFile&& other) noexcept
{
    if (this != &other) {
        release();
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        creator_ = other.creator_;
        other.fd_ = -1;
    }
    return *this;
}

NameFile::~NameFile() { release(); }

void NameFile::release()
{
    if (fd_ < 0)
        return;
    // The creator removes the file while still holding the name, so a process
    // that opens the old file afterwards sees that it is no longer linked.
    if (creator_)
        unlink(path_.c_str());
    close(fd_);
    fd_ = -1;
}

NameFile::Result NameFile::create(const std::string& canonical, NameFile& out)
{
    auto path = namePath(canonical);
    if (!path)
        return Result::Failed;
    for (;;) {
        int fd = open(path->c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return Result::Failed;
        if (!tryLockByte(fd, kNameByte, LockKind::Write)) {
            int err = errno;
            close(fd);
            return err == EAGAIN || err == EACCES ? Result::Duplicate : Result::Failed;
        }
        // The previous holder may have unlinked the file between our open and
        // our lock; the name is ours only if the path still leads to this file.
        // A file that a dead holder left with content (a named mutex's shared lock) may still
        // be in use by processes that had it open: the new holder starts on a fresh file.
        struct stat st {};
        if (stillLinked(fd, *path) && fstat(fd, &st) == 0 && st.st_size > 0) {
            unlink(path->c_str());
            close(fd);
            continue;
        }
        if (stillLinked(fd, *path)) {
            out = NameFile();
            out.fd_ = fd;
            out.path_ = *path;
            out.creator_ = true;
            return Result::Done;
        }
        close(fd);
    }
}

NameFile::Result NameFile::attach(const std::string& canonical, NameFile& out)
{
    auto path = namePath(canonical);
    if (!path)
        return Result::Failed;
    int fd = open(path->c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno == ENOENT ? Result::NotFound : Result::Failed;
    if (!byteLockedElsewhere(fd, kNameByte)) {
        close(fd);
        return Result::NotFound;
    }
    out = NameFile();
    out.fd_ = fd;
    out.path_ = *path;
    out.creator_ = false;
    return Result::Done;
}

} // namespace pmx::dos
