/*
 * Draws rectangles, lines, polylines, polygons, ellipses and hatch fills into small canvases and
 * checks the pixels, either row by row as Rows art or against a golden image. Each test builds its
 * own Canvas, so no drawing state passes between tests. Created pens and brushes are swapped for
 * stock objects before they are deleted.
 */
#include "GdiFixture.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Pen.h"
#include "tests/support/golden/Golden.h"

using namespace win;
using gditest::Canvas;
using gditest::Rows;

namespace {

// Returns the shared stock black brush, which the tests never delete.
HBRUSH Black()
{
    return HBRUSH(GetStockObject(BLACK_BRUSH));
}

// Right and bottom edges are exclusive, so { 1, 1, 4, 2 } paints columns 1 to 3 of row 1.
// Zero-width and reversed rectangles paint nothing. Parts outside the 6-pixel bitmap are clipped,
// which leaves { 5, 1, 9, 2 } with only column 5.
TEST(Fill, RectanglesExcludeRightAndBottom)
{
    struct Case {
        RECT r;
        const char* row1; // row 1 of a 6x3 canvas
    };
    const Case cases[] = {
        { { 1, 1, 4, 2 }, ".###.." },
        { { 1, 0, 1, 3 }, "......" }, // empty
        { { 4, 1, 1, 2 }, "......" }, // reversed: nothing
        { { -3, 1, 2, 2 }, "##...." }, // clipped by the bitmap
        { { 5, 1, 9, 2 }, ".....#" },
    };
    for (const Case& k : cases) {
        Canvas c(6, 3);
        FillRect(c.dc, &k.r, Black());
        EXPECT_EQ(c.Art(), Rows({ "......", k.row1, "......" })) << k.r.left << "," << k.r.right;
    }
}

// FrameRect inks a one-pixel border inside r, covering columns 1 to 4 and rows 1 to 3. InvertRect
// flips the whole rectangle: the border turns white and the interior (columns 2 and 3 of row 2)
// turns black. A second inversion restores the frame.
TEST(Fill, FrameInvertAndFocusRect)
{
    Canvas c(6, 5);
    RECT r { 1, 1, 5, 4 };
    FrameRect(c.dc, &r, Black());
    EXPECT_EQ(c.Art(), Rows({ "......", ".####.", ".#..#.", ".####.", "......" }));
    InvertRect(c.dc, &r);
    EXPECT_EQ(c.Art(), Rows({ "......", "......", "..##..", "......", "......" }));
    InvertRect(c.dc, &r);
    EXPECT_EQ(c.Art(), Rows({ "......", ".####.", ".#..#.", ".####.", "......" }));

    Canvas f(7, 5);
    RECT fr { 0, 0, 7, 5 };
    DrawFocusRect(f.dc, &fr);
    EXPECT_EQ(f.Art(), Rows({ "#.#.#.#", ".......", "#.....#", ".......", "#.#.#.#" }));
    DrawFocusRect(f.dc, &fr); // XOR: drawn twice, gone
    EXPECT_EQ(f.Art(), Rows({ ".......", ".......", ".......", ".......", "......." }));
}

// The pseudo-brush and the system colour brush for index 6 paint the same colour. GetSysColorBrush
// returns one handle every time, and deleting it succeeds but leaves it a brush.
TEST(Fill, SystemColourPseudoBrushAndSysColorBrush)
{
    Canvas c(2, 1);
    RECT r { 0, 0, 1, 1 };
    FillRect(c.dc, &r, SysColorPseudoBrush(6)); // COLOR_WINDOWFRAME + 1 style: index 6
    RECT s { 1, 0, 2, 1 };
    FillRect(c.dc, &s, GetSysColorBrush(6));
    EXPECT_EQ(c.At(0, 0), c.At(1, 0));
    EXPECT_EQ(GetSysColorBrush(6), GetSysColorBrush(6));
    EXPECT_TRUE(DeleteObject(GetSysColorBrush(6))); // harmless
    EXPECT_EQ(GetObjectType(GetSysColorBrush(6)), OBJ_BRUSH);
}

// A line paints up to its end point but not the point itself, so (0,0)->(4,2) inks columns 0 and 1
// of row 0, then columns 2 and 3 of row 1. A zero-length line paints nothing, and the current
// position always ends on the target.
TEST(Lines, EndPointIsNotDrawn)
{
    struct Case {
        POINT from, to;
        std::string art;
    };
    const Case cases[] = {
        { { 0, 0 }, { 4, 0 }, Rows({ "####.", ".....", ".....", ".....", "....." }) },
        { { 4, 4 }, { 0, 4 }, Rows({ ".....", ".....", ".....", ".....", ".####" }) },
        { { 2, 0 }, { 2, 3 }, Rows({ "..#..", "..#..", "..#..", ".....", "....." }) },
        { { 0, 0 }, { 4, 4 }, Rows({ "#....", ".#...", "..#..", "...#.", "....." }) },
        { { 4, 0 }, { 0, 4 }, Rows({ "....#", "...#.", "..#..", ".#...", "....." }) },
        { { 0, 0 }, { 4, 2 }, Rows({ "##...", "..##.", ".....", ".....", "....." }) },
        { { 1, 1 }, { 1, 1 }, Rows({ ".....", ".....", ".....", ".....", "....." }) },
    };
    for (const Case& k : cases) {
        Canvas c(5, 5);
        MoveToEx(c.dc, k.from.x, k.from.y, nullptr);
        LineTo(c.dc, k.to.x, k.to.y);
        EXPECT_EQ(c.Art(), k.art) << k.from.x << "," << k.from.y << " -> " << k.to.x << "," << k.to.y;
        POINT cur;
        GetCurrentPositionEx(c.dc, &cur);
        EXPECT_EQ(cur, k.to);
    }
}

// Under XOR a pixel painted twice would vanish. Each segment skips its own end point, so every
// corner is painted once, by the segment that starts there, and the outline stays whole.
TEST(Lines, PolylineJoinsArePaintedOnceUnderXor)
{
    Canvas c(5, 5);
    SetROP2(c.dc, R2_XORPEN);
    SelectObject(c.dc, GetStockObject(WHITE_PEN)); // XOR white inverts
    const POINT pts[] = { { 0, 0 }, { 4, 0 }, { 4, 4 }, { 0, 4 }, { 0, 0 } };
    Polyline(c.dc, pts, 5);
    EXPECT_EQ(c.Art(), Rows({ "#####", "#...#", "#...#", "#...#", "#####" }));
}

// The dotted pen inks three pixels and skips three. In the default opaque mode the gaps take the
// red background colour. Once the mode is TRANSPARENT, the gaps stay white.
TEST(Lines, StyledPensAndBackgroundMode)
{
    Canvas c(12, 2);
    HPEN dot = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    SelectObject(c.dc, dot);
    SetBkColor(c.dc, RGB(255, 0, 0));
    MoveToEx(c.dc, 0, 0, nullptr);
    LineTo(c.dc, 12, 0);
    SetBkMode(c.dc, TRANSPARENT);
    MoveToEx(c.dc, 0, 1, nullptr);
    LineTo(c.dc, 12, 1);
    EXPECT_EQ(c.Art(), Rows({ "###???###???", "###...###..." }));
    EXPECT_EQ(c.At(3, 0), 0xFF0000u);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    DeleteObject(dot);
}

TEST(Lines, Rop2TruthTable)
{
    // Each mode against its definition, on pen and destination bit patterns.
    const uint32_t P = 0xF0F0F0, D = 0xCCCCCC, M = 0xFFFFFF;
    // Entry 0 is padding, so each mode from R2_BLACK (1) to R2_WHITE (16) indexes its own result.
    // The F0 pen bytes against the CC destination bytes give all four pen/destination bit pairs,
    // so each 24-bit result shows the mode's whole truth table. M clears the top byte that ~ sets.
    const uint32_t expected[17] = { 0, 0, ~(P | D) & M, ~P & D & M, ~P & M, P & ~D & M, ~D & M, P ^ D,
        ~(P & D) & M, P & D, ~(P ^ D) & M, D, (~P | D) & M, P, (P | ~D) & M, P | D, M };
    for (int mode = R2_BLACK; mode <= R2_WHITE; ++mode) {
        Canvas c(3, 1);
        c.Pixels().Fill(D);
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(0xF0, 0xF0, 0xF0));
        SelectObject(c.dc, pen);
        SetROP2(c.dc, mode);
        MoveToEx(c.dc, 0, 0, nullptr);
        // Only columns 0 and 1 are painted; column 2 is the end point and must keep D.
        LineTo(c.dc, 2, 0);
        EXPECT_EQ(c.At(0, 0), expected[mode]) << "R2 mode " << mode;
        EXPECT_EQ(c.At(2, 0), D) << "R2 mode " << mode;
        SelectObject(c.dc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    }
}

// With the default black pen, Rectangle(0,0,5,4) outlines columns 0 to 4 and rows 0 to 3, and the
// grey brush fills the interior.
TEST(Shapes, RectangleOutlineInteriorAndNullPen)
{
    Canvas c(6, 5);
    SelectObject(c.dc, GetStockObject(GRAY_BRUSH));
    Rectangle(c.dc, 0, 0, 5, 4);
    EXPECT_EQ(c.Art(), Rows({ "#####.", "#???#.", "#???#.", "#####.", "......" }));

    Canvas n(6, 5);
    SelectObject(n.dc, GetStockObject(NULL_PEN));
    SelectObject(n.dc, GetStockObject(BLACK_BRUSH));
    Rectangle(n.dc, 0, 0, 5, 4); // one pixel smaller without a pen
    EXPECT_EQ(n.Art(), Rows({ "####..", "####..", "####..", "......", "......" }));
}

// The centre is wound twice: ALTERNATE leaves it white and WINDING fills it. The tip at (10,3) is
// wound once, so it fills in both modes.
TEST(Shapes, PolygonFillModes)
{
    // A five-pointed star: the centre is outside with ALTERNATE, inside with WINDING.
    const POINT star[] = { { 10, 0 }, { 16, 19 }, { 0, 7 }, { 20, 7 }, { 4, 19 } };
    for (int mode : { ALTERNATE, WINDING }) {
        Canvas c(21, 20);
        SelectObject(c.dc, GetStockObject(NULL_PEN));
        SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
        SetPolyFillMode(c.dc, mode);
        Polygon(c.dc, star, 5);
        EXPECT_EQ(c.At(10, 10), mode == WINDING ? 0u : 0xFFFFFFu) << mode;
        EXPECT_EQ(c.At(10, 3), 0u) << mode; // a point of the star
        EXPECT_EQ(c.At(0, 0), 0xFFFFFFu);
    }
}

// The ellipse fills within pixels 1 to w, so the one-pixel border must stay white. The shape must
// mirror across x to w + 1 - x and across the diagonal, and it must reach row 1 at its middle
// column.
TEST(Shapes, EllipseIsSymmetricAndInsideItsBox)
{
    for (int w : { 4, 7, 12 }) {
        Canvas c(w + 2, w + 2);
        SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
        Ellipse(c.dc, 1, 1, w + 1, w + 1);
        for (int y = 0; y < w + 2; ++y)
            for (int x = 0; x < w + 2; ++x) {
                const bool on = c.At(x, y) == 0;
                if (x == 0 || y == 0 || x == w + 1 || y == w + 1) {
                    EXPECT_FALSE(on) << w << ": " << x << "," << y;
                }
                EXPECT_EQ(on, c.At(w + 1 - x, y) == 0) << w << ": " << x << "," << y;
                EXPECT_EQ(on, c.At(y, x) == 0) << w << ": " << x << "," << y;
            }
        EXPECT_EQ(c.At(1 + w / 2, 1), 0u); // touches the top of its box
    }
}

// HS_VERTICAL gives one black column per 8 pixels. Moving the brush origin 3 pixels to the right
// moves that column 3 places, modulo 8.
TEST(Shapes, HatchBrushFollowsTheBrushOrigin)
{
    Canvas a(8, 8), b(8, 8);
    HBRUSH h = CreateHatchBrush(HS_VERTICAL, RGB(0, 0, 0));
    RECT r { 0, 0, 8, 8 };
    FillRect(a.dc, &r, h);
    SetBrushOrgEx(b.dc, 3, 0, nullptr);
    FillRect(b.dc, &r, h);
    int colA = -1, colB = -1;
    for (int x = 0; x < 8; ++x) {
        if (a.At(x, 0) == 0)
            colA = x;
        if (b.At(x, 0) == 0)
            colB = x;
    }
    ASSERT_GE(colA, 0);
    EXPECT_EQ(colB, (colA + 3) % 8);
    DeleteObject(h);
}

TEST(Shapes, CompositeLook)
{
    Canvas c(64, 48);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 128, 0));
    HPEN red = CreatePen(PS_SOLID, 3, RGB(255, 0, 0));
    HPEN dash = CreatePen(PS_DASH, 1, RGB(0, 0, 0));
    SelectObject(c.dc, blue);
    RoundRect(c.dc, 2, 2, 30, 20, 10, 8);
    SelectObject(c.dc, hatch);
    SelectObject(c.dc, red);
    Ellipse(c.dc, 34, 2, 62, 22);
    SelectObject(c.dc, dash);
    Pie(c.dc, 2, 24, 30, 46, 30, 35, 16, 24);
    Arc(c.dc, 34, 24, 62, 46, 34, 35, 62, 35);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    SelectObject(c.dc, GetStockObject(NULL_BRUSH));
    const POINT tri[] = { { 40, 44 }, { 48, 28 }, { 56, 44 } };
    Polygon(c.dc, tri, 3);
    EXPECT_GOLDEN(c.Pixels(), "gdi/shapes");
    // None of the four created objects may still be selected, because each DeleteObject is
    // expected to succeed.
    SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
    for (HGDIOBJ o : { HGDIOBJ(blue), HGDIOBJ(hatch), HGDIOBJ(red), HGDIOBJ(dash) })
        EXPECT_TRUE(DeleteObject(o));
}

} // namespace
