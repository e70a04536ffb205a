// Toolbar windows under the mouse as a user drives it, with input queued on the display: the
// floating bar's close button, the drag zone's double click, the MDI buttons of a main menu
// bar, and drags between the sides (an edit field on the bar still works afterwards).

#include "ToolbarWindowFixture.h"

#include "bars/dxBarEdit.h"
#include "bars/dxBarQuickControl.h"
#include "bars/dxBarWinControl.h"
#include "platform/win/DisplayInput.h"

#include "platform/win/Input.h"
#include "platform/base/VirtualKeys.h"
#include "tests/support/golden/Golden.h"

namespace {

using namespace bars;

using ToolbarMouseTest = ToolbarWindowFixture;

TEST_F(ToolbarMouseTest, TheCloseButtonClosesOnlyWhenReleasedOnIt)
{
    // releaseOffset moves the release point away from the button's centre; { 0, 0 } releases on
    // the centre itself.
    struct Case {
        const char* name;
        win::POINT releaseOffset; // from the button's centre
        bool leaveAndComeBack;
        bool closes;
    };
    const Case cases[] = {
        { "released on it", { 0, 0 }, false, true },
        { "released beside it", { -60, 40 }, false, false },
        { "dragged off and back", { 0, 0 }, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh fixture, so the previous case's closed bar and OnBarClose
        // handler do not carry over.
        TearDown();
        SetUp();
        TdxBar* bar = NewFloatingBar(300, 100);
        std::vector<TdxBar*> closed;
        manager_->OnBarClose = [&](TdxBarManager*, TdxBar* b) { closed.push_back(b); };
        TdxBarControl* control = bar->Control();
        ASSERT_TRUE(control);
        const win::RECT button = control->CloseButtonRect();
        const win::POINT centre = control->ClientToScreen(
            win::POINT { (button.left + button.right) / 2, (button.top + button.bottom) / 2 });
        const win::POINT release { centre.x + c.releaseOffset.x, centre.y + c.releaseOffset.y };
        // The pointer is moved onto the button before the press, so the bar sees it over the close
        // button when the button goes down.
        win::InputMouseMove(centre);
        win::InputMouseButton(win::MouseButton::Left, true, centre);
        // The point left behind here is the one the "released beside it" case releases on, so this
        // case shows that coming back onto the button before the release still closes.
        if (c.leaveAndComeBack)
            win::InputMouseMove(win::POINT { centre.x - 60, centre.y + 40 });
        win::InputMouseMove(release);
        win::InputMouseButton(win::MouseButton::Left, false, release);
        Pump();
        Pump();
        EXPECT_EQ(bar->Visible(), !c.closes);
        EXPECT_EQ(closed, c.closes ? std::vector<TdxBar*> { bar } : std::vector<TdxBar*> {});
        EXPECT_FALSE(win::GetCapture());
        if (!c.closes) {
            ASSERT_TRUE(bar->Control());
            // A release away from the button leaves it neither hot nor pressed.
            EXPECT_EQ(bar->Control()->CloseButtonState(), msNone);
        }
    }
}

TEST_F(ToolbarMouseTest, DoubleClickOnTheDragZoneFloatsAndDocksTheBar)
{
    TdxBar* top = NewBar("Tools", dsTop, { "Connect", "Poll" });
    TdxBar* second = NewBar("Registers", dsTop, { "Read", "Write" }, {}, 1);
    Pump();
    // The row count is taken once both docked bars are on the top side, so a newly added row can
    // be checked against it.
    const int rows = Dock(dsTop)->RowCount();
    // Two down/up pairs at one point, sent with no time between them, make a double click.
    auto doubleClick = [](win::POINT p) {
        win::InputMouseMove(p);
        for (int i = 0; i < 2; ++i) {
            win::InputMouseButton(win::MouseButton::Left, true, p);
            win::InputMouseButton(win::MouseButton::Left, false, p);
        }
        Pump();
        Pump();
    };
    // A point of the caption: past the mark, which the manager's default (Enhanced) look puts at
    // the caption's left end and which is a button of its own, not the drag zone.
    auto onCaption = [](TdxBarControl* control) {
        const win::RECT caption = control->CaptionRect();
        // The point is 6 px right of the mark's right edge, or of the caption's left edge when
        // there is no mark, and halfway down the caption.
        const int left = control->MarkExists() ? control->MarkRect().right : caption.left;
        return control->ClientToScreen(win::POINT { left + 6, (caption.top + caption.bottom) / 2 });
    };
    // A floating bar that was never docked lands on a new last row at the top.
    TdxBar* floating = NewFloatingBar(300, 200);
    doubleClick(onCaption(floating->Control()));
    ASSERT_TRUE(floating->Control());
    EXPECT_EQ(floating->Control()->DockingStyle(), dsTop);
    EXPECT_EQ(floating->Control()->DockControl(), Dock(dsTop));
    EXPECT_EQ(floating->Control()->GetRow(), rows) << "a new last row";
    EXPECT_EQ(Dock(dsTop)->RowCount(), rows + 1);
    // The docked bar's frame before its items, just past the grip, floats it.
    TdxBarControl* control = second->Control();
    // x = -1 lies left of the client area, in the bar's non-client frame, which is where the
    // docked bar's grip is.
    doubleClick(control->ClientToScreen(win::POINT { -1, control->ClientHeight() / 2 }));
    ASSERT_TRUE(second->Control());
    EXPECT_EQ(second->Control()->DockingStyle(), dsNone);
    // Back where it was docked.
    doubleClick(onCaption(second->Control()));
    ASSERT_TRUE(second->Control());
    EXPECT_EQ(second->Control()->DockingStyle(), dsTop);
    // The first bar's docking style is checked to show that the second bar going and coming back
    // left it on the top side.
    EXPECT_EQ(top->Control()->DockingStyle(), dsTop);
    EXPECT_FALSE(win::GetCapture());
}

} // namespace

// A main menu bar of an MDI frame whose child is maximised carries the child's three buttons.
class ToolbarMDITest : public ToolbarWindowFixture {
protected:
    void SetUp() override
    {
        ToolbarWindowFixture::SetUp();
        // The form becomes an MDI frame and is shown before the menu bar is built, so the bar is
        // created in an MDI frame.
        form_->SetFormStyle(vcl::fsMDIForm);
        form_->Show();
        menu_ = NewBar("Main Menu", dsTop, { "&File", "&View", "&Help" });
        menu_->SetVisible(false);
        menu_->SetIsMainMenu(true);
        menu_->SetWholeRow(true);
        menu_->SetVisible(true);
        Pump();
    }
    void OpenMaximisedChild()
    {
        // The child is shown first and maximised afterwards. RebuildBar then lays the bar out
        // again so that it takes up the child's buttons.
        child_ = vcl::Create<vcl::TForm>(vcl::Application());
        child_->SetFormStyle(vcl::fsMDIChild);
        child_->SetCaption("Unit 1");
        child_->Show();
        child_->SetWindowState(vcl::wsMaximized);
        Pump();
        menu_->Control()->RebuildBar();
        Pump();
    }
    // RectMDI fills r in the bar's client coordinates, and its centre is turned into a screen
    // point.
    win::POINT ButtonCentre(TdxBarMDIButton button) const
    {
        win::RECT r {};
        menu_->Control()->RectMDI(button, r);
        return menu_->Control()->ClientToScreen(win::POINT { (r.left + r.right) / 2, (r.top + r.bottom) / 2 });
    }
    // The press is made on one button and the release on another, or on the same one. The moves
    // before each lets the bar track the pointer between the two.
    void PressAndRelease(TdxBarMDIButton pressed, TdxBarMDIButton released) const
    {
        const win::POINT down = ButtonCentre(pressed), up = ButtonCentre(released);
        win::InputMouseMove(down);
        win::InputMouseButton(win::MouseButton::Left, true, down);
        win::InputMouseMove(up);
        win::InputMouseButton(win::MouseButton::Left, false, up);
        Pump();
        Pump();
    }
    TdxBar* menu_ = nullptr;
    vcl::TForm* child_ = nullptr;
};

TEST_F(ToolbarMDITest, ABarButtonActsOnlyWhenReleasedOnThePressedOne)
{
    OpenMaximisedChild();
    ASSERT_TRUE(menu_->Control()->RealMDIButtonsOnBar());
    const win::HWND child = child_->Handle();
    // Pressed on Minimize and released on Restore: the child must stay maximised, and the tracking
    // must be over.
    PressAndRelease(mdibMinimize, mdibRestore);
    EXPECT_TRUE(win::IsZoomed(child)) << "released on another button: nothing";
    EXPECT_FALSE(win::GetCapture());
    // MDIButtonTracking is asked of the class rather than of this bar, so no bar may still be
    // tracking an MDI button.
    EXPECT_FALSE(TdxBarControl::MDIButtonTracking());
    PressAndRelease(mdibRestore, mdibRestore);
    EXPECT_FALSE(win::IsZoomed(child)) << "the restore button restores the child";
    // Once the child is restored, the bar carries its buttons no more.
    EXPECT_FALSE(menu_->Control()->RealMDIButtonsOnBar());
}

TEST_F(ToolbarMDITest, TheLoneCloseButtonFiresTheManagersEvent)
{
    // With no MDI child, ShowCloseButton gives the bar its MDI close button alone. RebuildBar lays
    // it out again so the button is there, which the two asserts below check.
    manager_->SetShowCloseButton(true);
    menu_->Control()->RebuildBar();
    Pump();
    int clicks = 0;
    manager_->OnCloseButtonClick = [&](rtl::TObject*) { ++clicks; };
    ASSERT_TRUE(menu_->Control()->MDIButtonsOnBar());
    ASSERT_FALSE(menu_->Control()->RealMDIButtonsOnBar());
    PressAndRelease(mdibClose, mdibClose);
    EXPECT_EQ(clicks, 1);
    // Pressed on it, released beside it.
    const win::POINT on = ButtonCentre(mdibClose);
    win::InputMouseMove(on);
    win::InputMouseButton(win::MouseButton::Left, true, on);
    // The release is 40 px left of where the press was made, off the close button, so the count
    // must stay at 1.
    win::InputMouseMove(win::POINT { on.x - 40, on.y });
    win::InputMouseButton(win::MouseButton::Left, false, win::POINT { on.x - 40, on.y });
    Pump();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(win::GetCapture());
}

// On a menu bar of one line the buttons stand on that line, centred across it like its captions.
TEST_F(ToolbarMDITest, TheButtonsStandOnTheCaptionLine)
{
    OpenMaximisedChild();
    TdxBarControl* bar = menu_->Control();
    ASSERT_TRUE(bar->RealMDIButtonsOnBar());
    // The first item's rect marks the menu's caption line.
    const win::RECT caption = menu_->ItemLinks()->Items(0)->ItemRect();
    for (TdxBarMDIButton button : { mdibMinimize, mdibRestore, mdibClose }) {
        SCOPED_TRACE(button);
        win::RECT r {};
        bar->RectMDI(button, r);
        EXPECT_GE(r.top, caption.top);
        EXPECT_LE(r.bottom, caption.bottom);
        // Comparing top + bottom avoids halving and rounding. For example, a caption of 2..24 (sum
        // 26) and a button of 5..20 (sum 25) differ by 1 and pass; a difference of 1 is half a
        // pixel of the centre.
        EXPECT_LE(std::abs((r.top + r.bottom) - (caption.top + caption.bottom)), 1) << "centred on the line";
    }
}

TEST_F(ToolbarMDITest, PicturesOfTheThreeButtonsWithOneUnderThePointer)
{
    struct Look {
        TdxBarManagerStyle style;
        const char* golden;
    };
    for (const Look look : { Look { bmsStandard, "bars/standard-menu-bar-mdi-buttons" },
             Look { bmsFlat, "bars/flat-menu-bar-mdi-buttons" } }) {
        SCOPED_TRACE(look.golden);
        // The style is set on a fresh fixture before the child opens, so the buttons are laid out
        // and drawn in that style from the start.
        TearDown();
        SetUp();
        manager_->SetStyle(look.style);
        OpenMaximisedChild();
        ASSERT_TRUE(menu_->Control()->RealMDIButtonsOnBar());
        // Resting on Restore makes it the button under the pointer in the picture, while Minimize
        // and Close are drawn normal.
        MoveTo(ButtonCentre(mdibRestore));
        auto shown = ChildPixels(menu_->Control()->Handle());
        ASSERT_TRUE(shown);
        EXPECT_GOLDEN(*shown, look.golden);
    }
}

namespace {

using ToolbarDragSidesTest = ToolbarWindowFixture;

TEST_F(ToolbarDragSidesTest, ADockedBarDraggedOutFloatsAndDocksOnAnotherSideUnlessCtrlIsHeld)
{
    struct Case {
        const char* name;
        bool ctrl;
        TdxBarDockingStyle ends;
    };
    // The Ctrl case expects the bar to end floating over the left side, where it would otherwise
    // dock.
    for (const Case c : { Case { "onto the left side", false, dsLeft }, Case { "with Ctrl held", true, dsNone } }) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        TdxBar* bar = NewBar("Tools", dsTop, { "Connect", "Poll" });
        NewBar("Registers", dsTop, { "Read", "Write" }, {}, 1);
        TdxBar* side = NewBar("Units", dsLeft, { "Unit 1" });
        Pump();
        TdxBarControl* control = bar->Control();
        ASSERT_TRUE(control);
        // The grip lies left of the docked bar's client area, at x = -1.
        const win::POINT grip = control->ClientToScreen(win::POINT { -1, 4 });
        // Below the bar already on the left side.
        const win::POINT overLeft = side->Control()->ClientToScreen(
            win::POINT { side->Control()->ClientWidth() / 2, side->Control()->ClientHeight() + 20 });
        win::InputMouseMove(grip);
        win::InputMouseButton(win::MouseButton::Left, true, grip);
        bool floatedOut = false;
        bool stillMoving = false;
        // The steps run in turn while the drag loop waits. The empty steps only let time pass with
        // the pointer still, so docking can happen.
        Script({
            [&] { win::InputMouseMove(win::POINT { 300, 250 }); },
            [&] {
                // Checked after the first move: the bar should already be floating while the drag
                // goes on.
                floatedOut = control->DockingStyle() == dsNone;
                // Ctrl is set in the asynchronous key state, where the drag loop can read it; it
                // is cleared again after the pump so later cases see it up.
                win::SetAsyncKeyDown(win::VK_CONTROL, c.ctrl);
                win::InputMouseMove(overLeft);
            },
            [&] { win::InputMouseMove(win::POINT { overLeft.x, overLeft.y + 1 }); },
            // The pointer rests longer than WaitForDockingTime.
            [&] { },
            [&] { },
            [&] { },
            [&] { win::InputMouseButton(win::MouseButton::Left, false, overLeft); },
            // Backstop: a drag the release failed to end ends with the capture.
            [&] {
                // Whether the drag was still running is taken before the forced ReleaseCapture, so
                // the backstop cannot hide a release that failed to end it.
                stillMoving = manager_->Bars()->IsMoving();
                win::ReleaseCapture();
            },
        });
        // The first step is due when the drag loop waits for input.
        win::AdvanceClock(10);
        Pump();
        win::SetAsyncKeyDown(win::VK_CONTROL, false);
        EXPECT_FALSE(stillMoving) << "the release ended the drag";
        EXPECT_TRUE(floatedOut) << "off its site the bar floats";
        // The bar's control is looked up again through its handle, which shows the bar survived
        // the drag.
        ASSERT_TRUE(BarControlExists(control->BarHandle()));
        EXPECT_EQ(control->DockingStyle(), c.ends);
        EXPECT_EQ(bar->DockingStyle(), c.ends);
        EXPECT_FALSE(manager_->Bars()->IsMoving());
        EXPECT_FALSE(win::GetCapture());
    }
}

// Every window there is, top-level or child.
int LiveWindows()
{
    int count = 0;
    // The callback counts each window it is given through the int that the LPARAM points to.
    // Returning 1 keeps the enumeration going.
    win::EnumChildWindows(
        win::HWND(),
        [](win::HWND, win::LPARAM counter) {
            ++*reinterpret_cast<int*>(counter);
            return win::BOOL(1);
        },
        reinterpret_cast<win::LPARAM>(&count));
    return count;
}

TEST_F(ToolbarDragSidesTest, ADraggedBarSwitchesBetweenItsTwoWindowsAndKeepsTheOneInUseAtTheEnd)
{
    // What the bar looks like at a moment of the drag.
    struct Seen {
        TdxBarDockingStyle style = dsNone;
        win::HWND current, docked, floating, capture;
        bool routed = false;       // the window in use reaches the bar, the kept one does not
        bool answersMouse = false; // its drag zone hit-tests as the bar's drag zone
        bool painted = false;      // drawn, nothing left to paint
        vcl::TCursor cursor = vcl::crDefault;
    };
    // Takes a snapshot of the bar. kept is the one of its two windows not in use.
    auto look = [this](TdxBarControl* control, win::POINT dragZone) {
        Seen seen;
        seen.style = control->DockingStyle();
        seen.current = control->WindowHandle();
        seen.docked = control->DockedWindow();
        seen.floating = control->FloatingWindow();
        seen.capture = win::GetCapture();
        seen.cursor = control->Cursor();
        const win::HWND kept = seen.current == seen.docked ? seen.floating : seen.docked;
        // routed holds when the window in use maps back to this control and the kept window exists
        // but maps to no control.
        seen.routed = vcl::TWinControl::FindControl(seen.current) == control && kept
            && !vcl::TWinControl::FindControl(kept);
        // answersMouse holds when the window takes the drag-zone point as client area and the
        // bar's own HitTest then reports it as caption.
        seen.answersMouse = win::SendMessage(seen.current, win::WM_NCHITTEST, 0,
                                win::MAKELPARAM(dragZone.x, dragZone.y)) == win::HTCLIENT
            && control->HitTest() == win::HTCAPTION;
        // A docked bar's pixels are read as a child of the form; a floating bar's pixels are read
        // from its own window on the display.
        std::optional<gdi::Surface> pixels;
        if (seen.style != dsNone)
            pixels = ChildPixels(seen.current);
        else if (auto whole = display_->WindowPixels(seen.current))
            pixels = std::move(*whole);
        bool uniform = true;
        for (int y = 0; pixels && y < pixels->Height(); ++y)
            for (int x = 0; x < pixels->Width(); ++x)
                uniform = uniform && pixels->At(x, y) == pixels->At(0, 0);
        // painted needs pixels that are not all one colour and an empty update region. A window
        // that is blank or still waiting for paint fails.
        seen.painted = pixels && !uniform && !win::GetUpdateRect(seen.current, nullptr, 0);
        return seen;
    };
    // A point of the drag zone: the docked bar's grip, the floating bar's caption past the mark.
    auto dragZone = [](TdxBarControl* control) {
        if (control->DockingStyle() != dsNone)
            return control->ClientToScreen(control->GetVertical() ? win::POINT { 4, -1 } : win::POINT { -1, 4 });
        const win::RECT caption = control->CaptionRect();
        const int left = control->MarkExists() ? control->MarkRect().right : caption.left;
        return control->ClientToScreen(win::POINT { left + 6, (caption.top + caption.bottom) / 2 });
    };
    enum class Ending { Release, Esc };
    struct Case {
        const char* name;
        TdxBarDockingStyle start;
        TdxBarDockingStyle between; // the other style, reached first
        Ending ending;
        TdxBarDockingStyle ends;
    };
    for (const Case c : {
             Case { "docked, floated and docked again", dsTop, dsNone, Ending::Release, dsTop },
             Case { "docked at the top, floated and docked on the left", dsTop, dsNone, Ending::Release, dsLeft },
             Case { "floating, docked at the top and floated again", dsNone, dsTop, Ending::Release, dsNone },
             Case { "docked, floated and left there with Esc", dsTop, dsNone, Ending::Esc, dsNone },
         }) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        TdxBar* bar = c.start == dsNone ? NewFloatingBar(300, 200) : NewBar("Tools", dsTop, { "Connect", "Poll" });
        Pump();
        TdxBarControl* control = bar->Control();
        ASSERT_TRUE(control);
        const win::HWND first = control->Handle();
        // Counting windows here lets the end check show that the drag left no extra window behind.
        const int windowsBefore = LiveWindows();
        const size_t shownByDisplay = display_->StackingOrder().size();
        const win::POINT press = dragZone(control);
        // Away from every side, and over the top side near the form's top edge.
        const win::POINT away { 300, 260 };
        const win::POINT overTop = Dock(dsTop)->ClientToScreen(win::POINT { 280, 2 });
        const win::POINT overLeft = Dock(dsLeft)->ClientToScreen(win::POINT { 2, 120 });
        // other is the point where the bar takes on its between style. For example, a bar that
        // starts floating (between dsTop) is dragged over the top side.
        const win::POINT other = c.between == dsNone ? away : overTop;
        // back picks the end point from the end style. For example, the dsLeft case ends over the
        // left side, 2 px in from its edge.
        const win::POINT back = c.ends == dsNone ? away : c.ends == dsLeft ? overLeft : overTop;
        win::InputMouseMove(press);
        win::InputMouseButton(win::MouseButton::Left, true, press);
        Seen atStart, between, returned;
        bool stillMoving = false;
        std::vector<std::function<void()>> steps {
            [&] {
                atStart = look(control, dragZone(control));
                win::InputMouseMove(other);
            },
            [&] { win::InputMouseMove(win::POINT { other.x + 1, other.y }); },
            // The pointer rests longer than WaitForDockingTime.
            [&] { },
            [&] { },
            [&] { },
            [&] { between = look(control, dragZone(control)); },
        };
        if (c.ending == Ending::Esc) {
            // Only Esc's down is scripted; its up is sent after the drag, so it arrives when the
            // loop has ended.
            steps.push_back([&] { win::InputKey(win::VK_ESCAPE, true); });
        } else {
            steps.push_back([&] { win::InputMouseMove(back); });
            steps.push_back([&] { win::InputMouseMove(win::POINT { back.x + 1, back.y }); });
            steps.push_back([&] { });
            steps.push_back([&] { });
            steps.push_back([&] { });
            steps.push_back([&] {
                returned = look(control, dragZone(control));
                win::InputMouseButton(win::MouseButton::Left, false, win::POINT { back.x + 1, back.y });
            });
        }
        // Backstop: a drag the release failed to end ends with the capture.
        steps.push_back([&] {
            stillMoving = manager_->Bars()->IsMoving();
            win::ReleaseCapture();
        });
        Script(steps);
        win::AdvanceClock(10);
        Pump();
        if (c.ending == Ending::Esc)
            win::InputKey(win::VK_ESCAPE, false);
        Pump();

        EXPECT_FALSE(stillMoving) << "the drag ended by itself";
        // From the start one window per style, the one the bar had among them.
        EXPECT_EQ(atStart.style, c.start);
        EXPECT_EQ(atStart.current, first);
        EXPECT_TRUE(atStart.docked && atStart.floating && atStart.docked != atStart.floating);
        // The first window is the floating window when the bar started floating and the docked one
        // otherwise.
        EXPECT_EQ(c.start == dsNone ? atStart.floating : atStart.docked, first);
        EXPECT_TRUE(atStart.capture);
        EXPECT_EQ(atStart.cursor, vcl::crSizeAll);
        // In the other style the bar is in its other window, and works there.
        EXPECT_EQ(between.style, c.between);
        EXPECT_EQ(between.current, c.between == dsNone ? atStart.floating : atStart.docked);
        EXPECT_EQ(between.docked, atStart.docked);
        EXPECT_EQ(between.floating, atStart.floating);
        EXPECT_TRUE(between.routed);
        EXPECT_TRUE(between.answersMouse);
        EXPECT_TRUE(between.painted);
        EXPECT_EQ(between.capture, atStart.capture) << "the drag went on without a new press";
        if (c.ending == Ending::Release) {
            EXPECT_EQ(returned.style, c.ends);
            EXPECT_EQ(returned.current, first) << "back in the window it started in";
            EXPECT_TRUE(returned.routed);
            EXPECT_TRUE(returned.answersMouse);
            EXPECT_TRUE(returned.painted);
            EXPECT_EQ(returned.capture, atStart.capture);
        }
        // At the end only the window in use is left.
        ASSERT_TRUE(BarControlExists(control->BarHandle()));
        EXPECT_EQ(control->DockingStyle(), c.ends);
        EXPECT_EQ(bar->DockingStyle(), c.ends);
        // The window kept is the one that matches the end style, and the other must be destroyed.
        const win::HWND kept = c.ends == dsNone ? atStart.floating : atStart.docked;
        const win::HWND gone = c.ends == dsNone ? atStart.docked : atStart.floating;
        EXPECT_EQ(control->WindowHandle(), kept);
        EXPECT_FALSE(win::IsWindow(gone));
        // Once the drag is over, neither of the pair's window fields refers to a window any
        // longer.
        EXPECT_FALSE(control->DockedWindow());
        EXPECT_FALSE(control->FloatingWindow());
        EXPECT_EQ(LiveWindows(), windowsBefore);
        // A floating window is a window of the display's; a docked one is part of the form's.
        if ((c.ends == dsNone) == (c.start == dsNone)) {
            EXPECT_EQ(display_->StackingOrder().size(), shownByDisplay);
        }
        EXPECT_FALSE(manager_->Bars()->IsMoving());
        EXPECT_FALSE(win::GetCapture());
        EXPECT_TRUE(win::IsWindowVisible(control->WindowHandle()));
        EXPECT_EQ(control->Cursor(), vcl::crDefault);
    }
}

// The see-through level of a window: 255 when it is not layered.
int Alpha(win::HWND window)
{
    // A null window or one without the layered style counts as opaque, 255. If reading the layer's
    // attributes fails, the result is -1, so that case is not mistaken for a real alpha.
    if (!window || !(win::GetWindowLong(window, win::GWL_EXSTYLE) & win::WS_EX_LAYERED))
        return 255;
    win::BYTE alpha = 0;
    win::DWORD flags = 0;
    return win::GetLayeredWindowAttributes(window, nullptr, &alpha, &flags) ? alpha : -1;
}

TEST_F(ToolbarDragSidesTest, AFloatingWindowIsSeeThroughByTheBarsAlphaBlendValueAlsoWhileDockedInADrag)
{
    TdxBar* floating = NewFloatingBar(300, 200);
    // The alpha value is set while the bar is hidden, and the bar is shown only afterwards.
    floating->SetVisible(false);
    floating->SetAlphaBlendValue(200);
    floating->SetVisible(true);
    TdxBar* docked = NewBar("Tools", dsTop, { "Connect", "Poll" });
    // This bar's value is set while it is docked and shown, and must not make its docked window
    // see-through.
    docked->SetAlphaBlendValue(180);
    Pump();
    EXPECT_EQ(Alpha(floating->Control()->Handle()), 200) << "shown floating";
    EXPECT_EQ(Alpha(docked->Control()->Handle()), 255) << "docked windows are never see-through";
    TdxBarControl* control = docked->Control();
    const win::POINT grip = control->ClientToScreen(win::POINT { -1, 4 });
    win::InputMouseMove(grip);
    win::InputMouseButton(win::MouseButton::Left, true, grip);
    int keptWhileDocked = 0, inUseWhileDocked = 0, floatingInDrag = 0;
    Script({
        [&] {
            // In the first step the bar is still docked. Its kept floating window must already
            // carry 180, while the docked window in use stays at 255.
            keptWhileDocked = Alpha(control->FloatingWindow());
            inUseWhileDocked = Alpha(control->WindowHandle());
            win::InputMouseMove(win::POINT { 300, 260 });
        },
        [&] {
            // After the move off the dock, the bar is in its floating window, which shows the
            // value.
            floatingInDrag = Alpha(control->WindowHandle());
            win::InputMouseButton(win::MouseButton::Left, false, win::POINT { 300, 260 });
        },
        [&] { win::ReleaseCapture(); },
    });
    win::AdvanceClock(10);
    Pump();
    EXPECT_EQ(keptWhileDocked, 180);
    EXPECT_EQ(inUseWhileDocked, 255);
    EXPECT_EQ(floatingInDrag, 180);
    ASSERT_EQ(control->DockingStyle(), dsNone);
    EXPECT_EQ(Alpha(control->WindowHandle()), 180) << "left floating";
}

TEST_F(ToolbarDragSidesTest, ABarHiddenWhileItIsDraggedTakesBothItsWindowsWithIt)
{
    for (const TdxBarDockingStyle start : { dsTop, dsNone }) {
        SCOPED_TRACE(start == dsTop ? "docked" : "floating");
        TearDown();
        SetUp();
        const int windowsWithoutBar = LiveWindows();
        TdxBar* bar = start == dsNone ? NewFloatingBar(300, 200) : NewBar("Tools", dsTop, { "Connect", "Poll" });
        Pump();
        TdxBarControl* control = bar->Control();
        ASSERT_TRUE(control);
        // A floating bar is pressed on its caption, 30 px in from the right end and 4 px below the
        // top. A docked bar is pressed on its grip.
        const win::POINT press = start == dsNone
            ? control->ClientToScreen(win::POINT { control->CaptionRect().right - 30, control->CaptionRect().top + 4 })
            : control->ClientToScreen(win::POINT { -1, 4 });
        win::InputMouseMove(press);
        win::InputMouseButton(win::MouseButton::Left, true, press);
        win::HWND docked, floating;
        Script({
            [&] { win::InputMouseMove(win::POINT { 320, 270 }); },
            [&] {
                // Both windows are recorded while the drag has them, and then the bar is hidden
                // mid-drag.
                docked = control->DockedWindow();
                floating = control->FloatingWindow();
                bar->SetVisible(false);
            },
            [&] { win::ReleaseCapture(); },
        });
        win::AdvanceClock(10);
        Pump();
        // The button's up comes only after the drag has been ended by the capture release, and it
        // must find no bar to act on.
        win::InputMouseButton(win::MouseButton::Left, false, win::POINT { 320, 270 });
        Pump();
        // Windows the toolbar released are freed before counting, so the count shows only what the
        // bar left behind.
        FreeReleasedToolbarWindows();
        EXPECT_TRUE(docked && floating);
        EXPECT_FALSE(win::IsWindow(docked));
        EXPECT_FALSE(win::IsWindow(floating));
        EXPECT_EQ(LiveWindows(), windowsWithoutBar);
        EXPECT_FALSE(manager_->Bars()->IsMoving());
    }
}

TEST_F(ToolbarDragSidesTest, AnEditBeingTypedInKeepsItsTextThroughADragOffTheDockAndBack)
{
    // Leaving the field keeps what was typed.
    manager_->SetAlwaysSaveText(true);
    // The bar is hidden while the edit item is added and shown once the item is in place.
    TdxBar* bar = NewBar("Link", dsTop, {});
    bar->SetVisible(false);
    auto* edit = vcl::Create<TdxBarEdit>(form_);
    edit->SetCaption("Port");
    edit->SetWidth(90);
    edit->SetText("COM1");
    bar->ItemLinks()->Add()->SetItem(edit);
    bar->SetVisible(true);
    Pump();
    TdxBarControl* control = bar->Control();
    ASSERT_TRUE(control);
    TdxBarItemControl* field = bar->ItemLinks()->Items(0)->Control();
    ASSERT_TRUE(field);
    const win::RECT r = field->ItemRect();
    // The click lands 8 px in from the field's right edge and halfway down it.
    Click(control->ClientToScreen(win::POINT { r.right - 8, (r.top + r.bottom) / 2 }));
    for (const char c : std::string("7")) {
        win::InputKeyWithChar(c, true, static_cast<unsigned char>(c));
        win::InputKeyWithChar(c, false, static_cast<unsigned char>(c));
    }
    // The application's queue is processed as well as the display's, so the typed key reaches the
    // edit.
    vcl::Application()->ProcessMessages();
    Pump();
    const std::string typed = edit->GetCurText();
    // The drag is meaningful only if the current text differs from the stored text.
    ASSERT_NE(typed, "COM1") << "the key reached the edit";
    const win::POINT grip = control->ClientToScreen(win::POINT { -1, 4 });
    // Back over the middle of the top side.
    const win::POINT back { 280, grip.y };
    win::InputMouseMove(grip);
    win::InputMouseButton(win::MouseButton::Left, true, grip);
    bool floatedOut = false;
    bool fieldWindowDuringDrag = true;
    Script({
        [&] { win::InputMouseMove(win::POINT { 300, 250 }); },
        [&] {
            floatedOut = bar->Control() && bar->Control()->DockingStyle() == dsNone;
            auto* during = dynamic_cast<TdxBarWinControl*>(bar->ItemLinks()->Items(0)->Control());
            // The flag stays true if the item control is not a TdxBarWinControl or still has a
            // window. The test expects a window control without a window.
            fieldWindowDuringDrag = !during || during->Handle();
            win::InputMouseMove(back);
        },
        [&] { win::InputMouseMove(win::POINT { back.x + 1, back.y }); },
        [&] { },
        [&] { },
        [&] { },
        [&] { win::InputMouseButton(win::MouseButton::Left, false, win::POINT { back.x + 1, back.y }); },
        [&] { win::ReleaseCapture(); },
    });
    win::AdvanceClock(10);
    Pump();
    EXPECT_TRUE(floatedOut);
    EXPECT_FALSE(fieldWindowDuringDrag) << "the field has no window of its own while the bar is dragged";
    EXPECT_EQ(bar->DockingStyle(), dsTop);
    EXPECT_EQ(edit->Text(), typed) << "the typed text was kept when the field's window went";
    EXPECT_EQ(edit->GetCurText(), typed);
    // The field is typed into again in its new window.
    TdxBarItemControl* again = bar->ItemLinks()->Items(0)->Control();
    ASSERT_TRUE(again && bar->Control());
    const win::RECT moved = again->ItemRect();
    // The field's rect is read again because the bar is in a new window, and the click is aimed in
    // the same way as the first one.
    Click(bar->Control()->ClientToScreen(win::POINT { moved.right - 8, (moved.top + moved.bottom) / 2 }));
    win::InputKeyWithChar('9', true, '9');
    win::InputKeyWithChar('9', false, '9');
    vcl::Application()->ProcessMessages();
    Pump();
    // The new key must reach the field in its new window, and its text is expected to be "9"
    // alone.
    EXPECT_EQ(edit->GetCurText(), "9");
}

} // namespace

namespace {

using ToolbarRestoringTest = ToolbarWindowFixture;

TEST_F(ToolbarRestoringTest, AToolbarWhoseSiteLosesItsWindowComesBackWithTheSitesNewWindow)
{
    // A placed dock site on the form, aligned to the top, stands in for the top side.
    auto* site = vcl::Create<TdxBarDockControl>(form_);
    site->SetParent(form_);
    site->SetBarManager(manager_);
    site->SetDockAlign(dalTop);
    TdxBar* bar = NewBar("Tools", dsTop, { "Connect", "Poll" });
    // The dock control is changed while the bar is hidden, and the bar is shown once it is moved.
    bar->SetVisible(false);
    bar->SetDockControl(site);
    bar->SetVisible(true);
    Pump();
    ASSERT_TRUE(bar->Control());
    ASSERT_EQ(bar->Control()->DockControl(), site);
    std::vector<bool> shown;
    // Only this bar's visibility changes are recorded, in order.
    manager_->OnBarVisibleChange = [&](TdxBarManager*, TdxBar* b) {
        if (b == bar)
            shown.push_back(b->Visible());
    };
    // The site's window is destroyed by the window system, its toolbar's window with it: the
    // toolbar hides its bar from inside its window's own destruction and keeps it for
    // restoring; the site's new window shows it again.
    win::DestroyWindow(site->Handle());
    Pump();
    EXPECT_FALSE(bar->Visible());
    // The hidden bar waits on the manager's restoring list until its site has a window again.
    EXPECT_EQ(manager_->RestoringListBarCount(), 1);
    // The site gets a new window, which must bring the bar back and empty the restoring list.
    site->HandleNeeded();
    Pump();
    EXPECT_EQ(shown, (std::vector<bool> { false, true }));
    EXPECT_TRUE(bar->Visible());
    ASSERT_TRUE(bar->Control());
    EXPECT_EQ(bar->Control()->DockControl(), site);
    EXPECT_TRUE(win::IsWindowVisible(bar->Control()->Handle()));
    EXPECT_EQ(manager_->RestoringListBarCount(), 0);
}

} // namespace

namespace {

using DockSiteInputTest = ToolbarWindowFixture;

TEST_F(DockSiteInputTest, ADoubleClickOnADockSiteStartsCustomizing)
{
    NewBar("Tools", dsTop, { "Connect", "Poll" });
    Pump();
    TdxDockControl* top = Dock(dsTop);
    // The site's own area, right of its toolbar.
    const win::POINT p = top->ClientToScreen(win::POINT { top->ClientWidth() - 10, top->ClientHeight() / 2 });
    auto doubleClick = [&] {
        win::InputMouseMove(p);
        for (int i = 0; i < 2; ++i) {
            win::InputMouseButton(win::MouseButton::Left, true, p);
            win::InputMouseButton(win::MouseButton::Left, false, p);
        }
        Pump();
    };
    manager_->SetCanCustomize(false);
    doubleClick();
    EXPECT_FALSE(manager_->GetIsCustomizing()) << "not where customizing is not allowed";
    manager_->SetCanCustomize(true);
    doubleClick();
    EXPECT_TRUE(manager_->GetIsCustomizing());
    // Customizing is ended so it does not carry on past the test.
    manager_->Customizing(false);
}

// A dock site that changes its size closes a menu chain hanging from a toolbar of its family; the
// quick customizing window, and a chain from a placed site when a side site changes, stay open.
TEST_F(DockSiteInputTest, ASiteThatChangesSizeClosesTheChainsOfItsFamilyOnly)
{
    auto* placed = vcl::Create<TdxBarDockControl>(form_);
    placed->SetParent(form_);
    placed->SetBarManager(manager_);
    // A placed site at the bottom is what the growPlaced cases make grow.
    placed->SetDockAlign(dalBottom);
    TdxBar* onTop
        = NewBar("Tools", dsTop, { "Connect", "Poll all units", "Stop polling", "Reset counters", "Export" });
    TdxBar* onPlaced = NewBar("Units", dsTop, { "Read", "Write" });
    onPlaced->SetVisible(false);
    onPlaced->SetDockControl(placed);
    onPlaced->SetVisible(true);
    Pump();
    ASSERT_EQ(onPlaced->Control()->DockControl(), placed);
    struct Case {
        const char* name;
        TdxBar* root;
        bool quick;
        bool growPlaced;
        bool closes;
    };
    const Case cases[] = {
        { "a side site, a chain from its toolbar", onTop, false, false, true },
        { "a side site, the quick customizing window", onTop, true, false, false },
        { "a side site, a chain from a placed site", onPlaced, false, false, false },
        { "a placed site, a chain from a side site", onTop, false, true, true },
        { "a placed site, a chain from a placed site", onPlaced, false, true, true },
    };
    // The counter gives each new row bar its own caption across the cases.
    int added = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A narrow form cuts the top toolbar, so that its mark opens the quick window.
        form_->SetBounds(0, 0, c.quick ? 200 : 560, 330);
        Pump();
        TdxBarControl* root = c.root->Control();
        ASSERT_TRUE(root);
        if (c.quick) {
            const win::RECT mark = root->MarkScreenRect();
            Click(win::POINT { (mark.left + mark.right) / 2, (mark.top + mark.bottom) / 2 });
            TdxBarQuickControl* quick = root->QuickControl();
            ASSERT_TRUE(quick);
            // Its "Add or Remove Buttons" menu open: a chain rooted in the quick window.
            const win::RECT& r = quick->ItemLinks()->Items(quick->ItemLinks()->Count() - 1)->ItemRect();
            Click(quick->ClientToScreen(win::POINT { (r.left + r.right) / 2, (r.top + r.bottom) / 2 }));
            ASSERT_TRUE(ActiveBarControl());
            ASSERT_EQ(ActiveBarControl()->RootBar(), quick);
        } else {
            // Giving the root bar focus makes it the active bar control, which stands for an open
            // chain rooted there.
            root->BarGetFocus(nullptr);
            ASSERT_EQ(ActiveBarControl(), root);
        }
        // A new row makes the site grow.
        const int topBefore = Dock(dsTop)->Height(), placedBefore = placed->Height();
        TdxBar* grown = manager_->Bars()->Add();
        grown->SetCaption("Row " + std::to_string(++added));
        // The new bar takes an existing item and is on a row of its own, row 5, so showing it adds
        // a row that makes its site taller.
        grown->ItemLinks()->Add()->SetItem(onPlaced->ItemLinks()->Items(0)->Item());
        grown->SetOneOnRow(true);
        grown->SetRow(5);
        if (c.growPlaced)
            grown->SetDockControl(placed);
        else
            grown->SetDockingStyle(dsTop);
        grown->SetVisible(true);
        // The case counts only if the site it names really grew.
        ASSERT_GT(c.growPlaced ? placed->Height() - placedBefore : Dock(dsTop)->Height() - topBefore, 0);
        EXPECT_EQ(ActiveBarControl() == nullptr, c.closes);
        // Any chain still open is closed, as is the quick window, so the next case starts with
        // none.
        if (ActiveBarControl())
            ActiveBarControl()->HideAll();
        CloseQuickControl();
        // The new bar is hidden again so the next case's bar is what makes its site grow.
        grown->SetVisible(false);
        Pump();
    }
}

} // namespace
