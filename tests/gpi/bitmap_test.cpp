// Memory DCs, bitmaps, bit-block transfers and window presentation spaces.
#include "fixture.h"

#include "gpi/bitmap.h"
#include "gpi/text.h"

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

using gpitest::MemoryCanvas;

namespace {

// Pixels read back as 0xRRGGBB, so red is the high byte. White doubles as the background colour:
// the tests take a new MemoryCanvas to be all white and count a pixel that is still kWhite as
// untouched.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;

// One row of the blit table. points tells how many entries of aptl are used: 2 give the target's
// corners alone, 3 add the source's lower left corner for a copy of equal size, and 4 add both
// source corners, so that the two sizes may differ and the picture is stretched or compressed.
struct BlitCase {
    const char *name;
    LONG points;
    POINTL aptl[4];
    LONG rop;
    LONG color;      // target PS colour (the pattern)
    uint32_t expect; // colour of the changed pixels
    RECTL changed;   // exactly where they are (exclusive top/right)
};

class BitBltForms : public ::testing::TestWithParam<BlitCase> {};

// Source: 20 by 20, blue, with red in (0,0)-(10,5) exclusive.
TEST_P(BitBltForms, TouchExactlyTheExclusiveTargetRectangle)
{
    const BlitCase &c = GetParam();
    MemoryCanvas source(20, 20), target(30, 30);
    RECTL all{0, 0, 20, 20}, red{0, 0, 10, 5};
    WinFillRect(source.hps, &all, CLR_BLUE);
    WinFillRect(source.hps, &red, CLR_RED);
    GpiSetColor(target.hps, c.color);
    // The case is const and GpiBitBlt takes a plain pointer, hence the copy.
    POINTL aptl[4] = {c.aptl[0], c.aptl[1], c.aptl[2], c.aptl[3]};
    EXPECT_EQ(GpiBitBlt(target.hps, source.hps, c.points, aptl, c.rop, BBO_IGNORE), GPI_OK);
    // For CopyThreePoints this is (12 - 2) * (8 - 3) = 50, which leaves 850 of the 900 target
    // pixels white. The two counts rule out any third colour, and the extent then pins the changed
    // pixels to the one rectangle.
    const LONG area = (c.changed.xRight - c.changed.xLeft) * (c.changed.yTop - c.changed.yBottom);
    EXPECT_EQ(target.count(c.expect), area);
    EXPECT_EQ(target.count(kWhite), 900 - area);
    EXPECT_PRED2(gpitest::sameRect, target.extent(kWhite), c.changed) << gpitest::describe(target.extent(kWhite));
}

// The source offset case reads (5,0)-(10,5), which still lies wholly in the red part, so a blue
// pixel would betray a wrong offset. SRCAND on a white target gives the source's colour unchanged.
// The ZERO case runs off the 30 by 30 target: (27,27)-(40,40) is cut to 3 by 3 pixels, and the
// call still returns GPI_OK.
INSTANTIATE_TEST_SUITE_P(Gpi, BitBltForms,
    ::testing::Values(
        BlitCase{"CopyThreePoints", 3, {{2, 3}, {12, 8}, {0, 0}, {}}, ROP_SRCCOPY, CLR_DEFAULT, kRed, {2, 3, 12, 8}},
        BlitCase{"CopyFromASourceOffset", 3, {{0, 0}, {5, 5}, {5, 0}, {}}, ROP_SRCCOPY, CLR_DEFAULT, kRed, {0, 0, 5, 5}},
        BlitCase{"StretchTwice", 4, {{0, 0}, {20, 10}, {0, 0}, {10, 5}}, ROP_SRCCOPY, CLR_DEFAULT, kRed, {0, 0, 20, 10}},
        BlitCase{"CompressHalf", 4, {{0, 0}, {5, 2}, {0, 0}, {10, 4}}, ROP_SRCCOPY, CLR_DEFAULT, kRed, {0, 0, 5, 2}},
        BlitCase{"SourceAndOnWhite", 3, {{4, 4}, {14, 9}, {0, 0}, {}}, ROP_SRCAND, CLR_DEFAULT, kRed, {4, 4, 14, 9}},
        BlitCase{"PatternTwoPoints", 2, {{4, 4}, {9, 6}, {}, {}}, ROP_PATCOPY, CLR_GREEN, 0x00FF00, {4, 4, 9, 6}},
        BlitCase{"InvertTwoPoints", 2, {{0, 0}, {3, 3}, {}, {}}, ROP_DSTINVERT, CLR_DEFAULT, 0x000000, {0, 0, 3, 3}},
        BlitCase{"ZeroTwoPoints", 2, {{27, 27}, {40, 40}, {}, {}}, ROP_ZERO, CLR_DEFAULT, 0x000000, {27, 27, 30, 30}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(GpiBitBlt, CompressingKeepsRowsInOrder)
{
    MemoryCanvas source(10, 10), target(5, 5);
    RECTL all{0, 0, 10, 10}, bottom{0, 0, 10, 5};
    WinFillRect(source.hps, &all, CLR_BLUE);
    WinFillRect(source.hps, &bottom, CLR_RED);
    // Four points, 10 by 10 onto 5 by 5. Two red rows against three blue ones make a flipped or
    // shifted sampling visible.
    POINTL aptl[4] = {{0, 0}, {5, 5}, {0, 0}, {10, 10}};
    GpiBitBlt(target.hps, source.hps, 4, aptl, ROP_SRCCOPY, BBO_IGNORE);
    // Target rows sample source rows 1, 3, 5, 7, 9: red below row 5 of the source.
    for (LONG y = 0; y < 5; ++y) EXPECT_EQ(target.pixel(2, y), y < 2 ? kRed : kBlue) << y;
}

TEST(GpiBitBlt, OverlappingCopyWithinOneBitmap)
{
    MemoryCanvas canvas(10, 4);
    RECTL red{0, 0, 3, 4};
    WinFillRect(canvas.hps, &red, CLR_RED);
    // Columns 0 to 2 go to columns 2 to 4, so column 2 is both read and written. Columns 0 and 1
    // keep their red, which makes five red columns of four rows.
    POINTL aptl[3] = {{2, 0}, {5, 4}, {0, 0}};
    GpiBitBlt(canvas.hps, canvas.hps, 3, aptl, ROP_SRCCOPY, BBO_IGNORE);
    EXPECT_EQ(canvas.count(kRed), 4 * 5);
    EXPECT_PRED2(gpitest::sameRect, canvas.extent(kWhite), (RECTL{0, 0, 5, 4}));
}

TEST(GpiWCBitBlt, TargetIsInclusive)
{
    MemoryCanvas canvas(10, 10);
    std::shared_ptr<pmx::Surface> pixels = std::make_shared<pmx::Surface>();
    // The source of this call is a bitmap handle instead of a presentation space, so the bitmap is
    // made straight from a surface and never selected.
    pixels->resize(4, 4, kRed);
    HBITMAP hbm = pmx::gpi::createBitmap(pixels);
    // With the upper corner included, (1,1)-(4,4) is 4 by 4 pixels, just the bitmap's size. The
    // extent is exclusive and therefore ends at 5.
    POINTL aptl[3] = {{1, 1}, {4, 4}, {0, 0}};
    EXPECT_EQ(GpiWCBitBlt(canvas.hps, hbm, 3, aptl, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
    EXPECT_PRED2(gpitest::sameRect, canvas.extent(kWhite), (RECTL{1, 1, 5, 5}));
    EXPECT_TRUE(GpiDeleteBitmap(hbm));
}

TEST(GpiSetBitmap, ReturnsThePreviousAndRefusesABitmapSelectedElsewhere)
{
    MemoryCanvas a(4, 4), b(4, 4);
    BITMAPINFOHEADER2 header = gpitest::bitmapHeader(3, 2, 24, 16); // the short form
    HBITMAP extra = GpiCreateBitmap(a.hps, &header, 0, nullptr, nullptr);
    ASSERT_NE(extra, NULLHANDLE);
    // A bitmap can be selected into one presentation space at a time; a's own is still in use
    // there.
    EXPECT_EQ(GpiSetBitmap(b.hps, a.hbm), HBM_ERROR);
    EXPECT_EQ(GpiSetBitmap(a.hps, extra), a.hbm);
    EXPECT_EQ(pmx::gpi::surfaceOfPS(a.hps)->cx, 3);
    EXPECT_FALSE(GpiDeleteBitmap(extra)); // still selected
    EXPECT_EQ(GpiSetBitmap(b.hps, extra), HBM_ERROR);
    // Putting the old bitmap back releases extra, and only then can it be deleted.
    EXPECT_EQ(GpiSetBitmap(a.hps, a.hbm), extra);
    EXPECT_TRUE(GpiDeleteBitmap(extra));
    EXPECT_EQ(GpiSetBitmap(a.hps, extra), HBM_ERROR); // deleted
}

TEST(GpiCreateBitmap, InitialisesFromPackedRows)
{
    MemoryCanvas canvas(1, 1);
    // 24 bits: rows bottom-up, blue-green-red, each row padded to 4 bytes.
    BITMAPINFOHEADER2 header = gpitest::bitmapHeader(2, 2);
    // Two pixels of 3 bytes make 6, padded to 8 for each row, 16 for both. The last pixel, 11 22
    // 33 in memory, reads back as 0x332211.
    BYTE bits24[16] = {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0, 0, 0x00, 0xFF, 0x00, 0x11, 0x22, 0x33, 0, 0};
    BITMAPINFO2 info{};
    std::memcpy(&info, &header, sizeof header);
    HBITMAP hbm = GpiCreateBitmap(canvas.hps, &header, CBM_INIT, bits24, &info);
    ASSERT_NE(hbm, NULLHANDLE);
    std::shared_ptr<pmx::Surface> s = pmx::gpi::surfaceOfBitmap(hbm);
    EXPECT_EQ(*s->at(0, 0), kRed);
    EXPECT_EQ(*s->at(1, 0), kBlue);
    EXPECT_EQ(*s->at(0, 1), 0x00FF00u);
    EXPECT_EQ(*s->at(1, 1), 0x332211u);
    GpiDeleteBitmap(hbm);

    // 1 bit through a two-entry palette.
    struct {
        // A BITMAPINFO2 has room for one palette entry only, so this struct puts two behind the
        // header and is passed by a cast.
        BITMAPINFOHEADER2 header;
        RGB2 palette[2];
    } mono{};
    mono.header = header;
    // Only the description of the data says 1 bit; the bitmap itself is created from the unchanged
    // header.
    mono.header.cBitCount = 1;
    mono.palette[0] = RGB2{0xFF, 0xFF, 0xFF, 0};
    mono.palette[1] = RGB2{0x00, 0x00, 0x80, 0};
    // The highest bit is the leftmost pixel: 0x80 sets pixel 0 of the bottom row, 0x40 pixel 1 of
    // the row above. A set bit takes palette entry 1. One byte of pixels is padded to 4 here too.
    BYTE bits1[8] = {0x80, 0, 0, 0, 0x40, 0, 0, 0};
    hbm = GpiCreateBitmap(canvas.hps, &header, CBM_INIT, bits1, reinterpret_cast<PBITMAPINFO2>(&mono));
    s = pmx::gpi::surfaceOfBitmap(hbm);
    EXPECT_EQ(*s->at(0, 0), 0x800000u);
    EXPECT_EQ(*s->at(1, 0), kWhite);
    EXPECT_EQ(*s->at(0, 1), kWhite);
    EXPECT_EQ(*s->at(1, 1), 0x800000u);
    GpiDeleteBitmap(hbm);
}

TEST(GpiCreateBitmap, ZeroSizeFailsAndDrawingWithoutABitmapDoesNothing)
{
    MemoryCanvas canvas(2, 2);
    BITMAPINFOHEADER2 header = gpitest::bitmapHeader(0, 10);
    EXPECT_EQ(GpiCreateBitmap(canvas.hps, &header, 0, nullptr, nullptr), NULLHANDLE);
    // NULLHANDLE deselects the bitmap and returns the one that was selected.
    EXPECT_EQ(GpiSetBitmap(canvas.hps, NULLHANDLE), canvas.hbm);
    POINTL p{1, 1};
    EXPECT_EQ(GpiBox(canvas.hps, DRO_FILL, &p, 0, 0), GPI_OK);
    RECTL r{0, 0, 2, 2};
    EXPECT_TRUE(WinFillRect(canvas.hps, &r, CLR_RED));
    EXPECT_EQ(pmx::gpi::surfaceOfPS(canvas.hps), nullptr);
    // Selected again so that its pixels can be counted: the box and the fill reported success but
    // left no red.
    GpiSetBitmap(canvas.hps, canvas.hbm);
    EXPECT_EQ(canvas.count(kRed), 0);
}

TEST(DevQueryCaps, ScreenSizeAndTheNativeFormat)
{
    MemoryCanvas canvas(2, 2);
    LONG caps[2] = {};
    // Two values from CAPS_WIDTH on: the width, then the height.
    EXPECT_TRUE(DevQueryCaps(canvas.hdc, CAPS_WIDTH, 2, caps));
    EXPECT_EQ(caps[0], 1024);
    EXPECT_EQ(caps[1], 768);
    // The DC opened before the change reports the new size. The size is shared by the whole
    // process, so it is put back before the checks.
    pmx::gpi::setScreenSize(1280, 1024);
    EXPECT_TRUE(DevQueryCaps(canvas.hdc, CAPS_WIDTH, 2, caps));
    pmx::gpi::setScreenSize(1024, 768);
    EXPECT_EQ(caps[0], 1280);
    EXPECT_EQ(caps[1], 1024);
    LONG formats = 0, bits = 0;
    DevQueryCaps(canvas.hdc, CAPS_BITMAP_FORMATS, 1, &formats);
    DevQueryCaps(canvas.hdc, CAPS_COLOR_BITCOUNT, 1, &bits);
    EXPECT_EQ(formats, 1);
    EXPECT_EQ(bits, 24);
    LONG pair[2] = {};
    EXPECT_TRUE(GpiQueryDeviceBitmapFormats(canvas.hps, 2, pair));
    EXPECT_EQ(pair[0], 1);
    EXPECT_EQ(pair[1], 24);
    EXPECT_EQ(DevOpenDC(0, OD_SCREEN, const_cast<PSZ>("*"), 0, nullptr, NULLHANDLE), DEV_ERROR);
}

TEST(GpiAssociate, OneDCServesOnePS)
{
    HDC hdc = DevOpenDC(0, OD_MEMORY, const_cast<PSZ>("*"), 0, nullptr, NULLHANDLE);
    SIZEL size{0, 0};
    HPS first = GpiCreatePS(0, hdc, &size, PU_PELS | GPIA_ASSOC);
    ASSERT_NE(first, NULLHANDLE);
    EXPECT_EQ(GpiCreatePS(0, hdc, &size, PU_PELS | GPIA_ASSOC), NULLHANDLE);
    HPS second = GpiCreatePS(0, NULLHANDLE, &size, PU_PELS);
    ASSERT_NE(second, NULLHANDLE);
    EXPECT_FALSE(GpiAssociate(second, hdc));
    // Associating with NULLHANDLE frees the DC for the second PS.
    EXPECT_TRUE(GpiAssociate(first, NULLHANDLE));
    EXPECT_TRUE(GpiAssociate(second, hdc));
    EXPECT_TRUE(GpiDestroyPS(first));
    EXPECT_TRUE(GpiDestroyPS(second));
    EXPECT_EQ(DevCloseDC(hdc), DEV_OK);
    EXPECT_EQ(DevCloseDC(hdc), DEV_ERROR);
}

TEST(WindowPS, DrawsOnlyInsideItsClipAndHandsTheSurfaceBack)
{
    auto surface = std::make_shared<pmx::Surface>();
    surface->resize(20, 10, kWhite);
    // The clip is exclusive at the right: columns 5 to 9 of 10 rows, 50 pixels. Columns 4 and 10
    // must stay white.
    HPS hps = pmx::gpi::createWindowPS(0x1234, surface, RECTL{5, 0, 10, 10});
    ASSERT_NE(hps, NULLHANDLE);
    EXPECT_EQ(pmx::gpi::windowOfPS(hps), 0x1234u);
    EXPECT_EQ(pmx::gpi::surfaceOfPS(hps), surface.get());
    RECTL all{0, 0, 20, 10};
    WinFillRect(hps, &all, CLR_RED);
    int red = 0;
    for (uint32_t p : surface->px) red += p == kRed;
    EXPECT_EQ(red, 50);
    EXPECT_EQ(*surface->at(5, 0), kRed);
    EXPECT_EQ(*surface->at(4, 0), kWhite);
    EXPECT_EQ(*surface->at(10, 9), kWhite);
    EXPECT_FALSE(GpiDestroyPS(hps)); // window PSs are released by the window code
    // The result is the very surface passed in, and the handle is dead from here on, so a second
    // call yields nullptr.
    EXPECT_EQ(pmx::gpi::destroyWindowPS(hps), surface);
    EXPECT_EQ(pmx::gpi::windowOfPS(hps), NULLHANDLE);
    EXPECT_EQ(pmx::gpi::destroyWindowPS(hps), nullptr);
}

TEST(WindowPS, PaintCopiesTheWholeMemoryBitmap)
{
    // A paint handler's single copy from the off-screen picture.
    MemoryCanvas picture(150, 120);
    POINTL origin{0, 0}, corner{149, 0};
    GpiSetColor(picture.hps, CLR_DARKBLUE);
    GpiMove(picture.hps, &origin);
    GpiLine(picture.hps, &corner);
    auto surface = std::make_shared<pmx::Surface>();
    // A filler colour that the picture does not contain, so a pixel the copy missed shows up in
    // the comparison.
    surface->resize(150, 120, 0x123456);
    HPS hps = pmx::gpi::createWindowPS(1, surface, RECTL{0, 0, 150, 120});
    POINTL aptl[3] = {{0, 0}, {150, 120}, {0, 0}};
    EXPECT_EQ(GpiBitBlt(hps, picture.hps, 3, aptl, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
    pmx::gpi::destroyWindowPS(hps);
    EXPECT_EQ(surface->px, picture.surface().px);
}

TEST(Registry, PresentationSpacesAndTextFromManyThreadsAtOnce)
{
    // Each thread draws a box and a text in a font no one used before; every
    // picture must match the one drawn alone.
    auto draw = [](const char *font) {
        auto canvas = std::make_unique<MemoryCanvas>(60, 20);
        RECTL r{0, 0, 4, 4}, text{6, 0, 60, 20};
        WinFillRect(canvas->hps, &r, CLR_RED);
        pmx::gpi::selectFontNameSize(canvas->hps, font);
        WinDrawText(canvas->hps, -1, const_cast<PCH>("Desk 42"), &text, CLR_BLACK, CLR_BACKGROUND, DT_VCENTER);
        return canvas;
    };
    const char *fonts[4] = {"11.Helv", "13.Tms Rmn", "11.Courier", "7.WarpSans"};
    std::vector<std::thread> threads;
    // The outer vector has its four entries before the threads start and never grows; each thread
    // appends to its own entry, so no lock is needed.
    std::vector<std::vector<std::vector<uint32_t>>> pictures(4);
    // t is captured by value, since the loop goes on changing it while the threads run.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // The canvas is a temporary that lives until the end of the statement, long enough for
            // its pixels to be copied.
            for (int i = 0; i < 20; ++i) pictures[static_cast<size_t>(t)].push_back(draw(fonts[t])->surface().px);
        });
    // The pictures may be read only once all threads have ended.
    for (std::thread &th : threads) th.join();
    for (int t = 0; t < 4; ++t) {
        const std::vector<uint32_t> alone = draw(fonts[t])->surface().px;
        for (const auto &picture : pictures[static_cast<size_t>(t)]) EXPECT_EQ(picture, alone) << fonts[t];
    }
}

} // namespace
