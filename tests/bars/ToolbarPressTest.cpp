// Toolbar entries under the mouse: a pressed button holds the mouse until its release, and the
// menus that buttons and sub items open hang joined to them where the look gives menus shadows.

#include "ToolbarWindowFixture.h"

#include "bars/dxBarItem.h"
#include "bars/dxBarPopupMenu.h"
#include "bars/dxBarSubItem.h"
#include "bars/dxBarSubMenuControl.h"

namespace {

using namespace bars;

// Adds only a helper for locating an entry on screen; the form, manager, bars and input all come
// from the fixture.
class ToolbarPressTest : public ToolbarWindowFixture {
protected:
    // ItemRect is taken in the bar control's client coordinates, so the midpoint is found there
    // and then converted to the screen. For left 10, right 50, top 2 and bottom 24, the client
    // point is (30, 13). Integer division rounds odd sums down.
    static win::POINT CentreOf(TdxBar* bar, int index)
    {
        const win::RECT r = bar->ItemLinks()->Items(index)->ItemRect();
        return bar->Control()->ClientToScreen(win::POINT { (r.left + r.right) / 2, (r.top + r.bottom) / 2 });
    }
};

// Each case presses Connect, moves with the button held along its path, then releases at the last
// point; only a release where the press began runs the click.
TEST_F(ToolbarPressTest, OnlyAReleaseOnThePressedButtonRunsIt)
{
    TdxBar* bar = NewBar("Units", dsTop, { "Connect", "Poll", "Stop" });
    Pump();
    std::vector<std::string> clicked;
    for (int i = 0; i < 3; ++i) {
        TdxBarItem* item = bar->ItemLinks()->Items(i)->Item();
        item->OnClick = [&clicked, item](rtl::TObject*) { clicked.push_back(item->Caption()); };
    }
    // Serves both as the off-bar release point and as the place the pointer is moved to between
    // cases.
    const win::POINT away { 400, 250 };
    struct Case {
        const char* name;
        std::vector<win::POINT> path; // moves with the button held, after the press on Connect
        std::vector<std::string> clicked;
    };
    const Case cases[] = {
        { "released on it", {}, { "Connect" } },
        { "released on another button", { CentreOf(bar, 1) }, {} },
        { "released off the bar", { away }, {} },
        { "dragged over another and back", { CentreOf(bar, 2), CentreOf(bar, 0) }, { "Connect" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicked.clear();
        TdxBarControl* control = bar->Control();
        const win::POINT press = CentreOf(bar, 0);
        MoveTo(press);
        win::InputMouseButton(win::MouseButton::Left, true, press);
        Pump();
        // If the press is not taken, nothing after it in the case means anything, so the test
        // stops here.
        ASSERT_EQ(control->PressedItem(), bar->ItemLinks()->Items(0)->Control());
        EXPECT_TRUE(control->MouseOnPressedItem());
        EXPECT_EQ(win::GetCapture(), control->Handle()) << "the bar holds the mouse";
        win::POINT last = press;
        for (const win::POINT p : c.path) {
            MoveTo(p);
            last = p;
            // The selection stays with the held button; it looks pressed only under the pointer.
            EXPECT_EQ(control->SelectedControl(), bar->ItemLinks()->Items(0)->Control());
            // The points are compared exactly, so this is true only when the pointer is back on
            // the press point, as in the last step of the drag-over case.
            EXPECT_EQ(control->MouseOnPressedItem(), p.x == press.x && p.y == press.y);
        }
        // The release happens where the path ended, or at the press point when the path is empty.
        win::InputMouseButton(win::MouseButton::Left, false, last);
        Pump();
        EXPECT_EQ(clicked, c.clicked);
        // After any release the bar has no pressed entry and gives up the mouse, whether a click
        // ran or not.
        EXPECT_FALSE(control->PressedItem());
        EXPECT_FALSE(win::GetCapture());
        MoveTo(away);
    }
}

// Both looks get the same bar, drop-down and sub item; flat expects each menu joined to its entry,
// standard expects no owner link at all.
TEST_F(ToolbarPressTest, MenusHangJoinedToTheirToolbarEntryWhereMenusCastShadows)
{
    struct Case {
        const char* name;
        TdxBarManagerStyle look;
        bool joined;
    };
    for (const Case& c : { Case { "flat", bmsFlat, true }, Case { "standard", bmsStandard, false } }) {
        SCOPED_TRACE(c.name);
        // TearDown and SetUp run again before the style is set, so each look is tried on bars made
        // after that restart.
        TearDown();
        SetUp();
        manager_->SetStyle(c.look);
        auto* popup = vcl::Create<TdxBarPopupMenu>(form_);
        auto* entry = vcl::Create<TdxBarButton>(form_);
        entry->SetCaption("Poll all units");
        popup->ItemLinks()->Add()->SetItem(entry);
        TdxBar* bar = NewBar("Units", dsTop, { "Connect", "Export" });
        auto* exportButton = static_cast<TdxBarButton*>(bar->ItemLinks()->Items(1)->Item());
        exportButton->SetButtonStyle(bsDropDown);
        exportButton->SetDropDownMenu(popup);
        auto* sub = vcl::Create<TdxBarSubItem>(form_);
        sub->SetCaption("View");
        auto* grid = vcl::Create<TdxBarButton>(form_);
        grid->SetCaption("Grid");
        sub->ItemLinks()->Add()->SetItem(grid);
        bar->SetVisible(false);
        bar->ItemLinks()->Add()->SetItem(sub);
        bar->SetVisible(true);
        Pump();
        TdxBarControl* control = bar->Control();
        ASSERT_TRUE(control);

        // When joined, the menu's recorded owner area equals the entry's screen rectangle, its
        // owner is this bar's control and the joining strip is not empty. Otherwise the owner area
        // is empty and no owner control is set.
        auto check = [&](const char* what, TCustomdxBarControl* window, TdxBarItemControl* owner) {
            SCOPED_TRACE(what);
            const win::RECT bounds = window->OwnerBounds();
            if (c.joined) {
                const win::RECT entryRect = owner->ScreenRect();
                EXPECT_TRUE(win::EqualRect(&bounds, &entryRect));
                EXPECT_TRUE(window->IsLinkedToOwner()) << "the menu starts at the entry's bottom edge";
                EXPECT_EQ(window->GetOwnerControl(), control);
                const win::RECT join = window->GetOwnerLinkBounds(true);
                EXPECT_FALSE(win::IsRectEmpty(&join));
            } else {
                EXPECT_TRUE(win::IsRectEmpty(&bounds));
                EXPECT_EQ(window->GetOwnerControl(), nullptr);
            }
        };
        // The drop-down button's arrow part.
        const win::RECT exportRect = bar->ItemLinks()->Items(1)->ItemRect();
        // The point is 3 pixels in from the right edge of the Export entry, inside its arrow part,
        // at its vertical middle.
        Click(control->ClientToScreen(win::POINT { exportRect.right - 3, (exportRect.top + exportRect.bottom) / 2 }));
        ASSERT_TRUE(popup->SubMenuControl()) << "the arrow opens the drop-down";
        check("drop-down", popup->SubMenuControl(), bar->ItemLinks()->Items(1)->Control());
        // A click at (400, 250), away from the bar, closes the drop-down before the sub item is
        // tried; the ASSERT checks that it did.
        Click(win::POINT { 400, 250 });
        ASSERT_FALSE(popup->SubMenuControl());
        // The sub item's menu.
        Click(CentreOf(bar, 2));
        TdxBarItemControl* subControl = bar->ItemLinks()->Items(2)->Control();
        ASSERT_TRUE(subControl->GetOwnedBarControl()) << "the sub item opens its menu";
        check("sub item", subControl->GetOwnedBarControl(), subControl);
        Click(win::POINT { 400, 250 });
    }
}

// Three clicks on one arrow must open, close and open again. The click that closes the menu must
// not also reopen it, and the arrow never fires the button's OnClick.
TEST_F(ToolbarPressTest, ClickingTheArrowOfAnOpenDropDownClosesItForGood)
{
    manager_->SetStyle(bmsFlat);
    auto* popup = vcl::Create<TdxBarPopupMenu>(form_);
    auto* entry = vcl::Create<TdxBarButton>(form_);
    entry->SetCaption("Poll all units");
    popup->ItemLinks()->Add()->SetItem(entry);
    TdxBar* bar = NewBar("Units", dsTop, { "Connect", "Export" });
    auto* exportButton = static_cast<TdxBarButton*>(bar->ItemLinks()->Items(1)->Item());
    exportButton->SetButtonStyle(bsDropDown);
    exportButton->SetDropDownMenu(popup);
    bar->SetVisible(false);
    bar->SetVisible(true);
    Pump();
    TdxBarControl* control = bar->Control();
    ASSERT_TRUE(control);
    const win::RECT r = bar->ItemLinks()->Items(1)->ItemRect();
    const win::POINT arrow = control->ClientToScreen(win::POINT { r.right - 3, (r.top + r.bottom) / 2 });
    int clicks = 0;
    // The counter catches any click that reaches the button itself rather than its menu.
    exportButton->OnClick = [&clicks](rtl::TObject*) { ++clicks; };
    Click(arrow);
    ASSERT_TRUE(popup->SubMenuControl());
    Click(arrow);
    EXPECT_FALSE(popup->SubMenuControl()) << "the same click does not open it again";
    Click(arrow);
    EXPECT_TRUE(popup->SubMenuControl()) << "the next click opens it";
    EXPECT_EQ(clicks, 0) << "the arrow never runs the button";
    EXPECT_FALSE(win::GetCapture());
    // Closes the menu left open by the third click.
    Click(win::POINT { 400, 250 });
}

// Docked on top, the menu opens under the sub item and OwnerHeight is the entry's height. Docked
// left, it opens to the right of the entry at its top edge and OwnerWidth is the entry's width.
// The other owner size is zero in both cases.
TEST_F(ToolbarPressTest, ASubItemOpensItsMenuBelowItOnALyingBarAndBesideItOnAnUprightOne)
{
    struct Case {
        const char* name;
        TdxBarDockingStyle side;
        bool beside;
    };
    for (const Case& c : { Case { "top", dsTop, false }, Case { "left", dsLeft, true } }) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        TdxBar* bar = NewBar("Units", c.side, { "Connect" });
        auto* sub = vcl::Create<TdxBarSubItem>(form_);
        sub->SetCaption("View");
        auto* grid = vcl::Create<TdxBarButton>(form_);
        grid->SetCaption("Grid");
        sub->ItemLinks()->Add()->SetItem(grid);
        bar->SetVisible(false);
        bar->ItemLinks()->Add()->SetItem(sub);
        bar->SetVisible(true);
        Pump();
        Click(CentreOf(bar, 1));
        TdxBarItemControl* control = bar->ItemLinks()->Items(1)->Control();
        // dynamic_cast gives null when the owned control is not a sub-menu control, and the ASSERT
        // then ends the case.
        auto* menu = dynamic_cast<TdxBarSubMenuControl*>(control->GetOwnedBarControl());
        ASSERT_TRUE(menu);
        const win::RECT entry = control->ScreenRect();
        win::RECT window {};
        // GetWindowRect reports screen coordinates, the same frame as ScreenRect, so the edges
        // compare directly.
        win::GetWindowRect(menu->Handle(), &window);
        if (c.beside) {
            EXPECT_EQ(window.left, entry.right);
            EXPECT_EQ(window.top, entry.top);
            EXPECT_EQ(menu->OwnerWidth(), entry.right - entry.left);
            EXPECT_EQ(menu->OwnerHeight(), 0);
        } else {
            EXPECT_EQ(window.left, entry.left);
            EXPECT_EQ(window.top, entry.bottom);
            EXPECT_EQ(menu->OwnerWidth(), 0);
            EXPECT_EQ(menu->OwnerHeight(), entry.bottom - entry.top);
        }
        // Closes the menu before the next case's TearDown.
        Click(win::POINT { 400, 250 });
    }
}

} // namespace
