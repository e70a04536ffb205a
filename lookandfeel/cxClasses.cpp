/*
 * Implements the library's base classes: a component that clears weak links to itself when it is
 * destroyed and shows three designer-only links, a collection whose Assign reuses its existing
 * items, a list that frees the objects it holds, a list that grows on indexed writes, and a
 * component that passes removal notices for watched components to a callback. The shut-down
 * function frees the shared dialog metrics store and resets the resource-string replacements.
 */
#include "lookandfeel/cxClasses.h"

#include "lookandfeel/cxDialogMetrics.h"
#include "lookandfeel/cxObjectLinks.h"
#include "lookandfeel/cxResourceStrings.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/Create.h"
#include "platform/rtl/ScopeGuard.h"

namespace lookandfeel {

VCL_IMPLEMENT_CLASS(TcxInterfacedPersistent)
VCL_IMPLEMENT_CLASS(TcxOwnedPersistent)
VCL_IMPLEMENT_CLASS(TcxOwnedInterfacedPersistent)
VCL_IMPLEMENT_CLASS(TcxComponent)
VCL_IMPLEMENT_CLASS(TcxCollection)
VCL_IMPLEMENT_CLASS(TcxFreeNotificator)

TcxComponent::TcxComponent(vcl::TComponent* owner)
    : vcl::TComponent(owner)
{
}

TcxComponent::~TcxComponent()
{
    // Clearing the links here makes weak links to this component read nullptr once it is gone.
    cxClearObjectLinks(this);
}

void TcxComponent::Publish(vcl::TPublisher<TcxComponent>& p)
{
    static constexpr const char* names[]
        = { "FakeComponentLink1", "FakeComponentLink2", "FakeComponentLink3" };
    // Each of the three properties reads its slot, ignores writes and is marked not stored, so it
    // shows in the designer but is never written out.
    for (int i = 0; i < 3; ++i)
        p.Property(
             names[i], [i](const TcxComponent& c) { return c.FakeComponentLink(i); },
             [i](TcxComponent& c, vcl::TComponent* value) { c.SetFakeComponentLink(i, value); })
            .Stored(false);
}

void TcxComponent::Loaded()
{
    inherited::Loaded();
    // The slots are filled only at design time: the first three links the subclass reports go in,
    // and any missing ones are null.
    if (!ComponentState().Contains(vcl::csDesigning))
        return;
    std::vector<vcl::TComponent*> links;
    GetFakeComponentLinks(links);
    for (int i = 0; i < 3; ++i)
        fakeLinks_[i] = i < static_cast<int>(links.size()) ? links[i] : nullptr;
}

void TcxComponent::BeforeDestruction()
{
    // Destroying is skipped if the component is already marked as destroying.
    if (!ComponentState().Contains(vcl::csDestroying))
        Destroying();
    inherited::BeforeDestruction();
}

void TcxComponent::GetFakeComponentLinks(std::vector<vcl::TComponent*>&) { }

void TcxCollection::Assign(const rtl::TPersistent* source)
{
    auto* other = dynamic_cast<const vcl::TCollection*>(source);
    if (!other) {
        inherited::Assign(source);
        return;
    }
    // Two empty collections skip the BeginUpdate and EndUpdate pair entirely.
    if (Count() == 0 && other->Count() == 0)
        return;
    BeginUpdate();
    // EndUpdate still runs if an item's Assign throws.
    rtl::ScopeExit endUpdate([&] { EndUpdate(); });
    // Example: with 5 items here and 3 in the source, items 0 to 2 take the source's values, then
    // items 4 and 3 are deleted from the end.
    for (int i = 0; i < other->Count(); ++i) {
        vcl::TCollectionItem* item = i < Count() ? Items(i) : Add();
        item->Assign(other->Items(i));
    }
    while (Count() > other->Count())
        Delete(Count() - 1);
}

TcxObjectList::~TcxObjectList()
{
    Clear();
}

void TcxObjectList::Clear()
{
    for (int i = 0; i < Count(); ++i)
        vcl::Free(Items(i));
    TList::Clear();
}

void TcxOpenList::SetItems(int index, void* item)
{
    // Writing index 5 into a list of 2 first grows it to a count of 6.
    if (index >= Count())
        SetCount(index + 1);
    TList::SetItems(index, item);
}

void TcxFreeNotificator::AddSender(vcl::TComponent* sender)
{
    if (sender)
        sender->FreeNotification(this);
}

void TcxFreeNotificator::RemoveSender(vcl::TComponent* sender)
{
    if (sender)
        sender->RemoveFreeNotification(this);
}

void TcxFreeNotificator::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    inherited::Notification(component, operation);
    if (operation == vcl::opRemove && OnFreeNotification)
        OnFreeNotification(component);
}

void cxClassesInitialize() { }

void cxClassesFinalize()
{
    cxFreeDialogsMetricsStore();
    cxResetResourceStrings();
}

} // namespace lookandfeel
