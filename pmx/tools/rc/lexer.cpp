// lexer.cpp - logical lines and tokens of .rc files and C headers.
#include "lexer.h"

#include <cctype>

namespace pmxrc {

// Turns source text into tokens in two steps. splitLines() removes comments and joins continued
// lines but leaves literals encoded; tokenize() then cuts one such line and decodes numbers,
// strings and character constants, with escape() and hexDigit() as helpers. The order matters,
// since tokenize() has no notion of comments and would read their slashes as punctuators. Both
// walk the text with a single index, and malformed input is thrown as an Error with its location.
std::vector<LogicalLine> splitLines(const std::string &src, const std::string &file)
{
    std::vector<LogicalLine> lines;
    std::string cur;
    // line counts physical lines, while start is the line on which the text in cur began.
    int line = 1, start = 1;
    size_t i = 0, n = src.size();
    auto flush = [&] {
        lines.push_back({cur, start});
        cur.clear();
        start = line;
    };
    while (i < n) {
        char c = src[i];
        // Skips the backslash and the LF or CRLF without flushing, so the next physical line is
        // added to cur.
        if (c == '\\' && i + 1 < n && (src[i + 1] == '\n' || (src[i + 1] == '\r' && i + 2 < n && src[i + 2] == '\n'))) {
            i += src[i + 1] == '\n' ? 2 : 3;
            ++line;
            continue;
        }
        if (c == '\n') {
            ++i;
            ++line;
            flush();
            continue;
        }
        if (c == '\r') {
            ++i;
            continue;
        }
        if (c == '"' || c == '\'') { // copy a literal unchanged
            char q = c;
            cur += c;
            ++i;
            // A literal stops at the line end, so a missing quote cannot swallow the following
            // lines; tokenize() reports it.
            while (i < n && src[i] != '\n') {
                cur += src[i];
                // The backslash and its character are copied as a pair so that \" does not close
                // the literal.
                if (src[i] == '\\' && i + 1 < n && src[i + 1] != '\n') {
                    cur += src[++i];
                } else if (src[i] == q) {
                    if (q == '"' && i + 1 < n && src[i + 1] == '"') { // "" stands for one quote
                        cur += src[++i];
                    } else {
                        ++i;
                        break;
                    }
                }
                ++i;
            }
            continue;
        }
        if (c == '/' && i + 1 < n && src[i + 1] == '/') {
            while (i < n && src[i] != '\n') ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && src[i + 1] == '*') {
            // An unterminated comment is reported where it opened, not at the end of the file.
            int opened = line;
            i += 2;
            while (i < n && !(src[i] == '*' && i + 1 < n && src[i + 1] == '/')) {
                // Newlines in a comment are counted but do not flush, so the text before and after
                // it forms one logical line.
                if (src[i] == '\n') ++line;
                ++i;
            }
            if (i >= n) throw Error({file, opened}, "unterminated comment");
            i += 2;
            cur += ' ';
            continue;
        }
        cur += c;
        ++i;
    }
    // Covers a last line without a newline.
    if (!cur.empty()) flush();
    return lines;
}

namespace {

// The cast is needed because isalpha is undefined for negative char values.
bool identStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes one escape after the backslash at s[i]; advances i past it.
char escape(std::string_view s, size_t &i, const Location &where)
{
    // Reads without a bounds check: the caller must have made sure that a character follows the
    // backslash.
    char c = s[i++];
    switch (c) {
    case 'n': return '\n';
    case 't': return '\t';
    case 'r': return '\r';
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'v': return '\v';
    case '\\': case '\'': case '"': case '?': return c;
    case 'x': {
        // At most two hex digits are taken, so \x41B is the byte 0x41 followed by the letter B.
        int v = 0, digits = 0;
        while (i < s.size() && hexDigit(s[i]) >= 0 && digits < 2) v = v * 16 + hexDigit(s[i++]), ++digits;
        if (!digits) throw Error(where, "\\x without hex digits");
        return static_cast<char>(v);
    }
    default:
        if (c >= '0' && c <= '7') {
            // Up to three octal digits: \101 gives 1, then 8, then 65, the letter A.
            int v = c - '0', digits = 1;
            while (i < s.size() && s[i] >= '0' && s[i] <= '7' && digits < 3) v = v * 8 + (s[i++] - '0'), ++digits;
            return static_cast<char>(v);
        }
        throw Error(where, std::string("unknown escape sequence \\") + c);
    }
}

} // namespace

std::vector<Token> tokenize(std::string_view s, const Location &where)
{
    static const char *const twoChar[] = {"<<", ">>", "<=", ">=", "==", "!=", "&&", "||", "##"};
    std::vector<Token> out;
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        Token t;
        t.where = where;
        if (identStart(c)) {
            size_t b = i;
            while (i < s.size() && identChar(s[i])) ++i;
            t.kind = TokenKind::Identifier;
            t.text = std::string(s.substr(b, i - b));
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            // Takes letters and dots as well, so that 12ab or 1.5 is refused as one bad number
            // instead of being split into several tokens.
            size_t b = i;
            while (i < s.size() && (identChar(s[i]) || s[i] == '.')) ++i;
            std::string lit(s.substr(b, i - b));
            t.kind = TokenKind::Number;
            t.text = lit;
            size_t end = lit.size();
            // Suffix letters may come in either case and order; none of them is a hex digit, so no
            // digit is lost.
            while (end > 0 && (lit[end - 1] == 'u' || lit[end - 1] == 'U' || lit[end - 1] == 'l' || lit[end - 1] == 'L')) {
                if (lit[end - 1] == 'l' || lit[end - 1] == 'L') t.isLong = true;
                --end;
            }
            std::string digits = lit.substr(0, end);
            int base = 10;
            size_t p = 0;
            // A lone 0 stays decimal. After 0x nothing may be left over, in which case ok starts
            // out false and the literal is refused.
            if (digits.size() > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) base = 16, p = 2;
            else if (digits.size() > 1 && digits[0] == '0') base = 8, p = 1;
            uint64_t v = 0;
            bool ok = p < digits.size();
            for (; p < digits.size() && ok; ++p) {
                int d = hexDigit(digits[p]);
                // The base check refuses 09, as 9 is no octal digit, and hex letters in a decimal
                // number.
                if (d < 0 || d >= base) ok = false;
                else v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
            }
            if (!ok) throw Error(where, "bad number '" + lit + "'");
            t.value = static_cast<int64_t>(v);
        } else if (c == '"') {
            ++i;
            t.kind = TokenKind::String;
            bool closed = false;
            while (i < s.size()) {
                if (s[i] == '"') {
                    if (i + 1 < s.size() && s[i + 1] == '"') { // "" is a quote inside the string
                        t.text += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                if (s[i] == '\\' && i + 1 < s.size()) {
                    ++i;
                    t.text += escape(s, i, where);
                    continue;
                }
                t.text += s[i++];
            }
            if (!closed) throw Error(where, "unterminated string");
        } else if (c == '\'') {
            ++i;
            int64_t v = 0;
            int count = 0;
            while (i < s.size() && s[i] != '\'') {
                // The comma operator steps over the backslash before escape() reads the character
                // after it.
                char ch = s[i] == '\\' && i + 1 < s.size() ? (++i, escape(s, i, where)) : s[i++];
                // Characters are packed with the first one highest: 'ab' gives 0x6162. The
                // unsigned cast keeps '\xff' at 255 instead of a negative value.
                v = (v << 8) | static_cast<unsigned char>(ch);
                ++count;
            }
            if (i >= s.size() || count == 0) throw Error(where, "bad character constant");
            ++i;
            t.kind = TokenKind::Number;
            t.value = v;
            t.text = "'...'";
        } else {
            t.kind = TokenKind::Punct;
            t.text = std::string(1, c);
            for (const char *two : twoChar)
                if (s.substr(i, 2) == two) t.text = two;
            // Advances by one or two characters, depending on whether a pair matched.
            i += t.text.size();
        }
        out.push_back(std::move(t));
    }
    return out;
}

std::string describe(const Token &t)
{
    switch (t.kind) {
    case TokenKind::Identifier: return "'" + t.text + "'";
    case TokenKind::Number: return t.text;
    case TokenKind::String: return "\"" + t.text + "\"";
    case TokenKind::Punct: return "'" + t.text + "'";
    case TokenKind::End: return "end of file";
    }
    return "?";
}

} // namespace pmxrc
