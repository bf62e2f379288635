// text.cpp - logical fonts in presentation spaces, font queries, drawing
// character strings and WinDrawText.
#include "gpi/color.h"
#include "gpi/fonts.h"
#include "gpi/raster.h"
#include "gpi/state.h"
#include "gpi/text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <strings.h>

namespace pmx::gpi {

namespace {

// The font a PS draws with now.
LogicalFont currentFont(const PresSpace &ps)
{
    LogicalFont lf = ps.defaultFont;
    if (ps.charSet != LCID_DEFAULT) {
        // If charSet has no entry in the table, the default font chosen above stays in force.
        auto it = ps.logicalFonts.find(ps.charSet);
        if (it != ps.logicalFonts.end()) lf = it->second;
    }
    // Fills in the system font, since callers dereference lf.font without testing it. The emphasis
    // flags are kept.
    if (!lf.font) lf.font = defaultFont();
    return lf;
}

// The font a PS behind a handle draws with now, read under the registry lock; nullopt
// when the handle is no PS.
std::optional<LogicalFont> currentFontOf(HPS hps)
{
    // Returns a copy so that callers can measure or search fonts after the lock is released. Do
    // not call this with the registry locked: the mutex is not recursive. Code that already holds
    // the lock uses currentFont().
    auto lock = registry().lock();
    PresSpace *ps = findPS(hps);
    if (!ps) return std::nullopt;
    return currentFont(*ps);
}

// How a run of characters is drawn.
struct TextStyle {
    uint32_t color = 0;
    LONG mix = FM_OVERPAINT;
    bool halftone = false;
    bool underscore = false;
    bool strikeout = false;
    // Borrowed, so the vector must outlive the drawing. It is indexed by glyph drawn, that is,
    // after the mnemonic markers are stripped.
    const std::vector<bool> *marked = nullptr; // characters underlined as mnemonics
};

// The canvas must have a surface, because the overpainting path below writes to its pixels
// directly. drawRun() tests for that.
void drawGlyph(const Canvas &canvas, const Glyph &g, LONG penX, LONG baseline, const TextStyle &style)
{
    const LONG x0 = penX + g.left;
    // Rows run downwards from here: baseline 100 and top 9 put the first row at y 108, and a glyph
    // 9 rows high ends at y 100.
    const LONG yTop = baseline + g.top - 1; // PM y of the glyph's top row
    const RECTL &c = canvas.clip;
    // Skips a glyph that lies wholly outside the clip before any row is visited.
    if (x0 >= c.xRight || x0 + g.width <= c.xLeft || yTop < c.yBottom || yTop - g.height + 1 >= c.yTop) return;
    for (int r = 0; r < g.height; ++r) {
        const LONG y = yTop - r;
        if (y < c.yBottom || y >= c.yTop) continue;
        const uint8_t *cov = &g.coverage[static_cast<size_t>(r) * static_cast<size_t>(g.width)];
        // Only the columns inside the clip.
        const int first = static_cast<int>(std::max<LONG>(0, c.xLeft - x0));
        // With x0 -3, width 10 and a clip from 0 to 5, first is 3 and last is 8, so columns 3 to 7
        // land on x 0 to 4.
        const int last = static_cast<int>(std::min<LONG>(g.width, c.xRight - x0));
        // Direct writes are possible because row and columns are already clipped. Halftone is
        // excluded since it has to halve the coverage first.
        if (!style.halftone && (style.mix == FM_OVERPAINT || style.mix == FM_DEFAULT)) {
            // Overpainting: full coverage sets the pixel, none leaves it, the rest blends.
            uint32_t *line = &canvas.surface->px[static_cast<size_t>(canvas.surface->cy - 1 - y) *
                                                 static_cast<size_t>(canvas.surface->cx)];
            for (int col = first; col < last; ++col) {
                const unsigned a = cov[col];
                if (a == 0) continue;
                if (a >= 255) line[x0 + col] = style.color & 0xFFFFFF;
                else blendPixel(canvas, x0 + col, y, style.color, a, style.mix);
            }
            continue;
        }
        for (int col = first; col < last; ++col) {
            unsigned a = cov[col];
            // Full coverage 255 becomes 127, so under overpaint the text blends about half and
            // half with what is below it.
            if (style.halftone) a /= 2;
            blendPixel(canvas, x0 + col, y, style.color, a, style.mix);
        }
    }
}

// Draws glyphs with the baseline at y from pen position x; returns the pen
// position after them.
LONG drawRun(const Canvas &canvas, const Font &font, LONG x, LONG y, const std::vector<const Glyph *> &glyphs,
             const TextStyle &style)
{
    // Kept because x moves on with the glyphs, while the underscore and strikeout bars span the
    // whole run.
    const LONG start = x;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph &g = *glyphs[i];
        // Without a surface the pen still advances, so charString() moves the current position
        // even when nothing can be drawn.
        if (canvas.surface) drawGlyph(canvas, g, x, y, style);
        if (style.marked && i < style.marked->size() && (*style.marked)[i])
            fillRect(canvas,
                     RECTL{x, y - font.underscorePosition - font.underscoreSize + 1, x + g.advance,
                           y - font.underscorePosition + 1},
                     style.color, style.mix);
        x += g.advance;
    }
    // underscorePosition counts down from the baseline to the bar's top row, and size grows
    // downwards. With y 100, position 2 and size 1 the bar is row 98; with size 2 it is rows 97
    // and 98.
    if (style.underscore)
        fillRect(canvas,
                 RECTL{start, y - font.underscorePosition - font.underscoreSize + 1, x, y - font.underscorePosition + 1},
                 style.color, style.mix);
    // Unlike the underscore, this bar grows upwards from its position above the baseline.
    if (style.strikeout)
        fillRect(canvas, RECTL{start, y + font.strikeoutPosition, x, y + font.strikeoutPosition + font.strikeoutSize},
                 style.color, style.mix);
    return x;
}

// The text box of a run (exclusive top/right) with its baseline at y.
RECTL textBox(const Font &font, LONG x, LONG y, LONG width)
{
    // Built from the font's ascender and descender, not from the shapes of the glyphs, so runs in
    // one font get boxes of equal height.
    return RECTL{x, y - font.descender, x + width, y + font.ascender};
}

// GpiCharString(At): draws at the current position, which moves to the end.
LONG charString(PresSpace &ps, LONG count, const char *text)
{
    // Call with the registry locked. An empty string is valid, even with a null pointer; it draws
    // nothing and leaves the position where it was.
    if (count < 0 || (count > 0 && !text)) return GPI_ERROR;
    const LogicalFont lf = currentFont(ps);
    const std::u32string chars = decodeText(text, static_cast<size_t>(count));
    TextStyle style;
    psColorToRgb(ps, ps.color, false, style.color);
    style.mix = ps.mix == FM_DEFAULT ? FM_OVERPAINT : ps.mix;
    style.underscore = lf.underscore;
    style.strikeout = lf.strikeout;
    const Canvas canvas = canvasOf(ps);
    const POINTL at = ps.position;
    // Both of these background mixes leave the background alone. Otherwise the box is filled
    // before the glyphs, as it would cover them afterwards.
    if (ps.backMix != BM_DEFAULT && ps.backMix != BM_LEAVEALONE) {
        uint32_t back = 0xFFFFFF;
        psColorToRgb(ps, ps.backColor, true, back);
        fillRect(canvas, textBox(*lf.font, at.x, at.y, lf.font->width(chars)), back, ps.backMix);
    }
    // Moving x past the run lets the next GpiCharString continue where this one stopped; y is
    // unchanged.
    ps.position.x = drawRun(canvas, *lf.font, at.x, at.y, lf.font->glyphs(chars), style);
    return GPI_OK;
}

std::string faceOf(const char *name, size_t max)
{
    // The name may fill its field without a terminating zero, so the length is capped at max.
    return std::string(name, strnlen(name, max));
}

// The default size of a face that FATTRS asks for without a size.
LONG defaultDecipoints(const std::string &face)
{
    const std::vector<LONG> sizes = listedPointSizes(face);
    // Results are tenths of a point. A face with no listed sizes, or with 10 among them, gets 100;
    // a list that starts at 8 and lacks 10 gives 80.
    if (sizes.empty() || std::find(sizes.begin(), sizes.end(), 10) != sizes.end()) return 100;
    return sizes.front() * 10;
}

// One line of WinDrawText: what is drawn, and how much of the text it uses.
struct Line {
    size_t drawEnd = 0;     // characters [0, drawEnd) are drawn
    size_t consumedEnd = 0; // characters [0, consumedEnd) are used up
};

// What WinDrawText works with, kept by each thread from one call to the next so that a
// call allocates nothing once a text of its length was drawn.
struct DrawScratch {
    std::u32string chars;
    std::vector<size_t> offsets;
    std::vector<const Glyph *> glyphs; // without mnemonics: the glyphs of the first line
    std::vector<LONG> prefix;          // and the width of each of its starts
};

// Finds the first line of chars for WinDrawText. Without mnemonics it also leaves the glyphs and
// prefix widths of the text up to the line break in scratch, and WinDrawText relies on finding
// them there.
Line breakLine(const Font &font, const std::u32string &chars, LONG maxWidth, bool wordBreak, bool mnemonic,
               DrawScratch &scratch)
{
    const size_t n = chars.size();
    size_t lineEnd = 0;
    while (lineEnd < n && chars[lineEnd] != U'\r' && chars[lineEnd] != U'\n') ++lineEnd;
    size_t afterLine = lineEnd;
    // A CR LF pair counts as one line break, a lone CR or LF as one too. For "ab\r\ncd", lineEnd
    // is 2 and afterLine is 4.
    if (afterLine < n) afterLine += (chars[afterLine] == U'\r' && afterLine + 1 < n && chars[afterLine + 1] == U'\n') ? 2 : 1;

    // Without mnemonics the width of every start of the line comes from one pass.
    std::vector<LONG> &prefix = scratch.prefix;
    if (!mnemonic) {
        font.glyphs(std::u32string_view(chars.data(), lineEnd), scratch.glyphs);
        // prefix[k] is the width of the first k characters. It has lineEnd + 1 entries so that the
        // width of the whole line can be read as well.
        prefix.assign(lineEnd + 1, 0);
        for (size_t k = 0; k < lineEnd; ++k) prefix[k + 1] = prefix[k] + scratch.glyphs[k]->advance;
    }
    auto widthOf = [&](size_t end) {
        // Mnemonic markers take no width, so each candidate is stripped and measured afresh.
        // Without them, end must not exceed lineEnd, where prefix stops.
        return mnemonic ? font.width(stripMnemonics(std::u32string_view(chars.data(), end))) : prefix[end];
    };
    // The line is drawn whole and its line break is used up with it. With word breaking on, going
    // past this point means the full line is too wide.
    if (!wordBreak || widthOf(lineEnd) <= maxWidth) return Line{lineEnd, afterLine};

    // The longest run of whole words that fits; the first word if none does.
    size_t best = 0;
    for (size_t i = 1; i < lineEnd; ++i) {
        // A break is considered at the first space after a word, so a run of spaces offers one
        // candidate. In "one two three" these are 3 and 7; if 7 is the last that fits, "one two"
        // is drawn.
        if (chars[i] != U' ' || chars[i - 1] == U' ') continue;
        if (widthOf(i) > maxWidth) break;
        best = i;
    }
    // Takes leading spaces and the first word even though they are too wide. Otherwise nothing
    // would be used up and a caller drawing line by line would not advance.
    if (best == 0) {
        best = 0;
        while (best < lineEnd && chars[best] == U' ') ++best;
        while (best < lineEnd && chars[best] != U' ') ++best;
    }
    // Spaces at the break are used up but not drawn, so the next line starts with a word: "one two
    // three" broken at 7 consumes 8 characters.
    size_t consumed = best;
    while (consumed < lineEnd && chars[consumed] == U' ') ++consumed;
    // When just spaces remained, the line break goes with them. Left behind, it would come out as
    // an extra empty line on the next call.
    if (consumed == lineEnd) consumed = afterLine;
    return Line{best, consumed};
}

} // namespace

bool selectFontNameSize(HPS hps, const char *fontNameSize)
{
    FontSpec want;
    if (!parseFontNameSize(fontNameSize, want)) return false;
    // The font is looked up before the lock is taken, which is then held just to store the result.
    const Font *font = findFont(want);
    auto lock = registry().lock();
    PresSpace *ps = findPS(hps);
    if (!ps) return false;
    // Replaces the font of LCID_DEFAULT. A PS that has another character set selected goes on
    // drawing with that set's font.
    ps->defaultFont = LogicalFont{font, want.underscore, want.strikeout};
    return true;
}

} // namespace pmx::gpi

using namespace pmx::gpi;

extern "C" {

PMX_EXPORT LONG APIENTRY GpiCreateLogFont(HPS hps, PSTR8 /*pName*/, LONG lLcid, PFATTRS pfatAttrs)
{
    if (!pfatAttrs) return GPI_ERROR;
    const std::string face = faceOf(pfatAttrs->szFacename, FACESIZE);
    LogicalFont lf;
    // Underscore and strikeout are stored beside the font and drawn as bars, whereas bold and
    // italic below take part in choosing the font itself.
    lf.underscore = (pfatAttrs->fsSelection & FATTR_SEL_UNDERSCORE) != 0;
    lf.strikeout = (pfatAttrs->fsSelection & FATTR_SEL_STRIKEOUT) != 0;
    LONG result = FONT_MATCH;
    // lMatch names one font of this process exactly, if its face and size agree.
    const Font *exact = fontByMatch(pfatAttrs->lMatch);
    // Face names are compared without regard to case, and a baseline extent of 0 or less accepts
    // the font at its own size. If either test fails, the font is searched for by its attributes.
    if (exact && strcasecmp(exact->faceName.c_str(), face.c_str()) == 0 &&
        (pfatAttrs->lMaxBaselineExt <= 0 || pfatAttrs->lMaxBaselineExt == exact->baselineExt())) {
        lf.font = exact;
    } else {
        FontSpec want;
        want.face = face;
        want.decipoints = defaultDecipoints(face);
        want.maxBaselineExt = pfatAttrs->lMaxBaselineExt;
        want.aveCharWidth = pfatAttrs->lAveCharWidth;
        want.bold = (pfatAttrs->fsSelection & FATTR_SEL_BOLD) != 0;
        want.italic = (pfatAttrs->fsSelection & FATTR_SEL_ITALIC) != 0;
        bool matched = false;
        lf.font = findFont(want, &matched);
        // FONT_DEFAULT still counts as success: the font that findFont() returned is stored under
        // the id below.
        if (!matched) result = FONT_DEFAULT;
    }
    auto lock = registry().lock();
    PresSpace *ps = findPS(hps);
    // Ids run from 1 to 254. One already in use is refused rather than replaced, so GpiDeleteSetId
    // has to free it first.
    if (!ps || lLcid < 1 || lLcid > 254 || ps->logicalFonts.contains(lLcid)) return GPI_ERROR;
    ps->logicalFonts[lLcid] = lf;
    return result;
}

PMX_EXPORT BOOL APIENTRY GpiSetCharSet(HPS hps, LONG llcid)
{
    auto lock = registry().lock();
    PresSpace *ps = findPS(hps);
    // The selected id must exist at this moment, and GpiDeleteSetId resets the selection when it
    // deletes that id.
    if (!ps || (llcid != LCID_DEFAULT && !ps->logicalFonts.contains(llcid))) return FALSE;
    ps->charSet = llcid;
    return TRUE;
}

PMX_EXPORT BOOL APIENTRY GpiDeleteSetId(HPS hps, LONG lLcid)
{
    auto lock = registry().lock();
    PresSpace *ps = findPS(hps);
    if (!ps) return FALSE;
    if (lLcid == LCID_ALL) {
        ps->logicalFonts.clear();
        ps->charSet = LCID_DEFAULT;
        return TRUE;
    }
    if (!ps->logicalFonts.erase(lLcid)) return FALSE;
    // Deleting the selected font falls back to the default set. A stale charSet would pick up
    // whatever font was later created under the same id.
    if (ps->charSet == lLcid) ps->charSet = LCID_DEFAULT;
    return TRUE;
}

PMX_EXPORT BOOL APIENTRY GpiSetCharBox(HPS hps, PSIZEF psizfxBox)
{
    if (!psizfxBox || psizfxBox->cy <= 0) return FALSE;
    const std::optional<LogicalFont> current = currentFontOf(hps);
    if (!current) return FALSE;
    // Starting from a copy of the current font carries its underscore and strikeout over to the
    // resized one.
    LogicalFont lf = *current;
    // The character box height is the em height in pixels.
    FontSpec want;
    want.face = lf.font->faceName;
    // cy is 16.16 fixed point, and at 96 dots per inch a pixel is 720 / 96 = 7.5 decipoints. A box
    // height of 16.0 gives 120, a 12-point font. The minimum of 1 keeps tiny boxes from asking for
    // size 0.
    want.decipoints = std::max<LONG>(1, std::lround(psizfxBox->cy / 65536.0 * 7.5));
    want.bold = lf.font->bold;
    want.italic = lf.font->italic;
    lf.font = findFont(want);
    auto lock = registry().lock();
    // The PS is looked up again because another thread may have destroyed it while the lock was
    // released for the font search.
    PresSpace *ps = findPS(hps);
    if (!ps) return FALSE;
    // The new size belongs to the selected set and stays with it when another set is chosen. Only
    // cy is used; the box width has no effect.
    if (ps->charSet == LCID_DEFAULT) ps->defaultFont = lf;
    else ps->logicalFonts[ps->charSet] = lf;
    return TRUE;
}

PMX_EXPORT BOOL APIENTRY GpiQueryFontMetrics(HPS hps, LONG lMetricsLength, PFONTMETRICS pfmMetrics)
{
    if (!pfmMetrics || lMetricsLength <= 0) return FALSE;
    const std::optional<LogicalFont> current = currentFontOf(hps);
    if (!current) return FALSE;
    const Font *font = current->font;
    FONTMETRICS fm;
    font->fillMetrics(fm);
    // Copies the smaller of the two sizes, so a caller may ask for just the leading fields and a
    // longer buffer is not filled beyond the structure.
    std::memcpy(pfmMetrics, &fm, std::min<size_t>(static_cast<size_t>(lMetricsLength), sizeof fm));
    return TRUE;
}

PMX_EXPORT LONG APIENTRY GpiQueryFonts(HPS hps, ULONG /*flOptions*/, PSZ pszFacename, PLONG plReqFonts,
                                       LONG lMetricsLength, PFONTMETRICS afmMetrics)
{
    {
        // The inner block releases the lock before the font searches. The handle is needed solely
        // for this validity check, since the fonts listed do not depend on the PS.
        auto lock = registry().lock();
        if (!findPS(hps)) return GPI_ALTERROR;
    }
    if (!plReqFonts || *plReqFonts < 0 || lMetricsLength < 0) return GPI_ALTERROR;
    std::vector<std::string> faces;
    // An empty face name is treated like a null one and lists the known faces.
    if (pszFacename && *pszFacename) faces.emplace_back(pszFacename);
    else faces = knownFaceNames();

    // Every listed size of every face that is installed, in order.
    std::vector<const Font *> fonts;
    for (const std::string &face : faces) {
        for (LONG points : listedPointSizes(face)) {
            FontSpec want;
            want.face = face;
            want.decipoints = points * 10;
            bool matched = false;
            const Font *font = findFont(want, &matched);
            // The first size without a match ends this face, and the search goes on with the next.
            if (!matched) break;
            fonts.push_back(font);
        }
    }
    const LONG total = static_cast<LONG>(fonts.size());
    // With no buffer or a length of 0 nothing is copied, and the return value is then the total
    // number of fonts.
    LONG returned = afmMetrics && lMetricsLength > 0 ? std::min(*plReqFonts, total) : 0;
    for (LONG i = 0; i < returned; ++i) {
        FONTMETRICS fm;
        fonts[static_cast<size_t>(i)]->fillMetrics(fm);
        // Entries are lMetricsLength bytes apart, not sizeof fm, because the caller may have been
        // built around a shorter or longer structure.
        std::memcpy(reinterpret_cast<BYTE *>(afmMetrics) + static_cast<size_t>(i) * static_cast<size_t>(lMetricsLength),
                    &fm, std::min<size_t>(static_cast<size_t>(lMetricsLength), sizeof fm));
    }
    *plReqFonts = returned;
    // The result is the number of fonts left out: 12 fonts with room for 5 return 7, and
    // *plReqFonts becomes 5.
    return total - returned;
}

PMX_EXPORT LONG APIENTRY GpiCharStringAt(HPS hps, PPOINTL pptlPoint, LONG lCount, PCH pchString)
{
    auto lock = registry().lock();
    PresSpace *ps = findPS(hps);
    if (!ps || !pptlPoint) return GPI_ERROR;
    // The position is set before the text is checked, so it stays at this point if charString()
    // rejects the arguments.
    ps->position = *pptlPoint;
    return charString(*ps, lCount, pchString);
}

PMX_EXPORT LONG APIENTRY GpiCharString(HPS hps, LONG lCount, PCH pchString)
{
    auto lock = registry().lock();
    PresSpace *ps = findPS(hps);
    if (!ps) return GPI_ERROR;
    return charString(*ps, lCount, pchString);
}

PMX_EXPORT BOOL APIENTRY GpiQueryTextBox(HPS hps, LONG lCount1, PCH pchString, LONG lCount2, PPOINTL aptlPoints)
{
    if (lCount1 < 0 || (lCount1 > 0 && !pchString) || lCount2 < 0 || (lCount2 > 0 && !aptlPoints)) return FALSE;
    const std::optional<LogicalFont> current = currentFontOf(hps);
    if (!current) return FALSE;
    const Font *font = current->font;
    const LONG w = font->width(decodeText(pchString, static_cast<size_t>(lCount1)));
    // The corners are relative to a start at (0, 0), not to the current position: top left, bottom
    // left, top right, bottom right, then the point where the next string would start.
    const POINTL box[TXTBOX_COUNT] = {
        {0, font->ascender}, {0, -font->descender}, {w, font->ascender}, {w, -font->descender}, {w, 0}};
    for (LONG i = 0; i < std::min<LONG>(lCount2, TXTBOX_COUNT); ++i) aptlPoints[i] = box[i];
    return TRUE;
}

PMX_EXPORT LONG APIENTRY WinDrawText(HPS hps, LONG cchText, PCH lpchText, PRECTL prcl, LONG clrFore, LONG clrBack,
                                     ULONG flCmd)
{
    if (!prcl || !lpchText) return 0;
    // A negative count means the text ends at its first zero byte.
    const size_t length = cchText < 0 ? std::strlen(lpchText) : static_cast<size_t>(cchText);
    auto lock = registry().lock();
    PresSpace *ps = findPS(hps);
    if (!ps) return 0;
    const LogicalFont lf = currentFont(*ps);
    const Font &font = *lf.font;

    if (flCmd & DT_TEXTATTRS) {
        clrFore = ps->color;
        clrBack = ps->backColor;
    }
    TextStyle style;
    uint32_t back = 0xFFFFFF;
    // Both colours must resolve even if the background is not painted. This comes before
    // DT_QUERYEXTENT is looked at, so a bad colour makes a measuring call return 0 too.
    if (!psColorToRgb(*ps, clrFore, false, style.color) || !psColorToRgb(*ps, clrBack, true, back)) return 0;
    style.mix = (flCmd & DT_TEXTATTRS) && ps->mix != FM_DEFAULT ? ps->mix : FM_OVERPAINT;
    style.halftone = (flCmd & DT_HALFTONE) != 0;
    style.underscore = lf.underscore || (flCmd & DT_UNDERSCORE);
    style.strikeout = lf.strikeout || (flCmd & DT_STRIKEOUT);

    thread_local DrawScratch scratch;
    decodeText(lpchText, length, scratch.chars, &scratch.offsets);
    const std::u32string &chars = scratch.chars;
    // A copy, because DT_QUERYEXTENT later overwrites *prcl with the text box.
    const RECTL rect = *prcl;
    const bool mnemonic = (flCmd & DT_MNEMONIC) != 0;
    const Line line = breakLine(font, chars, rect.xRight - rect.xLeft, (flCmd & DT_WORDBREAK) != 0, mnemonic, scratch);

    // The glyphs drawn and their width: without mnemonics the start of the line's.
    std::vector<bool> marked;
    std::vector<const Glyph *> &glyphs = scratch.glyphs;
    LONG width;
    if (mnemonic) {
        // Strips just the drawn part and notes which remaining characters get the mnemonic bar.
        // marked lives until the end of the call, as style keeps a pointer to it.
        const std::u32string stripped = stripMnemonics(std::u32string_view(chars.data(), line.drawEnd), &marked);
        style.marked = &marked;
        font.glyphs(stripped, glyphs);
        width = font.width(stripped);
    } else {
        // breakLine() left the glyphs up to the line break here. drawEnd never exceeds that count,
        // so this cuts off the words that did not fit and adds no null pointers.
        glyphs.resize(line.drawEnd);
        width = scratch.prefix[line.drawEnd];
    }

    LONG x = rect.xLeft;
    // A rectangle from 10 to 110 with text 40 wide starts it at 10 + 30 = 40. Text wider than the
    // rectangle sticks out and is clipped when drawn.
    if (flCmd & DT_CENTER) x = rect.xLeft + (rect.xRight - rect.xLeft - width) / 2;
    else if (flCmd & DT_RIGHT) x = rect.xRight - width;
    LONG baseline;
    if (flCmd & DT_BOTTOM) {
        baseline = rect.yBottom + font.descender;
    } else if (flCmd & DT_VCENTER) {
        // For a rectangle from 0 to 20, a baseline extent of 16 and a descender of 4, the baseline
        // is 2 + 4 = 6 and the text box begins at y 2.
        baseline = rect.yBottom + (rect.yTop - rect.yBottom - font.baselineExt()) / 2 + font.descender;
    } else {
        baseline = rect.yTop - font.ascender - ((flCmd & DT_EXTERNALLEADING) ? font.externalLeading : 0);
    }
    // Turns the character index back into a position in the caller's text, since one decoded
    // character may stand for more than one byte. The index can equal chars.size(), so offsets
    // needs an entry for the end.
    const LONG consumed = static_cast<LONG>(scratch.offsets[line.consumedEnd]);

    // Measuring ends here, before anything is painted, and returns the same count as drawing
    // would. A caller can therefore lay out text line by line without drawing it.
    if (flCmd & DT_QUERYEXTENT) {
        *prcl = textBox(font, x, baseline, width);
        return consumed;
    }
    // Narrowing to rect confines erasing, background and glyphs to it, on top of the clip of the
    // PS.
    const Canvas canvas = clipTo(canvasOf(*ps), rect);
    if (flCmd & DT_ERASERECT) fillRect(canvas, rect, back, FM_OVERPAINT);
    if (ps->backMix != BM_DEFAULT && ps->backMix != BM_LEAVEALONE)
        fillRect(canvas, textBox(font, x, baseline, width), back, ps->backMix);
    if (canvas.surface) drawRun(canvas, font, x, baseline, glyphs, style);
    return consumed;
}

} // extern "C"
