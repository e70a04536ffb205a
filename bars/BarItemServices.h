#pragma once

// Unit services around items: default names for new items and freeing the framework's own items
// once no bar window shows them.

#include "platform/vcl/ClassInfo.h"

#include <string>

namespace bars {

class TdxBarManager;

// The class name without its first letter, followed by the first number that gives a name no item
// of the manager and no component of its form has (compared without regard to ASCII case).
std::string dxGenBarItemName(TdxBarManager* manager, vcl::TClass itemClass);
// Frees every item of InternalItemList that has no item controls, the last one first.
void ClearInternalItemList();

} // namespace bars
