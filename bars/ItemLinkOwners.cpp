/*
 * Cross-casts from the framework's link, bar, item and control classes to the interfaces declared
 * in ItemLinkOwners.h. Callers can then use toolbar, sub-item or window-control behaviour without
 * naming the implementing classes. Each cast yields null for a null pointer or for an object that
 * does not implement the interface.
 */
#include "bars/ItemLinkOwners.h"

#include "bars/dxBarControl.h"
#include "bars/dxBarItem.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarItemLinks.h"

namespace bars {

IdxBarToolbar* ToolbarOf(const TdxBarItemLinks* links)
{
    return links ? dynamic_cast<IdxBarToolbar*>(links->Owner()) : nullptr;
}

IdxBarToolbarWindow* ToolbarWindowOf(const TCustomdxBarControl* bar)
{
    // const_cast lets a const bar yield the interface, whose members, such as BarGetFocus, are not
    // all const.
    return dynamic_cast<IdxBarToolbarWindow*>(const_cast<TCustomdxBarControl*>(bar));
}

IdxBarSubItem* AsSubItem(const TdxBarItem* item)
{
    return dynamic_cast<IdxBarSubItem*>(const_cast<TdxBarItem*>(item));
}

IdxBarWindowControl* AsWindowControl(const TdxBarItemControl* control)
{
    return dynamic_cast<IdxBarWindowControl*>(const_cast<TdxBarItemControl*>(control));
}

bool IsVerticalToolbar(const TCustomdxBarControl* bar)
{
    const IdxBarToolbarWindow* toolbar = ToolbarWindowOf(bar);
    return toolbar && toolbar->Vertical();
}

bool IsVertical(const TCustomdxBarControl* bar)
{
    const IdxBarToolbarWindow* toolbar = ToolbarWindowOf(bar);
    // IsVertical needs both flags, so a vertical toolbar that does not turn its items counts only
    // for IsVerticalToolbar.
    return toolbar && toolbar->Vertical() && toolbar->RotateWhenVertical();
}

} // namespace bars
