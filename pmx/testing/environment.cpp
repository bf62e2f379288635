// XServerEnvironment and ScreenshotOnFailure: the per-binary X server behind DISPLAY, and the
// screenshot saved beside the test binary when a test fails.
#include "harness.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace pmx::testing {

namespace {

// The environment registered for this test binary; there is exactly one per process.
XServerEnvironment* registered = nullptr;

std::filesystem::path testBinaryDir()
{
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

}  // namespace

XServerEnvironment::XServerEnvironment()
{
    registered = this;
    ::testing::UnitTest::GetInstance()->listeners().Append(new ScreenshotOnFailure);
}

XServerEnvironment::~XServerEnvironment()
{
    if (registered == this)
        registered = nullptr;
}

void XServerEnvironment::SetUp()
{
    try {
        server_.emplace();
    } catch (const std::exception& e) {
        GTEST_FAIL() << "cannot start the test X server: " << e.what();
    }
    ::setenv("DISPLAY", server_->display().c_str(), 1);
    // Named semaphores, queues and shared segments live per user and display under
    // XDG_RUNTIME_DIR: a directory of this binary's own keeps them from meeting those of another
    // test that ran on the same display number before (or of a child it left behind).
    char dir[] = "/tmp/pmx-test-XXXXXX";
    if (::mkdtemp(dir)) {
        runtimeDir_ = dir;
        ::setenv("XDG_RUNTIME_DIR", dir, 1);
    }
}

void XServerEnvironment::TearDown()
{
    server_.reset();
    if (!runtimeDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(runtimeDir_, ec);
    }
}

std::string XServerEnvironment::display() const
{
    return server_ ? server_->display() : std::string();
}

std::string display()
{
    std::string d = registered ? registered->display() : std::string();
    if (d.empty())
        ADD_FAILURE() << "no test X server: link pmx_testing_main or register XServerEnvironment";
    return d;
}

void ScreenshotOnFailure::OnTestStart(const ::testing::TestInfo& info)
{
    // Taken here: gtest holds its lock while it reports a failure.
    test_ = std::string(info.test_suite_name()) + "." + info.name();
    saved_ = false;
}

void ScreenshotOnFailure::OnTestPartResult(const ::testing::TestPartResult& result)
{
    if (saved_ || test_.empty() || !result.failed() || !registered || registered->display().empty())
        return;
    saved_ = true;
    std::string file = test_ + ".png";
    for (char& c : file)
        if (c == '/')
            c = '_';
    auto dir = testBinaryDir() / "failures";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    auto path = (dir / file).string();
    try {
        Client client(registered->display());
        if (client.screenshot(path))
            std::cerr << "screenshot of the failure: " << path << "\n";
    } catch (const std::exception& e) {
        std::cerr << "no screenshot of the failure: " << e.what() << "\n";
    }
}

void ScreenshotOnFailure::OnTestEnd(const ::testing::TestInfo&)
{
    test_.clear();
}

}  // namespace pmx::testing
