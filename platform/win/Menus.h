#pragma once

// Menu handles: ordered entries with command ids, texts, states and sub-menus, and each window's
// system menu. Showing them (pop-ups, the menu bar) and tracking the user's choice is in
// MenuTracking.h.

#include "platform/base/Types.h"

#include <string>

namespace win {

inline constexpr UINT MF_BYCOMMAND = 0x00000000;
inline constexpr UINT MF_BYPOSITION = 0x00000400;
inline constexpr UINT MF_STRING = 0x00000000;
inline constexpr UINT MF_ENABLED = 0x00000000;
inline constexpr UINT MF_UNCHECKED = 0x00000000;
inline constexpr UINT MF_GRAYED = 0x00000001;
inline constexpr UINT MF_DISABLED = 0x00000002;
inline constexpr UINT MF_BITMAP = 0x00000004;
inline constexpr UINT MF_CHECKED = 0x00000008;
inline constexpr UINT MF_POPUP = 0x00000010;
inline constexpr UINT MF_OWNERDRAW = 0x00000100;
inline constexpr UINT MF_SEPARATOR = 0x00000800;
inline constexpr UINT MF_HILITE = 0x00000080;
inline constexpr UINT MF_DEFAULT = 0x00001000;
inline constexpr UINT MF_SYSMENU = 0x00002000;
inline constexpr UINT MF_MOUSESELECT = 0x00008000;

inline constexpr UINT MFT_STRING = MF_STRING;
inline constexpr UINT MFT_BITMAP = MF_BITMAP;
inline constexpr UINT MFT_OWNERDRAW = MF_OWNERDRAW;
inline constexpr UINT MFT_SEPARATOR = MF_SEPARATOR;
inline constexpr UINT MFT_RADIOCHECK = 0x00000200;
inline constexpr UINT MFT_RIGHTJUSTIFY = 0x00004000;
inline constexpr UINT MFS_ENABLED = 0;
inline constexpr UINT MFS_UNCHECKED = 0;
inline constexpr UINT MFS_HILITE = MF_HILITE;
inline constexpr UINT MFS_GRAYED = 0x00000003;
inline constexpr UINT MFS_DISABLED = MFS_GRAYED;
inline constexpr UINT MFS_CHECKED = MF_CHECKED;
inline constexpr UINT MFS_DEFAULT = MF_DEFAULT;

inline constexpr UINT MIIM_STATE = 0x00000001;
inline constexpr UINT MIIM_ID = 0x00000002;
inline constexpr UINT MIIM_SUBMENU = 0x00000004;
inline constexpr UINT MIIM_CHECKMARKS = 0x00000008;
inline constexpr UINT MIIM_TYPE = 0x00000010;
inline constexpr UINT MIIM_DATA = 0x00000020;
inline constexpr UINT MIIM_STRING = 0x00000040;
inline constexpr UINT MIIM_BITMAP = 0x00000080;
inline constexpr UINT MIIM_FTYPE = 0x00000100;

// The item bitmaps that stand for the system's own glyphs (hbmpItem).
inline const HBITMAP HBMMENU_CALLBACK { static_cast<uintptr_t>(-1) };
inline const HBITMAP HBMMENU_SYSTEM { 1 };
inline const HBITMAP HBMMENU_MBAR_RESTORE { 2 };
inline const HBITMAP HBMMENU_MBAR_MINIMIZE { 3 };
inline const HBITMAP HBMMENU_MBAR_CLOSE { 5 };
inline const HBITMAP HBMMENU_MBAR_CLOSE_D { 6 };
inline const HBITMAP HBMMENU_MBAR_MINIMIZE_D { 7 };
inline const HBITMAP HBMMENU_POPUP_CLOSE { 8 };
inline const HBITMAP HBMMENU_POPUP_RESTORE { 9 };
inline const HBITMAP HBMMENU_POPUP_MAXIMIZE { 10 };
inline const HBITMAP HBMMENU_POPUP_MINIMIZE { 11 };
// Whether an item bitmap is one of those stand-ins rather than a bitmap of the program's.
bool IsMagicMenuBitmap(HBITMAP bitmap);

// Callers size the record as the 32-bit system does: 44 bytes for the old record (no hbmpItem,
// and MIIM_STRING/MIIM_FTYPE/MIIM_BITMAP are not understood), 48 for the whole one. Our own
// sizeof is accepted as the whole record as well.
inline constexpr UINT kMenuItemInfoOldSize = 44;
inline constexpr UINT kMenuItemInfoSize = 48;

struct MENUITEMINFO {
    UINT cbSize = sizeof(MENUITEMINFO);
    UINT fMask = 0;
    UINT fType = 0;
    UINT fState = 0;
    UINT wID = 0;
    HMENU hSubMenu;
    HBITMAP hbmpChecked;
    HBITMAP hbmpUnchecked;
    ULONG_PTR dwItemData = 0;
    char* dwTypeData = nullptr; // text buffer (get) or text (set)
    UINT cch = 0;
    HBITMAP hbmpItem;
};

HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu); // with its sub-menus
BOOL IsMenu(HMENU menu);
// idOrSubMenu is a command id, or with MF_POPUP a sub-menu handle's raw value.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrSubMenu, const char* text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubMenu, const char* text);
BOOL InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubMenu, const char* text);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags); // destroys a sub-menu too
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags); // keeps it
int GetMenuItemCount(HMENU menu); // -1 for a bad handle
UINT GetMenuItemID(HMENU menu, int position); // 0xFFFFFFFF for a sub-menu or none
HMENU GetSubMenu(HMENU menu, int position);
// MF_ state bits; for a sub-menu its item count in the high byte; 0xFFFFFFFF when not found.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuString(HMENU menu, UINT item, char* buffer, int size, UINT flags);
BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFO* info);
BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check); // previous state, or 0xFFFFFFFF
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable); // previous state, or -1
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition);
inline constexpr UINT GMDI_USEDISABLED = 0x0001;
inline constexpr UINT GMDI_GOINTOPOPUPS = 0x0002;
// 0xFFFFFFFF for none; a disabled default counts only with GMDI_USEDISABLED.
UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT flags);
// Radio marks: checks `check` and unchecks the rest of first..last (by command or position).
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT hilite);

// The window's menu bar.
HMENU GetMenu(HWND hwnd);
// Gives a top-level window its menu bar (or takes it away): the frame is recomputed and redrawn.
BOOL SetMenu(HWND hwnd, HMENU menu);
// Redraws the window's menu bar after its menu changed.
BOOL DrawMenuBar(HWND hwnd);
// The window's own copy of the standard system menu (Restore, Move, Size, Minimize, Maximize,
// Close), made on first use; revert = TRUE throws the copy away and answers null.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);

} // namespace win
