/*
 * Drives the skinned progress, track and scroll bars on a test form whose clock is virtual,
 * checking their values, clamping, drawn pixels, keys and mouse handling, and comparing whole-form
 * pictures against stored golden images. Each test builds controls with the fixture's Make, which
 * parents them to the form in the WinXP style. Mouse and key input goes through the fixture's
 * display, and messages are pumped after each event so the control has reacted before any check.
 * Timed behaviour such as paging and arrow repeat moves only when a test calls Advance. The
 * helpers EmptyAlong, CountReddish and TickPlaces scan a control's window surface taken by Pixels.
 */
#include "skin/SUIButton.h"
#include "skin/SUIImagePanel.h"
#include "skin/SUIProgressBar.h"
#include "skin/SUIRadioGroup.h"
#include "skin/SUIScrollBar.h"
#include "skin/SUITrackBar.h"

#include "platform/rtl/Arith.h"
#include "platform/vcl/Picture.h"
#include "platform/base/Clock.h"
#include "platform/base/VirtualKeys.h"
#include "tests/platform/vcl/CommonControlFixture.h"
#include "tests/support/golden/Golden.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using namespace skin;

using vcltest::ColorAt;

// Fixture with a virtual clock, so timers fire only as Advance moves it, and a white form, so a
// control's own colours stand out in pixel reads.
class SkinBarsTest : public vcltest::CommonControlTest {
protected:
    void SetUp() override
    {
        CommonControlTest::SetUp();
        // Starts at 1000; from here on every timer a test's controls create runs on this clock.
        win::UseVirtualClock(1000);
        form->SetColor(vcl::clWhite);
    }
    void TearDown() override
    {
        CommonControlTest::TearDown();
        // The real clock comes back only after the base teardown has destroyed the form and its
        // controls.
        win::UseRealClock();
    }
    // Creates a T owned by the form, shows it on the form in the WinXP style and then places it;
    // tests that want another style set it on the result.
    template<class T> T* Make(int left, int top, int width, int height)
    {
        auto* c = vcl::Create<T>(form);
        c->SetParent(form);
        c->SetUIStyle(WinXP);
        c->SetBounds(left, top, width, height);
        return c;
    }
    // Steps in 10 ms slices and pumps after each, so a repeating timer sees each interval pass; a
    // remainder below 10 is dropped, e.g. Advance(355) moves the clock 350 ms.
    void Advance(int ms)
    {
        for (int i = 0; i < ms / 10; ++i) {
            win::AdvanceClock(10);
            Pump();
        }
    }
    // These helpers take coordinates relative to the control c, not to the screen.
    void Move(vcl::TControl* c, int x, int y)
    {
        display->MoveMouse(At(c, x, y));
        Pump();
    }
    void Press(vcl::TControl* c, int x, int y)
    {
        display->Press(win::MouseButton::Left, At(c, x, y));
        Pump();
    }
    void Release(vcl::TControl* c, int x, int y)
    {
        display->Release(win::MouseButton::Left, At(c, x, y));
        Pump();
    }
    void Key(int vk)
    {
        display->PressKey(vk);
        Pump();
    }
};

// ---- progress bar

TEST_F(SkinBarsTest, ProgressBarPercentAndFillAcrossThe32BitRange)
{
    // caption doubles as the failure label; fill is what GetWidthFromPosition reports for a
    // 100-pixel width.
    struct Case {
        int min, max, position;
        const char* caption;
        int fill; // of 100 pixels
    };
    // Examples: 0..100 at 75 fills 75 of 100 pixels; positions outside the range keep their
    // caption (-5%, 150%) while the fill stays within 0..100; INT_MIN..INT_MAX at INT_MAX gives
    // 100%, so a span of 2^32 - 1 is worked out without overflowing an int.
    const Case cases[] = {
        { 0, 100, 75, "75%", 75 }, { 0, 100, -5, "-5%", 0 }, { 0, 100, 0, "0%", 0 },
        { 0, 100, 150, "150%", 100 }, { 7, 7, 7, "0%", 0 }, // Max = Min
        { 10, 0, 5, "50%", 0 }, // Max below Min: never a fill
        { 0, 2000000000, 1000000000, "50%", 50 }, { 0, 2000000000, 1999999999, "99%", 99 },
        { 0, 2000000000, 2000000000, "100%", 100 }, { -2000000000, 2000000000, 0, "50%", 50 },
        { INT_MIN, INT_MAX, INT_MAX, "100%", 100 },
        { 0, 1, INT_MAX, "2147483647%", 100 }, // the percentage saturates
    };
    auto* bar = Make<TsuiProgressBar>(10, 10, 150, 12);
    for (const Case& c : cases) {
        bar->SetMin(c.min);
        bar->SetMax(c.max);
        bar->SetPosition(c.position);
        EXPECT_EQ(bar->Position(), c.position) << c.caption; // never clamped
        EXPECT_EQ(bar->Caption(), c.caption);
        // Asking for a 100-pixel width makes the expected fill read as a percentage of the bar.
        EXPECT_EQ(bar->GetWidthFromPosition(100), c.fill) << c.caption;
    }
}

// A bar made without Make keeps its default size and a position that the caption shows as 50%;
// StepIt here adds one, StepBy takes negative steps, and a step past INT_MAX stops at INT_MAX
// instead of wrapping negative.
TEST_F(SkinBarsTest, ProgressBarStartsAtHalfAndStepsWithoutWrapping)
{
    auto* bar = vcl::Create<TsuiProgressBar>(form);
    EXPECT_EQ(bar->Width(), 150);
    EXPECT_EQ(bar->Height(), 12);
    EXPECT_EQ(bar->Caption(), "50%");
    bar->StepIt();
    EXPECT_EQ(bar->Position(), 51);
    bar->StepBy(-60);
    EXPECT_EQ(bar->Position(), -9);
    EXPECT_EQ(bar->Caption(), "-9%");
    bar->SetPosition(INT_MAX - 1);
    bar->StepBy(5);
    EXPECT_EQ(bar->Position(), INT_MAX);
}

// Which interior pixels of a bar show its empty colour, column by column (horizontal) or row by
// row (vertical), along the middle of the bar.
std::vector<bool> EmptyAlong(const gdi::Surface& s, bool vertical, vcl::TColor empty, int at)
{
    std::vector<bool> out;
    const int n = vertical ? s.Height() : s.Width();
    // The first and last pixels are the frame and are skipped, so index 0 of the result is column
    // or row 1.
    for (int i = 1; i < n - 1; ++i)
        out.push_back(ColorAt(s, vertical ? at : i, vertical ? i : at) == win::COLORREF(empty));
    return out;
}

// Counts pixels with a high red channel and low green and blue; a COLORREF holds red in the low
// byte, green in the next and blue in the third.
int CountReddish(const gdi::Surface& s)
{
    int n = 0;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            const win::COLORREF c = ColorAt(s, x, y);
            n += (c & 0xFF) > 160 && ((c >> 8) & 0xFF) < 90 && ((c >> 16) & 0xFF) < 90;
        }
    return n;
}

// Each bar is 101 pixels long, so its 99 interior pixels between the one-pixel frames line up with
// positions out of 100.
TEST_F(SkinBarsTest, ProgressBarFillsFromTheLeftOrTheBottomInsideItsFrame)
{
    auto* across = Make<TsuiProgressBar>(10, 10, 101, 12);
    auto* upright = Make<TsuiProgressBar>(10, 40, 12, 101);
    upright->SetOrientation(suiVertical);
    across->SetShowCaption(false);
    ShowForm();
    const vcl::TColor empty = across->Color();
    const win::COLORREF border = across->BorderColor();
    for (int position : { 0, 30, 100, 120 }) {
        across->SetPosition(position);
        upright->SetPosition(position);
        auto h = Pixels(across->Handle());
        auto v = Pixels(upright->Handle());
        // Across, the fill ends at `position` of 100 pixels counted from the left frame; upright
        // it is `position` pixels high above the bottom frame.
        const int filledH = std::max(std::min(position, 100) - 1, 0);
        const int filledV = std::min(position, 99);
        const auto alongH = EmptyAlong(*h, false, empty, 6);
        const auto alongV = EmptyAlong(*v, true, empty, 6);
        for (int i = 0; i < 99; ++i) {
            EXPECT_EQ(alongH[size_t(i)], i >= filledH) << position << " column " << i + 1;
            // alongV is read from its end, so i counts rows upward from row 99 just above the
            // bottom frame.
            EXPECT_EQ(alongV[size_t(98 - i)], i >= filledV) << position << " row " << 99 - i;
        }
        // The frame keeps the border colour at each position, including a full or overfull bar.
        EXPECT_EQ(ColorAt(*h, 0, 6), border);
        EXPECT_EQ(ColorAt(*h, 100, 6), border);
        EXPECT_EQ(ColorAt(*v, 6, 0), border);
        EXPECT_EQ(ColorAt(*v, 6, 100), border);
    }
}

TEST_F(SkinBarsTest, ProgressBarCaptionRules)
{
    auto* bar = Make<TsuiProgressBar>(10, 10, 150, 20);
    // 0x0000FF as a COLORREF is pure red, which is what CountReddish picks out.
    bar->SetCaptionColor(0x0000FF);
    bar->Font()->SetHeight(-11);
    ShowForm();
    // The caption is the only red there is (its edges are smoothed into the background).
    auto captionShown = [&] { return CountReddish(*Pixels(bar->Handle())) > 0; };
    EXPECT_TRUE(captionShown());
    // With SmartShowCaption the caption is hidden while Position equals Min, here 0, and comes
    // back at 1.
    bar->SetSmartShowCaption(true);
    bar->SetPosition(0);
    EXPECT_FALSE(captionShown()); // at Min
    bar->SetPosition(1);
    EXPECT_TRUE(captionShown());

    // A vertical bar draws no caption, but turned back it shows it again.
    bar->SetOrientation(suiVertical);
    // The bounds are swapped to fit the upright bar; ShowCaption stays true though nothing is
    // drawn, so turning the bar back shows the caption without setting it again.
    bar->SetBounds(10, 10, 20, 150);
    EXPECT_FALSE(captionShown());
    EXPECT_TRUE(bar->ShowCaption());
    bar->SetOrientation(suiHorizontal);
    bar->SetBounds(10, 10, 150, 20);
    EXPECT_TRUE(captionShown());
    bar->SetShowCaption(false);
    EXPECT_FALSE(captionShown());
}

// ---- track bar

// The columns (horizontal) or rows (vertical) where a tick is drawn.
std::vector<int> TickPlaces(const gdi::Surface& s, bool vertical)
{
    std::vector<int> out;
    const int n = vertical ? s.Height() : s.Width();
    for (int i = 0; i < n; ++i)
        if (ColorAt(s, vertical ? 1 : i, vertical ? i : s.Height() - 1) == 0)
            out.push_back(i);
    return out;
}

TEST_F(SkinBarsTest, TrackBarTicksAtEveryFrequencyStepAndBothEnds)
{
    auto* track = Make<TsuiTrackBar>(10, 10, 211, 30);
    track->SetTransparent(false);
    track->SetTabStop(false);
    ShowForm();
    track->Slider()->SetVisible(false); // it would cover the tick under it
    const int half = track->Slider()->Width() / 2;
    const int span = 211 - track->Slider()->Width(); // 200
    // Maps an offset within range to a pixel with 64-bit arithmetic, then adds half a slider
    // because ticks sit under the slider's middle; e.g. at(3, 10) is 3 * 200 / 10 + half = 60 +
    // half.
    auto at = [&](int64_t offset, int64_t range) { return int(offset * span / range) + half; };
    track->SetFrequency(3);
    // Frequency 3 over 0..10 ticks 0, 3, 6 and 9, and the end at 10 is added although 10 is not a
    // multiple of 3.
    EXPECT_EQ(TickPlaces(*Pixels(track->Handle()), false),
        (std::vector<int> { at(0, 10), at(3, 10), at(6, 10), at(9, 10), at(10, 10) }));

    // Below 1: the ends only (a Frequency of 0 used never to get past the first tick).
    for (int frequency : { 0, -4 }) {
        track->SetFrequency(frequency);
        EXPECT_EQ(TickPlaces(*Pixels(track->Handle()), false), (std::vector<int> { at(0, 10), at(10, 10) }));
    }

    // Two thousand million values, one tick a value: each pixel gets one tick, at once.
    track->SetMax(2000000000);
    track->SetFrequency(1);
    std::vector<int> every;
    // Every column of the travel, from half to half + span with both ends included.
    for (int x = half; x <= half + span; ++x)
        every.push_back(x);
    EXPECT_EQ(TickPlaces(*Pixels(track->Handle()), false), every);
    // Wide steps still land where the 64-bit position puts them.
    track->SetFrequency(700000000);
    EXPECT_EQ(TickPlaces(*Pixels(track->Handle()), false),
        (std::vector<int> { at(0, 2000000000), at(700000000, 2000000000), at(1400000000, 2000000000),
            at(2000000000, 2000000000) }));

    // The bounds are set again after the orientation, and ticks are read down column 1; frequency
    // 5 over 0..10 gives the top end, the middle and the bottom end.
    track->SetOrientation(suiVertical);
    track->SetBounds(10, 10, 30, 211);
    track->SetMax(10);
    track->SetFrequency(5);
    const int vhalf = track->Slider()->Height() / 2;
    const int vspan = 211 - track->Slider()->Height();
    auto pixels = Pixels(track->Handle());
    EXPECT_EQ(TickPlaces(*pixels, true), (std::vector<int> { vhalf, 5 * vspan / 10 + vhalf, vspan + vhalf }));
    EXPECT_EQ(ColorAt(*pixels, track->Width() - 2, vhalf), 0u); // both edges

    // With ShowTick off no pixel in column 1 is black.
    track->SetShowTick(false);
    EXPECT_TRUE(TickPlaces(*Pixels(track->Handle()), true).empty());
}

TEST_F(SkinBarsTest, TrackBarKeepsItsValuesInRangeAndReportsEveryChange)
{
    auto* track = Make<TsuiTrackBar>(10, 10, 200, 30);
    std::vector<int> changes;
    track->OnChange = [&](rtl::TObject* sender) {
        EXPECT_EQ(sender, track);
        changes.push_back(track->GetLastChange());
    };
    // The default height is that of the taller of the bar image and the slider.
    EXPECT_EQ(track->Height(), std::max(track->BarImage()->Height(), track->Slider()->Height()));
    track->SetPosition(7);
    track->SetPosition(99); // clamped to Max
    EXPECT_EQ(track->Position(), 10);
    track->SetMax(4); // Position follows
    EXPECT_EQ(track->Position(), 4);
    track->SetMin(8); // above Max: becomes Max
    EXPECT_EQ(track->Min(), 4);
    track->SetMin(2);
    track->SetMax(1); // below Min: becomes Min
    EXPECT_EQ(track->Max(), 2);
    EXPECT_EQ(track->Position(), 2);
    // Each entry is the change from the position before: 0 to 7, 7 to 10 (clamped), 10 to 4 and 4
    // to 2; SetMin(8) and SetMin(2) fire nothing because Position stays 4.
    EXPECT_EQ(changes, (std::vector<int> { 7, 3, -6, -2 }));

    track->SetMax(10);
    for (int bad : { -1, 11 }) {
        track->SetPageSize(bad);
        track->SetLineSize(bad);
    }
    // Both -1 and 11 are refused for both sizes, so PageSize 2 and LineSize 1 remain, while 10 and
    // 0 are taken below.
    EXPECT_EQ(track->PageSize(), 2);
    EXPECT_EQ(track->LineSize(), 1);
    track->SetPageSize(10);
    track->SetLineSize(0);
    EXPECT_EQ(track->PageSize(), 10);
    EXPECT_EQ(track->LineSize(), 0);

    // The extremes of the 32-bit range place the slider without overflowing.
    track->SetMin(INT_MIN);
    track->SetMax(INT_MAX);
    track->SetPosition(INT_MAX);
    // Over INT_MIN..INT_MAX the slider lands at the far end for INT_MAX and in the middle of the
    // 200 - width travel for 0.
    EXPECT_EQ(track->Slider()->Left(), 200 - track->Slider()->Width());
    track->SetPosition(0);
    EXPECT_EQ(track->Slider()->Left(), (200 - track->Slider()->Width()) / 2);
}

TEST_F(SkinBarsTest, TrackBarPositionFromAPointRoundsHalvesToEven)
{
    auto* track = Make<TsuiTrackBar>(10, 10, 100, 30);
    const int sw = track->Slider()->Width();
    // Widened by the slider's width, the travel (width minus slider) is exactly 100 pixels for the
    // range 0..100.
    track->SetBounds(10, 10, 100 + sw, 30);
    track->SetMax(100);
    // One pixel is one value; the point is taken at the slider's middle (sw / 2 may be a half).
    const double middle = sw / 2.0;
    for (int x = 0; x < 20; ++x) {
        const double exact = x - middle;
        // If the slider width is odd, say 11, middle is 5.5 and each x is a half: x = 8 gives 2.5,
        // which halves-to-even rounding makes 2, and x = 0 gives -5.5, so points left of the
        // travel give negative results that are not clamped.
        const int64_t expected = rtl::Round(exact);
        EXPECT_EQ(track->GetPositionFromFromSliderPos(x, 0), expected) << x;
    }
}

TEST_F(SkinBarsTest, TrackBarKeys)
{
    auto* track = Make<TsuiTrackBar>(10, 10, 200, 30);
    track->SetMax(100);
    track->SetPageSize(20);
    track->SetLineSize(5);
    ShowForm();
    // Taken before focus so the corner pixel can be compared once the focus rectangle is drawn.
    const auto unfocused = Pixels(track->Handle());
    track->SetFocus();
    Pump();
    // The focus rectangle runs round the whole control.
    EXPECT_NE(ColorAt(*Pixels(track->Handle()), 0, 0), ColorAt(*unfocused, 0, 0));
    struct Step {
        int vk, position;
    };
    // PageSize 20 and LineSize 5: Next and Prior move a page, the arrows a line with Right and
    // Down raising the position, Home and End jump to Min and Max, and moves stop at the ends, as
    // the second Prior and the Next after End show.
    for (const Step& s : { Step { win::VK_NEXT, 20 }, { win::VK_RIGHT, 25 }, { win::VK_DOWN, 30 },
             { win::VK_LEFT, 25 }, { win::VK_UP, 20 }, { win::VK_PRIOR, 0 }, { win::VK_PRIOR, 0 },
             { win::VK_END, 100 }, { win::VK_NEXT, 100 }, { win::VK_HOME, 0 } }) {
        Key(s.vk);
        EXPECT_EQ(track->Position(), s.position) << s.vk;
    }
    EXPECT_TRUE(track->Focused()); // the arrows stay with the track bar
}

TEST_F(SkinBarsTest, HoldingTheMouseOnTheBarPagesTowardsIt)
{
    auto* across = Make<TsuiTrackBar>(10, 10, 300, 30);
    across->SetMax(100);
    across->SetPageSize(2);
    ShowForm();
    // Pressed near the right end: one page at once, then three pages every 100 ms.
    const int y = across->Height() / 2;
    Move(across, 280, y);
    Press(across, 280, y);
    EXPECT_EQ(across->Position(), 2);
    EXPECT_TRUE(across->Focused());
    Advance(100);
    EXPECT_EQ(across->Position(), 8);
    Advance(200);
    EXPECT_EQ(across->Position(), 20);
    // Leaving the control stops the paging though the button is still down.
    Move(across, 280, 200);
    Advance(300);
    EXPECT_EQ(across->Position(), 20);
    EXPECT_FALSE(across->Paging());
    Release(across, 280, 200);

    // Held long enough, the paging stops where the mouse is.
    const int target = across->GetPositionFromFromSliderPos(100, y);
    Move(across, 100, y);
    Press(across, 100, y);
    Advance(1000);
    EXPECT_EQ(across->Position(), target);
    Release(across, 100, y);
    EXPECT_FALSE(across->Paging());
    Advance(300);
    EXPECT_EQ(across->Position(), target);

    // Upright, one page every tick, towards the top.
    auto* upright = Make<TsuiTrackBar>(350, 10, 30, 250);
    upright->SetOrientation(suiVertical);
    // The bounds are set again once the bar is upright.
    upright->SetBounds(350, 10, 30, 250);
    upright->SetMax(100);
    upright->SetPosition(100);
    upright->SetPageSize(5);
    Pump();
    const int x = upright->Width() / 2;
    Move(upright, x, 5);
    Press(upright, x, 5);
    EXPECT_EQ(upright->Position(), 95);
    Advance(300);
    EXPECT_EQ(upright->Position(), 80);
    Release(upright, x, 5);
}

TEST_F(SkinBarsTest, DraggingTheSliderIsClampedAtBothEnds)
{
    auto* track = Make<TsuiTrackBar>(50, 10, 200, 30);
    track->SetMax(50);
    track->SetPosition(25);
    std::vector<int> changes;
    // OnChange is counted only when called; the two drags record 0 and 50, and the move after
    // release adds nothing.
    track->OnChange = [&](rtl::TObject*) { changes.push_back(track->Position()); };
    win::POINT down {};
    track->OnMouseDown = [&](rtl::TObject* sender, vcl::TMouseButton, vcl::TShiftState, int x, int y) {
        EXPECT_EQ(sender, track);
        down = { x, y };
    };
    ShowForm();
    vcl::TControl* slider = track->Slider();
    const int grabX = slider->Left() + slider->Width() / 2, grabY = slider->Top() + 3;
    Move(track, grabX, grabY);
    Press(track, grabX, grabY);
    EXPECT_TRUE(track->Dragging());
    EXPECT_EQ(down.x, grabX); // in the track bar's coordinates
    EXPECT_EQ(down.y, grabY);
    // Far past either end, and even 60 pixels below the bar, the drag goes on and clamps both the
    // position and the slider at the ends.
    Move(track, -40, grabY);
    EXPECT_EQ(track->Position(), 0);
    EXPECT_EQ(slider->Left(), 0);
    Move(track, 400, grabY + 60);
    EXPECT_EQ(track->Position(), 50);
    EXPECT_EQ(slider->Left(), 200 - slider->Width());
    Release(track, 400, grabY + 60);
    EXPECT_FALSE(track->Dragging());
    Move(track, 10, grabY);
    EXPECT_EQ(track->Position(), 50);
    EXPECT_EQ(changes, (std::vector<int> { 0, 50 }));
    // The last change is the final drag's, 0 to 50.
    EXPECT_EQ(track->GetLastChange(), 50);
}

// ---- scroll bar

TEST_F(SkinBarsTest, ScrollBarThumbLengthFollowsPageSizeOrLineButton)
{
    auto* bar = Make<TsuiScrollBar>(10, 10, 20, 185);
    bar->SetOrientation(suiVertical);
    bar->SetBounds(10, 10, 20, 185);
    TsuiScrollTrackBar* track = bar->Track();
    const int buttons = bar->DecButton()->Height() + bar->IncButton()->Height();
    // The track takes the height between the two arrow buttons, less one pixel.
    ASSERT_EQ(track->Height(), 185 - buttons - 1);
    EXPECT_EQ(bar->Width(), bar->DecButton()->Width());
    EXPECT_EQ(track->Slider()->Width(), bar->DecButton()->Width());
    const int length = track->Height();
    struct Case {
        int pageSize, lineButton, thumb;
    };
    // Without LineButton the thumb is length * PageSize / 100, with a PageSize of 5 counted as 10;
    // a LineButton gives a fixed thumb of at least 18, so 12 gives 18 and 40 gives 40.
    for (const Case& c : { Case { 5, 0, length * 10 / 100 }, { 50, 0, length / 2 }, { 100, 0, length },
             { 50, 12, 18 }, { 50, 40, 40 } }) {
        bar->SetPageSize(c.pageSize);
        bar->SetLineButton(c.lineButton);
        EXPECT_EQ(track->Slider()->Height(), c.thumb) << c.pageSize << " " << c.lineButton;
    }
    EXPECT_EQ(bar->LineButton(), 40);
    bar->SetLineButton(12);
    EXPECT_EQ(bar->LineButton(), 18); // raised and stored back
    bar->SetLineButton(length + 1); // longer than the track: refused
    EXPECT_EQ(bar->LineButton(), 18);
    EXPECT_EQ(track->Slider()->Height(), 18);
    // LineButton 0 goes back to the thumb worked out from PageSize.
    bar->SetLineButton(0);
    EXPECT_EQ(track->Slider()->Height(), length / 2);
    bar->SetLargeChange(20); // the track's page, the thumb stays
    EXPECT_EQ(bar->PageSize(), 20);
    EXPECT_EQ(track->Slider()->Height(), length / 2);
}

TEST_F(SkinBarsTest, HorizontalScrollBarLayout)
{
    // Asked for 185 high, the horizontal bar takes the arrow button's height instead.
    auto* bar = Make<TsuiScrollBar>(10, 10, 200, 185);
    TsuiScrollTrackBar* track = bar->Track();
    EXPECT_EQ(bar->Height(), bar->DecButton()->Height());
    // The arrow pictures are turned to point left and right.
    EXPECT_GT(bar->DecButton()->Width(), bar->DecButton()->Height());
    // Dec button at the left edge, the track right after it and the Inc button flush with the
    // right edge, so the track gets the width left between the buttons.
    EXPECT_EQ(bar->DecButton()->Left(), 0);
    EXPECT_EQ(track->Left(), bar->DecButton()->Width());
    EXPECT_EQ(track->Width(), 200 - bar->DecButton()->Width() - bar->IncButton()->Width());
    EXPECT_EQ(bar->IncButton()->Left(), 200 - bar->IncButton()->Width());
    EXPECT_EQ(track->Slider()->Width(), track->Width() / 10); // PageSize 2 counts as 10
    EXPECT_EQ(track->Slider()->Height(), bar->Height());
    EXPECT_FALSE(track->TabStop());
    EXPECT_FALSE(track->ShowTick());
    EXPECT_EQ(bar->Max(), 100);

    // Colour and visibility set on the scroll bar are passed on to its track and buttons.
    bar->SetColor(0x123456);
    EXPECT_EQ(track->Color(), 0x123456);
    bar->SetVisible(false);
    EXPECT_FALSE(track->Visible());
    EXPECT_FALSE(bar->IncButton()->Visible());
    bar->SetVisible(true);
    EXPECT_TRUE(bar->DecButton()->Visible());

    bar->SetWidth(0); // nothing to show
    EXPECT_FALSE(bar->Visible());
}

TEST_F(SkinBarsTest, HoldingAnArrowButtonStepsEvery100Ms)
{
    auto* bar = Make<TsuiScrollBar>(10, 10, 200, 185);
    bar->SetSmallChange(7);
    int changes = 0;
    bar->SetOnChange([&](rtl::TObject*) { ++changes; });
    ShowForm();
    TsuiImageButton* inc = bar->IncButton();
    Move(inc, 5, 5);
    Press(inc, 5, 5);
    Advance(350);
    // 350 ms of holding gives three steps of SmallChange 7, each one counted by OnChange.
    EXPECT_EQ(bar->Position(), 21);
    Release(inc, 5, 5);
    Advance(300);
    EXPECT_EQ(bar->Position(), 21);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(bar->GetLastChange(), 7);

    TsuiImageButton* dec = bar->DecButton();
    Move(dec, 5, 5);
    Press(dec, 5, 5);
    Advance(500);
    EXPECT_EQ(bar->Position(), 0); // stops at Min
    Release(dec, 5, 5);
    // The thumb follows the position.
    bar->SetPosition(100);
    EXPECT_EQ(bar->Track()->Slider()->Left(), bar->Track()->Width() - bar->Track()->Slider()->Width());
}

// ---- looks

class SkinBarsLookTest : public SkinBarsTest, public ::testing::WithParamInterface<TsuiUIStyle> { };

// Each bar across and upright in two states: part-way (left), and near or at its end with the
// track bar focused (right). A disabled bar looks as an enabled one, so it is not shown apart.
TEST_P(SkinBarsLookTest, BarsAcrossAndUpright)
{
    const TsuiUIStyle style = GetParam();
    form->SetBounds(0, 0, 470, 250);
    form->SetColor(vcl::TColor(GetInsideThemeColor(style, SUI_THEME_FORM_BACKGROUND_COLOR)));
    form->Font()->SetHeight(-11);
    TsuiTrackBar* focused = nullptr;
    for (int i = 0; i < 2; ++i) {
        const bool first = i == 0;
        const int x = 10 + i * 170;
        // Make has already set WinXP; this replaces it with the style under test.
        auto style_ = [&](auto* c) {
            c->SetUIStyle(style);
            return c;
        };
        auto* progress = style_(Make<TsuiProgressBar>(x, 10, 150, 14));
        progress->SetPosition(first ? 40 : 100);
        auto* track = style_(Make<TsuiTrackBar>(x, 40, 150, 30));
        track->SetPosition(first ? 3 : 10);
        auto* scroll = style_(Make<TsuiScrollBar>(x, 90, 150, 185));
        scroll->SetPageSize(30);
        scroll->SetPosition(first ? 40 : 100);

        const int vx = 350 + i * 55;
        auto* vprogress = style_(Make<TsuiProgressBar>(vx, 10, 14, 150));
        vprogress->SetOrientation(suiVertical);
        vprogress->SetPosition(first ? 65 : 15);
        auto* vtrack = style_(Make<TsuiTrackBar>(vx + 20, 10, 30, 150));
        vtrack->SetOrientation(suiVertical);
        // The bounds are set again once the track is upright.
        vtrack->SetBounds(vx + 20, 10, 30, 150);
        vtrack->SetPosition(first ? 7 : 0);
        auto* vscroll = style_(Make<TsuiScrollBar>(vx, 170, 20, 70));
        vscroll->SetOrientation(suiVertical);
        vscroll->SetBounds(vx, 170, 20, 70);
        vscroll->SetPosition(first ? 60 : 0);
        // On a 70-pixel scroll bar the thumb gets a fixed length of 18 instead of one worked out
        // from the page.
        vscroll->SetLineButton(18);
        if (!first)
            focused = track;
    }
    ShowForm();
    // Focus goes to the second column's horizontal track bar after the form is shown, so its focus
    // rectangle is part of the golden picture.
    focused->SetFocus();
    Pump();
    EXPECT_GOLDEN(*Pixels(form->Handle()), std::string("skin/bars-") + (style == WinXP ? "winxp" : "macos"));
}

// Gives the instances readable names instead of parameter indices.
INSTANTIATE_TEST_SUITE_P(Styles, SkinBarsLookTest, ::testing::Values(WinXP, MacOS),
    [](const auto& info) { return info.param == WinXP ? std::string("WinXP") : std::string("MacOS"); });

// What a user sees of these controls in the program's own style.
TEST_F(SkinBarsTest, BarsAndGroupsInWinXP)
{
    form->SetBounds(0, 0, 420, 330);
    form->SetColor(vcl::TColor(GetInsideThemeColor(WinXP, SUI_THEME_FORM_BACKGROUND_COLOR)));
    form->Font()->SetHeight(-11);
    int y = 10;
    // Three progress bars at 0, 50 and 100, stacked 24 pixels apart.
    for (int position : { 0, 50, 100 }) {
        auto* progress = Make<TsuiProgressBar>(10, y, 180, 16);
        progress->SetPosition(position);
        y += 24;
    }
    auto* track = Make<TsuiTrackBar>(210, 10, 200, 30);
    track->SetMax(20);
    track->SetFrequency(2);
    track->SetPosition(12);
    auto* scroll = Make<TsuiScrollBar>(210, 55, 200, 185);
    scroll->SetPageSize(25);
    scroll->SetPosition(30);

    auto* checks = vcl::Create<TsuiCheckGroup>(form);
    checks->SetParent(form);
    checks->SetUIStyle(WinXP);
    checks->SetBounds(10, 90, 400, 110);
    checks->SetGroupCaption("Show");
    checks->SetColumns(3);
    for (const char* item : { "Inputs", "Outputs", "Alarms", "Counters", "Timers", "Network", "Service" })
        checks->Items()->Add(item);
    // Items 0, 2 and 3 (Inputs, Alarms, Counters) are checked.
    for (int i : { 0, 2, 3 })
        checks->SetChecked(i, true);
    auto* radios = vcl::Create<TsuiRadioGroup>(form);
    radios->SetParent(form);
    radios->SetUIStyle(WinXP);
    radios->SetBounds(10, 210, 400, 110);
    radios->SetGroupCaption("Units");
    radios->SetColumns(3);
    for (const char* item : { "m/sec", "ft/min", "Pa", "ins Wg", "mm Wg", "kPa" })
        radios->Items()->Add(item);
    radios->SetItemIndex(2);
    ShowForm();
    EXPECT_GOLDEN(*Pixels(form->Handle()), "skin/bars-and-groups-winxp");
}

} // namespace
