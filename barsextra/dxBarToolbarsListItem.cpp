/*
 * Registers the toolbars list item and its control class, and rebuilds the sub-menu's content each
 * time the control creates its sub-menu. Old internal items and links are cleared, the manager
 * fills the links with its toolbars list, and only then does the base sub-item control build the
 * menu from them.
 */
#include "barsextra/dxBarToolbarsListItem.h"

#include "bars/BarCustomizing.h"
#include "bars/BarItemServices.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "platform/classes/ClassFactory.h"

namespace barsextra {

using namespace bars;

VCL_IMPLEMENT_CLASS(TdxBarToolbarsListItem)

namespace {

TdxBarItemControl* CreateToolbarsListControl(TdxBarItemLink* link)
{
    return new TdxBarToolbarsListItemControl(link);
}

const TdxBarItemControlClassInfo kToolbarsListControl { "TdxBarToolbarsListItemControl",
    &CreateToolbarsListControl };

} // namespace

TdxBarToolbarsListItem::TdxBarToolbarsListItem(vcl::TComponent* owner)
    : TCustomdxBarSubItem(owner)
{
}

TdxBarItemControlClass TdxBarToolbarsListItemControl::StaticControlClass()
{
    return &kToolbarsListControl;
}

void TdxBarToolbarsListItemControl::CreateSubMenuControl()
{
    TCustomdxBarSubItem* item = SubItem();
    TdxBarManager* manager = GetBarManager();
    // While customizing, nothing is rebuilt and the links stay as they are.
    if (!item || !manager || Customizing(this))
        return;
    // The buttons of the last opening have no controls any more: they go before new ones come.
    ClearInternalItemList();
    item->ItemLinks()->Clear();
    manager->CreateToolbarsPopupList(item->ItemLinks());
    TdxBarSubItemControl::CreateSubMenuControl();
}

} // namespace barsextra
