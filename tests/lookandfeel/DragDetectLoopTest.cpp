// Drag detection's loop ends as soon as its end is decided, wherever that happens: the capture
// taken away in a mouse or keyboard hook that swallows the input it runs for or in a call
// synchronised from a worker thread, or a quit, which it passes on. Nothing is posted after the
// step that decides the end: a loop that waits for more input fails through its watchdog.
#include "lookandfeel/cxControlUtils.h"
#include "platform/win/Input.h"
#include "tests/platform/vcl/CommonControlFixture.h"
#include "tests/platform/vcl/LoopEnder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using lookandfeel::TcxDragDetect;
using vcltest::Ender;

class DragDetectLoop : public vcltest::CommonControlTest, public ::testing::WithParamInterface<Ender> { };

TEST_P(DragDetectLoop, EndsOnceTheCaptureIsTakenAwayOrAQuitComes)
{
    const Ender how = GetParam();
    ShowForm();
    vcltest::LoopEnder ender(
        how, [] { win::ReleaseCapture(); }, At(form, 200, 150));
    ender.ArmWhenIdle();
    const TcxDragDetect result = lookandfeel::DragDetect(form->Handle());
    EXPECT_FALSE(ender.LoopWaited()) << "the loop waited for input after its end was decided";
    EXPECT_EQ(result, lookandfeel::ddCancel);
    EXPECT_EQ(win::GetCapture(), win::HWND());
    if (how == Ender::Quit) {
        win::MSG msg;
        EXPECT_TRUE(win::PeekMessage(&msg, win::HWND(), win::WM_QUIT, win::WM_QUIT, win::PM_REMOVE))
            << "the quit did not reach the application's loop";
    } else {
        EXPECT_TRUE(ender.Ended());
    }
}

INSTANTIATE_TEST_SUITE_P(Enders, DragDetectLoop,
    ::testing::Values(Ender::MouseHook, Ender::KeyboardHook, Ender::Synchronize, Ender::Quit),
    [](const ::testing::TestParamInfo<Ender>& info) { return std::string(vcltest::Name(info.param)); });

} // namespace
