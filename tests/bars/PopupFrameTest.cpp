/*
 * Tests the popup-frame helpers on their own: which corner of a popup faces its owner, the code
 * each corner answers for hit tests, the height of the bottom strip, and how the size grip, the
 * close button and the non-client frame are drawn. Each test works on a memory DC or a bare popup
 * window and checks rectangles and pixels after the call.
 */
#include "bars/BarGlobals.h"
#include "bars/dxBarCommon.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/GdiObject.h"
#include "platform/win/DefWindowProc.h"
#include "platform/base/Environment.h"
#include "platform/win/Paint.h"
#include "platform/base/Rects.h"
#include "platform/base/SysColors.h"
#include "platform/base/SystemMetrics.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"
#include "platform/win/WindowSystemInit.h"

#include <gtest/gtest.h>

namespace {

using namespace bars;
using namespace lookandfeel;

// SetUp and TearDown both reset the environment and window system, so the system metrics and
// colours that single tests change do not leak into later tests.
class PopupFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        win::InitWindowSystem();
    }
    void TearDown() override
    {
        win::ResetWindowSystem();
        win::ResetEnvironment();
    }
};

TEST_F(PopupFrameTest, CornerHitTestAndStripHeight)
{
    const win::RECT owner { 100, 100, 200, 120 };
    // The answer is the popup's corner that faces the owner: a popup lying right of and below the
    // owner faces it with its top-left corner.
    EXPECT_EQ(GetCornerForRects({ 200, 120, 300, 220 }, owner), coTopLeft) << "right of and below";
    EXPECT_EQ(GetCornerForRects({ 0, 0, 99, 99 }, owner), coBottomRight) << "left of and above";
    EXPECT_EQ(GetCornerForRects({ 100, 120, 300, 220 }, owner), coTopRight);
    EXPECT_EQ(GetCornerForRects({ 200, 0, 300, 100 }, owner), coBottomLeft);
    // Each corner maps to its own fixed hit-test code, checked in the order top-left, top-right,
    // bottom-left, bottom-right.
    const int codes[] = { GetHitTestByCorner(coTopLeft), GetHitTestByCorner(coTopRight),
        GetHitTestByCorner(coBottomLeft), GetHitTestByCorner(coBottomRight) };
    EXPECT_EQ(codes[0], 13);
    EXPECT_EQ(codes[1], 14);
    EXPECT_EQ(codes[2], 16);
    EXPECT_EQ(codes[3], 17);

    // In both cases the height is the larger of these two metrics plus one: max(16, 18) + 1 = 19,
    // then max(16, 24) + 1 = 25.
    win::SetSystemMetric(win::SM_CYHSCROLL, 16);
    win::SetSystemMetric(win::SM_CYSIZE, 18);
    EXPECT_EQ(dxDropDownNCHeight(), 19);
    win::SetSystemMetric(win::SM_CYSIZE, 24);
    EXPECT_EQ(dxDropDownNCHeight(), 25) << "a larger caption button wins";
}

TEST_F(PopupFrameTest, SizeGripTakesTheCornerSquareAndPointsIntoIt)
{
    win::HDC dc = win::CreateCompatibleDC(nullptr);
    win::HBITMAP bmp = win::CreateBitmap(60, 60, 1, 32, nullptr);
    win::HGDIOBJ old = win::SelectObject(dc, bmp);
    // DrawSizeGrip shrinks the rectangle it is given to the corner square, sized by the scroll-bar
    // metrics, so on a 60-pixel square r.left becomes 60 - w.
    const int w = win::GetSystemMetrics(win::SM_CXVSCROLL);
    const int h = win::GetSystemMetrics(win::SM_CYHSCROLL);
    win::RECT r { 0, 0, 60, 60 };
    DrawSizeGrip(dc, r, coBottomRight);
    EXPECT_EQ(r.left, 60 - w);
    EXPECT_EQ(r.top, 60 - h);
    // The grip's ridges meet the corner: the bottom-right grip of the system image and the
    // mirrored top-left one look the same from their corners.
    win::RECT tl { 0, 0, 60, 60 };
    DrawSizeGrip(dc, tl, coTopLeft);
    EXPECT_EQ(tl.right, w);
    EXPECT_EQ(tl.bottom, h);
    // Pixel (i, j) counted from the top-left grip's corner is compared with pixel (i, j) counted
    // inward from the bottom-right corner, mirrored on both axes; starting at 2 skips the strips.
    for (int i = 2; i < w; ++i)
        for (int j = 2; j < h; ++j)
            EXPECT_EQ(win::GetPixel(dc, tl.left + i, tl.top + j),
                win::GetPixel(dc, r.right - 1 - i, r.bottom - 1 - j))
                << i << "," << j;
    EXPECT_EQ(win::GetPixel(dc, 0, 0), win::GetSysColor(win::COLOR_BTNFACE)) << "the 2-pixel strips";
    win::SelectObject(dc, old);
    win::DeleteObject(bmp);
    win::DeleteDC(dc);
}

TEST_F(PopupFrameTest, CloseButtonSitsAwayFromTheCornerSide)
{
    win::HDC dc = win::CreateCompatibleDC(nullptr);
    win::HBITMAP bmp = win::CreateBitmap(100, 40, 1, 32, nullptr);
    win::HGDIOBJ old = win::SelectObject(dc, bmp);
    win::SetSystemMetric(win::SM_CXSIZE, 18);
    win::RECT r { 0, 0, 100, 40 };
    DrawCloseButton(dc, r, true, false, false, coTopRight);
    // 18 wide at the left end, 19 high centred: shrunk by 1, 2 and 1, then grown by 1.
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.right, 17);
    // With 40 rows: (40 - 19) / 2 = 10, plus 2, gives a top of 12.
    EXPECT_EQ(r.top, (40 - 19) / 2 + 2);
    win::RECT l { 0, 0, 100, 40 };
    // With the last flag set and a bottom corner, the button moves to the right end, and its top
    // lies one pixel lower.
    DrawCloseButton(dc, l, false, false, true, coBottomLeft);
    EXPECT_EQ(l.right, 99);
    EXPECT_EQ(l.top, (40 - 19) / 2 + 1 + 2) << "one pixel lower for the bottom corners";
    win::SelectObject(dc, old);
    win::DeleteObject(bmp);
    win::DeleteDC(dc);
}

TEST_F(PopupFrameTest, PopupFrameWithoutPanelIsOnlyTheBorder)
{
    win::WNDCLASS wc;
    wc.lpfnWndProc = &win::DefWindowProc;
    wc.lpszClassName = "BarsPopup";
    ASSERT_TRUE(win::RegisterClass(&wc));
    win::HWND wnd = win::CreateWindowEx(0, "BarsPopup", "", win::WS_POPUP | win::WS_BORDER | win::WS_VISIBLE,
        50, 60, 120, 90, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(wnd);
    // The button shadow colour is turned red so that border pixels can be told from everything
    // else, at both far corners of the 120 by 90 window.
    const int shadow[] = { win::COLOR_BTNSHADOW };
    const win::COLORREF red[] = { win::RGB(255, 0, 0) };
    win::SetSysColors(1, shadow, red);

    win::RECT close { 1, 1, 2, 2 }, grip { 1, 1, 2, 2 };
    // With no panel, both rectangles come back emptied even though they were passed in non-empty.
    dxBarPopupNCPaint(wnd, false, true, false, false, close, grip, coBottomRight);
    EXPECT_TRUE(win::IsRectEmpty(&close));
    EXPECT_TRUE(win::IsRectEmpty(&grip));
    win::HDC dc = win::GetWindowDC(wnd);
    EXPECT_EQ(win::GetPixel(dc, 0, 0), red[0]);
    EXPECT_EQ(win::GetPixel(dc, 119, 89), red[0]);

    // With the panel, the rectangles are in screen coordinates: the window sits at 50, 60, so its
    // last row is 60 + 89.
    dxBarPopupNCPaint(wnd, true, true, false, false, close, grip, coBottomRight);
    // The strip lies along the bottom; the grip at the right, the close button at the left.
    EXPECT_EQ(grip.bottom, 60 + 89);
    // The grip extends two pixels past the window's last column.
    EXPECT_EQ(grip.right, 50 + 119 + 2);
    EXPECT_LT(close.right, grip.left);
    EXPECT_GE(close.top, 60 + 89 - dxDropDownNCHeight());
    win::ReleaseDC(wnd, dc);
    win::DestroyWindow(wnd);
}

} // namespace
