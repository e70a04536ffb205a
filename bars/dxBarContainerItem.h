#pragma once

// Container items: sub-menu items whose entries are generated each time their sub-menu opens.
// TdxBarContainerItem inlines the links of its own collection into the menu where it stands; the
// container's control (TdxBarContainerItemControl) asks for the entries when it opens a sub-menu
// and takes them away again when the sub-menu closes.
//
// User-interface thread only.

#include "bars/dxBarSubItem.h"

namespace bars {

class TCustomdxBarContainerItem : public TCustomdxBarSubItem {
    VCL_DECLARE_CLASS(TCustomdxBarContainerItem, TCustomdxBarSubItem)
    explicit TCustomdxBarContainerItem(vcl::TComponent* owner);
    static void Publish(vcl::TPublisher<TCustomdxBarContainerItem>& p);

    // Puts the generated entries into `links` from `index`, each standing for `standFor`. The base
    // step rebuilds what was marked for clearing and, the first time, asks OnGetData for the data.
    virtual void AddListedItemLinks(TdxBarItemLinks* links, int index, TdxBarItemLink* standFor, bool firstTime);
    // Takes the generated entries out of `links` again.
    virtual void DeleteListedItemLinks(TdxBarItemLinks* links, int index);
    virtual void ClearItemList() { needClear_ = false; }
    // Whether the container's own row disappears at run time (its entries stand in its place).
    virtual bool HideWhenRun() const { return true; }
    void NeedClearItemList() { needClear_ = true; }
    bool NeedClear() const { return needClear_; }
    // Set while OnGetData runs.
    bool InGetData() const { return inGetData_; }

    bool InternalActuallyVisible() const override { return static_cast<bool>(OnGetData); }
    // The item's own links changed: its visibility may follow (not while OnGetData runs).
    void ItemLinksChanged() override;

    vcl::TNotifyEvent OnGetData;

private:
    bool inGetData_ = false;
    bool needClear_ = false;
};

class TdxBarContainerItem : public TCustomdxBarContainerItem {
    VCL_DECLARE_CLASS(TdxBarContainerItem, TCustomdxBarContainerItem)
    explicit TdxBarContainerItem(vcl::TComponent* owner);
    static void Publish(vcl::TPublisher<TdxBarContainerItem>& p);

    virtual bool IsItemsExist() const;
    bool InternalActuallyVisible() const override;
    void AddListedItemLinks(TdxBarItemLinks* links, int index, TdxBarItemLink* standFor, bool firstTime) override;
    // Frees the copies made by AddListedItemLinks; the item's own collection is never a target.
    void DeleteListedItemLinks(TdxBarItemLinks* links, int index) override;
};

} // namespace bars
