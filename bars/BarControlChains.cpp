#include "bars/BarControlChains.h"

#include "bars/dxBarControl.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarSubMenuControl.h"

namespace bars {

TCustomdxBarControl* GetRootBarControl(TCustomdxBarControl* barControl)
{
    TCustomdxBarControl* current = barControl;
    // Each step goes one window up a chain of live windows; the bound only guards a loop that a
    // damaged chain could make.
    for (int steps = 0; current && steps < 1000; ++steps) {
        if (current->ComponentState().Contains(vcl::csDestroying))
            break;
        TCustomdxBarControl* parent = current->ParentBar();
        if (!parent)
            break;
        current = parent;
    }
    return current;
}

TCustomdxBarControl* GetRootToolbar(TCustomdxBarControl* barControl)
{
    TCustomdxBarControl* root = GetRootBarControl(barControl);
    return dynamic_cast<TdxBarSubMenuControl*>(root) ? nullptr : root;
}

TCustomdxBarControl* GetItemRootBarControl(TdxBarItemControl* itemControl)
{
    return itemControl ? GetRootBarControl(itemControl->Parent()) : nullptr;
}

TCustomdxBarControl* GetItemRootToolbar(TdxBarItemControl* itemControl)
{
    return itemControl ? GetRootToolbar(itemControl->Parent()) : nullptr;
}

} // namespace bars
