#pragma once

// The toolbars list: a sub-menu item whose sub-menu, each time it opens, lists the manager's
// closable toolbars as check buttons (down while the toolbar shows; a click shows or hides it),
// then "Customize...". The entries are the framework's own and are never stored; while the bars
// are customized the item opens nothing.
//
// User-interface thread only.

#include "bars/ItemRegistry.h"
#include "bars/dxBarSubItem.h"
#include "bars/dxBarSubItemControl.h"

namespace barsextra {

class TdxBarToolbarsListItem : public bars::TCustomdxBarSubItem {
    VCL_DECLARE_CLASS(TdxBarToolbarsListItem, bars::TCustomdxBarSubItem)
    explicit TdxBarToolbarsListItem(vcl::TComponent* owner);
    static void Publish(vcl::TPublisher<TdxBarToolbarsListItem>&) { }

    bool HasDesignTimeLinks() const override { return false; }
};

class TdxBarToolbarsListItemControl : public bars::TdxBarSubItemControl {
public:
    using bars::TdxBarSubItemControl::TdxBarSubItemControl;
    void CreateSubMenuControl() override;
    static bars::TdxBarItemControlClass StaticControlClass();
};

} // namespace barsextra
