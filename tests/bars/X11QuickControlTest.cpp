// The more-buttons mark of a docked toolbar pressed on a private X server: the quick customizing
// window opens under it with the buttons that found no room, and a second press closes it.

#include "bars/BarGlobals.h"
#include "bars/dxBar.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarQuickControl.h"
#include "bars/dxBarToolbarControl.h"
#include "bars/dxBars.h"
#include "platform/display/x11/X11Display.h"
#include "platform/vcl/Application.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Form.h"
#include "platform/base/Environment.h"
#include "platform/win/Window.h"
#include "tests/support/x11/XvfbServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace bars;
using testsupport::XvfbServer;

// Sets up a 300-pixel-wide form with one toolbar docked at the top, holding five caption buttons;
// the test needs the bar to show its more-buttons mark.
class X11QuickControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server_ = XvfbServer::Start({ 800, 600 });
        if (!server_)
            GTEST_SKIP() << "Xvfb is not installed: the mark is pressed on a private Xvfb server.";
        win::ResetEnvironment();
        win::ResetWindowSystem();
        display_ = std::make_unique<win::x11::X11Display>(server_->Name().c_str());
        display_->Attach();
        vcl::Application()->Initialize();
        dxBarStartup();
        vcl::Application()->CreateForm(form_);
        form_->SetBounds(0, 0, 300, 200);
        form_->Show();
        manager_ = vcl::Create<TdxBarManager>(form_);
        manager_->SetStyle(bmsFlat);
        bar_ = manager_->Bars()->Add();
        bar_->SetCaption("Units");
        bar_->SetUseRecentItems(false);
        bar_->SetOneOnRow(true);
        for (const char* caption : { "Poll all units", "Stop polling", "Reset counters", "Export log", "Settings" }) {
            auto* button = vcl::Create<TdxBarButton>(form_);
            button->SetCaption(caption);
            button->SetPaintStyle(psCaption);
            bar_->ItemLinks()->Add()->SetItem(button);
        }
        // The docking style and visibility are set only after all the links have been added.
        bar_->SetDockingStyle(dsTop);
        bar_->SetVisible(true);
        // If this assertion fails, SetUp ends there and gtest skips the test body; TearDown still
        // runs, because the server exists.
        ASSERT_TRUE(PumpUntil([&] { return bar_->Control() && win::IsWindowVisible(bar_->Control()->Handle()); }));
    }
    void TearDown() override
    {
        if (!server_)
            return;
        vcl::DoneApplication();
        dxBarShutdown();
        win::ResetWindowSystem();
        win::SetDisplayBackend(nullptr);
        display_.reset();
        win::ResetEnvironment();
        server_.reset();
    }
    // Handles messages, syncs, and then tests done, sleeping 5 ms between rounds. Because done is
    // tested before the deadline, it gets one more check after 5 seconds have passed; the function
    // returns false only when that check also fails.
    bool PumpUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;) {
            vcl::Application()->ProcessMessages();
            display_->Sync();
            if (done())
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    void PressMark()
    {
        // The mark's rectangle is already in screen coordinates, so its centre goes to the server
        // unchanged.
        const win::RECT mark = bar_->Control()->MarkScreenRect();
        server_->MoveTo({ (mark.left + mark.right) / 2, (mark.top + mark.bottom) / 2 });
        // The pointer's arrival is handled before the press.
        const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        // The condition depends only on time, so this pumps for about 200 ms and its result is
        // ignored.
        PumpUntil([&] { return std::chrono::steady_clock::now() > settle; });
        server_->ButtonDown(1);
        server_->ButtonUp(1);
    }
    std::unique_ptr<XvfbServer> server_;
    std::unique_ptr<win::x11::X11Display> display_;
    vcl::TForm* form_ = nullptr;
    TdxBarManager* manager_ = nullptr;
    TdxBar* bar_ = nullptr;
};

TEST_F(X11QuickControlTest, ThePressedMarkOpensTheQuickWindowUnderIt)
{
    TdxBarControl* control = bar_->Control();
    // The assertion stops the test if the bar shows no mark, since the rest of the test presses
    // that mark.
    ASSERT_TRUE(control->MarkExists());
    // The mark's rectangle is saved before the press, so the window's placement can be compared
    // with it afterwards.
    const win::RECT mark = control->MarkScreenRect();
    PressMark();
    ASSERT_TRUE(PumpUntil([&] {
        TdxBarQuickControl* quick = control->QuickControl();
        return quick && quick->HandleAllocated() && win::IsWindowVisible(quick->Handle());
    })) << "the quick window shows";
    TdxBarQuickControl* quick = control->QuickControl();
    EXPECT_EQ(ActiveQuickControl(), quick);
    win::RECT w {};
    win::GetWindowRect(quick->Handle(), &w);
    EXPECT_EQ(w.top, mark.bottom) << "it opens just below the mark";
    EXPECT_EQ(w.right, mark.right) << "ending where the mark ends";
    // The server shows it: its frame is not the desktop's colour.
    const win::COLORREF desktop = server_->PixelAt({ 790, 590 });
    EXPECT_NE(server_->PixelAt({ w.left + 3, w.top + 3 }), desktop);

    // A second press on the mark closes it.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    PressMark();
    // The window counts as closed only when both the bar control's quick window and the active
    // quick control are gone.
    EXPECT_TRUE(PumpUntil([&] { return !control->QuickControl() && !ActiveQuickControl(); }));
}

} // namespace
