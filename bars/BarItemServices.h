#pragma once

// Unit services around items: default names for new items, the framework's own "Customize..."
// entry, and freeing the framework's own items once no bar window shows them.

#include "platform/classes/ClassInfo.h"
#include "platform/classes/Events.h"

#include <string>

namespace bars {

class TdxBarItemLink;
class TdxBarItemLinks;
class TdxBarManager;

// The class name without its first letter, followed by the first number that gives a name no item
// of the manager and no component of its form has (compared without regard to ASCII case).
std::string dxGenBarItemName(TdxBarManager* manager, vcl::TClass itemClass);
// Frees every item of InternalItemList that has no item controls, the last one first.
void ClearInternalItemList();
// Ends a toolbars popup with "&Customize...": an ownerless item of itemClass of the manager, kept
// in InternalItemList, tag 1000, enabled only while the customizing dialog is closed, whose click
// runs onClick (the manager's handler of the toolbars popup); a link to it is appended to links
// with beginGroup. Nothing, and null, unless the manager lets the user customize or when
// itemClass is not an item kind that can be created.
TdxBarItemLink* AddCustomizeLink(TdxBarManager* manager, TdxBarItemLinks* links, bool beginGroup,
    vcl::TClass itemClass, const vcl::TNotifyEvent& onClick, bool customizingDialogOpen);

} // namespace bars
