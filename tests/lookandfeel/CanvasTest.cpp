/*
 * Draws on small lftest sheets and compares the result with expected pixels, mostly as rows of
 * character art, to pin down how TcxCanvas draws. The tests cover colour rules for fills, frames,
 * tiled fills aligned to the logical origin, clip regions saved and restored, saved brush and font
 * states, region arithmetic, bitmap rotation and flipping, pies, disabled text and images drawn
 * from either kind of image list. Each test builds its own sheet or bitmap, so they share no
 * state. The disabled-text test resets the environment first so the system colours it compares
 * against are the default ones.
 */
#include "lookandfeel/cxBitmap.h"
#include "lookandfeel/cxCanvas.h"
#include "lookandfeel/cxImageList.h"
#include "lookandfeel/cxRegion.h"
#include "platform/vcl/ImageList.h"
#include "tests/lookandfeel/LfSheet.h"

#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/base/Environment.h"
#include "platform/base/SysColors.h"

#include <gtest/gtest.h>

using namespace lookandfeel;
using vcl::MakeOwned;

namespace {

using lftest::kBlue;
using lftest::kRed;
using lftest::kWhite;
using lftest::Rows;
using lftest::Sheet;

TEST(Canvas, FillRectColourRules)
{
    Sheet s(4, 2);
    s.c()->FillRect(TRect { 0, 0, 4, 2 }, vcl::clNone); // nothing
    EXPECT_EQ(s.Art(), Rows({ "....", "...." }));
    s.c()->Brush()->SetColor(vcl::clRed);
    s.c()->FillRect(TRect { 0, 0, 2, 2 }, vcl::clDefault); // the current brush
    s.c()->FillRect(TRect { 2, 0, 4, 1 }, vcl::clBlue);
    EXPECT_EQ(s.Art(), Rows({ "rrbb", "rr.." }));
}

TEST(Canvas, FramesByBorderAndExcludedFrame)
{
    Sheet s(5, 4);
    // Only the left and bottom borders are drawn, one pixel wide. The final true also removes the
    // frame from the clip region, which is why the blue fill that follows leaves it red.
    s.c()->FrameRect(TRect { 0, 0, 5, 4 }, vcl::clRed, 1, { bLeft, bBottom }, true);
    s.c()->FillRect(TRect { 0, 0, 5, 4 }, vcl::clBlue); // the excluded frame stays red
    EXPECT_EQ(s.Art(), Rows({ "rbbbb", "rbbbb", "rbbbb", "rrrrr" }));
    Sheet e(4, 3);
    // The first colour takes the top and left edges, the second the right and bottom edges. The
    // second colour also wins both corners it shares with the first, so the top-right and
    // bottom-left pixels are blue.
    e.c()->DrawComplexFrame(TRect { 0, 0, 4, 3 }, vcl::clRed, vcl::clBlue);
    EXPECT_EQ(e.Art(), Rows({ "rrrb", "r..b", "bbbb" }));
}

TEST(Canvas, TiledFillStaysInsideAndAlignsToTheOrigin)
{
    auto tile = MakeOwned<vcl::TBitmap>();
    tile->SetSize(2, 1);
    tile->Canvas()->SetPixels(0, 0, vcl::clRed);
    tile->Canvas()->SetPixels(1, 0, vcl::clBlue);
    Sheet s(7, 2);
    // The tile is anchored at x 0, not at the rectangle's left edge. Pixel 1 therefore takes the
    // tile's blue column, and pixels 1 to 5 read b r b r b.
    s.c()->FillRect(TRect { 1, 0, 6, 1 }, tile.get()); // right edge a multiple of the tile width
    s.c()->FillRect(TRect { 0, 1, 0, 2 }, tile.get()); // empty: nothing
    s.c()->FillRect(TRect { 6, 1, 1, 2 }, tile.get()); // negative width: nothing
    EXPECT_EQ(s.Art(), Rows({ ".brbrb.", "......." }));
    s.c()->SetWindowOrg({ -3, 0 }); // logical x -3 is pixel 0: the tiles still start at even x
    // Logical -3 to 1 covers pixels 0 to 3. Logical -3 is odd, so pixel 0 takes the blue column
    // and the run reads b r b r.
    s.c()->FillRect(TRect { -3, 1, 1, 2 }, tile.get());
    EXPECT_EQ(s.Art(), Rows({ ".brbrb.", "brbr..." }));
}

TEST(Canvas, ClipRegionsSaveAndRestore)
{
    Sheet s(6, 1);
    std::unique_ptr<TcxRegion> none = s.c()->GetClipRegion();
    // With no clip set, the canvas reports a 30000 by 30000 region starting at the origin.
    EXPECT_EQ(none->GetBoundsRect(), (TRect { 0, 0, 30000, 30000 }));
    s.c()->SetWindowOrg({ 2, 0 });
    // The reported region is in logical coordinates, so moving the window origin to x 2 shifts its
    // bounds by 2.
    EXPECT_EQ(s.c()->GetClipRegion()->GetBoundsRect(), (TRect { 2, 0, 30002, 30000 }));
    s.c()->SetWindowOrg({ 0, 0 });

    s.c()->SaveClipRegion();
    s.c()->SetClipRegion(std::make_unique<TcxRegion>(1, 0, 3, 1), roSet);
    // The added region overlaps the first one, so together they clip to pixels 1 to 4. The next
    // two checks rely on that.
    s.c()->SetClipRegion(std::make_unique<TcxRegion>(2, 0, 5, 1), roAdd);
    EXPECT_TRUE(s.c()->RectFullyVisible({ 1, 0, 5, 1 }));
    EXPECT_FALSE(s.c()->RectFullyVisible({ 0, 0, 5, 1 }));
    s.c()->FillRect(TRect { 0, 0, 6, 1 }, vcl::clRed);
    // Excluding pixel 3 keeps the red painted there, so the blue fill leaves the row reading
    // .bbrb.
    s.c()->ExcludeClipRect({ 3, 0, 4, 1 });
    s.c()->FillRect(TRect { 0, 0, 6, 1 }, vcl::clBlue);
    EXPECT_EQ(s.Art(), Rows({ ".bbrb." }));
    s.c()->RestoreClipRegion();
    s.c()->RestoreClipRegion(); // empty stack: nothing
    EXPECT_EQ(s.c()->SavedClipRegionCount(), 0);
    // Once the saved region is restored, the whole row is drawable again.
    s.c()->FillRect(TRect { 0, 0, 6, 1 }, vcl::clRed);
    EXPECT_EQ(s.Art(), Rows({ "rrrrrr" }));
}

TEST(Canvas, SavedStatesComeBackAndAreNotLeaked)
{
    Sheet s(2, 1);
    s.c()->Brush()->SetColor(vcl::clRed);
    s.c()->Font()->SetColor(vcl::clBlue);
    s.c()->SaveState();
    s.c()->SaveState(); // left on the stack: freed with the canvas
    s.c()->Brush()->SetColor(vcl::clBlue);
    s.c()->Font()->SetColor(vcl::clRed);
    s.c()->RestoreState();
    EXPECT_EQ(s.c()->Brush()->Color(), vcl::clRed);
    EXPECT_EQ(s.c()->Font()->Color(), vcl::clBlue);
    // Two states were saved and one was restored, so one is still on the stack.
    EXPECT_EQ(s.c()->SavedStateCount(), 1);
    s.c()->FillRect(TRect { 0, 0, 2, 1 }, vcl::clDefault);
    EXPECT_EQ(s.Art(), Rows({ "rr" }));
}

TEST(Region, CombineWithItselfAndRoundedCorners)
{
    auto region = std::make_unique<TcxRegion>(0, 0, 4, 4);
    region->Combine(region.get(), roAdd); // must not free itself
    EXPECT_EQ(region->GetBoundsRect(), (TRect { 0, 0, 4, 4 }));
    auto other = new TcxRegion(2, 2, 6, 6);
    // The intersection of 0..4 with 2..6 leaves 2..4 on both axes.
    region->Combine(other, roIntersect); // consumed
    EXPECT_EQ(region->GetBoundsRect(), (TRect { 2, 2, 4, 4 }));
    region->Combine(std::make_unique<TcxRegion>(3, 3, 4, 4), roSubtract);
    // Subtracting 3..4 removes the single pixel (3, 3), while (2, 3) stays inside.
    EXPECT_FALSE(region->PtInRegion(3, 3));
    EXPECT_TRUE(region->PtInRegion({ 2, 3 }));
    TcxRegion set;
    EXPECT_TRUE(set.GetIsEmpty());
    EXPECT_EQ(set.GetBoundsRect(), cxNullRect);
    EXPECT_TRUE(set.IsEqual(TcxRegion(5, 5, 5, 5).Handle())); // two empty regions are equal
    EXPECT_FALSE(set.IsEqual(static_cast<const TcxRegion*>(nullptr)));
    // With false the passed region is not taken over. region is still compared on the next line.
    set.Combine(region.get(), roSet, false);
    EXPECT_TRUE(set.IsEqual(region.get()));
    // The rounded corners pull the reported bounds in, so they start at 1, 1 rather than 0, 0.
    TcxRegion rounded(TRect { 0, 0, 10, 10 }, 3, 3);
    EXPECT_EQ(rounded.GetBoundsRect().left, 1);
    EXPECT_EQ(rounded.GetBoundsRect().top, 1);
}

TEST(Canvas, RotateAndFlipBitmaps)
{
    auto b = MakeOwned<vcl::TBitmap>();
    b->SetSize(3, 2);
    // a b c / d e f as pixel values 1..6
    for (int i = 0; i < 6; ++i)
        b->ScanLine(i / 3)[i % 3] = static_cast<uint32_t>(i + 1);
    // Reads the low byte of each pixel as a digit and ends each row with a slash, so the starting
    // 3 x 2 bitmap reads 123/456/.
    auto grid = [&] {
        std::string s;
        for (int y = 0; y < b->Height(); ++y) {
            for (int x = 0; x < b->Width(); ++x)
                s += static_cast<char>('0' + (b->ScanLine(y)[x] & 0xFF));
            s += '/';
        }
        return s;
    };
    // The width and height swap, and the old right column 3, 6 becomes the top row.
    TcxCanvas::RotateBitmap(b.get(), raPlus90);
    EXPECT_EQ(b->Width(), 2);
    EXPECT_EQ(b->Height(), 3);
    EXPECT_EQ(grid(), "36/25/14/"); // counter-clockwise
    TcxCanvas::RotateBitmap(b.get(), raMinus90);
    EXPECT_EQ(grid(), "123/456/");
    TcxCanvas::RotateBitmap(b.get(), ra180);
    EXPECT_EQ(grid(), "654/321/");
    // ra0 with the flip flag true mirrors each row without rotating.
    TcxCanvas::RotateBitmap(b.get(), ra0, true);
    EXPECT_EQ(grid(), "321/654/");
    TcxCanvas::FlipHorizontally(b.get());
    EXPECT_EQ(grid(), "123/456/");
    TcxCanvas::RotateBitmap(b.get(), raPlus90, true); // transposed
    EXPECT_EQ(grid(), "14/25/36/");
}

TEST(Canvas, PieByAngles)
{
    Sheet full(9, 9), none(9, 9), half(9, 9);
    for (Sheet* s : { &full, &none, &half }) {
        s->c()->Brush()->SetColor(vcl::clRed);
        s->c()->Pen()->SetColor(vcl::clRed);
    }
    full.c()->Pie(TRect { 0, 0, 9, 9 }, 0, 360);
    // A start angle of 90 with an end of 0 draws nothing at all, so the art matches an untouched 9
    // x 9 sheet.
    none.c()->Pie(TRect { 0, 0, 9, 9 }, 90, 0);
    half.c()->Pie(TRect { 0, 0, 9, 9 }, 0, 180); // the upper half
    EXPECT_EQ(full.At(4, 1), kRed);
    EXPECT_EQ(full.At(4, 7), kRed);
    EXPECT_EQ(none.Art(), Sheet(9, 9).Art());
    EXPECT_EQ(half.At(4, 1), kRed);
    EXPECT_EQ(half.At(4, 7), kWhite);
}

TEST(Canvas, DisabledTextLeavesAHighlightCopyBelowRight)
{
    win::ResetEnvironment();
    Sheet s(40, 20);
    s.c()->FillRect(TRect { 0, 0, 40, 20 }, vcl::clBlue); // neither highlight nor shadow
    s.c()->Font()->SetName("Liberation Sans");
    s.c()->Font()->SetHeight(-11);
    s.c()->DrawTexT("I", TRect { 2, 2, 38, 18 }, CXTO_LEFT | CXTO_TOP | CXTO_SINGLELINE, false);
    // A scanline pixel keeps red at bit 16 while a COLORREF keeps red in its low byte. The lambda
    // therefore compares crossed channels and allows a difference below 8 in each.
    auto near = [](uint32_t p, win::COLORREF c) {
        const int d[3] = { int((p >> 16) & 0xFF) - int(c & 0xFF), int((p >> 8) & 0xFF) - int((c >> 8) & 0xFF),
            int(p & 0xFF) - int((c >> 16) & 0xFF) };
        return std::abs(d[0]) < 8 && std::abs(d[1]) < 8 && std::abs(d[2]) < 8;
    };
    const win::COLORREF shadow = vcl::ColorToRGB(vcl::clBtnShadow);
    const win::COLORREF highlight = vcl::ColorToRGB(vcl::clBtnHighlight);
    int shadowPixels = 0, highlightPixels = 0, shadowLeftOfHighlight = 0;
    // Both loops stop one short of the edge, so the pixel at (x + 1, y + 1) always lies inside the
    // 40 x 20 sheet.
    for (int y = 0; y + 1 < 20; ++y)
        for (int x = 0; x + 1 < 40; ++x) {
            shadowPixels += near(s.At(x, y), shadow);
            if (near(s.At(x + 1, y + 1), highlight)) {
                ++highlightPixels;
                shadowLeftOfHighlight += near(s.At(x, y), shadow);
            }
        }
    EXPECT_GT(shadowPixels, 4) << s.Art();
    EXPECT_GT(highlightPixels, 0) << s.Art();
    EXPECT_EQ(shadowLeftOfHighlight, highlightPixels) << s.Art(); // the highlight is the text moved by (1, 1)
}

} // namespace

namespace {

// Any image list draws through the canvas: the framework's own as well as the library's.
TEST(Canvas, DrawImageTakesAnyImageList)
{
    auto cell = vcl::MakeOwned<vcl::TBitmap>();
    cell->SetPixelFormat(vcl::pf32bit);
    cell->SetSize(16, 16);
    cell->Canvas()->Brush()->SetColor(0x0000FF);
    cell->Canvas()->FillRect({ 0, 0, 16, 16 });
    // One image list comes from the framework and one from the library, both holding the same
    // solid 16 x 16 cell.
    auto plain = vcl::MakeOwned<vcl::TImageList>(nullptr);
    plain->Add(cell.get(), nullptr);
    auto own = vcl::MakeOwned<TcxImageList>(nullptr);
    own->Add(cell.get(), nullptr);
    auto target = vcl::MakeOwned<vcl::TBitmap>();
    target->SetPixelFormat(vcl::pf32bit);
    target->SetSize(40, 20);
    TcxCanvas canvas(target->Canvas());
    canvas.DrawImage(plain.get(), 0, 0, 0);
    canvas.DrawImage(own.get(), 20, 0, 0);
    canvas.DrawImage(plain.get(), 0, 0, 5); // a bad index draws nothing
    // The cell was filled with COLORREF 0x0000FF, which reads back as 0xFF0000 in a 32-bit
    // scanline.
    EXPECT_EQ(target->ScanLine(8)[8] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(target->ScanLine(8)[28] & 0xFFFFFF, 0xFF0000u);
}

} // namespace
