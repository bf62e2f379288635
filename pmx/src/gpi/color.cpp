// color.cpp - the default logical colour table, the system colour scheme,
// WinQuerySysColor and GpiCreateLogColorTable.
#include "gpi/color.h"
#include "gpi/state.h"

#include <array>
#include <atomic>
#include <utility>
#include <vector>

namespace pmx::gpi {

namespace {

// CLR_BACKGROUND (0) to CLR_PALEGRAY (15) on a screen.
constexpr std::array<uint32_t, 16> kDefaultTable = {
    0xFFFFFF, // CLR_BACKGROUND
    0x0000FF, // CLR_BLUE
    0xFF0000, // CLR_RED
    0xFF00FF, // CLR_PINK
    0x00FF00, // CLR_GREEN
    0x00FFFF, // CLR_CYAN
    0xFFFF00, // CLR_YELLOW
    0x000000, // CLR_NEUTRAL
    0x808080, // CLR_DARKGRAY
    0x000080, // CLR_DARKBLUE
    0x800000, // CLR_DARKRED
    0x800080, // CLR_DARKPINK
    0x008000, // CLR_DARKGREEN
    0x008080, // CLR_DARKCYAN
    0x808000, // CLR_BROWN
    0xCCCCCC, // CLR_PALEGRAY
};

// System colours run from -50 up to -10 (SYSCLR_CSYSCOLORS of them).
constexpr LONG kFirstSysColor = -50;
constexpr LONG kLastSysColor = -10;
constexpr size_t kSysColorCount = static_cast<size_t>(kLastSysColor - kFirstSysColor + 1);

// The scheme this process starts with: white windows with black text, pale
// grey dialogs, menus and buttons, dark blue active title bars with white text.
constexpr std::array<uint32_t, kSysColorCount> kDefaultScheme = {
    0x000080, // -50 shadow hilite background
    0xFFFFFF, // -49 shadow hilite foreground
    0x808080, // -48 shadow text
    0xFFFFFF, // -47 SYSCLR_ENTRYFIELD
    0x808080, // -46 SYSCLR_MENUDISABLEDTEXT
    0xFFFFFF, // -45 SYSCLR_MENUHILITE
    0x000080, // -44 SYSCLR_MENUHILITEBGND
    0xFFFFFF, // -43 SYSCLR_PAGEBACKGROUND
    0xCCCCCC, // -42 SYSCLR_FIELDBACKGROUND
    0xFFFFFF, // -41 SYSCLR_BUTTONLIGHT
    0xCCCCCC, // -40 SYSCLR_BUTTONMIDDLE
    0x808080, // -39 SYSCLR_BUTTONDARK
    0x000000, // -38 SYSCLR_BUTTONDEFAULT
    0x808080, // -37 title bottom
    0x808080, // -36 SYSCLR_SHADOW
    0xFFFFFF, // -35 SYSCLR_ICONTEXT
    0xCCCCCC, // -34 SYSCLR_DIALOGBACKGROUND
    0xFFFFFF, // -33 SYSCLR_HILITEFOREGROUND
    0x808080, // -32 SYSCLR_HILITEBACKGROUND
    0xCCCCCC, // -31 inactive title text background
    0x000080, // -30 active title text background
    0x808080, // -29 SYSCLR_INACTIVETITLETEXT
    0xFFFFFF, // -28 SYSCLR_ACTIVETITLETEXT
    0x000000, // -27 SYSCLR_OUTPUTTEXT
    0x000000, // -26 SYSCLR_WINDOWSTATICTEXT
    0xCCCCCC, // -25 scroll bar
    0x408080, // -24 SYSCLR_BACKGROUND (the desktop)
    0x000080, // -23 SYSCLR_ACTIVETITLE
    0xCCCCCC, // -22 SYSCLR_INACTIVETITLE
    0xCCCCCC, // -21 SYSCLR_MENU
    0xFFFFFF, // -20 SYSCLR_WINDOW
    0x000000, // -19 SYSCLR_WINDOWFRAME
    0x000000, // -18 SYSCLR_MENUTEXT
    0x000000, // -17 SYSCLR_WINDOWTEXT
    0xFFFFFF, // -16 SYSCLR_TITLETEXT
    0xCCCCCC, // -15 SYSCLR_ACTIVEBORDER
    0xCCCCCC, // -14 SYSCLR_INACTIVEBORDER
    0xCCCCCC, // -13 SYSCLR_APPWORKSPACE
    0xFFFFCC, // -12 help background
    0x000080, // -11 help text
    0x800000, // -10 help hilite
};

// The system colours of this process; any thread reads them.
class ColorScheme {
public:
    ColorScheme() { reset(); }
    static bool isSysColor(LONG index) { return index >= kFirstSysColor && index <= kLastSysColor; }
    uint32_t get(LONG index) const { return colors_[slot(index)].load(std::memory_order_relaxed); }
    void set(LONG index, uint32_t rgb) { colors_[slot(index)].store(rgb & 0xFFFFFF, std::memory_order_relaxed); }
    void reset()
    {
        for (size_t i = 0; i < kSysColorCount; ++i) colors_[i].store(kDefaultScheme[i], std::memory_order_relaxed);
    }

private:
    static size_t slot(LONG index) { return static_cast<size_t>(index - kFirstSysColor); }
    std::array<std::atomic<uint32_t>, kSysColorCount> colors_;
};

ColorScheme &scheme()
{
    static ColorScheme instance;
    return instance;
}

// Indexes below 0 that mean the same in every colour table.
bool specialIndexToRgb(LONG index, bool background, uint32_t &rgb)
{
    switch (index) {
    case CLR_DEFAULT: rgb = background ? kDefaultTable[CLR_BACKGROUND] : kDefaultTable[CLR_NEUTRAL]; return true;
    case CLR_WHITE: case CLR_TRUE: rgb = 0xFFFFFF; return true;
    case CLR_BLACK: case CLR_FALSE: rgb = 0x000000; return true;
    default: break;
    }
    if (ColorScheme::isSysColor(index)) {
        rgb = scheme().get(index);
        return true;
    }
    return false;
}

} // namespace

bool indexToRgb(LONG colorIndex, bool background, uint32_t &rgb)
{
    if (colorIndex >= 0 && colorIndex < static_cast<LONG>(kDefaultTable.size())) {
        rgb = kDefaultTable[static_cast<size_t>(colorIndex)];
        return true;
    }
    return specialIndexToRgb(colorIndex, background, rgb);
}

uint32_t colorToRgb(LONG colorIndex)
{
    uint32_t rgb = 0;
    return indexToRgb(colorIndex, false, rgb) ? rgb : 0;
}

bool psColorToRgb(const PresSpace &ps, LONG color, bool background, uint32_t &rgb)
{
    if (color < 0) return specialIndexToRgb(color, background, rgb);
    if (ps.rgbColors) {
        rgb = static_cast<uint32_t>(color) & 0xFFFFFF;
        return true;
    }
    if (!ps.logColors.empty()) {
        if (static_cast<size_t>(color) >= ps.logColors.size()) return false;
        rgb = ps.logColors[static_cast<size_t>(color)];
        return true;
    }
    return indexToRgb(color, background, rgb);
}

bool setSysColor(LONG sysColorIndex, uint32_t rgb)
{
    if (!ColorScheme::isSysColor(sysColorIndex)) return false;
    scheme().set(sysColorIndex, rgb);
    return true;
}

bool setSysColors(ULONG flOptions, ULONG flFormat, LONG clrFirst, ULONG cclr, const LONG *alClr)
{
    if (cclr > 0 && !alClr) return false;
    std::vector<std::pair<LONG, uint32_t>> changes;
    if (flFormat == LCOLF_CONSECRGB) {
        for (ULONG i = 0; i < cclr; ++i) changes.emplace_back(clrFirst + static_cast<LONG>(i), alClr[i]);
    } else if (flFormat == LCOLF_INDRGB) {
        for (ULONG i = 0; i + 1 < cclr; i += 2) changes.emplace_back(alClr[i], alClr[i + 1]);
    } else if (cclr > 0) {
        return false;
    }
    for (const auto &change : changes)
        if (!ColorScheme::isSysColor(change.first)) return false;
    if (flOptions & LCOL_RESET) scheme().reset();
    for (const auto &change : changes) scheme().set(change.first, change.second);
    return true;
}

} // namespace pmx::gpi

using namespace pmx::gpi;

extern "C" {

PMX_EXPORT LONG APIENTRY WinQuerySysColor(HWND /*hwndDesktop*/, LONG clr, LONG /*lReserved*/)
{
    uint32_t rgb = 0;
    if (!indexToRgb(clr, false, rgb)) return CLR_ERROR;
    return static_cast<LONG>(rgb);
}

PMX_EXPORT BOOL APIENTRY GpiCreateLogColorTable(HPS hps, ULONG flOptions, LONG lFormat, LONG lStart,
                                                LONG lCount, PLONG alTable)
{
    auto lock = registry().lock();
    PresSpace *ps = registry().get<PresSpace>(hps);
    if (!ps) return FALSE;
    if (lCount < 0 || lStart < 0 || (lCount > 0 && !alTable)) return FALSE;
    if (flOptions & LCOL_RESET) {
        ps->rgbColors = false;
        ps->logColors.clear();
    }
    switch (lFormat) {
    case LCOLF_RGB:
        ps->rgbColors = true;
        ps->logColors.clear();
        return TRUE;
    case LCOLF_CONSECRGB:
    case LCOLF_INDRGB: {
        ps->rgbColors = false;
        if (ps->logColors.empty()) ps->logColors.assign(kDefaultTable.begin(), kDefaultTable.end());
        auto put = [&](LONG index, LONG value) {
            if (index < 0 || index > 0xFFFF) return;
            if (static_cast<size_t>(index) >= ps->logColors.size())
                ps->logColors.resize(static_cast<size_t>(index) + 1, 0);
            ps->logColors[static_cast<size_t>(index)] = static_cast<uint32_t>(value) & 0xFFFFFF;
        };
        if (lFormat == LCOLF_CONSECRGB) {
            for (LONG i = 0; i < lCount; ++i) put(lStart + i, alTable[i]);
        } else {
            for (LONG i = 0; i + 1 < lCount; i += 2) put(alTable[i], alTable[i + 1]);
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

} // extern "C"
