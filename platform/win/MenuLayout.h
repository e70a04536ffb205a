#pragma once

// Internal to the menus: how the entries of a menu are measured, placed and drawn in the classic
// look, for a pop-up window and for a window's menu bar. Owner-drawn entries are measured and
// drawn by the menu's owner window (WM_MEASUREITEM, WM_DRAWITEM with ODT_MENU).

#include "platform/win/Menus.h"

#include <string>
#include <vector>

namespace win::detail {

struct MenuRow {
    RECT rect {}; // pop-up: client coordinates; bar: window coordinates
    UINT type = 0;
    UINT state = 0;
    UINT id = 0;
    HMENU sub;
    ULONG_PTR data = 0;
    HBITMAP bitmap;
    HBITMAP checked;
    HBITMAP unchecked;
    std::string text; // before the first tab
    std::string accel; // after it: the shortcut text, drawn right-aligned
    char32_t mnemonic = 0; // the upper-case character after '&', 0 for none

    bool Separator() const { return (type & MFT_SEPARATOR) != 0; }
    bool Disabled() const { return (state & (MFS_GRAYED | MFS_DISABLED)) != 0; }
    bool OwnerDraw() const { return (type & MFT_OWNERDRAW) != 0; }
    // Whether the user can move the selection onto the row.
    bool Selectable() const { return !Separator(); }
};

// The character that chooses an entry from the keyboard ("&File" -> 'F'; "&&" is a literal '&').
char32_t MnemonicOf(const std::string& text);

// The entries of a menu as they are now.
std::vector<MenuRow> ReadMenuRows(HMENU menu);

// A pop-up's rows, placed top to bottom inside its border; answers the window's size.
SIZE LayoutPopup(HWND owner, std::vector<MenuRow>& rows);
void PaintPopup(HWND owner, HMENU menu, HDC dc, const std::vector<MenuRow>& rows, SIZE size, int selected);

// The bar's rows, placed left to right in `bar` (window coordinates); answers the bar's height.
int LayoutBar(HWND owner, std::vector<MenuRow>& rows, const RECT& bar);
// pressed: the selected entry's drop-down is open (sunken) rather than chosen from the keyboard.
void PaintBar(HWND owner, HMENU menu, HDC dc, const std::vector<MenuRow>& rows, const RECT& bar, int selected,
    bool pressed);

} // namespace win::detail
