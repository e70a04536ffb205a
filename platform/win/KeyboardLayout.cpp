/*
 * Holds the installed keyboard layout as an immutable table behind a shared pointer that is
 * swapped under a mutex. Each query copies the pointer under the lock through Current, then scans
 * the table without the lock, so a layout replaced meanwhile stays alive until the query ends.
 * With no layout installed the queries scan the built-in US table. All lookups are linear and take
 * the first matching entry, so entry order decides ties.
 */
#include "platform/win/KeyboardLayout.h"

#include "platform/base/VirtualKeys.h"
#include "platform/rtl/Utf8.h"

#include <memory>
#include <mutex>

namespace win {

namespace {

// Several virtual keys share a scan code here. The generic modifier comes before its left-hand
// key, and the navigation keys come before the keypad digits on the same keys, so a lookup by scan
// code returns the generic modifier or the navigation key.
constexpr KeyboardLayoutKey kUsKeys[] = {
    { VK_ESCAPE, 0x01, 27, 27 },
    { '1', 0x02, '1', '!' },
    { '2', 0x03, '2', '@' },
    { '3', 0x04, '3', '#' },
    { '4', 0x05, '4', '$' },
    { '5', 0x06, '5', '%' },
    { '6', 0x07, '6', '^' },
    { '7', 0x08, '7', '&' },
    { '8', 0x09, '8', '*' },
    { '9', 0x0A, '9', '(' },
    { '0', 0x0B, '0', ')' },
    { VK_OEM_MINUS, 0x0C, '-', '_' },
    { VK_OEM_PLUS, 0x0D, '=', '+' },
    { VK_BACK, 0x0E, 8, 8 },
    { VK_TAB, 0x0F, 9, 9 },
    { 'Q', 0x10, 'q', 'Q' },
    { 'W', 0x11, 'w', 'W' },
    { 'E', 0x12, 'e', 'E' },
    { 'R', 0x13, 'r', 'R' },
    { 'T', 0x14, 't', 'T' },
    { 'Y', 0x15, 'y', 'Y' },
    { 'U', 0x16, 'u', 'U' },
    { 'I', 0x17, 'i', 'I' },
    { 'O', 0x18, 'o', 'O' },
    { 'P', 0x19, 'p', 'P' },
    { VK_OEM_4, 0x1A, '[', '{' },
    { VK_OEM_6, 0x1B, ']', '}' },
    { VK_RETURN, 0x1C, 13, 13 },
    { VK_CONTROL, 0x1D, 0, 0 },
    { VK_LCONTROL, 0x1D, 0, 0 },
    { 'A', 0x1E, 'a', 'A' },
    { 'S', 0x1F, 's', 'S' },
    { 'D', 0x20, 'd', 'D' },
    { 'F', 0x21, 'f', 'F' },
    { 'G', 0x22, 'g', 'G' },
    { 'H', 0x23, 'h', 'H' },
    { 'J', 0x24, 'j', 'J' },
    { 'K', 0x25, 'k', 'K' },
    { 'L', 0x26, 'l', 'L' },
    { VK_OEM_1, 0x27, ';', ':' },
    { VK_OEM_7, 0x28, '\'', '"' },
    { VK_OEM_3, 0x29, '`', '~' },
    { VK_SHIFT, 0x2A, 0, 0 },
    { VK_LSHIFT, 0x2A, 0, 0 },
    { VK_OEM_5, 0x2B, '\\', '|' },
    { 'Z', 0x2C, 'z', 'Z' },
    { 'X', 0x2D, 'x', 'X' },
    { 'C', 0x2E, 'c', 'C' },
    { 'V', 0x2F, 'v', 'V' },
    { 'B', 0x30, 'b', 'B' },
    { 'N', 0x31, 'n', 'N' },
    { 'M', 0x32, 'm', 'M' },
    { VK_OEM_COMMA, 0x33, ',', '<' },
    { VK_OEM_PERIOD, 0x34, '.', '>' },
    { VK_OEM_2, 0x35, '/', '?' },
    { VK_RSHIFT, 0x36, 0, 0 },
    { VK_MULTIPLY, 0x37, '*', '*' },
    { VK_MENU, 0x38, 0, 0 },
    { VK_LMENU, 0x38, 0, 0 },
    { VK_SPACE, 0x39, ' ', ' ' },
    { VK_CAPITAL, 0x3A, 0, 0 },
    { VK_F1, 0x3B, 0, 0 },
    { VK_F2, 0x3C, 0, 0 },
    { VK_F3, 0x3D, 0, 0 },
    { VK_F4, 0x3E, 0, 0 },
    { VK_F5, 0x3F, 0, 0 },
    { VK_F6, 0x40, 0, 0 },
    { VK_F7, 0x41, 0, 0 },
    { VK_F8, 0x42, 0, 0 },
    { VK_F9, 0x43, 0, 0 },
    { VK_F10, 0x44, 0, 0 },
    { VK_NUMLOCK, 0x45, 0, 0 },
    { VK_SCROLL, 0x46, 0, 0 },
    { VK_HOME, 0x47, 0, 0 },
    { VK_UP, 0x48, 0, 0 },
    { VK_PRIOR, 0x49, 0, 0 },
    { VK_SUBTRACT, 0x4A, '-', '-' },
    { VK_LEFT, 0x4B, 0, 0 },
    { VK_CLEAR, 0x4C, 0, 0 },
    { VK_RIGHT, 0x4D, 0, 0 },
    { VK_ADD, 0x4E, '+', '+' },
    { VK_END, 0x4F, 0, 0 },
    { VK_DOWN, 0x50, 0, 0 },
    { VK_NEXT, 0x51, 0, 0 },
    { VK_INSERT, 0x52, 0, 0 },
    { VK_DELETE, 0x53, 0, 0 },
    { VK_F11, 0x57, 0, 0 },
    { VK_F12, 0x58, 0, 0 },
    { VK_RCONTROL, 0x1D, 0, 0 },
    { VK_RMENU, 0x38, 0, 0 },
    { VK_DIVIDE, 0x35, '/', '/' },
    { VK_APPS, 0x5D, 0, 0 },
    { VK_NUMPAD0 + 7, 0x47, '7', '7' },
    { VK_NUMPAD0 + 8, 0x48, '8', '8' },
    { VK_NUMPAD0 + 9, 0x49, '9', '9' },
    { VK_NUMPAD0 + 4, 0x4B, '4', '4' },
    { VK_NUMPAD0 + 5, 0x4C, '5', '5' },
    { VK_NUMPAD0 + 6, 0x4D, '6', '6' },
    { VK_NUMPAD0 + 1, 0x4F, '1', '1' },
    { VK_NUMPAD0 + 2, 0x50, '2', '2' },
    { VK_NUMPAD0 + 3, 0x51, '3', '3' },
    { VK_NUMPAD0, 0x52, '0', '0' },
    { VK_DECIMAL, 0x53, '.', '.' },
};

// Splits the table so that VkKeyScan can try the main block before the keypad.
bool IsNumpad(int vk)
{
    return vk >= VK_NUMPAD0 && vk <= VK_DIVIDE;
}

using Layout = std::shared_ptr<const std::vector<KeyboardLayoutKey>>;

std::mutex layoutLock;
// Only this pointer is guarded by layoutLock; a table is never changed after it is built.
Layout installed; // null: the US layout

// The returned span points into the table that hold now owns, so the caller must keep hold alive
// for as long as it reads the span.
std::span<const KeyboardLayoutKey> Current(Layout& hold)
{
    {
        std::lock_guard lock(layoutLock);
        hold = installed;
    }
    if (hold)
        return *hold;
    return UsKeyboardLayout();
}

} // namespace

std::span<const KeyboardLayoutKey> UsKeyboardLayout()
{
    return kUsKeys;
}

// Reads only the US table, whatever layout is installed. Left-hand modifiers are reported as their
// generic keys, while a right-hand key such as VK_RSHIFT keeps its own.
int UsVirtualKeyOfScan(UINT scan)
{
    if (scan == 0)
        return 0;
    for (const KeyboardLayoutKey& k : kUsKeys)
        if (k.scan == scan)
            return k.vk == VK_LSHIFT ? VK_SHIFT : k.vk == VK_LCONTROL ? VK_CONTROL : k.vk == VK_LMENU ? VK_MENU : k.vk;
    return 0;
}

void SetKeyboardLayout(std::vector<KeyboardLayoutKey> keys)
{
    // The table is built before the lock is taken, so the lock covers only the swap. The old table
    // is freed when the last query holding it returns.
    Layout next = keys.empty() ? nullptr : std::make_shared<const std::vector<KeyboardLayoutKey>>(std::move(keys));
    std::lock_guard lock(layoutLock);
    installed = std::move(next);
}

char32_t LayoutCharacter(int vk, bool shift)
{
    Layout hold;
    for (const KeyboardLayoutKey& k : Current(hold))
        if (k.vk == vk)
            return shift ? k.shifted : k.plain;
    return 0;
}

SHORT VkKeyScan(char ch)
{
    // Goes through unsigned char so that a byte above 0x7F becomes the code point of the same
    // value rather than a sign-extended one.
    return VkKeyScan(static_cast<char32_t>(static_cast<unsigned char>(ch)));
}

SHORT VkKeyScan(char32_t c)
{
    // Control characters 1 to 26 are Ctrl plus a letter, so 3 gives 0x200 | 'C'. Backspace, tab
    // and return are left to the table, which has keys for them.
    if (c >= 1 && c <= 26 && c != 8 && c != 9 && c != 13)
        return static_cast<SHORT>(0x200 | ('A' + c - 1));
    // Caught before the table because there 0 marks a missing character and would match the first
    // key that has none.
    if (c == 0)
        return -1;
    Layout hold;
    const std::span<const KeyboardLayoutKey> keys = Current(hold);
    // The main block first: a digit or sign that the keypad gives as well is typed there.
    for (int pass = 0; pass < 2; ++pass)
        for (const KeyboardLayoutKey& k : keys) {
            if (IsNumpad(k.vk) != (pass == 1))
                continue;
            // Within an entry, plain wins over shifted. With the US table, '*' is first found as
            // the shifted '8' in pass 0 and gives 0x100 | '8', not VK_MULTIPLY.
            if (k.plain == c)
                return static_cast<SHORT>(k.vk & 0xFF);
            if (k.shifted == c)
                return static_cast<SHORT>(0x100 | (k.vk & 0xFF));
        }
    return -1;
}

UINT MapVirtualKey(UINT code, UINT mapType)
{
    Layout hold;
    const std::span<const KeyboardLayoutKey> keys = Current(hold);
    switch (mapType) {
    // Entries without a scan code are passed over, so a virtual key listed twice gives the first
    // entry that has one.
    case MAPVK_VK_TO_VSC:
        for (const KeyboardLayoutKey& k : keys)
            if (static_cast<UINT>(k.vk) == code && k.scan)
                return k.scan;
        return 0;
    case MAPVK_VSC_TO_VK:
    case MAPVK_VSC_TO_VK_EX:
        for (const KeyboardLayoutKey& k : keys)
            if (k.scan == code && code != 0) {
                // Only MAPVK_VSC_TO_VK folds left-hand modifiers into the generic keys;
                // MAPVK_VSC_TO_VK_EX returns the virtual key of the first entry with this scan
                // code as it stands.
                if (mapType == MAPVK_VSC_TO_VK) {
                    if (k.vk == VK_LSHIFT)
                        return VK_SHIFT;
                    if (k.vk == VK_LCONTROL)
                        return VK_CONTROL;
                    if (k.vk == VK_LMENU)
                        return VK_MENU;
                }
                return static_cast<UINT>(k.vk);
            }
        return 0;
    case MAPVK_VK_TO_CHAR:
        // Keys with no unshifted character are passed over. For example, the A key gives 'a' and
        // is reported as 'A'.
        for (const KeyboardLayoutKey& k : keys)
            if (static_cast<UINT>(k.vk) == code && k.plain) {
                // A letter is named by its capital, whatever the layout.
                const char32_t upper = rtl::CharUpper(k.plain);
                return static_cast<UINT>(upper != k.plain ? upper : k.plain);
            }
        return 0;
    default:
        return 0;
    }
}

} // namespace win
