/*
 * Tests the non-client parts of top-level windows: how captions look, classic and themed, as
 * golden pictures, which changes repaint them, hit testing of caption buttons and borders, how
 * buttons press and release, and the modal move and size loop driven by mouse and keyboard.
 * CaptionTest makes visible framed windows on a virtual clock and drives them with synthetic input
 * through Press, MoveTo, Release and Key, pumping messages after each step; Commands reads back
 * the WM_SYSCOMMANDs the recorder saw. SizeMoveTest adds a handler that logs the loop's messages
 * and changes the rectangles WM_SIZING and WM_MOVING carry, so the tests see the program's changes
 * take effect. Between clicks the tests advance the clock by 1000 ms, which keeps two presses from
 * reading as a double click.
 */
#include "tests/platform/win/WinTestSupport.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Icon.h"
#include "platform/win/Caption.h"
#include "platform/base/SystemMetrics.h"
#include "platform/win/CaptionTracking.h"
#include "platform/base/Clock.h"
#include "platform/win/DisplayInput.h"
#include "platform/win/Input.h"
#include "platform/win/Menus.h"
#include "platform/base/Rects.h"
#include "platform/base/SysColors.h"
#include "platform/base/SystemParameters.h"
#include "platform/win/ThemeService.h"
#include "platform/base/VirtualKeys.h"
#include "platform/base/WindowStyles.h"
#include "tests/support/golden/Golden.h"

#include <string>
#include <vector>

using namespace win;
using namespace wintest;

namespace {

class CaptionTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        UseVirtualClock(1000);
    }
    void TearDown() override
    {
        // Some tests replace the theme service, so it is reset here before the next test runs.
        SetThemeService(nullptr);
        UseRealClock();
        WindowTest::TearDown();
    }
    // Every window made here gets WS_VISIBLE added, so it is on screen and can be hit tested at
    // once.
    HWND Framed(
        int x, int y, int w, int h, DWORD style, DWORD ex = 0, const char* text = "Tavrinox Live Status")
    {
        HWND hwnd = Top(x, y, w, h, style | WS_VISIBLE, ex);
        SetWindowText(hwnd, text);
        return hwnd;
    }
    // The screen point of a window point.
    static POINT At(HWND hwnd, int x, int y)
    {
        RECT r;
        GetWindowRect(hwnd, &r);
        return { r.left + x, r.top + y };
    }
    static RECT WindowRect(HWND hwnd)
    {
        RECT r;
        GetWindowRect(hwnd, &r);
        return r;
    }
    void Press(POINT p)
    {
        // The mouse moves first, so the button goes down at p and the hit test is made there.
        InputMouseMove(p);
        InputMouseButton(MouseButton::Left, true, p);
        Pump();
    }
    void MoveTo(POINT p)
    {
        InputMouseMove(p);
        Pump();
    }
    void Release(POINT p)
    {
        InputMouseButton(MouseButton::Left, false, p);
        Pump();
    }
    void Key(int vk)
    {
        InputKey(vk, true);
        InputKey(vk, false);
        Pump();
    }
    // The WM_SYSCOMMAND commands a window received, in order.
    std::vector<WPARAM> Commands(HWND hwnd)
    {
        std::vector<WPARAM> out;
        for (const Entry& e : rec.Entries())
            if (e.hwnd == hwnd && e.message == WM_SYSCOMMAND)
                out.push_back(e.wParam & 0xFFF0);
        return out;
    }
};

// Each window is printed (frame only) one under the other into one picture.
class Sheet {
public:
    // The sheet is a memory DC with a 32-bit bitmap, filled with the app-workspace colour so the
    // frames stand out.
    Sheet(int width, int height)
    {
        dc_ = CreateCompatibleDC({});
        bitmap_ = CreateBitmap(width, height, 1, 32, nullptr);
        SelectObject(dc_, bitmap_);
        const RECT all { 0, 0, width, height };
        FillRect(dc_, &all, SysColorPseudoBrush(COLOR_APPWORKSPACE));
    }
    ~Sheet()
    {
        // The DC is deleted before the bitmap selected into it.
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    void Add(HWND hwnd)
    {
        RECT r;
        GetWindowRect(hwnd, &r);
        // The viewport origin moves each window to its own row, 4 pixels in. WM_PRINT with
        // PRF_NONCLIENT then draws the frame there, and y_ moves down by the window's height plus
        // a 4-pixel gap.
        SetViewportOrgEx(dc_, 4, y_, nullptr);
        SendMessage(hwnd, WM_PRINT, static_cast<WPARAM>(dc_.raw()), PRF_NONCLIENT | PRF_ERASEBKGND);
        y_ += r.bottom - r.top + 4;
    }
    const gdi::Surface& Pixels() const { return gdi::ObjectTable::FindAs<gdi::Bitmap>(bitmap_)->Pixels(); }

private:
    int y_ = 4;
    HDC dc_;
    HBITMAP bitmap_;
};

class CaptionLooks : public CaptionTest, public ::testing::WithParamInterface<bool> { };

TEST_P(CaptionLooks, EveryKindOfCaptionActiveAndInactive)
{
    const bool themed = GetParam();
    // Without a theme service the frames are drawn the classic way; with it, themed.
    if (!themed)
        SetThemeService(std::make_unique<ThemeServiceAbsent>());
    HICON icon = LoadIcon(HINSTANCE(), IDI_APPLICATION);
    const DWORD overlapped = WS_OVERLAPPEDWINDOW;
    HWND inactive = Framed(0, 0, 300, 32, overlapped);
    HWND active = Framed(0, 0, 300, 32, overlapped);
    SendMessage(active, WM_SETICON, ICON_SMALL, static_cast<LPARAM>(icon.raw()));
    SendMessage(inactive, WM_SETICON, ICON_SMALL, static_cast<LPARAM>(icon.raw()));
    HWND dialog = Framed(0, 0, 300, 30, WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, "Connect");
    HWND help
        = Framed(0, 0, 300, 30, WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME | WS_EX_CONTEXTHELP, "About");
    HWND minOnly = Framed(0, 0, 300, 30, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, "Minimise only");
    HWND noClose = Framed(0, 0, 300, 30, WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX | WS_THICKFRAME, 0,
        "Close disabled by the system menu");
    // With SC_CLOSE greyed in the system menu, the close button is drawn disabled.
    EnableMenuItem(GetSystemMenu(noClose, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    HWND tool = Framed(0, 0, 160, 30, WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, WS_EX_TOOLWINDOW, "Toolbar");
    HWND longer
        = Framed(0, 0, 220, 32, overlapped, 0, "A caption far too long for its window to show in full");
    SendMessage(longer, WM_SETICON, ICON_SMALL, static_cast<LPARAM>(icon.raw()));
    HWND bare = Framed(0, 0, 300, 28, WS_CAPTION, 0, "No system menu");

    HWND maximised = Framed(0, 0, 300, 30, overlapped, 0, "Maximised");
    // Only the style bit is set, without going through ShowWindow, so the caption draws with the
    // restore button.
    SetWindowLong(maximised, GWL_STYLE, GetWindowLong(maximised, GWL_STYLE) | WS_MAXIMIZE);
    HWND held = Framed(400, 400, 300, 32, overlapped, 0, "Close held down");
    // (286,13) is kCloseX and kButtonY, the close button of a 300-pixel window.
    Press(At(held, 300 - 14, 13));
    // Shown pressed whatever window is active (the picture wants one active caption above).
    SetActiveWindow(active);
    // The button stays pressed after another window is activated.
    ASSERT_EQ(detail::PressedCaptionButton(held), HTCLOSE);

    // 308 is the 300-pixel windows plus 4 pixels on each side.
    Sheet sheet(308, 402);
    for (HWND h : { active, inactive, dialog, help, minOnly, noClose, tool, longer, bare, maximised, held })
        sheet.Add(h);
    // The release is far off the button, below the 32-pixel window, so no SC_CLOSE goes out and
    // the window survives.
    Release(At(held, 40, 200));
    EXPECT_TRUE(IsWindow(held));
    EXPECT_GOLDEN(sheet.Pixels(), themed ? "win/captions-themed" : "win/captions");
}

INSTANTIATE_TEST_SUITE_P(Looks, CaptionLooks, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Themed" : "Classic"; });

TEST_F(CaptionTest, DrawCaptionFillsWithTheColoursItsFlagsAskFor)
{
    SetThemeService(std::make_unique<ThemeServiceAbsent>());
    HWND hwnd = Framed(0, 0, 200, 100, WS_OVERLAPPEDWINDOW);
    HDC dc = CreateCompatibleDC({});
    HBITMAP bitmap = CreateBitmap(120, 18, 1, 32, nullptr);
    SelectObject(dc, bitmap);
    const RECT bar { 0, 0, 120, 18 };
    const auto& pixels = gdi::ObjectTable::FindAs<gdi::Bitmap>(bitmap)->Pixels();
    // The bitmap holds 0xRRGGBB, while a COLORREF holds red in its low byte, so the channels are
    // split out and rebuilt with RGB. Pixels are read from row 1.
    auto at = [&](int x, int y = 1) {
        const auto p = pixels.At(x, y);
        return static_cast<COLORREF>(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
    };
    struct Case {
        UINT flags;
        int left, right; // the system colours at the two ends
    };
    // DC_ACTIVE picks the active colours. DC_GRADIENT makes the right end take the gradient
    // colour; without it both ends are the same.
    for (const Case& c : { Case { DC_ACTIVE, COLOR_ACTIVECAPTION, COLOR_ACTIVECAPTION },
             Case { DC_ACTIVE | DC_GRADIENT, COLOR_ACTIVECAPTION, COLOR_GRADIENTACTIVECAPTION },
             Case { DC_GRADIENT, COLOR_INACTIVECAPTION, COLOR_GRADIENTINACTIVECAPTION },
             Case { 0, COLOR_INACTIVECAPTION, COLOR_INACTIVECAPTION } }) {
        SCOPED_TRACE(c.flags);
        ASSERT_TRUE(DrawCaption(hwnd, dc, &bar, c.flags));
        EXPECT_EQ(at(0), GetSysColor(c.left));
        // The gradient reaches its end colour at the last column, within rounding.
        const COLORREF end = GetSysColor(c.right), got = at(119);
        EXPECT_NEAR(GetRValue(got), GetRValue(end), 3);
        EXPECT_NEAR(GetGValue(got), GetGValue(end), 3);
        EXPECT_NEAR(GetBValue(got), GetBValue(end), 3);
    }
    // Buttons only when asked: the close button's face at its place.
    const RECT close { 120 - 2 - 16, 2, 120 - 2, 16 };
    DrawCaption(hwnd, dc, &bar, DC_ACTIVE | DC_BUTTONS);
    EXPECT_EQ(at(close.left + 3, close.top + 3), GetSysColor(COLOR_BTNFACE));
    // With no window, DrawCaption fails.
    EXPECT_FALSE(DrawCaption(HWND(), dc, &bar, DC_ACTIVE));
    DeleteDC(dc);
    DeleteObject(bitmap);
}

TEST_F(CaptionTest, TextIconAndActivationRepaintTheCaption)
{
    HWND hwnd = Framed(100, 100, 300, 200, WS_OVERLAPPEDWINDOW);
    HWND other = Framed(500, 100, 100, 100, WS_OVERLAPPEDWINDOW);
    HWND child = Child(hwnd, 10, 10, 50, 20);
    // Counts the WM_NCPAINTs that h received, then clears the recorder, so each count covers one
    // step.
    auto ncPaints = [&](HWND h) {
        int n = 0;
        for (UINT m : rec.Messages(h, true))
            n += m == WM_NCPAINT;
        rec.Clear();
        return n;
    };
    rec.Clear();
    SetWindowText(hwnd, "Connected");
    EXPECT_EQ(ncPaints(hwnd), 1);
    SendMessage(
        hwnd, WM_SETICON, ICON_SMALL, static_cast<LPARAM>(LoadIcon(HINSTANCE(), IDI_APPLICATION).raw()));
    EXPECT_EQ(ncPaints(hwnd), 1);
    SetWindowText(child, "no caption");
    // A child without a caption gets no non-client paint when its text changes.
    EXPECT_EQ(ncPaints(child), 0);
    // hwnd is activated before the recorder is cleared, so only the change to inactive is counted.
    SetActiveWindow(hwnd);
    rec.Clear();
    SetActiveWindow(other);
    EXPECT_GE(ncPaints(hwnd), 1) << "the caption turns inactive";
}

// Where the buttons of a 300-pixel overlapped window sit (window coordinates): 4-pixel frame,
// buttons 16 wide from two pixels inside the caption's right end.
constexpr int kCloseX = 300 - 4 - 2 - 8, kMaxX = kCloseX - 18, kMinX = kMaxX - 16, kButtonY = 4 + 9;

// For each button the test checks the hit test, then press, move off and release, which sends
// nothing and drops capture, then press, move off, move back and release, which sends the command
// exactly once.
TEST_F(CaptionTest, CaptionButtonsSendTheirCommandOnlyWhenReleasedOnThem)
{
    struct Case {
        int x;
        LRESULT hit;
        WPARAM command;
    };
    for (const Case& c : { Case { kCloseX, HTCLOSE, SC_CLOSE }, Case { kMaxX, HTMAXBUTTON, SC_MAXIMIZE },
             Case { kMinX, HTMINBUTTON, SC_MINIMIZE } }) {
        SCOPED_TRACE(c.hit);
        HWND hwnd = Framed(100, 100, 300, 200, WS_OVERLAPPEDWINDOW);
        // Swallowed commands: the test looks at what was asked, not what the window does.
        rec.SetHandler(hwnd, [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            return m == WM_SYSCOMMAND ? std::optional<LRESULT>(0) : std::nullopt;
        });
        const POINT on = At(hwnd, c.x, kButtonY);
        EXPECT_EQ(SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(on.x, on.y)), c.hit);
        // Released outside: pressed while on it, up while off it, nothing sent.
        Press(on);
        EXPECT_EQ(detail::PressedCaptionButton(hwnd), c.hit);
        EXPECT_EQ(GetCapture(), hwnd);
        MoveTo(At(hwnd, 40, 100));
        EXPECT_EQ(detail::PressedCaptionButton(hwnd), HTNOWHERE);
        Release(At(hwnd, 40, 100));
        EXPECT_TRUE(Commands(hwnd).empty());
        EXPECT_EQ(GetCapture(), HWND());
        // Back on it before the release: the command goes out once.
        AdvanceClock(1000);
        Press(on);
        MoveTo(At(hwnd, 40, 100));
        MoveTo(on);
        EXPECT_EQ(detail::PressedCaptionButton(hwnd), c.hit);
        Release(on);
        EXPECT_EQ(Commands(hwnd), std::vector<WPARAM> { c.command });
        EXPECT_EQ(detail::PressedCaptionButton(hwnd), HTNOWHERE);
        // The release is used up by the button tracking and never reaches the window as
        // WM_LBUTTONUP.
        for (UINT m : rec.Messages(hwnd))
            EXPECT_NE(m, WM_LBUTTONUP);
        DestroyWindow(hwnd);
        rec.Clear();
        AdvanceClock(1000);
    }
}

TEST_F(CaptionTest, OnlyTheFrameTheStylesGiveIsBorder)
{
    // Each window may make a non-client margin of its own (6 pixels inside whatever the styles
    // give); a point there is nowhere unless a border of the styles lies under it.
    struct Case {
        const char* what;
        DWORD style;
        DWORD ex;
        bool ownMargin;
        POINT at; // window coordinates
        LRESULT hit;
    };
    // The cases sit on the last pixel of each border (size minus 1) or just inside it, where only
    // the window's own margin lies.
    const int thin = GetSystemMetrics(SM_CXBORDER), dlg = GetSystemMetrics(SM_CXDLGFRAME);
    const int edge = GetSystemMetrics(SM_CXEDGE);
    for (const Case& c : {
             Case { "no border, own margin", WS_POPUP, 0, true, { 2, 50 }, HTNOWHERE },
             Case { "no border, own margin at the corner", WS_POPUP, 0, true, { 0, 0 }, HTNOWHERE },
             Case { "thin border on it", WS_POPUP | WS_BORDER, 0, true, { thin - 1, 50 }, HTBORDER },
             Case { "thin border, inside it", WS_POPUP | WS_BORDER, 0, true, { thin + 2, 50 }, HTNOWHERE },
             Case { "dialog frame", WS_POPUP | WS_DLGFRAME, 0, false, { 100, dlg - 1 }, HTBORDER },
             Case { "client edge", WS_POPUP, WS_EX_CLIENTEDGE, false, { 199, edge - 1 }, HTBORDER },
             Case { "client edge, own margin inside it", WS_POPUP, WS_EX_CLIENTEDGE, true, { edge + 1, 60 },
                 HTNOWHERE },
             Case { "sizing frame still sizes", WS_POPUP | WS_THICKFRAME, 0, false, { 0, 50 }, HTLEFT },
             Case { "caption frame below the caption", WS_OVERLAPPED | WS_CAPTION, 0, false, { dlg - 1, 90 },
                 HTBORDER },
         }) {
        SCOPED_TRACE(c.what);
        HWND hwnd = Framed(100, 100, 200, 120, c.style, c.ex);
        if (c.ownMargin) {
            // The window computes its default client area and then shrinks it by 6 on every side.
            rec.SetHandler(hwnd, [](HWND h, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
                if (m != WM_NCCALCSIZE)
                    return std::nullopt;
                const LRESULT res = DefWindowProc(h, m, w, l);
                InflateRect(reinterpret_cast<RECT*>(l), -6, -6);
                return res;
            });
            // SWP_FRAMECHANGED makes the window send WM_NCCALCSIZE again, so the margin applies to
            // a window that already exists.
            SetWindowPos(hwnd, HWND(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        }
        const POINT on = At(hwnd, c.at.x, c.at.y);
        EXPECT_EQ(SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(on.x, on.y)), c.hit);
        DestroyWindow(hwnd);
    }
}

TEST_F(CaptionTest, ButtonsDoWhatTheySay)
{
    HWND hwnd = Framed(100, 100, 300, 200, WS_OVERLAPPEDWINDOW);
    const RECT normal = WindowRect(hwnd);
    // Buttons are found from the window's right end, wherever that is now.
    auto click = [&](int x) {
        // The button constants assume a width of 300, so they shift by the current width minus
        // 300. In a window W wide, close sits at W − 14.
        const POINT p = At(hwnd, x - 300 + (WindowRect(hwnd).right - WindowRect(hwnd).left), kButtonY);
        Press(p);
        Release(p);
        AdvanceClock(1000);
    };
    click(kMaxX);
    EXPECT_TRUE(IsZoomed(hwnd));
    RECT work;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    RECT client;
    GetClientRect(hwnd, &client);
    POINT origin {};
    ClientToScreen(hwnd, &origin);
    // The maximised frame sits outside the work area: the caption and client fill it.
    EXPECT_EQ(WindowRect(hwnd).left, work.left - 4);
    EXPECT_EQ(origin.x + client.right, work.right - 0);
    EXPECT_EQ(WindowRect(hwnd).bottom, work.bottom + 4);
    // The same place now holds the restore button.
    click(kMaxX); // now the restore button
    EXPECT_FALSE(IsZoomed(hwnd));
    EXPECT_EQ(WindowRect(hwnd).left, normal.left);
    EXPECT_EQ(WindowRect(hwnd).bottom, normal.bottom);
    // A double click on the caption maximises and restores too.
    const POINT caption = At(hwnd, 100, kButtonY);
    // Two press-and-release pairs with no clock advance between them make a double click.
    for (int i = 0; i < 2; ++i) {
        Press(caption);
        Release(caption);
    }
    EXPECT_TRUE(IsZoomed(hwnd));
    AdvanceClock(1000);
    // The caption point is worked out again because maximising moved the window.
    const POINT zoomedCaption = At(hwnd, 100, kButtonY);
    for (int i = 0; i < 2; ++i) {
        Press(zoomedCaption);
        Release(zoomedCaption);
    }
    EXPECT_FALSE(IsZoomed(hwnd));
    AdvanceClock(1000);
    click(kMinX);
    EXPECT_TRUE(IsIconic(hwnd));
    ShowWindow(hwnd, SW_RESTORE);
    EXPECT_EQ(WindowRect(hwnd).left, normal.left);
    // No handler swallows the command here, so the close button really destroys the window.
    click(kCloseX);
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(CaptionTest, DisabledButtonsDoNotPress)
{
    // There is no WS_MAXIMIZEBOX, and close is greyed below, so neither place presses.
    HWND hwnd = Framed(100, 100, 300, 200, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME);
    EnableMenuItem(GetSystemMenu(hwnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    for (int x : { kCloseX, kMaxX }) {
        const POINT p = At(hwnd, x, kButtonY);
        Press(p);
        EXPECT_EQ(detail::PressedCaptionButton(hwnd), HTNOWHERE);
        Release(p);
        AdvanceClock(1000);
    }
    EXPECT_TRUE(Commands(hwnd).empty());
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_FALSE(IsZoomed(hwnd));
}

// The move/size loop as a program sees it: the messages in order, with the rectangles they carry.
class SizeMoveTest : public CaptionTest {
protected:
    void SetUp() override
    {
        CaptionTest::SetUp();
        hwnd = Framed(100, 100, 300, 200, WS_OVERLAPPEDWINDOW);
        rec.SetHandler(hwnd, [this](HWND, UINT m, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
            switch (m) {
            case WM_ENTERSIZEMOVE:
            case WM_EXITSIZEMOVE:
                loop.push_back(m);
                return 0;
            case WM_GETMINMAXINFO: {
                auto* mmi = reinterpret_cast<MINMAXINFO*>(lp);
                // The window may be sized only between 200 by 100 and 500 by 400.
                mmi->ptMinTrackSize = { 200, 100 };
                mmi->ptMaxTrackSize = { 500, 400 };
                return 0;
            }
            case WM_MOVING:
            case WM_SIZING: {
                loop.push_back(m);
                auto* r = reinterpret_cast<RECT*>(lp);
                // The WMSZ_ edge is recorded for sizing and 0 for moving.
                edges.push_back(m == WM_SIZING ? wp : 0);
                // A program that keeps its width a multiple of 10 and its top at or below 50.
                if (m == WM_SIZING)
                    r->right = r->left + (r->right - r->left) / 10 * 10;
                if (m == WM_MOVING && r->top < 50) {
                    // The whole rectangle moves down and keeps its height when the top would go
                    // above 50.
                    r->bottom += 50 - r->top;
                    r->top = 50;
                }
                return TRUE;
            }
            default:
                return std::nullopt;
            }
        });
    }
    HWND hwnd;
    std::vector<UINT> loop;
    std::vector<WPARAM> edges;
};

TEST_F(SizeMoveTest, DraggedCaptionMovesTheWindowAsWmMovingSays)
{
    // (100,13) is on the caption, clear of the buttons.
    const POINT grab = At(hwnd, 100, kButtonY);
    Press(grab);
    EXPECT_EQ(detail::SizeMoveWindow(), hwnd);
    MoveTo({ grab.x + 30, grab.y + 20 });
    EXPECT_EQ(WindowRect(hwnd).left, 130);
    EXPECT_EQ(WindowRect(hwnd).top, 120);
    // The proposed top is 100 − 90 = 10, so the handler moves it to 50, while left becomes 90.
    MoveTo({ grab.x - 10, grab.y - 90 }); // above the top the program allows
    Release({ grab.x - 10, grab.y - 90 });
    const RECT r = WindowRect(hwnd);
    EXPECT_EQ(r.left, 90);
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(r.bottom - r.top, 200);
    // There is one WM_MOVING for each of the two moves.
    EXPECT_EQ(loop, (std::vector<UINT> { WM_ENTERSIZEMOVE, WM_MOVING, WM_MOVING, WM_EXITSIZEMOVE }));
    EXPECT_EQ(detail::SizeMoveWindow(), HWND());
    EXPECT_EQ(GetCapture(), HWND());
    // While the loop runs, mouse moves do not reach the window.
    for (UINT m : rec.Messages(hwnd))
        EXPECT_NE(m, WM_MOUSEMOVE);
}

TEST_F(SizeMoveTest, BordersSizeWithinTheLimitsAndWmSizingHasTheLastWord)
{
    struct Case {
        int x, y; // window point of the border
        WPARAM edge;
        int dx, dy;
        RECT expected;
    };
    // Worked cases. Right +37 gives 337, cut to 330. Bottom −150 gives 50, raised to the minimum
    // 100. Bottom-right +400 gives 700 by 600, cut to 500 by 400. Top-left +20,+30 gives 280 by
    // 170, which is unchanged.
    const Case cases[] = {
        { 299, 100, WMSZ_RIGHT, 37, 0, { 100, 100, 430, 300 } },
        { 0, 100, WMSZ_LEFT, -25, 0, { 75, 100, 395, 300 } }, // 325 wide, cut to 320 on the right
        { 150, 199, WMSZ_BOTTOM, 0, -150, { 100, 100, 400, 200 } }, // stops at the minimum height
        { 299, 199, WMSZ_BOTTOMRIGHT, 400, 400, { 100, 100, 600, 500 } }, // stops at the maximum
        { 0, 0, WMSZ_TOPLEFT, 20, 30, { 120, 130, 400, 300 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        // The window goes back to its starting place before each case.
        SetWindowPos(hwnd, HWND(), 100, 100, 300, 200, SWP_NOZORDER);
        loop.clear();
        edges.clear();
        const POINT grab = At(hwnd, c.x, c.y);
        Press(grab);
        MoveTo({ grab.x + c.dx, grab.y + c.dy });
        Release({ grab.x + c.dx, grab.y + c.dy });
        const RECT r = WindowRect(hwnd);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
        EXPECT_EQ(loop, (std::vector<UINT> { WM_ENTERSIZEMOVE, WM_SIZING, WM_EXITSIZEMOVE }));
        EXPECT_EQ(edges, std::vector<WPARAM> { c.edge });
        AdvanceClock(1000);
    }
}

TEST_F(SizeMoveTest, EscapePutsTheWindowBack)
{
    const POINT grab = At(hwnd, 299, 199);
    Press(grab);
    MoveTo({ grab.x + 50, grab.y + 50 });
    // The 300-wide window grew by 50, so its right edge is at 450.
    EXPECT_EQ(WindowRect(hwnd).right, 450);
    Key(VK_ESCAPE);
    EXPECT_EQ(detail::SizeMoveWindow(), HWND());
    const RECT r = WindowRect(hwnd);
    EXPECT_EQ(r.right, 400);
    EXPECT_EQ(r.bottom, 300);
    EXPECT_EQ(loop.back(), WM_EXITSIZEMOVE);
    // The release that follows is an ordinary one.
    Release({ grab.x + 50, grab.y + 50 });
    EXPECT_EQ(WindowRect(hwnd).right, 400);
}

TEST_F(SizeMoveTest, LosingTheMouseEndsTheLoopWhereTheWindowIs)
{
    const POINT grab = At(hwnd, 100, kButtonY);
    Press(grab);
    MoveTo({ grab.x + 40, grab.y });
    HWND other = Framed(600, 400, 100, 100, WS_POPUP);
    // Another window takes the capture, which ends the loop with the window where the drag left
    // it, 40 to the right.
    SetCapture(other);
    EXPECT_EQ(detail::SizeMoveWindow(), HWND());
    EXPECT_EQ(loop.back(), WM_EXITSIZEMOVE);
    EXPECT_EQ(WindowRect(hwnd).left, 140);
    ReleaseCapture();
    MoveTo({ grab.x + 80, grab.y });
    EXPECT_EQ(WindowRect(hwnd).left, 140);
}

TEST_F(SizeMoveTest, KeyboardMovesAndSizesFromTheSystemMenu)
{
    SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE, 0);
    // Each arrow key moves the window 8 pixels, and Enter ends the loop: 100 + 8 = 108.
    Key(VK_RIGHT);
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_EQ(WindowRect(hwnd).left, 108);
    EXPECT_EQ(WindowRect(hwnd).top, 108);
    SendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE, 0);
    Key(VK_RIGHT); // picks the right edge and moves it
    Key(VK_RIGHT);
    Key(VK_RETURN);
    const RECT r = WindowRect(hwnd);
    EXPECT_EQ(r.left, 108);
    // The two presses add 16 to the width, giving 316, and the handler cuts that to 310.
    EXPECT_EQ(r.right - r.left, 310); // 316 cut to a multiple of 10
    EXPECT_EQ(loop.front(), WM_ENTERSIZEMOVE);
    EXPECT_EQ(loop.back(), WM_EXITSIZEMOVE);
}

// A pop-up without a sizing frame that draws its own frame answers border codes from its own
// hit test: dragging there sizes it within its limits; from the keyboard it does not size.
TEST_F(SizeMoveTest, APopupThatAnswersBorderCodesIsSizedByTheMouse)
{
    HWND popup = Framed(100, 100, 300, 200, WS_POPUP | WS_BORDER);
    rec.SetHandler(popup, [this](HWND h, UINT m, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
        switch (m) {
        case WM_NCHITTEST: {
            RECT r;
            GetWindowRect(h, &r);
            // The hit test uses the window's own rectangle: a 6-pixel bottom-right corner, a
            // 6-pixel left border, and a 20-pixel caption band.
            const int x = GET_X_LPARAM(lp) - r.left, y = GET_Y_LPARAM(lp) - r.top;
            if (x >= r.right - r.left - 6 && y >= r.bottom - r.top - 6)
                return HTBOTTOMRIGHT;
            if (x < 6)
                return HTLEFT;
            return y < 20 ? HTCAPTION : HTCLIENT;
        }
        case WM_ENTERSIZEMOVE:
        case WM_EXITSIZEMOVE:
            loop.push_back(m);
            return 0;
        case WM_GETMINMAXINFO:
            reinterpret_cast<MINMAXINFO*>(lp)->ptMinTrackSize = { 120, 80 };
            return 0;
        default:
            return std::nullopt;
        }
    });
    // (298,198) lies in the bottom-right corner that the popup's own hit test answers.
    POINT grab = At(popup, 298, 198);
    Press(grab);
    EXPECT_EQ(detail::SizeMoveWindow(), popup);
    MoveTo({ grab.x + 40, grab.y + 10 });
    Release({ grab.x + 40, grab.y + 10 });
    RECT r = WindowRect(popup);
    // The popup has its own handler, without the multiple-of-10 rule, so +40,+10 gives 340 by 210.
    EXPECT_EQ(r.right - r.left, 340);
    EXPECT_EQ(r.bottom - r.top, 210);
    // The left border stops at the smallest width; the right edge stays.
    grab = At(popup, 2, 100);
    Press(grab);
    // Dragging +500 would pass the right edge; the width stops at the minimum 120, and the right
    // edge stays at 100 + 340 = 440.
    MoveTo({ grab.x + 500, grab.y });
    Release({ grab.x + 500, grab.y });
    r = WindowRect(popup);
    EXPECT_EQ(r.right - r.left, 120);
    EXPECT_EQ(r.right, 440);
    // loop is shared with the fixture, but only the popup adds to it in this test, once for each
    // drag.
    EXPECT_EQ(loop, (std::vector<UINT> { WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE, WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE }));
    // From the keyboard only a sizing frame sizes.
    SendMessage(popup, WM_SYSCOMMAND, SC_SIZE, 0);
    EXPECT_EQ(detail::SizeMoveWindow(), HWND());
}

// An MDI child moves and sizes inside its parent, in the parent's coordinates.
TEST_F(SizeMoveTest, AnMdiChildMovesInsideItsParent)
{
    // The parent's client area starts at (50,50), and the MDI child sits at (20,30) inside it.
    HWND parent = Framed(50, 50, 500, 400, WS_POPUP);
    HWND child = CreateWindowEx(WS_EX_MDICHILD, wintest::kClass, "Child",
        WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU, 20, 30, 200, 150, parent, HMENU(),
        HINSTANCE(), nullptr);
    ASSERT_TRUE(child);
    HWND plain = Child(parent, 300, 300, 50, 50, WS_CHILD | WS_VISIBLE | WS_CAPTION);
    // The frame height plus 5 puts the grab point in the child's caption.
    const POINT grab = At(child, 100, GetSystemMetrics(SM_CYFRAME) + 5);
    ASSERT_EQ(SendMessage(child, WM_NCHITTEST, 0, MAKELPARAM(grab.x, grab.y)), HTCAPTION);
    Press(grab);
    MoveTo({ grab.x + 15, grab.y + 25 });
    Release({ grab.x + 15, grab.y + 25 });
    RECT r = WindowRect(child);
    // The result is in screen coordinates: parent 50, plus child 20, plus the 15-pixel drag.
    EXPECT_EQ(r.left, 50 + 20 + 15);
    EXPECT_EQ(r.top, 50 + 30 + 25);
    // Other child windows keep their place.
    SendMessage(plain, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
    EXPECT_EQ(detail::SizeMoveWindow(), HWND());
}

} // namespace
