/*
 * Keeps named painter entries in a vector sorted by the names' case-sensitive order, while
 * matching names without regard to case, and tells the registered listeners whenever a painter is
 * added or removed. Looking up by name is a linear scan. Looking up by painter returns the first
 * entry, in sorted order, that holds it. Each change to the entries is followed by Changed.
 */
#include "lookandfeel/cxLookAndFeelPainterRegistry.h"

#include "platform/rtl/Utf8.h"

#include <algorithm>

namespace lookandfeel {

TcxExtendedStylePainters::~TcxExtendedStylePainters() = default;

int TcxExtendedStylePainters::FindInfoByName(const std::string& name, TcxExtendedStylePainterInfo*& info) const
{
    info = nullptr;
    // The length test is a cheap first filter, so only names of equal length reach SameText. The
    // index returned is a position in the sorted vector, which a later Register may shift.
    for (int i = 0; i < Count(); ++i)
        if (items_[i]->Name.size() == name.size() && rtl::SameText(items_[i]->Name, name)) {
            info = items_[i].get();
            return i;
        }
    return -1;
}

bool TcxExtendedStylePainters::Register(
    const std::string& name, TcxCustomLookAndFeelPainterClass painter, std::unique_ptr<rtl::TObject>& data)
{
    TcxExtendedStylePainterInfo* found;
    if (FindInfoByName(name, found) >= 0)
        return false;
    auto info = std::make_unique<TcxExtendedStylePainterInfo>();
    info->Data = std::move(data);
    info->Name = name;
    info->Painter = painter;
    items_.push_back(std::move(info));
    // Sorting after the append leaves the new entry's index unknown; stable_sort keeps entries
    // whose names compare equal in their order of registration.
    SortPainters();
    Changed(painter);
    return true;
}

bool TcxExtendedStylePainters::Register(const std::string& name, TcxCustomLookAndFeelPainterClass painter)
{
    std::unique_ptr<rtl::TObject> none;
    return Register(name, painter, none);
}

bool TcxExtendedStylePainters::Unregister(const std::string& name)
{
    TcxExtendedStylePainterInfo* info;
    const int index = FindInfoByName(name, info);
    if (index < 0)
        return false;
    // The entry is moved out before erase so it lives until this function returns; listeners told
    // by Changed no longer find the name.
    std::unique_ptr<TcxExtendedStylePainterInfo> entry = std::move(items_[index]);
    items_.erase(items_.begin() + index);
    Changed(entry->Painter);
    return true; // the entry and its data go now
}

bool TcxExtendedStylePainters::GetPainterByName(const std::string& name, TcxCustomLookAndFeelPainterClass& painter) const
{
    TcxExtendedStylePainterInfo* info;
    if (FindInfoByName(name, info) < 0)
        return false;
    painter = info->Painter;
    return true;
}

bool TcxExtendedStylePainters::GetNameByPainter(TcxCustomLookAndFeelPainterClass painter, std::string& name) const
{
    name.clear();
    for (const auto& i : items_)
        if (i->Painter == painter) {
            name = i->Name;
            return true;
        }
    return false;
}

bool TcxExtendedStylePainters::GetPainterData(TcxCustomLookAndFeelPainterClass painter, rtl::TObject*& data) const
{
    data = nullptr;
    for (const auto& i : items_)
        if (i->Painter == painter) {
            data = i->Data.get();
            return true;
        }
    return false;
}

void TcxExtendedStylePainters::AddListener(IcxLookAndFeelPainterListener* listener)
{
    // Null and already present listeners are ignored, so each listener is told once per change.
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void TcxExtendedStylePainters::RemoveListener(IcxLookAndFeelPainterListener* listener)
{
    std::erase(listeners_, listener);
}

void TcxExtendedStylePainters::Changed(TcxCustomLookAndFeelPainterClass painter)
{
    // A listener may remove itself (or others) while it is told: walk a copy, skip the departed.
    const std::vector<IcxLookAndFeelPainterListener*> snapshot = listeners_;
    // Walking the copy in reverse tells the most recently added listener first; one added during
    // notification is not told this time.
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
        if (std::find(listeners_.begin(), listeners_.end(), *it) != listeners_.end())
            (*it)->PainterChanged(painter);
}

void TcxExtendedStylePainters::SortPainters()
{
    std::stable_sort(items_.begin(), items_.end(),
        [](const auto& a, const auto& b) { return rtl::AnsiCompareStr(a->Name, b->Name) < 0; });
}

} // namespace lookandfeel
