// expr.cpp - C constant expressions: precedence climbing over macro-expanded tokens.
#include "expr.h"

namespace pmxrc {
namespace {

// Evaluates integer constant expressions from a token stream by precedence climbing. evaluate()
// starts an Evaluator at the lowest precedence; binary() and unary() call each other, taking
// tokens from the one shared stream, and apply() folds each operator at once, so no tree is built.
// The stream position is the only state that moves, and it ends on the first token that is not
// part of the expression. Errors are thrown with the location of the token concerned.
struct BinaryOp {
    const char *text;
    int precedence;
};
// A higher number binds tighter. A new operator also needs a branch in apply(), whose last else
// computes %, and a two-character one must be known to tokenize().
const BinaryOp binaryOps[] = {
    {"||", 1}, {"&&", 2}, {"|", 3}, {"^", 4}, {"&", 5}, {"==", 6}, {"!=", 6}, {"<", 7}, {">", 7},
    {"<=", 7}, {">=", 7}, {"<<", 8}, {">>", 8}, {"+", 9}, {"-", 9}, {"*", 10}, {"/", 10}, {"%", 10},
};

// Gives 0 for whatever is not a binary operator, such as a comma, a string or the end, and
// binary() takes that as its signal to stop.
int precedenceOf(const Token &t)
{
    if (t.kind != TokenKind::Punct) return 0;
    for (const BinaryOp &op : binaryOps)
        if (t.text == op.text) return op.precedence;
    return 0;
}

// What a cast to a PM integer or handle type does to a value; handles and
// pointers are 32-bit here, as in PM.
int64_t applyCast(const std::string &type, bool pointer, int64_t v)
{
    // A pointer cast skips the list, so (CHAR *) keeps 32 bits where (CHAR) keeps 8.
    if (!pointer) {
        if (type == "LONG" || type == "INT" || type == "int" || type == "long" || type == "COLOR")
            return static_cast<int32_t>(v);
        if (type == "USHORT" || type == "unsigned short") return static_cast<uint16_t>(v);
        if (type == "SHORT" || type == "short") return static_cast<int16_t>(v);
        if (type == "UCHAR" || type == "BYTE" || type == "unsigned char") return static_cast<uint8_t>(v);
        if (type == "CHAR" || type == "char" || type == "signed char") return static_cast<int8_t>(v);
    }
    // Unlisted type names land here too and are treated as unsigned 32-bit: -1 becomes 4294967295.
    return static_cast<uint32_t>(v);
}

class Evaluator {
public:
    Evaluator(TokenStream &ts, bool unknownIsZero) : ts_(ts), unknownIsZero_(unknownIsZero) {}

    // Folds operators of at least minPrecedence. In 1 + 2 * 3 the + has precedence 9, so the right
    // side is read with binary(10), which takes 2 * 3 and returns 6.
    Value binary(int minPrecedence)
    {
        Value lhs = unary();
        for (;;) {
            const Token &op = ts_.peek();
            int p = precedenceOf(op);
            if (p == 0 || p < minPrecedence) return lhs;
            Token opTok = ts_.next();
            // The p + 1 makes operators left-associative: in 10 - 4 - 3 the right side stops at
            // the second minus, giving 6 and then 3.
            Value rhs = binary(p + 1);
            lhs = apply(opTok, lhs, rhs);
        }
    }

private:
    Value apply(const Token &op, Value a, Value b)
    {
        Value r;
        // One long operand makes the result long, so 1L + 2 counts as long.
        r.isLong = a.isLong || b.isLong;
        int64_t x = a.value, y = b.value;
        const std::string &o = op.text;
        if ((o == "/" || o == "%") && y == 0) throw Error(op.where, "division by zero");
        if (o == "||") r.value = x || y;
        else if (o == "&&") r.value = x && y;
        else if (o == "|") r.value = x | y;
        else if (o == "^") r.value = x ^ y;
        else if (o == "&") r.value = x & y;
        else if (o == "==") r.value = x == y;
        else if (o == "!=") r.value = x != y;
        else if (o == "<") r.value = x < y;
        else if (o == ">") r.value = x > y;
        else if (o == "<=") r.value = x <= y;
        else if (o == ">=") r.value = x >= y;
        else if (o == "<<") r.value = static_cast<int64_t>(static_cast<uint64_t>(x) << (y & 63));
        else if (o == ">>") r.value = x >> (y & 63);
        else if (o == "+") r.value = x + y;
        else if (o == "-") r.value = x - y;
        else if (o == "*") r.value = x * y;
        else if (o == "/") r.value = x / y;
        else r.value = x % y;
        return r;
    }

    Value unary()
    {
        const Token &t = ts_.peek();
        if (t.kind == TokenKind::Punct) {
            if (t.text == "-" || t.text == "+" || t.text == "~" || t.text == "!") {
                std::string o = ts_.next().text;
                Value v = unary();
                if (o == "-") v.value = -v.value;
                else if (o == "~") v.value = ~v.value;
                else if (o == "!") v.value = !v.value;
                return v;
            }
            if (t.text == "(") {
                // Remembered so that a missing ')' is reported where the parenthesis was opened.
                Location open = t.where;
                ts_.next();
                // A cast: '(' followed by type words (identifiers that are not
                // macros) and stars, then ')'.
                if (ts_.peek().kind == TokenKind::Identifier && !unknownIsZero_) {
                    Token first = ts_.next();
                    if (ts_.peek().isPunct(")") || ts_.peek().isPunct("*") || ts_.peek().kind == TokenKind::Identifier) {
                        std::string type = first.text;
                        bool pointer = false;
                        while (ts_.peek().kind == TokenKind::Identifier) type += " " + ts_.next().text;
                        while (ts_.accept("*")) pointer = true;
                        ts_.expect(")", "after a cast");
                        // Without an operand after it, (NAME) is a parenthesised unknown name, not
                        // a cast. A sign counts as an operand, so (LONG) -1 is a cast of -1.
                        if (startsOperand(ts_.peek())) {
                            Value v = unary();
                            v.value = applyCast(type, pointer, v.value);
                            return v;
                        }
                        throw Error(first.where, "unknown name '" + first.text + "'");
                    }
                    throw Error(first.where, "unknown name '" + first.text + "'");
                }
                Value v = binary(1);
                if (!ts_.accept(")")) throw Error(open, "missing ')' in expression");
                return v;
            }
        }
        Token tok = ts_.next();
        switch (tok.kind) {
        case TokenKind::Number: return {tok.value, tok.isLong};
        case TokenKind::Identifier:
            if (unknownIsZero_) return {0, false};
            throw Error(tok.where, "unknown name '" + tok.text + "'");
        case TokenKind::End: throw Error(tok.where, "expression expected at end of file");
        default: throw Error(tok.where, "expression expected, found " + describe(tok));
        }
    }

    // Must accept the same first tokens as unary(), or valid casts would be refused as unknown
    // names.
    static bool startsOperand(const Token &t)
    {
        if (t.kind == TokenKind::Number || t.kind == TokenKind::Identifier) return true;
        return t.kind == TokenKind::Punct &&
               (t.text == "(" || t.text == "-" || t.text == "+" || t.text == "~" || t.text == "!");
    }

    TokenStream &ts_;
    bool unknownIsZero_;
};

} // namespace

Value evaluate(TokenStream &ts, bool unknownIsZero)
{
    return Evaluator(ts, unknownIsZero).binary(1);
}

} // namespace pmxrc
