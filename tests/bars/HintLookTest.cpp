// The item hint as a user sees it: the pointer rests on a button of a docked toolbar, and after
// the pause the hint window stands below the pointer over the form, once for each paint style.

#include "bars/BarGlobals.h"
#include "bars/BarHooks.h"
#include "bars/BarInput.h"
#include "bars/dxBar.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarManagerHints.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarToolbarControl.h"
#include "bars/dxBars.h"
#include "lookandfeel/dxThemeManager.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/gdi/Surface.h"
#include "platform/vcl/Application.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Form.h"
#include "platform/base/Clock.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/DisplayInput.h"
#include "platform/base/Environment.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ThemeRenderer.h"
#include "platform/win/ThemeService.h"
#include "platform/win/Window.h"
#include "tests/support/golden/Golden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using namespace bars;

// Each test gets a fresh headless 640 x 480 display on a virtual clock, themed drawing, a shown
// 380 x 160 form at the screen's origin, and a bar manager owned by that form. TearDown undoes all
// of it in reverse order, so a test can call TearDown and then SetUp again to start over within
// one test.
class HintLookTest : public ::testing::Test {
protected:
    // The clock, display backend and theme service are installed before the application, the bars
    // and the form start. That way every window the form and the manager create draws on this
    // display with the themed renderer.
    void SetUp() override
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        // The clock moves only when Advance moves it, so the hint's pause passes the same way on
        // every run.
        win::UseVirtualClock(1000);
        display_ = std::make_unique<win::headless::HeadlessDisplay>(win::SIZE { 640, 480 });
        win::SetDisplayBackend(display_.get());
        // The program's own visual styles, as it starts them: the XP style draws themed.
        win::SetThemeService(win::CreateThemeRenderer());
        lookandfeel::dxThemeManagerInitialize();
        vcl::Application()->Initialize();
        dxBarStartup();
        vcl::Application()->CreateForm(form_);
        // The form sits at the screen's origin, so Screen's crop from (0, 0) begins at the form's
        // corner.
        form_->SetBounds(0, 0, 380, 160);
        form_->SetCaption("Tavrinox Live Status");
        form_->Show();
        manager_ = vcl::Create<TdxBarManager>(form_);
    }
    // Teardown runs in the reverse order of SetUp: the application and its windows go first, then
    // the bars, the themes, the display and the clock they used.
    void TearDown() override
    {
        vcl::DoneApplication();
        dxBarShutdown();
        lookandfeel::dxThemeManagerFinalize();
        win::SetThemeService(nullptr);
        win::SetDisplayBackend(nullptr);
        display_.reset();
        win::ResetWindowSystem();
        win::ResetEnvironment();
        win::UseRealClock();
    }
    // At most 1000 queued messages are dispatched, so a message that keeps posting itself cannot
    // hang the test. After that, the bars' pending paints are run, so the display shows the
    // current state.
    static void Pump()
    {
        win::MSG msg;
        for (int i = 0; i < 1000 && win::PeekMessage(&msg, win::HWND(), 0, 0, win::PM_REMOVE); ++i)
            win::DispatchMessage(&msg);
        bars::ProcessPaintMessages();
    }
    // The clock moves in 10 ms steps with a pump after each one, so timers that fall due in
    // between fire in order. A value that is not a multiple of 10 rounds up: 25 makes three steps,
    // to 30.
    void Advance(uint64_t ms)
    {
        for (uint64_t t = 0; t < ms; t += 10) {
            win::AdvanceClock(10);
            Pump();
        }
    }
    // The part of the screen from its top-left corner (the form's) to (w, h).
    std::unique_ptr<gdi::Surface> Screen(int w, int h) const
    {
        // Only the top-left w x h corner of the full snapshot is copied, row by row from column 0.
        // Both w and h must fit within the 640 x 480 display.
        auto all = display_->Snapshot();
        auto part = std::make_unique<gdi::Surface>(w, h);
        for (int y = 0; y < h; ++y)
            std::copy_n(all->Row(y), w, part->Row(y));
        return part;
    }

    std::unique_ptr<win::headless::HeadlessDisplay> display_;
    // Filled in by CreateForm in SetUp.
    vcl::TForm* form_ = nullptr;
    // Owned by the form, so it goes away with the application in TearDown.
    TdxBarManager* manager_ = nullptr;
};

// Each style gets one pass. The pass docks a caption-only bar of three buttons at the top, rests
// the pointer on the middle one, waits out the hint pause, checks where the hint window stands and
// compares the screen with that style's golden image.
TEST_F(HintLookTest, HintBelowThePointerOverEachPaintStyle)
{
    struct Look {
        TdxBarManagerStyle style;
        const char* golden;
    };
    for (const Look look : { Look { bmsStandard, "bars/standard-hint" },
             Look { bmsEnhanced, "bars/enhanced-hint" }, Look { bmsFlat, "bars/flat-hint" },
             Look { bmsXP, "bars/xp-hint" }, Look { bmsOffice11, "bars/office11-hint" } }) {
        SCOPED_TRACE(look.golden);
        // Rebuilding the fixture gives each style a new window system and clock, so the previous
        // pass's bar and hint cannot show. The test framework still calls TearDown once more after
        // the loop.
        TearDown();
        SetUp();
        manager_->SetStyle(look.style);
        TdxBar* bar = manager_->Bars()->Add();
        bar->SetCaption("Standard");
        bar->SetUseRecentItems(false);
        // Each hint has a text before '|' and one after it. The golden image fixes which part the
        // window shows and how the '&' in "Poll" is drawn.
        const char* buttons[][2] = { { "Connect", "Connect|Opens the serial line to the units" },
            { "Poll", "Poll all units & show their registers|Reads every unit once" },
            { "Export", "Export CSV|Writes the shown values to a file" } };
        TdxBarButton* poll = nullptr;
        for (const auto& b : buttons) {
            auto* button = vcl::Create<TdxBarButton>(form_);
            button->SetCaption(b[0]);
            button->SetHint(b[1]);
            button->SetPaintStyle(psCaption);
            bar->ItemLinks()->Add()->SetItem(button);
            if (std::string(b[0]) == "Poll")
                poll = button;
        }
        bar->SetDockingStyle(dsTop);
        bar->SetVisible(true);
        Pump();
        // The button's first link has a control only once the docked bar has been laid out, which
        // is why Pump runs first.
        TdxBarItemControl* row = poll->GetLinks(0)->Control();
        ASSERT_TRUE(row);
        const win::RECT r = row->ItemRect();
        // The centre of the item, taken in the bar's client coordinates and then made a screen
        // point. An item rect of (60, 2, 100, 24) gives (80, 13) before the conversion.
        win::POINT p { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
        win::ClientToScreen(bar->Control()->Handle(), &p);
        win::InputMouseMove(p);
        Pump();
        // The extra 100 ms lets the hint timer fire and the hint paint before the check.
        Advance(kHintShowPause + 100);
        vcl::TCustomControl* hint = dxBarHintWindow();
        ASSERT_TRUE(hint && hint->HandleAllocated() && win::IsWindowVisible(hint->Handle()));
        win::RECT shown {};
        win::GetWindowRect(hint->Handle(), &shown);
        EXPECT_EQ(shown.left, p.x);
        // The hint's left edge is at the pointer's x, and its top is kHintOffsetY below the
        // pointer.
        EXPECT_EQ(shown.top, p.y + kHintOffsetY);
        // The crop is as wide as the form and reaches 8 pixels below the hint, so the golden image
        // holds the bar, the form and the whole hint.
        EXPECT_GOLDEN(*Screen(form_->Width(), shown.bottom + 8), look.golden);
    }
}

} // namespace
