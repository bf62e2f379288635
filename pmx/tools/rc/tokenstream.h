// tokenstream.h - statement tokens with macros expanded on the fly.
//
// The parser reads through a TokenStream: an identifier that names an
// object-like macro is replaced by the macro's body (recursively, a macro never
// re-expanding itself), and the replacement tokens report the place of use.
#pragma once

#include "preprocessor.h"

#include <deque>
#include <set>

namespace pmxrc {

class TokenStream {
public:
    TokenStream(std::vector<Token> tokens, const MacroTable &macros, Location endWhere)
        : tokens_(std::move(tokens)), macros_(macros), endWhere_(std::move(endWhere)) {}

    const Token &peek();
    Token next();
    bool atEnd() { return peek().kind == TokenKind::End; }
    // Consumes the punctuator or identifier `text` when it comes next.
    bool accept(std::string_view text);
    // Consumes `text` or throws "expected ...".
    void expect(std::string_view text, std::string_view context);
    const Location &endWhere() const { return endWhere_; }

private:
    struct Pending {
        Token token;
        std::set<std::string> hidden;
    };
    void fill();

    std::vector<Token> tokens_;
    size_t pos_ = 0;
    const MacroTable &macros_;
    Location endWhere_;
    std::deque<Pending> pending_;
    Token end_;
};

} // namespace pmxrc
