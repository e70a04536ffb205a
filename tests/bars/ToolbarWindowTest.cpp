// Toolbar windows as a user meets them: docked and floating bars drawn by each painter, the zones
// of their frames, sizing a floating bar, keeping it on a monitor and the MDI buttons.

#include "ToolbarWindowFixture.h"
#include "bars/dxBarBackgrounds.h"
#include "platform/base/Monitors.h"
#include "platform/gdi/Font.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Font.h"
#include "tests/support/golden/Golden.h"

namespace {

using namespace bars;

using ToolbarWindowTest = ToolbarWindowFixture;

TEST_F(ToolbarWindowTest, DockedAndFloatingToolbarsPerPainter)
{
    struct Look {
        TdxBarManagerStyle style;
        const char* docked;
        const char* floating;
    };
    for (const Look look : { Look { bmsStandard, "bars/standard-toolbars-docked", "bars/standard-toolbar-floating" },
             Look { bmsFlat, "bars/flat-toolbars-docked", "bars/flat-toolbar-floating" } }) {
        SCOPED_TRACE(look.docked);
        TearDown();
        SetUp();
        manager_->SetStyle(look.style);
        manager_->SetShowCloseButton(true);
        TdxBar* menu = NewBar("Main Menu", dsTop, { "&File", "&View", "&Help" });
        menu->SetVisible(false);
        menu->SetIsMainMenu(true);
        menu->SetWholeRow(true);
        menu->SetVisible(true);
        TdxBar* standard = NewBar("Standard", dsTop, { "Connect", "Disconnect", "Poll", "Export", "Print" }, { 2, 4 });
        // A row of its own below the menu, which the next bar shares.
        standard->SetVisible(false);
        standard->SetRow(1);
        standard->SetOneOnRow(true);
        standard->SetVisible(true);
        // Too long for the rest of the row: the rest hides behind the mark.
        NewBar("Registers", dsTop,
            { "Read", "Write", "Holding", "Input", "Coils", "Discrete", "Refresh", "Compare", "Archive" }, { 2 },
            1);
        TdxBar* side = NewBar("Units", dsLeft, { "Unit 1", "Unit 2", "Unit 3" }, { 2 });
        side->SetRotateWhenVertical(true);
        TdxBar* status = NewBar("Status", dsBottom, { "Ready" });
        status->SetVisible(false);
        status->SetBorderStyle(bbsNone);
        status->SetWholeRow(true);
        // A status bar offers no buttons to add.
        status->SetShowMark(false);
        status->SetVisible(true);
        TdxBar* floating = NewFloatingBar(600, 100, "Polling");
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

namespace {

TEST_F(ToolbarWindowTest, TheMarkOfATruncatedBarPlainHoveredAndPressed)
{
    struct Look {
        TdxBarManagerStyle style;
        const char* golden;
        // The Standard look offers no quick customizing: its mark only tells of hidden buttons.
        bool live;
    };
    for (const Look look : { Look { bmsStandard, "bars/standard-toolbar-mark-states", false },
             Look { bmsFlat, "bars/flat-toolbar-mark-states", true } }) {
        const auto& [style, golden, live] = look;
        SCOPED_TRACE(golden);
        TearDown();
        SetUp();
        manager_->SetStyle(style);
        form_->SetBounds(0, 0, 320, 200);
        TdxBar* bar = NewBar("Registers", dsTop,
            { "Read", "Write", "Holding", "Input", "Coils", "Discrete", "Refresh", "Compare", "Archive",
                "Export", "Print" },
            { 2 });
        Pump();
        TdxBarControl* control = bar->Control();
        ASSERT_TRUE(control);
        ASSERT_TRUE(control->HasHiddenItems()) << "the form is too narrow for every button";
        const win::RECT markRect = control->MarkRect();
        const win::POINT mark = control->ClientToScreen(
            win::POINT { (markRect.left + markRect.right) / 2, (markRect.top + markRect.bottom) / 2 });
        std::vector<gdi::Surface> states;
        auto take = [&] {
            auto shown = ChildPixels(control->Handle());
            ASSERT_TRUE(shown);
            states.push_back(std::move(*shown));
        };
        MoveTo(win::POINT { 300, 200 });
        take();
        MoveTo(mark);
        EXPECT_EQ(control->MarkState(), live ? msSelected : msNone);
        take();
        win::InputMouseButton(win::MouseButton::Left, true, mark);
        Pump();
        EXPECT_EQ(control->MarkState(), live ? msPressed : msNone);
        take();
        win::InputMouseButton(win::MouseButton::Left, false, mark);
        Pump();
        ASSERT_EQ(states.size(), 3u);
        // The right end of the bar, the three states one under another.
        const int width = 120, height = states[0].Height();
        gdi::Surface sheet(width, 3 * height);
        for (int i = 0; i < 3; ++i)
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    sheet.At(x, i * height + y) = states[i].At(states[i].Width() - width + x, y);
        EXPECT_GOLDEN(sheet, golden);
    }
}

} // namespace

namespace {

TEST_F(ToolbarWindowTest, OnlyAnUprightBarThatTurnsItsItemsWritesWithATurnedFont)
{
    struct Case {
        const char* name;
        TdxBarDockingStyle style;
        bool rotate;
        int escapement;
    };
    const Case cases[] = {
        { "upright, turning", dsLeft, true, -900 },
        { "upright, not turning", dsRight, false, 0 },
        { "lying", dsTop, true, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TdxBar* bar = NewBar(c.name, c.style, { "Unit 1", "Unit 2" });
        bar->SetVisible(false);
        bar->SetRotateWhenVertical(c.rotate);
        bar->SetVisible(true);
        Pump();
        ASSERT_TRUE(bar->Control());
        win::LOGFONT lf {};
        ASSERT_EQ(win::GetObject(bar->Control()->Canvas()->Font()->Handle(), sizeof lf, &lf), static_cast<int>(sizeof lf));
        EXPECT_EQ(lf.lfEscapement, c.escapement);
        // A turned bar is as wide as a line of text and as long as its captions.
        const win::RECT item = bar->ItemLinks()->Items(0)->ItemRect();
        EXPECT_EQ(item.bottom - item.top > item.right - item.left, c.rotate && c.style != dsTop);
    }
}

} // namespace

namespace {

using namespace bars;

// A toolbar draws through a back buffer while a picture shows through it: the manager's bar
// picture, set and cleared, turns that on and off again for docked and floating bars alike.
TEST_F(ToolbarWindowTest, ABarPictureTurnsDoubleBufferingOnAndOff)
{
    TdxBar* docked = NewBar("Registers", dsTop, { "Read", "Write" });
    TdxBar* floating = NewFloatingBar(300, 200);
    Pump();
    vcl::TBitmap picture;
    picture.SetSize(8, 8);
    struct Step {
        const char* name;
        vcl::TBitmap* bar;
        bool buffered;
    };
    for (const Step& step : { Step { "plain", nullptr, false }, Step { "with a picture", &picture, true },
             Step { "cleared", nullptr, false } }) {
        SCOPED_TRACE(step.name);
        manager_->Backgrounds()->SetBar(step.bar);
        Pump();
        for (TdxBar* bar : { docked, floating }) {
            ASSERT_TRUE(bar->Control());
            EXPECT_EQ(bar->Control()->DoubleBuffered(), step.buffered) << bar->Caption();
        }
    }
}

// A link given to a shown bar is laid out at once, beside the others; hiding the bar then frees
// its window while the dock site lays out what is left.
TEST_F(ToolbarWindowTest, ALinkAddedToAShownBarShowsAtOnceAndTheBarHidesCleanly)
{
    for (TdxBarDockingStyle style : { dsTop, dsNone }) {
        SCOPED_TRACE(style);
        TdxBar* bar = style == dsNone ? NewFloatingBar(200, 200) : NewBar("Units", dsTop, { "Poll", "Stop" });
        Pump();
        auto extent = [&] {
            return WindowRect(bar).right - WindowRect(bar).left + WindowRect(bar).bottom
                - WindowRect(bar).top;
        };
        const int extentBefore = extent();
        auto* button = vcl::Create<TdxBarButton>(form_);
        button->SetCaption("Reset counters");
        button->SetPaintStyle(psCaption);
        TdxBarItemLink* link = bar->ItemLinks()->Add();
        link->SetItem(button);
        EXPECT_TRUE(link->Control()) << "the new link has its control at once";
        const win::RECT r = link->ItemRect();
        EXPECT_FALSE(win::IsRectEmpty(&r));
        EXPECT_GT(extent(), extentBefore) << "the bar grew to show it";
        Pump();
        bar->SetVisible(false);
        Pump();
        EXPECT_FALSE(bar->Control());
        vcl::Free(bar);
    }
}

// A bar placed off every monitor is shown on one; its recorded place is where it is, and that is
// the place it keeps when hidden.
TEST_F(ToolbarWindowTest, ABarBroughtBackOnScreenRecordsWhereItIs)
{
    TdxBar* bar = NewFloatingBar(5000, 4000);
    ASSERT_TRUE(bar->Control());
    const win::RECT r = WindowRect(bar);
    EXPECT_LT(r.left, 800);
    EXPECT_LT(r.top, 600);
    EXPECT_EQ(bar->Control()->Left(), r.left);
    EXPECT_EQ(bar->Control()->Top(), r.top);
    EXPECT_EQ(bar->FloatLeft(), r.left);
    EXPECT_EQ(bar->FloatTop(), r.top);
    bar->SetVisible(false);
    EXPECT_EQ(bar->FloatLeft(), r.left);
    EXPECT_EQ(bar->FloatTop(), r.top);
}

} // namespace
