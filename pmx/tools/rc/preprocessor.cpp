// preprocessor.cpp - reading .rc files and headers: directives, includes, conditionals.
#include "preprocessor.h"

#include "expr.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace pmxrc {
namespace {

// Turns a .rc file and its includes into one flat list of statement tokens plus a macro table.
// readFile goes through a file line by line, sending directives to directive() and tokenizing the
// other active lines; an #include comes back to readFile, so nested files add to the same table
// and output. A null output pointer means that only directives count. Macros in statements are
// left unexpanded, while #if expressions are evaluated at once against the table as it stands at
// that line.
std::string_view trimLeft(std::string_view s)
{
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    return s.substr(i);
}

std::string canonical(const std::string &path)
{
    std::error_code ec;
    fs::path p = fs::weakly_canonical(path, ec);
    return ec ? path : p.string();
}

bool isIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }

// Splits "name rest" at the end of the leading identifier.
std::pair<std::string, std::string_view> leadingName(std::string_view s)
{
    s = trimLeft(s);
    size_t i = 0;
    if (i < s.size() && isIdentStart(s[i]))
        while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_')) ++i;
    // The remainder keeps its leading blank, and define() relies on that: "F(x)" leaves "(x)" and
    // is function-like, while "F (1)" leaves " (1)" and is an ordinary body. Without a leading
    // identifier the name is empty.
    return {std::string(s.substr(0, i)), s.substr(i)};
}

} // namespace

void Preprocessor::preload(const std::string &path)
{
    readFile(path, true, nullptr, Location{});
    // Only the file name is kept, so a later include matches whatever directory it gives.
    preloadedNames_.insert(fs::path(path).filename().string());
}

std::vector<Token> Preprocessor::readRc(const std::string &path)
{
    Macro invoked;
    Token one;
    one.kind = TokenKind::Number;
    one.value = 1;
    one.text = "1";
    invoked.body.push_back(one);
    // Set before reading starts, so conditionals in the .rc file and its includes see it; a header
    // preloaded before this call was read without it.
    macros_["RC_INVOKED"] = invoked;
    std::vector<Token> out;
    readFile(path, false, &out, Location{});
    return out;
}

std::string Preprocessor::findInclude(const std::string &name, bool quoted, const std::string &fromPath) const
{
    std::vector<fs::path> candidates;
    if (fs::path(name).is_absolute()) candidates.emplace_back(name);
    else {
        // The quoted form tries the including file's own directory first; the first regular file
        // found wins.
        if (quoted) candidates.push_back(fs::path(fromPath).parent_path() / name);
        for (const std::string &dir : includeDirs_) candidates.push_back(fs::path(dir) / name);
    }
    for (const fs::path &p : candidates) {
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

void Preprocessor::readFile(const std::string &path, bool directivesOnly, std::vector<Token> *out,
                            const Location &from)
{
    std::string key = canonical(path);
    if (onceFiles_.count(key)) return;
    // Stops a file that includes itself without end. The test precedes the increment, so 65 files
    // can be nested and the 66th throws.
    if (depth_ > 64) throw Error(from, "#include nested too deeply at '" + path + "'");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error(from, "cannot open '" + path + "'");
    std::stringstream buf;
    buf << in.rdbuf();
    files_.push_back(path);
    ++depth_;
    // The stack belongs to this one file, so an #if cannot be closed by an #endif in another file.
    std::vector<Cond> conds;
    for (const LogicalLine &ll : splitLines(buf.str(), path)) {
        Location where{path, ll.line};
        std::string_view text = trimLeft(ll.text);
        // Directives are passed on even in inactive regions, because nested #if and #endif must
        // still be paired there.
        if (!text.empty() && text[0] == '#') {
            directive(text.substr(1), where, path, conds, directivesOnly ? nullptr : out);
            continue;
        }
        bool active = conds.empty() || conds.back().active;
        if (active && !directivesOnly && out) {
            std::vector<Token> toks = tokenize(text, where);
            out->insert(out->end(), toks.begin(), toks.end());
        }
    }
    if (!conds.empty()) throw Error(conds.back().opened, "#if without #endif at the end of the file");
    --depth_;
}

void Preprocessor::define(std::string_view rest, const Location &where, bool strict)
{
    auto [name, body] = leadingName(rest);
    if (name.empty()) throw Error(where, "#define needs a name");
    Macro m;
    m.where = where;
    m.functionLike = !body.empty() && body[0] == '(';
    if (!m.functionLike) {
        try {
            m.body = tokenize(body, where);
        } catch (const Error &) {
            // A header's define that is no expression (an attribute, odd text):
            // harmless unless a statement uses it.
            if (strict) throw;
            // Keeps the name visible to #ifdef, while TokenStream throws if a statement uses it.
            m.functionLike = true;
        }
    }
    macros_[name] = std::move(m);
}

void Preprocessor::directive(std::string_view text, const Location &where, const std::string &path,
                             std::vector<Cond> &conds, std::vector<Token> *out)
{
    auto [name, rest] = leadingName(text);
    bool active = conds.empty() || conds.back().active;
    if (name == "if" || name == "ifdef" || name == "ifndef") {
        bool value = false;
        // In a skipped region the condition is not evaluated, so an undefined name or bad
        // expression there raises no error.
        if (active) {
            if (name == "if") value = evalCondition(tokenize(rest, where), where);
            else {
                std::string macro = leadingName(rest).first;
                if (macro.empty()) throw Error(where, "#" + name + " needs a macro name");
                value = macros_.count(macro) != 0;
                if (name == "ifndef") value = !value;
            }
        }
        // Pushed even when inactive, so that the matching #endif pops this entry and not an outer
        // one.
        conds.push_back({active && value, value, active, where});
        return;
    }
    if (name == "elif" || name == "else") {
        if (conds.empty()) throw Error(where, "#" + name + " without #if");
        Cond &c = conds.back();
        bool value = name == "else" || (c.outerActive && !c.taken && evalCondition(tokenize(rest, where), where));
        // At most one branch becomes active. For #if 0, #elif 1, #else: the #elif finds taken
        // false and sets both flags, then the #else finds taken true and stays inactive.
        c.active = c.outerActive && !c.taken && value;
        c.taken = c.taken || c.active;
        return;
    }
    if (name == "endif") {
        if (conds.empty()) throw Error(where, "#endif without #if");
        conds.pop_back();
        return;
    }
    if (!active) return;
    if (name.empty() && trimLeft(rest).empty()) return; // a lone '#'
    if (name == "define") {
        // Strict only where statements are collected, so an untokenizable define stops the run in
        // a .rc file but not in a header.
        define(rest, where, out != nullptr);
    } else if (name == "undef") {
        macros_.erase(leadingName(rest).first);
    } else if (name == "include") {
        std::string_view r = trimLeft(rest);
        char close = !r.empty() && r[0] == '"' ? '"' : !r.empty() && r[0] == '<' ? '>' : 0;
        size_t end = close ? r.find(close, 1) : std::string_view::npos;
        if (end == std::string_view::npos) throw Error(where, "#include expects \"file\" or <file>");
        std::string file(r.substr(1, end - 1));
        if (preloadedNames_.count(fs::path(file).filename().string())) return;
        std::string found = findInclude(file, close == '"', path);
        if (found.empty()) {
            if (close == '>') return; // a system header: it holds no resource ids
            throw Error(where, "cannot find include file '" + file + "'");
        }
        // Headers contribute their directives only; an included .rc or .dlg
        // file contributes statements as well.
        std::string ext = fs::path(found).extension().string();
        bool header = ext == ".h" || ext == ".hpp" || ext == ".hh" || ext == ".hxx";
        // Once output is null it stays null further down: a .rc file included from a header gives
        // directives only.
        readFile(found, header || !out, header ? nullptr : out, where);
    } else if (name == "pragma") {
        if (leadingName(rest).first == "once") onceFiles_.insert(canonical(path));
    } else if (name == "error") {
        throw Error(where, "#error" + std::string(rest));
    } else if (name == "line" || name == "warning" || name == "ident") {
        // nothing to do
    } else {
        throw Error(where, "unknown directive '#" + name + "'");
    }
}

bool Preprocessor::evalCondition(std::vector<Token> toks, const Location &where) const
{
    std::vector<Token> resolved;
    for (size_t i = 0; i < toks.size(); ++i) {
        // Must be resolved before the TokenStream sees the tokens, since that would expand the
        // operand. With FOO defined, "defined(FOO) && 1" becomes "1 && 1".
        if (toks[i].isIdent("defined")) {
            bool paren = i + 1 < toks.size() && toks[i + 1].isPunct("(");
            size_t n = i + (paren ? 2 : 1);
            if (n >= toks.size() || toks[n].kind != TokenKind::Identifier)
                throw Error(where, "'defined' needs a macro name");
            Token v;
            v.kind = TokenKind::Number;
            v.value = macros_.count(toks[n].text) ? 1 : 0;
            v.text = std::to_string(v.value);
            v.where = where;
            resolved.push_back(v);
            i = n;
            if (paren) {
                if (i + 1 >= toks.size() || !toks[i + 1].isPunct(")")) throw Error(where, "missing ')' after 'defined'");
                ++i;
            }
            continue;
        }
        resolved.push_back(toks[i]);
    }
    TokenStream ts(std::move(resolved), macros_, where);
    Value v = evaluate(ts, true);
    if (!ts.atEnd()) throw Error(where, "unexpected " + describe(ts.peek()) + " in #if");
    return v.value != 0;
}

} // namespace pmxrc
