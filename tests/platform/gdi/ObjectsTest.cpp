/*
 * Tests the GDI object table. It covers stable stock objects, GetObject descriptions for each
 * kind, dead handles, selection and deletion rules, and refused arguments. FakeFont is a kind
 * defined only here. It shows that the table creates, selects and describes font objects through
 * the GdiObject interface.
 */
#include "GdiFixture.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Regions.h"

using namespace win;

namespace {

// What the text engine does: a kind of object the table has never heard of.
class FakeFont : public gdi::GdiObject {
public:
    DWORD Type() const override { return OBJ_FONT; }
    int Describe(int size, void* buffer) const override
    {
        LOGFONT lf;
        lf.lfHeight = -11;
        // The value returned here is what GetObject returns for this object; the test expects
        // sizeof lf.
        return gdi::DescribeRecord(&lf, sizeof lf, size, buffer);
    }
};

TEST(GdiObjects, StockObjectsAreStableAndSurviveDeletion)
{
    const HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    ASSERT_TRUE(white);
    EXPECT_EQ(white, GetStockObject(WHITE_BRUSH));
    // Deleting a stock object reports success but leaves it alive.
    EXPECT_TRUE(DeleteObject(white));
    EXPECT_EQ(GetObjectType(white), OBJ_BRUSH);
    LOGBRUSH lb;
    // GetObject returns the number of bytes it wrote.
    ASSERT_EQ(GetObject(GetStockObject(GRAY_BRUSH), sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbColor, RGB(128, 128, 128));
    EXPECT_EQ(GetObjectType(GetStockObject(NULL_PEN)), OBJ_PEN);
    EXPECT_FALSE(GetStockObject(-1));
    EXPECT_FALSE(GetStockObject(STOCK_LAST + 1));
}

TEST(GdiObjects, DescribeEachKind)
{
    HPEN pen = CreatePen(PS_DASH, 3, RGB(1, 2, 3));
    LOGPEN lp;
    ASSERT_EQ(GetObject(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
    EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DASH));
    EXPECT_EQ(lp.lopnWidth.x, 3);
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
    // A zero size and null buffer ask only for the size needed.
    EXPECT_EQ(GetObject(pen, 0, nullptr), static_cast<int>(sizeof lp));

    HBRUSH hatch = CreateHatchBrush(HS_BDIAGONAL, RGB(9, 8, 7));
    LOGBRUSH lb;
    ASSERT_TRUE(GetObject(hatch, sizeof lb, &lb));
    EXPECT_EQ(lb.lbStyle, BS_HATCHED);
    EXPECT_EQ(lb.lbHatch, static_cast<ULONG_PTR>(HS_BDIAGONAL));

    HBITMAP mono = CreateBitmap(17, 5, 1, 1, nullptr);
    BITMAP bm;
    ASSERT_EQ(GetObject(mono, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 17);
    EXPECT_EQ(bm.bmHeight, 5);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // 17 one-bit pixels are 17 bits, rounded up to two 16-bit words: 4 bytes.
    EXPECT_EQ(bm.bmWidthBytes, 4); // rows padded to 16 bits

    HRGN rgn = CreateRectRgn(0, 0, 1, 1);
    EXPECT_EQ(GetObjectType(rgn), OBJ_REGION);
    for (HGDIOBJ o : { HGDIOBJ(pen), HGDIOBJ(hatch), HGDIOBJ(mono), HGDIOBJ(rgn) })
        EXPECT_TRUE(DeleteObject(o));
}

TEST(GdiObjects, DeletedHandleIsDeadAndNeverReused)
{
    HBRUSH a = CreateSolidBrush(RGB(1, 1, 1));
    ASSERT_TRUE(DeleteObject(a));
    // A dead handle has object type 0.
    EXPECT_EQ(GetObjectType(a), 0u);
    EXPECT_FALSE(DeleteObject(a));
    HBRUSH b = CreateSolidBrush(RGB(2, 2, 2));
    EXPECT_NE(a, b);
    EXPECT_EQ(GetObjectType(a), 0u);
    DeleteObject(b);
}

TEST(GdiObjects, SelectedObjectsCannotBeDeletedUntilDeselected)
{
    gditest::Canvas c(4, 4);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    const HGDIOBJ old = SelectObject(c.dc, pen);
    // A new canvas DC starts with the stock black pen.
    EXPECT_EQ(old, GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PEN), HGDIOBJ(pen));
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_EQ(SelectObject(c.dc, old), HGDIOBJ(pen));
    EXPECT_TRUE(DeleteObject(pen));

    // A bitmap lives in one DC at a time.
    HDC other = CreateCompatibleDC({});
    // The canvas bitmap is already selected into c.dc.
    EXPECT_FALSE(SelectObject(other, c.bitmap));
    DeleteDC(other);
}

TEST(GdiObjects, NewObjectKindsSelectThroughTheTable)
{
    // The factory supplies the stock fonts, so DEFAULT_GUI_FONT then exists as a font.
    gdi::SetStockFontFactory([](int) { return std::make_unique<FakeFont>(); });
    EXPECT_EQ(GetObjectType(GetStockObject(DEFAULT_GUI_FONT)), OBJ_FONT);
    gditest::Canvas c(2, 2);
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    // Add registers the object and returns its new handle.
    HFONT font(gdi::ObjectTable::Add(std::make_unique<FakeFont>()));
    EXPECT_EQ(GetObjectType(font), OBJ_FONT);
    const HGDIOBJ old = SelectObject(c.dc, font);
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_FONT), HGDIOBJ(font));
    LOGFONT lf;
    EXPECT_EQ(GetObject(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_EQ(lf.lfHeight, -11);
    SelectObject(c.dc, old);
    EXPECT_TRUE(DeleteObject(font));
}

TEST(GdiObjects, BadArgumentsAreRefused)
{
    EXPECT_FALSE(CreateHatchBrush(99, 0));
    // A user style needs ExtCreatePen with a style array.
    EXPECT_FALSE(CreatePen(PS_USERSTYLE, 1, 0));
    EXPECT_FALSE(CreateBitmap(-1, 5, 1, 32, nullptr));
    // 7 bits per pixel is not an accepted depth.
    EXPECT_FALSE(CreateBitmap(5, 5, 1, 7, nullptr));
    LOGBRUSH lb;
    DWORD zero = 0;
    // A user style whose only dash length is zero is refused.
    EXPECT_FALSE(ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 2, &lb, 1, &zero));
    // 12345 is not a DC handle.
    EXPECT_FALSE(SelectObject(HDC(12345), GetStockObject(BLACK_PEN)));
}

} // namespace
