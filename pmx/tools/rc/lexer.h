// lexer.h - tokens of .rc files and C headers.
//
// A source file is first cut into logical lines (comments removed, backslash
// continuations joined, line numbers kept), then each line into tokens:
// identifiers, numbers (decimal, octal, hex, character constants, with U/L
// suffixes), string literals (C escapes decoded, "" inside a string stands for
// one quote) and punctuators.
#pragma once

#include "diag.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pmxrc {

enum class TokenKind { Identifier, Number, String, Punct, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;    // identifier name, punctuator, or decoded string bytes
    int64_t value = 0;   // numbers
    bool isLong = false; // a number written with an L suffix
    Location where;

    bool is(TokenKind k, std::string_view t) const { return kind == k && text == t; }
    bool isPunct(std::string_view t) const { return is(TokenKind::Punct, t); }
    bool isIdent(std::string_view t) const { return is(TokenKind::Identifier, t); }
};

struct LogicalLine {
    std::string text;
    int line = 0; // line number of its first physical line
};

// Splits a whole file into logical lines, dropping comments.
std::vector<LogicalLine> splitLines(const std::string &source, const std::string &file);

// Cuts one logical line into tokens.
std::vector<Token> tokenize(std::string_view line, const Location &where);

// Describes a token for messages: 'name', "text", 123, ','.
std::string describe(const Token &t);

} // namespace pmxrc
