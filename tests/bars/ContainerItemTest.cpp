/*
 * Exercises container items shown as the fourth entry of a drop-down command menu: the row's
 * caption, the sub-menu that opens on it, and what the container's links look like after it
 * closes. TGeneratingContainer adds one link per button when its sub-menu is filled and frees them
 * again, so its entries exist only while the sub-menu is open. TCountingContainer counts
 * VisibleChanged calls to show which link changes reach the row. Show runs first in each menu
 * test, since Open, Row and Press act on the shown menu.
 */
#include "tests/bars/PopupMenuFixture.h"

#include "bars/dxBar.h"
#include "bars/dxBarContainerItem.h"
#include "bars/dxBarContainerItemControl.h"
#include "bars/ItemRegistry.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/Create.h"
#include "platform/base/SystemMetrics.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace bars;

// A container that generates one entry per caption of its list when its sub-menu opens.
class TGeneratingContainer : public TCustomdxBarContainerItem {
    // Declared with the class macro and implemented after the class. The test also registers it
    // with the container's control class before creating one.
    VCL_DECLARE_CLASS(TGeneratingContainer, TCustomdxBarContainerItem)
    using TCustomdxBarContainerItem::TCustomdxBarContainerItem;
    std::vector<TdxBarButton*> buttons;
    // The base call runs first. Then one link per button is added at index, index + 1 and so on,
    // each pointing back at standFor so that the entry acts for the container's row.
    void AddListedItemLinks(TdxBarItemLinks* links, int index, TdxBarItemLink* standFor, bool firstTime) override
    {
        TCustomdxBarContainerItem::AddListedItemLinks(links, index, standFor, firstTime);
        for (size_t k = 0; k < buttons.size(); ++k) {
            TdxBarItemLink* link = links->Add();
            link->SetIndex(index + static_cast<int>(k));
            link->SetItem(buttons[k]);
            link->SetRealItemLink(standFor);
        }
    }
    // Frees the link at the same position each time, so it expects a freed link to leave the
    // collection and the next one to move up. The Count check ends the loop early when fewer links
    // remain than buttons.
    void DeleteListedItemLinks(TdxBarItemLinks* links, int index) override
    {
        for (size_t k = 0; k < buttons.size() && index < links->Count(); ++k)
            vcl::Free(links->Items(index));
    }
};

VCL_IMPLEMENT_CLASS(TGeneratingContainer)

class TCountingContainer : public TdxBarContainerItem {
    VCL_DECLARE_CLASS(TCountingContainer, TdxBarContainerItem)
    using TdxBarContainerItem::TdxBarContainerItem;
    int visibleChanges = 0;
    // Counts first, then keeps the base behaviour.
    void VisibleChanged() override
    {
        ++visibleChanges;
        TdxBarContainerItem::VisibleChanged();
    }
};

VCL_IMPLEMENT_CLASS(TCountingContainer)

// The command menu with a container as its fourth entry; shown in drop-down mode.
class ContainerItemTest : public bars::testing::PopupMenuFixture {
protected:
    // An ASSERT failure here ends only this helper, not the calling test.
    void Show()
    {
        menu_->SetDropDownMode(true);
        menu_->Popup(10, 10);
        ASSERT_TRUE(menu_->SubMenuControl());
    }
    TdxBarItemControl* Row() const { return menu_->ItemLinks()->Items(3)->Control(); }
    static void Press(int vk)
    {
        // Drained after each key so the menu has acted before the test checks it.
        Key(vk);
        Drain();
    }
    // Successive opens click a little apart: two quick clicks on one spot are a double click,
    // which a sub-menu entry takes for expanding its open menu.
    void Open()
    {
        win::POINT p = Entry(3);
        // Even opens click at Entry(3) itself and odd ones twice the double-click width to the
        // right, so two opens in a row never fall in one double-click area.
        p.x += (opens_++ % 2) * 2 * win::GetSystemMetrics(win::SM_CXDOUBLECLK);
        Click(p);
        Drain();
    }
    int opens_ = 0;
};

TEST_F(ContainerItemTest, AContainersSubMenuShowsItsLinksAndLeavesThemAsTheyWere)
{
    auto* container = vcl::Create<TdxBarContainerItem>(form_);
    container->SetCaption("More");
    for (int i = 0; i < 2; ++i)
        container->ItemLinks()->Add()->SetItem(buttons_[i]);
    menu_->ItemLinks()->Add()->SetItem(container);
    Show();
    ASSERT_TRUE(Row());
    EXPECT_TRUE(dynamic_cast<TdxBarContainerItemControl*>(Row()));
    // A container's row shows its caption in brackets.
    EXPECT_EQ(Row()->GetCaption(), "(More)") << "a stand-in for its entries in a menu";
    Open();
    auto* sub = dynamic_cast<TContainerItemSubMenuControl*>(container->ItemLinks()->BarControl());
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->Item(), container);
    EXPECT_EQ(sub->ItemLinks()->VisibleItemCount(), 2);
    Press(win::VK_DOWN);
    Press(win::VK_DOWN);
    Press(win::VK_RETURN);
    EXPECT_EQ(clicks_, std::vector<int> { 1 });
    // After Return picks the entry recorded as 1, every bar window is gone.
    EXPECT_TRUE(BarControlHandles().empty());
    // Closing took no link of the container's own away.
    ASSERT_EQ(container->ItemLinks()->Count(), 2);
    EXPECT_EQ(container->ItemLinks()->Items(0)->Item(), buttons_[0]);
    EXPECT_EQ(container->ItemLinks()->Items(1)->Item(), buttons_[1]);
}

TEST_F(ContainerItemTest, GeneratedEntriesLiveOnlyWhileTheSubMenuIsOpen)
{
    dxBarRegisterItem(TGeneratingContainer::StaticClass(), TdxBarContainerItemControl::StaticControlClass(), true);
    auto* container = vcl::Create<TGeneratingContainer>(form_);
    container->SetCaption("Recent");
    container->buttons = { buttons_[0], buttons_[2] };
    int dataRequests = 0;
    container->OnGetData = [&](rtl::TObject*) { ++dataRequests; };
    menu_->ItemLinks()->Add()->SetItem(container);
    Show();
    // Two rounds show that the entries are built anew, and OnGetData is asked again, on each open.
    for (int round = 0; round < 2; ++round) {
        Open();
        TCustomdxBarControl* sub = container->ItemLinks()->BarControl();
        ASSERT_TRUE(sub);
        ASSERT_EQ(sub->ItemLinks()->Count(), 2);
        EXPECT_EQ(sub->ItemLinks()->Items(1)->Item(), buttons_[2]);
        EXPECT_EQ(sub->ItemLinks()->Items(1)->RealItemLink(), menu_->ItemLinks()->Items(3))
            << "the entries stand for the container's row";
        Press(win::VK_ESCAPE);
        EXPECT_FALSE(container->ItemLinks()->BarControl());
        EXPECT_EQ(container->ItemLinks()->Count(), 0) << "taken away on close";
        EXPECT_TRUE(container->NeedClear()) << "rebuilt the next time";
        EXPECT_EQ(dataRequests, round + 1) << "asked each time the sub-menu opens";
    }
    Press(win::VK_ESCAPE);
    EXPECT_TRUE(BarControlHandles().empty());
    dxBarUnregisterItem(TGeneratingContainer::StaticClass());
}

TEST_F(ContainerItemTest, AnInlinedContainerHasItemsToShowAsATable)
{
    auto* container = vcl::Create<TdxBarContainerItem>(form_);
    auto* shown = vcl::Create<TdxBarButton>(form_);
    auto* never = vcl::Create<TdxBarButton>(form_);
    never->SetVisible(ivNever);
    struct Case {
        const char* name;
        std::vector<TdxBarItem*> links; // null: a link without an item
        bool exists;
    };
    const Case cases[] = {
        { "no links", {}, false },
        { "links without items", { nullptr, nullptr }, true },
        { "only hidden items", { never, nullptr }, false },
        { "one item shown", { never, shown }, true },
    };
    for (const Case& c : cases) {
        // One container serves all cases, so its links are cleared before each case fills them; a
        // null in the table adds a link without an item.
        container->ItemLinks()->Clear();
        for (TdxBarItem* item : c.links)
            container->ItemLinks()->Add()->SetItem(item);
        EXPECT_EQ(container->IsItemsExist(), c.exists) << c.name;
        EXPECT_EQ(container->GetActuallyVisible(), c.exists) << c.name;
    }
}

TEST_F(ContainerItemTest, ItsLinksChangingDuringAToolbarResetLeaveItsRowAlone)
{
    auto* container = vcl::Create<TCountingContainer>(form_);
    menu_->ItemLinks()->Add()->SetItem(container);
    // Zeroed after the container joins the menu, so only the calls from the two additions below
    // are counted.
    container->visibleChanges = 0;
    SetBarResetting(true);
    container->ItemLinks()->Add()->SetItem(buttons_[0]);
    SetBarResetting(false);
    EXPECT_EQ(container->visibleChanges, 0) << "the reset shows the bar again once it is whole";
    container->ItemLinks()->Add()->SetItem(buttons_[1]);
    EXPECT_EQ(container->visibleChanges, 1);
}

} // namespace
