#pragma once

// The in-place sub item: in a menu its entries open right below its own row instead of in a
// further menu; a click (or Left and Right) expands and collapses them, and the row stays
// selected across the rebuild. On a toolbar it opens an ordinary sub-menu. With
// KeepBeginGroupWhileExpanded the entry after the expanded block begins a group while the block
// is open.
//
// User-interface thread only. Expanding or collapsing rebuilds every menu window that shows the
// item at once, which frees the item controls of those windows.

#include "bars/dxBarContainerItem.h"
#include "bars/dxBarContainerItemControl.h"

#include <functional>

namespace barsextra {

using TdxBarInPlaceSubItemEvent = std::function<void(rtl::TObject* sender, bars::TdxBarItemLink* link)>;

class TdxBarInPlaceSubItem : public bars::TdxBarContainerItem {
    VCL_DECLARE_CLASS(TdxBarInPlaceSubItem, bars::TdxBarContainerItem)
    explicit TdxBarInPlaceSubItem(vcl::TComponent* owner);
    static void Publish(vcl::TPublisher<TdxBarInPlaceSubItem>& p);

    bool Expanded() const { return expanded_; }
    void SetExpanded(bool v);
    bool KeepBeginGroupWhileExpanded() const { return keepBeginGroupWhileExpanded_; }
    void SetKeepBeginGroupWhileExpanded(bool v) { keepBeginGroupWhileExpanded_ = v; }
    // Set while SetExpanded rebuilds the menu windows.
    bool Rebuilding() const { return rebuilding_; }

    TdxBarInPlaceSubItemEvent OnAfterExpand, OnBeforeCollapse;

    void AddListedItemLinks(bars::TdxBarItemLinks* links, int index, bars::TdxBarItemLink* standFor,
        bool firstTime) override;
    void DeleteListedItemLinks(bars::TdxBarItemLinks* links, int index) override;
    bool HideWhenRun() const override { return false; }
    bool InternalActuallyVisible() const override { return true; }

protected:
    virtual void DoAfterExpand(bars::TdxBarItemLink* link);
    virtual void DoBeforeCollapse(bars::TdxBarItemLink* link);

private:
    // The entry after the expanded block of `link` begins a group (or no longer does).
    void ChangeNextItemLinkBeginGroup(bars::TdxBarItemLink* link, bool value);

    bool expanded_ = false;
    bool rebuilding_ = false;
    bool keepBeginGroupWhileExpanded_ = false;
};

class TdxBarInPlaceSubItemControl : public bars::TdxBarContainerItemControl {
public:
    using bars::TdxBarContainerItemControl::TdxBarContainerItemControl;

    TdxBarInPlaceSubItem* InPlaceItem() const;

    void ControlClick(bool byMouse) override;
    void DblClick() override;
    bool WantsKey(int key) const override;
    void KeyDown(int key) override;
    bool HasSubMenu() const override;
    bool IsExpandable() const override;
    int Width(bars::TdxBarPaintType type) const override;
    int Height(bars::TdxBarPaintType type) const override;
    void Paint(vcl::TCanvas* canvas, const win::RECT& r, bars::TdxBarPaintType type, bool selected) const override;

    static bars::TdxBarItemControlClass StaticControlClass();

private:
    bool InMenu() const;
};

} // namespace barsextra
