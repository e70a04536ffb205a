#pragma once

// Window and thread timers on the window system's clock. A due timer is reported as WM_TIMER,
// the lowest-priority message, at most once until it is taken; the next period starts when it
// is taken.

#include "platform/win/Messages.h"

namespace win {

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

inline constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;
inline constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

// With a window: (hwnd, id) names the timer and setting it again restarts it; answers non-zero.
// Without: a new thread timer whose id is the answer (id is ignored unless it names an existing
// thread timer of this thread, which is then restarted).
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

} // namespace win
