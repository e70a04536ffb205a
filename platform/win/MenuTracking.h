#pragma once

// Showing menus and tracking the user's choice: pop-up menus at screen coordinates, the menu bar
// of a window, and its system menu. One modal loop per thread runs while a menu is open; it takes
// the mouse (capture on the owner window) and the keyboard, and lets every other message through.
//
// Messages to the owner (none of the first five with TPM_NONOTIFY): WM_ENTERMENULOOP, WM_INITMENU,
// WM_INITMENUPOPUP before each pop-up opens (it may still change the menu), WM_MENUSELECT as the
// selection moves, WM_UNINITMENUPOPUP as a pop-up closes, WM_MENUCHAR for a key that is no entry's
// mnemonic, WM_ENTERIDLE (MSGF_MENU) whenever the loop has nothing to do, WM_EXITMENULOOP; the
// choice comes as a posted WM_COMMAND (WM_SYSCOMMAND from the system menu) unless TPM_RETURNCMD.
// Owner-drawn entries are measured and drawn through WM_MEASUREITEM and WM_DRAWITEM (ODT_MENU).

#include "platform/win/Menus.h"
#include "platform/win/Messages.h"

#include <vector>

namespace win {

inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_RECURSE = 0x0001;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RIGHTALIGN = 0x0008;
inline constexpr UINT TPM_TOPALIGN = 0x0000;
inline constexpr UINT TPM_VCENTERALIGN = 0x0010;
inline constexpr UINT TPM_BOTTOMALIGN = 0x0020;
inline constexpr UINT TPM_HORIZONTAL = 0x0000;
inline constexpr UINT TPM_VERTICAL = 0x0040;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;
inline constexpr UINT TPM_HORPOSANIMATION = 0x0400;
inline constexpr UINT TPM_HORNEGANIMATION = 0x0800;
inline constexpr UINT TPM_VERPOSANIMATION = 0x1000;
inline constexpr UINT TPM_VERNEGANIMATION = 0x2000;
inline constexpr UINT TPM_NOANIMATION = 0x4000;

inline constexpr UINT WM_MENURBUTTONUP = 0x0122;
inline constexpr UINT WM_UNINITMENUPOPUP = 0x0125;
inline constexpr WPARAM SC_MOUSEMENU = 0xF090;
inline constexpr WPARAM MSGF_MENU = 2;
// WM_MENUCHAR answers in the high word.
inline constexpr LRESULT MNC_IGNORE = 0;
inline constexpr LRESULT MNC_CLOSE = 1;
inline constexpr LRESULT MNC_EXECUTE = 2;
inline constexpr LRESULT MNC_SELECT = 3;

inline constexpr DWORD ERROR_POPUP_ALREADY_ACTIVE = 1446;
inline constexpr const char* kMenuClassName = "#32768";

struct TPMPARAMS {
    UINT cbSize = sizeof(TPMPARAMS);
    RECT rcExclude {}; // screen rectangle the menu must not cover (the button that opened it)
};

// Shows `menu` with its corner at (x, y) (screen; the alignment flags say which corner), kept on
// the monitor's work area, and tracks it until an entry is chosen or the menu is cancelled
// (Escape on the last level, a click outside, EndMenu, the owner's capture or life ending). With
// TPM_RETURNCMD the answer is the chosen command (0 when cancelled) and nothing is posted;
// otherwise TRUE once the menu was shown. FALSE for a bad menu or window, an empty menu, or a menu
// already open on this thread (ERROR_POPUP_ALREADY_ACTIVE).
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* reserved2);
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS* params);
// Closes the menu open on this thread (cancelled); FALSE when none is open.
BOOL EndMenu();
// The screen rectangle of the entry at `position`: of the window's menu bar, or of a pop-up that
// is open now (hwnd may then be null).
BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT position, RECT* rect);

namespace detail {

// What DefWindowProc starts. A click on the bar (HTMENU) or on the system-menu box (HTSYSMENU).
void TrackMenuWithMouse(HWND hwnd, POINT screen);
// SC_KEYMENU: 0 selects the bar's first entry (Alt, F10); ' ' opens the system menu; another
// character opens the bar entry with that mnemonic.
void TrackMenuWithKey(HWND hwnd, UINT character);
// The system menu at a screen point (a right click on the caption).
void TrackSystemMenu(HWND hwnd, POINT screen);
// DefWindowProc's share of the menus (clicks on the bar and the system-menu box, Alt, F10,
// Alt+letter, Alt+Space, right clicks as WM_CONTEXTMENU); answers whether it took the message.
bool DefMenuProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Whether a menu loop runs on this thread.
bool InMenuLoop();
// The open pop-up windows of this thread's menu loop, outermost first (tests, hit tests).
std::vector<HWND> OpenMenuWindows();

} // namespace detail

} // namespace win
