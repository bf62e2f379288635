// text_codec.cpp - code page 850 to and from UTF-8 for the clipboard (see text_codec.h).
#include "controls/text_codec.h"

#include "gpi/fonts.h"

#include <map>

namespace pmx::controls {

namespace {

// The lead byte holds the bits left over after each continuation byte takes six, so U+00E9 gives
// 0xC3 (0xC0 | 3) and then 0xA9 (0x80 | 0x29).
void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The code page 850 byte of each character above 0x7F.
const std::map<char32_t, char> &cp850Bytes()
{
    // Built on the first call by decoding each high byte with gpi::decodeText, so both directions
    // of the conversion follow the same mapping.
    static const std::map<char32_t, char> table = [] {
        std::map<char32_t, char> t;
        for (int b = 0x80; b < 0x100; ++b) {
            const char byte = static_cast<char>(b);
            const std::u32string c = gpi::decodeText(&byte, 1);
            // When two bytes decode to the same character, emplace keeps the lower one.
            if (c.size() == 1) t.emplace(c[0], byte);
        }
        return t;
    }();
    return table;
}

// The characters of UTF-8 text; bytes that are not well-formed UTF-8 count as Latin-1.
std::u32string decodeUtf8(const std::string &s)
{
    std::u32string out;
    const auto *b = reinterpret_cast<const unsigned char *>(s.data());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = b[i];
        // The lead byte gives the sequence length; 0 marks a byte that cannot start one, such as a
        // stray continuation byte.
        const size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        // The length test keeps the loop below inside the string. Leads 0xC0 and 0xC1 are refused
        // because they could only spell characters below 0x80 in two bytes.
        bool ok = n > 0 && i + n <= s.size() && !(n == 2 && c < 0xC2);
        char32_t v = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (size_t k = 1; ok && k < n; ++k) {
            if ((b[i + k] & 0xC0) != 0x80) ok = false;
            v = (v << 6) | (b[i + k] & 0x3F);
        }
        // Only the lead byte is consumed here, and decoding resumes at the very next byte. In 0xE9
        // 'a' 'b', the 0xE9 asks for three bytes, 'a' is no continuation, so U+00E9 is stored and
        // 'a' is read afresh.
        if (!ok) {
            out.push_back(c);
            ++i;
            continue;
        }
        out.push_back(v);
        i += n;
    }
    return out;
}

} // namespace

std::string utf8FromPm(const std::string &pm)
{
    std::string out;
    for (char byte : pm) {
        if (static_cast<unsigned char>(byte) < 0x80) {
            out.push_back(byte);
            continue;
        }
        for (char32_t c : gpi::decodeText(&byte, 1)) appendUtf8(out, c);
    }
    return out;
}

std::string pmFromUtf8(const std::string &utf8)
{
    std::string out;
    const auto &table = cp850Bytes();
    for (char32_t c : decodeUtf8(utf8)) {
        // The table starts at 0x80, so without this branch plain ASCII would come out as '?'.
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        auto it = table.find(c);
        out.push_back(it != table.end() ? it->second : '?');
    }
    return out;
}

} // namespace pmx::controls
