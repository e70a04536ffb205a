#pragma once

// A rectangle's size and hit test as the window code measures them: right and bottom edges are
// outside, and an inverted rectangle has a negative size and contains nothing.

#include "platform/win/Types.h"

namespace win {

inline LONG RectWidth(const RECT& r)
{
    return r.right - r.left;
}

inline LONG RectHeight(const RECT& r)
{
    return r.bottom - r.top;
}

inline bool RectContains(const RECT& r, POINT p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

} // namespace win
