#pragma once

// Value routines on rectangles, points and sizes for the drawing code (painters, controls, the
// scroll bar). Right and bottom edges are exclusive. Every routine is pure: it returns a new value
// and leaves its arguments alone. Divisions by 2 truncate toward zero.
//
// Called from the user-interface thread by everything that draws; no state.

#include "platform/vcl/RectTypes.h"

#include <span>

namespace lookandfeel {

using vcl::TPoint;
using vcl::TRect;
using vcl::TSize;

inline constexpr TRect cxNullRect { 0, 0, 0, 0 };
inline constexpr TSize cxNullSize { 0, 0 };
inline constexpr TPoint cxNullPoint { 0, 0 };
inline constexpr TRect cxInvalidRect { -1, -1, -1, -1 };
inline constexpr TRect cxSimpleRect { 1, 1, 1, 1 };
inline constexpr TPoint cxInvalidPoint { -1, -1 };

enum TcxPtInRectType { ptrtNone, ptrtArea, ptrtLeft, ptrtTop, ptrtRight, ptrtBottom };

// Rectangles.
TRect cxRect(int left, int top, int right, int bottom);
TRect cxRect(const TPoint& topLeft, const TPoint& bottomRight);
TRect cxRectBounds(int left, int top, int width, int height);
int cxRectWidth(const TRect& r);
int cxRectHeight(const TRect& r);
TSize cxRectSize(const TRect& r);
// Width for index 0, else height.
int cxRectGetSize(const TRect& r, int index);
// Left, Top, Right, Bottom for 0 to 3 (Bottom for anything else).
int cxRectGetItem(const TRect& r, int index);
bool cxRectIsEmpty(const TRect& r);
bool cxRectIsNull(const TRect& r);
bool cxRectIsEqual(const TRect& a, const TRect& b);
bool cxRectCompare(const TRect& a, const TRect& b);
bool cxRectIsInvalid(const TRect& r);
// The overlap, or cxNullRect (and false) when it is empty: rectangles that only touch do not overlap.
bool cxRectIntersect(TRect& result, const TRect& a, const TRect& b);
bool cxRectIntersect(const TRect& a, const TRect& b);
// a widened to include b, only when b has a positive width and height.
TRect cxRectUnion(const TRect& a, const TRect& b);
TRect cxRectInflate(const TRect& r, int dx, int dy);
TRect cxRectInflate(const TRect& r, int left, int top, int right, int bottom);
TRect cxRectOffset(const TRect& r, int dx, int dy);
TRect cxRectOffset(const TRect& r, const TPoint& p);
// Moved by the sum of the first `count` points.
TRect cxRectOffset(const TRect& r, std::span<const TPoint> points, int count);
TRect cxRectOffsetHorz(const TRect& r, int delta);
TRect cxRectOffsetVert(const TRect& r, int delta);
// Each setter of an edge keeps the width or height (or takes the one given) by moving the
// opposite edge.
TRect cxRectSetLeft(const TRect& r, int left);
TRect cxRectSetLeft(const TRect& r, int left, int width);
TRect cxRectSetTop(const TRect& r, int top);
TRect cxRectSetTop(const TRect& r, int top, int height);
TRect cxRectSetRight(const TRect& r, int right);
TRect cxRectSetRight(const TRect& r, int right, int width);
TRect cxRectSetBottom(const TRect& r, int bottom);
TRect cxRectSetBottom(const TRect& r, int bottom, int height);
TRect cxRectSetWidth(const TRect& r, int width);
TRect cxRectSetWidth(const TRect& r, int left, int width);
TRect cxRectSetHeight(const TRect& r, int height);
TRect cxRectSetSize(const TRect& r, int width, int height);
TRect cxRectSetXPos(const TRect& r, int left, int right);
TRect cxRectSetYPos(const TRect& r, int top, int bottom);
TPoint cxRectLeftBottom(const TRect& r);
TPoint cxRectRightTop(const TRect& r);
TPoint cxRectCenter(const TRect& r);
// A rectangle of that size centred in r.
TRect cxRectCenter(const TRect& r, int width, int height);
TRect cxRectCenter(const TRect& r, const TSize& size);
// inner lies within outer; touching edges count as inside.
bool cxRectContain(const TRect& outer, const TRect& inner);
TRect cxRectContent(const TRect& r, const TRect& margins);
TRect cxRectInvert(const TRect& r);
// x and y exchanged.
TRect cxRectRotate(const TRect& r);
TRect cxRectScaleWidth(const TRect& r, int origin, int newOrigin, int numerator, int denominator);
TRect cxRectScaleHeight(const TRect& r, int origin, int newOrigin, int numerator, int denominator);
void cxRectSplitHorz(const TRect& r, TRect& leftPart, TRect& rightPart);
void cxRectSplitVert(const TRect& r, TRect& topPart, TRect& bottomPart);
void cxRectMinMaxInit(int& minValue, int& maxValue);
void cxRectMinMaxWidth(const TRect& r, int& maxValue, int& minValue);
void cxRectMinMaxHeight(const TRect& r, int& maxValue, int& minValue);
// Left <= x < Right and Top <= y < Bottom.
bool cxRectPtIn(const TRect& r, int x, int y);
bool cxRectPtIn(const TRect& r, const TPoint& p);
// Inside, outside, or near which edge (within the distances given for each side).
TcxPtInRectType cxRectPtInEx(const TRect& r, int x, int y, int leftDistance, int topDistance,
    int rightDistance, int bottomDistance);
TcxPtInRectType cxRectPtInEx(const TRect& r, int x, int y, int distance);
TcxPtInRectType cxRectPtInEx(const TRect& r, int x, int y, int horzDistance, int vertDistance);
// The strips where two rectangles of one size do not overlap when r2 is r1 moved: a and c
// vertical movement (a of r1, c of r2), b and d horizontal (b of r1, d of r2); cxNullRect for an
// axis without movement.
void cxRectOverlapped(const TRect& r1, const TRect& r2, TRect& a, TRect& b, TRect& c, TRect& d);

// Points and sizes.
TPoint cxPoint(int x, int y);
TPoint cxPoint(const TSize& size);
bool cxPointIsEqual(const TPoint& a, const TPoint& b);
bool cxPointIsNull(const TPoint& p);
// x for index 0, else y.
int cxPointGetItem(const TPoint& p, int index);
TPoint cxPointReplaceItem(const TPoint& p, int index, int value);
TPoint cxPointInvert(const TPoint& p);
TPoint cxPointOffset(const TPoint& p, int dx, int dy);
TPoint cxPointOffset(const TPoint& p, const TPoint& delta);
TPoint cxPointOffset(const TPoint& p, std::span<const TPoint> points, int count);
// The sum of the points 0 to lastIndex (cxNullPoint below 0; never past the array's end).
TPoint cxPointSum(std::span<const TPoint> points, int lastIndex);
TSize cxSize(int cx, int cy);
bool cxSizeIsEqual(const TSize& a, const TSize& b);

} // namespace lookandfeel
