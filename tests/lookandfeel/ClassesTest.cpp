/*
 * Exercises the lookandfeel support classes through their public calls. The tests check event
 * handler collections keyed by object and method, proportional width sharing, maps from registered
 * classes to their nearest registered ancestor, described class lists and most-recently-used
 * lists. They also cover alignment change reports, links and notifications that follow a
 * component's destruction, and collections that reuse or report their items. A few local classes
 * supply the hierarchies and item types these calls need, and each test builds and frees its own
 * objects.
 */
#include "lookandfeel/cxAlignment.h"
#include "lookandfeel/cxAutoWidth.h"
#include "lookandfeel/cxClasses.h"
#include "lookandfeel/cxComponentCollection.h"
#include "lookandfeel/cxEventHandlers.h"
#include "lookandfeel/cxMRUItems.h"
#include "lookandfeel/cxObjectLinks.h"
#include "lookandfeel/cxRegisteredClasses.h"

#include "platform/classes/ClassFactory.h"
#include "platform/classes/Create.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace lookandfeel;

namespace {

// --- event handler collections ---------------------------------------------------------------

struct TListener {
    // Shared by every listener, so the order of entries shows the order of calls.
    std::vector<std::string>* log;
    std::string name;
    // args is read as a C string, so each CallEvents in this test must pass text.
    void Handle(rtl::TObject*, const void* args)
    {
        log->push_back(name + ":" + static_cast<const char*>(args));
    }
    void Other(rtl::TObject*, const void*) { log->push_back(name + ":other"); }
};

TEST(EventHandlerCollection, KeepsOneEntryPerMethodAndObjectAndCallsInOrder)
{
    std::vector<std::string> log;
    TListener a { &log, "a" }, b { &log, "b" };
    TcxEventHandlerCollection events;
    events.Add({ &a, &TListener::Handle });
    events.Add({ &b, &TListener::Handle });
    events.Add({ &a, &TListener::Handle }); // same code, same data: kept once
    events.Add({ &a, &TListener::Other }); // same data, other code: a new entry
    // The duplicate was dropped, leaving a/Handle, b/Handle and a/Other.
    EXPECT_EQ(events.Count(), 3);
    events.CallEvents(nullptr, "x");
    EXPECT_EQ(log, (std::vector<std::string> { "a:x", "b:x", "a:other" }));
    events.Remove({ &b, &TListener::Handle });
    events.Remove({ &b, &TListener::Handle }); // absent: nothing
    // An index past the end is accepted without throwing.
    events.Delete(7);
    // Removing b's entry moves a/Other up from index 2 to index 1.
    EXPECT_EQ(events.IndexOf({ &a, &TListener::Other }), 1);
    EXPECT_EQ(events.IndexOf({ &b, &TListener::Handle }), -1);
}

// --- auto width ------------------------------------------------------------------------------

struct AutoWidthCase {
    int available;
    // Each item is written in braces. The case comments treat the first value as a minimum and the
    // second as the weight used to share the width, and a third true marks an item as fixed.
    std::vector<TcxAutoWidthItem> items;
    std::vector<int> expected;
};

TEST(AutoWidth, SharesInProportionRespectingMinimaAndFixedItems)
{
    // In the fixed case, the fixed item keeps 30 and the remaining 70 is split 10 to 30. That
    // gives 17.5 and 52.5, which round to 18 and 52.
    const AutoWidthCase cases[] = {
        { 100, { { 0, 50 }, { 0, 50 } }, { 50, 50 } },
        { 100, { { 0, 1 }, { 0, 1 }, { 0, 1 } }, { 33, 34, 33 } }, // shares add up exactly
        { 100, { { 40, 10 }, { 0, 90 } }, { 40, 60 } }, // squeezed below its minimum
        { 100, { { 0, 30, true }, { 0, 10 }, { 0, 30 } }, { 30, 18, 52 } }, // a fixed item keeps its width
        { 50, { { 0, 0 }, { 0, 0 } }, { 0, 0 } }, // nothing to share by: no division by zero
        { 100, { { 0, 20, true } }, { 20 } },
        { 10, { { 20, 10 }, { 20, 10 } }, { 20, 20 } }, // minima win over the available width
    };
    for (const auto& c : cases) {
        // Built for as many items as the case lists; AddItem returns a new item that the case data
        // is copied into.
        TcxAutoWidthObject obj(static_cast<int>(c.items.size()));
        obj.AvailableWidth = c.available;
        for (const auto& i : c.items)
            *obj.AddItem() = i;
        obj.Calculate();
        std::vector<int> got;
        for (int i = 0; i < obj.Count(); ++i)
            got.push_back(obj.Items(i).AutoWidth);
        EXPECT_EQ(got, c.expected);
    }
}

// --- registered classes ----------------------------------------------------------------------

class TItemBase : public vcl::TPersistent {
    // Two small hierarchies: item classes, with TItemButton between the base and the large button,
    // and the control classes they are mapped to.
    VCL_DECLARE_CLASS(TItemBase, vcl::TPersistent)
};
class TItemButton : public TItemBase {
    VCL_DECLARE_CLASS(TItemButton, TItemBase)
};
class TItemLargeButton : public TItemButton {
    VCL_DECLARE_CLASS(TItemLargeButton, TItemButton)
};
class TControlBase : public vcl::TPersistent {
    VCL_DECLARE_CLASS(TControlBase, vcl::TPersistent)
};
class TControlButton : public TControlBase {
    VCL_DECLARE_CLASS(TControlButton, TControlBase)
};
VCL_IMPLEMENT_CLASS(TItemBase)
VCL_IMPLEMENT_CLASS(TItemButton)
VCL_IMPLEMENT_CLASS(TItemLargeButton)
VCL_IMPLEMENT_CLASS(TControlBase)
VCL_IMPLEMENT_CLASS(TControlButton)

TEST(RegisteredClassList, FindsTheNearestRegisteredAncestor)
{
    TcxRegisteredClassList list;
    list.Register(TItemBase::StaticClass(), TControlBase::StaticClass());
    list.Register(TItemLargeButton::StaticClass(), TControlButton::StaticClass());
    // A class between the two goes before the more derived one, so Find's backward walk sees it
    // after the derived one.
    list.Register(TItemButton::StaticClass(), TControlButton::StaticClass());
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.ItemClass(1), TItemButton::StaticClass());
    // The large button is registered directly and maps to TControlButton.
    EXPECT_EQ(list.FindClass(TItemLargeButton::StaticClass()), TControlButton::StaticClass());
    EXPECT_EQ(list.FindClass(TItemBase::StaticClass()), TControlBase::StaticClass());
    // Control classes were only registered as targets, never as items, so looking one up finds
    // nothing.
    EXPECT_EQ(list.FindClass(TControlBase::StaticClass()), nullptr);
    list.Unregister(TItemBase::StaticClass(), TControlBase::StaticClass());
    EXPECT_EQ(list.FindClass(TItemBase::StaticClass()), nullptr);
    // Unregistering the base leaves the button mappings in place.
    EXPECT_EQ(list.FindClass(TItemButton::StaticClass()), TControlButton::StaticClass());
}

TEST(RegisteredClasses, DescriptionsHintsAndSorting)
{
    TcxRegisteredClasses classes;
    // Text before the bar is the description and text after it is the hint. Without a bar, the
    // whole text serves as both, as the check on aardvark shows.
    classes.Register(TItemButton::StaticClass(), "Button|A plain button");
    classes.Register(TItemLargeButton::StaticClass(), "aardvark");
    // A class already in the list keeps its first description.
    classes.Register(TItemButton::StaticClass(), "ignored");
    ASSERT_EQ(classes.Count(), 2);
    EXPECT_EQ(classes.GetDescription(0), "Button");
    EXPECT_EQ(classes.GetHint(0), "A plain button");
    EXPECT_EQ(classes.GetHint(1), "aardvark");
    // A class that was never registered gets an empty hint.
    EXPECT_EQ(classes.GetHintByClass(TItemBase::StaticClass()), "");
    classes.SetSorted(true); // case ignored: aardvark before Button
    EXPECT_EQ(classes.Items(0), TItemLargeButton::StaticClass());
    EXPECT_EQ(classes.FindByClassName("TItemButton"), TItemButton::StaticClass());
    EXPECT_EQ(classes.FindByDescription("Button"), TItemButton::StaticClass());
    // Lookup compares only the description part, so the full registered text matches nothing.
    EXPECT_EQ(classes.FindByDescription("Button|A plain button"), nullptr);
    classes.Unregister(TItemLargeButton::StaticClass());
    EXPECT_EQ(classes.Count(), 1);
}

// --- MRU -------------------------------------------------------------------------------------

class TNamed : public TcxMRUItem {
public:
    explicit TNamed(std::string n)
        : name(std::move(n))
    {
    }
    // The cast assumes every item in the list is a TNamed, which holds for this test.
    bool Equals(const TcxMRUItem& other) const override
    {
        return name == static_cast<const TNamed&>(other).name;
    }
    std::string name;
};

std::string Names(const TcxMRUItems& items)
{
    std::string s;
    for (int i = 0; i < items.Count(); ++i)
        s += static_cast<const TNamed&>(items.Items(i)).name;
    return s;
}

TEST(MRUItems, MovesEqualItemsToTheFrontAndCutsToMaxCount)
{
    TcxMRUItems items;
    items.SetMaxCount(3);
    for (const char* n : { "a", "b", "c", "d" })
        items.Add(std::make_unique<TNamed>(n));
    // The newest item comes first, and the oldest, a, is cut once the count passes 3.
    EXPECT_EQ(Names(items), "dcb");
    items.Add(std::make_unique<TNamed>("b"));
    // Adding an equal b moves the existing entry to the front instead of adding a second one.
    EXPECT_EQ(Names(items), "bdc");
    items.SetMaxCount(-5); // counts as 0: unlimited
    items.Add(std::make_unique<TNamed>("e"));
    EXPECT_EQ(Names(items), "ebdc");
    items.SetMaxCount(2);
    // Lowering the limit trims the oldest items at once.
    EXPECT_EQ(Names(items), "eb");
}

// --- alignment -------------------------------------------------------------------------------

TEST(Alignment, ReportsRealChangesAndStoresByItsRule)
{
    // The second argument selects the storing rule. With false, a value is stored only when it
    // differs from the default; with true, it is stored once assigned.
    TcxAlignment byDefault(nullptr, false, vcl::taLeftJustify, vaTop);
    TcxAlignment byAssignment(nullptr, true, vcl::taLeftJustify, vaTop);
    int changes = 0;
    byDefault.OnChanged = [&](rtl::TObject*) { ++changes; };
    byDefault.SetHorz(vcl::taLeftJustify);
    byAssignment.SetHorz(vcl::taLeftJustify);
    // Setting a value equal to the current one fires no change.
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(byDefault.IsHorzStored()); // equal to the default
    EXPECT_TRUE(byAssignment.IsHorzStored()); // assigned
    byDefault.SetVert(vaCenter);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(byDefault.IsVertStored());
    byAssignment.Assign(&byDefault);
    EXPECT_EQ(byAssignment.Vert(), vaCenter);
    byDefault.Reset();
    // The first Reset restores vaTop and reports one change. The second finds nothing to change
    // and stays silent.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(byDefault.Vert(), vaTop);
    byDefault.Reset();
    EXPECT_EQ(changes, 2);
}

// --- components, links and notifications -------------------------------------------------------

TEST(Component, LinksToItReadNullOnceItIsFreed)
{
    auto* owner = vcl::Create<vcl::TComponent>(nullptr);
    auto* c = vcl::Create<TcxComponent>(owner);
    TcxObjectLink* link = cxAddObjectLink(c);
    TcxFreeNotificator notificator(nullptr);
    std::vector<vcl::TComponent*> freed;
    notificator.OnFreeNotification = [&](vcl::TComponent* sender) { freed.push_back(sender); };
    notificator.AddSender(c);
    // The link reads null and the notificator reports c exactly once.
    vcl::Free(owner); // frees c with it
    EXPECT_EQ(link->Ref, nullptr);
    EXPECT_EQ(freed, (std::vector<vcl::TComponent*> { c }));
    cxRemoveObjectLink(link);
    // Removing the only link leaves no links registered.
    EXPECT_EQ(cxObjectLinkCount(), 0);
}

class TNamedItem : public vcl::TCollectionItem {
    VCL_DECLARE_CLASS(TNamedItem, vcl::TCollectionItem)
    using vcl::TCollectionItem::TCollectionItem;
    void Assign(const rtl::TPersistent* source) override
    {
        text = static_cast<const TNamedItem*>(source)->text;
    }
    std::string text;
};
VCL_IMPLEMENT_CLASS(TNamedItem)

TEST(Collection, AssignKeepsExistingItems)
{
    TcxCollection target(TNamedItem::StaticClass());
    TcxCollection source(TNamedItem::StaticClass());
    for (const char* t : { "a", "b", "c" })
        target.ItemAs<TNamedItem>(target.Add()->Index())->text = std::string("old") + t;
    for (const char* t : { "x", "y" })
        source.ItemAs<TNamedItem>(source.Add()->Index())->text = t;
    vcl::TCollectionItem* first = target.Items(0);
    // The first two items are kept and given the source texts through the overridden Assign, and
    // the third is removed.
    target.Assign(&source);
    ASSERT_EQ(target.Count(), 2);
    EXPECT_EQ(target.Items(0), first); // reused, not recreated
    EXPECT_EQ(target.ItemAs<TNamedItem>(1)->text, "y");
}

class TPanelItems;
class TPanelItem : public TcxComponentCollectionItem {
    VCL_DECLARE_CLASS(TPanelItem, TcxComponentCollectionItem)
    using TcxComponentCollectionItem::TcxComponentCollectionItem;

protected:
    // Tells an item which collection of its parent component holds it.
    TcxComponentCollection* GetCollectionFromParent(vcl::TComponent* parent) override;
};
VCL_IMPLEMENT_CLASS(TPanelItem)

class TPanel : public vcl::TComponent {
public:
    explicit TPanel(vcl::TComponent* owner)
        : vcl::TComponent(owner)
        , items(this, TPanelItem::StaticClass())
    {
    }
    // Built with the panel as the parent component and TPanelItem as its item class.
    TcxComponentCollection items;
};

TcxComponentCollection* TPanelItem::GetCollectionFromParent(vcl::TComponent* parent)
{
    return &static_cast<TPanel*>(parent)->items;
}

TEST(ComponentCollection, ReportsAddsDeletesAndMovesInOrder)
{
    auto* form = vcl::Create<vcl::TComponent>(nullptr);
    auto* panel = vcl::Create<TPanel>(form);
    std::vector<std::string> log;
    panel->items.OnChange
        = [&](rtl::TObject*, TcxComponentCollectionItem* item, TcxComponentCollectionNotification n) {
              // n indexes this table directly, so its order has to follow the notification enum's
              // values.
              static const char* names[] = { "added", "changed", "extracting", "extracted", "deleting" };
              log.push_back(std::string(names[n]) + (item ? "#" + std::to_string(item->ID()) : ""));
          };
    TcxComponentCollectionItem* a = panel->items.Add();
    TcxComponentCollectionItem* b = panel->items.Add();
    // Items are owned by the panel's owner, the form, while the panel stays their parent
    // component.
    EXPECT_EQ(a->Owner(), form); // the parent component's owner owns the items
    EXPECT_EQ(a->GetParentComponent(), panel);
    // Moving an item reports a change with no item attached.
    b->SetIndex(0);
    EXPECT_EQ(panel->items.Items(0), b);
    panel->items.Delete(1); // a
    EXPECT_EQ(panel->items.Count(), 1);
    // Deleting a is reported only as extracted#0 before the change that follows.
    EXPECT_EQ(log, (std::vector<std::string> { "added#0", "added#1", "changed", "extracted#0" }));
    log.clear();
    panel->items.Clear();
    EXPECT_EQ(log, (std::vector<std::string> { "changed" })); // one report for the whole update
    // Freeing the form also frees the panel and the items it owns.
    vcl::Free(form);
}

} // namespace
