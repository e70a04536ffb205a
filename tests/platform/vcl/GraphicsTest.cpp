/*
 * Exercises the graphics layer: colour conversion and naming, font, brush and pen objects that
 * make their system handles on demand, and a canvas that draws on a bitmap. The font, brush and
 * pen tests read the handles back through win::GetObject to see what the objects really built.
 * Most canvas tests share a fixture that begins each case from a white 10 x 10 bitmap and reads
 * pixels back as COLORREF values, where red is the low byte and blue the high one.
 */
#include "platform/vcl/Graphics.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiObject.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Canvas.h"

#include <gtest/gtest.h>

#include <memory>

#include <cstring>
#include <string>

namespace {

using namespace vcl;

TEST(Colors, ToRgbFollowsSystemColoursAndMasksTheRest)
{
    // The system colour is changed and then put back, so the check shows that ColorToRGB reads the
    // live system colour rather than a copy. It also keeps other tests from seeing the changed
    // face colour.
    const int index = win::COLOR_BTNFACE;
    const win::COLORREF saved = win::GetSysColor(index);
    const win::COLORREF face = 0x123456;
    win::SetSysColors(1, &index, &face);
    EXPECT_EQ(ColorToRGB(clBtnFace), face);
    win::SetSysColors(1, &index, &saved);
    EXPECT_EQ(ColorToRGB(clBtnFace), saved);

    const struct {
        TColor color;
        win::COLORREF rgb;
    } cases[] = { { clRed, 0x0000FF }, { clNavy, 0x800000 }, { 0x02ABCDEF, 0xABCDEF }, { clNone, 0xFFFFFF } };
    for (const auto& c : cases)
        EXPECT_EQ(ColorToRGB(c.color), c.rgb) << std::hex << c.color;
}

TEST(Colors, NamesBothWays)
{
    // The lookup ignores case, since the lower-case "clbtnface" still finds clBtnFace.
    EXPECT_EQ(IdentToColor("clbtnface"), clBtnFace);
    EXPECT_EQ(IdentToColor("clNone"), clNone);
    EXPECT_FALSE(IdentToColor("clNoSuchColour"));
    EXPECT_EQ(ColorToString(clWindowText), "clWindowText");
    // A colour with no name is written as '$' followed by eight hex digits.
    EXPECT_EQ(ColorToString(0x00123456), "$00123456");
}

TEST(GraphicsObjects, HandlesAreMadeOnDemandAndDroppedByChanges)
{
    TFont font;
    int changes = 0;
    font.OnChange = [&](TObject*) { ++changes; };
    // The handle is made by the first call, and a second call with no change in between returns
    // that same handle.
    const win::HFONT first = font.Handle();
    EXPECT_EQ(font.Handle(), first);
    // Going from no style to bold raises OnChange once, and the next Handle() call builds a bold
    // font.
    font.SetStyle({ fsBold });
    EXPECT_EQ(changes, 1);
    win::LOGFONT lf;
    ASSERT_EQ(win::GetObject(font.Handle(), sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_EQ(lf.lfWeight, win::FW_BOLD);
    font.SetStyle({ fsBold }); // no change, no notification
    EXPECT_EQ(changes, 1);

    font.SetSize(12);
    // 12 * 96 / 72 = 16, and the negative height asks GDI for the character height rather than the
    // cell height.
    EXPECT_EQ(font.Height(), -16);
    EXPECT_EQ(font.Size(), 12);

    TFont copy;
    copy.Assign(&font);
    EXPECT_EQ(copy.Height(), -16);
    EXPECT_TRUE(copy.Style().Contains(fsBold));
    EXPECT_EQ(copy.Name(), font.Name());

    // A handle taken over describes the font.
    win::LOGFONT given;
    given.lfHeight = -20;
    given.lfItalic = 1;
    std::strcpy(given.lfFaceName, "Arial");
    TFont adopted;
    // After SetHandle, height, face and italic are all read back from the handle's LOGFONT.
    adopted.SetHandle(win::CreateFontIndirect(&given));
    EXPECT_EQ(adopted.Height(), -20);
    EXPECT_EQ(adopted.Name(), "Arial");
    EXPECT_TRUE(adopted.Style().Contains(fsItalic));

    TBrush brush;
    brush.SetStyle(bsClear);
    brush.SetColor(clRed); // a colour makes a clear brush solid
    EXPECT_EQ(brush.Style(), bsSolid);
    win::LOGBRUSH lb;
    ASSERT_EQ(win::GetObject(brush.Handle(), sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbColor, 0x0000FFu);

    TPen pen;
    pen.SetWidth(3);
    pen.SetColor(clBlue);
    win::LOGPEN lp;
    ASSERT_EQ(win::GetObject(pen.Handle(), sizeof lp, &lp), static_cast<int>(sizeof lp));
    EXPECT_EQ(lp.lopnWidth.x, 3);
    // clBlue in COLORREF order is 0xFF0000, and the width passes through unchanged.
    EXPECT_EQ(lp.lopnColor, 0xFF0000u);
}

TEST(GraphicsObjects, AFontGivenTheHandleItHoldsKeepsItAlive)
{
    // Both the handle the font made itself and one it took over.
    win::LOGFONT given;
    given.lfHeight = -20;
    std::strcpy(given.lfFaceName, "Arial");
    // Both cases check that SetHandle with the handle the font already holds neither deletes that
    // handle nor raises OnChange.
    for (const bool adopted : { false, true }) {
        SCOPED_TRACE(adopted ? "taken over" : "made by the font");
        TFont font;
        if (adopted)
            font.SetHandle(win::CreateFontIndirect(&given));
        const win::HFONT held = font.Handle();
        const std::string name = font.Name();
        int changes = 0;
        font.OnChange = [&](TObject*) { ++changes; };
        font.SetHandle(held);
        win::LOGFONT lf;
        // GetObject fails on a deleted handle, so a full-size result shows the handle is still
        // alive.
        EXPECT_EQ(win::GetObject(held, sizeof lf, &lf), static_cast<int>(sizeof lf)) << "the handle was deleted";
        EXPECT_EQ(font.Handle(), held);
        EXPECT_EQ(font.Name(), name);
        EXPECT_EQ(changes, 0) << "nothing changed";
    }
}

// A white 10 x 10 bitmap to draw on.
struct CanvasFixture : ::testing::Test {
    // The bitmap is filled white so every test starts from a known background.
    CanvasFixture()
    {
        bmp.SetSize(10, 10);
        bmp.Canvas()->Brush()->SetColor(clWhite);
        bmp.Canvas()->FillRect({ 0, 0, 10, 10 });
    }
    win::COLORREF At(int x, int y) { return static_cast<win::COLORREF>(bmp.Canvas()->Pixels(x, y)); }
    TBitmap bmp;
};

TEST_F(CanvasFixture, RectangleUsesPenForOutlineAndBrushForInterior)
{
    TCanvas* c = bmp.Canvas();
    c->Pen()->SetColor(clRed);
    c->Brush()->SetColor(clBlue);
    // The outline covers columns and rows 1 to 5, because the right and bottom coordinates are
    // exclusive. The pen's red shows at the corner, the brush's blue shows at the centre, and
    // (6,6) stays white.
    c->Rectangle(1, 1, 6, 6);
    EXPECT_EQ(At(1, 1), 0x0000FFu);
    EXPECT_EQ(At(5, 5), 0x0000FFu); // right and bottom edges are inside the outline
    EXPECT_EQ(At(3, 3), 0xFF0000u);
    EXPECT_EQ(At(6, 6), 0xFFFFFFu);

    // Changing the brush while it is selected: the next call uses the new one, no handle leaks.
    const size_t objects = gdi::ObjectTable::Count();
    // Five colour changes may leave at most one extra GDI object. The last pass has i = 4, which
    // is even, so the expected colour is yellow, 0x00FFFF.
    for (int i = 0; i < 5; ++i) {
        c->Brush()->SetColor(i % 2 ? clLime : clYellow);
        c->FillRect({ 7, 7, 9, 9 });
    }
    EXPECT_EQ(At(8, 8), 0x00FFFFu);
    EXPECT_LE(gdi::ObjectTable::Count(), objects + 1);
}

TEST_F(CanvasFixture, ABrushRepeatsItsBitmapAndKeepsItsOwnCopy)
{
    // Bitmaps are cached per ordered colour pair, so swapping the two colours gives a different
    // bitmap.
    TBitmap* pattern = AllocPatternBitmap(clBlack, clWhite);
    EXPECT_EQ(AllocPatternBitmap(clBlack, clWhite), pattern) << "one shared bitmap per pair";
    EXPECT_NE(AllocPatternBitmap(clWhite, clBlack), pattern);
    ASSERT_EQ(pattern->Width(), 8);

    // The stripes bitmap has a red column 0 and a blue column 1.
    auto stripes = std::make_unique<TBitmap>();
    stripes->SetSize(2, 2);
    stripes->Canvas()->Brush()->SetColor(clRed);
    stripes->Canvas()->FillRect({ 0, 0, 2, 2 });
    stripes->Canvas()->SetPixels(1, 0, clBlue);
    stripes->Canvas()->SetPixels(1, 1, clBlue);
    TCanvas* c = bmp.Canvas();
    c->Brush()->SetBitmap(stripes.get());
    stripes.reset(); // the brush holds a copy
    // The stripes tile from x = 0, so the even columns 0 and 4 are red and the odd columns 1 and 5
    // are blue.
    c->FillRect({ 0, 0, 6, 2 });
    EXPECT_EQ(At(0, 0), 0x0000FFu);
    EXPECT_EQ(At(1, 1), 0xFF0000u);
    EXPECT_EQ(At(4, 0), 0x0000FFu);
    EXPECT_EQ(At(5, 1), 0xFF0000u);

    c->Brush()->SetBitmap(pattern);
    c->FillRect({ 0, 4, 4, 6 });
    // The pattern alternates black and white from one pixel to the next, both across and down.
    EXPECT_EQ(At(0, 4), 0x000000u);
    EXPECT_EQ(At(1, 4), 0xFFFFFFu);
    EXPECT_EQ(At(1, 5), 0x000000u);

    // Without a bitmap the colour paints again.
    c->Brush()->SetBitmap(nullptr);
    c->Brush()->SetColor(clLime);
    c->FillRect({ 0, 8, 2, 10 });
    EXPECT_EQ(At(1, 9), 0x00FF00u);
}

TEST_F(CanvasFixture, LinesPixelsAndPenModes)
{
    TCanvas* c = bmp.Canvas();
    c->MoveTo(0, 2);
    // The line uses the default black pen. It stops short of its end point, but PenPos still moves
    // to x = 5.
    c->LineTo(5, 2);
    EXPECT_EQ(At(0, 2), 0u);
    EXPECT_EQ(At(4, 2), 0u);
    EXPECT_EQ(At(5, 2), 0xFFFFFFu); // the end point is left out
    EXPECT_EQ(c->PenPos().x, 5);

    c->SetPixels(9, 9, clGreen);
    EXPECT_EQ(c->Pixels(9, 9), clGreen);

    // pmNot inverts whatever is already there, so the black pixel at (0,2) turns back to white.
    c->Pen()->SetMode(pmNot);
    c->MoveTo(0, 2);
    c->LineTo(2, 2);
    EXPECT_EQ(At(0, 2), 0xFFFFFFu);
}

TEST_F(CanvasFixture, TextWithClearAndSolidBrush)
{
    TCanvas* c = bmp.Canvas();
    // The bitmap is filled white again after the resize, so the whole 60 x 20 area has a known
    // background.
    bmp.SetSize(60, 20);
    c->Brush()->SetColor(clWhite);
    c->FillRect({ 0, 0, 60, 20 });
    const win::SIZE ext = c->TextExtent("Wg");
    EXPECT_GT(ext.cx, 0);
    EXPECT_EQ(c->TextWidth("Wg"), ext.cx);
    EXPECT_EQ(c->TextHeight("Wg"), ext.cy);
    EXPECT_LT(c->TextWidth("i"), c->TextWidth("iii"));

    c->Brush()->SetColor(clRed);
    // With a solid brush, TextRect paints the full clip rectangle from x = 0 to 30, even for a
    // single space.
    c->TextRect({ 0, 0, 30, 20 }, 0, 0, " ");
    EXPECT_EQ(c->Pixels(2, 2), clRed); // a solid brush fills the rectangle
    EXPECT_EQ(c->Pixels(40, 2), clWhite);

    // With a clear brush the text gets no background, so the blue glyph lands on white and no red
    // appears right of x = 30.
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetColor(clBlue);
    c->TextOut(32, 0, "M");
    int blue = 0;
    int red = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 30; x < 60; ++x) {
            blue += c->Pixels(x, y) == clBlue;
            red += c->Pixels(x, y) == clRed;
        }
    EXPECT_GT(blue, 0);
    EXPECT_EQ(red, 0);
}

TEST_F(CanvasFixture, ChangeEventsBracketEveryDrawingCall)
{
    TCanvas* c = bmp.Canvas();
    std::string log;
    c->OnChanging = [&](TObject*) { log += '<'; };
    c->OnChange = [&](TObject*) { log += '>'; };
    // FillRect and Ellipse each give one '<' '>' pair, and TextWidth adds nothing.
    c->FillRect({ 0, 0, 2, 2 });
    c->Ellipse(0, 0, 5, 5);
    c->TextWidth("x"); // measuring draws nothing
    EXPECT_EQ(log, "<><>");
}

TEST_F(CanvasFixture, CopyRectUsesCopyModeAndBrushCopyReplacesKeyColour)
{
    TBitmap src;
    src.SetSize(4, 4);
    src.Canvas()->Brush()->SetColor(clRed);
    src.Canvas()->FillRect({ 0, 0, 4, 4 });
    src.Canvas()->SetPixels(0, 0, clLime);

    TCanvas* c = bmp.Canvas();
    c->CopyRect({ 0, 0, 4, 4 }, src.Canvas(), { 0, 0, 4, 4 });
    EXPECT_EQ(c->Pixels(1, 1), clRed);
    EXPECT_EQ(c->Pixels(0, 0), clLime);

    // ANDing red with the white destination leaves red.
    c->SetCopyMode(cmSrcAnd);
    c->CopyRect({ 5, 5, 9, 9 }, src.Canvas(), { 0, 0, 4, 4 }); // white AND red = red
    EXPECT_EQ(c->Pixels(6, 6), clRed);

    c->Brush()->SetColor(clBlue);
    // Source pixels of the key colour, red, take the brush's blue, while the lime corner is copied
    // unchanged.
    c->BrushCopy({ 0, 5, 4, 9 }, &src, { 0, 0, 4, 4 }, clRed);
    EXPECT_EQ(c->Pixels(1, 6), clBlue);
    EXPECT_EQ(c->Pixels(0, 5), clLime);
}

TEST(CanvasLock, NestsOnOneThread)
{
    TCanvas c;
    c.Lock();
    c.Lock();
    EXPECT_EQ(c.LockCount(), 2);
    // TryLock succeeds on the thread that already holds the lock, raising the count to 3, which is
    // why three Unlock calls bring it back to 0.
    EXPECT_TRUE(c.TryLock());
    c.Unlock();
    c.Unlock();
    c.Unlock();
    EXPECT_EQ(c.LockCount(), 0);
    // A bare canvas has no device context, so drawing on it throws.
    EXPECT_THROW(c.FillRect({ 0, 0, 1, 1 }), rtl::EInvalidOperation); // no context to draw on
}

} // namespace
