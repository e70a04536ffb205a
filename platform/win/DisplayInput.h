#pragma once

// Input from a display, in screen coordinates. Any thread may call these; the input is queued
// for the thread that owns the window it concerns (the capture, the window under the pointer,
// the focus) and turned into window messages when that thread takes it from its queue, where
// hit testing, activation by the mouse, double clicks and the hooks happen.

#include "platform/base/Types.h"

namespace win {

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

void InputMouseMove(POINT screen);
void InputMouseButton(MouseButton button, bool down, POINT screen);
void InputMouseWheel(int delta, POINT screen); // delta in WHEEL_DELTA units (120 per notch)
// scan: the set-1 scan code (0: derived from vk); extended: the key is one of the extended keys.
void InputKey(int vk, bool down, UINT scan = 0, bool extended = false);
// A key whose character the display's own keyboard layout decided: `ch` is the Unicode character
// that TranslateMessage gives for the key-down (0: none, as for a dead key), in place of the
// character the window system would derive from the key. vk VK_PACKET carries a character that
// has no key of its own, such as the result of a compose sequence.
void InputKeyWithChar(int vk, bool down, char32_t ch, UINT scan = 0, bool extended = false);
// The display's screen changed size: monitors follow and WM_DISPLAYCHANGE goes out.
void InputDisplayChanged(SIZE screen, int bitsPerPixel);

} // namespace win
