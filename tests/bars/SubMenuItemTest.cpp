/*
 * Tests a sub-menu item added as the fourth row of the fixture's popup menu. The tests cover when
 * its child menu opens, where it is placed, how it closes again, which of the item's events fire,
 * and which items it may not hold. SetUp gives the item two inner buttons that record 10 and 11
 * into clicks_, plus counters for the item's popup, close-up and click events. Each test opens the
 * top menu with Show, then moves the virtual clock and the input through Wait, Hover and Press,
 * each of which drains the queue before the next assertion. Child looks the child menu up afresh
 * on every call, so it reads null once that menu is gone.
 */
#include "tests/bars/PopupMenuFixture.h"

#include "bars/dxBarSubItem.h"
#include "bars/dxBarSubItemControl.h"
#include "platform/base/Clock.h"
#include "platform/base/Rects.h"

#include <gtest/gtest.h>

namespace {

using namespace bars;

// The command menu with a fourth entry, a sub-menu item "More" holding two buttons. The menu is
// shown in drop-down mode, so Popup returns at once and the test pumps the queue itself while it
// moves the virtual clock.
class SubMenuItemTest : public bars::testing::PopupMenuFixture {
protected:
    void SetUp() override
    {
        // The fixture's SetUp runs before anything here uses form_ or menu_.
        PopupMenuFixture::SetUp();
        // From here on the hover and close delays pass only when Wait advances the clock, so each
        // test decides to the millisecond when a timer may fire.
        win::UseVirtualClock(1000);
        more_ = vcl::Create<TdxBarSubItem>(form_);
        more_->SetCaption("&More");
        more_->OnPopup = [this](rtl::TObject*) { ++subPopups_; };
        more_->OnCloseUp = [this](rtl::TObject*) { ++subCloseUps_; };
        more_->OnClick = [this](rtl::TObject*) { ++subClicks_; };
        // Appended after the fixture's entries, so Entry(3), Items(3) and End all reach this row.
        menu_->ItemLinks()->Add()->SetItem(more_);
        const char* captions[] = { "&Export", "&Print" };
        for (int i = 0; i < 2; ++i) {
            inner_[i] = vcl::Create<TdxBarButton>(form_);
            inner_[i]->SetCaption(captions[i]);
            // i is captured by value, so Export records 10 and Print records 11, values a test can
            // tell apart from other entries' clicks.
            inner_[i]->OnClick = [this, i](rtl::TObject*) { clicks_.push_back(10 + i); };
            more_->ItemLinks()->Add()->SetItem(inner_[i]);
        }
    }
    void TearDown() override
    {
        PopupMenuFixture::TearDown();
        // The real clock comes back only after the fixture has torn down.
        win::UseRealClock();
    }

    void Show()
    {
        menu_->SetDropDownMode(true);
        menu_->Popup(10, 10);
        // In a void helper ASSERT_TRUE only returns from Show, so the test itself goes on with a
        // null top_ and fails at its own next check.
        top_ = menu_->SubMenuControl();
        ASSERT_TRUE(top_);
    }
    TdxBarSubMenuControl* Child() const
    {
        // The dynamic_cast yields null when the item's links have no bar control or it is not a
        // sub-menu window, so tests read this as "the child is open".
        return dynamic_cast<TdxBarSubMenuControl*>(more_->ItemLinks()->BarControl());
    }
    TdxBarItemControl* MoreControl() const { return menu_->ItemLinks()->Items(3)->Control(); }
    void Hover(int entry)
    {
        // No time passes here; the drain only lets the move be handled, so any hover delay starts
        // at this clock value.
        win::InputMouseMove(Entry(entry));
        Drain();
    }
    static void Wait(int ms)
    {
        // Timers due at the new clock value fire in the drain. For example,
        // Wait(dxBarWaitForSubMenuTime - 1) followed by Wait(1) lands exactly on the delay.
        win::AdvanceClock(static_cast<uint64_t>(ms));
        Drain();
    }
    static void Press(int vk)
    {
        Key(vk);
        Drain();
    }

    TdxBarSubItem* more_ = nullptr;
    TdxBarButton* inner_[2] {};
    TdxBarSubMenuControl* top_ = nullptr;
    int subPopups_ = 0;
    int subCloseUps_ = 0;
    int subClicks_ = 0;
};

TEST_F(SubMenuItemTest, HoverOpensAChildMenuBesideTheRowAfterTheDelay)
{
    Show();
    Hover(3);
    // One millisecond short of the hover delay, so the child must not exist yet.
    Wait(dxBarWaitForSubMenuTime - 1);
    EXPECT_FALSE(Child()) << "not before the delay";
    // The last millisecond reaches the delay, and the child appears.
    Wait(1);
    TdxBarSubMenuControl* child = Child();
    ASSERT_TRUE(child);
    // A real bar window of its own, chained to the menu it opened from, with the keyboard.
    EXPECT_EQ(child->ParentBar(), top_);
    EXPECT_EQ(top_->ChildBar(), child);
    EXPECT_EQ(ActiveBarControl(), child);
    EXPECT_TRUE(win::IsWindowVisible(child->Handle()));
    EXPECT_NE(child->Handle(), top_->Handle());
    // Beside the row: at its right edge, the frames lined up.
    win::RECT row = MoreControl()->ItemRect();
    // The expected top-left corner is the row's right edge, raised by the top menu's border so
    // that the two frames line up. It is converted to screen coordinates to compare with the
    // child's Left and Top.
    win::POINT corner { row.right, row.top - top_->BorderSize() };
    win::ClientToScreen(top_->Handle(), &corner);
    EXPECT_EQ(child->Left(), corner.x);
    EXPECT_EQ(child->Top(), corner.y);
    // Opening fires the item's popup and click events; the row shows the open look.
    EXPECT_EQ(subPopups_, 1);
    // Opening the child counts as one click of the sub item itself.
    EXPECT_EQ(subClicks_, 1);
    EXPECT_TRUE(MoreControl()->IsActive());
    // Neither inner button ran; opening chose nothing.
    EXPECT_TRUE(clicks_.empty());
}

TEST_F(SubMenuItemTest, LeavingTheRowCancelsAPendingOpenAndClosesAnOpenMenuAfterTheDelay)
{
    Show();
    // Moving on before the delay: nothing opens.
    Hover(3);
    // After half the delay the mouse moves to another row. Two full delays then pass to show that
    // the pending open was dropped, not merely put off.
    Wait(dxBarWaitForSubMenuTime / 2);
    Hover(0);
    Wait(2 * dxBarWaitForSubMenuTime);
    EXPECT_FALSE(Child());
    EXPECT_EQ(subPopups_, 0);

    // Open, then leave: the menu stays for the delay, then closes and the keys come back.
    Hover(3);
    Wait(dxBarWaitForSubMenuTime);
    ASSERT_TRUE(Child());
    Hover(1);
    // Once the mouse has left an open child, the child survives one millisecond short of the delay
    // and closes on the next millisecond.
    Wait(dxBarWaitForSubMenuTime - 1);
    EXPECT_TRUE(Child()) << "the mouse may still come back";
    Wait(1);
    EXPECT_FALSE(Child());
    EXPECT_EQ(subCloseUps_, 1);
    EXPECT_EQ(ActiveBarControl(), top_);
    EXPECT_EQ(top_->ChildBar(), nullptr);

    // Coming back in time keeps it open.
    Hover(3);
    Wait(dxBarWaitForSubMenuTime);
    ASSERT_TRUE(Child());
    Hover(1);
    // The mouse comes back after half the delay; two full delays then pass to show that the close
    // was cancelled.
    Wait(dxBarWaitForSubMenuTime / 2);
    Hover(3);
    Wait(2 * dxBarWaitForSubMenuTime);
    EXPECT_TRUE(Child());
    // The first Esc closes the child and the second closes the top menu.
    Press(win::VK_ESCAPE);
    Press(win::VK_ESCAPE);
    EXPECT_FALSE(menu_->SubMenuControl());
}

TEST_F(SubMenuItemTest, RightOpensWithTheFirstEntrySelectedAndLeftOrEscReturn)
{
    // Each round reopens the menu, because the round before closed it, and resets the close-up
    // counter so the count of one holds per round.
    for (int back : { win::VK_LEFT, win::VK_ESCAPE }) {
        subCloseUps_ = 0;
        Show();
        // End selects the last entry, which is "More".
        Press(win::VK_END); // the last entry: "More"
        ASSERT_EQ(top_->SelectedControl(), MoreControl());
        Press(win::VK_RIGHT);
        TdxBarSubMenuControl* child = Child();
        ASSERT_TRUE(child) << "Right opens at once";
        EXPECT_EQ(ActiveBarControl(), child);
        EXPECT_EQ(child->SelectedLink(), more_->ItemLinks()->Items(0));
        Press(win::VK_DOWN);
        EXPECT_EQ(child->SelectedLink(), more_->ItemLinks()->Items(1)) << "keys now move in the child";

        // Left and Esc both close only the child and give the keys back to the top menu, with
        // "More" still selected there.
        Press(back);
        EXPECT_FALSE(Child());
        EXPECT_EQ(subCloseUps_, 1);
        EXPECT_EQ(ActiveBarControl(), top_) << "the parent menu has the keys again";
        EXPECT_EQ(top_->SelectedControl(), MoreControl());
        // A further Esc closes the top menu as well.
        Press(win::VK_ESCAPE);
        EXPECT_FALSE(menu_->SubMenuControl());
        EXPECT_EQ(ActiveBarControl(), nullptr);
        EXPECT_TRUE(clicks_.empty());
    }
}

TEST_F(SubMenuItemTest, AnEntryOfTheChildChosenInsidePopupsLoopClosesTheWholeChain)
{
    // Without drop-down mode Popup does not return until the menu ends, so the keys are queued
    // from onShown_. End reaches "More", Right opens it, Down moves to Print and Return chooses
    // it.
    onShown_ = [] {
        Key(win::VK_END);
        Key(win::VK_RIGHT);
        Key(win::VK_DOWN);
        Key(win::VK_RETURN);
        Backstop();
    };
    menu_->Popup(10, 10);
    // Only Print's 11 is recorded, so the child's entry ran once and no other entry ran.
    EXPECT_EQ(clicks_, std::vector<int> { 11 });
    EXPECT_FALSE(Drain()) << "the backstop had to end the menu";
    EXPECT_EQ(ActiveBarControl(), nullptr);
    EXPECT_TRUE(BarControlHandles().empty()) << "both windows freed themselves";
    // The whole chain closed, with the popup menu's close-up counted once.
    EXPECT_EQ(closeUps_, 1);
}

TEST_F(SubMenuItemTest, AClickOnTheRowOpensAtOnceAndTheChildsEntriesRunByMouse)
{
    Show();
    Click(Entry(3));
    Drain();
    TdxBarSubMenuControl* child = Child();
    ASSERT_TRUE(child) << "no hover delay for a click";
    EXPECT_EQ(subPopups_, 1);
    const win::RECT r = more_->ItemLinks()->Items(0)->Control()->ItemRect();
    // The centre of the child's first row is in the child's client coordinates. It is converted to
    // screen coordinates for Click.
    win::POINT p { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
    win::ClientToScreen(child->Handle(), &p);
    Click(p);
    Drain();
    // Export ran, and choosing it closed both the child and the top menu.
    EXPECT_EQ(clicks_, std::vector<int> { 10 });
    EXPECT_FALSE(Child());
    EXPECT_FALSE(menu_->SubMenuControl());
    EXPECT_TRUE(BarControlHandles().empty());
}

// A child menu shows in the font of the menu it opened from, here the popup menu's own font.
TEST_F(SubMenuItemTest, AChildMenuTakesItsParentMenusFont)
{
    const int managerSize = manager_->Font()->Size();
    // The menu's font is made 5 points larger than the manager's, so a child that took the
    // manager's font would fail the checks.
    menu_->Font()->SetSize(managerSize + 5);
    Show();
    EXPECT_EQ(top_->Font()->Size(), managerSize + 5);
    Click(Entry(3));
    Drain();
    TdxBarSubMenuControl* child = Child();
    ASSERT_TRUE(child);
    EXPECT_EQ(child->Font()->Size(), managerSize + 5);
    EXPECT_EQ(child->TextSize(), top_->TextSize()) << "rows measured in the parent's font";
    // Key does not drain, so the two Escs run in the Drain that follows: one closes the child and
    // one closes the top menu.
    Key(win::VK_ESCAPE);
    Key(win::VK_ESCAPE);
    Drain();
}

// A sub item's side strip: its rows start past the strip, and its OnPaintBar paints it.
TEST_F(SubMenuItemTest, ASubItemsSideStripIsLeftForItsOnPaintBar)
{
    // The strip is 20 pixels wide. The checks below expect it to span from 1 to 21 inside the
    // frame, with the child's rows starting one pixel further, at 22.
    more_->SetBarSize(20);
    std::vector<win::RECT> strips;
    more_->OnPaintBar = [&](rtl::TObject* sender, vcl::TCanvas*, const win::RECT& r) {
        // The handler receives the sub item itself as sender, not the child window.
        EXPECT_EQ(sender, more_);
        strips.push_back(r);
    };
    Show();
    Click(Entry(3));
    Drain();
    TdxBarSubMenuControl* child = Child();
    ASSERT_TRUE(child);
    ASSERT_FALSE(strips.empty());
    EXPECT_EQ(strips.back().right - strips.back().left, 20);
    EXPECT_EQ(strips.back().left, 1) << "inside the client ring";
    EXPECT_EQ(more_->ItemLinks()->Items(0)->Control()->ItemRect().left, 22) << "rows start past the strip";
    Key(win::VK_ESCAPE);
    Key(win::VK_ESCAPE);
    Drain();
}

TEST_F(SubMenuItemTest, ADisabledSubItemNeverOpens)
{
    // Hover with a long wait, a click and End then Right: all three ways of opening are tried, and
    // none may open the child.
    more_->SetEnabled(false);
    Show();
    Hover(3);
    Wait(2 * dxBarWaitForSubMenuTime);
    Click(Entry(3));
    Drain();
    Press(win::VK_END);
    Press(win::VK_RIGHT);
    EXPECT_FALSE(Child());
    EXPECT_EQ(subPopups_, 0);
    Press(win::VK_ESCAPE);
}

TEST_F(SubMenuItemTest, FreeingTheSubItemWhileItsMenuIsOpenClosesTheMenu)
{
    Show();
    Press(win::VK_END);
    Press(win::VK_RIGHT);
    ASSERT_TRUE(Child());
    // Child() dereferences more_, so it is not called after this; more_ is cleared so nothing else
    // touches the freed item.
    vcl::Free(more_);
    more_ = nullptr;
    Drain();
    EXPECT_EQ(BarControlHandles().size(), 1u) << "only the top menu is left";
    EXPECT_EQ(ActiveBarControl(), top_);
    Press(win::VK_ESCAPE);
    EXPECT_TRUE(BarControlHandles().empty());
}

TEST_F(SubMenuItemTest, NoSubMenuMayHoldItselfOneLevelDown)
{
    auto* other = vcl::Create<TdxBarSubItem>(form_);
    // Adding "other" back into "More" would make "More" reachable from inside itself.
    other->ItemLinks()->Add()->SetItem(more_); // "other" opens "More"
    auto* dropDown = vcl::Create<TdxBarPopupMenu>(form_);
    dropDown->ItemLinks()->Add()->SetItem(more_);
    auto* button = vcl::Create<TdxBarButton>(form_);
    button->SetButtonStyle(bsDropDown);
    // The button reaches "More" through its drop-down menu, one level down.
    button->SetDropDownMenu(dropDown); // the button's menu holds "More"
    struct Case {
        const char* what;
        TdxBarItem* item;
        bool allowed;
    };
    const Case cases[] = {
        { "itself", more_, false },
        { "a sub item that holds it", other, false },
        { "a button whose menu holds it", button, false },
        { "a plain button", buttons_[0], true },
    };
    for (const Case& c : cases) {
        const int before = more_->ItemLinks()->Count();
        // The link is added before its item is set. A refused link keeps a null item and is freed,
        // so the count returns to what it was before.
        TdxBarItemLink* link = more_->ItemLinks()->Add();
        if (c.allowed) {
            EXPECT_NO_THROW(link->SetItem(c.item)) << c.what;
            EXPECT_EQ(link->Item(), c.item) << c.what;
        } else {
            EXPECT_THROW(link->SetItem(c.item), rtl::Exception) << c.what;
            EXPECT_EQ(link->Item(), nullptr) << c.what;
            vcl::Free(link);
        }
        EXPECT_EQ(more_->ItemLinks()->Count(), before + (c.allowed ? 1 : 0)) << c.what;
    }
}

} // namespace
