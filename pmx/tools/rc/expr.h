// expr.h - C constant expressions over a TokenStream.
//
// Integer arithmetic as the C preprocessor does it, in 64 bits: unary - + ~ !,
// casts to PM integer and handle types, * / % + - << >> < > <= >= == != & ^ |
// && ||, and parentheses. Parsing stops before the first token that cannot
// continue the expression (a comma, a keyword, the end).
#pragma once

#include "tokenstream.h"

namespace pmxrc {

struct Value {
    int64_t value = 0;
    bool isLong = false; // some literal in it had an L suffix
};

// Reads one expression. An identifier that is not a macro is an error
// ("unknown name") unless unknownIsZero, as in #if.
Value evaluate(TokenStream &ts, bool unknownIsZero = false);

} // namespace pmxrc
