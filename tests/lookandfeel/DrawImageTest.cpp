/*
 * Checks cxDrawImage and cxDrawHatch on a 20 x 20 white 32-bit target. Each test starts from a
 * freshly reset environment and graphics system, with an 8 x 8 glyph that is fuchsia except for a
 * red 4 x 4 square. Draw places that glyph in the target rectangle (4, 4, 12, 12) in a chosen
 * mode. Pixels are then read straight from the target's scan lines.
 */
#include "lookandfeel/cxDrawImage.h"
#include "lookandfeel/cxGraphicsRoutines.h"
#include "lookandfeel/cxGraphicsSystem.h"
#include "platform/base/Environment.h"

#include <gtest/gtest.h>

using namespace lookandfeel;

namespace {

class DrawImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::ResetEnvironment();
        cxGraphicsInitialize();
        target_ = cxCreateBitmap(20, 20, vcl::pf32bit);
        // White everywhere, so any pixel the draw leaves alone reads 0xFFFFFF.
        Fill(target_.get(), 0xFFFFFFFF);
        // A fuchsia glyph (its bottom-left pixel) with a red 4 x 4 square at (2, 2).
        glyph_ = cxCreateBitmap(8, 8, vcl::pf24bit);
        // The fuchsia fill makes the bottom-left pixel fuchsia, and that pixel is the glyph's
        // transparent colour.
        Fill(glyph_.get(), 0xFFFF00FF);
        for (int y = 2; y < 6; ++y)
            for (int x = 2; x < 6; ++x)
                glyph_->ScanLine(y)[x] = 0xFFFF0000;
    }
    void TearDown() override
    {
        glyph_.reset();
        target_.reset();
        cxGraphicsFinalize();
    }
    static void Fill(vcl::TBitmap* b, uint32_t argb)
    {
        for (int y = 0; y < b->Height(); ++y)
            for (int x = 0; x < b->Width(); ++x)
                b->ScanLine(y)[x] = argb;
    }
    // Masks off the top byte so only the colour is compared, whatever alpha the draw left.
    uint32_t At(int x, int y) { return target_->ScanLine(y)[x] & 0xFFFFFF; }
    void Draw(TcxImageDrawMode mode)
    {
        // The 8 x 8 glyph lands unscaled on (4, 4, 12, 12), so glyph pixel (x, y) is target pixel
        // (x + 4, y + 4). The red square covers target 6..9.
        cxDrawImage(target_->Canvas()->Handle(), win::RECT { 4, 4, 12, 12 }, win::RECT { 0, 0, 20, 20 },
            glyph_.get(), nullptr, -1, mode);
    }
    vcl::TOwned<vcl::TBitmap> target_, glyph_;
};

TEST_F(DrawImageTest, NormalGlyphKeepsItsTransparentCorner)
{
    Draw(idmNormal);
    EXPECT_EQ(At(7, 7), 0xFF0000u); // the red square at glyph (3, 3)
    EXPECT_EQ(At(4, 4), 0xFFFFFFu); // fuchsia shows the background
    EXPECT_EQ(At(11, 11), 0xFFFFFFu);
}

TEST_F(DrawImageTest, DisabledAndGreyLooksLoseTheColour)
{
    for (TcxImageDrawMode mode : { idmDisabled, idmGrayScale, idmFaded }) {
        Fill(target_.get(), 0xFFFFFFFF);
        Draw(mode);
        const uint32_t p = At(7, 7);
        EXPECT_NE(p, 0xFF0000u) << mode;
        EXPECT_EQ(At(4, 4), 0xFFFFFFu) << mode;
    }
}

TEST_F(DrawImageTest, ShadowLiesTwoPixelsRightAndBelow)
{
    // Glyph (2, 2) is target (6, 6). The shadow is offset by two, so at least its corner reaches
    // (10, 10), but nothing reaches (12, 12), just past the destination.
    Draw(idmShadowed);
    // The square covers target (6..9); moved by (-1, -1) it is at (5..8), its shadow reaches 10.
    EXPECT_EQ(At(6, 6), 0xFF0000u);
    EXPECT_NE(At(10, 10), 0xFFFFFFu);
    EXPECT_EQ(At(12, 12), 0xFFFFFFu);
}

TEST_F(DrawImageTest, NothingWithoutAnImageAndTheHookMayDrawInstead)
{
    // With no bitmap and no image list the call returns without touching the target.
    cxDrawImage(target_->Canvas()->Handle(), win::RECT { 0, 0, 8, 8 }, win::RECT { 0, 0, 20, 20 }, nullptr,
        nullptr, 0, idmNormal);
    EXPECT_EQ(At(3, 3), 0xFFFFFFu);
    int calls = 0;
    // The hook gets the destination rectangle and returns true, which stands in for the drawing.
    // It draws nothing, so (7, 7) stays white.
    CustomDrawImageProc = [&](vcl::TCanvas*, vcl::TCustomImageList*, int, vcl::TBitmap*, const win::RECT& r,
                              TcxImageDrawMode) {
        ++calls;
        EXPECT_EQ(r.left, 4);
        return true;
    };
    Draw(idmNormal);
    // Cleared before any expectation can stop the test, so later tests draw normally.
    CustomDrawImageProc = nullptr;
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(At(7, 7), 0xFFFFFFu); // the hook drew nothing and nothing was copied back
}

TEST_F(DrawImageTest, HatchAlternatesCells)
{
    // With a cell size of 2, (0, 0) and (2, 0) are neighbouring cells and differ. (2, 2) is one
    // cell across and one down, so it has the same colour. Outside the 8 x 8 rectangle, (9, 9)
    // stays white.
    cxDrawHatch(target_->Canvas()->Handle(), win::RECT { 0, 0, 8, 8 }, static_cast<TColor>(0x0000FF),
        static_cast<TColor>(0xFF0000), 2);
    EXPECT_NE(At(0, 0), At(2, 0));
    EXPECT_EQ(At(0, 0), At(2, 2));
    EXPECT_EQ(At(9, 9), 0xFFFFFFu);
}

} // namespace
