// The library's hint window: its animation from the system settings, the frames the screen shows
// while it comes in, its bounds inside the work area and the window it asks for.

#include "lookandfeel/cxHintWindow.h"
#include "lookandfeel/cxOSFlags.h"
#include "platform/classes/Create.h"
#include "platform/win/Layered.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/Monitors.h"
#include "platform/base/SystemParameters.h"
#include "platform/base/Version.h"
#include "platform/base/WindowStyles.h"
#include "tests/lookandfeel/LfWindowFixture.h"

#include <string>

using namespace lookandfeel;
using namespace lftest;

namespace {

// Writes the two system tooltip settings that the hint reads; the value travels as the pointer
// itself, so a non-null pointer turns the setting on and null turns it off.
void SetTooltipSettings(bool animate, bool fade)
{
    win::SystemParametersInfo(win::SPI_SETTOOLTIPANIMATION, 0, animate ? &animate : nullptr, 0);
    win::SystemParametersInfo(win::SPI_SETTOOLTIPFADE, 0, fade ? &fade : nullptr, 0);
}

class HintWindowTest : public LfWindowTest {
protected:
    void SetUp() override
    {
        LfWindowTest::SetUp();
        hint_ = vcl::MakeOwned<TcxBaseHintWindow>(nullptr);
        // Red makes the hint's pixels easy to find: a COLORREF keeps red in its low byte, so the
        // screen reads the hint as 0x0000FF.
        hint_->SetColor(vcl::clRed);
    }
    void TearDown() override
    {
        hint_.reset();
        LfWindowTest::TearDown();
    }
    // Shows the hint from a hidden window; answers how long it took on the clock.
    uint64_t Activate(const win::RECT& r, const std::string& text)
    {
        // Hiding first means every call brings a hidden hint in, animation included, even when an
        // earlier call left it visible.
        if (hint_->HandleAllocated())
            win::ShowWindow(hint_->Handle(), win::SW_HIDE);
        const uint64_t start = win::GetTickCount64();
        hint_->ActivateHint(r, text);
        // The clock is virtual, so the difference is exactly the delay the hint took: 100 for an
        // animated hint, 0 for one shown at once.
        return win::GetTickCount64() - start;
    }
    vcl::TOwned<TcxBaseHintWindow> hint_;
};

TEST_F(HintWindowTest, TheStyleAndItsFlagFollowTheTooltipSettings)
{
    struct Case {
        TcxHintAnimationStyle style;
        bool animate, fade;
        TcxHintAnimationStyle expected;
        win::DWORD flag;
    };
    // Auto resolves from the settings: animation and fade give FadeIn, animation alone gives
    // SlideDownward, and animation off gives None whatever fade says. Explicit styles are kept,
    // but an explicit FadeIn also drops to None when animation is off. None maps to AW_ACTIVATE.
    const Case cases[] = {
        { cxhaAuto, true, true, cxhaFadeIn, win::AW_BLEND },
        { cxhaAuto, true, false, cxhaSlideDownward, win::AW_VER_POSITIVE },
        { cxhaAuto, false, true, cxhaNone, win::AW_ACTIVATE },
        { cxhaSlideFromLeft, true, true, cxhaSlideFromLeft, win::AW_HOR_POSITIVE },
        { cxhaSlideFromRight, true, false, cxhaSlideFromRight, win::AW_HOR_NEGATIVE },
        { cxhaSlideUpward, true, true, cxhaSlideUpward, win::AW_VER_NEGATIVE },
        { cxhaSlideFromCenter, true, true, cxhaSlideFromCenter, win::AW_CENTER },
        { cxhaHide, true, true, cxhaHide, win::AW_HIDE },
        { cxhaActivate, true, true, cxhaActivate, win::AW_ACTIVATE },
        { cxhaFadeIn, true, false, cxhaFadeIn, win::AW_BLEND },
        { cxhaFadeIn, false, true, cxhaNone, win::AW_ACTIVATE },
        { cxhaNone, true, true, cxhaNone, win::AW_ACTIVATE },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " animate " << c.animate << " fade " << c.fade);
        SetTooltipSettings(c.animate, c.fade);
        hint_->SetAnimationStyle(c.style);
        EXPECT_EQ(hint_->GetAnimationStyle(), c.expected);
        EXPECT_EQ(cxHintAnimationFlag(hint_->GetAnimationStyle()), c.flag);
    }
}

// The animation takes its delay on the clock; a hint shown at once takes none.
TEST_F(HintWindowTest, LongTextsAndSettingsWithoutAnimationShowAtOnce)
{
    const win::RECT r { 100, 100, 200, 120 };
    SetTooltipSettings(true, true);
    struct Case {
        const char* name;
        std::string text;
        bool animate;
        uint64_t took;
    };
    // The threshold is 100 characters: 99 still animate and 100 appear at once. The two-byte case
    // holds 198 bytes but only 99 characters and still animates, so length is counted in
    // characters.
    const Case cases[] = {
        { "short", "Save", true, 100 },
        { "99 characters", std::string(99, 'x'), true, 100 },
        { "100 characters", std::string(100, 'x'), true, 0 },
        { "99 two-byte characters are 99 characters", [] {
              std::string s;
              for (int i = 0; i < 99; ++i)
                  s += "\xC3\xA4";
              return s;
          }(),
            true, 100 },
        { "tooltip animation off", "Save", false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetTooltipSettings(c.animate, true);
        EXPECT_EQ(Activate(r, c.text), c.took);
        EXPECT_TRUE(win::IsWindowVisible(hint_->Handle()));
        EXPECT_EQ(hint_->Caption(), c.text);
    }
    SetTooltipSettings(true, true);
    // With AnimateWindow reported missing from user32, the hint still shows, at once, although
    // both settings ask for animation; the base fixture's TearDown makes the export available
    // again.
    win::SetExportAvailable("user32", "AnimateWindow", false);
    EXPECT_EQ(Activate(r, "Save"), 0u) << "no AnimateWindow on this system";
    EXPECT_TRUE(win::IsWindowVisible(hint_->Handle()));
}

// What the screen shows at the start, half way and at the end of 100 ms.
TEST_F(HintWindowTest, TheHintSlidesOrFadesInOverItsDelay)
{
    const win::RECT r { 100, 100, 140, 120 };
    const win::COLORREF desk = win::GetSysColor(win::COLOR_DESKTOP) & 0xFFFFFF;
    // The handle must exist before the screen watches it, or the animation's first frame would not
    // be recorded.
    hint_->HandleNeeded();
    display_->watched = hint_->Handle();

    SetTooltipSettings(true, false); // slides down
    ASSERT_EQ(Activate(r, "Hint"), 100u);
    const gdi::Surface* start = display_->At(0);
    const gdi::Surface* half = display_->At(50);
    const gdi::Surface* end = display_->At(100);
    ASSERT_TRUE(start && half && end);
    EXPECT_EQ(ColourAt(*start, 120, 101), desk) << "nothing shows yet";
    // The hint is 20 rows tall from y 100; half way through a downward slide, its top rows down to
    // y 109 are in and y 111 still shows the desktop.
    EXPECT_EQ(ColourAt(*half, 120, 101), 0x0000FF) << "the top half is in";
    EXPECT_EQ(ColourAt(*half, 120, 109), 0x0000FF);
    EXPECT_EQ(ColourAt(*half, 120, 111), desk) << "the bottom half not yet";
    EXPECT_EQ(ColourAt(*end, 120, 118), 0x0000FF);

    // Dropping the slide's frames and setting the clock back to kClockStart restarts the stamps at
    // 0, so At(0), At(50) and At(100) can only find frames of the fade.
    display_->frames.clear();
    win::UseVirtualClock(kClockStart);
    SetTooltipSettings(true, true); // fades in
    ASSERT_EQ(Activate(r, "Hint"), 100u);
    start = display_->At(0);
    half = display_->At(50);
    end = display_->At(100);
    ASSERT_TRUE(start && half && end);
    EXPECT_EQ(ColourAt(*start, 120, 110), desk);
    // The low byte is red; half way it must lie within 3 of the mean of full red and the desktop's
    // red, for example (255 + 0) / 2 = 127 on a black desktop.
    EXPECT_NEAR(ColourAt(*half, 120, 110) & 0xFF, (255 + (desk & 0xFF)) / 2, 3) << "red at half strength";
    EXPECT_EQ(ColourAt(*end, 120, 110), 0x0000FF);
    EXPECT_EQ(ScreenAt(120, 110), 0x0000FF) << "and so it stays";
}

TEST_F(HintWindowTest, TheHintStaysInsideTheWorkAreaTopAndLeftWinning)
{
    // With both settings off, each Activate shows the hint at once, so its bounds can be read
    // straight after.
    SetTooltipSettings(false, false);
    // Monitor one's work area ends at y 738, above a 30-row task bar; monitor two spans x 1024 to
    // 1824, with its work area starting at y 40.
    win::SetMonitors({ { { 0, 0, 1024, 768 }, { 0, 0, 1024, 738 } },
        { { 1024, 0, 1824, 600 }, { 1024, 40, 1824, 600 } } });
    struct Case {
        const char* name;
        win::RECT asked, shown;
    };
    // The hint keeps its size and is shifted: 1000..1100 moves left 76 to end at 1024, and
    // 730..750 moves up 12 to end at 738. A hint larger than the work area goes to its top-left
    // corner and overhangs the right and bottom.
    const Case cases[] = {
        { "inside", { 10, 10, 110, 30 }, { 10, 10, 110, 30 } },
        { "past the right edge", { 1000, 10, 1100, 30 }, { 924, 10, 1024, 30 } },
        { "past the bottom edge, above the task bar", { 10, 730, 110, 750 }, { 10, 718, 110, 738 } },
        { "wider and taller than the work area", { 100, 100, 1200, 900 }, { 0, 0, 1100, 800 } },
        { "on the second monitor, under its task bar", { 1700, 10, 1800, 30 }, { 1700, 40, 1800, 60 } },
        { "left of the desktop", { -50, 100, 50, 120 }, { 0, 100, 100, 120 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Activate(c.asked, "Hint");
        win::RECT r {};
        win::GetWindowRect(hint_->Handle(), &r);
        EXPECT_EQ(r.left, c.shown.left);
        EXPECT_EQ(r.top, c.shown.top);
        EXPECT_EQ(r.right, c.shown.right);
        EXPECT_EQ(r.bottom, c.shown.bottom);
        EXPECT_EQ(hint_->Left(), c.shown.left) << "the framework's bounds are the window's";
    }
}

TEST_F(HintWindowTest, TheWindowHasNoBorderAShadowWhereTheSystemDrawsOneAndStaysOnTop)
{
    struct Case {
        const char* name;
        bool xp, standard, border;
    };
    const Case cases[] = {
        { "XP", true, false, false },
        { "before XP", false, false, false },
        { "XP, border kept", true, false, true },
        { "XP, standard", true, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // IsWinXP goes by the major and minor numbers: 5.1 counts as XP and 5.0 does not, as the
        // assertion below checks.
        if (c.xp)
            win::SetReportedVersion(2, 5, 1, 2600);
        else
            win::SetReportedVersion(2, 5, 0, 2195);
        ASSERT_EQ(IsWinXP(), c.xp);
        auto hint = vcl::MakeOwned<TcxBaseHintWindow>(nullptr);
        hint->SetStandardHint(c.standard);
        hint->SetBorderStyleFlag(c.border);
        const auto style = static_cast<win::DWORD>(win::GetWindowLong(hint->Handle(), win::GWL_STYLE));
        const auto ex = static_cast<win::DWORD>(win::GetWindowLong(hint->Handle(), win::GWL_EXSTYLE));
        const auto cls = static_cast<win::DWORD>(win::GetClassLongPtr(hint->Handle(), win::GCL_STYLE));
        // A border appears when it is kept or the hint is standard; the drop shadow appears only
        // on XP and only for a non-standard hint; every case is topmost.
        EXPECT_EQ((style & win::WS_BORDER) != 0, c.border || c.standard);
        EXPECT_EQ((cls & win::CS_DROPSHADOW) != 0, c.xp && !c.standard);
        EXPECT_TRUE(ex & win::WS_EX_TOPMOST);
        if (!c.standard) { // the background is left alone
            EXPECT_EQ(win::SendMessage(hint->Handle(), win::WM_ERASEBKGND, 0, 0), 1);
        }
        // The class style belongs to the class, registered by its first window.
        hint.reset();
        // Unregistering once the window is gone lets the next case's first window register the
        // class again with its own class style, so one case's shadow bit cannot carry into the
        // next.
        win::UnregisterClass("TcxBaseHintWindow", win::HINSTANCE());
    }
    win::ResetVersion();
}

} // namespace
