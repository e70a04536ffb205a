#pragma once

// The control of a container item: a sub-item control whose sub-menu is a private window that the
// container fills with generated entries when it opens and empties when it closes.
//
// User-interface thread only.

#include "bars/ItemRegistry.h"
#include "bars/dxBarSubItemControl.h"
#include "bars/dxBarSubMenuControl.h"
#include "platform/classes/WeakLink.h"

namespace bars {

class TCustomdxBarContainerItem;

class TdxBarContainerItemControl : public TdxBarSubItemControl {
public:
    using TdxBarSubItemControl::TdxBarSubItemControl;

    TCustomdxBarContainerItem* ContainerItem() const;
    void CreateSubMenuControl() override;
    // In parentheses where the container's own row is only a stand-in for its entries.
    std::string GetCaption() const override;
    bool IsExpandable() const override;
    void Paint(vcl::TCanvas* canvas, const win::RECT& r, TdxBarPaintType type, bool selected) const override;

    static TdxBarItemControlClass StaticControlClass();
};

// The sub-menu of a container: it shows the container's links with the generated entries, takes
// them away before it closes, and never enters customizing mode.
class TContainerItemSubMenuControl : public TdxBarSubMenuControl {
    VCL_DECLARE_CLASS(TContainerItemSubMenuControl, TdxBarSubMenuControl)
    TContainerItemSubMenuControl(TCustomdxBarContainerItem* item);
    ~TContainerItemSubMenuControl() override;

    TCustomdxBarContainerItem* Item() const { return item_.Get(); }
    void Hide() override;

private:
    vcl::TWeakLink<TCustomdxBarContainerItem> item_;
    bool closing_ = false;
};

} // namespace bars
