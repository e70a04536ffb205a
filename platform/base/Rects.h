#pragma once

// Rectangle routines. Right and bottom are exclusive; a rectangle whose right is not past its
// left, or whose bottom is not below its top, is empty. Null arguments answer FALSE.

#include "platform/base/Types.h"

namespace win {

BOOL SetRect(RECT* r, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* r);
BOOL CopyRect(RECT* dst, const RECT* src);
// Grows the rectangle by dx on the left and right and dy on the top and bottom (shrinks for
// negative values).
BOOL InflateRect(RECT* r, int dx, int dy);
BOOL OffsetRect(RECT* r, int dx, int dy);
BOOL IsRectEmpty(const RECT* r);
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL PtInRect(const RECT* r, POINT p);
// The overlap of a and b; without one dst becomes (0, 0, 0, 0) and the answer is FALSE.
BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b);
// The smallest rectangle holding both; empty ones are left out. FALSE when both are empty.
BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b);

} // namespace win
