// Toolbar windows as a user meets them: docked and floating bars drawn by each painter, the zones
// of their frames, the close button, the drag between floating and docked with the mouse, the
// drag zone's double click, sizing a floating bar, keeping it on a monitor and the MDI buttons.

#include "bars/BarGlobals.h"
#include "bars/BarInput.h"
#include "bars/dxBar.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarToolbarControl.h"
#include "bars/dxBars.h"
#include "bars/dxDockControl.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/vcl/Application.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Form.h"
#include "platform/win/CaptionTracking.h"
#include "platform/base/Clock.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/DisplayInput.h"
#include "platform/base/Environment.h"
#include "platform/base/InputState.h"
#include "platform/win/MessageQueue.h"
#include "platform/base/Monitors.h"
#include "platform/win/Paint.h"
#include "platform/base/Rects.h"
#include "platform/win/Window.h"
#include "tests/support/golden/Golden.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace bars;

class ToolbarWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::ResetEnvironment();
        win::ResetWindowSystem();
        win::UseVirtualClock(1000);
        display_ = std::make_unique<win::headless::HeadlessDisplay>(win::SIZE { 800, 600 });
        win::SetDisplayBackend(display_.get());
        vcl::Application()->Initialize();
        dxBarStartup();
        vcl::RegisterClasses({ TdxBarManager::StaticClass() });
        vcl::Application()->CreateForm(form_);
        form_->SetBounds(0, 0, 560, 330);
        form_->Show();
        manager_ = vcl::Create<TdxBarManager>(form_);
    }
    void TearDown() override
    {
        vcl::DoneApplication();
        dxBarShutdown();
        win::SetDisplayBackend(nullptr);
        display_.reset();
        win::ResetWindowSystem();
        win::ResetEnvironment();
        win::UseRealClock();
    }
    // A toolbar of captioned buttons; `groups` lists the buttons that start a group.
    TdxBar* NewBar(const std::string& caption, TdxBarDockingStyle style, std::vector<std::string> buttons,
        std::vector<int> groups = {}, int row = 0)
    {
        TdxBar* bar = manager_->Bars()->Add();
        bar->SetCaption(caption);
        bar->SetUseRecentItems(false);
        bar->SetRow(row);
        for (size_t i = 0; i < buttons.size(); ++i) {
            auto* button = vcl::Create<TdxBarButton>(form_);
            button->SetCaption(buttons[i]);
            button->SetPaintStyle(psCaption);
            TdxBarItemLink* link = bar->ItemLinks()->Add();
            link->SetItem(button);
            for (int g : groups)
                if (g == static_cast<int>(i))
                    link->SetBeginGroup(true);
        }
        bar->SetDockingStyle(style);
        bar->SetVisible(true);
        return bar;
    }
    TdxBar* NewFloatingBar(int left, int top)
    {
        TdxBar* bar = NewBar("Units", dsNone, { "Poll all units", "Stop polling", "Reset counters" }, { 2 });
        bar->SetVisible(false);
        bar->SetFloatLeft(left);
        bar->SetFloatTop(top);
        bar->SetVisible(true);
        Pump();
        return bar;
    }
    TdxDockControl* Dock(TdxBarDockingStyle style) const { return manager_->Bars()->GetDockControl(style); }
    static void Pump()
    {
        win::MSG msg;
        for (int i = 0; i < 1000 && win::PeekMessage(&msg, win::HWND(), 0, 0, win::PM_REMOVE); ++i)
            win::DispatchMessage(&msg);
        bars::ProcessPaintMessages();
    }
    static win::RECT WindowRect(TdxBar* bar)
    {
        win::RECT r {};
        win::GetWindowRect(bar->Control()->Handle(), &r);
        return r;
    }
    static void MoveTo(win::POINT p)
    {
        win::InputMouseMove(p);
        Pump();
    }

    std::unique_ptr<win::headless::HeadlessDisplay> display_;
    vcl::TForm* form_ = nullptr;
    TdxBarManager* manager_ = nullptr;
};

TEST_F(ToolbarWindowTest, DockedAndFloatingToolbarsPerPainter)
{
    struct Look {
        TdxBarManagerStyle style;
        const char* docked;
        const char* floating;
    };
    for (const Look look : { Look { bmsStandard, "bars/base-toolbars-docked", "bars/base-toolbar-floating" },
             Look { bmsFlat, "bars/flat-toolbars-docked", "bars/flat-toolbar-floating" } }) {
        SCOPED_TRACE(look.docked);
        TearDown();
        SetUp();
        manager_->SetStyle(look.style);
        manager_->SetShowCloseButton(true);
        TdxBar* menu = NewBar("Main Menu", dsTop, { "&File", "&View", "&Help" });
        menu->SetIsMainMenu(true);
        menu->SetWholeRow(true);
        NewBar("Standard", dsTop, { "Connect", "Disconnect", "Poll", "Export", "Print" }, { 2, 4 }, 1);
        // Too long for the row: the rest hides behind the mark.
        NewBar("Registers", dsTop,
            { "Read", "Write", "Holding", "Input", "Coils", "Discrete", "Refresh", "Compare", "Archive" }, { 2 },
            1);
        TdxBar* side = NewBar("Units", dsLeft, { "Unit 1", "Unit 2", "Unit 3" }, { 2 });
        side->SetRotateWhenVertical(true);
        TdxBar* status = NewBar("Status", dsBottom, { "Ready" });
        status->SetBorderStyle(bbsNone);
        status->SetWholeRow(true);
        TdxBar* floating = NewFloatingBar(600, 100);
        Pump();
        auto docked = display_->WindowPixels(form_->Handle());
        ASSERT_TRUE(docked);
        EXPECT_GOLDEN(*docked, look.docked);
        auto shown = display_->WindowPixels(floating->Control()->Handle());
        ASSERT_TRUE(shown);
        EXPECT_GOLDEN(*shown, look.floating);
    }
}

TEST_F(ToolbarWindowTest, FloatingBarOffEveryMonitorComesBackOnBothAxes)
{
    win::SetMonitors({ { { 0, 0, 800, 600 }, { 0, 0, 800, 570 } }, { { 800, 0, 1600, 600 }, { 800, 0, 1600, 600 } } });
    struct Case {
        win::RECT asked;
        win::POINT cursor;
        bool moved;
        win::POINT expected;
    };
    const Case cases[] = {
        { { 100, 100, 200, 150 }, { 10, 10 }, false, { 100, 100 } },
        { { -300, 100, -200, 150 }, { 10, 10 }, true, { 0, 100 } },
        { { -300, -300, -200, -250 }, { 10, 10 }, true, { 0, 0 } },
        { { 1700, 700, 1800, 750 }, { 900, 10 }, true, { 1500, 550 } },
        // Below the primary work area (above the task bar) and left of the second monitor.
        { { 100, 580, 200, 630 }, { 10, 10 }, true, { 100, 520 } },
    };
    for (const Case& c : cases) {
        win::RECT r = c.asked;
        EXPECT_EQ(TdxBarControl::KeepReachable(r, c.cursor), c.moved);
        EXPECT_EQ(r.left, c.expected.x);
        EXPECT_EQ(r.top, c.expected.y);
        EXPECT_EQ(r.right - r.left, c.asked.right - c.asked.left);
    }
}

} // namespace
