// A whole picture drawn the way the pager draws its miniature desktop, checked
// pixel by pixel, and a sample scene saved as PNG for looking at.
#include "fixture.h"

#include "gpi/fonts.h"
#include "gpi/text.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>

using gpitest::MemoryCanvas;

namespace {

constexpr uint32_t kNormal = 0x00FFFF;  // CLR_CYAN: desk cells
constexpr uint32_t kCurrent = 0xFFFF00; // CLR_YELLOW: the visible desk
constexpr uint32_t kDivider = 0x000000; // CLR_BLACK
constexpr uint32_t kApp = 0xCCCCCC;     // CLR_PALEGRAY: window rectangles
constexpr uint32_t kBorder = 0x000080;  // CLR_DARKBLUE: their outlines

bool writePng(const std::string &path, const pmx::Surface &s)
{
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(s.cx), static_cast<png_uint_32>(s.cy), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(s.cx) * 3);
    for (int y = 0; y < s.cy; ++y) {
        for (int x = 0; x < s.cx; ++x) {
            const uint32_t p = s.px[static_cast<size_t>(y) * static_cast<size_t>(s.cx) + static_cast<size_t>(x)];
            row[static_cast<size_t>(x) * 3] = static_cast<png_byte>(p >> 16);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(p >> 8);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

void box(HPS hps, LONG control, LONG x0, LONG y0, LONG x1, LONG y1)
{
    POINTL a{x0, y0}, b{x1, y1};
    GpiMove(hps, &a);
    GpiBox(hps, control, &b, 0, 0);
}

void line(HPS hps, LONG x0, LONG y0, LONG x1, LONG y1)
{
    POINTL a{x0, y0}, b{x1, y1};
    GpiMove(hps, &a);
    GpiLine(hps, &b);
}

// A 3 by 3 grid on a 150 by 120 client, the top-left desk on screen, one
// window at (100, 200) sized 300 by 200 on it, titled in a tiny font.
void drawPager(HPS hps, const char *title, const char *font)
{
    GpiSetColor(hps, CLR_CYAN);
    box(hps, DRO_OUTLINEFILL, 0, 0, 150, 120);
    GpiSetColor(hps, CLR_YELLOW);
    box(hps, DRO_FILL, 1, 82, 1 + 49 - 1, 82 + 39 - 1);
    GpiSetColor(hps, CLR_BLACK);
    for (LONG i = 1; i <= 2; ++i) line(hps, i * 50, 0, i * 50, 120);
    for (LONG j = 1; j <= 2; ++j) line(hps, 0, 120 - j * 40, 150, 120 - j * 40);

    pmx::gpi::FontSpec want;
    pmx::gpi::parseFontNameSize(font, want);
    FATTRS fat{};
    fat.usRecordLength = sizeof fat;
    std::strncpy(fat.szFacename, want.face.c_str(), FACESIZE - 1);
    fat.lMaxBaselineExt = pmx::gpi::lineHeight(font);
    GpiCreateLogFont(hps, nullptr, 1, &fat);
    GpiSetCharSet(hps, 1);
    GpiSetColor(hps, CLR_PALEGRAY);
    box(hps, DRO_FILL, 4, 90, 18, 99);
    GpiSetColor(hps, CLR_DARKBLUE);
    box(hps, DRO_OUTLINE, 4, 90, 18, 99);
    RECTL text{5, 91, 17, 95};
    WinDrawText(hps, static_cast<LONG>(std::strlen(title)), const_cast<PCH>(title), &text, CLR_BLACK, CLR_BACKGROUND,
                DT_LEFT | DT_BOTTOM | DT_WORDBREAK);
    GpiSetCharSet(hps, LCID_DEFAULT);
    GpiDeleteSetId(hps, 1);
}

TEST(PagerPicture, EveryPixelWhereTheDrawingCallsPutIt)
{
    MemoryCanvas pager(150, 120);
    drawPager(pager.hps, "xterm", "2.System VIO");

    // Highlight (1,82)-(49,120) clipped at the top; dividers at x 50, 100 and y 80, 40.
    EXPECT_EQ(pager.pixel(0, 100), kNormal);
    EXPECT_EQ(pager.pixel(1, 81), kNormal);
    EXPECT_EQ(pager.pixel(1, 82), kCurrent);
    EXPECT_EQ(pager.pixel(49, 119), kCurrent);
    EXPECT_EQ(pager.pixel(50, 119), kDivider);
    EXPECT_EQ(pager.pixel(51, 119), kNormal);
    EXPECT_EQ(pager.pixel(100, 0), kDivider);
    EXPECT_EQ(pager.pixel(149, 80), kDivider);
    EXPECT_EQ(pager.pixel(25, 80), kDivider);
    EXPECT_EQ(pager.pixel(25, 81), kNormal);
    EXPECT_EQ(pager.pixel(149, 0), kNormal);

    // The window's rectangle (4,90)-(18,99), both corners included.
    EXPECT_EQ(pager.pixel(4, 90), kBorder);
    EXPECT_EQ(pager.pixel(18, 99), kBorder);
    EXPECT_EQ(pager.pixel(11, 99), kBorder);
    EXPECT_EQ(pager.pixel(3, 95), kCurrent);
    EXPECT_EQ(pager.pixel(19, 95), kCurrent);
    EXPECT_EQ(pager.pixel(11, 100), kCurrent);
    EXPECT_EQ(pager.pixel(11, 97), kApp);

    // The title only inks its rectangle (5,91)-(17,95), and does ink it.
    int ink = 0;
    for (LONG y = 91; y < 99; ++y)
        for (LONG x = 5; x < 18; ++x) {
            const uint32_t p = pager.pixel(x, y);
            if (p == kApp) continue;
            EXPECT_TRUE(x >= 5 && x <= 16 && y >= 91 && y <= 94) << x << "," << y;
            ++ink;
        }
    EXPECT_GT(ink, 0);
}

TEST(SampleScene, SavedAsPngForInspection)
{
    MemoryCanvas scene(420, 260);
    HPS hps = scene.hps;
    RECTL all{0, 0, 420, 260};
    WinFillRect(hps, &all, SYSCLR_DIALOGBACKGROUND);

    // A title bar.
    RECTL title{0, 236, 420, 260};
    WinFillRect(hps, &title, SYSCLR_ACTIVETITLE);
    WinDrawText(hps, -1, const_cast<PCH>("Zevrindo - Desktop Pager"), &title, SYSCLR_ACTIVETITLETEXT,
                SYSCLR_ACTIVETITLE, DT_CENTER | DT_VCENTER);

    // Text in several faces, left column.
    const char *fonts[] = {"10.System Proportional", "9.WarpSans.Bold", "10.Tms Rmn", "10.System Monospaced",
                           "12.Helv.Italic", "8.Courier"};
    LONG y = 232;
    for (const char *f : fonts) {
        pmx::gpi::selectFontNameSize(hps, f);
        const LONG h = pmx::gpi::lineHeight(f);
        RECTL r{8, y - h, 250, y};
        std::string text = std::string(f) + ": The quick brown fox";
        WinDrawText(hps, -1, text.data(), &r, CLR_BLACK, CLR_BACKGROUND, DT_LEFT | DT_TOP);
        y -= h + 2;
    }
    pmx::gpi::selectFontNameSize(hps, "10.System Proportional");

    // Menu-like items: mnemonic and halftone, on a white strip.
    RECTL menu{8, y - 20, 250, y - 2};
    WinFillRect(hps, &menu, CLR_WHITE);
    RECTL item = menu;
    item.xLeft += 4;
    WinDrawText(hps, -1, const_cast<PCH>("~File"), &item, CLR_BLACK, CLR_WHITE, DT_VCENTER | DT_MNEMONIC);
    item.xLeft += 50;
    WinDrawText(hps, -1, const_cast<PCH>("~Edit"), &item, CLR_BLACK, CLR_WHITE, DT_VCENTER | DT_MNEMONIC);
    item.xLeft += 50;
    WinDrawText(hps, -1, const_cast<PCH>("~Disabled"), &item, CLR_BLACK, CLR_WHITE,
                DT_VCENTER | DT_MNEMONIC | DT_HALFTONE);

    // A word-wrapped paragraph in a box.
    RECTL para{8, 8, 250, y - 26};
    GpiSetColor(hps, CLR_DARKGRAY);
    box(hps, DRO_OUTLINE, para.xLeft - 1, para.yBottom - 1, para.xRight, para.yTop);
    const char *text = "Zevrindo shows every desk in miniature. Click a desk to go there, or drag a window "
                       "to another desk.";
    LONG done = 0;
    const LONG length = static_cast<LONG>(std::strlen(text));
    RECTL lineRect = para;
    lineRect.xLeft += 2;
    while (done < length) {
        const LONG n = WinDrawText(hps, length - done, const_cast<PCH>(text) + done, &lineRect, CLR_DARKBLUE,
                                   CLR_BACKGROUND, DT_LEFT | DT_TOP | DT_WORDBREAK);
        if (n == 0) break;
        done += n;
        lineRect.yTop -= pmx::gpi::lineHeight("10.System Proportional");
    }
    EXPECT_EQ(done, length);

    // The pager picture, drawn off screen with a readable title font and
    // copied in, then a tracking rectangle XORed on it.
    MemoryCanvas pager(150, 120);
    drawPager(pager.hps, "xterm", "6.Helv");
    POINTL aptl[3] = {{262, 100}, {412, 220}, {0, 0}};
    EXPECT_EQ(GpiBitBlt(hps, pager.hps, 3, aptl, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
    GpiSetMix(hps, FM_XOR);
    GpiSetColor(hps, CLR_WHITE);
    box(hps, DRO_OUTLINE, 262 + 55, 100 + 45, 262 + 95, 100 + 75);
    GpiSetMix(hps, FM_OVERPAINT);
    EXPECT_EQ(scene.pixel(262 + 4, 100 + 90), kBorder);

    // The top-left desk of a pager titled in its tiny default font, stretched
    // four times so that the title can be seen.
    MemoryCanvas tiny(150, 120);
    drawPager(tiny.hps, "xterm", "2.System VIO");
    POINTL zoom[4] = {{262, 8}, {262 + 100, 8 + 80}, {0, 80}, {25, 100}};
    EXPECT_EQ(GpiBitBlt(hps, tiny.hps, 4, zoom, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
    EXPECT_EQ(scene.pixel(262 + 4 * 4, 8 + 4 * 10), kBorder); // source pixel (4, 90)

    const std::string path = ::testing::TempDir() + "pmx-gpi-scene.png";
    EXPECT_TRUE(writePng(path, scene.surface())) << path;
}

} // namespace
