/*
 * TList keeps an ordered vector of untyped pointers and reports every non-null pointer it adds or
 * removes through the virtual Notify. Notify does nothing in TList itself, so descendants can
 * attach ownership or bookkeeping to it. Index checks raise list errors through
 * ThrowListIndexError or Error. Clear and SetCount shrink the list through Delete, so each removed
 * item is reported the same way a single Delete would report it.
 */
#include "platform/rtl/List.h"

#include "platform/rtl/Consts.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

#include <algorithm>

namespace rtl {

TList::~TList()
{
    // Descendants that free items do it in their own destructor; here only the slots go.
    items_.clear();
}

void TList::Error(const char* message, int64_t value)
{
    throw EListError(Format(message, { value }));
}

void TList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        ThrowListIndexError(index);
}

int TList::Add(void* item)
{
    items_.push_back(item);
    // A nullptr item is stored but never reported.
    if (item)
        Notify(item, TListNotification::lnAdded);
    return Count() - 1;
}

void TList::Insert(int index, void* item)
{
    // Index may equal Count, which appends at the end.
    if (index < 0 || index > Count())
        ThrowListIndexError(index);
    items_.insert(items_.begin() + index, item);
    if (item)
        Notify(item, TListNotification::lnAdded);
}

void TList::Delete(int index)
{
    CheckIndex(index);
    // The item is read before its slot is erased so that Notify still receives it.
    void* item = items_[static_cast<size_t>(index)];
    items_.erase(items_.begin() + index);
    if (item)
        Notify(item, TListNotification::lnDeleted);
}

int TList::Remove(void* item)
{
    const int index = IndexOf(item);
    if (index >= 0)
        Delete(index);
    return index;
}

void* TList::Extract(void* item)
{
    const int index = IndexOf(item);
    if (index < 0)
        return nullptr;
    items_.erase(items_.begin() + index);
    // The removal is reported as lnExtracted rather than lnDeleted, so a descendant can tell the
    // two apart.
    Notify(item, TListNotification::lnExtracted);
    return item;
}

void TList::Clear()
{
    // SetCount(0) deletes from the end one item at a time, so each non-null item is reported
    // before memory is released.
    SetCount(0);
    items_.shrink_to_fit();
}

void TList::Exchange(int index1, int index2)
{
    CheckIndex(index1);
    CheckIndex(index2);
    std::swap(items_[static_cast<size_t>(index1)], items_[static_cast<size_t>(index2)]);
}

void TList::Move(int curIndex, int newIndex)
{
    // Equal indexes return before any check, so Move(5, 5) on a short list does not raise.
    if (curIndex == newIndex)
        return;
    CheckIndex(curIndex);
    CheckIndex(newIndex);
    void* item = items_[static_cast<size_t>(curIndex)];
    items_.erase(items_.begin() + curIndex);
    // newIndex counts after the removal: [A, B, C] with Move(0, 2) gives [B, C, A].
    items_.insert(items_.begin() + newIndex, item);
}

int TList::IndexOf(const void* item) const noexcept
{
    const auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void* TList::First() const
{
    return Items(0);
}

void* TList::Last() const
{
    return Items(Count() - 1);
}

void TList::Pack()
{
    items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
}

void TList::Sort(const std::function<int(void*, void*)>& compare)
{
    // The comparison result below 0 serves as "less", and stable_sort keeps equal items in their
    // order.
    std::stable_sort(items_.begin(), items_.end(), [&](void* a, void* b) { return compare(a, b) < 0; });
}

void TList::SetCount(int count)
{
    if (count < 0)
        Error(msg::ListCountError, count);
    // Trailing items are deleted one at a time so each one is reported. The resize then only pads
    // with nullptr when the list grows.
    while (Count() > count)
        Delete(Count() - 1);
    items_.resize(static_cast<size_t>(count), nullptr);
}

void TList::SetCapacity(int capacity)
{
    if (capacity < Count())
        Error(msg::ListCapacityError, capacity);
    // reserve never shrinks the storage, so lowering the capacity leaves it as it is.
    items_.reserve(static_cast<size_t>(capacity));
}

void* TList::Items(int index) const
{
    CheckIndex(index);
    return items_[static_cast<size_t>(index)];
}

void TList::SetItems(int index, void* item)
{
    CheckIndex(index);
    void* old = items_[static_cast<size_t>(index)];
    // Storing the same pointer again sends no notices. Otherwise the old item is reported deleted
    // before the new one is reported added.
    if (old == item)
        return;
    items_[static_cast<size_t>(index)] = item;
    if (old)
        Notify(old, TListNotification::lnDeleted);
    if (item)
        Notify(item, TListNotification::lnAdded);
}

void TList::Notify(void*, TListNotification) { }

} // namespace rtl
