// parts.cpp - button faces, sunken fields and arrow heads shared by the spin button, the
// slider and the notebook (see parts.h).
#include "controls/parts.h"

#include "controls/control_draw.h"
#include "gpi/color.h"

#include <algorithm>

namespace pmx::controls {

// Draws the pieces the controls share, in coordinates whose y grows upwards. drawButtonFace and
// drawSunkenField paint frames and return the rectangle left inside, which a caller fills or hands
// on to drawArrow. drawArrow builds a filled triangle from one-pel strips, base first, each two
// pels shorter than the one before: a rectangle 9 wide and 12 high allows depth 5, and size 4
// makes the strips 7, 5, 3 and 1.
void drawArrow(HPS hps, const RECTL &r, Arrow dir, uint32_t rgb, LONG size)
{
    const LONG w = r.xRight - r.xLeft, h = r.yTop - r.yBottom;
    const bool vertical = dir == Arrow::Up || dir == Arrow::Down;
    // depth: from base to tip; the base is twice as long, less one so the tip is one pel.
    LONG depth = vertical ? std::min(h, (w + 1) / 2) : std::min(w, (h + 1) / 2);
    if (size > 0) depth = std::min(depth, size);
    if (depth <= 0) return;
    const LONG cx = r.xLeft + w / 2, cy = r.yBottom + h / 2;
    for (LONG i = 0; i < depth; ++i) {
        const LONG half = depth - 1 - i; // i = 0 is the base
        switch (dir) {
        case Arrow::Up: {
            const LONG y = cy - depth / 2 + i;
            fillRgb(hps, RECTL{cx - half, y, cx + half + 1, y + 1}, rgb);
            break;
        }
        case Arrow::Down: {
            // With depth 4, Up fills rows cy - 2 to cy + 1 and Down the same rows from the top, so
            // both sit alike.
            const LONG y = cy + (depth - 1) / 2 - i;
            fillRgb(hps, RECTL{cx - half, y, cx + half + 1, y + 1}, rgb);
            break;
        }
        case Arrow::Right: {
            const LONG x = cx - depth / 2 + i;
            fillRgb(hps, RECTL{x, cy - half, x + 1, cy + half + 1}, rgb);
            break;
        }
        case Arrow::Left: {
            const LONG x = cx + (depth - 1) / 2 - i;
            fillRgb(hps, RECTL{x, cy - half, x + 1, cy + half + 1}, rgb);
            break;
        }
        }
    }
}

RECTL drawButtonFace(HPS hps, const RECTL &r, bool pressed)
{
    const uint32_t light = gpi::colorToRgb(SYSCLR_BUTTONLIGHT);
    const uint32_t dark = gpi::colorToRgb(SYSCLR_BUTTONDARK);
    fillRgb(hps, r, gpi::colorToRgb(SYSCLR_BUTTONMIDDLE));
    const int width = (r.xRight - r.xLeft >= 8 && r.yTop - r.yBottom >= 8) ? 2 : 1;
    if (pressed)
        drawEdge(hps, r, dark, light, width);
    else
        drawEdge(hps, r, light, dark, width);
    // A side of one pel comes back as -1; drawArrow then finds no depth and draws nothing.
    return RECTL{r.xLeft + width, r.yBottom + width, r.xRight - width, r.yTop - width};
}

RECTL drawSunkenField(HPS hps, const RECTL &r)
{
    drawEdge(hps, r, gpi::colorToRgb(SYSCLR_BUTTONDARK), gpi::colorToRgb(SYSCLR_BUTTONLIGHT), 1);
    const RECTL inner{r.xLeft + 1, r.yBottom + 1, r.xRight - 1, r.yTop - 1};
    drawEdge(hps, inner, gpi::colorToRgb(SYSCLR_WINDOWFRAME), gpi::colorToRgb(SYSCLR_BUTTONMIDDLE), 1);
    return RECTL{inner.xLeft + 1, inner.yBottom + 1, inner.xRight - 1, inner.yTop - 1};
}

} // namespace pmx::controls
