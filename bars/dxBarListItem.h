#pragma once

// The list item: a container item that turns a string list into numbered (and optionally
// checked) button entries each time its sub-menu opens. A "-" string separates groups. Choosing an
// entry sets ItemIndex to that string's position and runs the list item's own click; opening the
// list runs no click.
//
// User-interface thread only. The generated buttons belong to the manager's form and are freed
// with the list item.

#include "bars/dxBarContainerItem.h"
#include "platform/rtl/StringList.h"

#include <memory>
#include <string>
#include <vector>

namespace bars {

class TdxBarButton;

class TdxBarListItem : public TCustomdxBarContainerItem {
    VCL_DECLARE_CLASS(TdxBarListItem, TCustomdxBarContainerItem)
    explicit TdxBarListItem(vcl::TComponent* owner);
    ~TdxBarListItem() override;
    static void Publish(vcl::TPublisher<TdxBarListItem>& p);

    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int v) { itemIndex_ = v; }
    rtl::TStringList* Items() const { return items_.get(); }
    void SetItems(const rtl::TStringList* items);
    bool ShowCheck() const { return showCheck_; }
    void SetShowCheck(bool v) { showCheck_ = v; }
    bool ShowNumbers() const { return showNumbers_; }
    void SetShowNumbers(bool v) { showNumbers_ = v; }
    // The number of the selected entry, counting entries only ("-" strings do not count); -1 when
    // nothing is selected. Writing a number that matches no entry selects nothing.
    int DataIndex() const;
    void SetDataIndex(int v);
    // The caption of the k-th entry (from 0): its accelerator number, then the display text.
    std::string EntryCaption(int k, const std::string& text) const;
    // The generated buttons, while they exist.
    const std::vector<TdxBarButton*>& Buttons() const { return buttons_; }

    virtual std::string GetDisplayText(const std::string& s) const { return s; }

    bool InternalActuallyVisible() const override;
    void AddListedItemLinks(TdxBarItemLinks* links, int index, TdxBarItemLink* standFor, bool firstTime) override;
    void DeleteListedItemLinks(TdxBarItemLinks* links, int index) override;
    void ClearItemList() override;
    // Quiet while the list opens (one of its links is active).
    void DirectClick() override;
    // A generated button freed with the form before the list is forgotten.
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

protected:
    virtual void ItemsChanged();

private:
    void EntryClick(rtl::TObject* sender);

    int itemIndex_ = -1;
    std::vector<TdxBarButton*> buttons_;
    std::unique_ptr<rtl::TStringList> items_;
    bool showCheck_ = false;
    bool showNumbers_ = true;
};

} // namespace bars
