#include "bars/BarItemServices.h"

#include "bars/BarGlobals.h"
#include "bars/dxBarItem.h"
#include "bars/dxBarManager.h"
#include "platform/rtl/Utf8.h"
#include "platform/vcl/Form.h"

namespace bars {

namespace {

bool NameTaken(TdxBarManager* manager, const std::string& name)
{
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
    for (size_t i = list.size(); i-- > 0;) {
        if (i >= list.size())
            continue;
        TdxBarItem* item = list[i];
        if (!item->HasControls())
            vcl::Free(item);
    }
}

} // namespace bars
