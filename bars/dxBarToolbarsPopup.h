#pragma once

// The menu a right click on a dock site or a toolbar opens: one checked entry per toolbar the
// user may close, then "&Customize...". The popup owns the link collection it shows and frees
// itself when it closes, like every menu window.
//
// User-interface thread only: the right-button handlers of dock sites and toolbar windows call
// ShowToolbarsPopup.

#include "bars/dxBarSubMenuControl.h"

#include <memory>

namespace bars {

class TdxBarToolbarsPopup : public TdxBarSubMenuControl {
    VCL_DECLARE_CLASS(TdxBarToolbarsPopup, TdxBarSubMenuControl)
    explicit TdxBarToolbarsPopup(TdxBarManager* manager);
    ~TdxBarToolbarsPopup() override;

    // Its entries run even while the manager customizes.
    bool GetIsCustomizing() const override { return false; }

private:
    TdxBarToolbarsPopup(TdxBarManager* manager, std::unique_ptr<TdxBarItemLinks> links);

    std::unique_ptr<TdxBarItemLinks> links_;
};

// Opens the toolbars popup of the manager at the screen point, after closing every open bar
// window; nothing opens when it would have no entry.
void ShowToolbarsPopup(TdxBarManager* manager, win::POINT screen);

} // namespace bars
