/*
 * Table and value checks for the free rectangle and point routines and for the TcxRect and TcxSize
 * classes. The expected numbers pin down edge cases: edges that are excluded, centres truncated
 * toward zero, rounding in scaling, clamping of indexes and counts, and strips left by overlapping
 * rectangles. The class tests count OnChange calls, so only a real change of value may fire it.
 * They also check how Assign handles an object of the wrong type.
 */
#include "lookandfeel/cxGeometry.h"
#include "lookandfeel/cxGeometryClasses.h"

#include <gtest/gtest.h>

#include <array>

using namespace lookandfeel;

namespace {

// One intersection case: the two rectangles, the overlap the out parameter must get, and the
// returned flag.
struct IntersectCase {
    TRect a, b, overlap;
    bool result;
};

TEST(Geometry, IntersectAndUnion)
{
    const IntersectCase cases[] = {
        { { 0, 0, 10, 10 }, { 5, 5, 20, 20 }, { 5, 5, 10, 10 }, true },
        { { 0, 0, 10, 10 }, { 10, 0, 20, 10 }, cxNullRect, false }, // touching right edge
        { { 0, 0, 10, 10 }, { 0, 10, 10, 20 }, cxNullRect, false }, // touching bottom edge
        { { 0, 0, 10, 10 }, { 2, 2, 4, 4 }, { 2, 2, 4, 4 }, true },
        { { 0, 0, 10, 10 }, { 20, 20, 30, 30 }, cxNullRect, false },
    };
    for (const auto& c : cases) {
        // The 7s are set first so the test proves the out parameter is always written, including
        // cxNullRect when the rectangles only touch or lie apart.
        TRect r { 7, 7, 7, 7 };
        EXPECT_EQ(cxRectIntersect(r, c.a, c.b), c.result);
        EXPECT_EQ(r, c.overlap);
        EXPECT_EQ(cxRectIntersect(c.a, c.b), c.result);
    }
    const TRect a { 0, 0, 10, 10 };
    // The union takes the least left and top and the greatest right and bottom: (0, 0, 10, 10) and
    // (5, 5, 20, 8) give (0, 0, 20, 10).
    EXPECT_EQ(cxRectUnion(a, { 5, 5, 20, 8 }), (TRect { 0, 0, 20, 10 }));
    EXPECT_EQ(cxRectUnion(a, { 30, 30, 30, 40 }), a); // no width: ignored
    EXPECT_EQ(cxRectUnion(a, { 30, 30, 20, 40 }), a); // negative width: ignored
}

TEST(Geometry, PointInsideAndContainment)
{
    const TRect r { 0, 0, 10, 10 };
    // Left and top edges are inside and right and bottom edges are not, so in a 10-wide rectangle
    // 9 is the last column in.
    EXPECT_TRUE(cxRectPtIn(r, 0, 0));
    EXPECT_TRUE(cxRectPtIn(r, 9, 9));
    EXPECT_FALSE(cxRectPtIn(r, 10, 5));
    EXPECT_FALSE(cxRectPtIn(r, TPoint { 5, 10 }));
    EXPECT_TRUE(cxRectContain(r, r));
    EXPECT_TRUE(cxRectContain(r, { 0, 5, 10, 10 }));
    EXPECT_FALSE(cxRectContain(r, { -1, 5, 10, 10 }));
    EXPECT_TRUE(cxRectIsEmpty({ 5, 0, 5, 10 }));
    EXPECT_TRUE(cxRectIsEmpty({ 0, 5, 10, 4 }));
    EXPECT_FALSE(cxRectIsEmpty(r));
    EXPECT_TRUE(cxRectIsInvalid(cxInvalidRect));
    EXPECT_TRUE(cxRectIsNull(cxNullRect));
}

TEST(Geometry, EdgeSettersKeepTheOtherExtent)
{
    const TRect r { 10, 20, 40, 80 }; // 30 wide, 60 high
    // Moving the left edge alone keeps the width of 30, so 0 gives right 30. A third argument sets
    // the width instead, as with 5.
    EXPECT_EQ(cxRectSetLeft(r, 0), (TRect { 0, 20, 30, 80 }));
    EXPECT_EQ(cxRectSetLeft(r, 0, 5), (TRect { 0, 20, 5, 80 }));
    EXPECT_EQ(cxRectSetTop(r, 0), (TRect { 10, 0, 40, 60 }));
    // The right edge moves to 100 and the width of 30 is kept, so left becomes 70. With a width of
    // 10 given, left becomes 90.
    EXPECT_EQ(cxRectSetRight(r, 100), (TRect { 70, 20, 100, 80 }));
    EXPECT_EQ(cxRectSetRight(r, 100, 10), (TRect { 90, 20, 100, 80 }));
    EXPECT_EQ(cxRectSetBottom(r, 100), (TRect { 10, 40, 40, 100 }));
    EXPECT_EQ(cxRectSetBottom(r, 100, 5), (TRect { 10, 95, 40, 100 }));
    EXPECT_EQ(cxRectSetWidth(r, 5), (TRect { 10, 20, 15, 80 }));
    // The two-argument form sets left to 1 and the width to 5, giving right 6.
    EXPECT_EQ(cxRectSetWidth(r, 1, 5), (TRect { 1, 20, 6, 80 }));
    EXPECT_EQ(cxRectSetHeight(r, 5), (TRect { 10, 20, 40, 25 }));
    EXPECT_EQ(cxRectSetSize(r, 1, 2), (TRect { 10, 20, 11, 22 }));
    EXPECT_EQ(cxRectSetXPos(r, 1, 2), (TRect { 1, 20, 2, 80 }));
    EXPECT_EQ(cxRectSetYPos(r, 1, 2), (TRect { 10, 1, 40, 2 }));
    // The two-value form inflates each side by 1 horizontally and 2 vertically. The four-value
    // form takes left, top, right and bottom: 10-1, 20-2, 40+3, 80+4.
    EXPECT_EQ(cxRectInflate(r, 1, 2), (TRect { 9, 18, 41, 82 }));
    EXPECT_EQ(cxRectInflate(r, 1, 2, 3, 4), (TRect { 9, 18, 43, 84 }));
    // Content shrinks by the margins: 10+1, 20+2, 40-3, 80-4.
    EXPECT_EQ(cxRectContent(r, { 1, 2, 3, 4 }), (TRect { 11, 22, 37, 76 }));
    // Rotation swaps x and y in both corners. Invert negates all four values.
    EXPECT_EQ(cxRectRotate(r), (TRect { 20, 10, 80, 40 }));
    EXPECT_EQ(cxRectInvert(r), (TRect { -10, -20, -40, -80 }));
}

TEST(Geometry, CentresAndSplitsTruncateTowardZero)
{
    // The midpoint of -5..0 is -2.5, which truncates to -2, not down to -3. The same goes for 2.5,
    // which becomes 2.
    EXPECT_EQ(cxRectCenter(TRect { -5, -5, 0, 0 }), (TPoint { -2, -2 }));
    EXPECT_EQ(cxRectCenter(TRect { 0, 0, 5, 5 }), (TPoint { 2, 2 }));
    // The centre (5, 5) comes first, then the size is placed around it. With half of 4 being 2,
    // that gives 3..7. For -9..0 the centre -4 gives -6..-2.
    EXPECT_EQ(cxRectCenter(TRect { 0, 0, 11, 10 }, 4, 4), (TRect { 3, 3, 7, 7 }));
    EXPECT_EQ(cxRectCenter(TRect { -9, 0, 0, 10 }, TSize { 4, 4 }), (TRect { -6, 3, -2, 7 }));
    TRect a, b;
    // The split falls at the truncated midpoint: 11 / 2 = 5, and for -3..0 it is -1, not -2.
    cxRectSplitHorz({ 0, 0, 11, 4 }, a, b);
    EXPECT_EQ(a, (TRect { 0, 0, 5, 4 }));
    EXPECT_EQ(b, (TRect { 5, 0, 11, 4 }));
    cxRectSplitVert({ 0, -3, 4, 0 }, a, b);
    EXPECT_EQ(a, (TRect { 0, -3, 4, -1 }));
    EXPECT_EQ(b, (TRect { 0, -1, 4, 0 }));
}

TEST(Geometry, ScaleUsesRoundingMulDiv)
{
    const TRect r { 10, 10, 20, 30 };
    // Each edge is mapped as 100 + (x - 10) * 3 / 2, so left 10 stays at 100 and right 20 becomes
    // 115. In the height case 10 / 3 rounds to 3 and 30 / 3 is 10.
    EXPECT_EQ(cxRectScaleWidth(r, 10, 100, 3, 2), (TRect { 100, 10, 115, 30 }));
    EXPECT_EQ(cxRectScaleHeight(r, 0, 0, 1, 3), (TRect { 10, 3, 20, 10 }));
    int mn, mx;
    // Starts min at the largest int and max at -1, so the first rectangle fed in sets both.
    cxRectMinMaxInit(mn, mx);
    EXPECT_EQ(mn, 2147483647);
    EXPECT_EQ(mx, -1);
    // Max comes before min in the arguments. It keeps the least left and the greatest right: lefts
    // 10 and 5 give 5, rights 20 and 12 give 20.
    cxRectMinMaxWidth(r, mx, mn);
    cxRectMinMaxWidth({ 5, 0, 12, 0 }, mx, mn);
    EXPECT_EQ(mn, 5);
    EXPECT_EQ(mx, 20);
}

TEST(Geometry, PtInExNamesTheNearEdge)
{
    const TRect r { 10, 10, 20, 20 };
    struct Case {
        int x, y;
        TcxPtInRectType type;
    } cases[] = {
        { 15, 15, ptrtArea },
        { 5, 15, ptrtNone },
        { 8, 15, ptrtLeft },
        { 21, 15, ptrtRight },
        { 20, 21, ptrtRight }, // right wins over bottom
        { 15, 21, ptrtBottom },
        { 15, 8, ptrtTop },
        { 8, 8, ptrtLeft },
        { 22, 15, ptrtNone }, // the inflated rectangle excludes its right edge
    };
    // With a margin of 2 the rectangle counts as 8..22. A point in that band but outside 10..20
    // names the edge it lies near, and left or right is chosen before top or bottom.
    for (const auto& c : cases)
        EXPECT_EQ(cxRectPtInEx(r, c.x, c.y, 2), c.type) << c.x << "," << c.y;
    // Here the horizontal margin is 0 and the vertical margin is 2. So (15, 8) still hits the top
    // band, while (8, 15), two to the left, hits nothing.
    EXPECT_EQ(cxRectPtInEx(r, 15, 8, 0, 2), ptrtTop);
    EXPECT_EQ(cxRectPtInEx(r, 8, 15, 0, 2), ptrtNone);
}

TEST(Geometry, OverlappedStrips)
{
    const TRect r1 { 0, 0, 10, 10 };
    TRect a, b, c, d;
    // a and b are the strips of the first rectangle that the moved one no longer covers, top and
    // left here. c and d are the strips of the moved one outside the first, bottom and right.
    cxRectOverlapped(r1, cxRectOffset(r1, 3, 2), a, b, c, d); // moved right and down
    EXPECT_EQ(a, (TRect { 0, 0, 10, 2 }));
    EXPECT_EQ(c, (TRect { 3, 10, 13, 12 }));
    EXPECT_EQ(b, (TRect { 0, 0, 3, 10 }));
    EXPECT_EQ(d, (TRect { 10, 2, 13, 12 }));
    // A purely vertical move leaves no side strips, so b and d come back as cxNullRect.
    cxRectOverlapped(r1, cxRectOffset(r1, 0, -4), a, b, c, d); // moved up
    EXPECT_EQ(a, (TRect { 0, 6, 10, 10 }));
    EXPECT_EQ(c, (TRect { 0, -4, 10, 0 }));
    EXPECT_EQ(b, cxNullRect);
    EXPECT_EQ(d, cxNullRect);
}

TEST(Geometry, PointsAndSums)
{
    const std::array<TPoint, 3> pts { { { 1, 2 }, { 3, 4 }, { 5, 6 } } };
    // The index is inclusive and clamped: 1 sums points 0 and 1 to (4, 6), 7 is cut to the last
    // index, and -1 gives the null point.
    EXPECT_EQ(cxPointSum(pts, -1), cxNullPoint);
    EXPECT_EQ(cxPointSum(pts, 1), (TPoint { 4, 6 }));
    EXPECT_EQ(cxPointSum(pts, 7), (TPoint { 9, 12 })); // never past the end
    // Here the number is a count: the first 2 points sum to (4, 6), and a count of 0 leaves the
    // point unmoved.
    EXPECT_EQ(cxRectOffset(TRect { 0, 0, 1, 1 }, pts, 2), (TRect { 4, 6, 5, 7 }));
    EXPECT_EQ(cxPointOffset(TPoint { 1, 1 }, pts, 0), (TPoint { 1, 1 }));
    // Item 0 is x and any other index is y, so 5 replaces y.
    EXPECT_EQ(cxPointReplaceItem({ 1, 2 }, 0, 9), (TPoint { 9, 2 }));
    EXPECT_EQ(cxPointReplaceItem({ 1, 2 }, 5, 9), (TPoint { 1, 9 }));
    EXPECT_EQ(cxPointGetItem({ 1, 2 }, 1), 2);
    EXPECT_EQ(cxPointInvert({ 1, -2 }), (TPoint { -1, 2 }));
    EXPECT_TRUE(cxPointIsNull(cxPoint(cxNullSize)));
    EXPECT_EQ(cxRectGetItem({ 1, 2, 3, 4 }, 2), 3);
    // Index 1 asks for the height: 7 - 2 = 5.
    EXPECT_EQ(cxRectGetSize({ 1, 2, 3, 7 }, 1), 5);
    EXPECT_EQ(cxRectLeftBottom({ 1, 2, 3, 4 }), (TPoint { 1, 4 }));
    EXPECT_EQ(cxRectRightTop({ 1, 2, 3, 4 }), (TPoint { 3, 2 }));
}

TEST(GeometryClasses, RectReportsOnlyRealChanges)
{
    TcxRect r;
    int changes = 0;
    r.OnChange = [&](rtl::TObject* sender) {
        EXPECT_EQ(sender, &r);
        ++changes;
    };
    // The third call sets the same value again, so only two of the three calls fire OnChange.
    r.SetValue(2, 10);
    r.SetValue(3, 5);
    r.SetValue(2, 10);
    EXPECT_EQ(changes, 2);
    // Vertex 0 is the top-left corner and vertex 1 the top-right corner, (right, top).
    r.SetVertex(0, { 1, 1 });
    EXPECT_EQ(r.Rect(), (TRect { 1, 1, 10, 5 }));
    EXPECT_EQ(r.GetVertex(1), (TPoint { 10, 1 }));
    r.SetWidth(4);
    r.SetHeight(4);
    EXPECT_EQ(r.Rect(), (TRect { 1, 1, 5, 5 }));
    TcxRect other;
    other.Assign(&r);
    EXPECT_TRUE(other.IsEqual(r));
    TcxSize notARect;
    // Assigning from a TcxSize leaves the rectangle as it was.
    r.Assign(&notARect); // ignored, not an error
    EXPECT_EQ(r.Rect(), (TRect { 1, 1, 5, 5 }));
}

TEST(GeometryClasses, SizeClampsAndStoresNonZeroParts)
{
    TcxSize s;
    int changes = 0;
    s.OnChange = [&](rtl::TObject*) { ++changes; };
    // Negative parts clamp to 0, which is the current size, so nothing changes and OnChange stays
    // silent.
    s.SetSize({ -3, -4 }); // clamps to (0, 0), which it already is
    EXPECT_EQ(changes, 0);
    s.SetValue(1, 7); // width
    EXPECT_EQ(s.GetSize(), (TSize { 7, 0 }));
    EXPECT_EQ(changes, 1);
    // Only the non-zero part, the width at index 1, is reported as stored.
    EXPECT_TRUE(s.IsSizeStored(1));
    EXPECT_FALSE(s.IsSizeStored(0));
    // -1 clamps to the height's current 0, so no change is reported.
    s.SetValue(0, -1);
    EXPECT_EQ(changes, 1);
    TcxSize copy;
    copy.Assign(&s);
    EXPECT_TRUE(copy.IsEqual(s));
    TcxRect notASize;
    // Unlike TcxRect, which ignores a wrong source, TcxSize throws.
    EXPECT_ANY_THROW(copy.Assign(&notASize));
}

} // namespace
