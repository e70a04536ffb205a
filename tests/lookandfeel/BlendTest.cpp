#include "lookandfeel/cxBlend.h"
#include "lookandfeel/cxGraphicsSystem.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/Create.h"
#include "platform/base/Environment.h"
#include "platform/base/Modules.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace lookandfeel;

namespace {

vcl::TOwned<vcl::TBitmap> Filled(int w, int h, uint32_t argb)
{
    auto b = vcl::MakeOwned<vcl::TBitmap>();
    b->SetPixelFormat(vcl::pf32bit);
    b->SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b->ScanLine(y)[x] = argb;
    return b;
}

int Channel(uint32_t px, int shift)
{
    return static_cast<int>((px >> shift) & 0xFF);
}

// Starts the graphics unit with or without the operating system's AlphaBlend.
class BlendTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        win::ResetEnvironment();
        if (!GetParam())
            win::SetExportAvailable("msimg32", "AlphaBlend", false);
        cxGraphicsInitialize();
    }
    void TearDown() override
    {
        cxGraphicsFinalize();
        win::ResetEnvironment();
    }
};

TEST(BlendFunction, PremultipliedSourceOverDestination)
{
    TRGBQuad d { 255, 255, 255, 255 };
    cxBlendFunction(TRGBQuad { 0, 0, 100, 128 }, d, 255);
    // k = 1 - 128 / 255: each channel S + D x k, alpha 128 + 255 x k.
    EXPECT_EQ(d.rgbRed, 227);
    EXPECT_EQ(d.rgbGreen, 127);
    EXPECT_EQ(d.rgbBlue, 127);
    EXPECT_EQ(d.rgbReserved, 255);

    TRGBQuad half { 10, 20, 30, 40 };
    cxBlendFunction(TRGBQuad { 200, 200, 200, 255 }, half, 0); // a constant alpha of 0 changes nothing
    EXPECT_EQ(half.rgbBlue, 10);
    EXPECT_EQ(half.rgbReserved, 40);

    TRGBQuad over { 250, 250, 250, 250 };
    cxBlendFunction(TRGBQuad { 250, 250, 250, 0 }, over, 255); // sums above 255 are clamped
    EXPECT_EQ(over.rgbRed, 255);
}

TEST_P(BlendTest, GeneralBlendGivesTheSameWithAndWithoutTheSystemBlend)
{
    ASSERT_EQ(BoundAlphaBlend() != nullptr, GetParam());
    auto dest = Filled(8, 8, 0xFFFFFFFF);
    // Premultiplied half-transparent red.
    auto src = Filled(8, 8, 0x80800000);
    cxAlphaBlend(dest.get(), src.get(), win::RECT { 2, 2, 6, 6 }, win::RECT { 0, 0, 4, 4 });
    const uint32_t inside = dest->ScanLine(3)[3];
    EXPECT_NEAR(Channel(inside, 16), 255, 1);
    EXPECT_NEAR(Channel(inside, 8), 127, 1);
    EXPECT_NEAR(Channel(inside, 0), 127, 1);
    EXPECT_EQ(dest->ScanLine(1)[1] & 0xFFFFFF, 0xFFFFFFu); // outside untouched
    EXPECT_EQ(dest->ScanLine(6)[6] & 0xFFFFFF, 0xFFFFFFu);

    // Stretched smoothly from 2 x 2 to 6 x 6: an opaque uniform source stays uniform.
    auto target = Filled(6, 6, 0xFF000000);
    auto small = Filled(2, 2, 0xFF204060);
    cxAlphaBlend(target.get(), small.get(), win::RECT { 0, 0, 6, 6 }, win::RECT { 0, 0, 2, 2 }, true);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const uint32_t px = target->ScanLine(y)[x];
            EXPECT_NEAR(Channel(px, 16), 0x20, 2) << x << "," << y;
            EXPECT_NEAR(Channel(px, 0), 0x60, 2) << x << "," << y;
        }
}

TEST_P(BlendTest, ThreeBitmapsBlendOverTheSharedAreaOnly)
{
    auto dest = Filled(6, 6, 0xFF000000);
    auto background = Filled(6, 6, 0xFF0000FF); // blue
    auto source = Filled(3, 4, 0xFFFF0000); // red, smaller
    cxAlphaBlend(dest.get(), background.get(), source.get(), 128);
    const uint32_t mixed = dest->ScanLine(1)[1];
    EXPECT_NEAR(Channel(mixed, 16), 128, 1);
    EXPECT_NEAR(Channel(mixed, 0), 127, 1);
    if (!GetParam()) {
        // Without the system blend only the shared area is written.
        EXPECT_EQ(dest->ScanLine(5)[5] & 0xFFFFFF, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(SystemBlendAndOwn, BlendTest, ::testing::Values(true, false));

TEST(Tint, OnlyTheRectangleRowsAndNoWrap)
{
    auto b = Filled(4, 4, 0xFFFFFFFF);
    cxAlphaBlend(b.get(), win::RECT { 1, 0, 3, 2 }, static_cast<TColor>(0xFFFFFF), 128);
    EXPECT_EQ(b->ScanLine(0)[1] & 0xFFFFFF, 0xFFFFFFu); // white over white stays white, no wrap to 0
    auto c = Filled(4, 4, 0xFF808080);
    cxAlphaBlend(c.get(), win::RECT { 1, 0, 3, 2 }, static_cast<TColor>(0x0000FF), 255); // pure red
    EXPECT_EQ(c->ScanLine(1)[1] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(c->ScanLine(2)[1] & 0xFFFFFF, 0x808080u); // the row below the rectangle is left alone
    EXPECT_EQ(c->ScanLine(1)[0] & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(c->ScanLine(1)[3] & 0xFFFFFF, 0x808080u);
    // A rectangle past every edge touches the bitmap only.
    cxAlphaBlend(c.get(), win::RECT { -5, -5, 50, 50 }, static_cast<TColor>(0x00FF00), 255);
    EXPECT_EQ(c->ScanLine(3)[3] & 0xFFFFFF, 0x00FF00u);
}

TEST(PixelAccess, RowsBottomUpUnlessTopDown)
{
    auto b = Filled(2, 2, 0xFF000000);
    b->ScanLine(0)[0] = 0xFF112233;
    TRGBColors down = GetBitmapBits(b.get(), true);
    ASSERT_EQ(down.size(), 4u);
    EXPECT_EQ(down[0].rgbRed, 0x11);
    EXPECT_EQ(down[0].rgbBlue, 0x33);
    TRGBColors up = GetBitmapBits(b.get(), false);
    EXPECT_EQ(up[2].rgbRed, 0x11);
    up[0].rgbGreen = 0x99; // bottom-left
    SetBitmapBits(b.get(), up, false);
    EXPECT_TRUE(up.empty());
    EXPECT_EQ(Channel(b->ScanLine(1)[0], 8), 0x99);
}

TEST(SmoothResize, LanczosKeepsUniformPicturesAndHandlesOnePixelSides)
{
    const struct {
        int sw, sh, dw, dh;
    } cases[]
        = { { 4, 4, 9, 7 }, { 1, 4, 3, 4 }, { 4, 1, 4, 3 }, { 5, 5, 1, 1 }, { 8, 3, 2, 6 }, { 1, 1, 4, 4 } };
    for (const auto& c : cases) {
        auto src = Filled(c.sw, c.sh, 0xFF6080A0);
        auto dst = Filled(c.dw, c.dh, 0);
        cxSmoothResizeBitmap(src.get(), dst.get(), true);
        for (int y = 0; y < c.dh; ++y)
            for (int x = 0; x < c.dw; ++x) {
                const uint32_t px = dst->ScanLine(y)[x];
                // Weights are rounded to 1/256 each, so a pass may lose a level or two.
                EXPECT_NEAR(Channel(px, 16), 0x60, 5) << c.sw << "x" << c.sh << "->" << c.dw << "x" << c.dh;
                EXPECT_NEAR(Channel(px, 0), 0xA0, 5) << c.sw << "x" << c.sh << "->" << c.dw << "x" << c.dh;
            }
    }
    // A step keeps its sides: left black, right white, with the ringing the filter gives.
    auto step = Filled(8, 1, 0xFF000000);
    for (int x = 4; x < 8; ++x)
        step->ScanLine(0)[x] = 0xFFFFFFFF;
    auto wide = Filled(16, 1, 0);
    cxSmoothResizeBitmap(step.get(), wide.get(), true);
    EXPECT_LT(Channel(wide->ScanLine(0)[0], 8), 8);
    EXPECT_GT(Channel(wide->ScanLine(0)[15], 8), 247);
    // Empty sides do nothing.
    auto none = vcl::MakeOwned<vcl::TBitmap>();
    cxSmoothResizeBitmap(none.get(), wide.get(), true);
}

} // namespace
