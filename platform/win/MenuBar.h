#pragma once

// Internal to the window system: the menu bar of a top-level window with a menu, a strip of
// SM_CYMENU pixels in its frame between the caption and the client area.

#include "platform/base/Types.h"

namespace win::detail {

// SM_CYMENU for a top-level window that has a menu, else 0.
int MenuBarHeight(HWND hwnd);
// The bar in window coordinates (empty without one).
RECT MenuBarRect(HWND hwnd);
// Whether a screen point lies on the bar; lock may be held.
bool InMenuBar(HWND hwnd, POINT screen);
// Draws the bar along the top of `inner` (window coordinates: the frame and caption already
// taken off) and answers the height it used.
int PaintMenuBar(HWND hwnd, HDC dc, const RECT& inner);
// Redraws the bar alone (a selection changed).
void RedrawMenuBar(HWND hwnd);
// What the menu loop shows on the bar: the selected entry (-1: none) and whether its drop-down is
// open (sunken) or it was chosen from the keyboard (raised).
void SetMenuBarSelection(HWND hwnd, int item, bool pressed);
void ForgetMenuBarSelection(HWND hwnd);

} // namespace win::detail
