/*
 * Keeps a collection's vector of item pointers and each item's back pointer in step: an item joins
 * through SetCollection, which calls the collection's private InsertItem, and leaves through
 * RemoveItem, called from SetCollection or the item's destructor. Adds, removes, moves and
 * exchanges end in Changed, which calls the virtual Update only while no BeginUpdate is open, so
 * Clear and Assign bracket their work to give one Update at the end. The collection frees its
 * items, and item IDs come from a counter that only counts up.
 */
#include "platform/classes/Collection.h"

#include "platform/rtl/Consts.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/classes/ClassFactory.h"
#include "platform/rtl/ScopeGuard.h"

#include <algorithm>

namespace vcl {

VCL_IMPLEMENT_CLASS(TCollectionItem)
VCL_IMPLEMENT_CLASS(TCollection)
VCL_IMPLEMENT_CLASS(TOwnedCollection)

TCollectionItem::TCollectionItem(TCollection* collection)
{
    // A virtual call from a constructor reaches this class's SetCollection, not a derived one; it
    // registers the item and gives it its ID.
    SetCollection(collection);
}

TCollectionItem::~TCollectionItem()
{
    ExpireWeakLinks();
    // Leaving through RemoveItem sends cnExtracting and a Changed; the collection's destructor
    // clears collection_ beforehand, so this step is skipped there.
    if (collection_)
        collection_->RemoveItem(this);
}

void TCollectionItem::SetCollection(TCollection* collection)
{
    // Setting the same collection again keeps position and ID; moving elsewhere removes the item
    // (cnExtracting) and appends it at the end of the new collection with a fresh ID from that
    // collection's counter.
    if (collection_ == collection)
        return;
    if (collection_)
        collection_->RemoveItem(this);
    if (collection)
        collection->InsertItem(this);
}

int TCollectionItem::Index() const
{
    if (!collection_)
        return -1;
    auto& items = collection_->items_;
    // A linear search, so Index costs O(n); an item its collection does not list gives -1.
    auto it = std::find(items.begin(), items.end(), this);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

void TCollectionItem::SetIndex(int index)
{
    const int current = Index();
    // A negative target is ignored rather than clamped; a target past the end is clamped to the
    // last slot, so with 4 items SetIndex(9) on the item at 1 moves it to 3.
    if (current < 0 || index < 0 || current == index)
        return;
    auto& items = collection_->items_;
    index = std::min(index, static_cast<int>(items.size()) - 1);
    items.erase(items.begin() + current);
    items.insert(items.begin() + index, this);
    // Every index between the old and new slot shifted, so the whole collection is reported.
    Changed(true);
}

std::string TCollectionItem::GetDisplayName() const
{
    return ClassName();
}

void TCollectionItem::SetDisplayName(const std::string&)
{
    Changed(false);
}

std::string TCollectionItem::GetNamePath() const
{
    if (!collection_)
        return ClassName();
    // Builds a path such as "Form1.Columns[2]" from the collection's path and this item's current
    // index.
    return collection_->GetNamePath() + "[" + std::to_string(Index()) + "]";
}

TPersistent* TCollectionItem::GetOwner() const
{
    return collection_;
}

void TCollectionItem::Changed(bool allItems)
{
    // While the collection is updating the item's change is dropped; the closing EndUpdate reports
    // the whole collection instead.
    if (collection_ && collection_->updateCount_ == 0)
        collection_->Update(allItems ? nullptr : this);
}

TCollection::TCollection(TClass itemClass)
    : itemClass_(itemClass)
{
}

TCollection::~TCollection()
{
    ExpireWeakLinks();
    // Items are freed without telling a half-destroyed collection about each one.
    updateCount_ = 1;
    while (!items_.empty()) {
        TCollectionItem* item = items_.back();
        items_.pop_back();
        item->collection_ = nullptr;
        Free(item);
    }
}

TCollectionItem* TCollection::Add()
{
    // A null item class or a factory that yields no item raises EInvalidOperation.
    TCollectionItem* item = itemClass_ ? itemClass_->CreateItem(this) : nullptr;
    if (!item)
        throw rtl::EInvalidOperation("Cannot create an item of this collection");
    return item;
}

TCollectionItem* TCollection::Insert(int index)
{
    // Insert appends and then moves, so an index past the end, or a negative one, leaves the item
    // last.
    TCollectionItem* item = Add();
    item->SetIndex(index);
    return item;
}

void TCollection::Delete(int index)
{
    // Items raises EListError for a bad index before anyone is notified; listeners hear cnDeleting
    // here and cnExtracting from the item's destructor.
    TCollectionItem* item = Items(index);
    Notify(item, cnDeleting);
    Free(item);
}

void TCollection::Clear()
{
    if (items_.empty())
        return;
    // Each Free removes the last item through its destructor, which shrinks items_; the bracket
    // turns the per-item Changed calls into one Update when the guard ends the update.
    BeginUpdate();
    rtl::ScopeExit endUpdate([&] { EndUpdate(); });
    while (!items_.empty())
        Free(items_.back());
}

void TCollection::Exchange(int index1, int index2)
{
    // Called only for their bounds checks, which raise EListError before anything is swapped.
    Items(index1);
    Items(index2);
    std::swap(items_[static_cast<size_t>(index1)], items_[static_cast<size_t>(index2)]);
    Changed();
}

TCollectionItem* TCollection::Items(int index) const
{
    if (index < 0 || index >= Count())
        rtl::ThrowListIndexError(index);
    return items_[static_cast<size_t>(index)];
}

// IDs are not reused within a collection, so the item found is the one that got that ID, even
// after deletions and reordering.
TCollectionItem* TCollection::FindItemID(int id) const
{
    for (TCollectionItem* item : items_)
        if (item->id_ == id)
            return item;
    return nullptr;
}

void TCollection::BeginUpdate()
{
    ++updateCount_;
}

void TCollection::EndUpdate()
{
    // The count never drops below zero, and Changed reports only once the outermost update closes:
    // two BeginUpdate calls and one EndUpdate leave the count at 1 and report nothing.
    if (updateCount_ > 0)
        --updateCount_;
    Changed();
}

void TCollection::Assign(const rtl::TPersistent* source)
{
    auto* other = dynamic_cast<const TCollection*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    // Without this check, Clear would free the very items about to be copied.
    if (other == this)
        return;
    // The bracket makes Clear plus every Add end in a single Update.
    BeginUpdate();
    rtl::ScopeExit endUpdate([&] { EndUpdate(); });
    Clear();
    for (TCollectionItem* item : other->items_)
        Add()->Assign(item);
}

std::string TCollection::GetNamePath() const
{
    TPersistent* owner = GetOwner();
    // Without an owner or a property name the path is the class name; with both it is e.g.
    // "Form1.Columns", or just "Columns" when the owner's path is empty.
    if (!owner || propName_.empty())
        return ClassName();
    const std::string ownerPath = owner->GetNamePath();
    return ownerPath.empty() ? propName_ : ownerPath + "." + propName_;
}

void TCollection::Update(TCollectionItem*) { }

void TCollection::Notify(TCollectionItem*, TCollectionNotification) { }

void TCollection::SetItemName(TCollectionItem*) { }

void TCollection::Changed()
{
    if (updateCount_ == 0)
        Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* item)
{
    items_.push_back(item);
    item->collection_ = this;
    // IDs count up from 0: after IDs 0, 1 and 2, deleting 1 and adding again gives 3.
    item->id_ = nextId_++;
    // The item gets its name before listeners hear cnAdded, and Update runs last unless the
    // collection is updating.
    SetItemName(item);
    Notify(item, cnAdded);
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* item)
{
    // Listeners hear cnExtracting while the item is still in the list.
    Notify(item, cnExtracting);
    std::erase(items_, item);
    item->collection_ = nullptr;
    Changed();
}

} // namespace vcl
