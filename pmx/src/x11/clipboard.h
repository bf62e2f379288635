// clipboard.h - the X clipboard (the CLIPBOARD selection) for text, as PM's entry fields cut,
// copy and paste through it: owning the selection and answering other clients' requests for
// it on the pump thread, and asking its owner for the text.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

struct xcb_connection_t;

namespace pmx::x11 {

class Clipboard {
public:
    Clipboard(xcb_connection_t *conn, uint32_t maxRequestBytes);
    ~Clipboard();
    Clipboard(const Clipboard &) = delete;
    Clipboard &operator=(const Clipboard &) = delete;

    // Makes this process the clipboard's owner with a UTF-8 text. Its window is made, once,
    // as an unmapped child of parent (a window of this process that is never shown).
    void setText(uint32_t parent, const std::string &utf8);
    // The clipboard's text as UTF-8: this process's own, or asked of the owning client
    // (waiting up to timeoutMs for its answer). nullopt when there is no text.
    std::optional<std::string> text(uint32_t parent, int timeoutMs = 2000);

    // Selection events, on the pump thread: SelectionRequest, SelectionNotify and
    // SelectionClear are taken (true); anything else is left (false).
    bool handleEvent(const void *event);

private:
    void ensureWindow(uint32_t parent);
    void answerRequest(const void *event);

    xcb_connection_t *conn_;
    uint32_t maxBytes_;
    uint32_t CLIPBOARD_ = 0, TARGETS_ = 0, UTF8_STRING_ = 0, TEXT_ = 0, PROPERTY_ = 0;
    std::mutex mutex_;
    std::condition_variable answered_;
    uint32_t window_ = 0;
    bool owner_ = false;
    std::string owned_;           // the text this process put on the clipboard
    bool waiting_ = false;        // a paste waits for SelectionNotify
    bool notified_ = false;
    uint32_t notifiedProperty_ = 0;
    std::mutex pasteMutex_;       // one paste at a time
};

} // namespace pmx::x11
