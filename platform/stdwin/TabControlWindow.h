#pragma once

#include "platform/base/Types.h"

// The standard class "SysTabControl32": a row of tabs above a framed display area. A click or
// an arrow key on the tabs asks the parent (TCN_SELCHANGING, which may refuse) before the
// selection moves, and tells it after (TCN_SELCHANGE); selecting by message tells nobody.
namespace vcl {

void RegisterTabControlClass();

} // namespace vcl
