/*
 * Keeps a most-recently-used list of owned items with the newest at index 0. Equality comes from
 * each item's Equals. Add and SetMaxCount both end in DeleteOverMaxCount, which drops items from
 * the tail once a positive maxCount_ is exceeded.
 */
#include "lookandfeel/cxMRUItems.h"

#include <algorithm>

namespace lookandfeel {

void TcxMRUItems::Add(std::unique_ptr<TcxMRUItem> item)
{
    if (!item)
        return;
    const int index = IndexOf(*item);
    if (index >= 0) {
        // rotate brings the equal item to index 0 and shifts the items before it back by one:
        // [A,B,C] with an item equal to C added becomes [C,A,B].
        std::rotate(items_.begin(), items_.begin() + index, items_.begin() + index + 1);
        return; // the new item is freed on leaving
    }
    items_.insert(items_.begin(), std::move(item));
    DeleteOverMaxCount();
}

void TcxMRUItems::Delete(int index)
{
    if (index >= 0 && index < Count())
        items_.erase(items_.begin() + index);
}

int TcxMRUItems::IndexOf(const TcxMRUItem& item) const
{
    for (int i = 0; i < Count(); ++i)
        if (items_[i]->Equals(item))
            return i;
    return -1;
}

void TcxMRUItems::SetMaxCount(int value)
{
    maxCount_ = std::max(0, value);
    DeleteOverMaxCount();
}

void TcxMRUItems::DeleteOverMaxCount()
{
    if (maxCount_ > 0 && Count() > maxCount_)
        items_.resize(static_cast<size_t>(maxCount_));
}

} // namespace lookandfeel
