#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Keyboard short cuts: a virtual-key code in the low byte and modifier bits above it.
namespace rtl {

using TShortCut = uint16_t;

inline constexpr TShortCut scNone = 0;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;

inline constexpr TShortCut MakeShortCut(uint8_t key, TShortCut modifiers)
{
    return static_cast<TShortCut>(key | (modifiers & (scShift | scCtrl | scAlt)));
}

// "Shift+Ctrl+Alt+" in that order, then the key's name ("A", "F5", "Del", "Num 7"); empty for no
// short cut or a key without a name.
std::string ShortCutToText(TShortCut shortCut);
// The reverse, modifiers in any order and case; 0 for a text that names no key.
TShortCut TextToShortCut(std::string_view text);
// The name of a virtual-key code alone; empty when it has none.
std::string KeyName(uint8_t key);

} // namespace rtl
