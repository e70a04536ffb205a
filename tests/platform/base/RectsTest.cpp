/*
 * Checks the rectangle helpers in the win namespace against fixed cases. A parameterised suite
 * feeds each pair of rectangles to IntersectRect and UnionRect. A second test walks one rectangle
 * through the point, inflate, offset, copy and empty helpers, and checks that null pointers are
 * refused. Rectangles are left, top, right, bottom, with right and bottom exclusive.
 */
#include "platform/base/Rects.h"

#include <gtest/gtest.h>

namespace {

using win::BOOL;
using win::FALSE;
using win::RECT;
using win::TRUE;

// One case: the two inputs, the expected intersection, whether they overlap, and the expected
// union.
struct TwoRects {
    RECT a, b;
    RECT intersection;
    BOOL overlaps;
    RECT united;
};

class RectPairs : public ::testing::TestWithParam<TwoRects> { };

TEST_P(RectPairs, IntersectAndUnite)
{
    const TwoRects& c = GetParam();
    // Filled with 9s so the no-overlap cases prove that IntersectRect overwrites the output with
    // zeros rather than leaving it untouched.
    RECT out { 9, 9, 9, 9 };
    EXPECT_EQ(win::IntersectRect(&out, &c.a, &c.b), c.overlaps);
    EXPECT_EQ(out, c.intersection);
    EXPECT_TRUE(win::UnionRect(&out, &c.a, &c.b));
    EXPECT_EQ(out, c.united);
}

INSTANTIATE_TEST_SUITE_P(Rects, RectPairs,
    ::testing::Values(
        // overlapping
        TwoRects { { 0, 0, 10, 10 }, { 5, 5, 20, 20 }, { 5, 5, 10, 10 }, TRUE, { 0, 0, 20, 20 } },
        // touching edges share no pixel: right and bottom are exclusive
        TwoRects { { 0, 0, 10, 10 }, { 10, 0, 20, 10 }, { 0, 0, 0, 0 }, FALSE, { 0, 0, 20, 10 } },
        // one inside the other
        TwoRects { { 0, 0, 10, 10 }, { 2, 3, 4, 5 }, { 2, 3, 4, 5 }, TRUE, { 0, 0, 10, 10 } },
        // an empty one takes no part in the union
        TwoRects { { 0, 0, 10, 10 }, { 50, 50, 50, 60 }, { 0, 0, 0, 0 }, FALSE, { 0, 0, 10, 10 } }));

TEST(Rects, PointsEdgesAndChanges)
{
    RECT r;
    ASSERT_TRUE(win::SetRect(&r, 10, 20, 30, 40));
    EXPECT_TRUE(win::PtInRect(&r, { 10, 20 }));
    EXPECT_FALSE(win::PtInRect(&r, { 30, 25 })) << "the right edge is outside";
    EXPECT_FALSE(win::PtInRect(&r, { 15, 40 })) << "the bottom edge is outside";
    // Grows by 2 sideways and shrinks by 3 vertically: {10,20,30,40} becomes {8,23,32,37}.
    win::InflateRect(&r, 2, -3);
    EXPECT_EQ(r, (RECT { 8, 23, 32, 37 }));
    win::OffsetRect(&r, -8, 7);
    EXPECT_EQ(r, (RECT { 0, 30, 24, 44 }));
    // Shrinking each side of a 24-wide rectangle by 12 gives {12,30,12,44}, which has zero width
    // and so is empty.
    win::InflateRect(&r, -12, 0);
    EXPECT_TRUE(win::IsRectEmpty(&r));
    RECT copy;
    win::CopyRect(&copy, &r);
    EXPECT_TRUE(win::EqualRect(&copy, &r));
    win::SetRectEmpty(&copy);
    EXPECT_EQ(copy, (RECT {}));

    // Null arguments are refused, not followed.
    EXPECT_FALSE(win::InflateRect(nullptr, 1, 1));
    EXPECT_FALSE(win::IntersectRect(&copy, nullptr, &r));
    EXPECT_FALSE(win::PtInRect(nullptr, { 0, 0 }));
    // A null rectangle counts as empty rather than failing.
    EXPECT_TRUE(win::IsRectEmpty(nullptr));
}

} // namespace
