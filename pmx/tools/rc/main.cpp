// main.cpp - pmxrc, the resource compiler: command line, files in and out.
//
//   pmxrc --os2h PATH [-I DIR]... [--symbol NAME] [--depfile FILE] -o OUT.cpp IN.rc
//
// Reads os2.h for PM's names, then the .rc file with the headers it includes,
// and writes the tables as C++. Errors go to stderr as "file:line: error: ..."
// and the exit status is 1 (2 for a bad command line); OUT is then left alone.
#include "emit.h"
#include "parser.h"
#include "png.h"
#include "preprocessor.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace fs = std::filesystem;
using namespace pmxrc;

namespace {

// Runs the compiler from command line to output files. main() checks the options, feeds os2.h and
// the .rc file through the preprocessor, parses the tokens into resources, loads the icons and
// only then writes the C++ source and, if asked, a make dependency file. Failures thrown as Error
// at any of these stages end in one handler that prints them and returns 1.
const char usage[] = "usage: pmxrc --os2h PATH [-I DIR]... [--symbol NAME] [--depfile FILE] -o OUT.cpp IN.rc\n";

struct Options {
    std::string os2h, out, input, depfile, symbol = "pmx_resources_table";
    std::vector<std::string> includeDirs;
};

bool parseArgs(int argc, char **argv, Options &o)
{
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the argument after an option and moves i past it, or returns false when the option
        // comes last.
        auto value = [&](std::string &into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        if (a == "--os2h") { if (!value(o.os2h)) return false; }
        else if (a == "-o") { if (!value(o.out)) return false; }
        else if (a == "--depfile") { if (!value(o.depfile)) return false; }
        else if (a == "--symbol") { if (!value(o.symbol)) return false; }
        else if (a == "-I") {
            std::string d;
            if (!value(d)) return false;
            o.includeDirs.push_back(d);
        } else if (a.rfind("-I", 0) == 0 && a.size() > 2) o.includeDirs.push_back(a.substr(2));
        else if (!a.empty() && a[0] == '-') return false;
        else if (o.input.empty()) o.input = a;
        else return false;
    }
    return !o.os2h.empty() && !o.out.empty() && !o.input.empty();
}

// Checks for a non-empty name of letters, digits and underscores that does not start with a digit.
// C keywords are not looked for.
bool validSymbol(const std::string &s)
{
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// Tries the directory of the file holding the ICON statement first, then the -I directories in
// order; the first regular file wins.
std::string resolveIcon(const Icon &icon, const std::vector<std::string> &dirs)
{
    fs::path p(icon.path);
    if (p.is_absolute()) return icon.path;
    std::vector<fs::path> candidates{fs::path(icon.where.file).parent_path() / p};
    for (const std::string &d : dirs) candidates.push_back(fs::path(d) / p);
    for (const fs::path &c : candidates) {
        // With an error_code, a candidate that cannot be examined counts as not found instead of
        // throwing.
        std::error_code ec;
        if (fs::is_regular_file(c, ec)) return c.string();
    }
    throw Error(icon.where, "cannot find icon file '" + icon.path + "'");
}

std::string makeEscaped(const std::string &path)
{
    std::string s;
    for (char c : path) {
        if (c == ' ' || c == '#') s += '\\';
        if (c == '$') s += '$';
        s += c;
    }
    return s;
}

void writeFile(const std::string &path, const std::string &text)
{
    // The text goes to a temporary file beside the target and is then renamed over it, so a failed
    // write leaves the old target in place.
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        // A failed open or write also shows up here, because the stream keeps its error state.
        if (!out.flush()) throw Error({path, 0}, "cannot write the output file");
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) throw Error({path, 0}, "cannot write the output file: " + ec.message());
}

} // namespace

int main(int argc, char **argv)
{
    Options o;
    if (!parseArgs(argc, argv, o)) {
        std::cerr << usage;
        return 2;
    }
    if (!validSymbol(o.symbol)) {
        std::cerr << "pmxrc: error: --symbol '" << o.symbol << "' is not a C identifier\n";
        return 2;
    }
    try {
        Preprocessor pp(o.includeDirs);
        // Must come before readRc() so that PM's names are known when the .rc file is read.
        pp.preload(o.os2h);
        std::vector<Token> tokens = pp.readRc(o.input);
        // Has to be taken before the tokens are moved into the stream; it is the place reported
        // for errors at the end of input.
        Location last = tokens.empty() ? Location{o.input, 0} : tokens.back().where;
        TokenStream ts(std::move(tokens), pp.macros(), last);
        Resources res = parseResources(ts, pp.macros());
        std::vector<std::string> deps = pp.files();
        for (Icon &icon : res.icons) {
            // The resolved path replaces the written one, and the dependency list below uses it.
            icon.path = resolveIcon(icon, o.includeDirs);
            decodePng(icon);
            if (std::find(deps.begin(), deps.end(), icon.path) == deps.end()) deps.push_back(icon.path);
        }
        // Parsing, icon decoding and emitCpp() all finish before the file is touched.
        writeFile(o.out, emitCpp(res, o.symbol, o.input));
        if (!o.depfile.empty()) {
            std::string d = makeEscaped(o.out) + ":";
            for (const std::string &f : deps) d += " \\\n  " + makeEscaped(fs::absolute(f).lexically_normal().string());
            writeFile(o.depfile, d + "\n");
        }
    } catch (const Error &e) {
        std::cerr << e.describe() << "\n";
        return 1;
    }
    return 0;
}
