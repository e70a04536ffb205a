#pragma once

// Key symbols of the X keyboard to virtual-key codes. The symbol is the key's unshifted one
// (index 0 of its keycode), so a key keeps its code whatever the modifiers.

#include <cstdint>

namespace win::x11 {

// 0 for a symbol with no virtual key. `extended` is set for the keys that have the extended bit.
int VirtualKeyOfKeysym(uint32_t keysym, bool* extended = nullptr);

} // namespace win::x11
