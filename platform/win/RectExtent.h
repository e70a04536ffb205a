#pragma once

// A rectangle's size as the window code measures it: right and bottom edges are outside, and an
// inverted rectangle has a negative size. Hit tests are PtInRect's (Rects.h).

#include "platform/base/Types.h"

namespace win {

inline LONG RectWidth(const RECT& r)
{
    return r.right - r.left;
}

inline LONG RectHeight(const RECT& r)
{
    return r.bottom - r.top;
}

} // namespace win
