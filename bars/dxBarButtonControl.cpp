#include "bars/dxBarButtonControl.h"

#include "bars/dxBarControl.h"
#include "bars/dxBarItem.h"
#include "bars/dxBarItemLink.h"
#include "platform/vcl/WeakLink.h"

namespace bars {

namespace {

TdxBarItemControl* CreateButtonControl(TdxBarItemLink* link)
{
    return new TdxBarButtonControl(link);
}

const TdxBarItemControlClassInfo kButtonControl { "TdxBarButtonControl", &CreateButtonControl };

} // namespace

TdxBarItemControlClass TdxBarButtonControl::StaticControlClass()
{
    return &kButtonControl;
}

void TdxBarButtonControl::ControlClick(bool)
{
    if (!Enabled())
        return;
    // Closing the menu frees this control; the item and its link may die in the click handler.
    vcl::TWeakLink<TdxBarItem> item(Item());
    vcl::TWeakLink<TdxBarItemLink> link(ItemLink());
    if (TCustomdxBarControl* bar = Parent(); bar && bar->HideOnClick())
        bar->HideAll();
    if (!item)
        return;
    item->SetClickItemLink(link.Get());
    item->Click();
    if (item)
        item->SetClickItemLink(nullptr);
}

} // namespace bars
