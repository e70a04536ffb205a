/*
 * Tests of the progress bar at two levels: the standard PROGRESS_CLASS window driven by raw
 * messages, and TProgressBar, which keeps its own values while it has no window and hands them
 * over once it does. A long seeded random run checks that a bar with a window and one without stay
 * equal. Runs measures the highlight-coloured blocks along the middle of a rendered bar, and the
 * last test compares a cropped region with a golden image.
 */
#include "platform/vcl/ProgressBar.h"
#include "platform/rtl/Exceptions.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/stdwin/ProgressBarWindow.h"
#include "platform/stdwin/StdClasses.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ProgressControl.h"
#include "platform/base/SysColors.h"
#include "platform/base/WindowStyles.h"
#include "tests/platform/vcl/CommonControlFixture.h"
#include "tests/support/golden/Golden.h"

#include <vector>

namespace {

using namespace vcl;
using vcltest::ColorAt;

class ProgressBarTest : public vcltest::CommonControlTest {
protected:
    // Parents the bar to the form before setting its bounds.
    TProgressBar* Bar(int left, int top, int width, int height)
    {
        auto* bar = Create<TProgressBar>(form);
        bar->SetParent(form);
        bar->SetBounds(left, top, width, height);
        return bar;
    }
    // The runs of highlight colour along a row (or a column) through the middle of the bar.
    std::vector<int> Runs(TProgressBar* bar, bool vertical)
    {
        const auto px = Pixels(bar->Handle());
        const win::COLORREF ink = win::GetSysColor(win::COLOR_HIGHLIGHT);
        std::vector<int> runs;
        const int n = vertical ? px->Height() : px->Width();
        int run = 0;
        for (int i = 0; i < n; ++i) {
            const int at = vertical ? n - 1 - i : i;
            const bool on = vertical ? ColorAt(*px, px->Width() / 2, at) == ink
                                     : ColorAt(*px, at, px->Height() / 2) == ink;
            if (on) {
                ++run;
            } else if (run) {
                runs.push_back(run);
                run = 0;
            }
        }
        // Keeps a run that reaches the end of the scan.
        if (run)
            runs.push_back(run);
        return runs;
    }
};

TEST_F(ProgressBarTest, TheStandardClassClampsStepsAndWraps)
{
    RegisterStdClasses();
    const win::HWND h = win::CreateWindowEx(0, win::PROGRESS_CLASS, "", win::WS_POPUP, 0, 0, 100, 10,
        win::HWND(), win::HMENU(), win::HINSTANCE(), nullptr);
    ASSERT_TRUE(h);
    auto send
        = [h](win::UINT m, win::WPARAM w = 0, win::LPARAM l = 0) { return win::SendMessage(h, m, w, l); };
    // A new window starts at position 0 with range 0 to 100; PBM_GETRANGE returns the low end for
    // TRUE and the high end for FALSE.
    EXPECT_EQ(send(win::PBM_GETPOS), 0);
    EXPECT_EQ(send(win::PBM_GETRANGE, win::TRUE), 0);
    EXPECT_EQ(send(win::PBM_GETRANGE, win::FALSE), 100);

    // The 32-bit range takes the minimum in wParam, so -50 is passed through WPARAM.
    send(win::PBM_SETRANGE32, static_cast<win::WPARAM>(-50), 50);
    win::PBRANGE range;
    send(win::PBM_GETRANGE, 0, reinterpret_cast<win::LPARAM>(&range));
    EXPECT_EQ(range.iLow, -50);
    EXPECT_EQ(range.iHigh, 50);
    EXPECT_EQ(send(win::PBM_GETPOS), 0) << "already inside the new range";

    struct Case {
        win::UINT msg;
        int arg;
        int before, after;
    };
    // Each message returns the position before it and GETPOS then gives the one after. Stepping
    // from 45 by the default 10 reaches 55, which is 5 past 50, so it wraps to -50 + 5 = -45.
    const Case cases[] = {
        { win::PBM_SETPOS, 70, 0, 50 }, // clamped to the maximum
        { win::PBM_SETPOS, -90, 50, -50 }, // and the minimum
        { win::PBM_DELTAPOS, 30, -50, -20 },
        { win::PBM_DELTAPOS, 1000, -20, 50 },
        { win::PBM_DELTAPOS, -2000000000, 50, -50 }, // no overflow on the way
        { win::PBM_SETPOS, 45, -50, 45 },
        { win::PBM_STEPIT, 0, 45, -45 }, // step 10 passes the maximum by 5: starts over
        { win::PBM_STEPIT, 0, -45, -35 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(send(c.msg, static_cast<win::WPARAM>(c.arg)), c.before) << c.msg << " " << c.arg;
        EXPECT_EQ(send(win::PBM_GETPOS), c.after) << c.msg << " " << c.arg;
    }
    // PBM_SETSTEP returns the old step of 10; the next step moves from -35 by 3 to -32.
    EXPECT_EQ(send(win::PBM_SETSTEP, 3), 10);
    send(win::PBM_STEPIT);
    EXPECT_EQ(send(win::PBM_GETPOS), -32);

    // The 16-bit range takes unsigned words and moves the position into it.
    send(win::PBM_SETRANGE, 0, static_cast<win::LPARAM>((200u << 16) | 100u));
    // The packed lParam holds the low end 100 in the low word and the high end 200 in the high
    // word, and -32 is moved up to 100.
    EXPECT_EQ(send(win::PBM_GETRANGE, win::TRUE), 100);
    EXPECT_EQ(send(win::PBM_GETRANGE, win::FALSE), 200);
    EXPECT_EQ(send(win::PBM_GETPOS), 100);
    win::DestroyWindow(h);
}

TEST_F(ProgressBarTest, TheFrameworkBarKeepsItsValuesWithAndWithoutAWindow)
{
    TProgressBar* bar = Bar(10, 10, 150, 16);
    bar->SetMax(400);
    // Without a window the object clamps by itself: 500 becomes 400, and stepping by -150 gives
    // 250.
    bar->SetPosition(500);
    EXPECT_EQ(bar->Position(), 400) << "clamped before the window exists";
    bar->StepBy(-150);
    EXPECT_EQ(bar->Position(), 250);
    ShowForm();
    ASSERT_TRUE(bar->HandleAllocated());
    EXPECT_EQ(win::SendMessage(bar->Handle(), win::PBM_GETPOS, 0, 0), 250) << "handed to the window";
    EXPECT_EQ(win::SendMessage(bar->Handle(), win::PBM_GETRANGE, win::FALSE, 0), 400);

    // The way a reader of many steps drives it: a new maximum, then position += steps.
    bar->SetPosition(0);
    bar->SetMax(30);
    // Four steps of 9 would reach 36, but each SetPosition clamps, so the bar stops at 30.
    for (int i = 0; i < 4; ++i)
        bar->SetPosition(bar->Position() + 9);
    EXPECT_EQ(bar->Position(), 30);
    bar->SetStep(7);
    // From 30, a step of 7 reaches 37, which is 7 past the maximum, so it starts over at 0 + 7.
    bar->StepIt();
    EXPECT_EQ(bar->Position(), 7) << "past the maximum it starts over";

    bar->SetSmooth(true); // a new window with the same values
    EXPECT_TRUE(win::GetWindowLong(bar->Handle(), win::GWL_STYLE) & win::PBS_SMOOTH);
    EXPECT_EQ(bar->Position(), 7);
    // Turning the bar vertical swaps its 150 x 16 size to 16 x 150.
    bar->SetOrientation(pbVertical);
    EXPECT_EQ(bar->Width(), 16);
    EXPECT_EQ(bar->Height(), 150);
    EXPECT_EQ(bar->Position(), 7);

    // A minimum above the maximum of 30 throws and leaves Min unchanged at 0.
    EXPECT_THROW(bar->SetMin(31), rtl::EInvalidOperation);
    EXPECT_EQ(bar->Min(), 0);
}

// The same random values and steps given to a bar with a window and to one without (whose values
// the object keeps itself) leave both at the same place, window recreations included.
TEST_F(ProgressBarTest, WithAndWithoutAWindowTheSameStepsGiveTheSamePositions)
{
    TProgressBar* shown = Bar(10, 10, 150, 16);
    // This bar is never parented, so it never gets a window and keeps its values in the object.
    auto* bare = Create<TProgressBar>(form);
    ShowForm();
    ASSERT_TRUE(shown->HandleAllocated());
    ASSERT_FALSE(bare->HandleAllocated());
    // A fixed seed makes the 64-bit linear congruential sequence the same on every run; rnd takes
    // the bits from 33 up, modulo n.
    uint64_t state = 13;
    auto rnd = [&state](int n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((state >> 33) % static_cast<uint64_t>(n));
    };
    for (int step = 0; step < 2000; ++step) {
        const int op = rnd(7);
        // a and b both fall in -100 to 299, so they reach outside the default 0 to 100 range on
        // both sides.
        const int a = rnd(400) - 100, b = rnd(400) - 100;
        std::string what;
        // Each operation is applied to both bars in turn, so the checks below compare them after
        // identical calls.
        for (TProgressBar* bar : { shown, bare }) {
            switch (op) {
            case 0:
                // A reversed range must throw on both bars alike.
                if (b >= a)
                    bar->SetRange(a, b);
                else
                    EXPECT_THROW(bar->SetRange(a, b), rtl::EInvalidOperation);
                what = "range " + std::to_string(a) + ".." + std::to_string(b);
                break;
            case 1:
                bar->SetPosition(a);
                what = "position " + std::to_string(a);
                break;
            case 2:
                bar->SetStep(b / 4);
                bar->StepIt();
                what = "step it by " + std::to_string(b / 4);
                break;
            case 3:
                bar->StepBy(a);
                what = "step by " + std::to_string(a);
                break;
            case 4:
                // Min and Max are changed only when the new value stays on the right side of the
                // other end, which keeps these calls from throwing.
                if (a <= bar->Max())
                    bar->SetMin(a);
                what = "min " + std::to_string(a);
                break;
            case 5:
                if (b >= bar->Min())
                    bar->SetMax(b);
                what = "max " + std::to_string(b);
                break;
            // Operation 6 toggles Smooth, which recreates the shown bar's window and must keep its
            // values.
            default:
                bar->SetSmooth(!bar->Smooth()); // a new window for the shown one
                what = "recreate";
                break;
            }
        }
        SCOPED_TRACE("step " + std::to_string(step) + ": " + what);
        ASSERT_EQ(shown->Min(), bare->Min());
        ASSERT_EQ(shown->Max(), bare->Max());
        ASSERT_EQ(shown->Position(), bare->Position());
        // Besides equality, the position must stay inside the current range.
        ASSERT_GE(shown->Position(), shown->Min());
        ASSERT_LE(shown->Position(), shown->Max());
    }
}

TEST_F(ProgressBarTest, PositionsDrawTheRightNumberOfBlocks)
{
    // 150 x 16: the frame and one pixel of space leave 146 x 12, so blocks are 8 wide every 10.
    TProgressBar* bar = Bar(10, 10, 150, 16);
    // Confirms that a 12-pixel-high inner area gives 8-pixel blocks, which the expected runs
    // depend on.
    ASSERT_EQ(ProgressBlockSize(12), 8);
    ShowForm();
    struct Case {
        int position;
        std::vector<int> runs;
    };
    // The filled length is 146 * position / 100. For 50 that is 73 pixels, covering blocks that
    // start at 0 to 70. For 100 it is 146 pixels, so the fifteenth block starts at 140 and only 6
    // pixels are left before the frame.
    const Case cases[] = {
        { 0, {} }, { 1, { 8 } }, // 1.46 pixels: a begun block is drawn whole
        { 50, { 8, 8, 8, 8, 8, 8, 8, 8 } }, // 73 pixels: seven blocks and the begun eighth
        { 100, { 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 6 } }, // the last block ends at the frame
    };
    for (const Case& c : cases) {
        bar->SetPosition(c.position);
        EXPECT_EQ(Runs(bar, false), c.runs) << "position " << c.position;
    }
    bar->SetSmooth(true);
    bar->SetPosition(50);
    // A smooth bar draws the same 73 pixels as one unbroken run.
    EXPECT_EQ(Runs(bar, false), std::vector<int> { 73 });
    bar->SetMax(0);
    EXPECT_TRUE(Runs(bar, false).empty()) << "an empty range fills nothing";

    // Turning the bar vertical swaps it to 150 x 16, so the bounds are set again to make it 16
    // wide and 150 high. Then 25 of 146 gives 36 pixels, and the blocks start at 0, 10, 20 and 30.
    TProgressBar* up = Bar(200, 10, 16, 150);
    up->SetOrientation(pbVertical);
    up->SetBounds(200, 10, 16, 150);
    up->SetPosition(25);
    EXPECT_EQ(Runs(up, true), (std::vector<int> { 8, 8, 8, 8 })) << "36 pixels from the bottom up";
}

TEST_F(ProgressBarTest, ClassicLook)
{
    form->SetColor(clBtnFace);
    // Three horizontal bars, 24 apart from y = 8, at positions 0, 35 and 100; the smooth bar
    // follows at y = 80.
    const int positions[] = { 0, 35, 100 };
    int top = 8;
    for (int p : positions) {
        Bar(8, top, 150, 16)->SetPosition(p);
        top += 24;
    }
    TProgressBar* smooth = Bar(8, top, 150, 16);
    smooth->SetSmooth(true);
    smooth->SetPosition(60);
    TProgressBar* up = Bar(170, 8, 16, 150);
    up->SetOrientation(pbVertical);
    up->SetBounds(170, 8, 16, 88);
    up->SetPosition(70);
    ShowForm();
    Pump();
    // The 194 x 104 crop covers the horizontal bars (x 8 to 158), the vertical bar (x 170 to 186)
    // and everything down to y 96.
    EXPECT_GOLDEN(*Crop({ 0, 0, 194, 104 }), "vcl/progress");
}

} // namespace
