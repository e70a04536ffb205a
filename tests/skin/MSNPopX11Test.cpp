// The notification window on a private X server with a 30-pixel task bar: frame by frame (on the
// virtual clock) it slides up out of the task bar's edge to stand above it, and after its stay
// slides down behind that edge again; nothing of it ever shows over the task bar.

#include "skin/SUIMSNPopForm.h"
#include "skin/SUIPublic.h"
#include "skin/frmMSNPop.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "platform/base/Clock.h"
#include "platform/classes/FormStream.h"
#include "platform/win/Window.h"
#include "tests/support/x11/X11AppTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr win::SIZE kScreen { 400, 300 };
constexpr int kTaskBar = 30;
constexpr win::COLORREF kDesk = win::RGB(0, 255, 0);

class MSNPopX11Test : public testsupport::X11AppTest {
protected:
    void SetUp() override
    {
        StartX(kScreen, "the slide is watched on a private Xvfb server.");
        if (!server_)
            return;
        vcl::SetFormResourceDir(TAV_SOURCE_DIR "/resources/forms");
        server_->SetWorkArea({ 0, 0, kScreen.cx, kScreen.cy - kTaskBar });
        // The desk: one colour under everything, task bar included.
        desk_ = vcl::Create<vcl::TForm>(vcl::Application(), vcl::TCreateNew {});
        desk_->SetBorderStyle(vcl::bsNone);
        desk_->SetBounds(0, 0, kScreen.cx, kScreen.cy);
        desk_->SetColor(vcl::TColor(kDesk));
        desk_->Show();
        ASSERT_TRUE(PumpUntil([&] {
            return server_->PixelAt({ 200, 290 }) == kDesk && skin::GetWorkAreaRect().bottom == kScreen.cy - kTaskBar;
        }));
        win::UseVirtualClock(50000);
    }
    void TearDown() override
    {
        if (!server_)
            return;
        win::UseRealClock();
        vcl::DoneApplication();
        vcl::SetFormResourceDir("");
        StopX();
    }
    // The rows of the column x (screen coordinates) that show something other than the desk,
    // as [first, last]; {-1, -1} when none does.
    std::pair<int, int> ShownRows(int x)
    {
        const auto shot = server_->Screenshot({ x, 0, x + 1, kScreen.cy });
        int first = -1, last = -1;
        for (int y = 0; y < kScreen.cy; ++y)
            if ((shot->At(0, y) & 0xFFFFFF) != 0x00FF00) {
                if (first < 0)
                    first = y;
                last = y;
            }
        return { first, last };
    }
    // Calls `look` at each frame of an animation, once the server has the frame before it.
    int Watch(std::function<void()> look)
    {
        return win::AddClockListener([this, look] {
            display_->Sync();
            look();
        });
    }
    vcl::TForm* desk_ = nullptr;
};

TEST_F(MSNPopX11Test, ItSlidesUpAboveTheTaskBarAndDownAgain)
{
    auto* popup = vcl::Create<skin::TsuiMSNPopForm>(desk_);
    popup->SetTitle("Unit 1");
    popup->SetMessageText("Connected on COM0");
    const int workBottom = kScreen.cy - kTaskBar;
    const int x = kScreen.cx - 18 - 195 / 2; // the middle column of the window

    std::vector<std::pair<int, int>> in;
    int id = Watch([&] { in.push_back(ShownRows(x)); });
    popup->Popup();
    win::RemoveClockListener(id);
    ASSERT_TRUE(PumpUntil([&] { return ShownRows(x) == std::pair { workBottom - 120, workBottom - 1 }; }))
        << "at rest above the task bar";
    ASSERT_GE(in.size(), 20u);
    int previousTop = workBottom;
    int frames = 0;
    for (auto [top, bottom] : in) {
        if (top < 0)
            continue; // nothing out yet
        ++frames;
        EXPECT_EQ(bottom, workBottom - 1) << "the window comes out of the task bar's edge";
        EXPECT_LE(top, previousTop);
        previousTop = top;
    }
    EXPECT_GE(frames, 20) << "it slid (one frame every 10 ms of 400)";

    // The stay ends: it slides down behind the task bar's edge.
    std::vector<std::pair<int, int>> out;
    id = Watch([&] { out.push_back(ShownRows(x)); });
    for (int i = 0; i < 25 && win::IsWindowVisible(popup->Form()->Handle()); ++i) {
        win::AdvanceClock(100);
        vcl::Application()->ProcessMessages();
    }
    win::RemoveClockListener(id);
    EXPECT_FALSE(win::IsWindowVisible(popup->Form()->Handle()));
    ASSERT_TRUE(PumpUntil([&] { return ShownRows(x).first < 0; })) << "gone";
    previousTop = workBottom - 120;
    frames = 0;
    for (auto [top, bottom] : out) {
        if (top < 0 || top == workBottom - 120)
            continue; // still at rest, or gone
        ++frames;
        EXPECT_EQ(bottom, workBottom - 1);
        EXPECT_GE(top, previousTop);
        previousTop = top;
    }
    EXPECT_GE(frames, 20);
}

} // namespace
