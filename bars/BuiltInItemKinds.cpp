#include "bars/BuiltInItemKinds.h"

#include "bars/ItemRegistry.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarButtonControl.h"
#include "bars/dxBarContainerItem.h"
#include "bars/dxBarContainerItemControl.h"
#include "bars/dxBarEdit.h"
#include "bars/dxBarSubItem.h"
#include "bars/dxBarSubItemControl.h"

#include <iterator>

namespace bars {

namespace {

struct BuiltInKind {
    vcl::TClass (*itemClass)();
    TdxBarItemControlClass (*controlClass)();
    bool visible;
};

// In registration order. The kinds join this table as their classes are built; a kind whose
// control class is not built yet shows no control.
constexpr BuiltInKind kKinds[] = {
    { &TdxBarButton::StaticClass, &TdxBarButtonControl::StaticControlClass, true },
    { &TdxBarEdit::StaticClass, nullptr, true },
    { &TdxBarSubItem::StaticClass, &TdxBarSubItemControl::StaticControlClass, true },
    { &TdxBarContainerItem::StaticClass, &TdxBarContainerItemControl::StaticControlClass, true },
};

} // namespace

void RegisterBuiltInItemKinds()
{
    for (const BuiltInKind& k : kKinds)
        if (k.itemClass)
            dxBarRegisterItem(k.itemClass(), k.controlClass ? k.controlClass() : nullptr, k.visible);
}

void UnregisterBuiltInItemKinds()
{
    for (auto it = std::rbegin(kKinds); it != std::rend(kKinds); ++it)
        if (it->itemClass)
            dxBarUnregisterItem(it->itemClass());
}

} // namespace bars
