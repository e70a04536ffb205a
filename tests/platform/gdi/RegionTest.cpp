#include "platform/gdi/Region.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Regions.h"

#include <gtest/gtest.h>

#include <vector>

using namespace win;

namespace {

struct Owned {
    HRGN h;
    explicit Owned(HRGN r)
        : h(r)
    {
    }
    ~Owned() { DeleteObject(h); }
    operator HRGN() const { return h; }
};

std::vector<RECT> RectsOf(HRGN r)
{
    return gdi::FindRegion(r)->Rects();
}

// Cutting by or taking away a rectangle gives what the same rectangle as a region gives, for
// every way the two can lie (the rectangle given corner first, right to left, touching, far
// out of range).
TEST(Regions, ARectangleCutsAndTakesAwayAsItsRegionDoes)
{
    const gdi::Region one(RECT { 10, 10, 50, 40 });
    gdi::Region two(RECT { 10, 10, 50, 20 });
    two.Unite(RECT { 30, 20, 60, 40 });
    const RECT rects[] = {
        { 20, 15, 30, 25 }, // inside
        { 0, 0, 100, 100 }, // covering
        { 60, 0, 80, 10 }, // apart
        { 50, 10, 70, 40 }, // touching the right edge
        { 0, 40, 100, 45 }, // touching the bottom edge
        { 30, 25, 5, 5 }, // corners swapped: right and bottom first
        { 40, 5, 45, 60 }, // across
        { -2000000000, -2000000000, 2000000000, 25 }, // beyond the coordinates kept
        { 20, 20, 20, 30 }, // empty
    };
    for (const gdi::Region& start : { one, two, gdi::Region() })
        for (const RECT& r : rects) {
            gdi::Region cut = start, expectedCut = start;
            cut.Intersect(r);
            expectedCut.Intersect(gdi::Region(r));
            EXPECT_TRUE(cut == expectedCut) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
            gdi::Region rest = start, expectedRest = start;
            rest.Subtract(r);
            expectedRest.Subtract(gdi::Region(r));
            EXPECT_TRUE(rest == expectedRest) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        }
}

// A region made of many rectangles at once is their union, however they overlap.
TEST(Regions, ManyRectanglesMakeTheirUnion)
{
    const std::vector<std::vector<RECT>> cases = {
        { { 0, 0, 10, 10 } },
        { { 0, 0, 10, 10 }, { 5, 5, 15, 15 }, { 5, 5, 15, 15 } }, // overlapping, repeated
        { { 0, 0, 100, 100 }, { 10, 10, 20, 20 } }, // one inside another
        { { 30, 0, 40, 50 }, { 0, 20, 60, 30 }, { 50, 40, 45, 0 } }, // crossing, corners swapped
        { { 0, 0, 0, 10 }, { 3, 3, 3, 3 } }, // empty only
        { { -2000000000, 0, 2000000000, 5 }, { 0, 0, 5, 2000000000 } }, // beyond the range kept
    };
    for (const auto& rects : cases) {
        gdi::Region united;
        for (const RECT& r : rects)
            united.Unite(r);
        EXPECT_TRUE(gdi::Region::FromRects(rects) == united)
            << rects.size() << " rectangles from " << rects[0].left;
    }
}

TEST(Regions, CombineModes)
{
    struct Case {
        int mode;
        int kind;
        RECT box;
        int area;
    };
    // a = [0,10)x[0,10), b = [5,15)x[5,15)
    const Case cases[] = {
        { RGN_AND, SIMPLEREGION, { 5, 5, 10, 10 }, 25 },
        { RGN_OR, COMPLEXREGION, { 0, 0, 15, 15 }, 175 },
        { RGN_XOR, COMPLEXREGION, { 0, 0, 15, 15 }, 150 },
        { RGN_DIFF, COMPLEXREGION, { 0, 0, 10, 10 }, 75 },
        { RGN_COPY, SIMPLEREGION, { 0, 0, 10, 10 }, 100 },
    };
    for (const Case& c : cases) {
        Owned a(CreateRectRgn(0, 0, 10, 10)), b(CreateRectRgn(5, 5, 15, 15)), d(CreateRectRgn(0, 0, 0, 0));
        EXPECT_EQ(CombineRgn(d, a, b, c.mode), c.kind) << c.mode;
        RECT box;
        EXPECT_EQ(GetRgnBox(d, &box), c.kind);
        EXPECT_EQ(box, c.box) << c.mode;
        int area = 0;
        for (const RECT& r : RectsOf(d))
            area += (r.right - r.left) * (r.bottom - r.top);
        EXPECT_EQ(area, c.area) << c.mode;
    }
    Owned a(CreateRectRgn(0, 0, 1, 1)), b(CreateRectRgn(5, 5, 6, 6)), d(CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(CombineRgn(d, a, b, RGN_AND), NULLREGION);
    EXPECT_EQ(CombineRgn(d, a, b, 42), ERROR);
    EXPECT_EQ(CombineRgn(d, a, HRGN(777), RGN_OR), ERROR);
    // The destination may be one of the sources.
    EXPECT_EQ(CombineRgn(a, a, b, RGN_OR), COMPLEXREGION);
}

TEST(Regions, HitTestsUseExclusiveEdges)
{
    Owned r(CreateRectRgn(10, 20, 30, 40));
    EXPECT_TRUE(PtInRegion(r, 10, 20));
    EXPECT_TRUE(PtInRegion(r, 29, 39));
    EXPECT_FALSE(PtInRegion(r, 30, 39));
    EXPECT_FALSE(PtInRegion(r, 29, 40));
    RECT touching { 30, 20, 35, 25 }, overlapping { 29, 39, 35, 45 }, inverted { 35, 45, 29, 39 };
    EXPECT_FALSE(RectInRegion(r, &touching));
    EXPECT_TRUE(RectInRegion(r, &overlapping));
    EXPECT_TRUE(RectInRegion(r, &inverted));
    EXPECT_EQ(OffsetRgn(r, -10, -20), SIMPLEREGION);
    EXPECT_TRUE(PtInRegion(r, 0, 0));
    Owned same(CreateRectRgn(0, 0, 20, 20));
    EXPECT_TRUE(EqualRgn(r, same));
    // A reversed rectangle is the same region.
    Owned reversed(CreateRectRgn(20, 20, 0, 0));
    EXPECT_TRUE(EqualRgn(reversed, same));
}

TEST(Regions, PolygonFillModes)
{
    // A square traced twice in the same direction: even-odd leaves it empty, winding fills it.
    const POINT twice[] = { { 0, 0 }, { 4, 0 }, { 4, 4 }, { 0, 4 }, { 0, 0 }, { 4, 0 }, { 4, 4 }, { 0, 4 } };
    Owned alt(CreatePolygonRgn(twice, 8, ALTERNATE)), wind(CreatePolygonRgn(twice, 8, WINDING));
    RECT box;
    EXPECT_EQ(GetRgnBox(alt, &box), NULLREGION);
    EXPECT_EQ(GetRgnBox(wind, &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT { 0, 0, 4, 4 }));

    // A right triangle: row y holds the pixels whose top-left corner is inside.
    const POINT tri[] = { { 0, 0 }, { 4, 4 }, { 0, 4 } };
    Owned t(CreatePolygonRgn(tri, 3, ALTERNATE));
    const std::vector<RECT> rects = RectsOf(t);
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0], (RECT { 0, 1, 1, 2 }));
    EXPECT_EQ(rects[1], (RECT { 0, 2, 2, 3 }));
    EXPECT_EQ(rects[2], (RECT { 0, 3, 3, 4 }));
}

TEST(Regions, EllipsesAndRoundRectsStayInsideTheirBoxAndAreSymmetric)
{
    for (int size : { 1, 2, 3, 5, 8, 13, 20 }) {
        Owned e(CreateEllipticRgn(0, 0, size, size + 3));
        RECT box;
        GetRgnBox(e, &box);
        EXPECT_EQ(box, (RECT { 0, 0, size, size + 3 })) << size;
        for (int y = 0; y < size + 3; ++y)
            for (int x = 0; x < size; ++x) {
                const bool in = PtInRegion(e, x, y);
                EXPECT_EQ(in, static_cast<bool>(PtInRegion(e, size - 1 - x, y)))
                    << size << " " << x << "," << y;
                EXPECT_EQ(in, static_cast<bool>(PtInRegion(e, x, size + 2 - y)))
                    << size << " " << x << "," << y;
            }
    }
    Owned rr(CreateRoundRectRgn(0, 0, 20, 10, 6, 6));
    EXPECT_FALSE(PtInRegion(rr, 0, 0));
    EXPECT_TRUE(PtInRegion(rr, 10, 0));
    EXPECT_TRUE(PtInRegion(rr, 0, 5));
    EXPECT_FALSE(PtInRegion(rr, 19, 9));
    EXPECT_TRUE(PtInRegion(rr, 17, 8));
}

} // namespace
