#pragma once

// While the user customizes the bars, item controls show their items but do not act on them.

#include "bars/dxBarItemControl.h"
#include "bars/dxBarManager.h"

namespace bars {

// The control's bar manager is in customizing mode (false for a control without a manager).
inline bool Customizing(const TdxBarItemControl* control)
{
    TdxBarManager* manager = control->GetBarManager();
    return manager && manager->GetIsCustomizing();
}

} // namespace bars
