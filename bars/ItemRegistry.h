#pragma once

// The registry of item kinds: each kind of command item that can stand on a bar, with the class of
// the item control that shows it and whether the add-item dialog offers it. Links build their
// controls from it (the first record whose item class is exactly the item's class); the
// customising dialogs list the offered kinds in registration order.
//
// User-interface thread only. The list lives between dxBarStartup and dxBarShutdown
// (BarGlobals.h); registering outside that window raises.

#include "platform/classes/ClassInfo.h"

#include <string>

namespace bars {

class TdxBarItemControl;
class TdxBarItemLink;

// A class reference of item controls: the class's name and how to build one for a link.
struct TdxBarItemControlClassInfo {
    std::string name;
    TdxBarItemControl* (*create)(TdxBarItemLink* link) = nullptr;
};
using TdxBarItemControlClass = const TdxBarItemControlClassInfo*;

struct TRegItemRecord {
    vcl::TClass ItemClass = nullptr;
    TdxBarItemControlClass ControlClass = nullptr;
    bool Visible = false;
};

// Appends a record and enters the item class (and each of its ancestors up to TPersistent that is
// not there yet) in the class framework's registry, so that forms can stream it. A second
// registration of a class appends a second record; lookups find the first.
void dxBarRegisterItem(vcl::TClass itemClass, TdxBarItemControlClass controlClass, bool visible);
// Removes the first record of the class and withdraws the class from the framework's registry;
// nothing happens for a class that was never registered.
void dxBarUnregisterItem(vcl::TClass itemClass);

int dxBarItemCount();
// Raises EListError for an index out of range.
vcl::TClass dxBarItemClass(int index);
int dxBarVisibleItemCount();
// Null for an index outside 0 .. dxBarVisibleItemCount() - 1.
vcl::TClass dxBarVisibleItemClass(int index);
// The control class of the first record whose item class is exactly `itemClass` (identity, not
// inheritance), or null.
TdxBarItemControlClass dxBarControlClassOf(vcl::TClass itemClass);

namespace detail {
// Start-up and shut-down only: drops every record without touching the class registry.
void ResetItemKinds();
} // namespace detail

} // namespace bars
