#pragma once

// The keyboard layout: which virtual key each key is and which characters it gives. A display
// installs the layout its server uses (from any thread, again whenever the server's mapping
// changes); until then, and on the headless display, the US layout applies. Read by the window
// system's own character derivation (TranslateMessage) and by whoever asks which key makes a
// character, from any thread.

#include "platform/base/Types.h"

#include <span>
#include <vector>

namespace win {

struct KeyboardLayoutKey {
    int vk = 0;
    UINT scan = 0; // set-1 scan code; 0: a key outside the main block
    char32_t plain = 0; // the character unshifted, shifted (0: none)
    char32_t shifted = 0;
};

// The US layout. It also names the keys by their place: a key that another layout gives a
// character no US key has keeps the virtual key of the US key at its place.
std::span<const KeyboardLayoutKey> UsKeyboardLayout();
// The virtual key of the US key with this scan code; 0 when there is none.
int UsVirtualKeyOfScan(UINT scan);

// Installs the layout keys come from; empty: the US layout again.
void SetKeyboardLayout(std::vector<KeyboardLayoutKey> keys);

// Low byte vk, high byte shift state (1 shift, 2 ctrl, 4 alt); -1 if no key gives the character.
SHORT VkKeyScan(char ch);
SHORT VkKeyScan(char32_t ch);
inline constexpr UINT MAPVK_VK_TO_VSC = 0;
inline constexpr UINT MAPVK_VSC_TO_VK = 1;
inline constexpr UINT MAPVK_VK_TO_CHAR = 2; // letters upper-case
inline constexpr UINT MAPVK_VSC_TO_VK_EX = 3;
UINT MapVirtualKey(UINT code, UINT mapType);
// The character a key gives, unshifted or shifted (no Ctrl, no Caps Lock); 0 for none.
char32_t LayoutCharacter(int vk, bool shift);

} // namespace win
