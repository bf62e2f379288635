// names.h - where named Control Program objects live on Linux.
//
// A named semaphore, queue or shared data segment belongs to one user on one
// X display. Each is a file in a private per-user, per-display directory
// ($XDG_RUNTIME_DIR/pmx/<display>, or $TMPDIR/pmx-<uid>/<display> with /tmp
// when TMPDIR is not set; used only when it is this user's own, mode 0700),
// and a name is
// "held" while its creator keeps an open-file-description lock on the file's
// first byte. The kernel drops that lock when the file is closed or the
// process ends in any way, so a crashed holder never leaves a stale name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace pmx::dos {

// This user's object directory for the current $DISPLAY, created (mode 0700)
// on demand; nullopt when no private directory can be had.
std::optional<std::string> objectDirectory();

// text in a form safe as one file name (unsafe bytes %-escaped, long text hashed).
std::string fileNameFor(std::string_view text);

// A name as PM compares it: ASCII upper case.
std::string canonicalName(std::string_view name);

// Checks an object name (a prefix such as \SEM32\ followed by at least one
// character, 255 at most in all) and gives its canonical form; false for a bad name.
bool objectName(const char* name, std::string_view prefix, std::string& canonical);

// True while fd is still the file linked at path (its last holder may have removed it).
bool stillLinked(int fd, const std::string& path);

// Byte-range locks owned by an open file description (fcntl F_OFD_*): shared
// by the threads of a process, released by the kernel with the last descriptor.
enum class LockKind : short { Read, Write, None };
// Takes, converts or drops a lock on one byte without waiting; false if another holder conflicts.
bool tryLockByte(int fd, off_t byte, LockKind kind);
// Takes or converts a lock on one byte, waiting as long as it takes.
bool waitLockByte(int fd, off_t byte, LockKind kind);
// True when another open file description holds a lock on the byte.
bool byteLockedElsewhere(int fd, off_t byte);

// The lock byte of a name file, held by the creator while the name exists.
inline constexpr off_t kNameByte = 0;

// One open name file: either the creator's hold on the name, or another
// process's attachment to a name that someone holds.
class NameFile {
public:
    enum class Result { Done, Duplicate, NotFound, Failed };

    NameFile() = default;
    NameFile(NameFile&& other) noexcept;
    NameFile& operator=(NameFile&& other) noexcept;
    NameFile(const NameFile&) = delete;
    NameFile& operator=(const NameFile&) = delete;
    ~NameFile();

    // Takes the canonical name for this process: Duplicate when it is held already.
    static Result create(const std::string& canonical, NameFile& out);
    // Attaches to a name held by someone: NotFound when nobody holds it.
    static Result attach(const std::string& canonical, NameFile& out);

    int fd() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

private:
    void release();

    int fd_ = -1;
    std::string path_;
    bool creator_ = false;
};

} // namespace pmx::dos
