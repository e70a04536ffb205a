/*
 * Tests path recording and filling, wide pens, region painting in logical coordinates, monochrome
 * colour mapping, clipping with saved state, and palettes. The last test draws shapes reaching a
 * billion pixels off canvas and expects each call to return. Canvases start white. Results are
 * read as pixel values or as Art, rows of '.' for white and '#' for black.
 */
#include "GdiFixture.h"

#include "platform/gdi/Blit.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Edge.h"
#include "platform/gdi/Gradient.h"
#include "platform/gdi/Palette.h"
#include "platform/gdi/Path.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Regions.h"

using namespace win;
using gditest::Canvas;
using gditest::Rows;

namespace {

TEST(Paths, FillStrokeAndRegion)
{
    Canvas c(6, 5);
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    EXPECT_FALSE(FillPath(c.dc)); // no path yet
    ASSERT_TRUE(BeginPath(c.dc));
    Rectangle(c.dc, 1, 1, 5, 4);
    // Drawing between BeginPath and EndPath only records the shape.
    EXPECT_EQ(c.Art(), Rows({ "......", "......", "......", "......", "......" })); // recorded, not drawn
    EXPECT_FALSE(FillPath(c.dc)); // still open
    ASSERT_TRUE(EndPath(c.dc));
    ASSERT_TRUE(FillPath(c.dc));
    EXPECT_EQ(c.Art(), Rows({ "......", ".####.", ".####.", ".####.", "......" }));
    // A successful fill consumes the path, so a second fill has nothing to fill.
    EXPECT_FALSE(FillPath(c.dc)); // used up

    const POINT tri[] = { { 0, 0 }, { 8, 0 }, { 0, 8 } };
    BeginPath(c.dc);
    Polygon(c.dc, tri, 3);
    EndPath(c.dc);
    HRGN fromPath = PathToRegion(c.dc);
    HRGN direct = CreatePolygonRgn(tri, 3, ALTERNATE);
    // Turning a path into a region gives the same pixels as building the polygon region directly.
    EXPECT_TRUE(EqualRgn(fromPath, direct));
    DeleteObject(fromPath);
    DeleteObject(direct);

    Canvas s(5, 3);
    BeginPath(s.dc);
    MoveToEx(s.dc, 0, 1, nullptr);
    LineTo(s.dc, 4, 1);
    EndPath(s.dc);
    StrokePath(s.dc);
    // A one-pixel line leaves out its end point, so x = 4 stays white.
    EXPECT_EQ(s.Art(), Rows({ ".....", "####.", "....." }));
}

TEST(Paths, WidenPathFollowsThePenWidth)
{
    Canvas c(12, 7);
    HPEN wide = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    SelectObject(c.dc, wide);
    BeginPath(c.dc);
    MoveToEx(c.dc, 3, 3, nullptr);
    LineTo(c.dc, 8, 3);
    EndPath(c.dc);
    // WidenPath turns the line into the outline of what the 3-pixel pen would stroke. Filling that
    // outline paints the stroke.
    ASSERT_TRUE(WidenPath(c.dc));
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    SetPolyFillMode(c.dc, WINDING);
    ASSERT_TRUE(FillPath(c.dc));
    for (int x = 3; x <= 8; ++x) {
        EXPECT_EQ(c.At(x, 2), 0u) << x;
        EXPECT_EQ(c.At(x, 3), 0u) << x;
        EXPECT_EQ(c.At(x, 4), 0u) << x;
        // The 3-pixel width covers rows 2 to 4, one pixel each side of y = 3.
        EXPECT_EQ(c.At(x, 5), 0xFFFFFFu) << x;
        EXPECT_EQ(c.At(x, 1), 0xFFFFFFu) << x;
    }
    // The caps reach at most one pixel past x = 3, so x = 1 stays white.
    EXPECT_EQ(c.At(1, 3), 0xFFFFFFu);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    DeleteObject(wide);
}

TEST(Pens, WideLinesAreCentredWithRoundEnds)
{
    Canvas c(12, 7);
    HPEN wide = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    SelectObject(c.dc, wide);
    MoveToEx(c.dc, 3, 3, nullptr);
    LineTo(c.dc, 8, 3);
    // Unlike the one-pixel line above, the wide line also paints its end column x = 8.
    for (int x = 3; x <= 8; ++x)
        for (int y = 2; y <= 4; ++y)
            EXPECT_EQ(c.At(x, y), 0u) << x << "," << y; // wide lines include their end point's cap
    EXPECT_EQ(c.At(3, 1), 0xFFFFFFu);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    DeleteObject(wide);
}

TEST(Regions, PaintingUsesLogicalCoordinates)
{
    Canvas c(6, 4);
    // With the viewport origin at 1, logical x 0 to 4 lands on device x 1 to 5.
    SetViewportOrgEx(c.dc, 1, 0, nullptr);
    HRGN r = CreateRectRgn(0, 0, 4, 4);
    FillRgn(c.dc, r, HBRUSH(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(c.Art(), Rows({ ".####.", ".####.", ".####.", ".####." }));
    // Inverting the black pixels turns them back to white.
    InvertRgn(c.dc, r);
    EXPECT_EQ(c.Art(), Rows({ "......", "......", "......", "......" }));
    // A 1 x 1 frame paints the border just inside the region.
    FrameRgn(c.dc, r, HBRUSH(GetStockObject(BLACK_BRUSH)), 1, 1);
    EXPECT_EQ(c.Art(), Rows({ ".####.", ".#..#.", ".#..#.", ".####." }));
    DeleteObject(r);
}

TEST(Monochrome, DrawingAndPatternBrushes)
{
    // On a monochrome bitmap colours become black or white.
    HDC mdc = CreateCompatibleDC({});
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, nullptr);
    SelectObject(mdc, mono);
    RECT r { 0, 0, 2, 1 };
    HBRUSH light = CreateSolidBrush(RGB(200, 200, 200)), dark = CreateSolidBrush(RGB(90, 20, 200));
    FillRect(mdc, &r, light);
    RECT s { 2, 0, 4, 1 };
    FillRect(mdc, &s, dark);
    // Light grey maps to white.
    EXPECT_EQ(GetPixel(mdc, 0, 0), RGB(255, 255, 255));
    // Dark purple (90, 20, 200) maps to black.
    EXPECT_EQ(GetPixel(mdc, 3, 0), RGB(0, 0, 0));

    // A monochrome pattern paints its 0 bits in the text colour and 1 bits in the background.
    HBRUSH pattern = CreatePatternBrush(mono);
    Canvas c(4, 1);
    SetTextColor(c.dc, RGB(255, 0, 0));
    SetBkColor(c.dc, RGB(0, 0, 255));
    RECT all { 0, 0, 4, 1 };
    FillRect(c.dc, &all, pattern);
    EXPECT_EQ(c.At(0, 0), 0x0000FFu);
    EXPECT_EQ(c.At(3, 0), 0xFF0000u);
    DeleteDC(mdc);
    for (HGDIOBJ o : { HGDIOBJ(mono), HGDIOBJ(light), HGDIOBJ(dark), HGDIOBJ(pattern) })
        EXPECT_TRUE(DeleteObject(o));
}

TEST(Clipping, SavedWithTheStateAndCombinedWithTheVisibleRegion)
{
    auto surface = std::make_shared<gdi::Surface>(8, 1);
    surface->Fill(0x00FFFFFF);
    // The visible region is in surface coordinates. After the restore, the fill covers surface
    // pixels 0 to 5, including pixel 0 left of the DC's origin.
    gdi::Region visible(RECT { 0, 0, 6, 1 });
    HDC dc = gdi::DeviceContext::CreateOnSurface(surface, { 1, 0 }, visible);
    // Saving before clipping lets RestoreDC drop the clip again.
    const int level = SaveDC(dc);
    IntersectClipRect(dc, 2, 0, 10, 1); // device 2.. = surface 3..
    RECT all { -5, 0, 20, 1 };
    FillRect(dc, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
    std::string art;
    for (int x = 0; x < 8; ++x)
        art += (surface->At(x, 0) & 0xFFFFFF) ? '.' : '#';
    // The clip, surface 3 onward, meets the visible region, which ends before 6, leaving pixels 3
    // to 5.
    EXPECT_EQ(art, "...###..");
    RestoreDC(dc, level);
    surface->Fill(0x00FFFFFF);
    FillRect(dc, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
    art.clear();
    for (int x = 0; x < 8; ++x)
        art += (surface->At(x, 0) & 0xFFFFFF) ? '.' : '#';
    EXPECT_EQ(art, "######..");
    DeleteDC(dc);
}

TEST(Palettes, SelectAndRealiseLeaveDrawingAlone)
{
    Canvas c(1, 1);
    const HGDIOBJ def = GetStockObject(DEFAULT_PALETTE);
    EXPECT_EQ(GetObjectType(def), OBJ_PAL);
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PAL), def);
    LOGPALETTE lp;
    lp.palNumEntries = 1;
    lp.palPalEntry[0] = { 10, 20, 30, 0 };
    HPALETTE pal = CreatePalette(&lp);
    // SelectPalette returns the palette it replaced, at first the stock default.
    EXPECT_EQ(SelectPalette(c.dc, pal, TRUE), HPALETTE(def));
    // RealizePalette reports 0 entries mapped.
    EXPECT_EQ(RealizePalette(c.dc), 0u);
    PALETTEENTRY e;
    EXPECT_EQ(GetPaletteEntries(pal, 0, 1, &e), 1u);
    EXPECT_EQ(e.peGreen, 20);
    // A palette cannot be deleted while a DC still has it selected.
    EXPECT_FALSE(DeleteObject(pal)); // still selected
    SelectPalette(c.dc, HPALETTE(def), TRUE);
    EXPECT_TRUE(DeleteObject(pal));
}

} // namespace

namespace {

// Far-out coordinates cost only their visible part: none of these may take long or allocate
// for the invisible rest (each call used to walk or allocate every row or pixel of the shape).
TEST(FarOutCoordinates, CostOnlyTheirVisiblePart)
{
    constexpr int far = 1000000000;
    Canvas c(8, 6);
    MoveToEx(c.dc, -far, 2, nullptr);
    LineTo(c.dc, far, 2);
    // Each Art row is 8 characters and a newline, so row 2 starts at character 18.
    EXPECT_EQ(c.Art().substr(2 * 9, 9), "########\n");
    HPEN dash = CreatePen(PS_DASH, 1, RGB(0, 0, 0));
    SelectObject(c.dc, dash);
    MoveToEx(c.dc, -far, -far, nullptr);
    LineTo(c.dc, far, far); // the diagonal through the canvas
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    DeleteObject(dash);

    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    Ellipse(c.dc, -far, -far, far, far);
    // The ellipse covers the whole canvas, so its brush fills pixel (4, 4).
    EXPECT_EQ(c.At(4, 4), 0u); // deep inside
    RoundRect(c.dc, -far, -far, far, far, far, far);
    Pie(c.dc, -far, -far, far, far, far, 0, 0, -far);
    Arc(c.dc, -far, -far, far, far, far, 0, 0, -far);
    const POINT tri[] = { { -far, -far }, { far, 0 }, { -far, far } };
    Polygon(c.dc, tri, 3);
    HPEN wide = CreatePen(PS_SOLID, 5, RGB(0, 0, 0));
    SelectObject(c.dc, wide);
    MoveToEx(c.dc, -far, 3, nullptr);
    LineTo(c.dc, far, 3);
    Rectangle(c.dc, -far, -far, far, far);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    DeleteObject(wide);

    TRIVERTEX v[2] = { { -far, -far, 0, 0, 0, 0 }, { far, far, 0xFF00, 0xFF00, 0xFF00, 0 } };
    GRADIENT_RECT gr { 0, 1 };
    EXPECT_TRUE(GradientFill(c.dc, v, 2, &gr, 1, GRADIENT_FILL_RECT_H));
    GRADIENT_TRIANGLE gt { 0, 1, 0 };
    // The triangle repeats vertex 0. Its result is not checked.
    GradientFill(c.dc, v, 2, &gt, 1, GRADIENT_FILL_TRIANGLE);

    Canvas src(4, 4);
    EXPECT_TRUE(StretchBlt(c.dc, -far, -far, 2 * far, 2 * far, src.dc, 0, 0, 4, 4, SRCCOPY));
    BLENDFUNCTION bf { AC_SRC_OVER, 0, 128, 0 };
    EXPECT_TRUE(AlphaBlend(c.dc, -far, -far, 2 * far, 2 * far, src.dc, 0, 0, 4, 4, bf));
    // 0 + 2147483647 overflows an int for the right edge, so the call is refused.
    EXPECT_FALSE(StretchBlt(c.dc, 0, 0, 2147483647, 1, src.dc, 0, 0, 4, 4, SRCCOPY)); // overflowing corner
    EXPECT_TRUE(PatBlt(c.dc, -far, -far, 2 * far, 2 * far, BLACKNESS));
    // BLACKNESS paints the whole visible canvas black, down to the last pixel.
    EXPECT_EQ(c.At(7, 5), 0u);

    RECT huge { -far, -far, far, far };
    for (UINT type : { DFC_BUTTON, DFC_CAPTION, DFC_SCROLL, DFC_MENU })
        EXPECT_TRUE(DrawFrameControl(c.dc, &huge, type, 0));
    RECT grip = huge;
    EXPECT_TRUE(DrawFrameControl(c.dc, &grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP));

    HRGN big = CreateEllipticRgn(-far, -far, far, far);
    EXPECT_TRUE(big); // regions keep to +-2^20 rows
    DeleteObject(big);
}

} // namespace
