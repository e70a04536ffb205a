#pragma once

// Routines of resizable drop-down windows: the height of the non-client strip that carries the
// size grip, the corner the grip sits in (away from the control that opened the drop-down), the
// sizing hit-test code of that corner, and the drawing of the grip and of a close button in any
// corner. User-interface thread; nothing is kept between calls.

#include "platform/gdi/GdiTypes.h"

namespace lookandfeel {

enum TdxCorner { coTopLeft, coTopRight, coBottomLeft, coBottomRight };

int dxDropDownNCHeight();
// The corner of `dropDown` for a drop-down placed beside `other` (the opening control).
TdxCorner GetCornerForRects(const win::RECT& dropDown, const win::RECT& other);
// HTTOPLEFT, HTTOPRIGHT, HTBOTTOMLEFT or HTBOTTOMRIGHT.
int GetHitTestByCorner(TdxCorner corner);
// Narrows r to the grip square at the corner and draws the system size grip there, its ridges
// pointing into the corner.
void DrawSizeGrip(win::HDC dc, win::RECT& r, TdxCorner corner);
// Narrows r to a caption-style close button at the end of the strip away from the corner's side
// and draws it: with an edge (raised, or sunken when pressed) or flat.
void DrawCloseButton(win::HDC dc, win::RECT& r, bool withEdge, bool pressed, TdxCorner corner);

} // namespace lookandfeel
