/*
 * Keeps the item list of a collection whose items are components, and keeps each item's
 * collection_ pointer in step with that list. Items join only through the private InsertItem,
 * which hands out an ID and reports ccnAdded, and leave only through RemoveItem, which reports
 * ccnExtracting and then ccnExtracted. An item's destructor removes it, so Clear, Delete and the
 * collection's destructor empty the list just by freeing items. Changed reaches Update and
 * OnChange only while no BeginUpdate level is open, so bulk work such as Assign and Clear ends in
 * one report for all items.
 */
#include "lookandfeel/cxComponentCollection.h"

#include "platform/rtl/Exceptions.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/Create.h"

#include <algorithm>

namespace lookandfeel {

VCL_IMPLEMENT_CLASS(TcxComponentCollectionItem)
VCL_IMPLEMENT_CLASS(TcxComponentCollection)

TcxComponentCollectionItem::TcxComponentCollectionItem(vcl::TComponent* owner)
    : vcl::TComponent(owner)
{
}

// Leaving here keeps items_ free of freed items; the loops that free items_.back() depend on it to
// shrink the list.
TcxComponentCollectionItem::~TcxComponentCollectionItem()
{
    if (collection_)
        collection_->RemoveItem(this);
}

int TcxComponentCollectionItem::Index() const
{
    return collection_ ? collection_->IndexOf(this) : -1;
}

void TcxComponentCollectionItem::SetIndex(int index)
{
    if (!collection_)
        return;
    auto& items = collection_->items_;
    const int current = Index();
    // The position is clamped into the list, e.g. with 3 items an index of 7 becomes 2 and -1
    // becomes 0.
    index = std::clamp(index, 0, static_cast<int>(items.size()) - 1);
    if (current == index)
        return;
    // Erasing first leaves n-1 items, so inserting at any clamped index is valid: A,B,C with A
    // moved to 2 gives B,C and then B,C,A.
    items.erase(items.begin() + current);
    items.insert(items.begin() + index, this);
    // Every item between the two positions got a new index, so all items are reported.
    Changed(true);
}

void TcxComponentCollectionItem::SetCollection(TcxComponentCollection* collection)
{
    if (collection == collection_)
        return;
    // InsertItem can refuse an item of the wrong class, which leaves it in no collection at all.
    if (collection_)
        collection_->RemoveItem(this);
    if (collection)
        collection->InsertItem(this);
}

vcl::TComponent* TcxComponentCollectionItem::GetParentComponent() const
{
    return collection_ ? collection_->ParentComponent() : nullptr;
}

void TcxComponentCollectionItem::SetParentComponent(vcl::TComponent* parent)
{
    SetCollection(parent ? GetCollectionFromParent(parent) : nullptr);
}

void TcxComponentCollectionItem::Changed(bool allItems)
{
    if (collection_ && !ComponentState().Contains(vcl::csDestroying))
        collection_->Changed(allItems ? nullptr : this, ccnChanged);
}

TcxComponentCollection::TcxComponentCollection(vcl::TComponent* parentComponent, vcl::TClass itemClass)
    : itemClass_(itemClass)
    , parentComponent_(parentComponent)
{
}

TcxComponentCollection::~TcxComponentCollection()
{
    // OnChange is dropped and an update level stays open, so the items leaving one by one report
    // nothing.
    OnChange = nullptr;
    ++updateCount_;
    while (!items_.empty())
        vcl::Free(items_.back());
}

void TcxComponentCollection::Assign(const rtl::TPersistent* source)
{
    auto* other = dynamic_cast<const TcxComponentCollection*>(source);
    if (!other) {
        inherited::Assign(source);
        return;
    }
    // One update level covers the whole copy; the closing EndUpdate reports a single change of all
    // items.
    BeginUpdate();
    try {
        Clear();
        for (int i = 0; i < other->Count(); ++i)
            Add()->Assign(other->Items(i));
    } catch (...) {
        // The default argument also forces a report here, but the level is closed before the
        // exception goes on.
        EndUpdate();
        throw;
    }
    EndUpdate(true);
}

TcxComponentCollectionItem* TcxComponentCollection::Add()
{
    // The item is owned by the parent component's owner, or by none when there is no parent.
    vcl::TComponent* owner = parentComponent_ ? parentComponent_->Owner() : nullptr;
    auto* item = dynamic_cast<TcxComponentCollectionItem*>(itemClass_->CreateComponent(owner));
    if (!item)
        throw rtl::EInvalidOperation("Cannot create an item of class " + itemClass_->ClassName());
    item->SetParentComponent(parentComponent_);
    if (item->collection_ != this) // a parent that does not hold this collection: join directly
        item->SetCollection(this);
    SetItemName(item);
    return item;
}

// The item is appended first and then moved, so the index is clamped as in SetIndex.
TcxComponentCollectionItem* TcxComponentCollection::Insert(int index)
{
    TcxComponentCollectionItem* item = Add();
    item->SetIndex(index);
    return item;
}

void TcxComponentCollection::Delete(int index)
{
    TcxComponentCollectionItem* item = Items(index);
    // Deleting is announced before the item is freed; its destructor then reports the extraction.
    Notify(item, ccnDeleting);
    vcl::Free(item);
}

void TcxComponentCollection::Clear()
{
    BeginUpdate();
    while (!items_.empty())
        vcl::Free(items_.back());
    EndUpdate();
}

TcxComponentCollectionItem* TcxComponentCollection::Items(int index) const
{
    if (index < 0 || index >= Count())
        rtl::ThrowListIndexError(index);
    return items_[index];
}

int TcxComponentCollection::IndexOf(const TcxComponentCollectionItem* item) const
{
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

// IDs come from a counter that only grows, so an ID follows its item when indexes move; an item
// that leaves and rejoins gets a new one.
TcxComponentCollectionItem* TcxComponentCollection::FindItemByID(int id) const
{
    for (auto* item : items_)
        if (item->id_ == id)
            return item;
    return nullptr;
}

void TcxComponentCollection::EndUpdate(bool forceUpdate)
{
    // An unmatched EndUpdate leaves the count at zero; a forced report from a nested level is
    // swallowed by Changed until the outer level closes.
    if (updateCount_ > 0)
        --updateCount_;
    if (forceUpdate)
        Changed(nullptr, ccnChanged);
}

void TcxComponentCollection::Update(
    TcxComponentCollectionItem* item, TcxComponentCollectionNotification action)
{
    if (OnChange)
        OnChange(this, item, action);
}

void TcxComponentCollection::Changed(
    TcxComponentCollectionItem* item, TcxComponentCollectionNotification action)
{
    if (updateCount_ == 0)
        Update(item, action);
}

void TcxComponentCollection::InsertItem(TcxComponentCollectionItem* item)
{
    // Null or an item of another class is ignored without error.
    if (!item || !item->InheritsFrom(itemClass_))
        return;
    items_.push_back(item);
    item->collection_ = this;
    item->id_ = nextId_++;
    Notify(item, ccnAdded);
    Changed(item, ccnAdded);
}

void TcxComponentCollection::RemoveItem(TcxComponentCollectionItem* item)
{
    // ccnExtracting comes while the item is still listed, ccnExtracted after it is gone.
    Notify(item, ccnExtracting);
    std::erase(items_, item);
    item->collection_ = nullptr;
    Notify(item, ccnExtracted);
    Changed(item, ccnExtracted);
}

} // namespace lookandfeel
