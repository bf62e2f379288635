// Fonts and text: face mapping, metrics, logical fonts, character strings and WinDrawText.
#include "fixture.h"

#include "gpi/fonts.h"
#include "gpi/text.h"

#include <cstring>

using gpitest::MemoryCanvas;

namespace {

// Follows a font from its request to its pixels: a "size.face.style" string is parsed, mapped to
// an installed family and selected into a PS, whose metrics then predict where the text must land.
// Positions are mostly derived from GpiQueryFontMetrics, textWidth and lineHeight instead of fixed
// numbers, so the text tests depend on those agreeing with the drawing calls. The later tests
// cover how WinDrawText aligns, breaks, clips and underlines, and how bytes are decoded to
// characters. Canvases start out white, so ink is whatever is not kWhite.
constexpr uint32_t kWhite = 0xFFFFFF;

// Uses EXPECT because an ASSERT cannot be used in a function that returns a value. If the query
// fails, the failure is recorded and the caller goes on with whatever the zeroed record holds.
FONTMETRICS metricsOf(HPS hps)
{
    FONTMETRICS fm{};
    EXPECT_TRUE(GpiQueryFontMetrics(hps, sizeof fm, &fm));
    return fm;
}

FATTRS attrsFor(const char *face, LONG maxBaselineExt = 0, USHORT selection = 0)
{
    FATTRS fat{};
    fat.usRecordLength = sizeof fat;
    fat.fsSelection = selection;
    // Copying at most FACESIZE - 1 characters into the zeroed record keeps the name terminated,
    // even when it is cut short.
    std::strncpy(fat.szFacename, face, FACESIZE - 1);
    fat.lMaxBaselineExt = maxBaselineExt;
    return fat;
}

TEST(FontMetrics, TheDefaultFontIsATenPointProportionalFace)
{
    MemoryCanvas canvas(4, 4);
    const FONTMETRICS fm = metricsOf(canvas.hps);
    EXPECT_STREQ(fm.szFacename, "System Proportional");
    // Nominal sizes are in tenths of a point, so 100 is 10 points.
    EXPECT_EQ(fm.sNominalPointSize, 100);
    EXPECT_GE(fm.lMaxBaselineExt, 14); // a PM 10-point line is about 16 pixels
    EXPECT_LE(fm.lMaxBaselineExt, 18);
    EXPECT_EQ(fm.lMaxAscender + fm.lMaxDescender, fm.lMaxBaselineExt);
    EXPECT_GT(fm.lMaxAscender, 2 * fm.lMaxDescender);
    EXPECT_GT(fm.lMaxDescender, 0);
    // 10 points at 96 pixels per inch are 10 * 96 / 72 = 13.3 pixels, rounded to 13.
    EXPECT_EQ(fm.lEmHeight, 13);
    EXPECT_EQ(fm.lInternalLeading, fm.lMaxBaselineExt - fm.lEmHeight);
    EXPECT_GE(fm.lAveCharWidth, 5);
    EXPECT_LE(fm.lAveCharWidth, 9);
    EXPECT_GT(fm.lMaxCharInc, fm.lAveCharWidth);
    EXPECT_GT(fm.lXHeight, 0);
    EXPECT_LT(fm.lXHeight, fm.lMaxAscender);
    EXPECT_GT(fm.lMatch, 0);
    EXPECT_EQ(fm.usCodePage, 850);
    EXPECT_EQ(fm.sXDeviceRes, 96);
    EXPECT_EQ(fm.fsType & FM_TYPE_FIXED, 0);
    EXPECT_GE(fm.lUnderscoreSize, 1);
    EXPECT_GE(fm.lUnderscorePosition, 1);
    EXPECT_EQ(pmx::gpi::lineHeight("10.System Proportional"), fm.lMaxBaselineExt);
}

TEST(FontMetrics, ShortRecordGetsThePrefixOnly)
{
    MemoryCanvas canvas(4, 4);
    // The 8 spare bytes and the 0xAB fill make a write past the requested length visible.
    unsigned char buffer[sizeof(FONTMETRICS) + 8];
    std::memset(buffer, 0xAB, sizeof buffer);
    // A caller may pass a length shorter than the record; then only bytes 0 to 207 may be written,
    // and byte 208 must keep its fill.
    ASSERT_TRUE(GpiQueryFontMetrics(canvas.hps, 208, reinterpret_cast<PFONTMETRICS>(buffer)));
    EXPECT_EQ(buffer[207 + 1], 0xAB);
    // The face name starts at offset 32, right after the 32-byte family name.
    EXPECT_STREQ(reinterpret_cast<const char *>(buffer) + 32, "System Proportional");
}

// One face request and what becomes of it. The family that draws the text and the name reported to
// the program are separate: Helv is drawn by DejaVu Sans but still reports itself as Helv.
struct FaceCase {
    const char *request;   // PP_FONTNAMESIZE
    const char *installed; // the installed family that draws it
    const char *reported;  // FONTMETRICS szFacename
    LONG logFontResult;    // GpiCreateLogFont with that face
    bool fixed;
    bool bold;
};

class FaceNames : public ::testing::TestWithParam<FaceCase> {};

// Takes each request through three routes that have to agree: findFont on the parsed spec,
// selection into a PS by the string, and a logical font made from the face name and the bold flag.
TEST_P(FaceNames, MapToInstalledFaces)
{
    const FaceCase &c = GetParam();
    pmx::gpi::FontSpec want;
    ASSERT_TRUE(pmx::gpi::parseFontNameSize(c.request, want));
    const pmx::gpi::Font *font = pmx::gpi::findFont(want);
    EXPECT_EQ(font->installedFamily, c.installed);

    MemoryCanvas canvas(4, 4);
    ASSERT_TRUE(pmx::gpi::selectFontNameSize(canvas.hps, c.request));
    const FONTMETRICS fm = metricsOf(canvas.hps);
    EXPECT_STREQ(fm.szFacename, c.reported);
    EXPECT_EQ((fm.fsType & FM_TYPE_FIXED) != 0, c.fixed);
    EXPECT_EQ((fm.fsSelection & FM_SEL_BOLD) != 0, c.bold);

    FATTRS fat = attrsFor(want.face.c_str(), 0, c.bold ? FATTR_SEL_BOLD : 0);
    EXPECT_EQ(GpiCreateLogFont(canvas.hps, nullptr, 5, &fat), c.logFontResult);
    // The delete succeeds for the unknown face as well, so FONT_DEFAULT still means that a font
    // was created under the id.
    EXPECT_TRUE(GpiDeleteSetId(canvas.hps, 5));
}

// System VIO changes family with its size: 2 and 6 points use Fixed, 8 points uses DejaVu Sans
// Mono. Face names match without regard to case, so "helvetica" is reported as Helvetica. An
// unknown face falls back to System Proportional and FONT_DEFAULT.
INSTANTIATE_TEST_SUITE_P(Gpi, FaceNames,
    ::testing::Values(
        FaceCase{"10.System Proportional", "DejaVu Sans", "System Proportional", FONT_MATCH, false, false},
        FaceCase{"8.Helv", "DejaVu Sans", "Helv", FONT_MATCH, false, false},
        FaceCase{"12.helvetica", "DejaVu Sans", "Helvetica", FONT_MATCH, false, false},
        FaceCase{"9.WarpSans.Bold", "DejaVu Sans", "WarpSans", FONT_MATCH, false, true},
        FaceCase{"10.Tms Rmn", "DejaVu Serif", "Tms Rmn", FONT_MATCH, false, false},
        FaceCase{"10.System Monospaced", "DejaVu Sans Mono", "System Monospaced", FONT_MATCH, true, false},
        FaceCase{"2.System VIO", "Fixed", "System VIO", FONT_MATCH, true, false},
        FaceCase{"6.System VIO", "Fixed", "System VIO", FONT_MATCH, true, false},
        FaceCase{"8.System VIO", "DejaVu Sans Mono", "System VIO", FONT_MATCH, true, false},
        FaceCase{"12.Courier.Bold", "DejaVu Sans Mono", "Courier", FONT_MATCH, true, true},
        FaceCase{"11.DejaVu Serif", "DejaVu Serif", "DejaVu Serif", FONT_MATCH, false, false},
        FaceCase{"10.No Such Face Here", "DejaVu Sans", "System Proportional", FONT_DEFAULT, false, false}),
    [](const auto &info) {
        // GoogleTest does not accept dots or spaces in test names, so only letters and digits are
        // kept: "12.Courier.Bold" becomes 12CourierBold. The results must stay distinct from one
        // another.
        std::string name;
        for (const char *p = info.param.request; *p; ++p)
            if (isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

// One string for parseFontNameSize. When ok is false the remaining fields are not compared,
// because the test returns first.
struct ParseCase {
    const char *text;
    bool ok;
    LONG decipoints;
    const char *face;
    bool bold, italic, underscore;
};

class FontNameSize : public ::testing::TestWithParam<ParseCase> {};

TEST_P(FontNameSize, Parses)
{
    const ParseCase &c = GetParam();
    pmx::gpi::FontSpec want;
    ASSERT_EQ(pmx::gpi::parseFontNameSize(c.text, want), c.ok);
    if (!c.ok) return;
    EXPECT_EQ(want.decipoints, c.decipoints);
    EXPECT_EQ(want.face, c.face);
    EXPECT_EQ(want.bold, c.bold);
    EXPECT_EQ(want.italic, c.italic);
    EXPECT_EQ(want.underscore, c.underscore);
}

// The size is multiplied by ten, so 12 gives 120. Several styles can follow the face, and "italic"
// is accepted in lower case. Outline is accepted without setting any of the three flags. Refused
// are an empty string, a missing size or face, a size that is not a number, and a size of 0.
INSTANTIATE_TEST_SUITE_P(Gpi, FontNameSize,
    ::testing::Values(ParseCase{"10.System Proportional", true, 100, "System Proportional", false, false, false},
                      ParseCase{"12.Courier.Bold", true, 120, "Courier", true, false, false},
                      ParseCase{"8.Helv.italic.Underscore", true, 80, "Helv", false, true, true},
                      ParseCase{"9.WarpSans.Outline", true, 90, "WarpSans", false, false, false},
                      ParseCase{"", false, 0, "", false, false, false},
                      ParseCase{"Helv", false, 0, "", false, false, false},
                      ParseCase{".Helv", false, 0, "", false, false, false},
                      ParseCase{"10.", false, 0, "", false, false, false},
                      ParseCase{"x.Helv", false, 0, "", false, false, false},
                      ParseCase{"0.Helv", false, 0, "", false, false, false}));

TEST(LogicalFonts, MetricsRoundTripThroughFattrsSelectTheSameFont)
{
    // How a program copies a window's font into FATTRS and draws with it.
    MemoryCanvas canvas(4, 4);
    ASSERT_TRUE(pmx::gpi::selectFontNameSize(canvas.hps, "2.System VIO"));
    const FONTMETRICS fm = metricsOf(canvas.hps);
    EXPECT_EQ(fm.sNominalPointSize, 20);
    FATTRS fat{};
    fat.usRecordLength = sizeof fat;
    fat.fsSelection = fm.fsSelection;
    // The match number is carried over from the metrics, and the test later expects the new font
    // to report the same one.
    fat.lMatch = fm.lMatch;
    std::memcpy(fat.szFacename, fm.szFacename, FACESIZE);
    fat.idRegistry = fm.idRegistry;
    fat.usCodePage = fm.usCodePage;
    fat.lMaxBaselineExt = fm.lMaxBaselineExt;
    fat.lAveCharWidth = fm.lAveCharWidth;

    // A second PS shows that the copied attributes are enough on their own: nothing selected in
    // the first PS is needed to get the same font.
    MemoryCanvas other(4, 4);
    EXPECT_EQ(GpiCreateLogFont(other.hps, nullptr, 1, &fat), FONT_MATCH);
    EXPECT_EQ(GpiCreateLogFont(other.hps, nullptr, 1, &fat), GPI_ERROR); // id in use
    EXPECT_TRUE(GpiSetCharSet(other.hps, 1));
    const FONTMETRICS selected = metricsOf(other.hps);
    EXPECT_EQ(selected.lMatch, fm.lMatch);
    EXPECT_EQ(selected.lMaxBaselineExt, fm.lMaxBaselineExt);
    // Going back to the default font first means that id 1 is no longer selected when it is
    // deleted. After the delete the id is unknown, so selecting or deleting it again fails.
    EXPECT_TRUE(GpiSetCharSet(other.hps, LCID_DEFAULT));
    EXPECT_STREQ(metricsOf(other.hps).szFacename, "System Proportional");
    EXPECT_TRUE(GpiDeleteSetId(other.hps, 1));
    EXPECT_FALSE(GpiSetCharSet(other.hps, 1));
    EXPECT_FALSE(GpiDeleteSetId(other.hps, 1));
}

TEST(LogicalFonts, LineHeightRequestIsHonoured)
{
    MemoryCanvas canvas(4, 4);
    for (LONG height : {12, 16, 30}) {
        FATTRS fat = attrsFor("Helv", height);
        ASSERT_EQ(GpiCreateLogFont(canvas.hps, nullptr, 2, &fat), FONT_MATCH);
        GpiSetCharSet(canvas.hps, 2);
        // The requested line height has to come back exactly, not as the nearest listed size.
        EXPECT_EQ(metricsOf(canvas.hps).lMaxBaselineExt, height);
        GpiSetCharSet(canvas.hps, LCID_DEFAULT);
        // Frees id 2 for the next height; creating a font under an id still in use gives
        // GPI_ERROR.
        GpiDeleteSetId(canvas.hps, 2);
    }
    // The height grows in proportion to the point size; the tolerance of 1 pixel allows for
    // rounding.
    EXPECT_NEAR(pmx::gpi::lineHeight("20.Helv"), 2 * pmx::gpi::lineHeight("10.Helv"), 1);
}

TEST(GpiQueryFonts, ListsTheSizesOfAFace)
{
    MemoryCanvas canvas(4, 4);
    LONG count = 0;
    // With a count of 0 and no buffer nothing is copied, and the result is the number of fonts
    // left out, here all 6.
    const LONG total = GpiQueryFonts(canvas.hps, QF_PUBLIC, const_cast<PSZ>("Helv"), &count, sizeof(FONTMETRICS), nullptr);
    EXPECT_EQ(total, 6);
    FONTMETRICS fms[8];
    // On input the count is the room in the array, on output the number of records filled. With
    // room for 8, all 6 sizes fit and none is left over.
    count = 8;
    EXPECT_EQ(GpiQueryFonts(canvas.hps, QF_PUBLIC | QF_PRIVATE, const_cast<PSZ>("Helv"), &count, sizeof(FONTMETRICS), fms), 0);
    ASSERT_EQ(count, 6);
    EXPECT_EQ(fms[0].sNominalPointSize, 80);
    EXPECT_EQ(fms[5].sNominalPointSize, 240);
    EXPECT_LT(fms[0].lMaxBaselineExt, fms[5].lMaxBaselineExt);
    EXPECT_NE(fms[0].lMatch, fms[1].lMatch);
    count = 2;
    // Without a face name the fonts of every face are listed, so two records cannot hold them and
    // the result is above 0.
    EXPECT_GT(GpiQueryFonts(canvas.hps, QF_PUBLIC, nullptr, &count, sizeof(FONTMETRICS), fms), 0);
    EXPECT_EQ(count, 2);
    count = 4;
    EXPECT_EQ(GpiQueryFonts(canvas.hps, QF_PUBLIC, const_cast<PSZ>("No Such Face Here"), &count, sizeof(FONTMETRICS), fms), 0);
    EXPECT_EQ(count, 0);
}

TEST(GpiCharStringAt, PutsTheBaselineOnThePointAndAdvances)
{
    MemoryCanvas canvas(60, 40);
    GpiSetColor(canvas.hps, CLR_BLACK);
    POINTL at{10, 10};
    EXPECT_EQ(GpiCharStringAt(canvas.hps, &at, 2, const_cast<PCH>("HH")), GPI_OK);
    const RECTL ink = canvas.extent(kWhite);
    // An H has no part below the baseline, so its lowest ink row is the y of the point itself.
    EXPECT_EQ(ink.yBottom, 10) << gpitest::describe(ink);
    EXPECT_GE(ink.xLeft, 10);
    EXPECT_LE(ink.xLeft, 12);
    const FONTMETRICS fm = metricsOf(canvas.hps);
    EXPECT_LE(ink.yTop, 10 + fm.lMaxAscender);
    // Capitals may stop a little short of the maximum ascender; up to 4 pixels are allowed.
    EXPECT_GE(ink.yTop, 10 + fm.lMaxAscender - 4);
    POINTL position{};
    GpiQueryCurrentPosition(canvas.hps, &position);
    // The position moves by the advance width of the string, not by the width of its ink.
    EXPECT_EQ(position.x, 10 + pmx::gpi::textWidth("10.System Proportional", "HH"));
    EXPECT_EQ(position.y, 10);

    POINTL box[TXTBOX_COUNT];
    ASSERT_TRUE(GpiQueryTextBox(canvas.hps, 2, const_cast<PCH>("HH"), TXTBOX_COUNT, box));
    // The text box is relative to the start of the baseline, so the x of 10 where drawing began is
    // taken off. The bottom is negative because it lies below the baseline.
    EXPECT_EQ(box[TXTBOX_TOPRIGHT].x, position.x - 10);
    EXPECT_EQ(box[TXTBOX_TOPLEFT].y, fm.lMaxAscender);
    EXPECT_EQ(box[TXTBOX_BOTTOMLEFT].y, -fm.lMaxDescender);
    EXPECT_EQ(box[TXTBOX_CONCAT].x, position.x - 10);
}

// The small "System VIO" sizes are bitmap strikes: every pixel a glyph touches takes the
// text colour in full, none is blended, and each size keeps the line height of its cell.
TEST(GpiCharString, SmallSystemVioSizesAreCrispBitmaps)
{
    struct Case { const char *font; LONG lineHeight; };
    for (const Case c : {Case{"2.System VIO", 7}, Case{"4.System VIO", 10}, Case{"6.System VIO", 13}}) {
        MemoryCanvas canvas(80, 20);
        ASSERT_TRUE(pmx::gpi::selectFontNameSize(canvas.hps, c.font));
        EXPECT_EQ(metricsOf(canvas.hps).lMaxBaselineExt, c.lineHeight) << c.font;
        GpiSetColor(canvas.hps, CLR_BLUE);
        POINTL at{2, 5};
        GpiCharStringAt(canvas.hps, &at, 9, const_cast<PCH>("Terminal8"));
        int solid = 0, other = 0;
        // Sorts the pixels into text colour, background and anything else; a single blended edge
        // pixel would make the last count nonzero.
        for (uint32_t p : canvas.surface().px) {
            if (p == 0x0000FF) ++solid;
            else if (p != kWhite) ++other;
        }
        EXPECT_GT(solid, 20) << c.font;
        EXPECT_EQ(other, 0) << c.font;
    }
}

TEST(GpiCharString, BlendsAntiAliasedEdgesInTheCurrentColour)
{
    MemoryCanvas canvas(60, 30);
    GpiSetColor(canvas.hps, CLR_BLUE);
    POINTL at{2, 8};
    GpiCharStringAt(canvas.hps, &at, 4, const_cast<PCH>("oval"));
    int solid = 0, blended = 0;
    for (uint32_t p : canvas.surface().px) {
        if (p == 0x0000FF) ++solid;
        else if (p != kWhite) {
            ++blended;
            // Blue and white both have a full blue channel, so mixing them changes only red and
            // green, and by the same amount. A half-covered pixel comes out near 0x7F7FFF.
            EXPECT_EQ(p & 0xFF, 0xFFu); // blue stays full: only red and green fade
            EXPECT_EQ((p >> 16) & 0xFF, (p >> 8) & 0xFF);
        }
    }
    EXPECT_GT(solid, 0);
    EXPECT_GT(blended, 10);
}

struct AlignCase {
    const char *name;
    ULONG flags;
};

class DrawTextAlignment : public ::testing::TestWithParam<AlignCase> {};

// Draws once and compares the ink with the metrics, then asks for the extent with the same flags.
// The ink has to lie within both the rectangle given and the extent reported.
TEST_P(DrawTextAlignment, InkLandsInsideTheRectangleWhereAsked)
{
    const ULONG flags = GetParam().flags;
    MemoryCanvas canvas(120, 60);
    RECTL rect{10, 10, 110, 50};
    const LONG drawn = WinDrawText(canvas.hps, -1, const_cast<PCH>("Hello"), &rect, CLR_BLACK, CLR_BACKGROUND, flags);
    EXPECT_EQ(drawn, 5);
    const RECTL ink = canvas.extent(kWhite);
    EXPECT_GE(ink.xLeft, rect.xLeft);
    EXPECT_LE(ink.xRight, rect.xRight);
    EXPECT_GE(ink.yBottom, rect.yBottom);
    EXPECT_LE(ink.yTop, rect.yTop);
    const FONTMETRICS fm = metricsOf(canvas.hps);
    const LONG width = pmx::gpi::textWidth("10.System Proportional", "Hello");
    // The middle of the rectangle is (10 + 110) / 2 = 60. The 2 pixels of tolerance cover the
    // blank space at the sides of the letters.
    if (flags & DT_CENTER) EXPECT_NEAR((ink.xLeft + ink.xRight) / 2, 60, 2);
    else if (flags & DT_RIGHT) EXPECT_GE(ink.xRight, 110 - 2);
    else EXPECT_LE(ink.xLeft, 10 + 2);
    // Aligned to the bottom, the line's descender starts at y 10, so the baseline is lMaxDescender
    // higher. "Hello" has no descender, so its ink begins on the baseline. For DT_VCENTER the
    // space left in the height of 40 is halved first: a line of 16 would start (40 - 16) / 2 = 12
    // above the bottom.
    if (flags & DT_BOTTOM) EXPECT_EQ(ink.yBottom, 10 + fm.lMaxDescender);
    else if (flags & DT_VCENTER) EXPECT_NEAR(ink.yBottom, 10 + (40 - fm.lMaxBaselineExt) / 2 + fm.lMaxDescender, 1);
    else EXPECT_GE(ink.yTop, 50 - 4);

    // DT_QUERYEXTENT writes its answer into the rectangle passed, so a copy is used and rect stays
    // as it was.
    RECTL extent = rect;
    EXPECT_EQ(WinDrawText(canvas.hps, 5, const_cast<PCH>("Hello"), &extent, 0, 0, flags | DT_QUERYEXTENT), 5);
    EXPECT_EQ(extent.xRight - extent.xLeft, width);
    EXPECT_EQ(extent.yTop - extent.yBottom, fm.lMaxBaselineExt);
    EXPECT_GE(ink.xLeft, extent.xLeft);
    EXPECT_LE(ink.xRight, extent.xRight);
    EXPECT_GE(ink.yBottom, extent.yBottom);
    EXPECT_LE(ink.yTop, extent.yTop);
}

INSTANTIATE_TEST_SUITE_P(Gpi, DrawTextAlignment,
    ::testing::Values(AlignCase{"LeftTop", DT_LEFT | DT_TOP}, AlignCase{"CenterVCenter", DT_CENTER | DT_VCENTER},
                      AlignCase{"RightBottom", DT_RIGHT | DT_BOTTOM}, AlignCase{"LeftBottom", DT_LEFT | DT_BOTTOM}),
    [](const auto &info) { return std::string(info.param.name); });

// One text and how many of its characters a single WinDrawText call should report as used. The
// rectangle's width comes from measuring the fits string, so the cases hold no pixel widths that
// depend on the font.
struct BreakCase {
    const char *name;
    const char *text;
    const char *fits; // the widest part that must fit: sets the rectangle's width
    ULONG flags;
    LONG consumed;
};

class DrawTextLines : public ::testing::TestWithParam<BreakCase> {};

TEST_P(DrawTextLines, ReturnTheCharactersConsumed)
{
    const BreakCase &c = GetParam();
    MemoryCanvas canvas(300, 40);
    const LONG width = pmx::gpi::textWidth("10.System Proportional", c.fits);
    RECTL rect{0, 0, width, 40};
    EXPECT_EQ(WinDrawText(canvas.hps, -1, const_cast<PCH>(c.text), &rect, CLR_BLACK, CLR_BACKGROUND, c.flags),
              c.consumed);
    // Text wider than the rectangle still counts as used, as in the cases with "al", but its ink
    // is cut off at the right edge.
    EXPECT_LE(canvas.extent(kWhite).xRight, std::max<LONG>(width, 1));
}

// The count includes what the break uses up: "alpha beta " is 11, and "alpha" with three spaces is
// 8. A line feed counts as 1 and CR LF as 2, so "one" gives 4 or 5. If not even one word fits, the
// first is taken anyway, so each call makes progress. Mnemonic marks are counted though they take
// no width, which makes "~Open ~Save" 11.
INSTANTIATE_TEST_SUITE_P(Gpi, DrawTextLines,
    ::testing::Values(
        BreakCase{"AllFits", "alpha beta gamma", "alpha beta gamma", DT_WORDBREAK, 16},
        BreakCase{"TwoWordsFit", "alpha beta gamma", "alpha beta ga", DT_WORDBREAK, 11},
        BreakCase{"OneWordFits", "alpha beta gamma", "alpha be", DT_WORDBREAK, 6},
        BreakCase{"SpacesAfterTheBreakAreUsedUp", "alpha   beta", "alpha b", DT_WORDBREAK, 8},
        BreakCase{"NoWordFitsTakesTheFirst", "alpha beta", "al", DT_WORDBREAK, 6},
        BreakCase{"StopsAtLineFeed", "one\ntwo", "one two three", DT_WORDBREAK, 4},
        BreakCase{"StopsAtCrLf", "one\r\ntwo", "one", 0, 5},
        BreakCase{"WithoutWordBreakTakesTheLine", "alpha beta gamma", "al", 0, 16},
        BreakCase{"MnemonicMarksTakeNoRoom", "~Open ~Save", "Open Save", DT_WORDBREAK | DT_MNEMONIC, 11}),
    [](const auto &info) { return std::string(info.param.name); });

// The usual way to draw a paragraph: each call draws one line and returns how many characters it
// used, and the next call starts after them with the top of the rectangle one line lower.
TEST(WinDrawText, LoopDrawsEveryLineOnce)
{
    MemoryCanvas canvas(200, 100);
    const char *text = "The quick brown fox jumps over the lazy dog";
    const LONG length = static_cast<LONG>(std::strlen(text));
    const LONG width = pmx::gpi::textWidth("10.System Proportional", "The quick brown");
    const LONG height = pmx::gpi::lineHeight("10.System Proportional");
    RECTL rect{0, 0, width, 100};
    LONG total = 0;
    int lines = 0;
    // The limit of 10 lines ends the loop even if the calls advance too slowly; a call that uses
    // nothing is stopped by the ASSERT.
    while (total < length && lines < 10) {
        const LONG n = WinDrawText(canvas.hps, length - total, const_cast<PCH>(text) + total, &rect, CLR_BLACK,
                                   CLR_BACKGROUND, DT_WORDBREAK);
        ASSERT_GT(n, 0);
        total += n;
        rect.yTop -= height;
        ++lines;
    }
    EXPECT_EQ(total, length);
    EXPECT_EQ(lines, 3);
    EXPECT_LE(canvas.extent(kWhite).xRight, width);
}

TEST(WinDrawText, ClipsToTheRectangleAndErasesIt)
{
    MemoryCanvas canvas(100, 40);
    // Only 15 by 6 pixels, lower than a line of the default font, so the text has to be clipped.
    RECTL rect{5, 10, 20, 16};
    WinDrawText(canvas.hps, -1, const_cast<PCH>("Wide title text"), &rect, CLR_BLACK, CLR_YELLOW,
                DT_LEFT | DT_BOTTOM | DT_WORDBREAK | DT_ERASERECT);
    // The extent equals the rectangle only if the yellow reaches all its edges and nothing is
    // painted outside it.
    EXPECT_PRED2(gpitest::sameRect, canvas.extent(kWhite), rect);
    int black = 0;
    for (uint32_t p : canvas.surface().px) black += p == 0;
    EXPECT_GT(black, 0);
}

TEST(WinDrawText, MnemonicUnderlinesOneCharacterBelowTheBaseline)
{
    MemoryCanvas plain(80, 30), marked(80, 30);
    RECTL rect{0, 0, 80, 30};
    WinDrawText(plain.hps, -1, const_cast<PCH>("File"), &rect, CLR_BLACK, CLR_BACKGROUND, DT_BOTTOM);
    WinDrawText(marked.hps, -1, const_cast<PCH>("~File"), &rect, CLR_BLACK, CLR_BACKGROUND, DT_BOTTOM | DT_MNEMONIC);
    const RECTL a = plain.extent(kWhite), b = marked.extent(kWhite);
    // The mark takes no room, so both texts end at the same column; only the underline reaches
    // lower.
    EXPECT_EQ(a.xRight, b.xRight);
    EXPECT_LT(b.yBottom, a.yBottom);
    // The underline spans the F only.
    const LONG below = b.yBottom;
    const LONG fWidth = pmx::gpi::textWidth("10.System Proportional", "F");
    // On the lowest ink row the underline runs from x 0 to just before the advance width of F, and
    // every other pixel there must not be black.
    for (LONG x = 0; x < 80; ++x) EXPECT_EQ(marked.pixel(x, below) == 0, x < fWidth) << x;
}

TEST(WinDrawText, HalftoneIsLighter)
{
    MemoryCanvas normal(80, 30), grey(80, 30);
    RECTL rect{0, 0, 80, 30};
    WinDrawText(normal.hps, -1, const_cast<PCH>("Menu"), &rect, CLR_BLACK, CLR_BACKGROUND, 0);
    WinDrawText(grey.hps, -1, const_cast<PCH>("Menu"), &rect, CLR_BLACK, CLR_BACKGROUND, DT_HALFTONE);
    EXPECT_GT(normal.count(0), 0);
    // Halftone text has no pixel in full black, yet the next check makes sure that something was
    // drawn: not all 2400 pixels are still white.
    EXPECT_EQ(grey.count(0), 0);
    EXPECT_NE(grey.count(kWhite), 80 * 30);
}

TEST(TextDecoding, CodePage850AndUtf8)
{
    // These two bytes are not valid UTF-8, since each is a continuation byte with no lead byte, so
    // they are read as code page 850.
    EXPECT_EQ(pmx::gpi::decodeText("\x81\x94", 2), std::u32string(U"\u00FC\u00F6"));
    std::vector<size_t> offsets;
    // The literal is split before the b because a hex escape would otherwise take it in as another
    // digit. The two bytes C3 BC are one UTF-8 character.
    EXPECT_EQ(pmx::gpi::decodeText("a\xC3\xBC" "b", 4, &offsets), std::u32string(U"a\u00FCb"));
    // There is one byte offset for each character, plus the end of the text: a at 0, the two-byte
    // character at 1, b at 3, and the end at 4.
    EXPECT_EQ(offsets, (std::vector<size_t>{0, 1, 3, 4}));
    // A doubled mark stands for one literal tilde; a single mark is dropped and the character
    // after it is kept.
    EXPECT_EQ(pmx::gpi::stripMnemonics(U"~~a~b"), std::u32string(U"~ab"));
}

} // namespace
