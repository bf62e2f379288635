// tokenstream.cpp - lazy expansion of object-like macros in statement tokens.
#include "tokenstream.h"

namespace pmxrc {

// Brings a fully expanded token to the front of the pending queue, or leaves the queue empty at
// the end of input. peek() calls it before each look and the other readers go through peek(), so a
// macro is expanded only when its token is reached. A macro with an empty body simply vanishes and
// the loop moves on.
void TokenStream::fill()
{
    for (;;) {
        if (pending_.empty()) {
            if (pos_ >= tokens_.size()) return;
            pending_.push_back({tokens_[pos_++], {}});
        }
        Pending &front = pending_.front();
        if (front.token.kind != TokenKind::Identifier || front.hidden.count(front.token.text)) return;
        auto it = macros_.find(front.token.text);
        if (it == macros_.end()) return;
        if (it->second.functionLike)
            throw Error(front.token.where, "'" + front.token.text + "' is a function-like macro, which .rc files cannot use");
        Pending use = std::move(front);
        pending_.pop_front();
        std::set<std::string> hidden = use.hidden;
        hidden.insert(use.token.text);
        const std::vector<Token> &body = it->second.body;
        // Pushed in reverse so the body's first token ends up in front. With A defined as B and B
        // as A, reading A gives B hiding {A}, then A hiding {A, B}, which is returned as it
        // stands.
        for (size_t i = body.size(); i-- > 0;) {
            Token t = body[i];
            t.where = use.token.where;
            pending_.push_front({std::move(t), hidden});
        }
    }
}

const Token &TokenStream::peek()
{
    fill();
    if (pending_.empty()) {
        end_.kind = TokenKind::End;
        end_.where = endWhere_;
        return end_;
    }
    return pending_.front().token;
}

Token TokenStream::next()
{
    // A copy, because the pop destroys the queued token.
    Token t = peek();
    if (!pending_.empty()) pending_.pop_front();
    return t;
}

bool TokenStream::accept(std::string_view text)
{
    const Token &t = peek();
    if ((t.kind == TokenKind::Punct || t.kind == TokenKind::Identifier) && t.text == text) {
        next();
        return true;
    }
    return false;
}

void TokenStream::expect(std::string_view text, std::string_view context)
{
    if (accept(text)) return;
    const Token &t = peek();
    throw Error(t.where, "expected '" + std::string(text) + "' " + std::string(context) + ", found " + describe(t));
}

} // namespace pmxrc
