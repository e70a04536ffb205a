/*
 * Keeps a bar manager's category list and its items' category numbers in step, and holds the
 * manager's per-category visibility. Delete, insert, exchange and move first free or renumber the
 * affected items through the manager, then change the names. Move sets moving_ while the base list
 * moves the line, so Delete and InsertObject pass straight through during it. Visibility lives in
 * records created on demand, so a category with no record reads as items always shown and category
 * listed. DefineProperties streams both settings as lists of one value per category, read back by
 * position.
 */
#include "bars/dxBarCategories.h"

#include "bars/dxBarManager.h"
#include "bars/dxBarStrs.h"
#include "platform/rtl/Filer.h"
#include "platform/classes/Create.h"
#include "platform/classes/Filer.h"
#include "platform/rtl/ScopeGuard.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace bars {

TdxBarManagerCategories::TdxBarManagerCategories(TdxBarManager* manager)
    : manager_(manager)
{
    // The records are the lines' objects: the list frees them with their lines.
    SetOwnsObjects(true);
    // Every change to the names reports to the manager's designer.
    OnChange = [this](rtl::TObject*) { manager_->DesignerModified(); };
    if (!manager_->GetIsLoading())
        AddDefault();
}

TdxBarManagerCategories::~TdxBarManagerCategories() = default;

TdxBarCategoryData* TdxBarManagerCategories::Data(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return static_cast<TdxBarCategoryData*>(GetObject(index));
}

TdxBarCategoryData* TdxBarManagerCategories::NeedData(int index)
{
    if (index < 0 || index >= Count())
        return nullptr;
    // The list owns its objects, so releasing the new record hands it to the list, which frees it
    // with the line.
    if (!GetObject(index))
        PutObject(index, std::make_unique<TdxBarCategoryData>().release());
    return Data(index);
}

void TdxBarManagerCategories::Assign(const rtl::TPersistent* source)
{
    // A source that is not a string list falls back to the base assign. A plain string list gives
    // lines with no record, which read as the defaults.
    const auto* strings = dynamic_cast<const rtl::TStrings*>(source);
    if (!strings) {
        rtl::TStringList::Assign(source);
        return;
    }
    // Records belong to one list: a source's records are copied, never shared.
    const auto* categories = dynamic_cast<const TdxBarManagerCategories*>(source);
    // The guard ends the update even if copying throws, so listeners get one change for the whole
    // assign.
    BeginUpdate();
    rtl::ScopeExit endUpdate([&] { EndUpdate(); });
    // Clear frees this list's current records, because the list owns its objects.
    Clear();
    for (int i = 0; i < strings->Count(); ++i) {
        std::unique_ptr<TdxBarCategoryData> data;
        if (const TdxBarCategoryData* from = categories ? categories->Data(i) : nullptr) {
            data = std::make_unique<TdxBarCategoryData>();
            data->ItemsVisible = from->ItemsVisible;
            data->LoadedItemsVisible = from->LoadedItemsVisible;
            data->Visible = from->Visible;
        }
        AddObject(strings->Strings(i), data.release());
    }
}

void TdxBarManagerCategories::Renumber(int from, int to)
{
    std::vector<TdxBarItem*> items;
    // The items are gathered before any is changed, so the renumbering cannot pick up items it has
    // just moved.
    manager_->GetAllItemsByCategory(from, items);
    for (TdxBarItem* item : items)
        item->category_ = to;
}

void TdxBarManagerCategories::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    // moving_ is set only around the base Move, whose items were already renumbered, so here the
    // line is just dropped.
    if (moving_) {
        rtl::TStringList::Delete(index);
        return;
    }
    std::vector<TdxBarItem*> doomed;
    manager_->GetAllItemsByCategory(index, doomed);
    // The deleted category's items are freed before later numbers shift down, so none of them is
    // carried into the next category.
    for (TdxBarItem* item : doomed)
        vcl::Free(item);
    // Ascending order empties each target first. Deleting 1 of 4 moves 2 to 1, then 3 to 2.
    for (int k = index + 1; k < Count(); ++k)
        Renumber(k, k - 1);
    rtl::TStringList::Delete(index);
    if (Count() == 0)
        AddDefault();
}

void TdxBarManagerCategories::InsertObject(int index, std::string s, rtl::TObject* object)
{
    if (index < 0 || index > Count())
        return;
    // Descending order vacates each target first. Inserting at 1 among 3 moves 2 to 3, then 1 to
    // 2, and so keeps the groups from merging.
    if (!moving_ && index < Count())
        for (int k = Count() - 1; k >= index; --k)
            Renumber(k, k + 1);
    rtl::TStringList::InsertObject(index, std::move(s), object);
}

void TdxBarManagerCategories::Exchange(int index1, int index2)
{
    if (index1 < 0 || index1 >= Count() || index2 < 0 || index2 >= Count() || index1 == index2)
        return;
    // Both groups are collected before either is reassigned; otherwise the second lookup would
    // find the first group's items too. Unlike Renumber, this goes through SetCategory.
    std::vector<TdxBarItem*> first, second;
    manager_->GetAllItemsByCategory(index1, first);
    manager_->GetAllItemsByCategory(index2, second);
    for (TdxBarItem* item : first)
        item->SetCategory(index2);
    for (TdxBarItem* item : second)
        item->SetCategory(index1);
    rtl::TStringList::Exchange(index1, index2);
}

void TdxBarManagerCategories::Move(int curIndex, int newIndex)
{
    if (curIndex < 0 || curIndex >= Count() || newIndex < 0 || newIndex >= Count() || curIndex == newIndex)
        return;
    // The moved category's items are set aside under a number no category has while the others
    // shift.
    constexpr int kMoving = -1000;
    // Example with curIndex 3 and newIndex 1: items of 3 are parked at kMoving, 2 becomes 3, 1
    // becomes 2, and the parked items become 1.
    std::vector<TdxBarItem*> moved;
    manager_->GetAllItemsByCategory(curIndex, moved);
    for (TdxBarItem* item : moved)
        item->category_ = kMoving;
    if (curIndex > newIndex)
        for (int k = curIndex - 1; k >= newIndex; --k)
            Renumber(k, k + 1);
    else
        for (int k = curIndex + 1; k <= newIndex; ++k)
            Renumber(k, k - 1);
    for (TdxBarItem* item : moved)
        item->category_ = newIndex;
    // The guard clears moving_ even if the base Move throws, so later Delete and InsertObject
    // calls renumber again.
    moving_ = true;
    rtl::ScopeExit clearMoving([&] { moving_ = false; });
    rtl::TStringList::Move(curIndex, newIndex);
}

void TdxBarManagerCategories::AddDefault()
{
    Add(dxBarStr(dxSBAR_DEFAULTCATEGORYNAME));
}

bool TdxBarManagerCategories::HasNonDefaultVisibility() const
{
    // This goes through the manager's getters, so a category without a record counts as default.
    for (int i = 0; i < Count(); ++i)
        if (manager_->GetCategoryItemsVisible(i) != ivAlways || !manager_->GetCategoryVisible(i))
            return true;
    return false;
}

void TdxBarManagerCategories::ReadPerCategory(
    rtl::TReader& reader, const std::function<void(rtl::TReader&, int)>& readOne)
{
    BeginUpdate();
    rtl::ScopeExit endUpdate([&] { EndUpdate(); });
    reader.ReadListBegin();
    // i counts values read, not categories, so the per-value readers must ignore any i at or past
    // Count().
    for (int i = 0; !reader.EndOfList(); ++i)
        readOne(reader, i);
    reader.ReadListEnd();
}

void TdxBarManagerCategories::DefineProperties(vcl::TFiler& filer)
{
    vcl::TPersistent::DefineProperties(filer);
    // Both lists are written only when a category departs from the defaults (its items shown,
    // itself listed), so a resource that never changed them reads and writes back unchanged.
    const bool hasData = HasNonDefaultVisibility();
    filer.DefineProperty(
        "ItemsVisibles",
        [this](rtl::TReader& reader) {
            ReadPerCategory(reader, [this](rtl::TReader& r, int i) {
                const int v = r.ReadInteger();
                // Values outside ivNever to ivAlways are read and dropped, as are values for
                // categories that do not exist.
                if (i < Count() && v >= ivNever && v <= ivAlways)
                    manager_->SetCategoryItemsVisible(i, static_cast<TdxBarItemVisible>(v));
            });
        },
        [this](rtl::TWriter& writer) {
            writer.WriteListBegin();
            for (int i = 0; i < Count(); ++i)
                writer.WriteInteger(manager_->GetCategoryItemsVisible(i));
            writer.WriteListEnd();
        },
        hasData);
    filer.DefineProperty(
        "Visibles",
        [this](rtl::TReader& reader) {
            ReadPerCategory(reader, [this](rtl::TReader& r, int i) {
                const bool v = r.ReadBoolean();
                if (i < Count())
                    manager_->SetCategoryVisible(i, v);
            });
        },
        [this](rtl::TWriter& writer) {
            writer.WriteListBegin();
            for (int i = 0; i < Count(); ++i)
                writer.WriteBoolean(manager_->GetCategoryVisible(i));
            writer.WriteListEnd();
        },
        hasData);
}

// The manager's category visibility.

TdxBarItemVisible TdxBarManager::GetCategoryItemsVisible(int index) const
{
    // An index out of range reads as ivNever. A category without a record reads as ivAlways.
    if (index < 0 || index >= categories_->Count())
        return ivNever;
    const TdxBarCategoryData* data = categories_->Data(index);
    return data ? data->ItemsVisible : ivAlways;
}

bool TdxBarManager::GetCategoryVisible(int index) const
{
    if (index < 0 || index >= categories_->Count())
        return false;
    const TdxBarCategoryData* data = categories_->Data(index);
    return data ? data->Visible : true;
}

void TdxBarManager::SetCategoryVisible(int index, bool value)
{
    // Setting a category to the value it already has makes no record and does not mark the
    // designer modified.
    if (index < 0 || index >= categories_->Count() || GetCategoryVisible(index) == value)
        return;
    categories_->NeedData(index)->Visible = value;
    DesignerModified();
}

void TdxBarManager::SetCategoryItemsVisible(int index, TdxBarItemVisible value)
{
    if (index < 0 || index >= categories_->Count())
        return;
    // old is read before NeedData creates a record, so a category without one counts as ivAlways.
    const TdxBarItemVisible old = GetCategoryItemsVisible(index);
    TdxBarCategoryData* data = categories_->NeedData(index);
    // While loading, only LoadedItemsVisible changes. ItemsVisible and the items stay untouched.
    if (GetIsLoading()) {
        data->LoadedItemsVisible = value;
        return;
    }
    data->ItemsVisible = value;
    // At design time only the record changes. The items' own visibility is left alone.
    if (IsDesigning()) {
        if (value != old)
            DesignerModified();
        return;
    }
    std::vector<TdxBarItem*> items;
    GetAllItemsByCategory(index, items);
    // When showing, the items are set in the reverse of the order the manager returned them.
    if (value == ivAlways)
        std::reverse(items.begin(), items.end());
    // Empty bars are listed before the change only when auto-hiding is on, so AutoHideBars can
    // compare against them.
    const std::vector<TdxBar*> emptyBefore = autoHideEmptyBars_ ? EmptyBars() : std::vector<TdxBar*> {};
    // Updates stay locked while the items change. The guard restores the previous lock state, even
    // on a throw, before the designer is notified.
    const bool saved = LockUpdate();
    SetLockUpdate(true);
    {
        rtl::ScopeExit restoreLock([&] { SetLockUpdate(saved); });
        // Items whose visibility the user set apart from the category's keep it.
        for (TdxBarItem* item : items) {
            // An item still loading holds its streamed visibility apart.
            const TdxBarItemVisible own = item->GetIsLoading() ? item->LoadedVisible() : item->Visible();
            // Only items that still matched the category's old setting follow the new one.
            if (own == old)
                item->SetVisible(value);
        }
        AutoHideBars(value, emptyBefore);
    }
    if (value != old)
        DesignerModified();
}

} // namespace bars
