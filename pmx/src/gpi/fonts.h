// fonts.h - PM fonts on FreeType: face names, sizes, metrics, glyphs.
//
// A PM face name ("System Proportional", "Helv", "Courier", ...) maps to an
// installed face found by fontconfig; sizes are points at 96 dpi. A Font is
// one face at one size, created once and kept for the life of the process,
// with its rendered glyphs cached. Other pmx code (frame controls, menus,
// message boxes) measures text here without a presentation space.
#pragma once

#include "os2.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pmx::gpi {

// A font request.
struct FontSpec {
    std::string face = "System Proportional"; // PM face name, any case
    LONG decipoints = 100;                    // nominal size in tenths of a point
    LONG maxBaselineExt = 0;                  // if > 0: wanted line height in pixels instead
    LONG aveCharWidth = 0;                    // if > 0 (and no line height): wanted average width
    bool bold = false;
    bool italic = false;
    bool underscore = false;
    bool strikeout = false;
};

// Parses a PP_FONTNAMESIZE string "<points>.<face>[.<modifier>...]" such as
// "10.System Proportional" or "12.Courier.Bold" (modifiers Bold, Italic,
// Underscore, Strikeout, Outline, any case). False if it is not one.
bool parseFontNameSize(const char *text, FontSpec &want);

// One rendered character: 8-bit coverage rows, top row first.
struct Glyph {
    int width = 0;
    int height = 0;
    int left = 0;    // from the pen position to the first column
    int top = 0;     // from the baseline up to the top row
    int advance = 0; // pen movement in whole pixels
    std::vector<uint8_t> coverage;
};

// One face at one size. Metrics are in pixels; descender is positive.
class Font {
public:
    std::string faceName;   // as FONTMETRICS reports it (the PM name)
    std::string familyName; // faceName without style words
    std::string installedFamily; // the installed family drawn with (fontconfig's name)
    LONG match = 0;         // lMatch: identifies this font in this process
    LONG decipoints = 100;
    LONG emHeight = 0;
    LONG ascender = 0;
    LONG descender = 0;
    LONG externalLeading = 0;
    LONG aveCharWidth = 0;
    LONG maxCharInc = 0;
    LONG xHeight = 0;
    LONG lowerCaseAscent = 0;
    LONG lowerCaseDescent = 0;
    LONG underscoreSize = 1;
    LONG underscorePosition = 1; // below the baseline
    LONG strikeoutSize = 1;
    LONG strikeoutPosition = 0;  // above the baseline
    bool fixedPitch = false;
    bool bold = false;
    bool italic = false;

    LONG baselineExt() const { return ascender + descender; }

    // The glyphs of a text, in order (cached; safe from any thread).
    std::vector<const Glyph *> glyphs(std::u32string_view text) const;
    // The same into out (which keeps its capacity), under one lock.
    void glyphs(std::u32string_view text, std::vector<const Glyph *> &out) const;
    // Width of a text in pixels: the sum of its advances.
    int width(std::u32string_view text) const;
    // FONTMETRICS for this font (every field set).
    void fillMetrics(FONTMETRICS &fm) const;

    struct Impl;
    Impl *impl = nullptr;
};

// The font for a request. matched (if given) says whether the face itself
// was found; if not, the system default face stands in at the requested size
// and style. Never nullptr.
const Font *findFont(const FontSpec &want, bool *matched = nullptr);

// The font with a given lMatch, or nullptr.
const Font *fontByMatch(LONG match);

// The system default font, "10.System Proportional".
const Font *defaultFont();

// The PM face names that pmx knows, for GpiQueryFonts with no name.
std::vector<std::string> knownFaceNames();

// The nominal point sizes listed for a face (GpiQueryFonts).
std::vector<LONG> listedPointSizes(std::string_view face);

// Text as PM programs pass it (code page 850 bytes, or UTF-8 where the bytes
// are valid UTF-8 with at least one multi-byte character) into characters.
// byteOffsets (if given) receives each character's first byte, plus the end.
std::u32string decodeText(const char *text, size_t length, std::vector<size_t> *byteOffsets = nullptr);
// The same into out (which keeps its capacity).
void decodeText(const char *text, size_t length, std::u32string &out, std::vector<size_t> *byteOffsets);

// Removes the mnemonic marks from a text: "~x" becomes "x" with x marked
// (marked[i] is set for the character that is underlined), "~~" becomes "~".
std::u32string stripMnemonics(std::u32string_view text, std::vector<bool> *marked = nullptr);

// Measuring without a presentation space. fontNameSize is a PP_FONTNAMESIZE
// string; an invalid one means the system default font. With mnemonic, a
// '~' is not counted (it marks the next character, as in DT_MNEMONIC).
int textWidth(const FontSpec &want, std::string_view text, bool mnemonic = false);
int textWidth(const char *fontNameSize, std::string_view text, bool mnemonic = false);
int lineHeight(const FontSpec &want);
int lineHeight(const char *fontNameSize);

} // namespace pmx::gpi
