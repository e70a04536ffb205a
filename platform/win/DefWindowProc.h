#pragma once

// The default handling of every message a window procedure passes on.

#include "platform/win/Messages.h"

namespace win {

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace win
