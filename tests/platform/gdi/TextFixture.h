#pragma once

// Helpers shared by the text drawing tests: a font request and where the ink landed.

#include "GdiFixture.h"
#include "platform/gdi/Font.h"

#include <algorithm>
#include <cstring>

namespace gditest {

inline win::LOGFONT Request(int height, const char* face = "Arial")
{
    win::LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = win::FW_NORMAL;
    std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
    return lf;
}

// The box of every pixel that is not the background colour, or an empty rectangle.
inline win::RECT InkBox(Canvas& c, uint32_t background = 0xFFFFFF)
{
    win::RECT box { 1 << 20, 1 << 20, -(1 << 20), -(1 << 20) };
    for (int y = 0; y < c.Pixels().Height(); ++y) {
        for (int x = 0; x < c.Pixels().Width(); ++x) {
            if (c.At(x, y) == background)
                continue;
            box.left = std::min<win::LONG>(box.left, x);
            box.top = std::min<win::LONG>(box.top, y);
            box.right = std::max<win::LONG>(box.right, x + 1);
            box.bottom = std::max<win::LONG>(box.bottom, y + 1);
        }
    }
    return box.left > box.right ? win::RECT {} : box;
}

inline bool Inside(const win::RECT& inner, const win::RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right
        && inner.bottom <= outer.bottom;
}

} // namespace gditest
