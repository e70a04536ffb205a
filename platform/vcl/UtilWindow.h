#pragma once

#include "platform/stdwin/ControlMessages.h"
#include "platform/base/Types.h"

#include <functional>

// Hidden windows for objects that are not controls but need messages: timers, message sinks,
// listeners for system-wide changes.
namespace vcl {

using TWndMethod = std::function<void(TMessage& message)>;

// A hidden top-level window of the calling thread whose messages all go to `method`; what the
// method leaves in Result is the answer (0 when it leaves it alone). Being top-level, it hears
// what is broadcast to top-level windows (new system colours, changed settings). Raises
// EOutOfResources when the window cannot be made.
win::HWND AllocateHWnd(TWndMethod method);
// Destroys a window that AllocateHWnd made; other handles, and a window already destroyed, are
// left alone. The method may call it for its own window.
void DeallocateHWnd(win::HWND wnd);

} // namespace vcl
