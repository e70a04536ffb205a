/*
 * Drives the standard scroll bars of one window with simulated mouse input and a virtual clock,
 * and checks the scroll codes the window receives and the bar geometry reported by
 * GetScrollBarInfo. SetUp makes a window whose two bars span 0..99 with a page of 10, and installs
 * a handler that logs each code and moves the position the way a program would. Press, MoveTo and
 * Release feed input and then pump. Wait advances the virtual clock before pumping, so autorepeat
 * timers fire at exact, repeatable moments. Codes hands over the codes collected since its last
 * call and empties the list, so each check sees only the latest steps.
 */
#include "tests/platform/win/WinTestSupport.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/GdiObject.h"
#include "platform/base/Clock.h"
#include "platform/win/DisplayInput.h"
#include "platform/win/Input.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBarParts.h"
#include "platform/base/SysColors.h"
#include "tests/support/golden/Golden.h"

#include <string>
#include <vector>

using namespace win;
using namespace wintest;

namespace {

// A window that scrolls the way programs answer their scroll bars: lines of 1, pages of the page
// size, the thumb wherever it is dragged. Each code it receives is kept.
class ScrollBarsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The virtual clock is set before any window exists, so every timer the bars start runs on
        // it; TearDown restores the real clock.
        UseVirtualClock(1000);
        wnd = Top(100, 100, 200, 150, WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL);
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMin = 0;
        si.nMax = 99;
        si.nPage = 10;
        si.nPos = 0;
        // Both bars get the same range, page and position, so a line step is 1 and a page step is
        // 10 on either one.
        SetScrollInfo(wnd, SB_VERT, &si, TRUE);
        SetScrollInfo(wnd, SB_HORZ, &si, TRUE);
        rec.SetHandler(wnd, [this](HWND h, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
            if (m != WM_VSCROLL && m != WM_HSCROLL)
                return std::nullopt;
            const int bar = m == WM_VSCROLL ? SB_VERT : SB_HORZ;
            const WORD code = LOWORD(wp);
            codes.push_back(code);
            SCROLLINFO s;
            // SIF_ALL fills nPage for the page steps and nTrackPos for the thumb logs.
            s.fMask = SIF_ALL;
            GetScrollInfo(h, bar, &s);
            // The track position is logged only for SB_THUMBTRACK, so trackPositions gets one
            // entry per thumb move.
            if (code == SB_THUMBTRACK)
                trackPositions.push_back(s.nTrackPos);
            int pos = s.nPos;
            switch (code) {
            case SB_LINEUP:
                --pos;
                break;
            case SB_LINEDOWN:
                ++pos;
                break;
            case SB_PAGEUP:
                pos -= static_cast<int>(s.nPage);
                break;
            case SB_PAGEDOWN:
                pos += static_cast<int>(s.nPage);
                break;
            case SB_THUMBTRACK:
            case SB_THUMBPOSITION:
                // The position travels in the high word of wParam. It is read as a signed 16-bit
                // value, so the raw word is not reinterpreted as an unsigned number.
                pos = static_cast<SHORT>(HIWORD(wp));
                break;
            default:
                break;
            }
            SetScrollPos(h, bar, pos, TRUE);
            return 0;
        });
    }
    void TearDown() override
    {
        // The real clock comes back before the base teardown, so later tests do not inherit the
        // virtual one.
        UseRealClock();
        WindowTest::TearDown();
    }
    SCROLLBARINFO Info(LONG object = OBJID_VSCROLL)
    {
        SCROLLBARINFO info;
        // The check sits inside the helper, so a failed query is reported even though the struct
        // is still returned.
        EXPECT_TRUE(GetScrollBarInfo(wnd, object, &info));
        return info;
    }
    // A point on the vertical bar, `along` pixels from its top.
    POINT OnBar(int along)
    {
        const SCROLLBARINFO i = Info();
        // Horizontally centred on the vertical bar, so the point falls on the bar whatever its
        // width.
        return { (i.rcScrollBar.left + i.rcScrollBar.right) / 2, i.rcScrollBar.top + along };
    }
    void Press(POINT p)
    {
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
    void Wait(uint64_t ms)
    {
        AdvanceClock(ms);
        Pump();
    }
    std::vector<WORD> Codes()
    {
        std::vector<WORD> out;
        // Swapping empties `codes`, so the next call returns only codes that arrived after this
        // one.
        out.swap(codes);
        return out;
    }

    HWND wnd;
    std::vector<WORD> codes;
    std::vector<int> trackPositions;
};

TEST_F(ScrollBarsTest, HeldArrowRepeatsAfterAFirstDelayAndEndsWithEndScroll)
{
    const SCROLLBARINFO bar = Info();
    // Three pixels above the bar's bottom lies inside the down arrow. rgstate[5] is the down
    // arrow's entry in SCROLLBARINFO.
    const POINT down = OnBar(bar.rcScrollBar.bottom - bar.rcScrollBar.top - 3);
    Press(down);
    EXPECT_EQ(GetCapture(), wnd);
    EXPECT_EQ(Codes(), std::vector<WORD> { SB_LINEDOWN });
    EXPECT_EQ(Info().rgstate[5], STATE_SYSTEM_PRESSED);
    // One millisecond before the first delay nothing repeats; the next millisecond brings exactly
    // one more line.
    Wait(kScrollFirstDelay - 1);
    EXPECT_TRUE(Codes().empty());
    Wait(1);
    EXPECT_EQ(Codes(), std::vector<WORD> { SB_LINEDOWN });
    Wait(kScrollRepeatDelay);
    Wait(kScrollRepeatDelay);
    EXPECT_EQ(Codes(), (std::vector<WORD> { SB_LINEDOWN, SB_LINEDOWN }));
    // Off the arrow the repeat pauses; back on it, it goes on.
    MoveTo(OnBar(40));
    EXPECT_EQ(Info().rgstate[5], 0u);
    Wait(kScrollRepeatDelay * 3);
    EXPECT_TRUE(Codes().empty());
    MoveTo(down);
    Wait(kScrollRepeatDelay);
    EXPECT_EQ(Codes(), std::vector<WORD> { SB_LINEDOWN });
    rec.Clear();
    Release(down);
    EXPECT_EQ(Codes(), std::vector<WORD> { SB_ENDSCROLL });
    // Traced: one line on the press, one after the first delay, two repeats, and one after
    // returning to the arrow give five lines, so the position is 5.
    EXPECT_EQ(GetScrollPos(wnd, SB_VERT), 5);
    EXPECT_EQ(GetCapture(), HWND());
    // The window never saw the mouse while its bar held it.
    for (UINT m : rec.Messages(wnd))
        EXPECT_NE(m, WM_LBUTTONUP);
    // After release the timer must be gone: no further codes arrive however long the wait.
    Wait(kScrollRepeatDelay * 4);
    EXPECT_TRUE(Codes().empty());
}

TEST_F(ScrollBarsTest, HeldPageAreaRepeatsUntilTheThumbReachesThePointer)
{
    const SCROLLBARINFO bar = Info();
    const int length = bar.rcScrollBar.bottom - bar.rcScrollBar.top;
    // Four pixels above the down arrow lies in the page-down area below the thumb.
    const POINT near = OnBar(length - bar.dxyLineButton - 4);
    Press(near);
    Wait(kScrollFirstDelay);
    // Twenty repeats are more than enough to bring the thumb to the pointer, so the test also
    // checks that the repeat then stops on its own.
    for (int i = 0; i < 20; ++i)
        Wait(kScrollRepeatDelay);
    Release(near);
    const std::vector<WORD> got = Codes();
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got.back(), SB_ENDSCROLL);
    for (size_t i = 0; i + 1 < got.size(); ++i)
        EXPECT_EQ(got[i], SB_PAGEDOWN);
    // It stopped with the thumb under the pointer, short of the end.
    const SCROLLBARINFO after = Info();
    const int at = near.y - after.rcScrollBar.top;
    EXPECT_LE(after.xyThumbTop, at);
    EXPECT_GT(after.xyThumbBottom, at);
    // Each page-down adds the page of 10 and the last code is SB_ENDSCROLL, so the position is 10
    // times the number of page codes.
    EXPECT_EQ(GetScrollPos(wnd, SB_VERT), static_cast<int>(got.size() - 1) * 10);
}

TEST_F(ScrollBarsTest, DraggedThumbTracksThenSetsThePosition)
{
    const SCROLLBARINFO bar = Info();
    // Three pixels into the thumb; a press there starts a drag but sends no code until the pointer
    // moves.
    const POINT grab = OnBar(bar.xyThumbTop + 3);
    Press(grab);
    EXPECT_TRUE(Codes().empty());
    MoveTo({ grab.x, grab.y + 30 });
    MoveTo({ grab.x, grab.y + 60 });
    MoveTo({ grab.x, grab.y + 400 }); // past the end: the last position
    const std::vector<WORD> tracked = Codes();
    EXPECT_EQ(tracked, (std::vector<WORD> { SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBTRACK }));
    ASSERT_EQ(trackPositions.size(), 3u);
    EXPECT_LT(trackPositions[0], trackPositions[1]);
    // The highest position a thumb can reach is max - page + 1 = 99 - 10 + 1 = 90. Dragging 400
    // pixels past the end stops there.
    EXPECT_EQ(trackPositions[2], 90); // max - page + 1
    SCROLLINFO si;
    si.fMask = SIF_TRACKPOS;
    GetScrollInfo(wnd, SB_VERT, &si);
    EXPECT_EQ(si.nTrackPos, 90);
    Release({ grab.x, grab.y + 400 });
    // On release the tracked position is sent as SB_THUMBPOSITION. The handler stores it as the
    // position, then SB_ENDSCROLL follows.
    EXPECT_EQ(Codes(), (std::vector<WORD> { SB_THUMBPOSITION, SB_ENDSCROLL }));
    EXPECT_EQ(GetScrollPos(wnd, SB_VERT), 90);
    const SCROLLBARINFO end = Info();
    // At position 90 the thumb's bottom meets the top of the down arrow.
    EXPECT_EQ(end.xyThumbBottom, end.rcScrollBar.bottom - end.rcScrollBar.top - end.dxyLineButton);
}

TEST_F(ScrollBarsTest, AWindowDestroyedWhileItsBarIsHeldLetsTheNextBarTrack)
{
    HWND other = Top(400, 100, 200, 150, WS_POPUP | WS_VISIBLE | WS_VSCROLL);
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE;
    si.nMax = 99;
    si.nPage = 10;
    SetScrollInfo(other, SB_VERT, &si, TRUE);
    const POINT up = OnBar(3);
    // The press holds `wnd`'s up arrow, which then owns the mouse capture and the repeat timer.
    Press(up);
    EXPECT_EQ(Codes(), std::vector<WORD> { SB_LINEUP });
    DestroyWindow(wnd);
    // Waiting past the first delay and one repeat lets the repeat timer fire after its window is
    // gone.
    Wait(kScrollFirstDelay + kScrollRepeatDelay);
    SCROLLBARINFO info;
    ASSERT_TRUE(GetScrollBarInfo(other, OBJID_VSCROLL, &info));
    const POINT down { info.rcScrollBar.left + 8, info.rcScrollBar.bottom - 3 };
    std::vector<WORD> otherCodes;
    rec.SetHandler(other, [&](HWND, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_VSCROLL)
            otherCodes.push_back(LOWORD(wp));
        return std::nullopt;
    });
    // The release ends the hold left over from the destroyed window. After it, a press on the
    // other window's down arrow must give a normal line-and-end pair.
    Release(up);
    Press(down);
    Release(down);
    EXPECT_EQ(otherCodes, (std::vector<WORD> { SB_LINEDOWN, SB_ENDSCROLL }));
}

TEST_F(ScrollBarsTest, HorizontalBarSendsHScroll)
{
    const SCROLLBARINFO bar = Info(OBJID_HSCROLL);
    // Three pixels in from the right end lies inside the right arrow.
    const POINT right { bar.rcScrollBar.right - 3, (bar.rcScrollBar.top + bar.rcScrollBar.bottom) / 2 };
    rec.Clear();
    Press(right);
    Release(right);
    // SB_LINERIGHT has the same value as SB_LINEDOWN, so the handler's line-down case moves the
    // horizontal position to 1.
    EXPECT_EQ(Codes(), (std::vector<WORD> { SB_LINERIGHT, SB_ENDSCROLL }));
    std::vector<UINT> scrolls;
    for (UINT m : rec.Messages(wnd))
        if (m == WM_HSCROLL || m == WM_VSCROLL)
            scrolls.push_back(m);
    EXPECT_EQ(scrolls, (std::vector<UINT> { WM_HSCROLL, WM_HSCROLL }));
    EXPECT_EQ(GetScrollPos(wnd, SB_HORZ), 1);
}

TEST_F(ScrollBarsTest, DisabledArrowsAndBarsDoNotScroll)
{
    EnableScrollBar(wnd, SB_VERT, ESB_DISABLE_DOWN);
    const SCROLLBARINFO bar = Info();
    // Only the down arrow is disabled, and its rgstate entry reports it unavailable.
    EXPECT_EQ(bar.rgstate[5], STATE_SYSTEM_UNAVAILABLE);
    const POINT down = OnBar(bar.rcScrollBar.bottom - bar.rcScrollBar.top - 3);
    Press(down);
    Release(down);
    EXPECT_TRUE(Codes().empty());
    Press(OnBar(3));
    Release(OnBar(3));
    // The up arrow still works. The position is 0, so the handler's SB_LINEUP asks for -1.
    EXPECT_EQ(Codes(), (std::vector<WORD> { SB_LINEUP, SB_ENDSCROLL }));

    EnableScrollBar(wnd, SB_VERT, ESB_DISABLE_BOTH);
    // With both arrows disabled, rgstate[0], the entry for the bar as a whole, carries the
    // unavailable bit.
    EXPECT_EQ(Info().rgstate[0] & STATE_SYSTEM_UNAVAILABLE, STATE_SYSTEM_UNAVAILABLE);
    Press(OnBar(3));
    Release(OnBar(3));
    EXPECT_TRUE(Codes().empty());
}

TEST_F(ScrollBarsTest, ThumbLengthFollowsThePage)
{
    struct Case {
        UINT page;
        int min, max;
        int thumb; // expected length; 0: no thumb
    };
    const SCROLLBARINFO bar = Info();
    // The track is the bar's length less both arrows, so the thumb's length is measured against
    // the track only.
    const int track = bar.rcScrollBar.bottom - bar.rcScrollBar.top - 2 * bar.dxyLineButton;
    // The expected length is track * page / range, where the range is max - min + 1. Example: a
    // page of 10 over 0..99 gives track * 10 / 100. A page of 100 covers the whole range of 100,
    // so there is no thumb.
    const Case cases[] = {
        { 10, 0, 99, track * 10 / 100 }, { 50, 0, 99, track * 50 / 100 },
        { 1, 0, 999, 8 }, // never thinner than half an arrow
        { 0, 0, 99, 16 }, // no page: a square thumb
        { 100, 0, 99, 0 }, // nothing to scroll
    };
    for (const Case& c : cases) {
        SCROLLINFO si;
        // SIF_DISABLENOSCROLL keeps the bar shown and disabled when the page covers the range, so
        // GetScrollBarInfo still has a bar to report.
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        si.nMin = c.min;
        si.nMax = c.max;
        si.nPage = c.page;
        si.nPos = 0;
        SetScrollInfo(wnd, SB_VERT, &si, TRUE);
        const SCROLLBARINFO i = Info();
        EXPECT_EQ(i.xyThumbBottom - i.xyThumbTop, c.thumb) << "page " << c.page;
        // With the position at 0 the thumb starts right after the up arrow.
        EXPECT_EQ(i.xyThumbTop, i.dxyLineButton) << "page " << c.page;
    }
}

// The bars of two windows: one at rest part way down, one disabled with nothing to scroll.
TEST_F(ScrollBarsTest, BarsLookClassic)
{
    SetScrollPos(wnd, SB_VERT, 30, TRUE);
    // The idle window's range 0..9 fits inside its page of 10, so with SIF_DISABLENOSCROLL both of
    // its bars show disabled with nothing to scroll.
    HWND idle = Top(400, 100, 120, 150, WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL);
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL;
    si.nMin = 0;
    si.nMax = 9;
    si.nPage = 10;
    SetScrollInfo(idle, SB_VERT, &si, TRUE);
    SetScrollInfo(idle, SB_HORZ, &si, TRUE);
    // Hold the first window's page-up area so that it shows pressed.
    Press(OnBar(Info().dxyLineButton + 2));

    HDC dc = CreateCompatibleDC({});
    HBITMAP bitmap = CreateBitmap(330, 150, 1, 32, nullptr);
    SelectObject(dc, bitmap);
    const RECT all { 0, 0, 330, 150 };
    FillRect(dc, &all, SysColorPseudoBrush(COLOR_APPWORKSPACE));
    // Only the non-client area is printed, so the image holds the bars and the frame of each
    // window.
    SendMessage(wnd, WM_PRINT, static_cast<WPARAM>(dc.raw()), PRF_NONCLIENT);
    // The 200-pixel-wide first window ends at x 200, so the second is printed at x 210 with a gap
    // in the workspace colour.
    SetViewportOrgEx(dc, 210, 0, nullptr);
    SendMessage(idle, WM_PRINT, static_cast<WPARAM>(dc.raw()), PRF_NONCLIENT);
    // The release comes after both prints, so the image still shows the page-up area pressed.
    Release(OnBar(Info().dxyLineButton + 2));
    EXPECT_GOLDEN(gdi::ObjectTable::FindAs<gdi::Bitmap>(bitmap)->Pixels(), "win/scroll-bars");
    DeleteDC(dc);
    DeleteObject(bitmap);
}

} // namespace
