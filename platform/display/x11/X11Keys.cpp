#include "platform/display/x11/X11Keys.h"

#include "platform/rtl/Utf8.h"
#include "platform/win/Input.h"
#include "platform/base/VirtualKeys.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>

#include <string_view>

namespace win::x11 {

namespace {

struct KeyEntry {
    uint32_t keysym;
    int vk;
    bool extended;
};

constexpr KeyEntry kKeys[] = {
    { XK_BackSpace, VK_BACK, false },
    { XK_Tab, VK_TAB, false },
    { XK_ISO_Left_Tab, VK_TAB, false },
    { XK_Return, VK_RETURN, false },
    { XK_KP_Enter, VK_RETURN, true },
    { XK_Escape, VK_ESCAPE, false },
    { XK_space, VK_SPACE, false },
    { XK_Pause, VK_PAUSE, false },
    { XK_Print, VK_SNAPSHOT, true },
    { XK_Caps_Lock, VK_CAPITAL, false },
    { XK_Num_Lock, VK_NUMLOCK, true },
    { XK_Scroll_Lock, VK_SCROLL, false },
    { XK_Prior, VK_PRIOR, true },
    { XK_Next, VK_NEXT, true },
    { XK_End, VK_END, true },
    { XK_Home, VK_HOME, true },
    { XK_Left, VK_LEFT, true },
    { XK_Up, VK_UP, true },
    { XK_Right, VK_RIGHT, true },
    { XK_Down, VK_DOWN, true },
    { XK_Insert, VK_INSERT, true },
    { XK_Delete, VK_DELETE, true },
    { XK_Help, VK_HELP, false },
    { XK_Menu, VK_APPS, true },
    { XK_Shift_L, VK_SHIFT, false },
    { XK_Shift_R, VK_SHIFT, false },
    { XK_Control_L, VK_CONTROL, false },
    { XK_Control_R, VK_CONTROL, true },
    { XK_Alt_L, VK_MENU, false },
    { XK_Alt_R, VK_MENU, true },
    { XK_ISO_Level3_Shift, VK_MENU, true },
    { XK_Meta_L, VK_MENU, false },
    { XK_Super_L, VK_LWIN, true },
    { XK_Super_R, VK_RWIN, true },
    { XK_KP_Multiply, VK_MULTIPLY, false },
    { XK_KP_Add, VK_ADD, false },
    { XK_KP_Separator, VK_SEPARATOR, false },
    { XK_KP_Subtract, VK_SUBTRACT, false },
    { XK_KP_Decimal, VK_DECIMAL, false },
    { XK_KP_Delete, VK_DELETE, false },
    { XK_KP_Divide, VK_DIVIDE, true },
    { XK_KP_Home, VK_HOME, false },
    { XK_KP_End, VK_END, false },
    { XK_KP_Prior, VK_PRIOR, false },
    { XK_KP_Next, VK_NEXT, false },
    { XK_KP_Left, VK_LEFT, false },
    { XK_KP_Up, VK_UP, false },
    { XK_KP_Right, VK_RIGHT, false },
    { XK_KP_Down, VK_DOWN, false },
    { XK_KP_Insert, VK_INSERT, false },
    { XK_KP_Begin, VK_CLEAR, false },
    { XK_semicolon, VK_OEM_1, false },
    { XK_equal, VK_OEM_PLUS, false },
    { XK_comma, VK_OEM_COMMA, false },
    { XK_minus, VK_OEM_MINUS, false },
    { XK_period, VK_OEM_PERIOD, false },
    { XK_slash, VK_OEM_2, false },
    { XK_grave, VK_OEM_3, false },
    { XK_bracketleft, VK_OEM_4, false },
    { XK_backslash, VK_OEM_5, false },
    { XK_bracketright, VK_OEM_6, false },
    { XK_apostrophe, VK_OEM_7, false },
};

} // namespace

int VirtualKeyOfKeysym(uint32_t keysym, bool* extended)
{
    if (extended)
        *extended = false;
    if (keysym >= XK_a && keysym <= XK_z)
        return static_cast<int>('A' + (keysym - XK_a));
    if (keysym >= XK_A && keysym <= XK_Z)
        return static_cast<int>('A' + (keysym - XK_A));
    if (keysym >= XK_0 && keysym <= XK_9)
        return static_cast<int>('0' + (keysym - XK_0));
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
        return VK_NUMPAD0 + static_cast<int>(keysym - XK_KP_0);
    if (keysym >= XK_F1 && keysym <= XK_F24)
        return VK_F1 + static_cast<int>(keysym - XK_F1);
    for (const KeyEntry& k : kKeys)
        if (k.keysym == keysym) {
            if (extended)
                *extended = k.extended;
            return k.vk;
        }
    return 0;
}

char32_t CharOfKeysym(uint32_t keysym)
{
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
        return keysym; // Latin-1 symbols are their characters
    if ((keysym & 0xFF000000u) == 0x01000000u) {
        const char32_t c = keysym & 0x00FFFFFFu;
        return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF) ? c : 0;
    }
    if (keysym >= 0x20A0 && keysym <= 0x20AC)
        return keysym; // the old currency symbols sit at their characters
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
        return U'0' + (keysym - XK_KP_0);
    switch (keysym) {
    case XK_KP_Space:
        return U' ';
    case XK_KP_Multiply:
        return U'*';
    case XK_KP_Add:
        return U'+';
    case XK_KP_Subtract:
        return U'-';
    case XK_KP_Decimal:
        return U'.';
    case XK_KP_Divide:
        return U'/';
    case XK_KP_Equal:
        return U'=';
    default:
        return 0;
    }
}

namespace {

bool IsControlChar(char32_t c)
{
    return c < 0x20 || c == 0x7F;
}

std::vector<char32_t> Chars(std::string_view text)
{
    std::vector<char32_t> out;
    for (size_t pos = 0; pos < text.size();)
        out.push_back(rtl::DecodeChar(text, pos));
    return out;
}

void Packet(std::vector<KeyStroke>& out, char32_t c)
{
    out.push_back({ VK_PACKET, true, c, 0, false });
    out.push_back({ VK_PACKET, false, c, 0, false });
}

} // namespace

std::vector<KeyStroke> KeyStrokesOf(const KeyEventFacts& key)
{
    std::vector<KeyStroke> out;
    // Linux key codes (X key code less 8) are the set-1 scan codes for the main block.
    const unsigned scan = key.keycode >= 8 && key.keycode - 8 < 0x80 ? key.keycode - 8 : 0;
    if (key.baseKeysym == XK_ISO_Level3_Shift || key.baseKeysym == XK_Mode_switch) {
        // AltGr is Ctrl with the right Alt: its characters then come as WM_CHAR, not as the
        // WM_SYSCHAR of menu accelerators.
        const KeyStroke control { VK_CONTROL, key.down, std::nullopt, 0x1D, false };
        const KeyStroke alt { VK_MENU, key.down, std::nullopt, scan, true };
        if (key.down)
            out = { control, alt };
        else
            out = { alt, control };
        return out;
    }
    if (key.keycode == 0) {
        if (key.down)
            for (char32_t c : Chars(key.text))
                if (!IsControlChar(c))
                    Packet(out, c);
        return out;
    }
    bool extended = false;
    // A keypad key is what Num Lock makes of it: a digit or a moving key.
    const bool keypad = key.baseKeysym >= XK_KP_Space && key.baseKeysym <= XK_KP_9;
    int vk = VirtualKeyOfKeysym(keypad ? key.keysym : key.baseKeysym, &extended);
    if (!vk)
        vk = VirtualKeyOfKeysym(keypad ? key.baseKeysym : key.keysym, &extended);
    // A key only another layout has (a letter with an accent, a dead key) is named after the
    // key at its place on the US keyboard; its character is the layout's, never the US one.
    const bool byPlace = !vk && (key.placeVk || scan);
    if (byPlace)
        vk = key.placeVk ? key.placeVk : UsVirtualKeyOfScan(scan);
    if (!key.down) {
        if (vk)
            out.push_back({ vk, false, std::nullopt, scan, extended });
        return out;
    }
    const std::vector<char32_t> chars = key.filtered ? std::vector<char32_t> {} : Chars(key.text);
    if (!vk) {
        for (char32_t c : chars)
            if (!IsControlChar(c))
                Packet(out, c);
        return out;
    }
    // A key the input method took, and one named after its place, give no character of their
    // own. Ctrl with a printable character gives none either, as with the window system's own
    // keys. Otherwise (no text, or a control character such as Return or Ctrl+A) the window
    // system derives the character from the key, as it always has.
    const bool printable = !chars.empty() && !IsControlChar(chars.front());
    std::optional<char32_t> first;
    if (printable && !key.filtered)
        first = key.control ? 0 : chars.front();
    else if (key.filtered || byPlace)
        first = 0;
    out.push_back({ vk, true, first, scan, extended });
    for (size_t i = 1; i < chars.size(); ++i)
        if (!IsControlChar(chars[i]))
            Packet(out, chars[i]);
    return out;
}

namespace {

// The OEM virtual keys no US key has, for keys the US keyboard lacks.
constexpr int kSpareOemKeys[] = { 0xDF, 0xE2, 0xE1, 0xE3, 0xE4, 0xE6, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF,
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0x92, 0x93, 0x94, 0x95, 0x96 };

bool IsKeypadSym(uint32_t sym)
{
    return sym >= XK_KP_Space && sym <= XK_KP_9;
}

} // namespace

ServerLayout LayoutOfMapping(int minKeycode, int maxKeycode, int symbolsPerCode, const uint32_t* syms)
{
    ServerLayout layout;
    size_t spare = 0;
    for (int code = std::max(minKeycode, 8); code <= std::min(maxKeycode, 255) && symbolsPerCode > 0; ++code) {
        const uint32_t* at = syms + static_cast<size_t>(code - minKeycode) * static_cast<size_t>(symbolsPerCode);
        const uint32_t base = at[0];
        uint32_t shifted = symbolsPerCode > 1 ? at[1] : NoSymbol;
        if (base == NoSymbol)
            continue;
        if (shifted == NoSymbol) {
            // One symbol for a letter stands for both its cases.
            KeySym lower = NoSymbol, upper = NoSymbol;
            XConvertCase(base, &lower, &upper);
            shifted = static_cast<uint32_t>(upper);
        }
        const unsigned scan = code - 8 < 0x80 ? static_cast<unsigned>(code - 8) : 0;
        // A keypad key is typed with Num Lock on: its digit or sign is the key.
        const bool keypad = IsKeypadSym(base) && IsKeypadSym(shifted);
        int vk = VirtualKeyOfKeysym(keypad ? shifted : base);
        if (!vk) {
            vk = UsVirtualKeyOfScan(scan);
            if (!vk && CharOfKeysym(base) && spare < std::size(kSpareOemKeys))
                vk = kSpareOemKeys[spare++];
            layout.placeVk[static_cast<size_t>(code)] = vk;
        }
        if (!vk)
            continue;
        win::KeyboardLayoutKey key { vk, scan, CharOfKeysym(keypad ? shifted : base), CharOfKeysym(shifted) };
        if (!key.plain && !key.shifted)
            // Return, Tab, Backspace and Escape give their control characters on every layout.
            for (const win::KeyboardLayoutKey& us : UsKeyboardLayout())
                if (us.vk == vk && us.plain && us.plain < 0x20) {
                    key.plain = us.plain;
                    key.shifted = us.shifted;
                    break;
                }
        layout.keys.push_back(key);
    }
    return layout;
}

} // namespace win::x11
