// hooklist.h - the list of system-wide hooks published on the display.
//
// A process that installs a system-wide hook publishes one line for it on the
// root window's _PMX_HOOKS property, "kind pid start entry module": the hook
// kind, the publisher's pid and start time (so that a reused pid is not taken
// for it), the entry's name and the module's absolute path. Any client of the
// display can write that property, so a line is believed only when the
// publisher also registered it in a file of its own in this user's private
// object directory (hooks-<pid>-<start>, mode 0600, nobody else can write
// there), the publisher still runs, and the module is safe to load (a regular
// file of this user or root that no one else may write). The lines of a
// publisher that has gone, and lines that are not lines of this form at all,
// are taken off the list by the next process that reads it. The registration
// also names the publisher's anchor ("anchor <window>"): a window of its that
// the server destroys when its connection ends, so that the processes that
// call its hooks notice at once when it has gone (killed, say) and take its
// lines off. Changes of the
// list are serialised between the processes of this user by a lock file.
#pragma once

#include <os2.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace pmx::win::hooklist {

// One published hook.
struct Entry {
    LONG kind = 0;
    pid_t pid = 0;
    uint64_t start = 0;
    std::string entry;
    std::string module;
    uint32_t anchor = 0; // the publisher's anchor window; 0 when its registration names none
};

// Parses one line strictly; nullopt for anything that is not a line of the form above.
std::optional<Entry> parse(std::string_view line);

// The line that publishes the hook proc of the given kind from this process; empty when
// proc does not lie in a module with a name.
std::string lineFor(LONG kind, PFN proc);

// The start time of a process (clock ticks after boot), nullopt when it does not run (a
// process that has ended and is not yet reaped does not run).
std::optional<uint64_t> processStart(pid_t pid);

// Replaces this process's published lines by lines: registers them, then changes the list.
// False when there is no private directory to register them in.
bool publish(const std::vector<std::string> &lines);

// The entries of the published list that this process may load (see above), each once.
// Lines of gone publishers and malformed lines are removed from the list on the way; so are
// the lines of the publisher gonePid (when not 0) started at goneStart, whose anchor has gone
// although its process may still be ending.
std::vector<Entry> trusted(pid_t gonePid = 0, uint64_t goneStart = 0);

} // namespace pmx::win::hooklist
