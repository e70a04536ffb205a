/*
 * Builds the control that shows a container item in a bar, and the sub-menu window that control
 * opens. CreateSubMenuControl makes a TContainerItemSubMenuControl over the item's own links and
 * then has the item generate its entries into them. The sub-menu's Hide removes those entries at
 * most once. Its destructor marks the item's list for clearing, so the next opening rebuilds it.
 * The sub-menu reaches its item only through a weak link, so an item freed while the menu is open
 * is left alone.
 */
#include "bars/dxBarContainerItemControl.h"

#include "bars/BarCustomizing.h"
#include "bars/dxBarContainerItem.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/Create.h"

namespace bars {

namespace {

// Factory recorded in the class info below; it gives each link that uses this control class its
// own control.
TdxBarItemControl* CreateContainerItemControl(TdxBarItemLink* link)
{
    return new TdxBarContainerItemControl(link);
}

// Pairs the class name with the factory; StaticControlClass hands out the address of this single
// constant.
const TdxBarItemControlClassInfo kContainerItemControl { "TdxBarContainerItemControl",
    &CreateContainerItemControl };

} // namespace

TdxBarItemControlClass TdxBarContainerItemControl::StaticControlClass()
{
    return &kContainerItemControl;
}

TCustomdxBarContainerItem* TdxBarContainerItemControl::ContainerItem() const
{
    return dynamic_cast<TCustomdxBarContainerItem*>(Item());
}

void TdxBarContainerItemControl::CreateSubMenuControl()
{
    TCustomdxBarContainerItem* item = ContainerItem();
    // In customizing mode no sub-menu opens and no entries are generated.
    if (!item || Customizing(this))
        return;
    // The sub-menu exists before the entries are added. They go in from index 0 and stand for this
    // control's link, and firstTime true lets the item ask OnGetData for its data.
    vcl::Create<TContainerItemSubMenuControl>(item);
    item->AddListedItemLinks(item->ItemLinks(), 0, ItemLink(), true);
}

std::string TdxBarContainerItemControl::GetCaption() const
{
    const std::string caption = TdxBarSubItemControl::GetCaption();
    TCustomdxBarContainerItem* item = ContainerItem();
    const bool inMenu = dynamic_cast<TdxBarSubMenuControl*>(Parent()) != nullptr;
    // Example: inside a sub-menu, for an item whose HideWhenRun is true, the caption "Files"
    // becomes "(Files)". On a toolbar, or without a container item, it is returned unchanged.
    const bool realCaption = !inMenu || !item || !item->HideWhenRun();
    return realCaption ? caption : "(" + caption + ")";
}

bool TdxBarContainerItemControl::IsExpandable() const
{
    return !Customizing(this);
}

void TdxBarContainerItemControl::Paint(
    vcl::TCanvas* canvas, const win::RECT& r, TdxBarPaintType type, bool selected) const
{
    if (type != ptMenu) {
        TdxBarSubItemControl::Paint(canvas, r, type, selected);
        return;
    }
    TCustomdxBarControl* bar = Parent();
    // A zero-width rectangle draws nothing, and neither does a control without a parent bar.
    if (!bar || r.right == r.left)
        return;
    win::RECT entry = r;
    bar->Painter()->DrawGlyphAndTextInSubMenu(
        const_cast<TdxBarContainerItemControl*>(this), canvas->Handle(), entry, false, true, false);
}

VCL_IMPLEMENT_CLASS(TContainerItemSubMenuControl)

TContainerItemSubMenuControl::TContainerItemSubMenuControl(TCustomdxBarContainerItem* item)
    : TdxBarSubMenuControl(item->ItemLinks())
    , item_(item)
{
}

TContainerItemSubMenuControl::~TContainerItemSubMenuControl()
{
    if (TCustomdxBarContainerItem* item = item_.Get())
        item->NeedClearItemList();
}

void TContainerItemSubMenuControl::Hide()
{
    // The generated entries go before the menu closes, so that nothing else ever shows them.
    if (!closing_) {
        // Setting closing_ before deleting keeps a second Hide from deleting again. It would
        // otherwise free entries that are no longer there.
        closing_ = true;
        if (TCustomdxBarContainerItem* item = item_.Get())
            if (TdxBarItemLinks* links = ItemLinks())
                item->DeleteListedItemLinks(links, 0);
    }
    TdxBarSubMenuControl::Hide();
}

} // namespace bars
