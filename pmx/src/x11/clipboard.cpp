// clipboard.cpp - the CLIPBOARD selection for text (see clipboard.h). Requests from other
// clients are untrusted: only the targets offered are answered, into the property on the
// requestor that it named, and a vanished requestor costs an ignored error.
#include "x11/clipboard.h"

#include "x11/display.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace pmx::x11 {

namespace {

// Serves both sides of the CLIPBOARD selection through one input-only window. setText keeps a copy
// of the text and claims the selection, and answerRequest then hands that copy to other clients as
// they ask. text asks the current owner to convert, sleeps, and is woken when handleEvent sees the
// SelectionNotify, so events must be handled on another thread than the pasting one. mutex_ guards
// the kept text and the wait flags, while pasteMutex_ lets one paste run at a time because pastes
// share one property and one set of flags.
constexpr uint32_t kMaxPaste = 256 * 1024; // longer clipboard texts are cut

// Costs a round trip to the server and gives 0, the null atom, when the reply fails.
uint32_t intern(xcb_connection_t *conn, const char *name)
{
    auto cookie = xcb_intern_atom(conn, 0, static_cast<uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(xcb_intern_atom_reply(conn, cookie, nullptr),
                                                                     &std::free);
    return r ? r->atom : 0;
}

// UTF-8 as Latin-1 (the STRING target): characters above 0xFF become '?'.
std::string latin1FromUtf8(const std::string &s)
{
    std::string out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the sequence length: C3 A9 has n = 2 and starts with v = 3, and the
        // next byte makes (3 << 6) | 0x29 = 0xE9, which fits Latin-1.
        const size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
        uint32_t v = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        // The test against s.size() keeps a sequence cut off at the end of the text from reading
        // past it.
        for (size_t k = 1; k < n && i + k < s.size(); ++k) v = (v << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(v <= 0xFF ? static_cast<char>(v) : '?');
        i += n;
    }
    return out;
}

std::string utf8FromLatin1(const std::string &s)
{
    std::string out;
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out.push_back(ch);
        } else {
            // Every value from 0x80 to 0xFF takes exactly two bytes: 0xE9 becomes C3 A9.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

} // namespace

// 1024 bytes of the request limit are set aside for what surrounds the text; a limit of 1024 or
// less gives 0 instead of wrapping round, and then only empty text can be handed over.
Clipboard::Clipboard(xcb_connection_t *conn, uint32_t maxRequestBytes)
    : conn_(conn), maxBytes_(maxRequestBytes > 1024 ? maxRequestBytes - 1024 : 0)
{
    CLIPBOARD_ = intern(conn_, "CLIPBOARD");
    TARGETS_ = intern(conn_, "TARGETS");
    UTF8_STRING_ = intern(conn_, "UTF8_STRING");
    TEXT_ = intern(conn_, "TEXT");
    PROPERTY_ = intern(conn_, "_PMX_CLIPBOARD");
}

Clipboard::~Clipboard() = default;

// Call with mutex_ held. The window is made once, under the first nonzero parent, and later
// parents are ignored.
void Clipboard::ensureWindow(uint32_t parent)
{
    if (window_ || !parent) return;
    window_ = xcb_generate_id(conn_);
    xcb_create_window(conn_, XCB_COPY_FROM_PARENT, window_, parent, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
}

void Clipboard::setText(uint32_t parent, const std::string &utf8)
{
    std::lock_guard lock(mutex_);
    ensureWindow(parent);
    if (!window_) return;
    owned_ = utf8;
    owner_ = true;
    xcb_set_selection_owner(conn_, window_, CLIPBOARD_, XCB_CURRENT_TIME);
    xcb_flush(conn_);
}

std::optional<std::string> Clipboard::text(uint32_t parent, int timeoutMs)
{
    // Held for the whole paste, unlike mutex_, which is released between steps and during the wait
    // so that events can be handled.
    std::lock_guard paste(pasteMutex_);
    {
        std::lock_guard lock(mutex_);
        ensureWindow(parent);
        if (!window_) return std::nullopt;
    }
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(conn_, xcb_get_selection_owner(conn_, CLIPBOARD_), nullptr), &std::free);
    if (!owner || owner->owner == XCB_NONE) return std::nullopt;
    {
        std::lock_guard lock(mutex_);
        // Our own text is returned directly, without a conversion request to ourselves.
        if (owner->owner == window_) return owner_ ? std::optional<std::string>(owned_) : std::nullopt;
    }
    // UTF-8 first; a client that only has Latin-1 gets asked for that.
    for (uint32_t target : {UTF8_STRING_, static_cast<uint32_t>(XCB_ATOM_STRING)}) {
        uint32_t property = 0;
        {
            // The lock is held from resetting the flags until wait_for releases it, so an answer
            // arriving at once cannot be recorded before the reset and lost.
            std::unique_lock lock(mutex_);
            waiting_ = true;
            notified_ = false;
            // Removes what an earlier paste may have left, such as an answer that came after its
            // timeout, so it is not read as this one's.
            xcb_delete_property(conn_, window_, PROPERTY_);
            xcb_convert_selection(conn_, window_, CLIPBOARD_, target, PROPERTY_, XCB_CURRENT_TIME);
            xcb_flush(conn_);
            const bool came = answered_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return notified_; });
            waiting_ = false;
            if (!came) return std::nullopt; // the owner does not answer
            property = notifiedProperty_;
        }
        // No property means the owner refused this target, so the next one is tried; silence, by
        // contrast, ends the paste.
        if (property == XCB_NONE) continue;
        // The length counts 4-byte units, so 65536 units make the 262144 bytes of kMaxPaste. The
        // delete flag removes the property once it has been read to its end.
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> r(
            xcb_get_property_reply(conn_,
                                   xcb_get_property(conn_, 1, window_, PROPERTY_, XCB_GET_PROPERTY_TYPE_ANY, 0,
                                                    kMaxPaste / 4),
                                   nullptr),
            &std::free);
        if (!r || r->format != 8) return std::nullopt; // none, INCR transfers or not text
        std::string value(static_cast<const char *>(xcb_get_property_value(r.get())),
                          static_cast<size_t>(xcb_get_property_value_length(r.get())));
        // The type the owner put on the data decides the decoding, not the target that was asked
        // for.
        return r->type == XCB_ATOM_STRING ? utf8FromLatin1(value) : value;
    }
    return std::nullopt;
}

// The reply starts as a refusal and names a property only once data has been written there; it is
// sent in either case, so the requestor is not left waiting.
void Clipboard::answerRequest(const void *event)
{
    const auto *req = static_cast<const xcb_selection_request_event_t *>(event);
    xcb_selection_notify_event_t reply{};
    reply.response_type = XCB_SELECTION_NOTIFY;
    reply.time = req->time;
    reply.requestor = req->requestor;
    reply.selection = req->selection;
    reply.target = req->target;
    reply.property = XCB_NONE;
    // Old clients name no property: the target is the property then.
    const uint32_t property = req->property != XCB_NONE ? req->property : req->target;
    std::string text;
    bool own = false;
    {
        // The text is copied under the lock so that converting and sending it do not hold up other
        // threads.
        std::lock_guard lock(mutex_);
        own = owner_ && req->owner == window_ && req->selection == CLIPBOARD_;
        if (own) text = owned_;
    }
    if (own) {
        if (req->target == TARGETS_) {
            const uint32_t targets[] = {TARGETS_, UTF8_STRING_, TEXT_, XCB_ATOM_STRING};
            xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, req->requestor, property, XCB_ATOM_ATOM, 32, 4, targets);
            reply.property = property;
        } else if (req->target == UTF8_STRING_ || req->target == TEXT_ || req->target == XCB_ATOM_STRING) {
            const bool latin1 = req->target == XCB_ATOM_STRING;
            const std::string data = latin1 ? latin1FromUtf8(text) : text;
            // The size is checked after conversion, since Latin-1 can be shorter than UTF-8. Text
            // over the limit is refused, not sent in pieces.
            if (data.size() <= maxBytes_) {
                // Written before the notify event goes out, because the requestor reads the
                // property on receiving it. TEXT is answered with type UTF8_STRING.
                xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, req->requestor, property,
                                    latin1 ? static_cast<uint32_t>(XCB_ATOM_STRING) : UTF8_STRING_, 8, static_cast<uint32_t>(data.size()),
                                    data.data());
                reply.property = property;
            }
        }
    }
    xcb_send_event(conn_, 0, req->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&reply));
    xcb_flush(conn_);
}

bool Clipboard::handleEvent(const void *event)
{
    const auto *ev = static_cast<const xcb_generic_event_t *>(event);
    // The top bit marks events made with SendEvent, as a selection owner's SelectionNotify is;
    // without the mask those would match no case.
    switch (ev->response_type & 0x7F) {
    case XCB_SELECTION_REQUEST:
        answerRequest(event);
        return true;
    case XCB_SELECTION_NOTIFY: {
        const auto *n = static_cast<const xcb_selection_notify_event_t *>(event);
        std::lock_guard lock(mutex_);
        // An answer that comes when no paste is waiting is dropped, though the event still counts
        // as handled.
        if (waiting_ && n->requestor == window_ && n->selection == CLIPBOARD_) {
            notified_ = true;
            notifiedProperty_ = n->property;
            answered_.notify_all();
        }
        return true;
    }
    case XCB_SELECTION_CLEAR: {
        const auto *c = static_cast<const xcb_selection_clear_event_t *>(event);
        std::lock_guard lock(mutex_);
        // Another client has taken the selection, so the kept text is released and later requests
        // are refused.
        if (c->owner == window_ && c->selection == CLIPBOARD_) {
            owner_ = false;
            owned_.clear();
        }
        return true;
    }
    default:
        return false;
    }
}

void Display::setClipboardText(uint32_t holder, const std::string &utf8)
{
    // Without a clipboard object the text is dropped silently, and clipboardText likewise reports
    // none.
    if (clipboard_) clipboard_->setText(holder, utf8);
}

std::optional<std::string> Display::clipboardText(uint32_t holder)
{
    return clipboard_ ? clipboard_->text(holder) : std::nullopt;
}

} // namespace pmx::x11
