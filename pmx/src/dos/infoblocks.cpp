// infoblocks.cpp - DosGetInfoBlocks: the calling thread's TIB and the
// process's PIB (ids, program module, command line and environment blocks).
#include "dos/modules.h"
#include "dos/threads.h"

#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <unistd.h>

extern char** environ;

namespace pmx::dos {

namespace {

struct ProcessBlock {
    PIB pib {};
    std::string command; // program path, NUL, arguments, NUL, NUL
    std::string environment; // VAR=value NUL ... NUL
};

// The argument string PM keeps: the arguments after the program name, separated by blanks.
std::string argumentString()
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t first = raw.find('\0');
    if (first == std::string::npos)
        return {};
    std::string args = raw.substr(first + 1);
    while (!args.empty() && args.back() == '\0')
        args.pop_back();
    for (char& c : args)
        if (c == '\0')
            c = ' ';
    return args;
}

ProcessBlock& processBlock()
{
    static ProcessBlock block = [] {
        ProcessBlock b;
        std::string path = executablePath();
        b.command = path;
        b.command += '\0';
        b.command += argumentString();
        b.command += '\0';
        b.command += '\0';
        for (char** e = environ; e && *e; ++e) {
            b.environment += *e;
            b.environment += '\0';
        }
        b.environment += '\0';
        b.pib.pib_pchcmd = b.command.data();
        b.pib.pib_pchenv = b.environment.data();
        b.pib.pib_hmte = executableModule();
        b.pib.pib_ultype = 3; // PM
        return b;
    }();
    return block;
}

} // namespace

} // namespace pmx::dos

using namespace pmx::dos;

APIRET APIENTRY DosGetInfoBlocks(PTIB* pptib, PPIB* pppib)
{
    if (pptib)
        *pptib = &currentThread().tib;
    if (pppib) {
        ProcessBlock& block = processBlock();
        block.pib.pib_ulpid = static_cast<ULONG>(getpid());
        block.pib.pib_ulppid = static_cast<ULONG>(getppid());
        *pppib = &block.pib;
    }
    return NO_ERROR;
}
