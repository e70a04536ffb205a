#pragma once

// Key symbols of the X keyboard to virtual-key codes, and a key event of the X server to the
// key strokes the window system takes: the key's virtual key with the character the server's
// keyboard layout gave it, characters without a key of their own (a compose sequence's result)
// as VK_PACKET strokes.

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

} // namespace win::x11
