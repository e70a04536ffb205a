#include "skin/SUIButton.h"
#include "skin/SUIImagePanel.h"
#include "skin/SUIProgressBar.h"
#include "skin/SUIScrollBar.h"
#include "skin/SUITrackBar.h"

#include "platform/vcl/Picture.h"
#include "platform/win/Clock.h"
#include "platform/win/VirtualKeys.h"
#include "tests/platform/vcl/CommonControlFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using namespace skin;
using vcltest::ColorAt;

class SkinBarsTest : public vcltest::CommonControlTest {
protected:
    void SetUp() override
    {
        CommonControlTest::SetUp();
        win::UseVirtualClock(1000);
        form->SetColor(vcl::clWhite);
    }
    void TearDown() override
    {
        CommonControlTest::TearDown();
        win::UseRealClock();
    }
    template<class T> T* Make(int left, int top, int width, int height)
    {
        auto* c = vcl::Create<T>(form);
        c->SetParent(form);
        c->SetUIStyle(WinXP);
        c->SetBounds(left, top, width, height);
        return c;
    }
    void Advance(int ms)
    {
        for (int i = 0; i < ms / 10; ++i) {
            win::AdvanceClock(10);
            Pump();
        }
    }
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
    struct Case {
        int min, max, position;
        const char* caption;
        int fill; // of 100 pixels
    };
    const Case cases[] = {
        { 0, 100, 75, "75%", 75 },
        { 0, 100, -5, "-5%", 0 },
        { 0, 100, 0, "0%", 0 },
        { 0, 100, 150, "150%", 100 },
        { 7, 7, 7, "0%", 0 }, // Max = Min
        { 10, 0, 5, "50%", 0 }, // Max below Min: never a fill
        { 0, 2000000000, 1000000000, "50%", 50 },
        { 0, 2000000000, 1999999999, "99%", 99 },
        { 0, 2000000000, 2000000000, "100%", 100 },
        { -2000000000, 2000000000, 0, "50%", 50 },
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
        EXPECT_EQ(bar->GetWidthFromPosition(100), c.fill) << c.caption;
    }
}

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
    for (int i = 1; i < n - 1; ++i)
        out.push_back(ColorAt(s, vertical ? at : i, vertical ? i : at) == win::COLORREF(empty));
    return out;
}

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
            EXPECT_EQ(alongV[size_t(98 - i)], i >= filledV) << position << " row " << 99 - i;
        }
        EXPECT_EQ(ColorAt(*h, 0, 6), border);
        EXPECT_EQ(ColorAt(*h, 100, 6), border);
        EXPECT_EQ(ColorAt(*v, 6, 0), border);
        EXPECT_EQ(ColorAt(*v, 6, 100), border);
    }
}

TEST_F(SkinBarsTest, ProgressBarCaptionRules)
{
    auto* bar = Make<TsuiProgressBar>(10, 10, 150, 20);
    bar->SetCaptionColor(0x0000FF);
    bar->Font()->SetHeight(-11);
    ShowForm();
    // The caption is the only red there is (its edges are smoothed into the background).
    auto captionShown = [&] { return CountReddish(*Pixels(bar->Handle())) > 0; };
    EXPECT_TRUE(captionShown());
    bar->SetSmartShowCaption(true);
    bar->SetPosition(0);
    EXPECT_FALSE(captionShown()); // at Min
    bar->SetPosition(1);
    EXPECT_TRUE(captionShown());

    // A vertical bar draws no caption, but turned back it shows it again.
    bar->SetOrientation(suiVertical);
    bar->SetBounds(10, 10, 20, 150);
    EXPECT_FALSE(captionShown());
    EXPECT_TRUE(bar->ShowCaption());
    bar->SetOrientation(suiHorizontal);
    bar->SetBounds(10, 10, 150, 20);
    EXPECT_TRUE(captionShown());
    bar->SetShowCaption(false);
    EXPECT_FALSE(captionShown());
}

} // namespace
