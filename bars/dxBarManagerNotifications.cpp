// The side of the bar manager that answers the rest of the system: image-list changes, the
// brushes the painters borrow, the component framework's calls (Loaded, Notification,
// ReadState, SetName, GetChildren), the group register and the lookups of items by name and
// category. The class is declared in dxBarManager.h.

#include "bars/BarXPLook.h"
#include "bars/dxBarBackgrounds.h"
#include "bars/dxBarCategories.h"
#include "bars/dxBarGroup.h"
#include "bars/dxBarItem.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarManager.h"

#include "bars/dxBar.h"
#include "bars/dxBarToolbarControl.h"
#include "bars/dxBars.h"
#include "bars/dxDockControl.h"
#include "lookandfeel/cxObjectLinks.h"
#include "lookandfeel/dxOffice11.h"
#include "platform/gdi/Brush.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Utf8.h"
#include "platform/classes/Create.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Graphics.h"

#include <algorithm>

namespace bars {

// Re-notifies items when image lists or icon sizes change, holding the update lock meanwhile.
// Builds and frees the GDI brushes the painters read, and resets every dock and bar background
// after each rebuild. Loaded applies stored item visibility, bar state and dock heights, then any
// registry or ini layout, then category visibility, and finally drops empty dock rows over a copy
// of the dock list. Groups sit in a vector with a back pointer to their manager, so AddGroup first
// detaches a group from any other manager. Category lookups filter items by visibility except
// while designing, when every item of a valid category is returned.
void TdxBarManager::ObjectLinkDeleter::operator()(lookandfeel::TcxObjectLink* link) const
{
    lookandfeel::cxRemoveObjectLink(link);
}

// selectedItem_ is an object link whose Ref is read as the selected control; no link gives null.
TdxBarItemControl* TdxBarManager::SelectedItem() const
{
    return selectedItem_ ? static_cast<TdxBarItemControl*>(selectedItem_->Ref) : nullptr;
}

// Image lists.

template<class F> void TdxBarManager::ForItemsLocked(F&& f)
{
    // Skipped while the manager is loading or being destroyed, so items get no glyph notifications
    // then.
    if (GetIsLoading() || GetIsDestroying())
        return;
    // The previous lock state is restored by the scope guard even if f throws, so a nested call
    // leaves an outer lock in place.
    const bool saved = lockUpdate_;
    SetLockUpdate(true);
    rtl::ScopeExit restoreLock([&] { SetLockUpdate(saved); });
    for (size_t i = 0; i < items_.size(); ++i)
        f(items_[i]);
}

void TdxBarManager::ImagesChanged()
{
    ForItemsLocked([](TdxBarItem* item) {
        // Only items that use an image index, meaning one above -1, are told their glyph changed.
        if (item->ImageIndex() > -1)
            item->GlyphChanged();
    });
}

void TdxBarManager::DisabledImagesChanged()
{
    // Disabled images get no pass of their own; the same items as for the normal list are
    // refreshed.
    ImagesChanged();
}

void TdxBarManager::LargeImagesChanged()
{
    ForItemsLocked([](TdxBarItem* item) {
        if (item->UseLargeImages())
            item->LargeGlyphChanged();
    });
}

void TdxBarManager::DisabledLargeImagesChanged()
{
    // Refreshes the same items as the large image list.
    LargeImagesChanged();
}

void TdxBarManager::HotImagesChanged()
{
    ForItemsLocked([](TdxBarItem* item) {
        if (item->UseHotImages())
            item->HotGlyphChanged();
    });
}

void TdxBarManager::LargeIconsChanged()
{
    // Button metrics are recalculated before the designer is told and the bars repainted, so the
    // repaint uses the new sizes.
    CalcButtonsConsts();
    DesignerModified();
    RepaintBars();
}

// Brushes.

void TdxBarManager::CreateFlatToolbarsBrushes()
{
    // Existing brushes are freed first, so calling this again does not keep the previous handles
    // alive.
    DestroyFlatToolbarsBrushes();
    auto solid = [](vcl::TColor color) { return win::CreateSolidBrush(vcl::ColorToRGB(color)); };
    flatBorderBrush_ = solid(GetFlatToolbarsBorderColor());
    flatToolbarsBrush_ = solid(GetFlatToolbarsColor());
    flatDownedBrush_ = solid(GetFlatToolbarsDownedColor());
    flatDownedSelBrush_ = solid(GetFlatToolbarsDownedSelColor());
    flatSelBrush_ = solid(GetFlatToolbarsSelColor());
}

void TdxBarManager::DestroyFlatToolbarsBrushes()
{
    // Each handle is deleted only when set and is then reset to null, so a repeated call deletes
    // nothing twice.
    for (win::HBRUSH* brush :
        { &flatSelBrush_, &flatDownedSelBrush_, &flatDownedBrush_, &flatToolbarsBrush_, &flatBorderBrush_ }) {
        if (*brush)
            win::DeleteObject(*brush);
        *brush = win::HBRUSH();
    }
}

void TdxBarManager::CreateThemeToolbarsBrushes()
{
    DestroyThemeToolbarsBrushes();
    // Without visual styles the theme brush stays null.
    if (visualStylesAvailable_)
        themeToolbarsBrush_ = win::CreateSolidBrush(vcl::ColorToRGB(GetXPToolbarFillColor()));
}

void TdxBarManager::DestroyThemeToolbarsBrushes()
{
    if (themeToolbarsBrush_)
        win::DeleteObject(themeToolbarsBrush_);
    themeToolbarsBrush_ = win::HBRUSH();
}

void TdxBarManager::CreateToolbarsBrushes()
{
    CreateFlatToolbarsBrushes();
    CreateThemeToolbarsBrushes();
    lookandfeel::CreateOffice11Colors();
    // The flag records that this manager created the Office 11 colours; DestroyToolbarsBrushes
    // checks it before releasing them.
    office11ColorsHeld_ = true;
    ResetBackgrounds();
}

void TdxBarManager::RecreateToolbarsBrushes()
{
    CreateFlatToolbarsBrushes();
    CreateThemeToolbarsBrushes();
    // Refreshes the Office 11 colours instead of creating them, so office11ColorsHeld_ keeps its
    // value.
    lookandfeel::RefreshOffice11Colors();
    ResetBackgrounds();
}

void TdxBarManager::DestroyToolbarsBrushes()
{
    DestroyThemeToolbarsBrushes();
    DestroyFlatToolbarsBrushes();
    // Released only when this manager took its count.
    if (office11ColorsHeld_)
        lookandfeel::ReleaseOffice11Colors();
    office11ColorsHeld_ = false;
}

void TdxBarManager::ResetBackgrounds()
{
    // Docks are told of the change first; then each existing bar control drops its background and
    // is fully invalidated.
    for (TdxDockControl* dock : dockControls_) {
        dock->BarManagerChanged();
        dock->UpdateDoubleBuffered();
        dock->Invalidate();
    }
    // With no bar collection only the docks are reset.
    if (!bars_)
        return;
    for (int i = 0; i < bars_->Count(); ++i)
        if (TdxBarControl* control = bars_->Items(i)->Control()) {
            control->ResetBackground();
            control->UpdateDoubleBuffered();
            control->FullInvalidate();
        }
}

// Component framework.

void TdxBarManager::Loaded()
{
    vcl::TComponent::Loaded();
    // While updates are locked the loaded state is not applied.
    if (lockUpdate_)
        return;
    // Bars stay flagged as loading for the whole apply step; the guard clears the flag even if a
    // step throws, before categories and docks are handled.
    bars_->SetLoading(true);
    {
        rtl::ScopeExit endLoading([&] { bars_->SetLoading(false); });
        // Sub items finished their links in their own Loaded.
        for (size_t i = 0; i < items_.size(); ++i)
            items_[i]->SetVisible(items_[i]->LoadedVisible());
        for (int i = 0; i < bars_->Count(); ++i)
            bars_->Items(i)->ApplyLoaded();
        ApplyLoadedDockHeights();
        // The user's stored layout, never into the copy of a form resource.
        if (!designing_ && !LoadingFormCopy()) {
            if (storeInRegistry_)
                LoadFromRegistry(registryPath_);
            if (storeInIniFile_)
                LoadFromIniFile(iniFileName_);
        }
    }
    // Category visibility is applied after any stored layout has been read.
    for (int i = 0; i < categories_->Count(); ++i)
        if (const TdxBarCategoryData* data = categories_->Data(i))
            SetCategoryItemsVisible(i, data->LoadedItemsVisible);
    // The flag is raised while docks drop empty rows and update. The loop runs over a copy, so
    // changes to dockControls_ during UpdateDock do not disturb it.
    updatingDockControls_ = true;
    const std::vector<TdxDockControl*> docks = dockControls_;
    for (TdxDockControl* dock : docks) {
        dock->DropEmptyRows();
        dock->UpdateDock();
    }
    updatingDockControls_ = false;
}

void TdxBarManager::ReadState(vcl::TFormReader& reader)
{
    vcl::TComponent::ReadState(reader);
    ++readCount_;
}

void TdxBarManager::SetName(const std::string& newName)
{
    // The old name is captured before the base call replaces it.
    const std::string oldName = Name();
    vcl::TComponent::SetName(newName);
    // Renaming runs only in design mode, for a real change away from a non-empty name.
    if (!designing_ || oldName == newName || oldName.empty())
        return;
    // Items named after the manager follow its new name (M1Open becomes M2Open).
    const std::vector<TdxBarItem*> items = items_;
    // Works on a copy so renaming items cannot disturb the iteration.
    for (TdxBarItem* item : items) {
        const std::string& name = item->Name();
        // Only items with the same owner whose name is longer than the old name and starts with
        // it, ignoring case, are renamed. For old name M1, new name M2 and item m1Open, the result
        // is M2Open.
        if (item->Owner() != Owner() || name.size() <= oldName.size()
            || !rtl::SameText(std::string_view(name).substr(0, oldName.size()), oldName))
            continue;
        try {
            item->SetName(newName + name.substr(oldName.size()));
        } catch (const rtl::EComponentError&) {
            // The item keeps its name; the others still follow.
        }
    }
}

void TdxBarManager::GetChildren(const vcl::TGetChildProc& proc, vcl::TComponent* root)
{
    // Only items owned by root that belong to a category (not -1) are passed on, then the groups
    // owned by root.
    for (TdxBarItem* item : items_)
        if (item->Owner() == root && item->Category() != -1)
            proc(item);
    for (TdxBarGroup* group : groups_)
        if (group->Owner() == root)
            proc(group);
}

// Groups.

TdxBarGroup* TdxBarManager::Groups(int index) const
{
    // An index out of range returns null rather than throwing.
    if (index < 0 || index >= GroupCount())
        return nullptr;
    return groups_[static_cast<size_t>(index)];
}

void TdxBarManager::AddGroup(TdxBarGroup* group)
{
    // Null groups, and groups already registered here, are ignored, so one manager never lists a
    // group twice.
    if (!group || group->barManager_ == this)
        return;
    // A group registered with another manager is moved here.
    if (group->barManager_)
        group->barManager_->RemoveGroup(group);
    groups_.push_back(group);
    group->barManager_ = this;
}

void TdxBarManager::RemoveGroup(TdxBarGroup* group)
{
    // Removes every occurrence; the back pointer is cleared only when it points here.
    std::erase(groups_, group);
    if (group && group->barManager_ == this)
        group->barManager_ = nullptr;
}

void TdxBarManager::MoveGroup(TdxBarGroup* group, int index)
{
    const auto it = std::find(groups_.begin(), groups_.end(), group);
    // Unknown groups and indices outside the current range are ignored. For groups A,B,C,
    // MoveGroup(A,2) erases A and inserts it at 2, giving B,C,A.
    if (it == groups_.end() || index < 0 || index >= GroupCount())
        return;
    groups_.erase(it);
    groups_.insert(groups_.begin() + index, group);
}

TdxBarGroup* TdxBarManager::CreateGroup()
{
    // The group is owned by mainForm_ and then registered here.
    auto* group = vcl::Create<TdxBarGroup>(mainForm_);
    AddGroup(group);
    return group;
}

// Items.

void TdxBarManager::DestroyItems()
{
    // Each item is removed from items_ before it is freed, so the list never holds a freed item.
    while (!items_.empty()) {
        TdxBarItem* item = items_.back();
        items_.pop_back();
        vcl::Free(item);
    }
}

void TdxBarManager::MoveItem(int curIndex, int newIndex)
{
    // Both indices are checked before anything changes. For items A,B,C,D, MoveItem(0,2) gives
    // B,C,A,D.
    const int count = ItemCount();
    if (curIndex < 0 || curIndex >= count)
        rtl::ThrowListIndexError(curIndex);
    if (newIndex < 0 || newIndex >= count)
        rtl::ThrowListIndexError(newIndex);
    TdxBarItem* item = items_[static_cast<size_t>(curIndex)];
    items_.erase(items_.begin() + curIndex);
    items_.insert(items_.begin() + newIndex, item);
    DesignerModified();
}

void TdxBarManager::ExchangeItems(int index1, int index2)
{
    const int count = ItemCount();
    // Both indices are checked before the swap, so a bad index leaves the order untouched.
    for (int index : { index1, index2 })
        if (index < 0 || index >= count)
            rtl::ThrowListIndexError(index);
    std::swap(items_[static_cast<size_t>(index1)], items_[static_cast<size_t>(index2)]);
    DesignerModified();
}

// Lookups.

TdxBarItem* TdxBarManager::GetItemByName(const std::string& name) const
{
    // Case-insensitive; the first match in list order wins, and null means no match.
    for (TdxBarItem* item : items_)
        if (rtl::SameText(item->Name(), name))
            return item;
    return nullptr;
}

void TdxBarManager::GetAllItemsByCategory(int category, std::vector<TdxBarItem*>& list) const
{
    // The list is cleared first, so an invalid category returns it empty.
    list.clear();
    if (category < 0 || category >= categories_->Count())
        return;
    for (TdxBarItem* item : items_)
        if (item->Category() == category)
            list.push_back(item);
}

void TdxBarManager::GetItemsByCategory(int category, std::vector<TdxBarItem*>& list) const
{
    // While designing every item of the category is listed; otherwise only items that are actually
    // visible and not hidden.
    if (designing_) {
        GetAllItemsByCategory(category, list);
        return;
    }
    list.clear();
    if (category < 0 || category >= categories_->Count())
        return;
    for (TdxBarItem* item : items_)
        if (item->Category() == category && item->GetActuallyVisible() && !item->GetHidden())
            list.push_back(item);
}

int TdxBarManager::GetCountByCategory(int category) const
{
    // The filtered list is built on each call, so the count follows the design-mode rule of
    // GetItemsByCategory.
    std::vector<TdxBarItem*> list;
    GetItemsByCategory(category, list);
    return static_cast<int>(list.size());
}

TdxBarItem* TdxBarManager::GetItemByCategory(int category, int index) const
{
    std::vector<TdxBarItem*> list;
    GetItemsByCategory(category, list);
    // An index outside the filtered list yields null.
    if (index < 0 || index >= static_cast<int>(list.size()))
        return nullptr;
    return list[static_cast<size_t>(index)];
}

int TdxBarManager::GetCategoryRealIndex(int index) const
{
    // Maps a position among the visible categories to a real index, and in design mode returns it
    // unchanged. With category 0 hidden and 1 and 2 visible, index 1 gives 2; an index past the
    // last visible category gives -1.
    if (designing_)
        return index;
    int seen = -1;
    for (int i = 0; i < categories_->Count(); ++i)
        if (GetCategoryVisible(i) && ++seen == index)
            return i;
    return -1;
}

} // namespace bars
