#pragma once

// The control of a button item on a bar window: chosen by a mouse release or Enter, it closes a
// menu chain first and then runs the item's click, so that the click handler may show a dialog
// or free the item with no menu left on screen.

#include "bars/ItemRegistry.h"
#include "bars/dxBarItemControl.h"

namespace bars {

class TdxBarButtonControl : public TdxBarItemControl {
public:
    using TdxBarItemControl::TdxBarItemControl;
    void ControlClick(bool byMouse) override;

    static TdxBarItemControlClass StaticControlClass();
};

} // namespace bars
