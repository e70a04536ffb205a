#pragma once

// The menu a right click on a bar window opens while its manager customizes or designs: reset,
// delete, rename, paint style and group separator of the clicked entry and, when designing,
// adding items and deleting the bar. The open popup, the entry it was opened on and the links of
// that bar window are process-wide while it is open.
//
// User-interface thread only: the right-button handler of the bar windows opens it; the
// customizing dialog reads the open popup and its entry.

#include "bars/dxBarSubMenuControl.h"
#include "platform/classes/Create.h"

#include <memory>
#include <vector>

namespace bars {

class TdxBarButton;
class TdxBarEdit;

class TdxBarCustomizingPopup : public TdxBarSubMenuControl {
    VCL_DECLARE_CLASS(TdxBarCustomizingPopup, TdxBarSubMenuControl)
    // link: the entry that was right-clicked, or null; links: the links of the bar window that was.
    TdxBarCustomizingPopup(TdxBarManager* manager, TdxBarItemLink* link, TdxBarItemLinks* links);
    ~TdxBarCustomizingPopup() override;

    // The number of design-mode entries before "&Reset" (4, 3 or 0).
    int DesignItemCount() const { return designItemCount_; }
    // Its entries run even while the manager customizes.
    bool GetIsCustomizing() const override { return false; }

    // What the entries do, by their tag (negative: the design-mode entries).
    void ItemClick(rtl::TObject* sender);
    void DesignItemClick(int tag);
    void EditChange(rtl::TObject* sender);

private:
    TdxBarCustomizingPopup(TdxBarManager* manager, TdxBarItemLink* link, TdxBarItemLinks* links,
        std::unique_ptr<TdxBarItemLinks> own);
    void AddEntry(int number);
    void FillAddItemMenu(TdxBarItemLinks* links);
    void SetStates(TdxBarItemLink* link);
    void DoCloseUp();

    std::unique_ptr<TdxBarItemLinks> links_;
    int designItemCount_ = 0;
    // The buttons of the "Add &Item" sub-menu go with the popup.
    std::vector<vcl::TOwned<TdxBarButton>> addItemButtons_;
};

// Opens the customizing popup for the right-clicked entry (or none) of a bar window's links at
// the screen point.
void ShowCustomizingPopup(TdxBarManager* manager, TdxBarItemLink* link, TdxBarItemLinks* links, win::POINT screen);

// The open customizing popup and the entry it was opened on; null when none.
TdxBarCustomizingPopup* dxBarCustomizingPopup();
TdxBarItemLink* dxBarCustomizingPopupItemLink();
TdxBarItemLinks* dxBarCustomizingPopupItemLinks();
// Set while a design-mode entry of the popup runs: the customizing dialog's command list then
// waits for the popup's own refresh.
bool CustomizingPopupBusy();

} // namespace bars
