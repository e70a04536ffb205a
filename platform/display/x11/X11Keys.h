#pragma once

// Key symbols of the X keyboard to virtual-key codes, and a key event of the X server to the
// key strokes the window system takes: the key's virtual key with the character the server's
// keyboard layout gave it, characters without a key of their own (a compose sequence's result)
// as VK_PACKET strokes.

#include "platform/win/KeyboardLayout.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace win::x11 {

// 0 for a symbol with no virtual key. `extended` is set for the keys that have the extended bit.
// The symbol is the key's unshifted one (index 0 of its keycode), so that a key keeps its code
// whatever the modifiers.
int VirtualKeyOfKeysym(uint32_t keysym, bool* extended = nullptr);

// The character a key symbol stands for (0: none), for a server without an input method.
char32_t CharOfKeysym(uint32_t keysym);

struct KeyEventFacts {
    bool down = false;
    unsigned keycode = 0; // 0: a character the input method made, with no key of its own
    uint32_t baseKeysym = 0; // the key's unshifted symbol
    uint32_t keysym = 0; // the symbol with the modifiers held
    bool control = false; // Control is held
    bool filtered = false; // the input method took the key as part of a sequence (a dead key)
    std::string text; // UTF-8: what the layout gives for a press
    int placeVk = 0; // the key's virtual key when its symbols give none (ServerLayout::placeVk)
};

struct KeyStroke {
    int vk = 0;
    bool down = false;
    // The character for the key-down; nullopt: the window system derives it from the key.
    std::optional<char32_t> ch;
    unsigned scan = 0;
    bool extended = false;
};

std::vector<KeyStroke> KeyStrokesOf(const KeyEventFacts& key);

// The layout the server's key mapping makes: each key's virtual key and its two characters.
// A key whose symbol has no virtual key of its own (a letter beyond ASCII, a dead key) is named
// after the US key at its place; one outside the main block with a character takes one of the
// OEM virtual keys no other key has, in key code order. Key events take these same virtual keys
// (placeVk), so that a character's key as the layout tells it is the key that arrives.
struct ServerLayout {
    std::vector<win::KeyboardLayoutKey> keys;
    std::array<int, 256> placeVk {}; // by key code; 0 where the symbols give the virtual key
};
// syms: symbolsPerCode symbols for each key code from minKeycode to maxKeycode, as the server
// gives its keyboard mapping.
ServerLayout LayoutOfMapping(int minKeycode, int maxKeycode, int symbolsPerCode, const uint32_t* syms);

} // namespace win::x11
