#pragma once

#include "platform/base/Types.h"

// The standard class "SCROLLBAR": a bar of its own (SBS_HORZ or SBS_VERT) with the look and the
// mouse tracking of a window's scroll bars. It tells its parent through WM_HSCROLL / WM_VSCROLL
// with its handle in lParam; arrows, Page Up/Down, Home and End scroll it from the keyboard.
namespace vcl {

void RegisterScrollBarClass();

} // namespace vcl
