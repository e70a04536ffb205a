#pragma once

// Routines for the resizable drop-down and pop-up windows of the toolbar and menu framework: the
// height of the strip that carries the size grip, the corner the grip sits in (away from the
// window's owner), the hit-test code that makes the window manager size from that corner, and the
// drawing of the grip and of a close button in any corner.
// User-interface thread only; drawing never raises.

#include "platform/gdi/GdiTypes.h"
#include "platform/base/Types.h"

namespace lookandfeel {

enum TdxCorner { coTopLeft, coTopRight, coBottomLeft, coBottomRight };

// The horizontal scroll bar height plus 2, or the caption button height when larger, plus 1.
int dxDropDownNCHeight();
// The grip corner for a drop-down at dropDown relative to the rectangle `other` (its owner).
TdxCorner GetCornerForRects(const win::RECT& dropDown, const win::RECT& other);
// HTTOPLEFT, HTTOPRIGHT, HTBOTTOMLEFT or HTBOTTOMRIGHT.
int GetHitTestByCorner(TdxCorner corner);
// Narrows r to the grip square at the corner and draws the grip there, its ridges pointing into
// the corner.
void DrawSizeGrip(win::HDC dc, win::RECT& r, TdxCorner corner);
// Narrows r to the close button at the end of r away from the corner and draws it (with a 3-D
// edge or a flat frame, pushed when pressed).
void DrawCloseButton(win::HDC dc, win::RECT& r, bool withEdge, bool pressed, TdxCorner corner);

} // namespace lookandfeel
