/*
 * Tests the bar helper routines one by one: accelerator marks stripped from captions, the
 * edit-width clamp, the packing of keys and modifiers into shortcuts, mouse-leave tracking with
 * and without the system's TrackMouseEvent, left and right buttons under a button swap, menu
 * sounds, and gradient and tiled background fills. The fixture rebuilds the window system and
 * starts a virtual clock for each test. It also undoes every dxBarStartup and restores any module
 * export a test switched off, so no state leaks into the next test.
 */
#include "bars/BarDrawRoutines.h"
#include "bars/BarGlobals.h"
#include "bars/BarInput.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/Create.h"
#include "platform/base/Clock.h"
#include "platform/win/DefWindowProc.h"
#include "platform/base/Environment.h"
#include "platform/base/InputState.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Messages.h"
#include "platform/base/Modules.h"
#include "platform/win/Sound.h"
#include "platform/base/SystemMetrics.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"
#include "platform/win/WindowSystemInit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace bars;

TEST(BarText, GetTextOfDropsAcceleratorMarks)
{
    // A single & before a character is dropped and "&&" becomes "&". A trailing or lone & stays.
    // For example "&&&x" becomes "&" plus "x", giving "&x".
    const std::pair<const char*, const char*> cases[] = {
        { "&File", "File" },
        { "Save && Exit", "Save & Exit" },
        { "A&", "A&" },
        { "&&&x", "&x" },
        { "", "" },
        { "&", "&" },
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(GetTextOf(in), out) << in;
    // 5 is raised to 20, while 21 is left alone.
    int w = 5;
    ClampEditWidth(w);
    EXPECT_EQ(w, 20);
    w = 21;
    ClampEditWidth(w);
    EXPECT_EQ(w, 21);
}

TEST(BarKeys, ShortCutArithmetic)
{
    struct Case {
        win::WPARAM key;
        bool shift, ctrl, alt;
        rtl::TShortCut shortCut;
    };
    // Shift, Ctrl and Alt add 0x2000, 0x4000 and 0x8000 above the key's low byte. A low byte of 0
    // gives 0 whatever the modifiers, as in 0x100 with Ctrl.
    const Case cases[] = {
        { 'S', false, false, false, 'S' },
        { 'S', true, false, false, 0x2000 | 'S' },
        { 'S', false, true, false, 0x4000 | 'S' },
        { 'S', false, false, true, 0x8000 | 'S' },
        { 'S', true, true, true, 0xE000 | 'S' },
        { 0x170, false, true, false, 0x4000 | 0x70 }, // only the low byte counts
        { 0, true, true, true, 0 },
        { 0x100, false, true, false, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(dxBarShortCutOf(c.key, c.shift, c.ctrl, c.alt), c.shortCut) << c.key;
}

// Every WM_MOUSELEAVE any recording window receives, in order. SetUp clears it.
std::vector<win::UINT> g_received;

// Window procedure of the recording windows. It logs only WM_MOUSELEAVE and leaves everything to
// DefWindowProc.
win::LRESULT RecordingProc(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    if (message == win::WM_MOUSELEAVE)
        g_received.push_back(message);
    return win::DefWindowProc(hwnd, message, wParam, lParam);
}

class BarRoutinesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        win::InitWindowSystem();
        win::UseVirtualClock(1000);
        g_received.clear();
    }
    void TearDown() override
    {
        while (dxBarStarted())
            dxBarShutdown();
        win::UseRealClock();
        win::ResetModuleAvailability();
        win::ResetWindowSystem();
        win::ResetEnvironment();
    }
    // Registers the recording class and makes a visible 50 x 50 popup of it at (x, y).
    win::HWND Popup(int x, int y)
    {
        win::WNDCLASS wc;
        wc.lpfnWndProc = &RecordingProc;
        wc.lpszClassName = "BarsRecording";
        win::RegisterClass(&wc);
        win::HWND wnd = win::CreateWindowEx(0, "BarsRecording", "", win::WS_POPUP | win::WS_VISIBLE, x, y, 50,
            50, nullptr, nullptr, nullptr, nullptr);
        EXPECT_TRUE(wnd);
        return wnd;
    }
    // Moves the virtual clock on by ms, then dispatches everything queued, so timers that came due
    // fire.
    void Advance(uint64_t ms)
    {
        win::AdvanceClock(ms);
        win::MSG m;
        while (win::PeekMessage(&m, win::HWND(), 0, 0, win::PM_REMOVE))
            win::DispatchMessage(&m);
    }
};

TEST_F(BarRoutinesTest, WithoutTrackMouseEventATimerNoticesTheMouseLeaving)
{
    // Marking TrackMouseEvent as missing from user32 before startup makes the bar routines fall
    // back to a timer.
    win::SetExportAvailable("user32", "TrackMouseEvent", false);
    dxBarStartup();
    ASSERT_FALSE(TrackMouseEventProc());
    win::HWND a = Popup(0, 0);
    win::HWND b = Popup(100, 0);
    // Window a covers 0 to 50 and b covers 100 to 150, so (10, 10) is inside a and (110, 10)
    // inside b.
    win::SetCursorPos(10, 10);
    BeginMouseLeaveTracking(a);
    EXPECT_TRUE(IsMouseLeaveTracked(a));
    // 100 ms with the pointer still over a sends no leave.
    Advance(100);
    EXPECT_TRUE(IsMouseLeaveTracked(a));
    EXPECT_TRUE(g_received.empty());

    win::SetCursorPos(110, 10);
    // The pointer is now over b, so within 50 ms the timer notices, ends a's tracking and sends
    // one leave.
    Advance(50);
    EXPECT_FALSE(IsMouseLeaveTracked(a));
    EXPECT_EQ(g_received.size(), 1u);

    // Tracking another window ends the first one's.
    win::SetCursorPos(110, 10);
    // Only one window is tracked at a time: starting on a ends b's tracking and sends b its leave.
    BeginMouseLeaveTracking(b);
    BeginMouseLeaveTracking(a);
    EXPECT_FALSE(IsMouseLeaveTracked(b));
    EXPECT_EQ(g_received.size(), 2u);
    EndMouseLeaveTracking(a);
    EXPECT_EQ(g_received.size(), 3u);
    EndMouseLeaveTracking(a); // not tracked: nothing is sent
    EXPECT_EQ(g_received.size(), 3u);
}

TEST_F(BarRoutinesTest, EndingTheSystemsTrackingSendsTheLeaveAtOnce)
{
    // With TrackMouseEvent available, ending the tracking sends the leave without any timer or
    // clock advance.
    dxBarStartup();
    ASSERT_TRUE(TrackMouseEventProc());
    win::HWND a = Popup(0, 0);
    win::SetCursorPos(10, 10);
    BeginMouseLeaveTracking(a);
    EXPECT_TRUE(IsMouseLeaveTracked(a));
    EndMouseLeaveTracking(a);
    EXPECT_FALSE(IsMouseLeaveTracked(a));
    EXPECT_EQ(g_received.size(), 1u);
}

TEST_F(BarRoutinesTest, ButtonsFollowTheSwapAndSoundsTheSwitch)
{
    dxBarStartup();
    // The physical left button is down, so it counts as left while buttons are not swapped.
    win::SetAsyncKeyDown(win::VK_LBUTTON, true);
    EXPECT_TRUE(LeftButtonPressed());
    EXPECT_FALSE(RightButtonPressed());
    // With SM_SWAPBUTTON set, the same key state reads as the right button.
    win::SetSystemMetric(win::SM_SWAPBUTTON, 1);
    EXPECT_FALSE(LeftButtonPressed());
    EXPECT_TRUE(RightButtonPressed());

    // This first call empties the sound log, so only the sounds below are counted.
    win::TakeSoundEvents();
    PlayMenuSound(TdxMenuSound::msMenuPopup);
    StopMenuSound();
    // With dxBarPlaySound off, the command sound makes no event, so only the popup sound and the
    // stop are logged.
    dxBarPlaySound = false;
    PlayMenuSound(TdxMenuSound::msMenuCommand);
    dxBarPlaySound = true;
    const auto events = win::TakeSoundEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "MenuPopup");
    EXPECT_EQ(events[0].flags, 0x12003u);
    // Stopping the menu sound is logged as an event with an empty name.
    EXPECT_EQ(events[1].name, "");
}

TEST_F(BarRoutinesTest, GradientRunsFromTopToBottomAndEmptyTilesDrawNothing)
{
    auto bitmap = vcl::MakeOwned<vcl::TBitmap>();
    bitmap->SetSize(4, 512);
    // 512 rows from black at the top to full blue at the bottom. Row 256 comes out at blue 128.
    DrawVerticalGradient(bitmap->Canvas(), { 0, 0, 4, 512 }, 0, 0, 0, 0, 0, 255);
    EXPECT_EQ(bitmap->Canvas()->Pixels(0, 0), vcl::TColor(win::RGB(0, 0, 0)));
    EXPECT_EQ(bitmap->Canvas()->Pixels(0, 511), vcl::TColor(win::RGB(0, 0, 255)));
    EXPECT_EQ(bitmap->Canvas()->Pixels(3, 256), vcl::TColor(win::RGB(0, 0, 128)));

    auto empty = vcl::MakeOwned<vcl::TBitmap>();
    // An empty bitmap as the tile draws nothing, so pixel (0, 0) keeps its black.
    FillRectByBitmap(bitmap->Canvas()->Handle(), { 0, 0, 4, 4 }, { 0, 0, 4, 4 }, empty.get());
    EXPECT_EQ(bitmap->Canvas()->Pixels(0, 0), vcl::TColor(win::RGB(0, 0, 0)));

    // Tiles line up with the origin: a 2 x 2 tile whose (0, 0) is red, the rest white, drawn into a
    // cell whose origin is one pixel in.
    auto tile = vcl::MakeOwned<vcl::TBitmap>();
    tile->SetSize(2, 2);
    tile->Canvas()->Brush()->SetColor(vcl::clWhite);
    tile->Canvas()->FillRect({ 0, 0, 2, 2 });
    tile->Canvas()->SetPixels(0, 0, vcl::clRed);
    // The tile is laid from the origin (1, 1), so (1, 1) and (3, 3) get the tile's red corner and
    // (0, 0) its white opposite corner. Row 4 lies outside the rectangle {0, 0, 4, 4} and keeps
    // its gradient colour.
    FillRectWithBackground(
        bitmap->Canvas()->Handle(), { 0, 0, 4, 4 }, { 1, 1, 5, 5 }, win::HBRUSH(), vcl::clBlack, tile.get());
    EXPECT_EQ(bitmap->Canvas()->Pixels(1, 1), vcl::clRed);
    EXPECT_EQ(bitmap->Canvas()->Pixels(0, 0), vcl::clWhite);
    EXPECT_EQ(bitmap->Canvas()->Pixels(3, 3), vcl::clRed);
    EXPECT_EQ(bitmap->Canvas()->Pixels(0, 4), vcl::TColor(win::RGB(0, 0, 2))) << "nothing outside the cell";
}

} // namespace
