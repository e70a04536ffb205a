/*
 * Checks helpers from the graphics routines on a white 16 x 16 32-bit bitmap, reading its scan
 * lines back. The checks cover half-tone fills, moving the canvas origin and getting it back, the
 * design-time marker rectangle, and palette handling when a picture is drawn on an 8-bit screen.
 * Each test resets the environment and starts the graphics system, and TearDown frees the bitmap
 * before finalizing it. A few small helpers are checked without the fixture.
 */
#include "lookandfeel/cxGraphicsRoutines.h"
#include "lookandfeel/cxGraphicsSystem.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Palette.h"
#include "platform/base/Monitors.h"
#include "platform/base/Environment.h"
#include "platform/base/SystemMetrics.h"

#include <gtest/gtest.h>

using namespace lookandfeel;

namespace {

class GraphicsRoutinesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::ResetEnvironment();
        cxGraphicsInitialize();
        bitmap_ = cxCreateBitmap(16, 16, vcl::pf32bit);
        bitmap_->Canvas()->Brush()->SetColor(vcl::clWhite);
        // All white, so pixels outside each drawn rectangle can be checked against 0xFFFFFF.
        bitmap_->Canvas()->FillRect(win::RECT { 0, 0, 16, 16 });
    }
    void TearDown() override
    {
        bitmap_.reset();
        cxGraphicsFinalize();
    }
    // Scan-line pixels are 0xRRGGBB once the top byte is masked, which is the reverse byte order
    // of a COLORREF.
    uint32_t At(int x, int y) { return bitmap_->ScanLine(y)[x] & 0xFFFFFF; }
    vcl::TOwned<vcl::TBitmap> bitmap_;
};

TEST_F(GraphicsRoutinesTest, HalfToneIsAOnePixelCheckerboardInTheTwoColours)
{
    const win::HDC dc = bitmap_->Canvas()->Handle();
    const win::COLORREF bk = win::GetBkColor(dc), text = win::GetTextColor(dc);
    cxFillHalfToneRect(bitmap_->Canvas(), win::RECT { 0, 0, 4, 4 }, static_cast<TColor>(0x0000FF),
        static_cast<TColor>(0xFF0000));
    // A one-pixel checkerboard: horizontal neighbours differ and diagonal neighbours match. Which
    // colour starts at (0, 0) is left open.
    EXPECT_NE(At(0, 0), At(1, 0));
    EXPECT_EQ(At(0, 0), At(1, 1));
    EXPECT_EQ(At(1, 0), At(0, 1));
    const uint32_t a = At(0, 0), b = At(1, 0);
    EXPECT_TRUE((a == 0xFF0000u && b == 0x0000FFu) || (a == 0x0000FFu && b == 0xFF0000u)); // red and blue
    EXPECT_EQ(At(4, 4), 0xFFFFFFu);
    // The DC's colours come back.
    EXPECT_EQ(win::GetBkColor(dc), bk);
    EXPECT_EQ(win::GetTextColor(dc), text);
}

TEST_F(GraphicsRoutinesTest, CanvasOriginComesBackInTheRectangle)
{
    win::RECT r { 5, 6, 20, 30 };
    // The rectangle's left and top are swapped with the DC's origin. Right stays 20 here, and the
    // second call hands back (5, 6).
    cxSetCanvasOrg(bitmap_->Canvas(), r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 20);
    win::RECT back { 0, 0, 1, 1 };
    cxSetCanvasOrg(bitmap_->Canvas(), back);
    EXPECT_EQ(back.left, 5);
    EXPECT_EQ(back.top, 6);
}

TEST_F(GraphicsRoutinesTest, DesignRectFillsFramesAndExcludesItself)
{
    cxDrawDesignRect(bitmap_->Canvas(), win::RECT { 2, 2, 10, 10 }, false);
    // Reorders a COLORREF into the scan-line layout so a system colour can be compared with a
    // pixel.
    auto surface = [](win::COLORREF c) { return (c >> 16 & 0xFF) | (c & 0xFF00) | (c & 0xFF) << 16; };
    EXPECT_EQ(At(2, 2), 0x507F50u); // framed in the fill darkened to half
    EXPECT_NE(At(5, 5), 0xFFFFFFu);
    EXPECT_EQ(At(10, 10), surface(vcl::ColorToRGB(vcl::clBtnShadow))); // the shadow below right
    // Drawing goes on only outside the marker.
    bitmap_->Canvas()->Brush()->SetColor(vcl::clBlack);
    bitmap_->Canvas()->FillRect(win::RECT { 0, 0, 16, 16 });
    EXPECT_NE(At(5, 5), 0u);
    EXPECT_EQ(At(0, 0), 0u);
}

// On a screen of 256 colours a picture is drawn through its palette; the target gets its own
// palette back, so the picture's can be freed after the draw.
TEST_F(GraphicsRoutinesTest, APicturesPaletteIsGivenBackAfterTheDraw)
{
    // Run at 8 bits, where the palette path applies, and at 32 bits, where it must do no harm.
    for (const int bits : { 8, 32 }) {
        SCOPED_TRACE(bits);
        win::SetScreenBitsPerPixel(bits);
        auto picture = cxCreateBitmap(4, 4, vcl::pf8bit);
        picture->Canvas()->Brush()->SetColor(vcl::clRed);
        picture->Canvas()->FillRect(win::RECT { 0, 0, 4, 4 });
        win::LOGPALETTE entries {};
        entries.palNumEntries = 1;
        // A one-entry red palette, so the drawn pixel reads red.
        entries.palPalEntry[0] = win::PALETTEENTRY { 0xFF, 0, 0, 0 };
        const win::HPALETTE palette = win::CreatePalette(&entries);
        picture->SetPalette(palette);
        const win::HDC dc = bitmap_->Canvas()->Handle();
        // The palette the DC holds before the draw, which cxDrawBitmap must put back.
        const win::HGDIOBJ own = win::GetCurrentObject(dc, win::OBJ_PAL);
        cxDrawBitmap(dc, picture.get(), win::RECT { 2, 2, 6, 6 }, win::POINT { 0, 0 });
        EXPECT_EQ(At(3, 3), 0xFF0000u) << "red, drawn";
        EXPECT_EQ(At(7, 7), 0xFFFFFFu);
        EXPECT_EQ(win::GetCurrentObject(dc, win::OBJ_PAL), own);
        picture->SetPalette(win::HPALETTE());
        // A type of 0 means the handle no longer names an object. Releasing it from the picture
        // freed it, so the DC no longer held it.
        EXPECT_EQ(win::GetObjectType(palette), 0u) << "freed: no longer selected anywhere";
    }
}

TEST(GraphicsRoutines, SmallHelpers)
{
    win::RECT r { 10, 10, 50, 50 };
    // Shrinks by the margins: left 10+1, top 10+2, right 50-3, bottom 50-4.
    ExtendRect(r, win::RECT { 1, 2, 3, 4 });
    EXPECT_EQ(r, (win::RECT { 11, 12, 47, 46 }));
    EXPECT_FALSE(IsGlyphAssigned(nullptr));
    auto empty = vcl::MakeOwned<vcl::TBitmap>();
    // A bitmap with no content does not count as an assigned glyph, just like null.
    EXPECT_FALSE(IsGlyphAssigned(empty.get()));
    EXPECT_FALSE(IsImageAssigned(nullptr, 0));
    const win::SIZE cursor = cxGetCursorSize();
    EXPECT_GT(cursor.cx, 0);
    EXPECT_GT(cursor.cy, 0);
}

} // namespace
