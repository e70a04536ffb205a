#pragma once

// Menu chains: a sub-menu knows the bar window that opened it, so every bar window leads up to
// the toolbar or popup menu at the top of its chain. User-interface thread only.

namespace bars {

class TCustomdxBarControl;
class TdxBarItemControl;

// Walks up through the parent bar windows while the window is alive and not being destroyed;
// the last window reached (null for null).
TCustomdxBarControl* GetRootBarControl(TCustomdxBarControl* barControl);
// The root, or null when the root is a sub-menu (a chain that started at a popup menu).
TCustomdxBarControl* GetRootToolbar(TCustomdxBarControl* barControl);
// The same for the bar window that holds an item control; null for null.
TCustomdxBarControl* GetItemRootBarControl(TdxBarItemControl* itemControl);
TCustomdxBarControl* GetItemRootToolbar(TdxBarItemControl* itemControl);

} // namespace bars
