/*
 * Checks how the window system paints: which paint messages a window gets and in what order, how
 * invalid areas gather and clear, how children and siblings clip one another, and which pixels end
 * up in the top-level window's surface. The fixture adds three helpers. PaintWith gives a window a
 * handler that fills its client area with one colour. Pixel reads a pixel back from the top-level
 * surface, and Paints counts the recorded WM_PAINT messages for one window. Most tests create
 * windows, call Pump so that queued paints are delivered, and then compare the recorded messages
 * or read pixels. Scrolling, window regions, WM_PRINT and caption repaints on activation are
 * covered the same way.
 */
#include "tests/platform/win/WinTestSupport.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/Surface.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/Input.h"
#include "platform/win/Paint.h"
#include "platform/base/SysColors.h"

using namespace win;
using namespace wintest;

namespace {

// Builds on WindowTest's recorder `rec`: the handlers installed here and the counts read here both
// go through it, so counts cover only what was recorded since the last rec.Clear().
class PaintTest : public WindowTest {
protected:
    // Paints the client area of every window that gets WM_PAINT with its own colour.
    void PaintWith(HWND hwnd, COLORREF colour)
    {
        // The colour is captured by value because the handler outlives this call. Every message
        // other than the two handled here gets nullopt, so the handler takes over painting and
        // nothing else.
        rec.SetHandler(hwnd, [colour](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m == WM_PAINT) {
                PAINTSTRUCT ps;
                // BeginPaint validates the update region. Without the BeginPaint/EndPaint pair the
                // window would stay invalid and the tests that expect one paint would see more.
                HDC dc = BeginPaint(h, &ps);
                RECT r;
                GetClientRect(h, &r);
                HBRUSH b = CreateSolidBrush(colour);
                FillRect(dc, &r, b);
                // A new brush is made and deleted on each paint, so no GDI object outlives the
                // handler.
                DeleteObject(b);
                EndPaint(h, &ps);
                return 0;
            }
            // Reporting the background as erased stops any default erase from drawing over the
            // fill.
            if (m == WM_ERASEBKGND)
                return 1;
            return std::nullopt;
        });
    }
    COLORREF Pixel(HWND top, int x, int y)
    {
        auto s = GetTopLevelPixels(top);
        // The top byte is masked off so the value compares equal to RGB(...). With no surface the
        // result is CLR_INVALID, which matches no colour the tests expect.
        return s ? (gdi::ColorFromPixel(s->At(x, y)) & 0xFFFFFF) : CLR_INVALID;
    }
    int Paints(HWND hwnd)
    {
        int n = 0;
        for (const Entry& e : rec.Entries())
            if (e.hwnd == hwnd && e.message == WM_PAINT)
                ++n;
        return n;
    }
};

} // namespace

TEST_F(PaintTest, ShownWindowsGetOnePaintWithEraseAndFrameFirst)
{
    HWND top = Top(0, 0, 100, 100, WS_POPUP | WS_BORDER | WS_VISIBLE);
    Pump();
    // Only the three paint-related messages are kept from the full sequence, so activation and
    // other traffic do not affect the comparison.
    const std::vector<UINT> seq = rec.Messages(top, true);
    std::vector<UINT> paintSeq;
    for (UINT m : seq)
        if (m == WM_PAINT || m == WM_NCPAINT || m == WM_ERASEBKGND)
            paintSeq.push_back(m);
    // Traced: activation draws the frame first (WM_NCPAINT). Then WM_PAINT arrives, and the
    // BeginPaint inside it sends the second WM_NCPAINT and the WM_ERASEBKGND, so both are recorded
    // after WM_PAINT.
    EXPECT_EQ(paintSeq, (std::vector<UINT> { WM_NCPAINT, WM_PAINT, WM_NCPAINT, WM_ERASEBKGND }))
        << "the frame is drawn when the window is activated, and with its first paint";
    rec.Clear();
    Pump();
    // A second pump on an unchanged window must deliver nothing: the first paint left it valid.
    EXPECT_EQ(Paints(top), 0) << "painted once, valid afterwards";
    RECT r;
    EXPECT_FALSE(GetUpdateRect(top, &r, FALSE));
}

TEST_F(PaintTest, InvalidationAccumulatesAndValidationRemoves)
{
    HWND top = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
    Pump();
    RECT a { 10, 10, 20, 20 }, b { 50, 50, 60, 70 };
    InvalidateRect(top, &a, FALSE);
    InvalidateRect(top, &b, TRUE);
    RECT u;
    ASSERT_TRUE(GetUpdateRect(top, &u, FALSE));
    // GetUpdateRect reports the bounding box of the update region: {10,10,20,20} and {50,50,60,70}
    // give {10,10,60,70}.
    EXPECT_EQ(u, (RECT { 10, 10, 60, 70 }));
    ValidateRect(top, &a);
    ASSERT_TRUE(GetUpdateRect(top, &u, FALSE));
    // Once `a` is validated only `b` is left, so the box shrinks to exactly `b`.
    EXPECT_EQ(u, b);
    RECT outside { 200, 200, 300, 300 };
    // A null rectangle validates everything, so the out-of-bounds invalidation after it is the
    // only candidate; it lies wholly outside the 100 x 100 client area and adds nothing.
    ValidateRect(top, nullptr);
    InvalidateRect(top, &outside, FALSE);
    EXPECT_FALSE(GetUpdateRect(top, &u, FALSE)) << "clipped to the client area";

    HRGN rgn = CreateRectRgn(5, 5, 15, 15);
    InvalidateRgn(top, rgn, FALSE);
    HRGN got = CreateRectRgn(0, 0, 0, 0);
    // The update region is empty before this call, so it becomes exactly the single rectangle,
    // which is a SIMPLEREGION equal to `rgn`.
    EXPECT_EQ(GetUpdateRgn(top, got, FALSE), SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(rgn, got));
    DeleteObject(rgn);
    DeleteObject(got);

    rec.Clear();
    UpdateWindow(top);
    // No Pump comes before the count, so the paint must be sent directly during UpdateWindow.
    EXPECT_EQ(Paints(top), 1) << "UpdateWindow paints at once, without the queue";
    EXPECT_FALSE(GetUpdateRect(top, &u, FALSE));
    EXPECT_FALSE(InvalidateRect(HWND(uintptr_t(0x12345)), nullptr, TRUE));
}

TEST_F(PaintTest, ChildrenShareTheInvalidationUnlessClipChildren)
{
    HWND top = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
    HWND child = Child(top, 10, 10, 30, 30);
    Pump();
    rec.Clear();
    InvalidateRect(top, nullptr, TRUE);
    Pump();
    EXPECT_EQ(Paints(top), 1);
    EXPECT_EQ(Paints(child), 1);
    std::vector<HWND> order;
    for (const Entry& e : rec.Entries())
        if (e.message == WM_PAINT)
            order.push_back(e.hwnd);
    // Without WS_CLIPCHILDREN, invalidating the parent invalidates the child too, and the recorded
    // order shows the parent painted first.
    EXPECT_EQ(order, (std::vector<HWND> { top, child })) << "parents paint before their children";

    // With WS_CLIPCHILDREN the parent's invalidation no longer spreads to the child.
    SetWindowLong(top, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN));
    rec.Clear();
    InvalidateRect(top, nullptr, TRUE);
    Pump();
    EXPECT_EQ(Paints(top), 1);
    EXPECT_EQ(Paints(child), 0);
    // RDW_UPDATENOW paints during the call, which is why the count is read without a Pump.
    RedrawWindow(top, nullptr, HRGN(), RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_EQ(Paints(child), 1) << "RDW_ALLCHILDREN reaches them anyway";
}

TEST_F(PaintTest, PixelsLandInTheTopLevelWindowClippedByChildrenAndSiblings)
{
    // Layout in top coordinates: `left` covers x 0..30 over the full height; `over` covers x
    // 20..40, y 10..20 and overlaps `left` at x 20..30. WS_CLIPCHILDREN on top and WS_CLIPSIBLINGS
    // on both children keep each window out of the others' pixels.
    HWND top = Top(0, 0, 60, 40, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
    HWND left = Child(top, 0, 0, 30, 40, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    HWND over = Child(top, 20, 10, 20, 10, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS); // above `left`
    PaintWith(top, RGB(255, 0, 0));
    PaintWith(left, RGB(0, 255, 0));
    PaintWith(over, RGB(0, 0, 255));
    RedrawWindow(top, nullptr, HRGN(), RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_ERASE);
    Pump();
    EXPECT_EQ(Pixel(top, 50, 5), RGB(255, 0, 0));
    EXPECT_EQ(Pixel(top, 5, 5), RGB(0, 255, 0));
    // (25,15) lies inside both children. With WS_CLIPSIBLINGS, `left` may not draw there, so the
    // pixel keeps `over`'s blue.
    EXPECT_EQ(Pixel(top, 25, 15), RGB(0, 0, 255)) << "the sibling above is clipped out of `left`";
    // (35,15) lies in `over` only, and WS_CLIPCHILDREN keeps the parent's red out of it.
    EXPECT_EQ(Pixel(top, 35, 15), RGB(0, 0, 255)) << "and out of the parent";

    // Only the invalid part is painted again.
    PaintWith(top, RGB(9, 9, 9));
    // Traced: x 40..50 is invalidated. (45,5) falls inside it and takes the new colour; (55,5) is
    // outside, keeps the first red, and shows that nothing beyond the invalid part was repainted.
    RECT part { 40, 0, 50, 40 };
    InvalidateRect(top, &part, FALSE);
    Pump();
    EXPECT_EQ(Pixel(top, 45, 5), RGB(9, 9, 9));
    EXPECT_EQ(Pixel(top, 55, 5), RGB(255, 0, 0));
}

TEST_F(PaintTest, ClassBackgroundAndWindowDcFrame)
{
    WNDCLASS wc;
    wc.lpfnWndProc = &Recorder::Proc;
    wc.lpszClassName = "Filled";
    // A system colour index plus one used as a brush, so the erase fills with COLOR_WINDOW.
    wc.hbrBackground = HBRUSH(static_cast<uintptr_t>(COLOR_WINDOW + 1));
    ASSERT_TRUE(RegisterClass(&wc));
    HWND top = CreateWindowEx(WS_EX_CLIENTEDGE, "Filled", "", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, HWND(),
        HMENU(), HINSTANCE(), nullptr);
    Pump();
    EXPECT_EQ(Pixel(top, 20, 15), GetSysColor(COLOR_WINDOW));
    // WS_EX_CLIENTEDGE gives a sunken two-pixel edge: shadow on the top-left corner, highlight on
    // the bottom-right one.
    EXPECT_EQ(Pixel(top, 0, 0), GetSysColor(COLOR_BTNSHADOW)) << "the sunken edge drawn by WM_NCPAINT";
    EXPECT_EQ(Pixel(top, 39, 29), GetSysColor(COLOR_BTNHIGHLIGHT));

    // A window DC writes into the frame; a client DC cannot.
    HDC dc = GetDC(top);
    // The rectangle reaches past the window on every side, so only the DC's own clipping limits
    // what gets filled.
    RECT all { -5, -5, 100, 100 };
    FillRect(dc, &all, SysColorPseudoBrush(COLOR_HIGHLIGHT));
    ReleaseDC(top, dc);
    EXPECT_EQ(Pixel(top, 0, 0), GetSysColor(COLOR_BTNSHADOW));
    // The client DC is clipped to the client area, which starts at (2,2) inside the edge. (2,2)
    // changes colour while (0,0) in the frame keeps its shadow.
    EXPECT_EQ(Pixel(top, 2, 2), GetSysColor(COLOR_HIGHLIGHT));
    dc = GetWindowDC(top);
    FillRect(dc, &all, SysColorPseudoBrush(COLOR_INFOBK));
    ReleaseDC(top, dc);
    EXPECT_EQ(Pixel(top, 0, 0), GetSysColor(COLOR_INFOBK));
    // After ReleaseDC the handle no longer maps to a window.
    EXPECT_EQ(WindowFromDC(dc), HWND()) << "released";
}

// A child may stick out of its parent's client area (a maximized MDI child pushes its frame out
// of the client window): the part outside is not drawn, and the parent's frame there is.
TEST_F(PaintTest, AChildStickingOutOfItsParentLeavesTheParentsFramePainted)
{
    WNDCLASS wc;
    wc.lpfnWndProc = &Recorder::Proc;
    wc.lpszClassName = "FramedClient";
    wc.hbrBackground = HBRUSH(static_cast<uintptr_t>(COLOR_APPWORKSPACE + 1));
    ASSERT_TRUE(RegisterClass(&wc));
    HWND top = Top(0, 0, 80, 60, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
    PaintWith(top, RGB(255, 0, 0));
    // In top coordinates `client` spans 10..70 x 10..50, and its client area spans 12..68 x
    // 12..48. `overhanging` starts at (8,8) and ends at (72,52), so it covers the whole edge.
    HWND client = CreateWindowEx(WS_EX_CLIENTEDGE, "FramedClient", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
        10, 10, 60, 40, top, HMENU(), HINSTANCE(), nullptr);
    // The client area is 56 x 36 inside the 2-pixel edge; the child overhangs it by 4 on each side.
    HWND overhanging = Child(client, -4, -4, 64, 44, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    PaintWith(overhanging, RGB(0, 0, 255));
    // RDW_FRAME makes the frames repaint as well, so the edge pixels checked below are freshly
    // drawn over whatever the child could have put there.
    RedrawWindow(top, nullptr, HRGN(), RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE);
    Pump();
    struct Case {
        const char* where;
        int x, y;
        COLORREF colour;
    };
    // Each point is in top coordinates. The four edge points sit under the overhanging child, yet
    // they must show the edge colours. (12,12) is the first client pixel of `client`, and (5,5)
    // lies outside `client` altogether.
    const Case cases[] = {
        { "outer edge, top left", 10, 10, GetSysColor(COLOR_BTNSHADOW) },
        { "outer edge, bottom right", 69, 49, GetSysColor(COLOR_BTNHIGHLIGHT) },
        { "inner edge, top", 30, 11, GetSysColor(COLOR_3DDKSHADOW) },
        { "inner edge, right", 68, 30, GetSysColor(COLOR_3DLIGHT) },
        { "the child inside the client area", 12, 12, RGB(0, 0, 255) },
        { "the parent beside it", 5, 5, RGB(255, 0, 0) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pixel(top, c.x, c.y), c.colour) << c.where;
}

TEST_F(PaintTest, ScrollWindowExMovesPixelsAndInvalidatesTheExposedStrip)
{
    HWND top = Top(0, 0, 40, 40, WS_POPUP | WS_VISIBLE);
    Pump();
    HDC dc = GetDC(top);
    RECT band { 0, 10, 40, 20 };
    FillRect(dc, &band, SysColorPseudoBrush(COLOR_HIGHLIGHT));
    ReleaseDC(top, dc);
    RECT updated;
    // The 10-row band at y 10..20 moves down 10 rows to y 20..30. The rows at the top that the
    // scroll uncovers, {0,0,40,10}, are returned and, because of SW_INVALIDATE, invalidated.
    const int kind = ScrollWindowEx(top, 0, 10, nullptr, nullptr, HRGN(), &updated, SW_INVALIDATE);
    EXPECT_EQ(kind, SIMPLEREGION);
    EXPECT_EQ(updated, (RECT { 0, 0, 40, 10 }));
    // (5,25) lies in the band's new place, so it must carry the highlight colour.
    EXPECT_EQ(Pixel(top, 5, 25), GetSysColor(COLOR_HIGHLIGHT));
    RECT u;
    ASSERT_TRUE(GetUpdateRect(top, &u, FALSE));
    EXPECT_EQ(u, (RECT { 0, 0, 40, 10 }));
}

// A child cuts the scrolled area into several rectangles, some of which are the sources of
// others: whichever way the pixels go, each lands where its own source pixel was, and none takes
// a pixel that the same scroll already moved.
TEST_F(PaintTest, ScrollWindowExAroundAClippedChildMovesEveryPixelFromItsOwnSource)
{
    struct Case {
        int dx, dy;
    };
    const Case cases[] = { { 0, 10 }, { 0, -10 }, { 10, 0 }, { -10, 0 }, { 7, 9 } };
    const RECT child { 20, 20, 25, 25 };
    // Each pixel's colour encodes its own position (x*4 and y*4 stay at most 236 for x, y below
    // 60), so a moved pixel shows which source it came from.
    auto colour = [](int x, int y) { return RGB(x * 4, y * 4, 0x80); };
    // A pixel counts only if it is inside the 60 x 60 window and not under the clipped child,
    // because the child's pixels are not part of the scrolled area.
    auto inValid = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < 60 && y < 60
            && !(x >= child.left && x < child.right && y >= child.top && y < child.bottom);
    };
    for (const Case& c : cases) {
        // Each case uses a fresh window, because the scroll changes the pixels the next case
        // depends on.
        HWND top = Top(0, 0, 60, 60, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
        Child(top, child.left, child.top, child.right - child.left, child.bottom - child.top);
        Pump();
        auto s = GetTopLevelPixels(top);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                s->At(x, y) = gdi::PixelFromColor(colour(x, y));
        // Flags of 0 move the pixels without invalidating anything, so no paint can overwrite the
        // result before it is read.
        ScrollWindowEx(top, c.dx, c.dy, nullptr, nullptr, HRGN(), nullptr, 0);
        int wrong = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                if (inValid(x, y) && inValid(x - c.dx, y - c.dy) && Pixel(top, x, y) != colour(x - c.dx, y - c.dy))
                    ++wrong;
        EXPECT_EQ(wrong, 0) << "by " << c.dx << ", " << c.dy;
        DestroyWindow(top);
    }
}

TEST_F(PaintTest, WindowRegionShapesHitTestingAndIsOwnedByTheWindow)
{
    HWND top = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
    HRGN rgn = CreateRectRgn(0, 0, 50, 50);
    ASSERT_TRUE(SetWindowRgn(top, rgn, TRUE));
    // An object type of 0 means `rgn` no longer names a live GDI object: the window took it.
    EXPECT_EQ(GetObjectType(rgn), 0u) << "the window took the region";
    EXPECT_EQ(WindowFromPoint({ 10, 10 }), top);
    // (70,70) lies inside the window rectangle but outside its region, so hit testing finds no
    // window there.
    EXPECT_EQ(WindowFromPoint({ 70, 70 }), HWND());
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(top, copy), SIMPLEREGION);
    RECT box;
    GetRgnBox(copy, &box);
    EXPECT_EQ(box, (RECT { 0, 0, 50, 50 }));
    SetWindowRgn(top, HRGN(), FALSE);
    // With the region removed, GetWindowRgn has nothing to copy and reports ERROR.
    EXPECT_EQ(GetWindowRgn(top, copy), ERROR);
    DeleteObject(copy);
}

TEST_F(PaintTest, PrintDrawsTheWindowAndItsChildrenIntoAnyDc)
{
    // The window is not visible: WM_PRINT must draw it anyway.
    HWND top = Top(0, 0, 40, 20, WS_POPUP);
    HWND child = Child(top, 20, 0, 20, 20);
    for (auto [h, colour] : { std::pair { top, RGB(1, 2, 3) }, std::pair { child, RGB(4, 5, 6) } })
        rec.SetHandler(h, [colour = colour](HWND hw, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
            if (m == WM_PRINTCLIENT) {
                RECT r;
                GetClientRect(hw, &r);
                HBRUSH b = CreateSolidBrush(colour);
                FillRect(HDC(static_cast<uintptr_t>(wp)), &r, b);
                DeleteObject(b);
                return 0;
            }
            return std::nullopt;
        });
    HDC mem = CreateCompatibleDC(HDC());
    HDC screen = GetDC(HWND());
    HBITMAP bmp = CreateCompatibleBitmap(screen, 40, 20);
    ReleaseDC(HWND(), screen);
    // The old bitmap is saved so it can be selected back before the bitmap and DC are deleted.
    HGDIOBJ old = SelectObject(mem, bmp);
    SendMessage(top, WM_PRINT, static_cast<WPARAM>(mem.raw()), PRF_CLIENT | PRF_CHILDREN);
    EXPECT_EQ(GetPixel(mem, 5, 5), RGB(1, 2, 3));
    // The child sits at x 20..40 of top, so (25,5) in the DC must show the child's colour: the
    // child is printed at its offset.
    EXPECT_EQ(GetPixel(mem, 25, 5), RGB(4, 5, 6));
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
}

TEST_F(PaintTest, ActivationRepaintsTheFrameOnly)
{
    HWND a = Top(0, 0, 100, 60, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND b = Top(200, 0, 100, 60, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    Pump();
    // The caption's look (classic or styled) is not the point: the two captions trade colours.
    const COLORREF active = Pixel(b, 10, 8), inactive = Pixel(a, 10, 8);
    EXPECT_NE(active, inactive);
    rec.Clear();
    SetActiveWindow(a);
    Pump();
    EXPECT_EQ(Pixel(a, 10, 8), active);
    EXPECT_EQ(Pixel(b, 10, 8), inactive);
    // Only the frames change on activation: no WM_PAINT reaches either window.
    EXPECT_EQ(Paints(a) + Paints(b), 0) << "the client areas stay valid";
}
