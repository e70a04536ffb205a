/*
 * Free functions over TRect, TPoint and TSize that build, measure, compare, move, resize, scale,
 * split and hit-test rectangles and sum points. Each one returns a new value or writes its output
 * parameters, and none keeps state. Rectangles are right- and bottom-exclusive: cxRectPtIn rejects
 * points on those edges, and cxRectIsEmpty treats a zero width or height as empty.
 */
#include "lookandfeel/cxGeometry.h"

#include "platform/rtl/Arith.h"

#include <algorithm>
#include <cstdlib>

namespace lookandfeel {

TRect cxRect(int left, int top, int right, int bottom)
{
    return { left, top, right, bottom };
}

TRect cxRect(const TPoint& topLeft, const TPoint& bottomRight)
{
    return { topLeft.x, topLeft.y, bottomRight.x, bottomRight.y };
}

// Width and height are added to left and top, so {5,5} with 10 by 20 gives {5,5,15,25}.
TRect cxRectBounds(int left, int top, int width, int height)
{
    return { left, top, left + width, top + height };
}

int cxRectWidth(const TRect& r)
{
    return r.right - r.left;
}

int cxRectHeight(const TRect& r)
{
    return r.bottom - r.top;
}

TSize cxRectSize(const TRect& r)
{
    return { cxRectWidth(r), cxRectHeight(r) };
}

// Index 0 gives the width; any other index gives the height.
int cxRectGetSize(const TRect& r, int index)
{
    return index == 0 ? cxRectWidth(r) : cxRectHeight(r);
}

// Indexes 0 to 2 give left, top and right; any other index gives bottom.
int cxRectGetItem(const TRect& r, int index)
{
    switch (index) {
    case 0:
        return r.left;
    case 1:
        return r.top;
    case 2:
        return r.right;
    default:
        return r.bottom;
    }
}

// Zero width or height counts as empty, and so does an inverted rectangle.
bool cxRectIsEmpty(const TRect& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

bool cxRectIsNull(const TRect& r)
{
    return r == cxNullRect;
}

bool cxRectIsEqual(const TRect& a, const TRect& b)
{
    return a == b;
}

bool cxRectCompare(const TRect& a, const TRect& b)
{
    return a == b;
}

bool cxRectIsInvalid(const TRect& r)
{
    return r == cxInvalidRect;
}

bool cxRectIntersect(TRect& result, const TRect& a, const TRect& b)
{
    // The overlap takes the larger near edges and the smaller far ones: {0,0,10,10} and
    // {5,5,20,20} give {5,5,10,10}.
    result = { std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
        std::min(a.bottom, b.bottom) };
    // An empty overlap, rectangles that only touch included, comes back as cxNullRect with false.
    if (cxRectIsEmpty(result)) {
        result = cxNullRect;
        return false;
    }
    return true;
}

bool cxRectIntersect(const TRect& a, const TRect& b)
{
    TRect unused;
    return cxRectIntersect(unused, a, b);
}

TRect cxRectUnion(const TRect& a, const TRect& b)
{
    // An empty b leaves a unchanged; otherwise the result is the bounding rectangle of both.
    if (cxRectWidth(b) <= 0 || cxRectHeight(b) <= 0)
        return a;
    return { std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
        std::max(a.bottom, b.bottom) };
}

TRect cxRectInflate(const TRect& r, int dx, int dy)
{
    return cxRectInflate(r, dx, dy, dx, dy);
}

TRect cxRectInflate(const TRect& r, int left, int top, int right, int bottom)
{
    return { r.left - left, r.top - top, r.right + right, r.bottom + bottom };
}

TRect cxRectOffset(const TRect& r, int dx, int dy)
{
    return { r.left + dx, r.top + dy, r.right + dx, r.bottom + dy };
}

TRect cxRectOffset(const TRect& r, const TPoint& p)
{
    return cxRectOffset(r, p.x, p.y);
}

// Moves by the sum of the first count points.
TRect cxRectOffset(const TRect& r, std::span<const TPoint> points, int count)
{
    return cxRectOffset(r, cxPointSum(points, count - 1));
}

TRect cxRectOffsetHorz(const TRect& r, int delta)
{
    return cxRectOffset(r, delta, 0);
}

TRect cxRectOffsetVert(const TRect& r, int delta)
{
    return cxRectOffset(r, 0, delta);
}

TRect cxRectSetLeft(const TRect& r, int left)
{
    return cxRectSetLeft(r, left, cxRectWidth(r));
}

TRect cxRectSetLeft(const TRect& r, int left, int width)
{
    return { left, r.top, left + width, r.bottom };
}

TRect cxRectSetTop(const TRect& r, int top)
{
    return cxRectSetTop(r, top, cxRectHeight(r));
}

TRect cxRectSetTop(const TRect& r, int top, int height)
{
    return { r.left, top, r.right, top + height };
}

TRect cxRectSetRight(const TRect& r, int right)
{
    return cxRectSetRight(r, right, cxRectWidth(r));
}

// The right edge is fixed and left is right minus width: right 30 with width 10 gives left 20.
TRect cxRectSetRight(const TRect& r, int right, int width)
{
    return { right - width, r.top, right, r.bottom };
}

TRect cxRectSetBottom(const TRect& r, int bottom)
{
    return cxRectSetBottom(r, bottom, cxRectHeight(r));
}

TRect cxRectSetBottom(const TRect& r, int bottom, int height)
{
    return { r.left, bottom - height, r.right, bottom };
}

// Left and top stay; only right moves, to left plus width.
TRect cxRectSetWidth(const TRect& r, int width)
{
    return { r.left, r.top, r.left + width, r.bottom };
}

TRect cxRectSetWidth(const TRect& r, int left, int width)
{
    return { left, r.top, left + width, r.bottom };
}

TRect cxRectSetHeight(const TRect& r, int height)
{
    return { r.left, r.top, r.right, r.top + height };
}

TRect cxRectSetSize(const TRect& r, int width, int height)
{
    return { r.left, r.top, r.left + width, r.top + height };
}

TRect cxRectSetXPos(const TRect& r, int left, int right)
{
    return { left, r.top, right, r.bottom };
}

TRect cxRectSetYPos(const TRect& r, int top, int bottom)
{
    return { r.left, top, r.right, bottom };
}

TPoint cxRectLeftBottom(const TRect& r)
{
    return { r.left, r.bottom };
}

TPoint cxRectRightTop(const TRect& r)
{
    return { r.right, r.top };
}

TPoint cxRectCenter(const TRect& r)
{
    // Integer division truncates, so {0,0,5,5} centres at {2,2}.
    return { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
}

TRect cxRectCenter(const TRect& r, int width, int height)
{
    // Centres a width by height box: in {0,0,10,10} a 3 by 3 box becomes {3,3,6,6}.
    return cxRectBounds((r.left + r.right - width) / 2, (r.top + r.bottom - height) / 2, width, height);
}

TRect cxRectCenter(const TRect& r, const TSize& size)
{
    return cxRectCenter(r, size.cx, size.cy);
}

bool cxRectContain(const TRect& outer, const TRect& inner)
{
    // Edges may coincide, so every rectangle contains itself.
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right
        && inner.bottom <= outer.bottom;
}

TRect cxRectContent(const TRect& r, const TRect& margins)
{
    return { r.left + margins.left, r.top + margins.top, r.right - margins.right, r.bottom - margins.bottom };
}

TRect cxRectInvert(const TRect& r)
{
    return { -r.left, -r.top, -r.right, -r.bottom };
}

TRect cxRectRotate(const TRect& r)
{
    // Swaps the axes, so a routine written for widths can work on heights.
    return { r.top, r.left, r.bottom, r.right };
}

TRect cxRectScaleWidth(const TRect& r, int origin, int newOrigin, int numerator, int denominator)
{
    TRect result = r;
    // Left is scaled about origin and moved to newOrigin, and the width is scaled on its own,
    // while top and bottom stay: left 10, right 30, origin 0, newOrigin 5 and ratio 1/2 give left
    // 10, right 20.
    result.left = rtl::MulDiv(r.left - origin, numerator, denominator) + newOrigin;
    result.right = result.left + rtl::MulDiv(cxRectWidth(r), numerator, denominator);
    return result;
}

TRect cxRectScaleHeight(const TRect& r, int origin, int newOrigin, int numerator, int denominator)
{
    // Rotates, scales the width, then rotates back.
    return cxRectRotate(cxRectScaleWidth(cxRectRotate(r), origin, newOrigin, numerator, denominator));
}

void cxRectSplitHorz(const TRect& r, TRect& leftPart, TRect& rightPart)
{
    // The middle is truncated, so an odd width puts the extra pixel in the right part: {0,0,5,5}
    // splits at 2 into widths 2 and 3.
    const int middle = (r.left + r.right) / 2;
    leftPart = cxRectSetXPos(r, r.left, middle);
    rightPart = cxRectSetXPos(r, middle, r.right);
}

void cxRectSplitVert(const TRect& r, TRect& topPart, TRect& bottomPart)
{
    const int middle = (r.top + r.bottom) / 2;
    topPart = cxRectSetYPos(r, r.top, middle);
    bottomPart = cxRectSetYPos(r, middle, r.bottom);
}

void cxRectMinMaxInit(int& minValue, int& maxValue)
{
    // The minimum starts at the largest int, so the first rectangle's left replaces it; the
    // maximum starts at -1.
    minValue = 2147483647;
    maxValue = -1;
}

// Takes the maximum before the minimum; each call widens the range to the rectangle's left and
// right.
void cxRectMinMaxWidth(const TRect& r, int& maxValue, int& minValue)
{
    maxValue = std::max(maxValue, r.right);
    minValue = std::min(minValue, r.left);
}

void cxRectMinMaxHeight(const TRect& r, int& maxValue, int& minValue)
{
    maxValue = std::max(maxValue, r.bottom);
    minValue = std::min(minValue, r.top);
}

bool cxRectPtIn(const TRect& r, int x, int y)
{
    // Half-open: a point on the right or bottom edge is outside.
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

bool cxRectPtIn(const TRect& r, const TPoint& p)
{
    return cxRectPtIn(r, p.x, p.y);
}

namespace {

bool NearEdge(int value, int edge, int distance)
{
    // True when value lies in [edge - distance, edge + distance), the same half-open band that
    // cxRectPtIn uses.
    return -distance <= value - edge && value - edge < distance;
}

} // namespace

TcxPtInRectType cxRectPtInEx(const TRect& r, int x, int y, int leftDistance, int topDistance,
    int rightDistance, int bottomDistance)
{
    // A point inside wins; otherwise it must lie in the rectangle grown by the distances. Edges
    // are then tried right, bottom, left, top, so right beats bottom in a corner. With r
    // {0,0,10,10} and distance 2, (11,11) gives ptrtRight, (-1,5) gives ptrtLeft and (5,-1) falls
    // through to ptrtTop.
    if (cxRectPtIn(r, x, y))
        return ptrtArea;
    if (!cxRectPtIn(cxRectInflate(r, leftDistance, topDistance, rightDistance, bottomDistance), x, y))
        return ptrtNone;
    if (NearEdge(x, r.right, rightDistance))
        return ptrtRight;
    if (NearEdge(y, r.bottom, bottomDistance))
        return ptrtBottom;
    if (NearEdge(x, r.left, leftDistance))
        return ptrtLeft;
    return ptrtTop;
}

TcxPtInRectType cxRectPtInEx(const TRect& r, int x, int y, int distance)
{
    return cxRectPtInEx(r, x, y, distance, distance, distance, distance);
}

TcxPtInRectType cxRectPtInEx(const TRect& r, int x, int y, int horzDistance, int vertDistance)
{
    return cxRectPtInEx(r, x, y, horzDistance, vertDistance, horzDistance, vertDistance);
}

void cxRectOverlapped(const TRect& r1, const TRect& r2, TRect& a, TRect& b, TRect& c, TRect& d)
{
    // dy and dx are how far r1's far edges lie past r2's; a and b come from r1, c and d from r2,
    // and any axis without a shift keeps cxNullRect. With r1 {0,0,10,10} and r2 {0,3,10,13}, dy is
    // -3, so a is {0,0,10,3} and c is {0,10,10,13}.
    const int dy = r1.bottom - r2.bottom;
    const int dx = r1.right - r2.right;
    a = c = b = d = cxNullRect;
    if (dy < 0) { // moved down: r1's top strip is uncovered, r2's bottom strip is new
        a = cxRectSetHeight(r1, -dy);
        c = cxRectSetBottom(r2, r2.bottom, -dy);
    } else if (dy > 0) {
        a = cxRectSetBottom(r1, r1.bottom, dy);
        c = cxRectSetHeight(r2, dy);
    }
    if (dx < 0) {
        b = cxRectSetWidth(r1, -dx);
        d = cxRectSetRight(r2, r2.right, -dx);
    } else if (dx > 0) {
        b = cxRectSetRight(r1, r1.right, dx);
        d = cxRectSetWidth(r2, dx);
    }
}

TPoint cxPoint(int x, int y)
{
    return { x, y };
}

TPoint cxPoint(const TSize& size)
{
    return { size.cx, size.cy };
}

bool cxPointIsEqual(const TPoint& a, const TPoint& b)
{
    return a == b;
}

bool cxPointIsNull(const TPoint& p)
{
    return p == cxNullPoint;
}

int cxPointGetItem(const TPoint& p, int index)
{
    return index == 0 ? p.x : p.y;
}

TPoint cxPointReplaceItem(const TPoint& p, int index, int value)
{
    // Index 0 replaces x; any other index replaces y.
    TPoint result = p;
    (index == 0 ? result.x : result.y) = value;
    return result;
}

TPoint cxPointInvert(const TPoint& p)
{
    return { -p.x, -p.y };
}

TPoint cxPointOffset(const TPoint& p, int dx, int dy)
{
    return { p.x + dx, p.y + dy };
}

TPoint cxPointOffset(const TPoint& p, const TPoint& delta)
{
    return cxPointOffset(p, delta.x, delta.y);
}

TPoint cxPointOffset(const TPoint& p, std::span<const TPoint> points, int count)
{
    // Moves by the sum of the first count points.
    return cxPointOffset(p, cxPointSum(points, count - 1));
}

TPoint cxPointSum(std::span<const TPoint> points, int lastIndex)
{
    TPoint sum = cxNullPoint;
    // lastIndex is clamped to the span, so a value that is too large sums all the points and a
    // negative one returns cxNullPoint.
    const int last = std::min(lastIndex, static_cast<int>(points.size()) - 1);
    for (int i = 0; i <= last; ++i)
        sum = cxPointOffset(sum, points[i]);
    return sum;
}

TSize cxSize(int cx, int cy)
{
    return { cx, cy };
}

bool cxSizeIsEqual(const TSize& a, const TSize& b)
{
    return a == b;
}

} // namespace lookandfeel
