#pragma once

// The MDI client window ("MDICLIENT"): the child window of an MDI frame that holds the frame's MDI
// children (windows with WS_EX_MDICHILD). It keeps which child is active, keeps a maximised child
// maximised when another one is activated, arranges the children (tile, cascade), cycles through
// them and keeps the window list in the frame's window menu. Called on the frame's thread by the
// class framework's forms and by window procedures that subclass the client; its messages may be
// sent from anywhere, as any window's.
//
// Messages it answers (wParam, lParam):
//   WM_MDIACTIVATE (child, 0)          the child becomes the active one (null: none)
//   WM_MDIGETACTIVE (0, BOOL* or 0)    the active child; *lParam: whether it is maximised
//   WM_MDIMAXIMIZE / WM_MDIRESTORE (child, 0)
//   WM_MDINEXT (child or 0, 0: next / non-zero: previous)
//   WM_MDITILE (MDITILE_* flags, 0)    answers TRUE when it arranged something
//   WM_MDICASCADE (MDITILE_SKIPDISABLED or 0, 0)
//   WM_MDISETMENU (frame menu, window menu) answers the previous frame menu
//   WM_MDIREFRESHMENU (0, 0)           rebuilds the window list; answers the frame menu
//   WM_MDIDESTROY (child, 0)
//   WM_COMMAND with an id of the window list activates that child; with a system command (SC_*)
//              it goes to the maximised active child as WM_SYSCOMMAND (the frame passes on the
//              commands of its menu bar that are not its own).
//
// While the active child is maximised, the frame's menu bar (when it has one) begins with the
// child's system menu, shown as the child's icon, and ends with its minimise, restore and close
// buttons, right-aligned: entries whose item bitmaps are HBMMENU_SYSTEM (item data: the child) and
// HBMMENU_MBAR_*. A program that changes the frame's menu sends WM_MDIREFRESHMENU to put them back.

#include "platform/win/Messages.h"

#include <vector>

namespace win {

inline constexpr WPARAM MDITILE_VERTICAL = 0x0000;
inline constexpr WPARAM MDITILE_HORIZONTAL = 0x0001;
inline constexpr WPARAM MDITILE_SKIPDISABLED = 0x0002;
// The command id of the first entry of the window list; the n-th child has this plus n.
inline constexpr UINT MDI_FIRST_CHILD_ID = 0xFF00;

inline constexpr const char* MDI_CLIENT_CLASS = "MDICLIENT";

// Registers the class once per process (again after the window system was reset).
void RegisterMdiClientClass();

// An MDI child was sized (maximised, restored, minimised) or is going away: the frame's menu bar
// follows. Called by the default window procedure of MDI children.
void MdiChildChanged(HWND child, bool leaving);

// The children of an MDI client, front to back (the z-order), visible or not.
std::vector<HWND> MdiChildren(HWND client);

} // namespace win
