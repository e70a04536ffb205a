#pragma once

// Internal to the window tree's sources: the z-order of the windows in their parent's list of
// children. Every call wants the window system's lock held.

#include "platform/win/WindowSystem.h"

#include <vector>

namespace win::detail {

// Takes hwnd out of a list of children.
void Unlink(std::vector<HWND>& list, HWND hwnd);
// Places the window in its parent's z-order after `after` (or HWND_TOP, HWND_BOTTOM,
// HWND_TOPMOST, HWND_NOTOPMOST); a top-level window stays in its band (topmost or not) and,
// with ownedFollow, takes the windows it owns along above itself.
void Restack(Window& w, HWND after, bool ownedFollow);

} // namespace win::detail
