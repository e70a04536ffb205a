/*
 * Scans the rectangle pixel by pixel. A pixel counts as coloured when its brightest and dullest
 * channels differ by more than 0x30, and darkest keeps the lowest brightest-channel value seen. An
 * empty rectangle gives 0 and 255.
 */
#include "tests/support/golden/Ink.h"

#include <algorithm>

namespace golden {

Ink InkOf(const gdi::Surface& surface, const win::RECT& r)
{
    Ink ink;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const win::COLORREF c = gdi::ColorFromPixel(surface.At(x, y));
            const auto channels = { c & 0xFFu, (c >> 8) & 0xFFu, (c >> 16) & 0xFFu };
            const auto brightest = static_cast<int>(std::max(channels));
            const auto dullest = static_cast<int>(std::min(channels));
            ink.coloured += brightest - dullest > 0x30;
            ink.darkest = std::min(ink.darkest, brightest);
        }
    return ink;
}

} // namespace golden
