/*
 * Draws bar item arrows into a 16 by 22, 32-bit memory bitmap and reads pixels back. This checks
 * the arrow size rules, the colours for the enabled, selected and disabled states, the engraved
 * highlight of disabled arrows and its absence in flat looks. The fixture resets the environment
 * around each test, so system colours set by one test do not reach the next. Clear paints the
 * bitmap white before each drawing, so any untouched pixel reads as white.
 */
#include "bars/BarArrows.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/GdiObject.h"
#include "platform/base/Environment.h"
#include "platform/base/SysColors.h"

#include <gtest/gtest.h>

namespace {

using namespace bars;

class ArrowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::ResetEnvironment();
        dc_ = win::CreateCompatibleDC(nullptr);
        bmp_ = win::CreateBitmap(16, 22, 1, 32, nullptr);
        // The previously selected object is kept so TearDown can select it back before deleting
        // the bitmap and the DC.
        old_ = win::SelectObject(dc_, bmp_);
    }
    void TearDown() override
    {
        win::SelectObject(dc_, old_);
        win::DeleteObject(bmp_);
        win::DeleteDC(dc_);
        win::ResetEnvironment();
    }
    void Clear()
    {
        const win::RECT all { 0, 0, 16, 22 };
        win::FillRect(dc_, &all, win::HBRUSH(win::GetStockObject(win::WHITE_BRUSH)));
    }
    win::COLORREF At(int x, int y) { return win::GetPixel(dc_, x, y); }
    win::HDC dc_;
    win::HBITMAP bmp_;
    win::HGDIOBJ old_;
};

TEST_F(ArrowsTest, SizesFromTheRectangle)
{
    EXPECT_EQ(ItemArrowSize({ 0, 0, 16, 22 }, atDown), 3);
    EXPECT_EQ(ItemArrowSize({ 0, 0, 17, 22 }, atDown), 5) << "E = 9 is odd";
    EXPECT_EQ(ItemArrowSize({ 0, 0, 4, 4 }, atDown), 3) << "at least 3";
    EXPECT_EQ(ItemArrowSize({ 0, 0, 16, 22 }, atRight), 7);
}

TEST_F(ArrowsTest, DownArrowColoursAndEngraving)
{
    const int indices[] = { win::COLOR_BTNTEXT, win::COLOR_BTNSHADOW, win::COLOR_BTNHIGHLIGHT,
        win::COLOR_BTNFACE, win::COLOR_HIGHLIGHTTEXT };
    const win::COLORREF colours[] = { win::RGB(1, 1, 1), win::RGB(128, 128, 128), win::RGB(250, 250, 250),
        win::RGB(192, 192, 192), win::RGB(0, 0, 200) };
    // Each system colour gets a distinct value, so every pixel can be traced to the colour that
    // painted it.
    win::SetSysColors(5, indices, colours);

    // 16 x 22, 3 rows: corners (5, 9), (9, 9), (7, 11).
    Clear();
    // The three flags are enabled, selected and flat, as the later cases show by turning each one.
    DrawItemArrow(dc_, { 0, 0, 16, 22 }, atDown, true, false, false);
    EXPECT_EQ(At(5, 9), colours[0]);
    EXPECT_EQ(At(9, 9), colours[0]);
    EXPECT_EQ(At(7, 11), colours[0]);
    // The pixel left of the top row and the one below the tip stay white, bounding the triangle.
    EXPECT_EQ(At(4, 9), win::RGB(255, 255, 255));
    EXPECT_EQ(At(7, 12), win::RGB(255, 255, 255));

    Clear();
    DrawItemArrow(dc_, { 0, 0, 16, 22 }, atDown, true, true, false);
    EXPECT_EQ(At(7, 10), colours[4]) << "selected: highlight text";

    Clear();
    DrawItemArrow(dc_, { 0, 0, 16, 22 }, atDown, false, false, false);
    // The highlight copy sits one pixel right and down of the arrow, with the shadow arrow over
    // it. For example, (7,10) lies in both copies yet reads shadow, while (8,12) below the tip and
    // (10,10) past the top row show the highlight.
    EXPECT_EQ(At(7, 10), colours[1]) << "disabled: shadow";
    EXPECT_EQ(At(8, 12), colours[2]) << "the engraved highlight";
    EXPECT_EQ(At(10, 10), colours[2]);
    EXPECT_EQ(At(11, 9), win::RGB(255, 255, 255)) << "a line leaves out its end point";

    Clear();
    DrawItemArrow(dc_, { 0, 0, 16, 22 }, atDown, false, false, true);
    EXPECT_EQ(At(8, 12), win::RGB(255, 255, 255)) << "flat looks are not engraved";

    // High contrast white: a selected arrow takes the button face.
    const int face[] = { win::COLOR_BTNFACE };
    const win::COLORREF white[] = { win::RGB(255, 255, 255) };
    win::SetSysColors(1, face, white);
    Clear();
    DrawItemArrow(dc_, { 0, 0, 16, 22 }, atDown, true, true, false);
    EXPECT_EQ(At(7, 10), white[0]);
}

} // namespace
