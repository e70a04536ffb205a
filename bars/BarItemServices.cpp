/*
 * Generates unique default item names, builds the framework's own Customize entry of a toolbars
 * popup, and frees those framework-made items again. AddCustomizeLink records each item it creates
 * in InternalItemList, and ClearInternalItemList later frees those of them that no item control
 * shows.
 */
#include "bars/BarItemServices.h"

#include "bars/BarGlobals.h"
#include "bars/dxBarItem.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarStrs.h"
#include "lookandfeel/cxResourceStrings.h"
#include "platform/rtl/Utf8.h"
#include "platform/classes/ClassFactory.h"
#include "platform/vcl/Form.h"

namespace bars {

namespace {

bool NameTaken(TdxBarManager* manager, const std::string& name)
{
    // The comparison ignores ASCII case, so an item named DXBARBUTTON1 already blocks
    // dxBarButton1.
    for (int i = 0; i < manager->ItemCount(); ++i)
        if (rtl::SameText(manager->Items(i)->Name(), name))
            return true;
    // Naming the item also checks the form's other components; a taken name would raise there.
    vcl::TCustomForm* form = manager->MainForm();
    return form && form->FindComponent(name) != nullptr;
}

} // namespace

std::string dxGenBarItemName(TdxBarManager* manager, vcl::TClass itemClass)
{
    // Example: class name TdxBarButton gives dxBarButton1, or dxBarButton2 when that is taken;
    // without a manager the number is always 1.
    const std::string base = itemClass->ClassName().substr(1);
    for (int n = 1;; ++n) {
        std::string candidate = base + std::to_string(n);
        if (!manager || !NameTaken(manager, candidate))
            return candidate;
    }
}

void ClearInternalItemList()
{
    std::vector<TdxBarItem*>& list = InternalItemList();
    // Walks from the end; the size is read again at each step, so an index past the end is skipped
    // if the list got shorter meanwhile.
    for (size_t i = list.size(); i-- > 0;) {
        if (i >= list.size())
            continue;
        TdxBarItem* item = list[i];
        if (!item->HasControls())
            vcl::Free(item);
    }
}

TdxBarItemLink* AddCustomizeLink(TdxBarManager* manager, TdxBarItemLinks* links, bool beginGroup,
    vcl::TClass itemClass, const vcl::TNotifyEvent& onClick, bool customizingDialogOpen)
{
    if (!manager || !links || !manager->CanCustomize() || !itemClass
        || !itemClass->InheritsFrom(TdxBarItem::StaticClass()))
        return nullptr;
    auto* item = dynamic_cast<TdxBarItem*>(itemClass->CreateComponent(nullptr));
    if (!item)
        return nullptr;
    // Recorded so ClearInternalItemList can free it once no item control shows it; created with no
    // owner, nothing else frees it.
    InternalItemList().push_back(item);
    // An ownerless item joins the first manager of the process; this one is the popup's.
    item->SetParentComponent(manager);
    item->SetCaption(lookandfeel::cxGetResourceString(&dxSBAR_CUSTOMIZE));
    item->SetEnabled(!customizingDialogOpen);
    item->SetTag(1000);
    item->SetOnClick(onClick);
    TdxBarItemLink* link = links->Add();
    link->SetItem(item);
    link->SetBeginGroup(beginGroup);
    return link;
}

} // namespace bars
