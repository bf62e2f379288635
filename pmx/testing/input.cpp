// Client input: pointer and keyboard events injected through XTEST, keysyms mapped to keycodes
// from the server's core keyboard mapping. Each event is followed by a round trip.
#include "harness.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdlib>

namespace pmx::testing {

namespace {

constexpr uint32_t XK_Shift_L = 0xffe1;
constexpr uint32_t XK_Return = 0xff0d;
constexpr uint32_t XK_Tab = 0xff09;

// The keysym that types a Unicode code point.
uint32_t keysymForCodepoint(uint32_t cp)
{
    if (cp == '\n')
        return XK_Return;
    if (cp == '\t')
        return XK_Tab;
    if ((cp >= 0x20 && cp <= 0x7e) || (cp >= 0xa0 && cp <= 0xff))
        return cp;
    return 0x01000000 | cp;
}

// Decodes UTF-8; malformed bytes are taken as Latin-1.
std::vector<uint32_t> codepoints(const std::string& text)
{
    std::vector<uint32_t> result;
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
        uint32_t cp = extra ? c & (0x3f >> extra) : c;
        bool ok = i + extra < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(text[i + k]);
            ok = (cc & 0xc0) == 0x80;
            cp = (cp << 6) | (cc & 0x3f);
        }
        if (!ok) {
            cp = c;
            extra = 0;
        }
        result.push_back(cp);
        i += 1 + extra;
    }
    return result;
}

}  // namespace

void Client::loadKeyboardMapping()
{
    const xcb_setup_t* setup = xcb_get_setup(conn_);
    minKeycode_ = setup->min_keycode;
    const uint8_t count = static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    xcb_generic_error_t* error = nullptr;
    auto* reply = xcb_get_keyboard_mapping_reply(
        conn_, xcb_get_keyboard_mapping(conn_, setup->min_keycode, count), &error);
    std::free(error);
    if (!reply)
        return;
    keysymsPerKeycode_ = reply->keysyms_per_keycode;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    keymap_.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(reply));
    std::free(reply);
}

std::optional<Client::KeyStroke> Client::keyFor(uint32_t keysym)
{
    if (keysymsPerKeycode_ <= 0 || keysym == 0)
        return std::nullopt;
    auto mapped = [&]() -> std::optional<KeyStroke> {
        const size_t per = static_cast<size_t>(keysymsPerKeycode_);
        // Columns 0 and 1 are the unshifted and shifted symbols of the first group.
        for (size_t column = 0; column < 2 && column < per; ++column)
            for (size_t i = column; i < keymap_.size(); i += per)
                if (keymap_[i] == keysym)
                    return KeyStroke{static_cast<uint8_t>(minKeycode_ + i / per), column == 1};
        return std::nullopt;
    };
    if (auto stroke = mapped())
        return stroke;
    // Another client may have bound keys since the mapping was read.
    loadKeyboardMapping();
    if (auto stroke = mapped())
        return stroke;
    const size_t per = static_cast<size_t>(keysymsPerKeycode_);
    // No key has it: bind it to a keycode without symbols.
    // Clients see the MappingNotify before the key event that uses the new binding.
    for (size_t k = 0; k + per <= keymap_.size(); k += per) {
        bool spare = true;
        for (size_t c = 0; c < per && spare; ++c)
            spare = keymap_[k + c] == 0;
        if (!spare)
            continue;
        std::vector<uint32_t> syms(per, 0);
        syms[0] = keysym;
        if (per > 1)
            syms[1] = keysym;
        const auto keycode = static_cast<uint8_t>(minKeycode_ + k / per);
        xcb_generic_error_t* error = xcb_request_check(
            conn_, xcb_change_keyboard_mapping_checked(conn_, 1, keycode, static_cast<uint8_t>(per), syms.data()));
        if (error) {
            std::free(error);
            return std::nullopt;
        }
        std::copy(syms.begin(), syms.end(), keymap_.begin() + static_cast<std::ptrdiff_t>(k));
        return KeyStroke{keycode, false};
    }
    return std::nullopt;
}

void Client::sync()
{
    xcb_generic_error_t* error = nullptr;
    std::free(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), &error));
    std::free(error);
}

void Client::queueInput(uint8_t type, uint8_t detail, int x, int y)
{
    xcb_test_fake_input(conn_, type, detail, XCB_CURRENT_TIME, root_, static_cast<int16_t>(x),
                        static_cast<int16_t>(y), 0);
}

void Client::fakeInput(uint8_t type, uint8_t detail, int x, int y)
{
    queueInput(type, detail, x, y);
    sync();
}

void Client::movePointer(int x, int y)
{
    fakeInput(XCB_MOTION_NOTIFY, 0, x, y);
}

void Client::buttonDown(int button)
{
    fakeInput(XCB_BUTTON_PRESS, static_cast<uint8_t>(button));
}

void Client::buttonUp(int button)
{
    fakeInput(XCB_BUTTON_RELEASE, static_cast<uint8_t>(button));
}

void Client::click(int x, int y, int button)
{
    movePointer(x, y);
    buttonDown(button);
    buttonUp(button);
}

bool Client::keyEvent(uint8_t type, uint32_t keysym)
{
    auto stroke = keyFor(keysym);
    if (stroke)
        fakeInput(type, stroke->keycode);
    return stroke.has_value();
}

bool Client::keyDown(uint32_t keysym)
{
    return keyEvent(XCB_KEY_PRESS, keysym);
}

bool Client::keyUp(uint32_t keysym)
{
    return keyEvent(XCB_KEY_RELEASE, keysym);
}

bool Client::key(uint32_t keysym, const std::vector<uint32_t>& modifiers)
{
    auto stroke = keyFor(keysym);
    if (!stroke)
        return false;
    std::vector<uint8_t> held;
    for (uint32_t m : modifiers) {
        auto mod = keyFor(m);
        if (!mod)
            return false;
        held.push_back(mod->keycode);
    }
    auto shift = keyFor(XK_Shift_L);
    if (stroke->shift && shift)
        held.push_back(shift->keycode);
    // The whole stroke goes in one batch: a key held across a round trip of a loaded machine
    // outlasts the server's autorepeat delay, and its repeats would be keystrokes of their own.
    for (uint8_t code : held)
        queueInput(XCB_KEY_PRESS, code);
    queueInput(XCB_KEY_PRESS, stroke->keycode);
    queueInput(XCB_KEY_RELEASE, stroke->keycode);
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        queueInput(XCB_KEY_RELEASE, *it);
    sync();
    return true;
}

bool Client::type(const std::string& text)
{
    std::vector<uint32_t> keysyms;
    for (uint32_t cp : codepoints(text)) {
        keysyms.push_back(keysymForCodepoint(cp));
        if (!keyFor(keysyms.back()))
            return false;
    }
    for (uint32_t keysym : keysyms)
        key(keysym);
    return true;
}

}  // namespace pmx::testing
