#pragma once

// The one clock of the window system. By default it follows the machine's monotonic clock;
// tests install a virtual clock and move it forward themselves, so timers and time-outs that
// are measured on it fire exactly when the test says.

#include "platform/base/Types.h"

#include <cstdint>
#include <functional>

namespace win {

// Milliseconds since an arbitrary start; the 32-bit form wraps after 49.7 days.
DWORD GetTickCount();
uint64_t GetTickCount64();

// Switches to a virtual clock that stands at `startMs` until AdvanceClock moves it.
void UseVirtualClock(uint64_t startMs = 0);
void UseRealClock();
bool IsClockVirtual();
// Moves the virtual clock forward and wakes whoever waits on it. Ignored on the real clock.
void AdvanceClock(uint64_t milliseconds);

// Called (on the advancing thread) after each AdvanceClock, so that waits measured on the
// virtual clock can look again. Returns an id for RemoveClockListener.
int AddClockListener(std::function<void()> listener);
void RemoveClockListener(int id);

} // namespace win
