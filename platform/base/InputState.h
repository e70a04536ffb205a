#pragma once

// The physical input state: which keys and buttons are down now and where the pointer is.
// The display backend writes it as input arrives; GetAsyncKeyState reads it. (The per-thread
// GetKeyState, which follows the messages a thread has taken, lives with the message queues.)

#include "platform/base/Types.h"

namespace win {

// High bit set while the key is down; bit 0 when it was pressed since the previous call.
SHORT GetAsyncKeyState(int vk);
void SetAsyncKeyDown(int vk, bool down);
bool IsAsyncKeyDown(int vk);
// Toggle keys (caps lock ...) flip on each press, as GetKeyState's low bit reports.
bool IsKeyToggled(int vk);

BOOL GetCursorPos(POINT* point);
// Moves the pointer position only; a display that owns a real pointer warps it itself.
BOOL SetCursorPos(int x, int y);

void ResetInputState();

} // namespace win
