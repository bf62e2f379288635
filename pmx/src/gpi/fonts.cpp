// fonts.cpp - PM faces mapped to installed fonts (fontconfig), font instances
// and their metrics and glyphs (FreeType), text decoding and measuring.
#include "gpi/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <strings.h>
#include <tuple>
#include <unordered_map>

namespace pmx::gpi {

namespace {

// Turns a font request into a cached font instance, and text into glyphs and widths. A request
// goes through the face alias table, then fontconfig or a bitmap strike picks the file, and
// FreeType opens it at one size for metrics and glyph bitmaps. All of this sits in one
// process-wide cache behind a single mutex; fonts and glyphs stay in it for good, so the pointers
// handed out remain valid. Text is decoded to code points first, with mnemonic marks removed where
// asked, and then measured glyph by glyph.
constexpr double kDpi = 96.0;
constexpr double kMinEmPixels = 5.0;   // smaller faces would not show a single readable stroke
constexpr double kMaxEmPixels = 512.0; // keeps glyph bitmaps of a bad request bounded
// Ten points, used when a request names no size. At 96 dpi this gives an em of 100 / 720 * 96 =
// 13.33 pixels.
constexpr LONG kDefaultDecipoints = 100;
constexpr const char *kDefaultFace = "System Proportional";

// PM faces and the installed families that stand in for them.
struct FaceAlias {
    const char *pmName;
    const char *family;
    std::array<LONG, 10> points; // sizes that GpiQueryFonts lists (0 ends the list)
};
// findAlias compares names without regard to case and takes the first match. The entry for
// kDefaultFace must stay: FontCache::find dereferences its lookup without a null check when it
// falls back.
constexpr std::array<FaceAlias, 10> kFaceAliases = {{
    {"System Proportional", "DejaVu Sans", {10}},
    {"WarpSans", "DejaVu Sans", {9}},
    {"Helv", "DejaVu Sans", {8, 10, 12, 14, 18, 24}},
    {"Helvetica", "DejaVu Sans", {8, 10, 12, 14, 18, 24}},
    {"Tms Rmn", "DejaVu Serif", {8, 10, 12, 14, 18, 24}},
    {"Times New Roman", "DejaVu Serif", {8, 10, 12, 14, 18, 24}},
    {"System Monospaced", "DejaVu Sans Mono", {10}},
    {"System VIO", "DejaVu Sans Mono", {2, 3, 4, 5, 6, 8, 10, 12, 14, 18}},
    {"Courier", "DejaVu Sans Mono", {8, 10, 12}},
    {"Courier New", "DejaVu Sans Mono", {8, 10, 12, 14, 18, 24}},
}};
// Sizes listed for a face that has no alias entry; the unused slots are zero and listedPointSizes
// skips them.
constexpr std::array<LONG, 10> kOtherFacePoints = {8, 10, 12, 14, 18, 24};

// The small sizes of "System VIO" are bitmap fonts on PM, crisp at a few pixels. They are drawn
// from the fixed bitmap faces of the X distribution (Debian's xfonts-base) at the nearest cell
// size; the other sizes, and every size where those files are missing, use the outline face.
constexpr const char *kBitmapFace = "System VIO";
struct BitmapStrike {
    LONG points;      // the PM size drawn with this strike
    const char *file; // a misc-fixed face of this cell size (width x height)
    LONG cellHeight;  // its line height in pixels
};
// A strike is used only on an exact match, so a height of 12 picks the 5 point entry while 11
// matches nothing and gets the outline face.
constexpr std::array<BitmapStrike, 5> kBitmapStrikes = {{
    {2, "5x7.pcf.gz", 7},
    {3, "5x8.pcf.gz", 8},
    {4, "6x10.pcf.gz", 10},
    {5, "6x12.pcf.gz", 12},
    {6, "6x13.pcf.gz", 13},
}};
// Searched in this order by bitmapFile; the first directory with a usable file wins. Each entry
// needs its trailing slash because the file name is appended directly.
constexpr std::array<const char *, 3> kBitmapDirs = {
    "/usr/share/fonts/X11/misc/", "/usr/share/fonts/misc/", "/usr/X11R6/lib/X11/fonts/misc/"};

// The strike for a request: by line height where one is asked for, else by size.
const BitmapStrike *findStrike(LONG decipoints, LONG maxBaselineExt)
{
    // A positive maxBaselineExt makes the size irrelevant: a height of 8 gives the 3 point strike
    // whatever decipoints says. Without a height, 30 decipoints gives that same strike, since 3 *
    // 10 == 30.
    for (const BitmapStrike &strike : kBitmapStrikes)
        if (maxBaselineExt > 0 ? strike.cellHeight == maxBaselineExt : strike.points * 10 == decipoints)
            return &strike;
    return nullptr;
}

// Code page 850, bytes 0x80 to 0xFF.
constexpr std::array<char16_t, 128> kCp850 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// The lengths are compared first because a string_view need not end in a null byte, and
// strncasecmp must not run past either one.
bool equalNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string lower(std::string_view s)
{
    std::string out(s);
    for (char &c : out) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return out;
}

const FaceAlias *findAlias(std::string_view name)
{
    for (const FaceAlias &alias : kFaceAliases)
        if (equalNoCase(alias.pmName, name)) return &alias;
    return nullptr;
}

// "Helvetica Bold Italic" -> "Helvetica", bold, italic.
std::string splitStyleWords(std::string_view face, bool &bold, bool &italic)
{
    // Words are peeled off the end until one is not a style word. The flags are only ever raised,
    // so a style the caller already set survives. The result is a prefix of face, which
    // FontCache::find relies on to recover the style words with substr. A name without a space is
    // returned whole, even if it is just "Bold".
    std::string_view base = face;
    for (;;) {
        const size_t space = base.find_last_of(' ');
        if (space == std::string_view::npos) break;
        const std::string_view word = base.substr(space + 1);
        if (equalNoCase(word, "Bold")) bold = true;
        else if (equalNoCase(word, "Italic") || equalNoCase(word, "Oblique")) italic = true;
        else break;
        base = base.substr(0, space);
    }
    return std::string(base);
}

// An installed face file as fontconfig found it for a family and style.
struct FaceFile {
    // Empty when no file was located; instance then builds a font without a face.
    std::string path;
    int index = 0;
    std::string family;       // as installed
    bool found = false;       // the family asked for is the one installed
    bool synthBold = false;   // no bold face installed: embolden
    bool synthItalic = false; // no italic face installed: slant
    // Kept open at no particular size so that find can convert a requested height or width to an
    // em size. It may be null even when path is set, if FreeType could not open the file.
    FT_Face master = nullptr; // unscaled metrics
};

} // namespace

struct Font::Impl {
    // Null when no file could be opened. Such a font still measures text, with aveCharWidth as the
    // advance, but its glyphs have no pixels.
    FT_Face face = nullptr;
    bool synthBold = false;
    // References to elements of an unordered_map survive rehashing, which is what lets first and
    // the callers keep raw Glyph pointers while more glyphs are added.
    std::unordered_map<char32_t, Glyph> glyphs;
    // The glyphs of the first 256 characters, once made (most text is made of them).
    std::array<const Glyph *, 256> first{};
};

namespace {

// Every face file and font instance of this process. Never destroyed: other
// threads may still measure text while the process exits.
class FontCache {
public:
    // Guards the maps, the font list, the glyph tables and the FreeType faces. It is not
    // recursive: code that runs with it held must call glyph directly, never Font::width or
    // Font::glyphs, which lock it themselves.
    std::mutex mutex;

    FontCache()
    {
        FcInit();
        // A null library is tolerated everywhere below: no face gets opened and each font falls
        // back to estimated metrics.
        if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    }

    const Font *find(const FontSpec &want, bool *matched);
    const Font *byMatch(LONG match)
    {
        std::lock_guard<std::mutex> guard(mutex);
        // Match numbers start at 1, so zero and negative values are rejected before the cast to
        // size_t.
        if (match <= 0 || static_cast<size_t>(match) > fonts_.size()) return nullptr;
        return fonts_[static_cast<size_t>(match) - 1].get();
    }
    const Glyph &glyph(const Font &font, char32_t ch); // with mutex held

private:
    FaceFile &faceFile(const std::string &family, bool bold, bool italic);
    // The installed file of a bitmap strike; found is false where it is not installed.
    FaceFile &bitmapFile(const BitmapStrike &strike, bool bold);
    Font *instance(const std::string &faceName, const std::string &familyName, FaceFile &file, double em,
                   LONG decipoints, bool bold, bool italic);

    FT_Library library_ = nullptr;
    // Keyed by lower-case family, bold and italic. Entries are never erased, and a map keeps its
    // nodes in place, so the FaceFile references returned from here stay good across later
    // insertions.
    std::map<std::tuple<std::string, bool, bool>, FaceFile> files_;
    std::map<std::tuple<std::string, std::string, int, long, LONG, bool, bool>, Font *> instances_;
    // Only ever appended to, because the position is the match number callers hold on to. The
    // unique_ptr keeps each Font at a fixed address when the vector grows.
    std::vector<std::unique_ptr<Font>> fonts_; // by lMatch - 1
};

FontCache &cache()
{
    // The function-local static makes the first call thread-safe, and allocating with new means no
    // destructor runs at exit.
    static FontCache *instance = new FontCache;
    return *instance;
}

FaceFile &FontCache::faceFile(const std::string &family, bool bold, bool italic)
{
    auto key = std::make_tuple(lower(family), bold, italic);
    auto it = files_.find(key);
    if (it != files_.end()) return it->second;
    // The entry is created before the lookup, so a failure is remembered too: the early returns
    // leave an empty path and found false, and later requests do not ask fontconfig again.
    FaceFile &file = files_[key];

    FcPattern *pattern = FcPatternCreate();
    if (!pattern) return file;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Substitution applies the configured rules and fills in defaults. FcFontMatch expects both
    // steps to have been done on the pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return file;

    FcChar8 *path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
        file.path = reinterpret_cast<const char *>(path);
        FcPatternGetInteger(match, FC_INDEX, 0, &file.index);
        FcChar8 *name = nullptr;
        // fontconfig returns the nearest font even when the family is not installed, so a match
        // alone proves nothing. The family counts as found only if one of the names of the matched
        // font equals the one requested; a font can carry several. The first name is recorded as
        // the installed family.
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
            if (!name) continue;
            if (i == 0) file.family = reinterpret_cast<const char *>(name);
            if (equalNoCase(reinterpret_cast<const char *>(name), family)) file.found = true;
        }
        int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        // Synthesis is needed only where the match lacks the style: a demibold file is accepted as
        // bold, and an oblique one as italic.
        file.synthBold = bold && weight < FC_WEIGHT_DEMIBOLD;
        file.synthItalic = italic && slant == FC_SLANT_ROMAN;
        if (library_ && FT_New_Face(library_, file.path.c_str(), file.index, &file.master) != 0)
            file.master = nullptr;
    }
    FcPatternDestroy(match);
    return file;
}

FaceFile &FontCache::bitmapFile(const BitmapStrike &strike, bool bold)
{
    // The prefix keeps strike entries apart from families in the same map. Italic is always false
    // here, since find uses strikes only for upright requests.
    auto key = std::make_tuple(std::string("bitmap:") + strike.file, bold, false);
    auto it = files_.find(key);
    if (it != files_.end()) return it->second;
    FaceFile &file = files_[key];
    if (!library_) return file;
    for (const char *dir : kBitmapDirs) {
        const std::string path = std::string(dir) + strike.file;
        FT_Face face = nullptr;
        if (FT_New_Face(library_, path.c_str(), 0, &face) != 0) continue;
        // Insists on a real fixed-size face. A scalable file, or one whose only strike cannot be
        // selected, is closed and the next directory is tried.
        if (FT_IS_SCALABLE(face) || face->num_fixed_sizes < 1 || FT_Select_Size(face, 0) != 0) {
            FT_Done_Face(face);
            continue;
        }
        file.path = path;
        file.family = face->family_name ? face->family_name : "Fixed";
        file.found = true;
        // The strike files listed have no bold version, so bold is always produced by emboldening.
        file.synthBold = bold;
        file.master = face;
        break;
    }
    return file;
}

// Pixel metrics of a bitmap strike: its cell.
void setBitmapMetrics(Font &font, FT_Face face)
{
    // FreeType gives these in 1/64 pixel, hence the shift by 6, and its descender is negative
    // below the baseline, hence the sign change. An ascender of 704 becomes 11 pixels.
    const FT_Size_Metrics &m = face->size->metrics;
    font.ascender = std::max<LONG>(1, m.ascender >> 6);
    font.descender = std::max<LONG>(0, -m.descender >> 6);
    // With the em equal to the full line height, fillMetrics reports an internal leading of 0. It
    // must be set after ascender and descender.
    font.emHeight = font.baselineExt();
    font.externalLeading = 0;
    font.maxCharInc = std::max<LONG>(1, m.max_advance >> 6);
    font.aveCharWidth = font.maxCharInc;
    font.fixedPitch = true;
    font.xHeight = std::max<LONG>(1, font.ascender * 2 / 3);
    font.underscoreSize = 1;
    font.underscorePosition = 1;
    font.strikeoutSize = 1;
    font.strikeoutPosition = font.xHeight / 2;
}

// Pixel metrics of a new instance, from the face's design units.
void setMetrics(Font &font, FT_Face face, double em)
{
    if (face && !FT_IS_SCALABLE(face)) {
        setBitmapMetrics(font, face);
        return;
    }
    font.emHeight = std::lround(em);
    // Without a usable face the metrics are plain proportions of the em. For an em of 20 the
    // ascender is 19 and the total is 23, which leaves a descender of 4.
    if (!face || face->units_per_EM == 0) {
        font.ascender = std::lround(em * 0.93);
        font.descender = std::lround(em * 1.16) - font.ascender;
        font.aveCharWidth = std::max<LONG>(1, std::lround(em / 2));
        font.maxCharInc = std::max<LONG>(1, font.emHeight);
        font.xHeight = std::lround(em / 2);
        font.lowerCaseAscent = font.ascender;
        font.lowerCaseDescent = font.descender;
        return;
    }
    // Converts design units to pixels, so an em of 16 on a face with 2048 units gives 1/128 pixel
    // per unit.
    const double scale = em / face->units_per_EM;
    const double asc = face->ascender * scale, desc = -face->descender * scale;
    font.ascender = std::max<LONG>(1, std::lround(asc));
    // The total is rounded and the ascender subtracted, instead of rounding the descender alone,
    // so that line height does not drift. With 12.4 and 3.3 the separate roundings would add up to
    // 15, whereas 15.7 rounds to 16 and the descender becomes 4.
    font.descender = std::max<LONG>(0, std::lround(asc + desc) - font.ascender);
    font.externalLeading = std::max<LONG>(0, std::lround(face->height * scale) - font.baselineExt());
    font.maxCharInc = std::max<LONG>(1, std::lround(face->max_advance_width * scale));
    font.underscoreSize = std::max<LONG>(1, std::lround(face->underline_thickness * scale));
    font.underscorePosition = std::max<LONG>(1, std::lround(-face->underline_position * scale));
    font.fixedPitch = FT_IS_FIXED_WIDTH(face);
    const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // The OS/2 table is optional, so each value taken from it has a fallback in the face's general
    // fields. The version test for sxHeight is needed because that field exists only from version
    // 2 of the table on.
    font.aveCharWidth = std::max<LONG>(1, std::lround((os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth
                                                                                       : face->max_advance_width / 2) * scale));
    font.xHeight = std::lround((os2 && os2->version >= 2 && os2->sxHeight > 0 ? os2->sxHeight : face->units_per_EM / 2) * scale);
    font.strikeoutSize = std::max<LONG>(1, std::lround((os2 ? os2->yStrikeoutSize : face->underline_thickness) * scale));
    font.strikeoutPosition = std::lround((os2 ? os2->yStrikeoutPosition : face->units_per_EM / 4) * scale);
}

Font *FontCache::instance(const std::string &faceName, const std::string &familyName, FaceFile &file, double em,
                          LONG decipoints, bool bold, bool italic)
{
    // The size named is the size reported, even where rendering is clamped.
    if (decipoints <= 0) decipoints = std::lround(em * 720.0 / kDpi);
    em = std::clamp(em, kMinEmPixels, kMaxEmPixels);
    // FreeType takes sizes in 1/64 pixel. Using this integer in the key also makes requests that
    // differ by less than that step share an instance: 13.33 pixels becomes 853.
    const long em26 = std::lround(em * 64);
    auto key = std::make_tuple(faceName, file.path, file.index, em26, decipoints, bold, italic);
    auto it = instances_.find(key);
    if (it != instances_.end()) return it->second;

    auto font = std::make_unique<Font>();
    font->impl = new Font::Impl; // lives as long as the font: for the process
    font->faceName = faceName;
    font->familyName = familyName;
    font->installedFamily = file.family;
    font->bold = bold;
    font->italic = italic;
    font->decipoints = decipoints;
    FT_Face face = nullptr;
    // Each instance opens its own face because the size and the slant transform are state of the
    // face object; sharing one would make instances disturb each other.
    if (library_ && !file.path.empty() && FT_New_Face(library_, file.path.c_str(), file.index, &face) == 0) {
        if (FT_IS_SCALABLE(face))
            FT_Set_Char_Size(face, 0, em26, 72, 72); // at 72 dpi a point is a pixel
        else
            FT_Select_Size(face, 0); // a bitmap file holds one strike
        if (file.synthItalic) {
            // The factors are 16.16 fixed point, so 0x3800 is 0.21875: a point 32 pixels above the
            // baseline moves 7 pixels to the right.
            FT_Matrix shear{0x10000, 0x3800, 0, 0x10000}; // about 12 degrees
            FT_Set_Transform(face, &shear, nullptr);
        }
    } else {
        face = nullptr;
    }
    font->impl->face = face;
    font->impl->synthBold = file.synthBold;
    // Must run before the first call to glyph, which uses aveCharWidth as the advance when there
    // is no face.
    setMetrics(*font, face, em26 / 64.0);
    fonts_.push_back(std::move(font));
    Font *made = fonts_.back().get();
    // Taken after the push, so the first font gets 1 and byMatch subtracts 1 again.
    made->match = static_cast<LONG>(fonts_.size());

    // Metrics that need rendered glyphs.
    const Glyph &x = glyph(*made, U'd');
    made->lowerCaseAscent = x.height ? x.top : made->ascender;
    const Glyph &p = glyph(*made, U'p');
    made->lowerCaseDescent = p.height ? std::max(0, p.height - p.top) : made->descender;
    instances_.emplace(key, made);
    return made;
}

const Glyph &FontCache::glyph(const Font &font, char32_t ch)
{
    // Fast path for low code points: an array lookup in place of hashing.
    if (ch < font.impl->first.size() && font.impl->first[ch]) return *font.impl->first[ch];
    auto &glyphs = font.impl->glyphs;
    auto it = glyphs.find(ch);
    if (it != glyphs.end()) return it->second;
    // The glyph is stored before it is loaded, so each early return below leaves an empty or
    // advance-only glyph in the cache and the failure is not retried.
    Glyph &g = glyphs[ch]; // a node of its own: the reference stays valid
    if (ch < font.impl->first.size()) font.impl->first[ch] = &g;
    FT_Face face = font.impl->face;
    if (!face) {
        g.advance = ch >= 0x20 ? static_cast<int>(font.aveCharWidth) : 0;
        return g;
    }
    if (ch < 0x20 && ch != U'\t') return g; // control characters take no room
    // A tab is loaded as a space and therefore advances by one space; no tab stops are applied at
    // this level.
    const FT_UInt index = FT_Get_Char_Index(face, ch == U'\t' ? U' ' : ch);
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_LIGHT) != 0) return g;
    FT_GlyphSlot slot = face->glyph;
    // Emboldening widens the advance as well as the shape, so it has to come before the advance is
    // read.
    if (font.impl->synthBold) FT_GlyphSlot_Embolden(slot);
    // Rounds 1/64 pixels to the nearest pixel: 480 (7.5) plus 32 gives 512, which shifts down to
    // 8.
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT) != 0) return g;
    const FT_Bitmap &bm = slot->bitmap;
    const bool mono = bm.pixel_mode == FT_PIXEL_MODE_MONO; // a bitmap strike's glyph
    // A space ends here with its advance set and no coverage, as does a glyph in a pixel format
    // this code does not read.
    if ((!mono && bm.pixel_mode != FT_PIXEL_MODE_GRAY) || bm.width == 0 || bm.rows == 0) return g;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    // The pixels are copied because the face has a single glyph slot, which the next load
    // overwrites.
    g.coverage.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
    for (int r = 0; r < g.height; ++r) {
        // Rows are stepped by pitch, which can be larger than the width because of padding, while
        // coverage is packed without gaps.
        const unsigned char *src = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
        uint8_t *dest = &g.coverage[static_cast<size_t>(r) * static_cast<size_t>(g.width)];
        if (!mono) {
            std::memcpy(dest, src, static_cast<size_t>(g.width));
            continue;
        }
        // One bit per pixel, highest bit first: column 10 is in byte 1 under mask 0x20. Set bits
        // become full coverage, so drawing code sees one format for both kinds of glyph.
        for (int c = 0; c < g.width; ++c)
            dest[c] = (src[c >> 3] & (0x80 >> (c & 7))) ? 255 : 0;
    }
    return g;
}

const Font *FontCache::find(const FontSpec &want, bool *matched)
{
    std::lock_guard<std::mutex> guard(mutex);
    bool bold = want.bold, italic = want.italic;
    std::string base = splitStyleWords(want.face, bold, italic);
    std::string faceName = want.face;
    std::string familyName = base;
    std::string family;
    bool found = false;
    if (const FaceAlias *alias = findAlias(base)) {
        family = alias->family;
        familyName = alias->pmName;
        // Joins the alias's own spelling to the style words as the caller wrote them: "helv Bold"
        // becomes "Helv Bold", while familyName stays "Helv".
        faceName = familyName + want.face.substr(base.size());
        found = faceFile(family, bold, italic).found;
    } else if (!base.empty()) {
        family = base;
        found = faceFile(family, bold, italic).found;
    }
    if (!found) {
        family = findAlias(kDefaultFace)->family;
        faceName = familyName = kDefaultFace;
    }
    if (matched) *matched = found;
    LONG decipoints = want.decipoints > 0 ? want.decipoints : kDefaultDecipoints;
    // Strikes serve only upright requests. If the strike file is missing, control falls through to
    // the outline face below.
    if (found && !italic && equalNoCase(familyName, kBitmapFace)) {
        const LONG askedHeight = want.maxBaselineExt > 0 ? want.maxBaselineExt : 0;
        if (const BitmapStrike *strike = findStrike(decipoints, askedHeight)) {
            FaceFile &bitmap = bitmapFile(*strike, bold);
            if (bitmap.found)
                return instance(faceName, familyName, bitmap, static_cast<double>(strike->cellHeight),
                                strike->points * 10, bold, italic);
        }
    }
    FaceFile &file = faceFile(family, bold, italic);

    double em = decipoints / 720.0 * kDpi;
    FT_Face master = file.master;
    // A height request outranks an average-width request, and both outrank the point size. For a
    // height of 20 on a face with 2048 units per em and an extent of 2560, the em is 20 * 2048 /
    // 2560 = 16. Setting decipoints to 0 tells instance to derive the size from that em. Without a
    // master face the point size is used.
    if (master && master->units_per_EM) {
        const double extUnits = master->ascender - master->descender;
        const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(master, FT_SFNT_OS2));
        if (want.maxBaselineExt > 0 && extUnits > 0) {
            em = want.maxBaselineExt * master->units_per_EM / extUnits;
            decipoints = 0;
        } else if (want.aveCharWidth > 0 && os2 && os2->xAvgCharWidth > 0) {
            em = static_cast<double>(want.aveCharWidth) * master->units_per_EM / os2->xAvgCharWidth;
            decipoints = 0;
        }
    }
    return instance(faceName, familyName, file, em, decipoints, bold, italic);
}

void copyName(char *dest, const std::string &src)
{
    // Clearing the field first and copying at most FACESIZE - 1 bytes guarantees a terminating
    // null; longer names are cut.
    std::memset(dest, 0, FACESIZE);
    std::memcpy(dest, src.data(), std::min<size_t>(src.size(), FACESIZE - 1));
}

} // namespace

std::vector<const Glyph *> Font::glyphs(std::u32string_view text) const
{
    std::vector<const Glyph *> out;
    glyphs(text, out);
    return out;
}

void Font::glyphs(std::u32string_view text, std::vector<const Glyph *> &out) const
{
    // Lets a caller reuse one vector across calls without reallocating. The result has one entry
    // per code point, in order, and the pointers outlive the lock because glyphs are never removed
    // from the cache.
    out.clear();
    out.reserve(text.size());
    std::lock_guard<std::mutex> guard(cache().mutex);
    for (char32_t ch : text) out.push_back(&cache().glyph(*this, ch));
}

int Font::width(std::u32string_view text) const
{
    // A plain sum of whole-pixel advances with no kerning, so the width of a string equals the
    // widths of its pieces added up.
    int total = 0;
    std::lock_guard<std::mutex> guard(cache().mutex);
    for (char32_t ch : text) total += cache().glyph(*this, ch).advance;
    return total;
}

void Font::fillMetrics(FONTMETRICS &fm) const
{
    std::memset(&fm, 0, sizeof fm);
    copyName(fm.szFamilyname, familyName);
    copyName(fm.szFacename, faceName);
    fm.idRegistry = 0;
    fm.usCodePage = 850;
    fm.lEmHeight = emHeight;
    fm.lXHeight = xHeight;
    fm.lMaxAscender = ascender;
    fm.lMaxDescender = descender;
    fm.lLowerCaseAscent = lowerCaseAscent;
    fm.lLowerCaseDescent = lowerCaseDescent;
    fm.lInternalLeading = std::max<LONG>(0, baselineExt() - emHeight);
    fm.lExternalLeading = externalLeading;
    fm.lAveCharWidth = aveCharWidth;
    fm.lMaxCharInc = maxCharInc;
    fm.lEmInc = emHeight;
    fm.lMaxBaselineExt = baselineExt();
    fm.sCharSlope = 0;
    fm.sInlineDir = 0;
    fm.sCharRot = 0;
    // Reflects the style requested, whether the bold came from an installed face or from
    // emboldening.
    fm.usWeightClass = bold ? 7 : 5;
    fm.usWidthClass = 5;
    fm.sXDeviceRes = static_cast<SHORT>(kDpi);
    fm.sYDeviceRes = static_cast<SHORT>(kDpi);
    fm.sFirstChar = 32;
    fm.sLastChar = 223;   // 255, counted from sFirstChar
    fm.sDefaultChar = 31; // '?', counted from sFirstChar
    fm.sBreakChar = 0;    // the space
    fm.sNominalPointSize = static_cast<SHORT>(decipoints);
    fm.sMinimumPointSize = static_cast<SHORT>(decipoints);
    fm.sMaximumPointSize = static_cast<SHORT>(decipoints);
    fm.fsType = fixedPitch ? FM_TYPE_FIXED : 0;
    fm.fsDefn = 0; // one size per font, like an image font
    fm.fsSelection = static_cast<USHORT>((bold ? FM_SEL_BOLD : 0) | (italic ? FM_SEL_ITALIC : 0));
    fm.fsCapabilities = 0;
    const LONG sub = std::lround(emHeight * 0.6);
    fm.lSubscriptXSize = fm.lSuperscriptXSize = sub;
    fm.lSubscriptYSize = fm.lSuperscriptYSize = sub;
    fm.lSubscriptYOffset = std::lround(emHeight * 0.15);
    fm.lSuperscriptYOffset = std::lround(emHeight * 0.45);
    fm.lUnderscoreSize = underscoreSize;
    fm.lUnderscorePosition = underscorePosition;
    fm.lStrikeoutSize = strikeoutSize;
    fm.lStrikeoutPosition = strikeoutPosition;
    // Passing this number to fontByMatch gives back this very instance.
    fm.lMatch = match;
}

const Font *findFont(const FontSpec &want, bool *matched) { return cache().find(want, matched); }

const Font *fontByMatch(LONG match) { return cache().byMatch(match); }

const Font *defaultFont()
{
    // Looked up once per process. The result is never null, since find always ends in an instance.
    static const Font *font = findFont(FontSpec{});
    return font;
}

std::vector<std::string> knownFaceNames()
{
    std::vector<std::string> names;
    for (const FaceAlias &alias : kFaceAliases) names.emplace_back(alias.pmName);
    return names;
}

std::vector<LONG> listedPointSizes(std::string_view face)
{
    bool bold = false, italic = false;
    // Style words are dropped first, so "Courier Bold" lists the sizes of "Courier": 8, 10 and 12.
    const std::string base = splitStyleWords(face, bold, italic);
    const FaceAlias *alias = findAlias(base);
    const auto &points = alias ? alias->points : kOtherFacePoints;
    std::vector<LONG> out;
    for (LONG p : points)
        if (p > 0) out.push_back(p);
    return out;
}

bool parseFontNameSize(const char *text, FontSpec &want)
{
    // Accepts "size.face" with optional modifiers: "10.Helv.Bold" gives 100 decipoints, face
    // "Helv" and bold. want is assigned only at the very end, so a rejected string leaves it as it
    // was.
    if (!text) return false;
    const std::string_view all(text);
    const size_t dot = all.find('.');
    if (dot == 0 || dot == std::string_view::npos) return false;
    LONG points = 0;
    for (char c : all.substr(0, dot)) {
        // The range test runs before the multiplication, which keeps points from overflowing on a
        // long run of digits.
        if (c < '0' || c > '9' || points > 10000) return false;
        points = points * 10 + (c - '0');
    }
    if (points <= 0) return false;
    FontSpec out;
    out.decipoints = points * 10;
    std::string_view rest = all.substr(dot + 1);
    const size_t modifiers = rest.find('.');
    out.face = std::string(rest.substr(0, modifiers));
    if (out.face.empty()) return false;
    // Each round cuts off everything up to the next dot and looks at the word that follows. Style
    // words inside the face part, as in "10.Helv Bold", are left there for find to split off.
    while (modifiers != std::string_view::npos && !rest.empty()) {
        const size_t next = rest.find('.');
        if (next == std::string_view::npos) break;
        rest = rest.substr(next + 1);
        const std::string_view word = rest.substr(0, rest.find('.'));
        if (equalNoCase(word, "Bold")) out.bold = true;
        else if (equalNoCase(word, "Italic")) out.italic = true;
        else if (equalNoCase(word, "Underscore")) out.underscore = true;
        else if (equalNoCase(word, "Strikeout")) out.strikeout = true;
        // Outline and unknown modifiers change nothing.
    }
    want = out;
    return true;
}

std::u32string decodeText(const char *text, size_t length, std::vector<size_t> *byteOffsets)
{
    std::u32string out;
    decodeText(text, length, out, byteOffsets);
    return out;
}

void decodeText(const char *text, size_t length, std::u32string &out, std::vector<size_t> *byteOffsets)
{
    out.clear();
    if (byteOffsets) byteOffsets->clear();
    if (!text) {
        // Even empty text yields its end offset, so the offset list always has one more entry than
        // the decoded text.
        if (byteOffsets) byteOffsets->push_back(0);
        return;
    }
    const auto *bytes = reinterpret_cast<const unsigned char *>(text);
    out.reserve(length);
    if (byteOffsets) byteOffsets->reserve(length + 1);

    // UTF-8 if every sequence is well formed and at least one is multi-byte.
    bool utf8 = true, multi = false;
    // One malformed or truncated sequence makes the whole string code page 850; the encodings are
    // never mixed. Lead bytes below 0xC2 are refused because they could only encode ASCII in two
    // bytes.
    for (size_t i = 0; i < length && utf8;) {
        const unsigned char c = bytes[i];
        size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (n == 0 || (n == 2 && c < 0xC2) || i + n > length) utf8 = false;
        for (size_t k = 1; utf8 && k < n; ++k)
            if ((bytes[i + k] & 0xC0) != 0x80) utf8 = false;
        multi = multi || n > 1;
        i += n ? n : 1;
    }
    // Pure ASCII is marked as not UTF-8, which makes no difference, as bytes below 0x80 decode the
    // same way in both branches.
    utf8 = utf8 && multi;

    for (size_t i = 0; i < length;) {
        // Records where each character starts: the bytes C3 A9 41 give offsets 0 and 2, then 3 for
        // the end.
        if (byteOffsets) byteOffsets->push_back(i);
        const unsigned char c = bytes[i];
        if (c < 0x80) {
            out.push_back(c);
            ++i;
        } else if (!utf8) {
            out.push_back(kCp850[c - 0x80]);
            ++i;
        } else {
            // No bounds or continuation checks are needed here because the first pass has
            // validated every sequence. C3 A9 becomes 3 << 6 | 0x29 = 0xE9, the character that
            // code page 850 has at 0x82.
            const size_t n = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
            char32_t cp = c & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
            for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (bytes[i + k] & 0x3F);
            out.push_back(cp);
            i += n;
        }
    }
    if (byteOffsets) byteOffsets->push_back(length);
}

std::u32string stripMnemonics(std::u32string_view text, std::vector<bool> *marked)
{
    std::u32string out;
    if (marked) marked->clear();
    bool markNext = false;
    for (size_t i = 0; i < text.size(); ++i) {
        // A single tilde is removed and marks the next character: "~File" becomes "File" with the
        // first entry of marked true. A doubled tilde is a literal one, so "A~~B" becomes "A~B". A
        // tilde at the very end is dropped. marked always has one entry per output character.
        if (text[i] == U'~' && !markNext) {
            if (i + 1 < text.size() && text[i + 1] == U'~') {
                out.push_back(U'~');
                if (marked) marked->push_back(false);
                ++i;
            } else {
                markNext = true;
            }
            continue;
        }
        out.push_back(text[i]);
        if (marked) marked->push_back(markNext);
        markNext = false;
    }
    return out;
}

namespace {

FontSpec specOf(const char *fontNameSize)
{
    FontSpec want;
    // A null or malformed string is not an error here; it selects the default request.
    if (!parseFontNameSize(fontNameSize, want)) want = FontSpec{};
    return want;
}

} // namespace

int textWidth(const FontSpec &want, std::string_view text, bool mnemonic)
{
    // Mnemonic marks are stripped after decoding and before measuring, since they take no room on
    // screen. Using the result of findFont unchecked is fine because an unmatched request still
    // gives a font.
    std::u32string chars = decodeText(text.data(), text.size());
    if (mnemonic) chars = stripMnemonics(chars);
    return findFont(want)->width(chars);
}

int textWidth(const char *fontNameSize, std::string_view text, bool mnemonic)
{
    return textWidth(specOf(fontNameSize), text, mnemonic);
}

// Does not include the external leading, so a caller that wants the gap between lines has to add
// it.
int lineHeight(const FontSpec &want) { return static_cast<int>(findFont(want)->baselineExt()); }

int lineHeight(const char *fontNameSize) { return lineHeight(specOf(fontNameSize)); }

} // namespace pmx::gpi
