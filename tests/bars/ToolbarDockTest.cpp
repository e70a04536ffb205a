// Toolbars in dock sites: the bar model, the bar collection, the dock sites' rows and zones, the
// layout of toolbar windows, the drag between sites and floating, and a form resource with
// toolbars on every side.

#include "FormSections.h"
#include "bars/BarGlobals.h"
#include "bars/dxBar.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarDockControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarToolbarControl.h"
#include "bars/dxBars.h"
#include "bars/dxDockControl.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/vcl/Application.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Form.h"
#include "platform/classes/FormStream.h"
#include "platform/base/Clock.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/DisplayInput.h"
#include "platform/base/Environment.h"
#include "platform/base/InputState.h"
#include "platform/base/Rects.h"
#include "platform/base/SystemMetrics.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Timers.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A form class of its own, so that its resource is the one the bars are reset from.
class TToolbarResetForm : public vcl::TForm {
    VCL_DECLARE_CLASS(TToolbarResetForm, vcl::TForm)
    using vcl::TForm::TForm;
};
VCL_IMPLEMENT_CLASS(TToolbarResetForm)

namespace {

using namespace bars;

// Each test gets a fresh window system: a virtual clock, an 800 by 600 headless display, an
// application with the bar kinds started, and a 600 by 400 form that owns one bar manager. Tests
// add bars to that manager and call Pump so queued messages run the layout.
class ToolbarDockTest : public ::testing::Test {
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
        // Registered by class so the form resources read below can create dock sites and managers
        // by name.
        vcl::RegisterClasses({ TdxBarDockControl::StaticClass(), TdxBarManager::StaticClass() });
        vcl::Application()->CreateForm(form_);
        form_->SetBounds(0, 0, 600, 400);
        form_->Show();
        // The form owns the manager, so the application's teardown frees it along with its bars.
        manager_ = vcl::Create<TdxBarManager>(form_);
    }
    void TearDown() override
    {
        // Forms, and with them the manager and its bars, go before the bar kinds are shut down;
        // the display is detached before it is freed.
        vcl::DoneApplication();
        dxBarShutdown();
        win::SetDisplayBackend(nullptr);
        display_.reset();
        win::ResetWindowSystem();
        win::ResetEnvironment();
        win::UseRealClock();
    }
    // A docked toolbar of `buttons` captioned buttons on a side.
    TdxBar* NewBar(const std::string& caption, TdxBarDockingStyle style, int buttons, int row = 0)
    {
        TdxBar* bar = manager_->Bars()->Add();
        bar->SetCaption(caption);
        // Recent-item use is off, so no button is dropped and widths count every button.
        bar->SetUseRecentItems(false);
        bar->SetRow(row);
        for (int i = 0; i < buttons; ++i) {
            auto* button = vcl::Create<TdxBarButton>(form_);
            // Captions such as "AButton0" and "AButton1" keep buttons of different bars apart.
            button->SetCaption(caption + "Button" + std::to_string(i));
            bar->ItemLinks()->Add()->SetItem(button);
        }
        bar->SetDockingStyle(style);
        bar->SetVisible(true);
        return bar;
    }
    // A docked toolbar alone on the next row of its site: hiding saves the place, the new one is
    // set after.
    TdxBar* NewBarOnOwnRow(const std::string& caption, TdxBarDockingStyle style, int buttons)
    {
        TdxBar* bar = NewBar(caption, style, buttons, 0);
        bar->SetVisible(false);
        bar->SetRow(1);
        bar->SetOneOnRow(true);
        bar->SetVisible(true);
        return bar;
    }
    // The site the bar list keeps for that side of the form.
    TdxDockControl* Dock(TdxBarDockingStyle style) const { return manager_->Bars()->GetDockControl(style); }
    static void Pump()
    {
        win::MSG msg;
        // At most 1000 messages per call, so a message that keeps posting itself cannot hang a
        // test.
        for (int i = 0; i < 1000 && win::PeekMessage(&msg, win::HWND(), 0, 0, win::PM_REMOVE); ++i)
            win::DispatchMessage(&msg);
    }

    std::unique_ptr<win::headless::HeadlessDisplay> display_;
    vcl::TForm* form_ = nullptr;
    TdxBarManager* manager_ = nullptr;
};

TEST_F(ToolbarDockTest, UniqueToolbarNamesAlwaysCarryANumber)
{
    struct Case {
        std::vector<std::string> names;
        std::string expected;
    };
    // An empty list gives "Tools1"; a plain "Tools" does not hold back "Tools1"; "Tools1" and
    // "Tools2" give "Tools3"; and with only "Tools2" the first free number, 1, is used.
    const Case cases[] = {
        { {}, "Tools1" },
        { { "Tools" }, "Tools1" },
        { { "Tools1", "Tools2" }, "Tools3" },
        { { "Tools2" }, "Tools1" },
    };
    for (const Case& c : cases) {
        // Cleared each pass so only that case's names count.
        manager_->Bars()->Clear();
        for (const std::string& name : c.names)
            manager_->Bars()->Add()->SetName(name);
        EXPECT_EQ(manager_->Bars()->GetUniqueToolbarName("Tools"), c.expected);
    }
    // A taken name asked for again becomes a unique one.
    manager_->Bars()->Clear();
    manager_->Bars()->Add()->SetName("Tools");
    TdxBar* second = manager_->Bars()->Add();
    // A duplicate name is not refused but renamed: the second "Tools" becomes "Tools1".
    second->SetName("Tools");
    EXPECT_EQ(second->Name(), "Tools1");
}

TEST_F(ToolbarDockTest, DockingIsDecidedByTheBarTheManagerAndAPlacedSite)
{
    TdxBar* bar = manager_->Bars()->Add();
    auto* placed = vcl::Create<TdxBarDockControl>(form_);
    placed->SetParent(form_);
    placed->SetBarManager(manager_);
    placed->SetDockAlign(dalLeft);
    struct Case {
        TdxBarDockingStyles barNot, managerNot;
        TdxBarDockingStyle style;
        TdxDockControl* dock;
        bool allowDocking;
        bool expected;
    };
    // In order: nothing refused; the bar refuses the top; the manager refuses its own left site;
    // the placed site case above; the placed site's AllowDocking off; the bar refusing the left
    // even in the placed site; a bar refusing dsNone cannot float.
    const Case cases[] = {
        { {}, {}, dsTop, nullptr, true, true },
        { { dsTop }, {}, dsTop, nullptr, true, false },
        { {}, { dsLeft }, dsLeft, Dock(dsLeft), true, false },
        // The manager's NotDocking does not reach a placed site; its own AllowDocking does.
        { {}, { dsLeft }, dsLeft, placed, true, true },
        { {}, {}, dsLeft, placed, false, false },
        { { dsLeft }, {}, dsLeft, placed, true, false },
        { { dsNone }, {}, dsNone, nullptr, true, false },
    };
    for (const Case& c : cases) {
        bar->SetNotDocking(c.barNot);
        manager_->SetNotDocking(c.managerNot);
        placed->SetAllowDocking(c.allowDocking);
        EXPECT_EQ(manager_->DoDocking(bar, c.style, c.dock), c.expected) << c.style;
    }
    manager_->SetNotDocking({});
    bar->SetNotDocking({});
    // With every rule open again, the handler sets can to false and the result follows it.
    manager_->OnDocking = [](TdxBar*, TdxBarDockingStyle, TdxDockControl*, bool& can) { can = false; };
    EXPECT_FALSE(manager_->DoDocking(bar, dsTop, nullptr)) << "the event has the last word";
}

TEST_F(ToolbarDockTest, TheBarModelsSettersAndDefaults)
{
    TdxBar* bar = manager_->Bars()->Add();
    // A negative row is clamped to 0.
    bar->SetRow(-5);
    EXPECT_EQ(bar->Row(), 0);
    EXPECT_FALSE(bar->CanReset()) << "made after loading";
    bar->SetIsMainMenu(true);
    // Main menu implies multi-line and whole-row, and the manager points to the bar as its main
    // menu bar.
    EXPECT_TRUE(bar->MultiLine());
    EXPECT_TRUE(bar->WholeRow());
    EXPECT_EQ(manager_->MainMenuBar(), bar);
    bar->SetMultiLine(false);
    EXPECT_TRUE(bar->MultiLine()) << "the main menu stays multi-line";
    bar->SetIsMainMenu(false);
    // Clearing main-menu turns both back off and clears the manager's pointer.
    EXPECT_FALSE(bar->MultiLine());
    EXPECT_FALSE(bar->WholeRow());
    EXPECT_EQ(manager_->MainMenuBar(), nullptr);

    vcl::TFont font;
    font.SetSize(20);
    bar->SetFont(&font);
    // Setting a font turns UseOwnFont on; turning it off brings back the manager's font size.
    EXPECT_TRUE(bar->UseOwnFont());
    bar->SetUseOwnFont(false);
    EXPECT_EQ(bar->Font()->Size(), manager_->Font()->Size());

    TdxBar* other = manager_->Bars()->Add();
    other->SetCaption("Edit");
    bar->SetCaption("Edit");
    EXPECT_EQ(bar->Caption(), "") << "a caption another bar has is refused";
    EXPECT_EQ(other->Name(), "Edit") << "a bar without a name takes one from its caption";

    bar->SetNotDocking(TdxBarDockingStyles { dsNone, dsLeft, dsTop, dsRight, dsBottom });
    // With every style refused, floating included, the bar cannot be moved.
    EXPECT_FALSE(bar->CanMoving());
}

TEST_F(ToolbarDockTest, ZonesAndRowsOfTopAndBottomSites)
{
    // Two rows on each site, 26 and 26 pixels thick (one button row each).
    NewBar("A", dsTop, 2, 0);
    NewBarOnOwnRow("B", dsTop, 2);
    NewBar("C", dsBottom, 2, 0);
    NewBarOnOwnRow("D", dsBottom, 2);
    for (TdxBarDockingStyle style : { dsTop, dsBottom }) {
        TdxDockControl* dock = Dock(style);
        ASSERT_EQ(dock->RowCount(), 2) << style;
        const int t0 = dock->RowThickness(dock->Rows(0));
        const int t1 = dock->RowThickness(dock->Rows(1));
        const int size = t0 + t1;
        const int far = dock->ClientHeight();
        const bool top = style == dsTop;
        ASSERT_EQ(far, size) << "the site is as high as its rows";
        // Expected bands for rows -1 .. 2.
        struct Band {
            int from, to;
        };
        // Row -1 is the 23 pixels before the site, rows 0 and 1 their own spans, row 2 the 23
        // pixels past the end; since the site is exactly as high as its rows, the bottom site's
        // bands come out as the same numbers as the top's.
        const Band bands[] = { top ? Band { -23, 0 } : Band { far - size - 23, far - size }, { 0, t0 },
            { t0, t0 + t1 }, top ? Band { size, size + 23 } : Band { far, far + 23 } };
        for (int r = -1; r <= 2; ++r) {
            const Band band = bands[r + 1];
            // Each band splits into zone 0, a 5-pixel zone 1 and zone 2; on the top site zone 1
            // starts 9 pixels into the band, on the bottom site it ends 9 pixels before its end.
            // With 26-pixel rows, top row 0 gives 0..9, 9..14, 14..26 and bottom row 0 gives
            // 0..12, 12..17, 17..26.
            const int split = top ? band.from + 9 : band.to - 9 - 5;
            const Band zones[] = { { band.from, split }, { split, split + 5 }, { split + 5, band.to } };
            for (int zone = 0; zone < 3; ++zone) {
                int from = 0;
                int to = 0;
                dock->GetDockZoneMargins(r, zone, from, to);
                EXPECT_EQ(from, zones[zone].from) << style << " row " << r << " zone " << zone;
                EXPECT_EQ(to, zones[zone].to) << style << " row " << r << " zone " << zone;
                // The row a point in the zone gives.
                if (zones[zone].to <= zones[zone].from)
                    continue;
                bool newRow = false;
                const win::POINT p = dock->ClientToScreen(win::POINT { 5, zones[zone].from });
                const int row = dock->GetRowAtPos(p, newRow);
                // Zone 0 keeps the band's row, zones 1 and 2 give the next one; zone 1 always asks
                // for a new row, as does any row at or past the count of 2. On top row 0, y 9
                // gives a new row 1 and y 14 the existing row 1.
                int expected = zone == 0 ? r : r + 1;
                bool expectedNew = zone == 1 || expected >= 2;
                // Only row -1, zone 0, lands here, as a new row: a point before the end of the
                // site gives row 0, one past it row 2.
                if (expected < 0) {
                    expected = zones[zone].from < size ? 0 : 2;
                    expectedNew = true;
                }
                EXPECT_EQ(row, expected) << style << " row " << r << " zone " << zone;
                EXPECT_EQ(newRow, expectedNew) << style << " row " << r << " zone " << zone;
            }
        }
    }
}

TEST_F(ToolbarDockTest, PositionForARow)
{
    NewBar("A", dsTop, 2, 0);
    NewBarOnOwnRow("B", dsTop, 2);
    TdxDockControl* dock = Dock(dsTop);
    ASSERT_EQ(dock->RowCount(), 2);
    const int t0 = dock->RowThickness(dock->Rows(0));
    struct Case {
        int row;
        bool newRow;
        int expectedY;
    };
    // Row 1 existing: a = t0, c = t0 + 9, b = t0 (end of row 0's zone 2); a - c < c - b, so
    // b = 2c - a = t0 + 18 and the answer is (a + b) / 2 = t0 + 9.
    // A new row 1: the middle of row 0's zone 1, 9 .. 14 -> 11.
    // Row 2 (= count) as a new row counts as no new row: [a, c) = [size, size + 9).
    const int size = dock->GetClientSize();
    // The last case: an existing row 0 gives 9, the same 9 pixels below its row's start as t0 + 9
    // for row 1.
    const Case cases[] = { { 1, false, t0 + 9 }, { 1, true, 11 }, { 2, true, size + 9 }, { 0, false, 9 } };
    for (const Case& c : cases) {
        win::POINT p = dock->ClientToScreen(win::POINT { 7, 0 });
        dock->GetPosForRow(c.row, c.newRow, p);
        EXPECT_EQ(dock->ScreenToClient(p).y, c.expectedY) << c.row << " " << c.newRow;
        EXPECT_EQ(dock->ScreenToClient(p).x, 7);
    }
}

TEST_F(ToolbarDockTest, AWholeRowToolbarNeverSharesItsRow)
{
    TdxBar* menu = NewBar("Menu", dsTop, 3);
    // As main menu the bar is whole-row; it is hidden and shown so it is placed again with that
    // setting.
    menu->SetIsMainMenu(true);
    menu->SetVisible(false);
    menu->SetVisible(true);
    // Asked for row 0, but the whole-row menu keeps it to itself, so Tools goes to a second row.
    NewBar("Tools", dsTop, 2, 0);
    TdxDockControl* dock = Dock(dsTop);
    ASSERT_EQ(dock->RowCount(), 2);
    EXPECT_EQ(dock->Rows(0)->ColCount(), 1);
    EXPECT_EQ(dock->Rows(1)->ColCount(), 1);
    EXPECT_EQ(menu->Control()->Width(), dock->ClientWidth()) << "the whole row";
}

TEST_F(ToolbarDockTest, ShrinkingTheFormTruncatesTheLastToolbarFirstAndRestores)
{
    // Two bars of four buttons side by side on row 0.
    TdxBar* a = NewBar("A", dsTop, 4, 0);
    TdxBar* b = NewBar("B", dsTop, 4, 0);
    TdxDockControl* dock = Dock(dsTop);
    ASSERT_EQ(dock->RowCount(), 1);
    ASSERT_EQ(dock->Rows(0)->ColCount(), 2);
    const int fullA = a->Control()->Width();
    const int fullB = b->Control()->Width();
    EXPECT_FALSE(b->Control()->HasHiddenItems());
    // Narrower than both together: B loses its last buttons, A keeps its length.
    form_->SetClientWidth(fullA + fullB - 40);
    Pump();
    // The first bar keeps its length; the squeeze falls on the last one.
    EXPECT_EQ(a->Control()->Width(), fullA);
    EXPECT_LT(b->Control()->Width(), fullB);
    EXPECT_TRUE(b->Control()->HasHiddenItems());
    EXPECT_TRUE(b->Control()->MarkExists()) << "a truncated bar shows the mark";
    // The fourth button, index 3, is one that no longer fits.
    EXPECT_TRUE(win::IsRectEmpty(&b->ItemLinks()->Items(3)->ItemRect())) << "the pushed-out button has no place";
    // Much narrower: both at their minimum, which keeps 11 pixels for the mark.
    form_->SetClientWidth(40);
    Pump();
    // The narrowest layout's width plus the bar's non-client width on a top site.
    const int minB = b->Control()->GetMinWidth(dsTop) + b->BarNCSizeX(dsTop);
    EXPECT_GE(b->Control()->Width(), minB);
    // Wide again: everything is back.
    form_->SetClientWidth(fullA + fullB + 100);
    Pump();
    EXPECT_EQ(a->Control()->Width(), fullA);
    EXPECT_EQ(b->Control()->Width(), fullB);
    EXPECT_FALSE(b->Control()->HasHiddenItems());
}

TEST_F(ToolbarDockTest, AVerticalSiteStandsItsToolbarsUpright)
{
    TdxBar* bar = NewBar("Side", dsLeft, 3);
    TdxBarControl* control = bar->Control();
    ASSERT_TRUE(control);
    EXPECT_TRUE(control->GetVertical());
    // The left site is as wide as its one upright bar.
    EXPECT_EQ(Dock(dsLeft)->Width(), control->Width());
    // Its controls are stacked downwards.
    const win::RECT first = bar->ItemLinks()->Items(0)->ItemRect();
    const win::RECT second = bar->ItemLinks()->Items(1)->ItemRect();
    // The second control starts where the first ends, with no gap.
    EXPECT_EQ(second.top, first.bottom);
}

TEST_F(ToolbarDockTest, ThreeMDIButtonsAndTheDragPointOfAWindowNeverGrabbed)
{
    TdxBar* bar = NewBar("Menu", dsTop, 2);
    TdxBarControl* control = bar->Control();
    ASSERT_TRUE(control);
    // Drawing constants are computed before the MDI widths are read.
    control->CalcDrawingConsts();
    const int cx = win::GetSystemMetrics(win::SM_CXSMSIZE);
    // Each MDI button is 2 pixels narrower than the small caption size metric.
    EXPECT_EQ(control->MDIButtonWidth(), cx - 2);
    // An ordinary bar shows no MDI buttons.
    EXPECT_FALSE(control->MDIButtonsOnBar());
    bar->SetIsMainMenu(true);
    manager_->SetShowCloseButton(true);
    EXPECT_TRUE(control->MDIButtonsOnBar());
    EXPECT_EQ(control->GetMDIWidth(), cx - 2) << "a lone close button";
    EXPECT_TRUE(control->MDIButtonEnabled(mdibClose));
    EXPECT_FALSE(control->MDIButtonEnabled(mdibMinimize));
    // The window was never grabbed: MulDiv's -1 for a zero width is no offset.
    control->SetDragPoint(5, 0, 5, 0);
    // Starting at 99 shows that the call writes zeros rather than leaving the point untouched.
    win::POINT offset { 99, 99 };
    control->GetDragPointOffset(dsNone, offset);
    EXPECT_EQ(offset.x, 0);
    EXPECT_EQ(offset.y, 0);
}

TEST_F(ToolbarDockTest, AFloatingBarWantsItsFrameAndAnyWidthFitsAtLeastItsNarrowestLayout)
{
    TdxBar* bar = NewBar("Float", dsNone, 3);
    TdxBarControl* control = bar->Control();
    ASSERT_TRUE(control);
    EXPECT_EQ(control->DockingStyle(), dsNone);
    win::POINT size {};
    // A height of 100000 that no layout reaches.
    control->GetSizeForHeight(dsNone, 100000, size);
    win::POINT narrow {};
    // A width of 1 leaves only the narrowest layout.
    control->GetSizeForWidth(dsNone, 1, narrow);
    EXPECT_EQ(narrow.x, control->GetMinWidth(dsNone)) << "one control per line";
    EXPECT_EQ(size.x, narrow.x) << "a height never reached ends at the narrowest layout";
}

// The drag, with synthetic input on the virtual clock.
class ToolbarDragTest : public ToolbarDockTest {
protected:
    // Runs `steps` from inside the drag loop, 10 ms of the virtual clock apart: each is a thread
    // timer, which comes after the input queued before it, and moves the clock on to the next.
    void Script(std::vector<std::function<void()>> steps)
    {
        steps_ = std::move(steps);
        next_ = 0;
        // The first timer is due 10 ms from now; Drag moves the clock that far before the loop
        // starts.
        Schedule();
    }
    void Schedule()
    {
        // The callback captures nothing, so it finds the fixture through current_, set in SetUp.
        // It kills its own timer to fire once, runs the next step, sets the timer for the step
        // after, and only then moves the clock 10 ms so that timer is due. When the steps run out
        // no timer is set and the clock stops, so next_ counts how many steps ran.
        win::SetTimer(win::HWND(), 0, 10, [](win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
            win::KillTimer(win::HWND(), id);
            ToolbarDragTest* self = current_;
            if (self->next_ < self->steps_.size()) {
                auto step = self->steps_[self->next_++];
                step();
                self->Schedule();
                win::AdvanceClock(10);
            }
        });
    }
    void Drag(TdxBarControl* control)
    {
        win::AdvanceClock(10);
        // Moving returns when the drag ends; the steps fire as timers inside it.
        manager_->Bars()->Moving(control);
    }
    void SetUp() override
    {
        ToolbarDockTest::SetUp();
        current_ = this;
    }
    // Static because the timer callback has no capture to reach the fixture through.
    static inline ToolbarDragTest* current_ = nullptr;
    std::vector<std::function<void()>> steps_;
    size_t next_ = 0;
};

TEST_F(ToolbarDragTest, AFloatingBarDocksOnlyAfterThePointerRestsAndNotWithCtrl)
{
    TdxBar* bar = NewBar("Float", dsNone, 2);
    bar->SetFloatLeft(200);
    TdxBarControl* control = bar->Control();
    ASSERT_TRUE(control);
    const win::POINT overTop = Dock(dsTop)->ClientToScreen(win::POINT { 100, 5 });
    win::InputMouseMove(win::POINT { 250, 250 });
    win::InputMouseButton(win::MouseButton::Left, true, win::POINT { 250, 250 });
    Pump();
    bool floatingWithCtrl = false;
    bool floatingBeforeWait = false;
    // Seven steps: Ctrl held over the top site, a 1-pixel move without Ctrl, a check, two 10 ms
    // waits, the release, and a backstop.
    Script({
        [&] {
            win::SetAsyncKeyDown(win::VK_CONTROL, true);
            win::InputMouseMove(overTop);
        },
        [&] {
            // Read one step later, after the move made with Ctrl was handled.
            floatingWithCtrl = control->DockingStyle() == dsNone;
            win::SetAsyncKeyDown(win::VK_CONTROL, false);
            win::InputMouseMove(win::POINT { overTop.x + 1, overTop.y });
        },
        [&] { floatingBeforeWait = control->DockingStyle() == dsNone; },
        // WaitForDockingTime (21 ms) passes without a further move.
        [&] { },
        [&] { },
        [&] { win::InputMouseButton(win::MouseButton::Left, false, overTop); },
        [&] { win::ReleaseCapture(); },
    });
    Drag(control);
    // Six of the seven steps ran: the release ended the drag, so the backstop never fired.
    EXPECT_EQ(next_, 6u) << "the release ended the drag";
    EXPECT_TRUE(floatingWithCtrl) << "Ctrl keeps the toolbar floating over a site";
    EXPECT_TRUE(floatingBeforeWait) << "docking waits for WaitForDockingTime";
    ASSERT_TRUE(BarControlExists(control->BarHandle()));
    EXPECT_EQ(control->DockingStyle(), dsTop);
    EXPECT_EQ(bar->DockingStyle(), dsTop);
    EXPECT_FALSE(manager_->Bars()->IsMoving());
    // The docking wait's timer is gone once the drag is over.
    EXPECT_EQ(TdxBars::DockingTimer(), 0u);
}

TEST_F(ToolbarDragTest, EscEndsTheDragWhereTheBarIs)
{
    TdxBar* bar = NewBar("Tools", dsTop, 2);
    TdxBarControl* control = bar->Control();
    ASSERT_TRUE(control);
    // Two pixels inside the bar's top-left corner.
    const win::POINT grip = control->ClientToScreen(win::POINT { 2, 2 });
    win::InputMouseMove(grip);
    Pump();
    const win::POINT far { 300, 300 };
    Script({
        [&] { win::InputMouseMove(far); },
        [&] { win::PostMessage(form_->Handle(), win::WM_KEYDOWN, win::VK_ESCAPE, 0); },
        // Backstop: a drag the input failed to end ends with the capture.
        [&] { win::ReleaseCapture(); },
    });
    Drag(control);
    ASSERT_TRUE(BarControlExists(control->BarHandle()));
    // Two steps ran, the move and the Esc; the backstop did not.
    EXPECT_EQ(next_, 2u) << "Esc ended the drag";
    // The move to 300, 300 had floated the bar; Esc leaves it floating there instead of putting it
    // back on top.
    EXPECT_EQ(control->DockingStyle(), dsNone) << "floated out and left there";
    EXPECT_FALSE(manager_->Bars()->IsMoving());
}

// The form resource.

// A toolbar of the resource with the one button: docked on a side, or in the placed site when no
// side is given.
std::string BarItem(const std::string& name, const std::string& side, const std::string& row)
{
    // The text of one bar in the manager's Bars collection, indented as written out. With an empty
    // side the bar names the Placed site in DockControl and DockedDockControl and gets no
    // DockingStyle; otherwise both docking styles carry the side. Every bar links the one button
    // Open, sits alone on its row and is visible.
    const std::string pad = "        ";
    std::string text = "      item\n" + pad + "Caption = '" + name + "'\n";
    text += side.empty() ? pad + "DockControl = Placed\n" + pad + "DockedDockControl = Placed\n"
                         : pad + "DockedDockingStyle = " + side + "\n";
    text += pad + "DockedLeft = 0\n" + pad + "DockedTop = 0\n";
    if (!side.empty())
        text += pad + "DockingStyle = " + side + "\n";
    text += pad + "FloatLeft = 0\n" + pad + "FloatTop = 0\n" + pad + "FloatClientWidth = 0\n" + pad
        + "FloatClientHeight = 0\n" + pad + "ItemLinks = <\n          item\n            Item = Open\n          end>\n"
        + pad + "Name = '" + name + "'\n" + pad + "OneOnRow = True\n" + pad + "Row = " + row + "\n" + pad
        + "UseOwnFont = False\n" + pad + "Visible = True\n" + pad + "WholeRow = False\n      end";
    // Ends with the item's "end" and no newline; the caller joins items with "\n".
    return text;
}

// Toolbars on every side and one in a placed site; the first top toolbar stands on row0.
std::string FormText(const std::string& row0)
{
    // Placed starts 0 high, aligned to the bottom; the manager lists Top1 on row0, Top2 on row 1,
    // Left, Right, Bottom and InPlaced in that order, so Left is index 2 and InPlaced index 5.
    std::string text = R"(object fmTools: TForm
  Left = 0
  Top = 0
  Width = 640
  Height = 480
  object Placed: TdxBarDockControl
    Left = 0
    Top = 0
    Width = 632
    Height = 0
    Align = dalBottom
    BarManager = Manager
  end
  object Manager: TdxBarManager
    Bars = <
)";
    text += BarItem("Top1", "dsTop", row0) + "\n" + BarItem("Top2", "dsTop", "1") + "\n"
        + BarItem("Left", "dsLeft", "0") + "\n" + BarItem("Right", "dsRight", "0") + "\n"
        + BarItem("Bottom", "dsBottom", "0") + "\n" + BarItem("InPlaced", "", "0") + ">\n";
    // The button Open that every bar links is defined in the manager, after Bars.
    text += R"(    Categories.Strings = (
      'File')
    UseSystemFont = True
    object Open: TdxBarButton
      Caption = 'Open'
      Category = 0
    end
  end
end
)";
    return text;
}

TEST_F(ToolbarDockTest, AFormWithToolbarsOnEverySideLoadsAndLaysOut)
{
    // TCreateNew makes a form without a resource of its own, so the text read next is all it
    // holds.
    auto* form = vcl::Create<vcl::TForm>(nullptr, vcl::TCreateNew {});
    vcl::ReadComponentResText(form, FormText("0"));
    form->Show();
    auto* manager = static_cast<TdxBarManager*>(form->FindComponent("Manager"));
    ASSERT_TRUE(manager);
    TdxBars* bars = manager->Bars();
    // Top1, Top2, Left, Right, Bottom and InPlaced.
    ASSERT_EQ(bars->Count(), 6);
    for (int i = 0; i < bars->Count(); ++i) {
        EXPECT_TRUE(bars->Items(i)->Visible()) << i;
        EXPECT_TRUE(bars->Items(i)->Control()) << i;
        EXPECT_TRUE(bars->Items(i)->CanReset()) << "loaded bars can be reset";
    }
    // Top1 on row 0 and Top2 on row 1.
    EXPECT_EQ(bars->GetDockControl(dsTop)->RowCount(), 2) << "two rows on top";
    // InPlaced's text gives no DockingStyle; it takes dsBottom from Placed's dalBottom.
    EXPECT_EQ(bars->Items(5)->DockingStyle(), dsBottom) << "the placed site's alignment";
    auto* placed = static_cast<TdxBarDockControl*>(form->FindComponent("Placed"));
    EXPECT_EQ(bars->Items(5)->Control()->DockControl(), placed);
    // Placed grew from its stored height of 0 to its bar's height.
    EXPECT_EQ(placed->Height(), bars->Items(5)->Control()->Height()) << "the placed site fits its row";
    // Written and read again, it comes out the same; the places are those the layout gave.
    const std::string written = vcl::WriteComponentResText(form);
    EXPECT_EQ(written.find("object TdxBarControl"), std::string::npos) << "toolbar windows are not streamed";
    auto* again = vcl::Create<vcl::TForm>(nullptr, vcl::TCreateNew {});
    vcl::ReadComponentResText(again, written);
    again->Show();
    // A second round trip writes the same text, so the places the layout gave are stable.
    EXPECT_EQ(vcl::WriteComponentResText(again), written);
    const std::string section = test::ObjectSection(written, "Manager");
    EXPECT_NE(section.find("Name = 'Top2'\n        OneOnRow = True\n        Row = 1"), std::string::npos);
    EXPECT_NE(section.find("DockControl = Placed"), std::string::npos);
    // The searched text is the InPlaced item as it would read with a DockingStyle line before
    // FloatLeft, its link with Visible = True as written out; it must not be there.
    EXPECT_EQ(section.find("DockingStyle = dsBottom\n        FloatLeft = 0\n        FloatTop = 0\n        FloatClientWidth = 0\n        FloatClientHeight = 0\n        ItemLinks = <\n          item\n            Item = Open\n            Visible = True\n          end>\n        Name = 'InPlaced'"), std::string::npos) << "no docking style for a bar in a placed site";
    vcl::Free(again);
    vcl::Free(form);
}

TEST_F(ToolbarDockTest, ResetTakesTheBarAtTheSameIndexOfTheFormResource)
{
    std::string text = FormText("0");
    // The first "TForm" is the form's own class in the header line, so the object becomes a
    // TToolbarResetForm.
    text.replace(text.find("TForm"), 5, "TToolbarResetForm");
    vcl::RegisterClass(TToolbarResetForm::StaticClass());
    // A TToolbarResetForm created from its class reads this text, and a reset looks its bars up in
    // it.
    vcl::RegisterFormResource("TToolbarResetForm", text);
    struct Case {
        const char* name;
        bool fullReset;
        const char* captionAfter;
    };
    // Links always come back; the full reset brings the caption back too (never the name).
    for (const Case c : { Case { "links only", false, "Changed" }, Case { "full", true, "Left" } }) {
        SCOPED_TRACE(c.name);
        // Created from its class, not with TCreateNew, so the registered resource is read.
        auto* form = vcl::Create<TToolbarResetForm>(vcl::Application());
        form->Show();
        auto* manager = static_cast<TdxBarManager*>(form->FindComponent("Manager"));
        ASSERT_TRUE(manager);
        manager->SetUseFullReset(c.fullReset);
        std::vector<std::string> events;
        manager->OnBarBeforeReset = [&](TdxBarManager*, TdxBar* bar) { events.push_back("before " + bar->Name()); };
        manager->OnBarAfterReset = [&](TdxBarManager*, TdxBar* bar) { events.push_back("after " + bar->Name()); };
        // The third bar, renamed: the resource has no bar of its new name, so only its index
        // can find the original.
        TdxBar* third = manager->Bars()->Items(2);
        third->SetName("Renamed");
        third->SetCaption("Changed");
        auto* extra = vcl::Create<TdxBarButton>(form);
        extra->SetName("Extra");
        third->ItemLinks()->Add()->SetItem(extra);
        // A group start on the Open link, which the reset must clear.
        third->ItemLinks()->Items(0)->SetBeginGroup(true);
        ASSERT_EQ(third->ItemLinks()->Count(), 2);

        // The question names the bar; Cancel leaves it as it is.
        std::string asked, title;
        unsigned flags = 0;
        int answer = vcl::IDCANCEL;
        // Message boxes go to this handler, which records text, caption and flags and returns
        // answer.
        vcl::Application()->SetMessageBoxHandler([&](const std::string& t, const std::string& caption, unsigned f) {
            asked = t, title = caption, flags = f;
            return answer;
        });
        third->ResetWithConfirmation();
        EXPECT_EQ(asked, "Are you sure you want to reset the changes made to the 'Changed' toolbar?");
        EXPECT_EQ(title, vcl::Application()->Title());
        EXPECT_EQ(flags, 0x31u) << "OK and Cancel with the warning icon";
        EXPECT_EQ(third->ItemLinks()->Count(), 2);
        EXPECT_TRUE(events.empty());

        answer = vcl::IDOK;
        third->ResetWithConfirmation();
        // Back to the resource's single Open link; Extra is gone.
        ASSERT_EQ(third->ItemLinks()->Count(), 1);
        EXPECT_EQ(third->ItemLinks()->Items(0)->Item()->Name(), "Open");
        EXPECT_FALSE(third->ItemLinks()->Items(0)->BeginGroup());
        // Without a full reset "Changed" stays; the full reset brings back "Left".
        EXPECT_EQ(third->Caption(), std::string(c.captionAfter));
        EXPECT_EQ(third->Name(), "Renamed");
        EXPECT_EQ(third->DockingStyle(), dsLeft);
        EXPECT_TRUE(third->Visible());
        EXPECT_TRUE(third->Control()) << "a reset bar that was shown keeps its window";
        // One before and one after event, each with the bar's current name.
        EXPECT_EQ(events, (std::vector<std::string> { "before Renamed", "after Renamed" }));
        // Top2, at index 1, still has its one link.
        EXPECT_EQ(manager->Bars()->Items(1)->ItemLinks()->Count(), 1) << "other bars untouched";
        // A bar in a placed site is reset as well, and stays in that site.
        TdxBar* placedBar = manager->Bars()->Items(5);
        // Extra, dropped by the third bar's reset, is linked to InPlaced.
        placedBar->ItemLinks()->Add()->SetItem(extra);
        placedBar->Reset();
        EXPECT_EQ(placedBar->ItemLinks()->Count(), 1);
        ASSERT_TRUE(placedBar->Control());
        EXPECT_EQ(placedBar->Control()->DockControl(), static_cast<TdxBarDockControl*>(form->FindComponent("Placed")));
        // Cleared because the handler refers to this pass's locals.
        vcl::Application()->SetMessageBoxHandler(nullptr);
        vcl::Free(form);
    }
    vcl::UnregisterFormResource("TToolbarResetForm");
}

TEST_F(ToolbarDockTest, AHugeStoredRowLoadsAtOnceIntoAFewRows)
{
    auto* form = vcl::Create<vcl::TForm>(nullptr, vcl::TCreateNew {});
    // Top1 stored on row 2000000000, Top2 on row 1.
    vcl::ReadComponentResText(form, FormText("2000000000"));
    auto* manager = static_cast<TdxBarManager*>(form->FindComponent("Manager"));
    ASSERT_TRUE(manager);
    TdxDockControl* top = manager->Bars()->GetDockControl(dsTop);
    // At most one row per bar, whatever row number was stored.
    EXPECT_LE(top->RowCount(), manager->Bars()->Count());
    EXPECT_EQ(top->RowCount(), 2) << "rows no toolbar took are dropped";
    for (int i = 0; i < top->RowCount(); ++i)
        EXPECT_GT(top->Rows(i)->ColCount(), 0);
    vcl::Free(form);
}

} // namespace
