/*
 * Checks device-context state on canvases and on a DC made over a shared surface. It covers the
 * SaveDC/RestoreDC stack and what a restore reselects, device capabilities and the screen depth
 * setting, and how window and viewport origins move drawing. It also covers clipping set in device
 * or in logical units, and the text defaults. Results are read back as pixels, clip boxes and
 * region hit tests.
 */
#include "GdiFixture.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Regions.h"
#include "platform/base/Monitors.h"

using namespace win;
using gditest::Canvas;

namespace {

HBRUSH Black()
{
    return HBRUSH(GetStockObject(BLACK_BRUSH));
}

// SaveDC numbers levels from 1, and restoring to a level drops it along with every later one. So
// after going back to level 1, neither 1 nor 0 can be restored, and the window origin set after
// the first save reads (0, 0) again.
TEST(DeviceContexts, SaveAndRestoreLevels)
{
    Canvas c(4, 4);
    SetTextColor(c.dc, RGB(1, 1, 1));
    const int first = SaveDC(c.dc);
    EXPECT_EQ(first, 1);
    SetTextColor(c.dc, RGB(2, 2, 2));
    SetWindowOrgEx(c.dc, 5, 5, nullptr);
    EXPECT_EQ(SaveDC(c.dc), 2);
    SetTextColor(c.dc, RGB(3, 3, 3));
    EXPECT_TRUE(RestoreDC(c.dc, -1)); // back to level 2's state
    EXPECT_EQ(GetTextColor(c.dc), RGB(2, 2, 2));
    EXPECT_TRUE(RestoreDC(c.dc, first));
    EXPECT_EQ(GetTextColor(c.dc), RGB(1, 1, 1));
    POINT org;
    GetWindowOrgEx(c.dc, &org);
    EXPECT_EQ(org, (POINT { 0, 0 }));
    EXPECT_FALSE(RestoreDC(c.dc, 1)); // already popped
    EXPECT_FALSE(RestoreDC(c.dc, 0));
}

TEST(DeviceContexts, RestoreReselectsObjectsAndBitmap)
{
    Canvas c(3, 3);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    const int level = SaveDC(c.dc);
    SelectObject(c.dc, red);
    HBITMAP other = CreateBitmap(2, 2, 1, 32, nullptr);
    SelectObject(c.dc, other);
    EXPECT_EQ(GetDeviceCaps(c.dc, HORZRES), 2);
    // The restore brings back the canvas's 3x3 bitmap and the stock black pen. Both created
    // objects are then out of the DC, and each deletion succeeds.
    RestoreDC(c.dc, level);
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_BITMAP), HGDIOBJ(c.bitmap));
    EXPECT_EQ(GetDeviceCaps(c.dc, HORZRES), 3);
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_TRUE(DeleteObject(other));
}

TEST(DeviceContexts, DeviceCaps)
{
    Canvas c(7, 5);
    EXPECT_EQ(GetDeviceCaps(c.dc, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(c.dc, PLANES), 1);
    EXPECT_EQ(GetDeviceCaps(c.dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(c.dc, LOGPIXELSY), 96);
    HDC mono = CreateCompatibleDC({});
    EXPECT_EQ(GetDeviceCaps(mono, BITSPIXEL), 1); // a new memory DC holds a 1x1 monochrome bitmap
    EXPECT_EQ(GetDeviceCaps(mono, NUMCOLORS), 2);
    EXPECT_EQ(GetObjectType(mono), OBJ_MEMDC);
    // A test chooses a 256-colour screen; monochrome DCs keep their one bit.
    SetScreenBitsPerPixel(8);
    EXPECT_EQ(GetDeviceCaps(c.dc, BITSPIXEL), 8);
    EXPECT_EQ(GetDeviceCaps(c.dc, NUMCOLORS), 256);
    EXPECT_EQ(GetDeviceCaps(mono, BITSPIXEL), 1);
    SetScreenBitsPerPixel(32);
    EXPECT_EQ(GetDeviceCaps(c.dc, NUMCOLORS), -1);
    DeleteDC(mono);
}

TEST(DeviceContexts, OriginsMoveDrawing)
{
    struct Case {
        POINT window, viewport;
        RECT rect;
        int x, y; // where the rectangle's top-left lands
    };
    // Device point = logical point - window origin + viewport origin. In the last case, 2 + 1 + 1
    // = 4 and 3 + 1 + 0 = 4.
    const Case cases[] = {
        { { 0, 0 }, { 0, 0 }, { 2, 3, 4, 5 }, 2, 3 },
        { { 2, 1 }, { 0, 0 }, { 2, 3, 4, 5 }, 0, 2 },
        { { 0, 0 }, { 3, 3 }, { 2, 3, 4, 5 }, 5, 6 },
        { { -1, -1 }, { 1, 0 }, { 2, 3, 4, 5 }, 4, 4 },
    };
    for (const Case& k : cases) {
        Canvas c(10, 10);
        SetWindowOrgEx(c.dc, k.window.x, k.window.y, nullptr);
        SetViewportOrgEx(c.dc, k.viewport.x, k.viewport.y, nullptr);
        FillRect(c.dc, &k.rect, Black());
        // The 2x2 rectangle fills k.x..k.x+1; the pixels two to the right, two below and one to
        // the left stay white.
        EXPECT_EQ(c.At(k.x, k.y), 0u);
        EXPECT_EQ(c.At(k.x + 1, k.y + 1), 0u);
        EXPECT_EQ(c.At(k.x + 2, k.y), 0xFFFFFFu);
        EXPECT_EQ(c.At(k.x, k.y + 2), 0xFFFFFFu);
        EXPECT_EQ(c.At(k.x - 1, k.y), 0xFFFFFFu);
    }
}

TEST(DeviceContexts, ClipRegionIsInDeviceUnitsIntersectClipRectInLogical)
{
    Canvas c(10, 10);
    SetWindowOrgEx(c.dc, 2, 0, nullptr); // logical x = device x + 2
    HRGN r = CreateRectRgn(0, 0, 3, 10); // device columns 0..2
    EXPECT_EQ(SelectClipRgn(c.dc, r), SIMPLEREGION);
    DeleteObject(r); // the DC keeps its own copy
    RECT all { -10, -10, 20, 20 };
    FillRect(c.dc, &all, Black());
    EXPECT_EQ(c.Art().substr(0, 11), "###.......\n");
    RECT box;
    EXPECT_EQ(GetClipBox(c.dc, &box), SIMPLEREGION);
    // The clip box comes back in logical units: device columns 0..3 plus the origin's 2.
    EXPECT_EQ(box, (RECT { 2, 0, 5, 10 })); // logical

    Canvas d(10, 10);
    SetWindowOrgEx(d.dc, 2, 0, nullptr);
    IntersectClipRect(d.dc, 2, 0, 5, 10); // logical 2..4 = device 0..2
    ExcludeClipRect(d.dc, 3, 0, 4, 10); // logical 3 = device 1
    FillRect(d.dc, &all, Black());
    EXPECT_EQ(d.Art().substr(0, 11), "#.#.......\n");
    HRGN got = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn answers 1 and gives a region in device units, so device column 1, which was
    // excluded, tests false. With no clip region selected it answers 0.
    EXPECT_EQ(GetClipRgn(d.dc, got), 1);
    EXPECT_TRUE(PtInRegion(got, 0, 0));
    EXPECT_FALSE(PtInRegion(got, 1, 0));
    SelectClipRgn(d.dc, {});
    EXPECT_EQ(GetClipRgn(d.dc, got), 0);
    DeleteObject(got);
}

TEST(DeviceContexts, SurfaceDcDrawsAtItsOriginInsideItsVisibleRegion)
{
    // What the window system does for a child window at (4,2) whose right part is covered.
    auto surface = std::make_shared<gdi::Surface>(12, 6);
    surface->Fill(0x00FFFFFF);
    gdi::Region visible(RECT { 4, 2, 8, 6 });
    HDC dc = gdi::DeviceContext::CreateOnSurface(surface, { 4, 2 }, visible);
    ASSERT_TRUE(dc);
    POINT org;
    GetDCOrgEx(dc, &org);
    EXPECT_EQ(org, (POINT { 4, 2 }));
    EXPECT_EQ(GetObjectType(dc), OBJ_DC);
    RECT rc { 0, 0, 6, 1 };
    // Logical 0..6 on row 0 lands at surface 4..10 on row 2 and is cut to the visible 4..8.
    FillRect(dc, &rc, Black());
    for (int x = 0; x < 12; ++x)
        EXPECT_EQ(surface->At(x, 2) & 0xFFFFFF, (x >= 4 && x < 8) ? 0u : 0xFFFFFFu) << x;
    RECT box;
    GetClipBox(dc, &box);
    EXPECT_EQ(box, (RECT { 0, 0, 4, 4 }));
    EXPECT_TRUE(PtVisible(dc, 3, 3));
    // Logical (4, 0) is surface (8, 2), just past the visible part.
    EXPECT_FALSE(PtVisible(dc, 4, 0));
    RECT hidden { 4, 0, 8, 4 };
    EXPECT_FALSE(RectVisible(dc, &hidden));
    // The window moves; the DC follows.
    gdi::DeviceContext::Find(dc)->SetGeometry({ 0, 0 }, gdi::Region(RECT { 0, 0, 12, 6 }));
    RECT dot { 0, 5, 1, 6 };
    FillRect(dc, &dot, Black());
    EXPECT_EQ(surface->At(0, 5) & 0xFFFFFF, 0u);
    DeleteDC(dc);
}

TEST(DeviceContexts, TextStateForTheTextEngine)
{
    Canvas c(1, 1);
    EXPECT_EQ(GetBkMode(c.dc), OPAQUE);
    EXPECT_EQ(SetBkMode(c.dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(GetBkColor(c.dc), RGB(255, 255, 255));
    EXPECT_EQ(GetTextColor(c.dc), RGB(0, 0, 0));
    EXPECT_EQ(SetTextAlign(c.dc, TA_BASELINE | TA_CENTER), TA_TOP | TA_LEFT);
    EXPECT_EQ(GetTextAlign(c.dc), TA_BASELINE | TA_CENTER);
    EXPECT_EQ(SetTextCharacterExtra(c.dc, 2), 0);
    EXPECT_EQ(GetTextCharacterExtra(c.dc), 2);
    // An unknown background mode answers 0.
    EXPECT_EQ(SetBkMode(c.dc, 7), 0);
}

} // namespace
