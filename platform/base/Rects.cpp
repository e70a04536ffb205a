/*
 * Win32-style helpers on RECT, where right and bottom are exclusive and a rectangle is empty when
 * either extent is zero or negative. A null argument makes the helpers that set, change or combine
 * rectangles return FALSE without touching the last error; IsRectEmpty instead counts null as
 * empty.
 */
#include "platform/base/Rects.h"

#include <algorithm>

namespace win {

BOOL SetRect(RECT* r, int left, int top, int right, int bottom)
{
    if (!r)
        return FALSE;
    *r = { left, top, right, bottom };
    return TRUE;
}

BOOL SetRectEmpty(RECT* r)
{
    return SetRect(r, 0, 0, 0, 0);
}

BOOL CopyRect(RECT* dst, const RECT* src)
{
    if (!dst || !src)
        return FALSE;
    *dst = *src;
    return TRUE;
}

BOOL InflateRect(RECT* r, int dx, int dy)
{
    if (!r)
        return FALSE;
    // Positive amounts grow the rectangle on every side; negative ones shrink it, possibly until
    // it is empty.
    r->left -= dx;
    r->top -= dy;
    r->right += dx;
    r->bottom += dy;
    return TRUE;
}

BOOL OffsetRect(RECT* r, int dx, int dy)
{
    if (!r)
        return FALSE;
    r->left += dx;
    r->top += dy;
    r->right += dx;
    r->bottom += dy;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* r)
{
    // Null counts as empty.
    return !r || r->right <= r->left || r->bottom <= r->top;
}

BOOL EqualRect(const RECT* a, const RECT* b)
{
    return a && b && *a == *b;
}

BOOL PtInRect(const RECT* r, POINT p)
{
    // Right and bottom are exclusive: {0,0,10,10} holds x = 9 but not x = 10.
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b)
{
    if (!dst || !a || !b)
        return FALSE;
    const RECT r { std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
        std::min(a->bottom, b->bottom) };
    // Touching edges give an empty result: {0,0,10,10} and {10,0,20,10} meet at left = right = 10,
    // so dst is zeroed and FALSE is returned.
    if (IsRectEmpty(&r)) {
        *dst = {};
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b)
{
    if (!dst || !a || !b)
        return FALSE;
    const bool aEmpty = IsRectEmpty(a), bEmpty = IsRectEmpty(b);
    if (aEmpty && bEmpty) {
        *dst = {};
        return FALSE;
    }
    // An empty input does not extend the union; the other rectangle is copied as it is.
    if (aEmpty) {
        *dst = *b;
    } else if (bEmpty) {
        *dst = *a;
    } else {
        *dst = { std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
            std::max(a->bottom, b->bottom) };
    }
    return TRUE;
}

} // namespace win
