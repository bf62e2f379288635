// sharedseg.cpp - maps a module's "pmx_shared" section onto its shared file
// (see sharedseg.h).
//
// The section is found from the module file's ELF section headers, which
// every toolchain writes, and must start on a page and cover whole pages that
// nothing else uses (os2.h pads it). The shared file carries two locks: every
// process that maps it holds a read lock on byte 0 ("in use"), and byte 1
// serialises loaders and the last unloader. The first process to map a file
// that nobody uses fills it from the module's own initial data, so each
// session starts from the module image, as a freshly loaded PM DLL does.
#include "dos/sharedseg.h"
#include "dos/names.h"

#include <cerrno>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pmx::dos {

namespace {

constexpr off_t kUsersByte = 0;
constexpr off_t kSetupByte = 1;
constexpr const char* kSectionName = "pmx_shared";

struct Section {
    ElfW(Addr) address = 0;
    ElfW(Xword) size = 0;
};

bool readAt(int fd, void* buffer, size_t length, off_t offset)
{
    return pread(fd, buffer, length, offset) == static_cast<ssize_t>(length);
}

// Reads the section headers; the pmx_shared section, and false when the file
// cannot be read as this process's kind of ELF object.
bool findSection(const std::string& file, Section& shared, std::vector<ElfW(Shdr)>& sections)
{
    int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ElfW(Ehdr) header;
    bool ok = readAt(fd, &header, sizeof header, 0) && std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
              header.e_ident[EI_CLASS] == (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) &&
              header.e_shentsize == sizeof(ElfW(Shdr)) && header.e_shstrndx < header.e_shnum;
    if (ok) {
        sections.resize(header.e_shnum);
        ok = readAt(fd, sections.data(), sections.size() * sizeof(ElfW(Shdr)), static_cast<off_t>(header.e_shoff));
    }
    if (ok) {
        const ElfW(Shdr)& names = sections[header.e_shstrndx];
        std::vector<char> strings(names.sh_size + 1, '\0');
        ok = readAt(fd, strings.data(), names.sh_size, static_cast<off_t>(names.sh_offset));
        for (const auto& s : sections)
            if (ok && s.sh_name < names.sh_size && std::strcmp(&strings[s.sh_name], kSectionName) == 0 &&
                (s.sh_flags & SHF_ALLOC))
                shared = { s.sh_addr, s.sh_size };
    }
    close(fd);
    return ok;
}

// True when the section starts on a page and no other loaded section shares its pages.
bool wholePages(const Section& shared, const std::vector<ElfW(Shdr)>& sections, ElfW(Xword) page)
{
    if (shared.address % page != 0)
        return false;
    ElfW(Addr) end = shared.address + (shared.size + page - 1) / page * page;
    for (const auto& s : sections) {
        if (!(s.sh_flags & SHF_ALLOC) || s.sh_size == 0 || (s.sh_addr == shared.address && s.sh_size == shared.size))
            continue;
        if (s.sh_addr < end && s.sh_addr + s.sh_size > shared.address)
            return false;
    }
    return true;
}

// The shared file's name: one per module file (the same path and inode).
std::string segmentFileName(const std::string& file)
{
    char* real = realpath(file.c_str(), nullptr);
    std::string key = real ? real : file;
    std::free(real);
    struct stat st {};
    if (stat(key.c_str(), &st) == 0)
        key += "@" + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
    return "module" + fileNameFor(key);
}

} // namespace

SharedSegment::SharedSegment(SharedSegment&& other) noexcept
    : fd_(other.fd_), address_(other.address_), length_(other.length_), path_(std::move(other.path_))
{
    other.fd_ = -1;
}

SharedSegment& SharedSegment::operator=(SharedSegment&& other) noexcept
{
    if (this != &other) {
        release();
        fd_ = other.fd_;
        address_ = other.address_;
        length_ = other.length_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

SharedSegment::~SharedSegment() { release(); }

void SharedSegment::release()
{
    if (fd_ < 0)
        return;
    // The last user removes the file, so the next session starts afresh.
    if (waitLockByte(fd_, kSetupByte, LockKind::Write) && tryLockByte(fd_, kUsersByte, LockKind::Write) &&
        stillLinked(fd_, path_))
        unlink(path_.c_str());
    close(fd_);
    fd_ = -1;
}

SharedSegment::Result SharedSegment::attach(const std::string& file, unsigned long loadBias, SharedSegment& out)
{
    Section shared;
    std::vector<ElfW(Shdr)> sections;
    if (!findSection(file, shared, sections) || shared.size == 0)
        return Result::NoSection;
    auto page = static_cast<ElfW(Xword)>(sysconf(_SC_PAGESIZE));
    if (!wholePages(shared, sections, page))
        return Result::BadLayout;
    auto dir = objectDirectory();
    if (!dir)
        return Result::Failed;

    std::string path = *dir + "/" + segmentFileName(file);
    size_t length = (shared.size + page - 1) / page * page;
    void* address = reinterpret_cast<void*>(loadBias + shared.address);
    int fd = -1;
    for (;;) {
        fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return Result::Failed;
        if (!waitLockByte(fd, kSetupByte, LockKind::Write)) {
            close(fd);
            return Result::Failed;
        }
        if (stillLinked(fd, path))
            break;
        close(fd);
    }

    bool ok;
    if (tryLockByte(fd, kUsersByte, LockKind::Write)) {
        // Nobody uses the file: start it from this module's initial data.
        ok = ftruncate(fd, 0) == 0 && ftruncate(fd, static_cast<off_t>(length)) == 0 &&
             pwrite(fd, address, length, 0) == static_cast<ssize_t>(length) &&
             tryLockByte(fd, kUsersByte, LockKind::Read);
    } else {
        struct stat st {};
        ok = tryLockByte(fd, kUsersByte, LockKind::Read) && fstat(fd, &st) == 0 &&
             st.st_size == static_cast<off_t>(length);
    }
    ok = ok && mmap(address, length, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, fd, 0) != MAP_FAILED;
    tryLockByte(fd, kSetupByte, LockKind::None);
    if (!ok) {
        close(fd);
        return Result::Failed;
    }
    out = SharedSegment();
    out.fd_ = fd;
    out.address_ = address;
    out.length_ = length;
    out.path_ = path;
    return Result::Mapped;
}

} // namespace pmx::dos
