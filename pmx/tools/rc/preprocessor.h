// preprocessor.h - #include, #define and conditionals for .rc files and headers.
//
// The .rc file is read whole: its directives are obeyed and every other line
// becomes statement tokens. Headers (os2.h and whatever the .rc includes) are
// read for their directives only, like a resource compiler does: C code in
// them is skipped. Object-like macros are kept as token lists and expanded
// lazily when a statement uses them (see TokenStream).
#pragma once

#include "lexer.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace pmxrc {

struct Macro {
    std::vector<Token> body;
    Location where;
    bool functionLike = false;
};

using MacroTable = std::map<std::string, Macro>;

class Preprocessor {
public:
    explicit Preprocessor(std::vector<std::string> includeDirs) : includeDirs_(std::move(includeDirs)) {}

    // Reads the directives of a header given on the command line (os2.h). A
    // later #include of a file with the same name is satisfied by it.
    void preload(const std::string &path);
    // Reads the .rc file; returns its statement tokens in order.
    std::vector<Token> readRc(const std::string &path);

    const MacroTable &macros() const { return macros_; }
    // Every file read, for the build's dependency file.
    const std::vector<std::string> &files() const { return files_; }

private:
    struct Cond {
        bool active;      // lines in this branch are used
        bool taken;       // some branch of this #if was already active
        bool outerActive; // the enclosing region is active
        Location opened;  // where its #if stands
    };
    void readFile(const std::string &path, bool directivesOnly, std::vector<Token> *out, const Location &from);
    void directive(std::string_view text, const Location &where, const std::string &path,
                   std::vector<Cond> &conds, std::vector<Token> *out);
    void define(std::string_view rest, const Location &where, bool strict);
    bool evalCondition(std::vector<Token> toks, const Location &where) const;
    std::string findInclude(const std::string &name, bool quoted, const std::string &fromPath) const;

    std::vector<std::string> includeDirs_;
    std::set<std::string> preloadedNames_;
    std::set<std::string> onceFiles_;
    std::vector<std::string> files_;
    MacroTable macros_;
    int depth_ = 0;
};

} // namespace pmxrc
