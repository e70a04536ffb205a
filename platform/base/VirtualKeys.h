/*
 * Names the virtual-key codes that keyboard and mouse input carries, as plain int constants.
 * Letters and digits have no constants of their own: their codes equal the uppercase ASCII
 * character, so 'A' is 0x41 and '7' is 0x37. Generic modifier codes sit beside their left-hand and
 * right-hand variants. Arrows, numpad keys and function keys each run in consecutive blocks, so
 * arithmetic on a base code is valid.
 */
#pragma once

// Virtual-key codes.

#include "platform/base/Types.h"

namespace win {

// Mouse buttons take codes in the same space as keys, so one int can name either.
inline constexpr int VK_LBUTTON = 0x01;
inline constexpr int VK_RBUTTON = 0x02;
inline constexpr int VK_CANCEL = 0x03;
inline constexpr int VK_MBUTTON = 0x04;
inline constexpr int VK_BACK = 0x08;
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_CLEAR = 0x0C;
inline constexpr int VK_RETURN = 0x0D;
// These are the generic modifier codes, and VK_MENU is the Alt key. Their left and right variants
// at 0xA0 to 0xA5 tell the two sides apart.
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;
inline constexpr int VK_PAUSE = 0x13;
inline constexpr int VK_CAPITAL = 0x14;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_SPACE = 0x20;
inline constexpr int VK_PRIOR = 0x21;
inline constexpr int VK_NEXT = 0x22;
inline constexpr int VK_END = 0x23;
inline constexpr int VK_HOME = 0x24;
// The arrows run left, up, right, down from 0x25 to 0x28, so VK_LEFT + 2 is VK_RIGHT.
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_SNAPSHOT = 0x2C;
inline constexpr int VK_INSERT = 0x2D;
inline constexpr int VK_DELETE = 0x2E;
inline constexpr int VK_HELP = 0x2F;
// '0'..'9' and 'A'..'Z' are their ASCII codes.
inline constexpr int VK_LWIN = 0x5B;
inline constexpr int VK_RWIN = 0x5C;
inline constexpr int VK_APPS = 0x5D;
// The numpad digits follow this base in order, so VK_NUMPAD0 + 5 is 0x65, the numpad 5.
inline constexpr int VK_NUMPAD0 = 0x60;
inline constexpr int VK_MULTIPLY = 0x6A;
inline constexpr int VK_ADD = 0x6B;
inline constexpr int VK_SEPARATOR = 0x6C;
inline constexpr int VK_SUBTRACT = 0x6D;
inline constexpr int VK_DECIMAL = 0x6E;
inline constexpr int VK_DIVIDE = 0x6F;
// The function keys are consecutive, so VK_F1 + n - 1 is Fn; for example, VK_F5 is VK_F1 + 4,
// which is 0x74.
inline constexpr int VK_F1 = 0x70;
inline constexpr int VK_F2 = 0x71;
inline constexpr int VK_F3 = 0x72;
inline constexpr int VK_F4 = 0x73;
inline constexpr int VK_F5 = 0x74;
inline constexpr int VK_F6 = 0x75;
inline constexpr int VK_F7 = 0x76;
inline constexpr int VK_F8 = 0x77;
inline constexpr int VK_F9 = 0x78;
inline constexpr int VK_F10 = 0x79;
inline constexpr int VK_F11 = 0x7A;
inline constexpr int VK_F12 = 0x7B;
inline constexpr int VK_NUMLOCK = 0x90;
inline constexpr int VK_SCROLL = 0x91;
inline constexpr int VK_LSHIFT = 0xA0;
inline constexpr int VK_RSHIFT = 0xA1;
inline constexpr int VK_LCONTROL = 0xA2;
inline constexpr int VK_RCONTROL = 0xA3;
inline constexpr int VK_LMENU = 0xA4;
inline constexpr int VK_RMENU = 0xA5;
// These are punctuation keys, and each trailing comment gives the unshifted and shifted characters
// the key carries.
inline constexpr int VK_OEM_1 = 0xBA; // ;:
inline constexpr int VK_OEM_PLUS = 0xBB;
inline constexpr int VK_OEM_COMMA = 0xBC;
inline constexpr int VK_OEM_MINUS = 0xBD;
inline constexpr int VK_OEM_PERIOD = 0xBE;
inline constexpr int VK_OEM_2 = 0xBF; // /?
inline constexpr int VK_OEM_3 = 0xC0; // `~
inline constexpr int VK_OEM_4 = 0xDB; // [{
inline constexpr int VK_OEM_5 = 0xDC; // \|
inline constexpr int VK_OEM_6 = 0xDD; // ]}
inline constexpr int VK_OEM_7 = 0xDE; // '"
inline constexpr int VK_PROCESSKEY = 0xE5;
// A character that comes from the keyboard without a key of its own (a compose sequence's result).
inline constexpr int VK_PACKET = 0xE7;

} // namespace win
