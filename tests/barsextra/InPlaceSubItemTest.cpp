// The in-place sub item opening its entries inside the menu and keeping its selection, the group
// separator after its block, its ordinary sub-menu on a toolbar; and the toolbars list.

#include "bars/dxBar.h"
#include "bars/dxBars.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarButtonControl.h"
#include "bars/ItemRegistry.h"
#include "bars/dxBarContainerItemControl.h"
#include "bars/dxBarSubMenuControl.h"
#include "barsextra/dxBarInPlaceSubItem.h"
#include "barsextra/dxBarToolbarsListItem.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormStream.h"
#include "platform/base/VirtualKeys.h"
#include "tests/barsextra/ExtItemsSteps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace barsextra::testing {

// An entry whose row fails to measure while `armed`: a rebuild that fails half-way.
class TFailingEntry : public TdxBarButton {
    // Tests the in-place sub item, which in a menu shows its own entries as rows right after its
    // row instead of opening a sub-menu. It also tests the toolbars list item. TFailingEntry and
    // its control, registered for one test, throw from Width while armed, so a rebuild fails
    // half-way. TUnitsForm publishes two methods so that a text form resource can bind the item's
    // events by name. The fixture puts an expandable Units item with two buttons into the
    // fixture's menu and records expansions as "+" and collapses as "-". Rows flattens the visible
    // menu rows into one string for comparison.
    VCL_DECLARE_CLASS(TFailingEntry, TdxBarButton)
    using TdxBarButton::TdxBarButton;
    // This is shared by every instance, and a test that arms it must disarm it before anything
    // else measures a TFailingEntry.
    static inline bool armed = false;
};
VCL_IMPLEMENT_CLASS(TFailingEntry)

class TFailingEntryControl : public TdxBarButtonControl {
public:
    using TdxBarButtonControl::TdxBarButtonControl;
    int Width(TdxBarPaintType type) const override
    {
        if (TFailingEntry::armed)
            throw rtl::Exception("the entry cannot be measured");
        return TdxBarButtonControl::Width(type);
    }
    static TdxBarItemControlClass StaticControlClass()
    {
        // The class info is a function-local static returned by address, so the pointer handed to
        // the registry stays valid.
        static const TdxBarItemControlClassInfo info { "TFailingEntryControl",
            [](TdxBarItemLink* link) -> TdxBarItemControl* { return new TFailingEntryControl(link); } };
        return &info;
    }
};

// A form whose resource binds the in-place item's events to its own methods.
class TUnitsForm : public vcl::TForm {
    VCL_DECLARE_CLASS(TUnitsForm, vcl::TForm)
    using vcl::TForm::TForm;
    static void Publish(vcl::TPublisher<TUnitsForm>& p)
    {
        // These names must match the method names used as event values in the text resource.
        p.Method("UnitsExpanded", &TUnitsForm::UnitsExpanded);
        p.Method("UnitsCollapsing", &TUnitsForm::UnitsCollapsing);
    }
    // A "?" marks an event that arrived without a link.
    void UnitsExpanded(rtl::TObject*, TdxBarItemLink* link) { events += link ? "+" : "+?"; }
    void UnitsCollapsing(rtl::TObject*, TdxBarItemLink* link) { events += link ? "-" : "-?"; }
    std::string events;
};
VCL_IMPLEMENT_CLASS(TUnitsForm)

namespace {

class InPlaceSubItemTest : public ExtItemsStepsFixture {
protected:
    void SetUp() override
    {
        ExtItemsStepsFixture::SetUp();
        units_ = vcl::Create<TdxBarInPlaceSubItem>(form_);
        units_->SetCaption("Units");
        // With this set, the entry after the expanded block gets a separator, which goes away
        // again on collapse.
        units_->SetKeepBeginGroupWhileExpanded(true);
        for (const char* caption : { "Unit 1", "Unit 2" }) {
            auto* b = vcl::Create<TdxBarButton>(form_);
            b->SetCaption(caption);
            units_->ItemLinks()->Add()->SetItem(b);
        }
        units_->OnAfterExpand = [this](rtl::TObject*, TdxBarItemLink*) { events_ += "+"; };
        units_->OnBeforeCollapse = [this](rtl::TObject*, TdxBarItemLink*) { events_ += "-"; };
    }
    // The menu's rows as captions, "|" before one that begins a group.
    std::string Rows() const
    {
        std::string rows;
        TdxBarItemLinks* links = menu_->ItemLinks();
        for (int i = 0; i < links->VisibleItemCount(); ++i) {
            TdxBarItemLink* link = links->VisibleItems(i);
            // The first visible row never gets "|", even when it begins a group.
            rows += (link->BeginGroup() && i > 0 ? " |" : " ") + link->Item()->Caption();
        }
        return rows;
    }
    bool UnitsSelected() const
    {
        // This is null while no menu is open.
        TdxBarSubMenuControl* window = menu_->SubMenuControl();
        return window && window->SelectedLink() && window->SelectedLink()->Item() == units_;
    }

    TdxBarInPlaceSubItem* units_ = nullptr;
    std::string events_;
};

TEST_F(InPlaceSubItemTest, AClickOrTheArrowKeysToggleTheBlockInPlace)
{
    // Load, Units, Save, |Refresh: Save follows the block.
    TdxBarItemLink* link = menu_->ItemLinks()->Add();
    link->SetItem(units_);
    // Index 1 puts Units between Load and Save, so Items(2) is then Save.
    link->SetIndex(1);
    TdxBarItemLink* save = menu_->ItemLinks()->Items(2);
    int clicks = 0;
    units_->OnClick = [&](rtl::TObject*) { ++clicks; };
    Steps({
        [] {},
        [&] {
            EXPECT_EQ(Rows(), " &Load Units &Save |&Refresh");
            EXPECT_TRUE(dynamic_cast<TdxBarInPlaceSubItemControl*>(link->Control()));
            Click(Entry(1));
        },
        [&] {
            EXPECT_TRUE(units_->Expanded());
            EXPECT_EQ(Rows(), " &Load Units Unit 1 Unit 2 |&Save |&Refresh");
            EXPECT_TRUE(UnitsSelected()) << "the row stays selected across the rebuild";
            EXPECT_FALSE(units_->ItemLinks()->BarControl()) << "no further menu opened";
            Key(win::VK_LEFT);
        },
        [&] {
            EXPECT_FALSE(units_->Expanded());
            EXPECT_EQ(Rows(), " &Load Units &Save |&Refresh");
            EXPECT_FALSE(save->BeginGroup()) << "the separator goes with the block";
            EXPECT_TRUE(UnitsSelected());
            Key(win::VK_LEFT); // collapsed: Left is not the row's
        },
        [&] {
            EXPECT_FALSE(units_->Expanded());
            Key(win::VK_RIGHT);
        },
        [&] { EXPECT_EQ(Rows(), " &Load Units Unit 1 Unit 2 |&Save |&Refresh"); },
    });
    // The click, the first Left and the Right each count. The Left on the collapsed row is not
    // handled by it, which also leaves the events at "+-+".
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(events_, "+-+");
    EXPECT_TRUE(units_->Expanded());
    EXPECT_FALSE(units_->Rebuilding());
    // Closed: the entries left the menu's links; opened again: the block shows at once.
    EXPECT_EQ(menu_->ItemLinks()->Count(), 4);
    EXPECT_EQ(units_->ItemLinks()->Count(), 2) << "the item's own links stay";
    Steps({ [] {}, [&] { EXPECT_EQ(Rows(), " &Load Units Unit 1 Unit 2 |&Save |&Refresh"); } });
    EXPECT_EQ(menu_->ItemLinks()->Count(), 4);
    // Collapsed in code while the menu is closed: the entry after it loses its separator too.
    units_->SetExpanded(false);
    EXPECT_FALSE(save->BeginGroup());
    EXPECT_EQ(events_, "+-+-");
}

// A form resource binds both events to the form's methods.
TEST_F(InPlaceSubItemTest, AFormResourceBindsTheExpandAndCollapseEvents)
{
    // The stream reader finds classes by name, so TUnitsForm is registered before the resource
    // names it.
    vcl::RegisterClass(TUnitsForm::StaticClass());
    auto* holder = vcl::Create<TUnitsForm>(form_);
    vcl::ReadComponentResText(holder,
        "object Holder: TUnitsForm\n"
        "  object Units: TdxBarInPlaceSubItem\n"
        "    OnAfterExpand = UnitsExpanded\n"
        "    OnBeforeCollapse = UnitsCollapsing\n"
        "  end\n"
        "end\n");
    auto* units = dynamic_cast<TdxBarInPlaceSubItem*>(holder->FindComponent("Units"));
    ASSERT_TRUE(units);
    // The item is linked into the menu before being expanded and collapsed; the expected "+-"
    // means both events received a link.
    menu_->ItemLinks()->Add()->SetItem(units);
    units->SetExpanded(true);
    units->SetExpanded(false);
    EXPECT_EQ(holder->events, "+-");
}

TEST_F(InPlaceSubItemTest, WithoutKeepBeginGroupTheNextEntryIsLeftAlone)
{
    // With the flag off, Save keeps its own begin-group state, so no separator comes after the
    // block.
    units_->SetKeepBeginGroupWhileExpanded(false);
    TdxBarItemLink* link = menu_->ItemLinks()->Add();
    link->SetItem(units_);
    link->SetIndex(1);
    Steps({ [] {}, [&] { Click(Entry(1)); },
        [&] { EXPECT_EQ(Rows(), " &Load Units Unit 1 Unit 2 &Save |&Refresh"); } });
}

TEST_F(InPlaceSubItemTest, OnAToolbarItOpensAnOrdinarySubMenu)
{
    TdxBarItemLink* link = OnBar(units_);
    TRowBar* bar = ShowBar();
    ASSERT_TRUE(link->Control());
    const win::RECT r = link->Control()->ItemRect();
    // The centre of the item's rectangle, turned into screen coordinates for the click.
    win::POINT p { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
    win::ClientToScreen(bar->Handle(), &p);
    BarSteps({
        [&] { Click(p); },
        [&] {
            auto* sub = dynamic_cast<TContainerItemSubMenuControl*>(units_->ItemLinks()->BarControl());
            ASSERT_TRUE(sub);
            EXPECT_EQ(sub->ItemLinks()->VisibleItemCount(), 2);
            // On a toolbar the click opens the sub-menu and does not expand the block.
            EXPECT_FALSE(units_->Expanded());
        },
    });
    vcl::Free(bar);
}

TEST_F(InPlaceSubItemTest, ARebuildThatFailsLeavesNoRebuildingBehind)
{
    // From here on, links to a TFailingEntry get a TFailingEntryControl, until it is unregistered
    // at the end.
    dxBarRegisterItem(TFailingEntry::StaticClass(), TFailingEntryControl::StaticControlClass(), true);
    auto* failing = vcl::Create<TFailingEntry>(form_);
    failing->SetCaption("Unit 3");
    units_->ItemLinks()->Add()->SetItem(failing);
    TdxBarItemLink* link = menu_->ItemLinks()->Add();
    link->SetItem(units_);
    link->SetIndex(1);
    Steps({
        [] {},
        [&] {
            TFailingEntry::armed = true;
            // Expanding rebuilds the open menu, and measuring the new Unit 3 row throws.
            EXPECT_THROW(units_->SetExpanded(true), rtl::Exception);
            TFailingEntry::armed = false;
            EXPECT_FALSE(units_->Rebuilding());
            EXPECT_TRUE(units_->Expanded());
            // Rebuilt with the entry disarmed, the block shows with all three entries.
            menu_->SubMenuControl()->Rebuild();
            EXPECT_EQ(Rows(), " &Load Units Unit 1 Unit 2 Unit 3 &Save |&Refresh") << "no expansion event ran";
            units_->SetExpanded(false);
            EXPECT_EQ(Rows(), " &Load Units &Save |&Refresh") << "the collapse still takes the block away";
        },
    });
    EXPECT_EQ(menu_->ItemLinks()->Count(), 4);
    // Unregistering restores the ordinary control for the item class in later tests.
    dxBarUnregisterItem(TFailingEntry::StaticClass());
}

class ToolbarsListTest : public ExtItemsStepsFixture { };

TEST_F(ToolbarsListTest, OneButtonPerClosableToolbarDownWhileVisible)
{
    auto addBar = [&](const char* caption, bool visible, bool canClose) {
        TdxBar* bar = manager_->Bars()->Add();
        bar->SetCaption(caption);
        bar->SetAllowClose(canClose);
        bar->SetDockingStyle(dsTop);
        bar->SetVisible(visible);
    };
    // Status cannot be closed, so it gets no button, and Pages is hidden, so its button is not
    // down.
    addBar("Connection", true, true);
    addBar("Pages", false, true);
    addBar("Status", true, false);
    auto* toolbars = vcl::Create<TdxBarToolbarsListItem>(form_);
    toolbars->SetCaption("&Toolbars");
    EXPECT_FALSE(toolbars->HasDesignTimeLinks());
    menu_->ItemLinks()->Add()->SetItem(toolbars);
    auto entries = [&] {
        std::vector<std::string> out;
        TdxBarItemLinks* links = toolbars->ItemLinks();
        for (int i = 0; i < links->Count(); ++i) {
            auto* b = dynamic_cast<TdxBarButton*>(links->Items(i)->Item());
            out.push_back(links->Items(i)->Item()->Caption() + (b && b->Down() ? "*" : ""));
        }
        return out;
    };
    const std::vector<std::string> expected { "Connection*", "Pages", "&Customize..." };
    // The menu is opened twice, and the list must hold the same three entries both times.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Steps({
            [] {},
            [&] { Click(Entry(3)); },
            [&] {
                ASSERT_TRUE(toolbars->ItemLinks()->BarControl()) << "its sub-menu is open";
                EXPECT_EQ(entries(), expected) << "refilled, not added to";
            },
        });
    }
    // While customizing the list opens nothing.
    TdxBarItemLink* onBar = OnBar(toolbars);
    ShowBar();
    manager_->Customizing(true);
    // The links are emptied first, so any entries after CreateSubMenuControl would have come from
    // a refill.
    toolbars->ItemLinks()->Clear();
    auto* control = dynamic_cast<TdxBarToolbarsListItemControl*>(onBar->Control());
    ASSERT_TRUE(control);
    control->CreateSubMenuControl();
    EXPECT_EQ(toolbars->ItemLinks()->Count(), 0);
    EXPECT_FALSE(toolbars->ItemLinks()->BarControl());
    manager_->Customizing(false);
}

} // namespace
} // namespace barsextra::testing
