#pragma once

#include "platform/base/Rects.h"
#include "platform/base/Types.h"

// The framework's names for rectangles, points and sizes, and their constructors; the routines
// on them are the window system's (platform/win/Rects.h).
namespace vcl {

using TRect = win::RECT;
using TPoint = win::POINT;
using TSize = win::SIZE;

constexpr TRect Rect(int left, int top, int right, int bottom)
{
    return { left, top, right, bottom };
}
// The rectangle of that size with its top left at (left, top).
constexpr TRect Bounds(int left, int top, int width, int height)
{
    return { left, top, left + width, top + height };
}
constexpr TPoint Point(int x, int y)
{
    return { x, y };
}

} // namespace vcl
