#include "bars/dxBarContainerItem.h"

#include "bars/dxBar.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/Create.h"
#include "platform/classes/WeakLink.h"

namespace bars {

VCL_IMPLEMENT_CLASS(TCustomdxBarContainerItem)
VCL_IMPLEMENT_CLASS(TdxBarContainerItem)

TCustomdxBarContainerItem::TCustomdxBarContainerItem(vcl::TComponent* owner)
    : TCustomdxBarSubItem(owner)
{
}

void TCustomdxBarContainerItem::Publish(vcl::TPublisher<TCustomdxBarContainerItem>& p)
{
    using C = TCustomdxBarContainerItem;
    p.Event("OnGetData", [](const C& c) { return c.OnGetData; }, [](C& c, vcl::TNotifyEvent e) { c.OnGetData = e; });
}

void TCustomdxBarContainerItem::AddListedItemLinks(TdxBarItemLinks*, int, TdxBarItemLink*, bool firstTime)
{
    if (needClear_)
        ClearItemList();
    if (!firstTime || !OnGetData)
        return;
    // The changes the handler makes stay quiet while it runs, and only then: the flag is cleared
    // whether the handler returns or raises.
    inGetData_ = true;
    vcl::TWeakLink<TCustomdxBarContainerItem> self(this);
    try {
        OnGetData(this);
    } catch (...) {
        // The entries are built from whatever the handler left.
    }
    if (self)
        inGetData_ = false;
}

void TCustomdxBarContainerItem::DeleteListedItemLinks(TdxBarItemLinks*, int) { }

void TCustomdxBarContainerItem::ItemLinksChanged()
{
    // The entries an open sub-menu generates into the links change nothing of the row; a toolbar
    // reset rebuilds the links and shows the bar again once it is whole.
    if (!inGetData_ && !BarResetting() && !ItemLinks()->BarControl())
        VisibleChanged();
}

TdxBarContainerItem::TdxBarContainerItem(vcl::TComponent* owner)
    : TCustomdxBarContainerItem(owner)
{
}

void TdxBarContainerItem::Publish(vcl::TPublisher<TdxBarContainerItem>& p)
{
    using C = TdxBarContainerItem;
    p.Property("ItemLinks", &C::ItemLinks, &C::SetItemLinks);
}

bool TdxBarContainerItem::IsItemsExist() const
{
    // Links without items (a collection still being filled) count as something to show.
    TdxBarItemLinks* links = ItemLinks();
    bool anyItem = false;
    for (int i = 0; i < links->Count(); ++i)
        if (const TdxBarItem* item = links->Items(i)->Item()) {
            if (item->GetActuallyVisible())
                return true;
            anyItem = true;
        }
    return links->Count() > 0 && !anyItem;
}

bool TdxBarContainerItem::InternalActuallyVisible() const
{
    return TCustomdxBarContainerItem::InternalActuallyVisible() || IsItemsExist();
}

void TdxBarContainerItem::AddListedItemLinks(
    TdxBarItemLinks* links, int index, TdxBarItemLink* standFor, bool firstTime)
{
    TCustomdxBarContainerItem::AddListedItemLinks(links, index, standFor, firstTime);
    if (!links || links == ItemLinks())
        return;
    for (int k = 0; k < ItemLinks()->CanVisibleItemCount(); ++k) {
        TdxBarItemLink* source = ItemLinks()->CanVisibleItems(k);
        TdxBarItemLink* copy = links->Add();
        copy->SetIndex(index + k);
        copy->Assign(source);
        copy->SetRealItemLink(standFor);
        if (k == 0 && HideWhenRun())
            copy->SetBeginGroup(true);
        if (standFor)
            copy->Synchronize(standFor);
    }
}

void TdxBarContainerItem::DeleteListedItemLinks(TdxBarItemLinks* links, int index)
{
    // The copies went into another collection; the item's own links are not copies.
    if (!links || links == ItemLinks())
        return;
    for (int k = ItemLinks()->CanVisibleItemCount(); k > 0 && index < links->Count(); --k)
        vcl::Free(links->Items(index));
}

} // namespace bars
