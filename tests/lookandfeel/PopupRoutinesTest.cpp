/*
 * Tests the drop-down helper routines. They cover which corner gets the size grip for a given
 * position of the drop-down against its owner, and the hit-test code for that corner. They also
 * check the height of the non-client strip taken from system metrics, the grip drawn mirrored into
 * each corner, and the close button in its looks. The environment is reset before and after each
 * test, so the system metrics set here do not leak into other tests.
 */
#include "lookandfeel/dxCommon.h"

#include "tests/platform/gdi/GdiFixture.h"
#include "tests/support/golden/Golden.h"

#include "platform/base/Environment.h"
#include "platform/base/SysColors.h"
#include "platform/base/SystemMetrics.h"

#include <gtest/gtest.h>

using namespace lookandfeel;

namespace {

class PopupRoutines : public ::testing::Test {
protected:
    void SetUp() override { win::ResetEnvironment(); }
    void TearDown() override { win::ResetEnvironment(); }
};

// The owner sits at (100, 100) to (200, 120); each case places the drop-down on a different side
// of it and gives the corner and hit-test code expected for that placement.
TEST_F(PopupRoutines, GripCornerPointsAwayFromTheOwner)
{
    const win::RECT owner { 100, 100, 200, 120 };
    struct Case {
        win::RECT dropDown;
        TdxCorner corner;
        int hitTest;
    } cases[] = {
        { { 200, 120, 300, 200 }, coTopLeft, 13 }, // right of and below the owner
        { { 0, 0, 100, 100 }, coBottomRight, 17 }, // left of and above it
        { { 100, 120, 300, 200 }, coTopRight, 14 }, // below, overlapping horizontally
        { { 250, 0, 300, 100 }, coBottomLeft, 16 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetCornerForRects(c.dropDown, owner), c.corner);
        EXPECT_EQ(GetHitTestByCorner(c.corner), c.hitTest);
    }
}

// The expected strip height follows SM_CYSIZE once it exceeds the scroll bar height: 20 with 18,
// and 26 with 25.
TEST_F(PopupRoutines, StripHeightFollowsTheLargerOfScrollBarAndCaptionButton)
{
    win::SetSystemMetric(win::SM_CYHSCROLL, 17);
    win::SetSystemMetric(win::SM_CYSIZE, 18);
    EXPECT_EQ(dxDropDownNCHeight(), 20);
    win::SetSystemMetric(win::SM_CYSIZE, 25);
    EXPECT_EQ(dxDropDownNCHeight(), 26);
}

// DrawSizeGrip shrinks the rect to one grip square, SM_CXVSCROLL by SM_CYHSCROLL, and draws it in
// the named corner of the larger rect.
TEST_F(PopupRoutines, GripIsMirroredIntoEachCorner)
{
    const int w = win::GetSystemMetrics(win::SM_CXVSCROLL);
    const int h = win::GetSystemMetrics(win::SM_CYHSCROLL);
    gditest::Canvas c(2 * w + 10, 2 * h + 10);
    const TdxCorner corners[] = { coTopLeft, coTopRight, coBottomLeft, coBottomRight };
    for (TdxCorner corner : corners) {
        win::RECT r { 0, 0, 2 * w + 10, 2 * h + 10 };
        DrawSizeGrip(c.dc, r, corner);
        EXPECT_EQ(r.right - r.left, w);
        EXPECT_EQ(r.bottom - r.top, h);
    }
    const int W = c.Pixels().Width(), H = c.Pixels().Height();
    // Each grip must be the bottom-right grip reflected: left-right for bottom-left, top-bottom
    // for top-right, and both ways for top-left.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t br = c.At(W - w + x, H - h + y);
            EXPECT_EQ(c.At(w - 1 - x, H - h + y), br) << x << "," << y; // bottom-left: left-right mirror
            EXPECT_EQ(c.At(W - w + x, h - 1 - y), br) << x << "," << y; // top-right: top-bottom mirror
            EXPECT_EQ(c.At(w - 1 - x, h - 1 - y), br) << x << "," << y;
        }
    // The two face-coloured strips lie along the corner's sides.
    const win::COLORREF face = win::GetSysColor(win::COLOR_BTNFACE);
    EXPECT_EQ(gdi::ColorFromPixel(c.Pixels().At(W - 1, H - h)), face);
    EXPECT_EQ(gdi::ColorFromPixel(c.Pixels().At(W - w, H - 1)), face);
    // The canvas starts white, and the grips fill only their squares.
    EXPECT_EQ(c.At(W / 2, H / 2), 0xFFFFFFu); // nothing outside the squares
    EXPECT_GOLDEN(c.Pixels(), "lookandfeel/size-grips");
}

// Four close buttons side by side, with and without an edge, each released and pressed.
TEST_F(PopupRoutines, CloseButtonsInTheirLooks)
{
    const int w = win::GetSystemMetrics(win::SM_CXSIZE);
    gditest::Canvas c(4 * (w + 4), w + 8);
    int x = 0;
    for (bool edge : { true, false })
        for (bool pressed : { false, true }) {
            win::RECT r { x, 0, x + w + 4, w + 8 };
            DrawCloseButton(c.dc, r, edge, pressed, coBottomRight);
            // Drawing moves the rect's left side in by 2, to the inside of the button's frame.
            EXPECT_EQ(r.left, x + 2); // the inside of the button's frame
            // Inside the frames only the face and the cross: no line of the glyph's own frame.
            const win::COLORREF face = win::GetSysColor(win::COLOR_BTNFACE) & 0xFFFFFF;
            for (int px = r.left + 1; px < r.right - 1; ++px)
                EXPECT_EQ(gdi::ColorFromPixel(c.Pixels().At(px, r.top + 1)), face) << px;
            x += w + 4;
        }
    EXPECT_GOLDEN(c.Pixels(), "lookandfeel/close-buttons");
}

} // namespace
