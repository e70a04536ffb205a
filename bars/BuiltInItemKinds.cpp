/*
 * Registers and unregisters the framework's built-in item kinds from one table. Each row pairs an
 * item class with the control class that shows it and a flag saying whether users see it.
 * Registration walks the table front to back and unregistration back to front, so the kinds leave
 * in the reverse of the order they joined. Rows hold functions that return the classes, and those
 * functions are called only when the routines run.
 */
#include "bars/BuiltInItemKinds.h"

#include "bars/ItemRegistry.h"
#include "bars/SystemMenuSubItem.h"
#include "bars/dxBarButton.h"
#include "bars/dxBarButtonControl.h"
#include "bars/dxBarCombo.h"
#include "bars/dxBarComboControl.h"
#include "bars/dxBarContainerItem.h"
#include "bars/dxBarContainerItemControl.h"
#include "bars/dxBarEdit.h"
#include "bars/dxBarListItem.h"
#include "bars/dxBarQuickControl.h"
#include "bars/dxBarSubItem.h"
#include "bars/dxBarSubItemControl.h"
#include "bars/dxBarWinControl.h"

#include <iterator>

namespace bars {

namespace {

// One table row. Rows may share a control class, as the list and container items do, and visible
// is passed on to dxBarRegisterItem.
struct BuiltInKind {
    vcl::TClass (*itemClass)();
    TdxBarItemControlClass (*controlClass)();
    bool visible;
};

// In registration order; the last four are the framework's own, hidden from the user.
constexpr BuiltInKind kKinds[] = {
    { &TdxBarButton::StaticClass, &TdxBarButtonControl::StaticControlClass, true },
    { &TdxBarEdit::StaticClass, &TdxBarEditControl::StaticControlClass, true },
    { &TCustomdxBarCombo::StaticClass, &TCustomdxBarComboControl::StaticControlClass, true },
    { &TdxBarCombo::StaticClass, &TdxBarComboControl::StaticControlClass, true },
    { &TdxBarSubItem::StaticClass, &TdxBarSubItemControl::StaticControlClass, true },
    { &TdxBarListItem::StaticClass, &TdxBarContainerItemControl::StaticControlClass, true },
    { &TdxBarContainerItem::StaticClass, &TdxBarContainerItemControl::StaticControlClass, true },
    // The quick customizing window's sub-menu and its entries.
    { &TdxBarQuickCustExtButton::StaticClass, &TdxBarQuickCustExtButtonControl::StaticControlClass, false },
    { &TdxBarQuickCustItem::StaticClass, &TdxBarQuickCustItemControl::StaticControlClass, false },
    { &TdxBarQuickSubItem::StaticClass, &TdxBarSubItemControl::StaticControlClass, false },
    // A maximised MDI child's system menu on the main menu bar: a sub-menu no user adds.
    { &TSystemMenuSubItem::StaticClass, &TSystemMenuSubItemControl::StaticControlClass, false },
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
    // Walking in reverse removes the hidden framework kinds first and the button last.
    for (auto it = std::rbegin(kKinds); it != std::rend(kKinds); ++it)
        if (it->itemClass)
            dxBarUnregisterItem(it->itemClass());
}

} // namespace bars
