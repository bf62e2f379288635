// sharedseg.h - a module's shared data segment: the "pmx_shared" section
// (PMX_SHARED in os2.h) of a loaded module, replaced in place by a mapping of
// one shared-memory file per module, user and display, so that every process
// that loads the module works on one copy.
#pragma once

#include <string>

namespace pmx::dos {

class SharedSegment {
public:
    enum class Result { Mapped, NoSection, BadLayout, Failed };

    SharedSegment() = default;
    SharedSegment(SharedSegment&& other) noexcept;
    SharedSegment& operator=(SharedSegment&& other) noexcept;
    SharedSegment(const SharedSegment&) = delete;
    SharedSegment& operator=(const SharedSegment&) = delete;
    // Stops taking part (the mapping itself goes when the module is unloaded).
    ~SharedSegment();

    // Finds the section in the module loaded at loadBias from file and maps it.
    // NoSection: the module shares nothing; BadLayout: the section is not made
    // of whole pages of its own; Failed: no shared file could be set up.
    static Result attach(const std::string& file, unsigned long loadBias, SharedSegment& out);

    bool mapped() const { return fd_ >= 0; }
    void* address() const { return address_; }
    unsigned long length() const { return length_; }

private:
    void release();

    int fd_ = -1;
    void* address_ = nullptr;
    unsigned long length_ = 0;
    std::string path_;
};

} // namespace pmx::dos
