// Decoding clients' window-manager properties: any value another client sets must give sane
// hints, and the size and gravity rules must be ICCCM's.
#include "x11/wm_props.h"

#include <gtest/gtest.h>

namespace {

using namespace pmx::x11;

std::vector<uint32_t> sizeHints(uint32_t flags, int minW, int minH, int maxW, int maxH, int incW, int incH, int baseW,
                                int baseH, int gravity = 1)
{
    std::vector<uint32_t> w(18, 0);
    w[0] = flags;
    w[5] = static_cast<uint32_t>(minW);
    w[6] = static_cast<uint32_t>(minH);
    w[7] = static_cast<uint32_t>(maxW);
    w[8] = static_cast<uint32_t>(maxH);
    w[9] = static_cast<uint32_t>(incW);
    w[10] = static_cast<uint32_t>(incH);
    w[15] = static_cast<uint32_t>(baseW);
    w[16] = static_cast<uint32_t>(baseH);
    w[17] = static_cast<uint32_t>(gravity);
    return w;
}

TEST(WmProps, SizesKeepToBaseIncrementsMinimumAndMaximum)
{
    // xterm: base 19x4 (padding), increments of a 6x13 font, minimum one cell.
    const SizeHints term = decodeSizeHints(
        sizeHints(HINT_PMINSIZE | HINT_PRESIZEINC | HINT_PBASESIZE, 25, 17, 0, 0, 6, 13, 19, 4));
    struct Case {
        SizeHints hints;
        int w, h, wantW, wantH;
    };
    const SizeHints fixed = decodeSizeHints(sizeHints(HINT_PMINSIZE | HINT_PMAXSIZE, 200, 100, 200, 100, 0, 0, 0, 0));
    const SizeHints minOnly = decodeSizeHints(sizeHints(HINT_PMINSIZE | HINT_PRESIZEINC, 10, 10, 0, 0, 5, 5, 0, 0));
    const Case cases[] = {
        {term, 500, 300, 19 + 80 * 6, 4 + 22 * 13},   // rounded down to whole cells
        {term, 10, 10, 25, 17},                       // never under one cell
        {fixed, 640, 480, 200, 100},                  // one size only
        {minOnly, 23, 12, 20, 10},                    // base defaults to min
        {SizeHints{}, 0, -5, 1, 1},                   // nothing set: any positive size
    };
    for (const Case &c : cases) {
        int w = c.w, h = c.h;
        constrainSize(c.hints, w, h);
        EXPECT_EQ(w, c.wantW) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.wantH) << c.w << "x" << c.h;
    }
    EXPECT_TRUE(fixedSize(fixed));
    EXPECT_FALSE(fixedSize(term));
}

TEST(WmProps, HostileOrShortValuesGiveSaneHints)
{
    // Short, negative, zero increments, a maximum under the minimum, an unknown gravity.
    const SizeHints h = decodeSizeHints(
        sizeHints(0xFFFFFFFF, -40, 0x7FFFFFFF, 5, 5, 0, -3, -1, 100000, 77));
    EXPECT_GE(h.minW, 1);
    EXPECT_LE(h.minH, 32767);
    EXPECT_GE(h.maxW, h.minW);
    EXPECT_GE(h.maxH, h.minH);
    EXPECT_GE(h.incW, 1);
    EXPECT_GE(h.incH, 1);
    EXPECT_GE(h.gravity, 1);
    EXPECT_LE(h.gravity, 10);
    int w = 100, hh = 100;
    constrainSize(h, w, hh);
    EXPECT_GE(w, 1);
    EXPECT_GE(hh, 1);
    EXPECT_EQ(decodeSizeHints({HINT_PMINSIZE}).minW, 1); // the fields are missing
    EXPECT_TRUE(decodeWmHints({}).input);
    EXPECT_FALSE(decodeWmHints({1, 0}).input);
    EXPECT_EQ(decodeWmHints({2, 1, 3}).initialState, 3);
    EXPECT_EQ(decodeWmHints({2, 1, 99}).initialState, 1);
    // Icons: a size that claims more pixels than the value has is no icon.
    EXPECT_TRUE(pickIcon({100, 100, 1, 2, 3}, 32).argb.empty());
    EXPECT_TRUE(pickIcon({0xFFFFFFFF, 0xFFFFFFFF}, 32).argb.empty());
    std::string instance, cls;
    splitWmClass(std::string("xterm\0XTerm\0", 12), instance, cls);
    EXPECT_EQ(instance, "xterm");
    EXPECT_EQ(cls, "XTerm");
    splitWmClass("no-nul", instance, cls);
    EXPECT_EQ(instance, "no-nul");
    EXPECT_EQ(cls, "");
}

TEST(WmProps, IconNearestTheWantedSize)
{
    std::vector<uint32_t> v;
    for (int size : {16, 48, 32}) {
        v.push_back(static_cast<uint32_t>(size));
        v.push_back(static_cast<uint32_t>(size));
        v.insert(v.end(), static_cast<size_t>(size * size), static_cast<uint32_t>(size));
    }
    EXPECT_EQ(pickIcon(v, 32).width, 32);
    EXPECT_EQ(pickIcon(v, 40).width, 32);
    EXPECT_EQ(pickIcon(v, 8).width, 16);
    EXPECT_EQ(pickIcon(v, 64).width, 48);
    EXPECT_EQ(pickIcon(v, 32).argb.front(), 32u);
}

TEST(WmProps, GravityPlacesTheFrameAroundTheReferencePoint)
{
    const Extents e{4, 4, 24, 4}; // left, right, top, bottom
    struct Case {
        int gravity, wantX, wantY;
    };
    // A client of 100x50 asking for its reference point at (200, 300).
    const Case cases[] = {
        {1, 200, 300},                      // NorthWest: the frame's top-left there
        {10, 196, 276},                     // Static: the client's own top-left stays
        {3, 200 + 100 - 108, 300},          // NorthEast: the frame's right edge where the client's was
        {9, 200 - 8, 300 - 28},             // SouthEast
        {5, 200 + 50 - 54, 300 + 25 - 39},  // Center
    };
    for (const Case &c : cases) {
        int x = 200, y = 300;
        gravitate(c.gravity, e, 100, 50, x, y);
        EXPECT_EQ(x, c.wantX) << c.gravity;
        EXPECT_EQ(y, c.wantY) << c.gravity;
        ungravitate(c.gravity, e, 100, 50, x, y);
        EXPECT_EQ(x, 200) << c.gravity;
        EXPECT_EQ(y, 300) << c.gravity;
    }
    EXPECT_TRUE(motifNoDecoration({2, 0, 0, 0, 0}));
    EXPECT_FALSE(motifNoDecoration({2, 0, 1, 0, 0}));
    EXPECT_FALSE(motifNoDecoration({0, 0, 0}));
}

} // namespace
