// A floating toolbar on a private X server under the pointer as a user moves it: its picture
// equals the headless one, it is dragged by its caption onto the top dock and off again, and it
// is sized by its right edge to the layouts it has.

#include "bars/BarGlobals.h"
#include "bars/dxBar.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarEdit.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarToolbarControl.h"
#include "bars/dxBarWinControl.h"
#include "bars/dxBars.h"
#include "bars/dxDockControl.h"
#include "platform/base/Environment.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Create.h"
#include "platform/display/x11/X11Display.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "platform/win/CaptionTracking.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Timers.h"
#include "platform/win/Window.h"
#include "tests/support/golden/Golden.h"
#include "tests/support/x11/XvfbServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace bars;
using testsupport::XvfbServer;

// Each test gets its own 800 by 600 Xvfb screen with one form, a flat-style manager, a bar docked
// at the top and a floating bar; current_ lets the captureless timer callback in Script reach the
// running fixture.
class X11ToolbarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without an Xvfb binary Start returns null and the test is skipped; TearDown checks
        // server_ so that nothing that was never started is shut down.
        server_ = XvfbServer::Start({ 800, 600 });
        if (!server_)
            GTEST_SKIP() << "Xvfb is not installed: the toolbar is moved on a private Xvfb server.";
        // Global environment and window state are reset before the X11 backend attaches to the
        // private server's display name, so nothing from an earlier test carries over.
        win::ResetEnvironment();
        win::ResetWindowSystem();
        display_ = std::make_unique<win::x11::X11Display>(server_->Name().c_str());
        display_->Attach();
        vcl::Application()->Initialize();
        dxBarStartup();
        vcl::RegisterClasses({ TdxBarManager::StaticClass() });
        vcl::Application()->CreateForm(form_);
        form_->SetBounds(0, 0, 560, 330);
        form_->Show();
        manager_ = vcl::Create<TdxBarManager>(form_);
        manager_->SetStyle(bmsFlat);
        NewBar("Tools", dsTop, { "Connect", "Poll" });
        // As the headless picture has it.
        floating_ = NewBar("Polling", dsNone, { "Poll all units", "Stop polling", "Reset counters" }, 2);
        // The float position is set while the bar is hidden, and showing it again afterwards opens
        // the floating window at 600,100.
        floating_->SetVisible(false);
        floating_->SetFloatLeft(600);
        floating_->SetFloatTop(100);
        floating_->SetVisible(true);
        // Waits up to five seconds for the bar's control and its window to be visible on the
        // server before any test touches them.
        ASSERT_TRUE(PumpUntil([&] { return floating_->Control() && win::IsWindowVisible(floating_->Control()->Handle()); }));
        // Set last, so a timer tick only ever sees a fully set-up fixture.
        current_ = this;
    }
    void TearDown() override
    {
        // Cleared first so that a timer still pending in the message loop finds no fixture and
        // kills itself.
        current_ = nullptr;
        if (!server_)
            return;
        // Roughly the reverse of SetUp: the application and bars go before the window system is
        // reset, the display backend is detached and destroyed, and the server stops last.
        vcl::DoneApplication();
        dxBarShutdown();
        win::ResetWindowSystem();
        win::SetDisplayBackend(nullptr);
        display_.reset();
        win::ResetEnvironment();
        server_.reset();
    }
    // Adds a bar with one caption-only button per name; group is the index of the button that
    // begins a group, and the default -1 matches none. The docking style and visibility are set
    // only after all links are added.
    TdxBar* NewBar(const std::string& caption, TdxBarDockingStyle style, std::vector<std::string> buttons, int group = -1)
    {
        TdxBar* bar = manager_->Bars()->Add();
        bar->SetCaption(caption);
        bar->SetUseRecentItems(false);
        for (size_t i = 0; i < buttons.size(); ++i) {
            auto* button = vcl::Create<TdxBarButton>(form_);
            button->SetCaption(buttons[i]);
            button->SetPaintStyle(psCaption);
            TdxBarItemLink* link = bar->ItemLinks()->Add();
            link->SetItem(button);
            // With group 2, only the third button, "Reset counters", begins a group.
            link->SetBeginGroup(static_cast<int>(i) == group);
        }
        bar->SetDockingStyle(style);
        bar->SetVisible(true);
        return bar;
    }
    // Pumps messages and flushes the X connection until done holds, polling every 5 ms, and
    // returns false after five seconds; a predicate that is always true makes it one pump-and-sync
    // pass.
    bool PumpUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;) {
            vcl::Application()->ProcessMessages();
            // Requests made by the handlers reach the server before done is checked.
            display_->Sync();
            if (done())
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Runs `steps` from inside the toolbar's drag loop, 80 ms apart (thread timers fire there).
    void Script(std::vector<std::function<void()>> steps)
    {
        // The timer has no window and its callback captures nothing, so the steps and the cursor
        // are read through current_; five steps therefore take about 400 ms.
        steps_ = std::move(steps);
        next_ = 0;
        win::SetTimer(win::HWND(), 0, 80, [](win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
            X11ToolbarTest* self = current_;
            // Once every step has run, or the fixture is gone, the next tick kills the timer.
            if (!self || self->next_ >= self->steps_.size()) {
                win::KillTimer(win::HWND(), id);
                return;
            }
            // next_ is advanced before the step runs, so PumpUntil can see next_ equal to
            // steps_.size() as soon as the last step has started.
            self->steps_[self->next_++]();
            self->display_->Sync();
        });
    }
    // Returns whatever control the bar has at the moment; after the drag the test asserts that it
    // is non-null before using it.
    TdxBarControl* Floating() const { return floating_->Control(); }
    // Screen rectangle of the floating window, all zero if GetWindowRect fails.
    win::RECT Rect() const
    {
        win::RECT r {};
        win::GetWindowRect(Floating()->Handle(), &r);
        return r;
    }

    std::unique_ptr<XvfbServer> server_;
    std::unique_ptr<win::x11::X11Display> display_;
    vcl::TForm* form_ = nullptr;
    TdxBarManager* manager_ = nullptr;
    TdxBar* floating_ = nullptr;
    std::vector<std::function<void()>> steps_;
    size_t next_ = 0;
    // Static, because the timer callback cannot capture this.
    static inline X11ToolbarTest* current_ = nullptr;
};

TEST_F(X11ToolbarTest, DraggedOntoTheTopDockAndOffAgainThenSizedByItsEdge)
{
    // The screen shows what the headless display draws.
    {
        // The floating window's area on the real screen is compared with the golden picture made
        // by the headless display.
        const win::RECT r = Rect();
        auto shot = server_->Screenshot(r);
        ASSERT_TRUE(shot);
        EXPECT_GOLDEN(*shot, "bars/flat-toolbar-floating");
    }
    const win::RECT before = Rect();
    const win::HWND ownWindow = Floating()->Handle();
    const win::RECT caption = Floating()->CaptionRect();
    // The grab point lies 8 px in from the caption's left end at its vertical middle, converted to
    // screen coordinates.
    const win::POINT grab = Floating()->ClientToScreen(win::POINT { caption.left + 8, (caption.top + caption.bottom) / 2 });
    TdxDockControl* top = manager_->Bars()->GetDockControl(dsTop);
    // overTop is 300,8 in the top dock's client area; away is already in screen coordinates, well
    // below the dock.
    const win::POINT overTop = top->ClientToScreen(win::POINT { 300, 8 });
    const win::POINT away { 300, 250 };
    bool dockedOnTheWay = false;
    // Each target is reached and then nudged by one pixel, so the drag loop sees a second motion
    // there; the third step records whether the bar docked before it moves away, and the last one
    // releases the button, which ends the drag.
    Script({
        [&] { server_->MoveTo(overTop); },
        [&] { server_->MoveTo({ overTop.x + 1, overTop.y }); },
        [&] {
            dockedOnTheWay = floating_->Control() && floating_->Control()->DockingStyle() == dsTop;
            server_->MoveTo(away);
        },
        [&] { server_->MoveTo({ away.x + 1, away.y }); },
        [&] { server_->ButtonUp(1); },
    });
    // One pass puts the pointer on the caption before the press; the press starts the drag loop,
    // and the scripted steps run inside it.
    server_->MoveTo(grab);
    ASSERT_TRUE(PumpUntil([&] { return true; }));
    server_->ButtonDown(1);
    // Done when all five steps have run and the bars report that no move is in progress.
    ASSERT_TRUE(PumpUntil([&] { return next_ == steps_.size() && !manager_->Bars()->IsMoving(); }));
    EXPECT_TRUE(dockedOnTheWay) << "resting over the top dock docks the bar";
    ASSERT_TRUE(Floating());
    EXPECT_EQ(Floating()->DockingStyle(), dsNone) << "off the dock it floats again";
    const win::RECT moved = Rect();
    // The pointer holds it near where it grabbed it.
    EXPECT_TRUE(moved.left <= away.x && away.x < moved.right && moved.top <= away.y && away.y < moved.bottom)
        << "the bar is under the pointer";
    EXPECT_NE(moved.left, before.left);
    EXPECT_EQ(Floating()->Handle(), ownWindow) << "it floats in the window it was dragged from";
    {
        // The window kept hidden while the bar was docked shows the bar again, as before.
        auto shot = server_->Screenshot(moved);
        ASSERT_TRUE(shot);
        EXPECT_GOLDEN(*shot, "bars/flat-toolbar-floating");
    }

    // Sized by the right edge: out to one row of buttons.
    win::POINT row {};
    // At a width of 10000 the bar reports the size of its one-row layout, which the edge drag
    // should reach.
    Floating()->GetSizeForWidth(dsNone, 10000, row);
    // The last pixel column of the window, at half its height.
    const win::POINT edge { moved.right - 1, (moved.top + moved.bottom) / 2 };
    server_->MoveTo(edge);
    ASSERT_TRUE(PumpUntil([&] { return true; }));
    server_->ButtonDown(1);
    // The press counts as a sizing start only once the window system's size-move tracking targets
    // this window.
    ASSERT_TRUE(PumpUntil([&] { return win::detail::SizeMoveWindow() == Floating()->Handle(); }));
    // 400 px is more than one row needs, so the width is expected to stop at row.x.
    server_->MoveTo({ edge.x + 400, edge.y });
    ASSERT_TRUE(PumpUntil([&] { return Floating()->ClientWidth() == row.x; }))
        << "client width " << Floating()->ClientWidth() << ", one row " << row.x;
    server_->ButtonUp(1);
    // Release ends size-move tracking before the final size and the stored float width are
    // checked.
    ASSERT_TRUE(PumpUntil([&] { return !win::detail::SizeMoveWindow(); }));
    EXPECT_EQ(Floating()->ClientHeight(), row.y);
    EXPECT_EQ(Rect().left, moved.left) << "the left edge stays";
    EXPECT_EQ(floating_->FloatClientWidth(), row.x) << "the new size is kept in the bar";
}

// The frame that shows an edit item's new width while its end is dragged in customizing mode is
// on the screen, inverted, out past the item's old end.
TEST_F(X11ToolbarTest, TheEditWidthSizingFrameShowsOnTheScreen)
{
    // A second form in designing state below the first; a manager created on it is customizing.
    vcl::TForm* designed = nullptr;
    vcl::Application()->CreateForm(designed);
    designed->SetBounds(0, 360, 500, 200);
    designed->SetDesigning(true);
    designed->Show();
    auto* designer = vcl::Create<TdxBarManager>(designed);
    designer->SetStyle(bmsFlat);
    ASSERT_TRUE(designer->GetIsCustomizing());
    TdxBar* bar = designer->Bars()->Add();
    bar->SetCaption("Units");
    bar->SetUseRecentItems(false);
    auto* edit = vcl::Create<TdxBarEdit>(designed);
    edit->SetCaption("Unit");
    edit->SetWidth(80);
    bar->ItemLinks()->Add()->SetItem(edit);
    bar->SetDockingStyle(dsTop);
    bar->SetVisible(true);
    ASSERT_TRUE(PumpUntil([&] { return bar->Control() && win::IsWindowVisible(bar->Control()->Handle()); }));
    TdxBarControl* control = bar->Control();
    TdxBarItemLink* link = bar->ItemLinks()->Items(0);
    auto* editControl = dynamic_cast<TdxBarEditControl*>(link->Control());
    ASSERT_TRUE(editControl);
    control->BarGetFocus(editControl);
    ASSERT_TRUE(PumpUntil([&] { return true; }));
    const win::RECT item = link->ItemRect();
    // 2 px inside the item's right end, at its vertical middle; resting there makes the control
    // report EditSizing.
    const win::POINT from
        = control->ClientToScreen(win::POINT { item.right - 2, (item.top + item.bottom) / 2 });
    const win::POINT topLeft = control->ClientToScreen(win::POINT { item.left, item.top });
    // Past the old end: the frame's top and bottom bars run there over the bar's background.
    const win::RECT band { topLeft.x, topLeft.y, from.x + 40, topLeft.y + (item.bottom - item.top) };
    auto before = server_->Screenshot(band);
    ASSERT_TRUE(before);
    server_->MoveTo(from);
    ASSERT_TRUE(PumpUntil([&] { return control->EditSizing(); }));
    server_->ButtonDown(1);
    // Capture by the bar control shows that the press started a sizing drag.
    ASSERT_TRUE(PumpUntil([&] { return win::GetCapture() == control->Handle(); }));
    server_->MoveTo({ from.x + 30, from.y });
    ASSERT_TRUE(PumpUntil([&] { return control->EditSizingWidth() > 0; }));
    const int width = control->EditSizingWidth();
    auto during = server_->Screenshot(band);
    ASSERT_TRUE(during);
    // The frame's right end is 2 pixels inside the new end, which lies 28 pixels past the old.
    const int frameRight = (item.right - item.left) + 28;
    // x lies 10 px left of the frame's right end, past the old end; for an item 100 px wide,
    // frameRight would be 128 and x 118.
    const int x = frameRight - 10;
    // Rows 0, 1 and the band's last row are on the frame's top and bottom bars; the top byte is
    // masked off before a pixel is compared with the inverse of the one before.
    for (int y : { 0, 1, band.bottom - band.top - 1 }) {
        SCOPED_TRACE(y);
        EXPECT_EQ(during->At(x, y) & 0xFFFFFF, ~before->At(x, y) & 0xFFFFFF)
            << "the frame inverts the screen";
    }
    // Row 4 lies inside the frame, between its top and bottom bars.
    EXPECT_EQ(during->At(x, 4) & 0xFFFFFF, before->At(x, 4) & 0xFFFFFF) << "inside the frame nothing changes";
    EXPECT_EQ(during->At(frameRight - 1, 4) & 0xFFFFFF, ~before->At(frameRight - 1, 4) & 0xFFFFFF)
        << "its right side";
    server_->ButtonUp(1);
    ASSERT_TRUE(PumpUntil([&] { return !win::GetCapture(); }));
    // On release the link keeps the width that was last shown during the drag.
    EXPECT_EQ(link->UserWidth(), width);
    vcl::Free(designed);
}

} // namespace
