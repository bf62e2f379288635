// notebook_open - how long a PM program takes to open a settings notebook of eight page dialogs
// (spin buttons with string arrays, sliders, check boxes, group boxes and texts: the test
// program bookprobe) and to paint all of it, on a private Xvfb. Prints figures; it is not a test.
//
//   notebook_open [--times 30]
//
// Each opening is timed inside the program, from WinLoadDlg of the notebook dialog (whose
// WM_INITDLG loads the eight pages, inserts them, sets their texts and attaches them) until its
// message queue is empty again, every window painted and its pixels handed to the X server;
// then the dialog is destroyed and the next opening begins.
#include "harness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using pmx::testing::Process;
using pmx::testing::XServer;

int main(int argc, char **argv)
{
    int times = 30;
    for (int i = 1; i + 1 < argc; ++i)
        if (!std::strcmp(argv[i], "--times")) times = std::max(1, std::atoi(argv[i + 1]));
    XServer server;
    Process probe = Process::start({pmx::testing::programPath("bookprobe"), "bench", std::to_string(times)},
                                   {{"DISPLAY", server.display()}});
    const auto status = probe.wait(120000);
    if (!status || *status != 0) {
        std::fprintf(stderr, "bookprobe failed (%d): %s\n", status ? *status : -1, probe.stderrText().c_str());
        return 1;
    }
    std::printf("Opening a notebook of eight page dialogs, %d times (ms, open to painted):\n", times);
    const std::string out = probe.stdoutText();
    for (const char *key : {"median", "best"}) {
        const size_t at = out.find(std::string("\n") + key + " ");
        if (at != std::string::npos) std::printf("  %s\n", out.substr(at + 1, out.find('\n', at + 1) - at - 1).c_str());
    }
    const size_t first = out.find("open ");
    if (first != std::string::npos)
        std::printf("  first %s\n", out.substr(first + 5, out.find('\n', first) - first - 5).c_str());
    return 0;
}
