// The framework's own message loops end as soon as their end is decided, wherever that happens: a
// popup menu closed from a hook that swallows the input it runs for, from a call synchronised or
// queued by a worker thread or from a timer, or left by PostQuitMessage; a toolbar drag whose
// capture is taken away. Nothing is posted after the step that decides the end: a loop that waits
// for more input fails through its watchdog.
#include "tests/bars/PopupMenuFixture.h"
#include "tests/platform/vcl/LoopEnder.h"

#include "bars/dxBar.h"
#include "bars/dxBarControl.h"
#include "bars/dxBars.h"
#include "platform/win/Input.h"

#include <gtest/gtest.h>

namespace {

using namespace bars;
using vcltest::Ender;

class BarLoopEndTest : public bars::testing::PopupMenuFixture, public ::testing::WithParamInterface<Ender> {
protected:
    // Where the hooks' input goes: on the form, away from the menu and the toolbar.
    static constexpr win::POINT kInputAt { 250, 150 };

    // Whether a null message was handed back to the queue after the loop (the rest is handled): it
    // only asked the loop to look at its state again, and means nothing to the application's loop.
    static bool NullMessageQueued() { return Drain(win::WM_NULL); }
};

class PopupMenuLoop : public BarLoopEndTest { };
class ToolbarDragLoop : public BarLoopEndTest { };

TEST_P(PopupMenuLoop, EndsOnceTheMenuHasClosedWithNothingPostedAfter)
{
    const Ender how = GetParam();
    // What a click outside the menu or Esc does.
    vcltest::LoopEnder ender(
        how, [this] { manager_->HideAll(); }, kInputAt);
    ender.ArmWhenIdle();
    menu_->Popup(40, 50);
    EXPECT_FALSE(ender.LoopWaited()) << "the menu's loop waited for input after its end was decided";
    if (how == Ender::Quit) {
        win::MSG msg;
        EXPECT_TRUE(win::PeekMessage(&msg, win::HWND(), win::WM_QUIT, win::WM_QUIT, win::PM_REMOVE))
            << "the quit did not reach the application's loop";
        // The application is ending: the menu shows until its form goes.
        ASSERT_TRUE(menu_->SubMenuControl());
        menu_->SubMenuControl()->Hide();
        return;
    }
    EXPECT_TRUE(ender.Ended());
    EXPECT_EQ(closeUps_, 1);
    EXPECT_FALSE(menu_->SubMenuControl());
    EXPECT_FALSE(NullMessageQueued());
}

INSTANTIATE_TEST_SUITE_P(Enders, PopupMenuLoop,
    ::testing::Values(
        Ender::MouseHook, Ender::KeyboardHook, Ender::Synchronize, Ender::Queue, Ender::Timer, Ender::Quit),
    [](const ::testing::TestParamInfo<Ender>& info) { return std::string(vcltest::Name(info.param)); });

TEST_P(ToolbarDragLoop, EndsOnceTheCaptureIsTakenAway)
{
    TdxBar* bar = manager_->Bars()->Add();
    bar->SetCaption("Units");
    bar->ItemLinks()->Add()->SetItem(buttons_[0]);
    bar->SetDockingStyle(dsNone);
    bar->SetFloatLeft(340);
    bar->SetFloatTop(260);
    bar->SetVisible(true);
    Drain();
    TdxBarControl* control = bar->Control();
    ASSERT_TRUE(control);
    vcltest::LoopEnder ender(
        GetParam(), [] { win::ReleaseCapture(); }, kInputAt);
    ender.ArmWhenIdle();
    manager_->Bars()->Moving(control);
    EXPECT_FALSE(ender.LoopWaited()) << "the drag's loop waited for input after its end was decided";
    EXPECT_TRUE(ender.Ended());
    EXPECT_FALSE(manager_->Bars()->IsMoving());
    EXPECT_FALSE(NullMessageQueued());
}

INSTANTIATE_TEST_SUITE_P(Enders, ToolbarDragLoop,
    ::testing::Values(Ender::MouseHook, Ender::KeyboardHook, Ender::Synchronize),
    [](const ::testing::TestParamInfo<Ender>& info) { return std::string(vcltest::Name(info.param)); });

} // namespace
