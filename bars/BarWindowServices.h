#pragma once

// Window routines of the bar windows: the class-framework control behind a window, the deepest
// visible window under a point, and the alpha of layered windows. User-interface thread only.

#include "platform/base/Types.h"

namespace vcl {
class TWinControl;
}

namespace bars {

// The control of the window or, failing that, of its nearest ancestor; null when none has one.
vcl::TWinControl* FindControlOfWindow(win::HWND wnd);
// True when `ancestor` is a parent, grandparent ... of `wnd` (wnd itself does not count).
bool IsChildWindowOf(win::HWND wnd, win::HWND ancestor);
// The deepest visible window under p (client coordinates of parent); parent itself when no child
// is there.
win::HWND ChildWindowAtPoint(win::HWND parent, win::POINT p);
// The deepest visible window under a screen point, or null.
win::HWND GetWindowAtPos(win::POINT p);
// Below 255 the window becomes layered with that alpha; 255 or more makes a layered window plain
// again and redraws it. Nothing happens without the system's SetLayeredWindowAttributes.
void SetLayeredWindowAlpha(win::HWND wnd, int alpha);

} // namespace bars
