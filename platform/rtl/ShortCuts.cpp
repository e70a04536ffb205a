/*
 * Converts between short cuts and their display text: KeyName maps one key code to a name,
 * ShortCutToText puts modifier prefixes before that name, and TextToShortCut strips the prefixes
 * and then scans the key codes for one whose KeyName matches what is left.
 */
#include "platform/rtl/ShortCuts.h"

#include "platform/rtl/Utf8.h"

namespace rtl {

std::string KeyName(uint8_t key)
{
    // Digit and letter codes equal their characters, so 0x41 is named "A".
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return std::string(1, static_cast<char>(key));
    // 0x70 minus 0x6F gives 1, so 0x70 is "F1" and 0x87 is "F24".
    if (key >= 0x70 && key <= 0x87) // F1 .. F24
        return std::string("F").append(std::to_string(key - 0x6F));
    // Codes 0x60 to 0x69 give "Num 0" to "Num 9".
    if (key >= 0x60 && key <= 0x69)
        return std::string("Num ").append(std::to_string(key - 0x60));
    switch (key) {
    case 0x08:
        return "BkSp";
    case 0x09:
        return "Tab";
    case 0x0D:
        return "Enter";
    case 0x13:
        return "Pause";
    case 0x1B:
        return "Esc";
    case 0x20:
        return "Space";
    case 0x21:
        return "PgUp";
    case 0x22:
        return "PgDn";
    case 0x23:
        return "End";
    case 0x24:
        return "Home";
    case 0x25:
        return "Left";
    case 0x26:
        return "Up";
    case 0x27:
        return "Right";
    case 0x28:
        return "Down";
    case 0x2D:
        return "Ins";
    case 0x2E:
        return "Del";
    case 0x6A:
        return "Num *";
    case 0x6B:
        return "Num +";
    case 0x6D:
        return "Num -";
    case 0x6E:
        return "Num Del";
    case 0x6F:
        return "Num /";
    case 0xBA:
        return ";";
    case 0xBB:
        return "=";
    case 0xBC:
        return ",";
    case 0xBD:
        return "-";
    case 0xBE:
        return ".";
    case 0xBF:
        return "/";
    case 0xC0:
        return "`";
    case 0xDB:
        return "[";
    case 0xDC:
        return "\\";
    case 0xDD:
        return "]";
    case 0xDE:
        return "'";
    // A code not matched above has no name, and both converters treat that as no short cut.
    default:
        return {};
    }
}

std::string ShortCutToText(TShortCut shortCut)
{
    // Only the low byte is the key; modifiers with a nameless key, key 0 included, yield empty
    // text.
    const std::string name = KeyName(static_cast<uint8_t>(shortCut & 0xFF));
    if (name.empty())
        return {};
    std::string text;
    if (shortCut & scShift)
        text += "Shift+";
    if (shortCut & scCtrl)
        text += "Ctrl+";
    if (shortCut & scAlt)
        text += "Alt+";
    return text + name;
}

TShortCut TextToShortCut(std::string_view text)
{
    TShortCut modifiers = 0;
    for (;;) {
        // A prefix is taken only if text follows it, so "Shift+" alone stays whole and then
        // matches no key name.
        auto take = [&](std::string_view prefix, TShortCut bit) {
            if (text.size() > prefix.size() && SameText(text.substr(0, prefix.size()), prefix)) {
                text.remove_prefix(prefix.size());
                modifiers |= bit;
                return true;
            }
            return false;
        };
        // Repeats until no prefix matches, so modifiers may come in any order.
        if (!take("Shift+", scShift) && !take("Ctrl+", scCtrl) && !take("Alt+", scAlt))
            break;
    }
    if (text.empty())
        return 0;
    // Searches by name rather than parsing, so every name KeyName produces is accepted;
    // "ctrl+shift+F5" finds 0x74 and gives 0x74 | 0x4000 | 0x2000 = 0x6074.
    for (int key = 0x08; key <= 0xFF; ++key) {
        const std::string name = KeyName(static_cast<uint8_t>(key));
        if (!name.empty() && SameText(name, text))
            return MakeShortCut(static_cast<uint8_t>(key), modifiers);
    }
    return 0;
}

} // namespace rtl
