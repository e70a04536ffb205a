/*
 * Keeps two kinds of class lists. TcxRegisteredClassList maps item classes to the classes that
 * serve them, and orders its entries so that a scan from the back meets a class's entry before the
 * entries of its ancestors. TcxRegisteredClasses holds distinct classes, each with a text of the
 * form description|hint. It can keep them sorted by description and can also register each added
 * class with the class framework.
 */
#include "lookandfeel/cxRegisteredClasses.h"

#include "platform/rtl/Utf8.h"
#include "platform/classes/ClassRegistry.h"

#include <algorithm>

namespace lookandfeel {

// Example, with B derived from A and C derived from B: on the list [A→P, B→Q], Find(C) checks
// index 1 first, B matches, and it returns true with index 1, so FindClass gives Q. On the list
// [B→Q], Find(A) finds no ancestor and returns false with index 0 remembered.
bool TcxRegisteredClassList::Find(vcl::TClass itemClass, int& index) const
{
    index = -1;
    for (int i = Count() - 1; i >= 0; --i) {
        if (itemClass->InheritsFrom(items_[i].itemClass)) {
            index = i;
            return true;
        }
        // When several entries descend from the given class, the backward loop keeps overwriting
        // index, so the lowest such index is what remains.
        if (items_[i].itemClass->InheritsFrom(itemClass))
            index = i;
    }
    return false;
}

void TcxRegisteredClassList::Register(vcl::TClass itemClass, vcl::TClass registeredClass)
{
    int index;
    int at = Count();
    // Example, with B derived from A: on the list [B→Q], Register(A, P) finds no ancestor and
    // inserts at the remembered index 0, giving [A→P, B→Q]. The more specific entry for B is still
    // reached first from the back.
    if (Find(itemClass, index))
        at = index + 1;
    else if (index >= 0)
        at = index;
    items_.insert(items_.begin() + at, TItem { itemClass, registeredClass });
}

void TcxRegisteredClassList::Unregister(vcl::TClass itemClass, vcl::TClass registeredClass)
{
    // Only an exact pair is removed; other entries for the same item class stay.
    std::erase_if(items_,
        [&](const TItem& i) { return i.itemClass == itemClass && i.registeredClass == registeredClass; });
}

vcl::TClass TcxRegisteredClassList::FindClass(vcl::TClass itemClass) const
{
    int index;
    return Find(itemClass, index) ? items_[index].registeredClass : nullptr;
}

TcxRegisteredClasses::TcxRegisteredClasses(bool registerClasses)
    : registerClasses_(registerClasses)
{
}

int TcxRegisteredClasses::IndexOf(vcl::TClass cls) const
{
    auto it = std::find_if(items_.begin(), items_.end(), [cls](const TItem& i) { return i.cls == cls; });
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TcxRegisteredClasses::Register(vcl::TClass cls, const std::string& description)
{
    // Null and already listed classes are ignored, so registering a listed class again does not
    // change its description.
    if (!cls || IndexOf(cls) >= 0)
        return;
    items_.push_back({ cls, description });
    // In sorted mode the whole list is sorted again after each addition.
    if (sorted_)
        Sort();
    if (registerClasses_)
        vcl::RegisterClass(cls);
}

void TcxRegisteredClasses::Unregister(vcl::TClass cls)
{
    const int index = IndexOf(cls);
    if (index >= 0)
        items_.erase(items_.begin() + index);
}

std::string TcxRegisteredClasses::GetDescription(int index) const
{
    const std::string& text = items_.at(index).text;
    // Example: "Grid|Shows rows" gives "Grid". With no bar, find returns npos and substr takes all
    // of the text.
    return text.substr(0, text.find('|'));
}

std::string TcxRegisteredClasses::GetHint(int index) const
{
    const std::string& text = items_.at(index).text;
    const size_t bar = text.find('|');
    // For "Grid|Shows rows" the hint is "Shows rows". A text without a bar serves as its own hint.
    return bar == std::string::npos ? text : text.substr(bar + 1);
}

std::string TcxRegisteredClasses::GetDescriptionByClass(vcl::TClass cls) const
{
    const int index = IndexOf(cls);
    return index < 0 ? std::string() : GetDescription(index);
}

std::string TcxRegisteredClasses::GetHintByClass(vcl::TClass cls) const
{
    const int index = IndexOf(cls);
    return index < 0 ? std::string() : GetHint(index);
}

vcl::TClass TcxRegisteredClasses::FindByClassName(const std::string& className) const
{
    // Exact, case-sensitive comparison; the first match in list order wins.
    for (const TItem& i : items_)
        if (i.cls->ClassName() == className)
            return i.cls;
    return nullptr;
}

vcl::TClass TcxRegisteredClasses::FindByDescription(const std::string& description) const
{
    // Compares only the description part, exactly and with regard to case, unlike the case-blind
    // comparison used for sorting.
    for (int i = 0; i < Count(); ++i)
        if (GetDescription(i) == description)
            return items_[i].cls;
    return nullptr;
}

void TcxRegisteredClasses::SetSorted(bool value)
{
    if (sorted_ == value)
        return;
    sorted_ = value;
    if (sorted_)
        Sort();
}

int TcxRegisteredClasses::CompareItems(int index1, int index2) const
{
    return rtl::AnsiCompareText(GetDescription(index1), GetDescription(index2));
}

void TcxRegisteredClasses::Sort()
{
    // Sort positions through CompareItems, so a descendant's order applies.
    std::vector<int> order(items_.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // CompareItems takes indices into items_, so items_ must stay unchanged while the sort runs.
    // The indices are sorted instead and the reordered copy is built afterwards. The stable sort
    // keeps equal descriptions in the order they were registered.
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) { return CompareItems(a, b) < 0; });
    std::vector<TItem> sorted;
    sorted.reserve(items_.size());
    for (int i : order)
        sorted.push_back(items_[i]);
    items_ = std::move(sorted);
}

} // namespace lookandfeel
