/*
 * Tests the scroll bar control in two layers: the framework wrapper, whose OnScroll and OnChange
 * events the fixture records, and the standard SCROLLBAR window class on its own, whose
 * notifications go to a plain parent window procedure. A virtual clock makes the auto-repeat of a
 * held arrow or page area happen only when the test advances time through Wait. The globals heard
 * and bar link that parent procedure to the test that creates the bar. The last test compares a
 * rendering of three bars with a stored golden image.
 */
#include "platform/vcl/ScrollBar.h"
#include "platform/stdwin/ScrollBarWindow.h"
#include "platform/stdwin/StdClasses.h"
#include "platform/base/Clock.h"
#include "platform/win/DefWindowProc.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ScrollBarParts.h"
#include "platform/win/ScrollBars.h"
#include "platform/base/VirtualKeys.h"
#include "platform/base/WindowStyles.h"
#include "tests/platform/vcl/CommonControlFixture.h"
#include "tests/support/golden/Golden.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace vcl;

// What a plain parent hears from a scroll bar control: (message, code, lParam is the bar).
struct Heard {
    win::UINT message;
    win::WORD code;
    // True when the notification's lParam held the handle stored in bar, so the message names the
    // control that sent it.
    bool fromBar;
};
// Globals because the window procedure is a plain function with no test object; SetUp clears
// heard, and the keyboard test sets bar before any click reaches it.
std::vector<Heard> heard;
win::HWND bar;

win::LRESULT Parent(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == win::WM_VSCROLL || msg == win::WM_HSCROLL) {
        // Only the low word of wParam, the scroll code, is kept; the thumb position in the high
        // word is dropped.
        heard.push_back({ msg, win::LOWORD(wParam), win::HWND(static_cast<uintptr_t>(lParam)) == bar });
        return 0;
    }
    return win::DefWindowProc(hwnd, msg, wParam, lParam);
}

class ScrollBarTest : public vcltest::CommonControlTest {
protected:
    void SetUp() override
    {
        CommonControlTest::SetUp();
        // Time stands at 1000 ms and moves only through Wait, so the bar's repeat delays give the
        // same sequence on every run.
        win::UseVirtualClock(1000);
        heard.clear();
        sb = Create<TScrollBar>(form);
        sb->SetParent(form);
        sb->SetKind(sbVertical);
        sb->SetBounds(20, 20, 16, 200);
        // With a range up to 99 and a page of 10 the highest reachable position is 99 - 10 + 1 =
        // 90, which is where the End key lands in the keyboard test.
        sb->SetParams(0, 0, 99);
        sb->SetPageSize(10);
        sb->SetSmallChange(2);
        sb->SetLargeChange(10);
        // OnScroll logs each code with the position it will apply, while OnChange only counts, so
        // the two can be compared at the end of a test.
        sb->OnScroll = [this](rtl::TObject*, TScrollCode code, int& pos) {
            scrolls.push_back({ code, pos });
        };
        sb->OnChange = [this](rtl::TObject*) { ++changes; };
        ShowForm();
    }
    void TearDown() override
    {
        CommonControlTest::TearDown();
        win::UseRealClock();
    }
    void Wait(uint64_t ms)
    {
        win::AdvanceClock(ms);
        // Pumping after the clock moves dispatches the timer messages that became due.
        Pump();
    }
    win::SCROLLBARINFO Info()
    {
        win::SCROLLBARINFO info;
        EXPECT_TRUE(win::GetScrollBarInfo(sb->Handle(), win::OBJID_CLIENT, &info));
        return info;
    }
    std::vector<std::pair<TScrollCode, int>> Scrolls()
    {
        std::vector<std::pair<TScrollCode, int>> out;
        // Swapping empties the log, so each check sees only the codes produced since the previous
        // call.
        out.swap(scrolls);
        return out;
    }

    TScrollBar* sb = nullptr;
    std::vector<std::pair<TScrollCode, int>> scrolls;
    int changes = 0;
};

TEST_F(ScrollBarTest, ArrowsPagesAndThumbMoveThePosition)
{
    using S = std::vector<std::pair<TScrollCode, int>>;
    // The point 8,196 lies within the bottom 4 pixels of the 200-pixel bar, on the down arrow: one
    // small change of 2, then scEndScroll on release.
    Click(sb, 8, 196);
    EXPECT_EQ(Scrolls(), (S { { scLineDown, 2 }, { scEndScroll, 2 } }));
    EXPECT_EQ(sb->Position(), 2);
    // A held page area repeats on the clock.
    display->Press(win::MouseButton::Left, At(sb, 8, 170));
    Pump();
    // Holding for exactly the first repeat delay yields one repeat: the press pages 2 to 12, the
    // repeat 12 to 22.
    Wait(win::kScrollFirstDelay);
    display->Release(win::MouseButton::Left, At(sb, 8, 170));
    Pump();
    EXPECT_EQ(Scrolls(), (S { { scPageDown, 12 }, { scPageDown, 22 }, { scEndScroll, 22 } }));
    // The thumb follows the mouse; OnScroll may hold it back.
    const win::SCROLLBARINFO info = Info();
    // Grabbing 2 pixels below the thumb's top edge makes sure the press lands on the thumb.
    const int grab = info.xyThumbTop + 2;
    sb->OnScroll = [this](rtl::TObject*, TScrollCode code, int& pos) {
        if (pos > 50)
            pos = 50;
        scrolls.push_back({ code, pos });
    };
    display->Press(win::MouseButton::Left, At(sb, 8, grab));
    Pump();
    // 300 pixels down is past the end of the track, so the requested position exceeds 50 and the
    // new handler holds it at 50.
    display->MoveMouse(At(sb, 8, grab + 300));
    Pump();
    display->Release(win::MouseButton::Left, At(sb, 8, grab + 300));
    Pump();
    EXPECT_EQ(Scrolls(), (S { { scTrack, 50 }, { scPosition, 50 }, { scEndScroll, 50 } }));
    EXPECT_EQ(sb->Position(), 50);
    EXPECT_EQ(win::GetScrollPos(sb->Handle(), win::SB_CTL), 50);
    // Four changes, one for each new position reached: 2, 12, 22 and 50.
    EXPECT_EQ(changes, 4);
}

TEST_F(ScrollBarTest, KeysReachTheEndsAndTheParentHearsTheBar)
{
    using S = std::vector<std::pair<TScrollCode, int>>;
    sb->SetFocus();
    Pump();
    display->PressKey(win::VK_END);
    Pump();
    // Up from 90 moves one small change, to 88.
    display->PressKey(win::VK_UP);
    Pump();
    display->PressKey(win::VK_HOME);
    Pump();
    EXPECT_EQ(Scrolls(),
        (S { { scBottom, 90 }, { scEndScroll, 90 }, { scLineUp, 88 }, { scEndScroll, 88 }, { scTop, 0 },
            { scEndScroll, 0 } }));

    // The standard class on its own tells its parent, with its handle.
    RegisterStdClasses();
    win::WNDCLASS wc;
    wc.lpfnWndProc = &Parent;
    wc.lpszClassName = "ScrollBarTestParent";
    win::RegisterClass(&wc);
    const win::HWND parent
        = win::CreateWindowEx(0, "ScrollBarTestParent", "", win::WS_POPUP | win::WS_VISIBLE, 300, 0, 200, 100,
            win::HWND(), win::HMENU(), win::HINSTANCE(), nullptr);
    bar = win::CreateWindowEx(0, "SCROLLBAR", "", win::WS_CHILD | win::WS_VISIBLE | win::SBS_HORZ, 0, 0, 150,
        16, parent, win::HMENU(), win::HINSTANCE(), nullptr);
    win::SetScrollRange(bar, win::SB_CTL, 0, 10, win::TRUE);
    // SetScrollPos returns the previous position, 0, and clamps the request of 20 to the end of
    // the range, 10.
    EXPECT_EQ(win::SetScrollPos(bar, win::SB_CTL, 20, win::TRUE), 0);
    EXPECT_EQ(win::GetScrollPos(bar, win::SB_CTL), 10);
    // x is 3 pixels in from the bar's right edge (the parent at 300 plus the bar width of 150),
    // which is on the right arrow.
    win::POINT right { 300 + 150 - 3, 8 };
    display->Click(right);
    Pump();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].message, win::WM_HSCROLL);
    EXPECT_EQ(heard[0].code, win::SB_LINERIGHT);
    EXPECT_TRUE(heard[0].fromBar);
    EXPECT_EQ(heard[1].code, win::SB_ENDSCROLL);
    // With both arrows disabled, a click sends no notification, so heard keeps its two entries.
    win::EnableScrollBar(bar, win::SB_CTL, win::ESB_DISABLE_BOTH);
    display->Click(right);
    Pump();
    EXPECT_EQ(heard.size(), 2u);
}

// A vertical bar part way down, a horizontal one, and a disabled one.
TEST_F(ScrollBarTest, LooksClassic)
{
    form->SetColor(clBtnFace);
    sb->SetBounds(10, 10, 16, 120);
    sb->SetPosition(30);
    auto* h = Create<TScrollBar>(form);
    h->SetParent(form);
    h->SetBounds(40, 10, 120, 16);
    h->SetPosition(75);
    auto* off = Create<TScrollBar>(form);
    off->SetParent(form);
    off->SetBounds(40, 40, 120, 16);
    off->SetEnabled(false);
    Pump();
    // Only the top-left 170 by 140 pixels, which hold all three bars, are compared with the stored
    // image.
    EXPECT_GOLDEN(*Crop({ 0, 0, 170, 140 }), "vcl/scroll-bar-controls");
}

} // namespace
