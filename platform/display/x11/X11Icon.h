#pragma once

// A window's icons as the window manager takes them (_NET_WM_ICON): for each icon its width,
// its height, then its pixels row by row as ARGB with straight alpha, one item each.

#include "platform/base/Types.h"

#include <initializer_list>
#include <vector>

namespace win::x11 {

// Null and repeated icons are left out; an icon without alpha of its own takes it from its mask.
// Call it on the thread that draws (the drawing objects are not synchronised).
std::vector<unsigned long> NetWmIconData(std::initializer_list<HICON> icons);

} // namespace win::x11
